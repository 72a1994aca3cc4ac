#include "picture/sheet_composer.h"

#include "picture/label_tile.h"
#include "picture/tile_geometry.h"
#include "sheet/label_plan.h"
#include "sheet/texts.h"

namespace picture {

namespace {

constexpr int kFooterX = 10;
constexpr int kFooterY = 590;
constexpr int kFooterPoints = 10;

}  // namespace

void composeSheet(const SheetRequest& request, platform::Raster& BmpAdrDMX, platform::Raster& BmpFull)
{
    // Every tile starts as the same card: it is painted once and copied, and
    // only each label's caption and knobs are drawn on the sheet itself,
    // clipped to the label's tile as if the whole tile had been drawn apart.
    paintTileCard(BmpAdrDMX, request.typeColor);

    BmpFull.resetViewport();
    BmpFull.setBrushColor(types::kWhite);
    BmpFull.fillRect(0, 0, BmpFull.width(), BmpFull.height());

    for (const sheet::LabelEntry& label : sheet::labelPlan(request.params)) {
        BmpFull.copyFrom(BmpAdrDMX, label.x, label.y);
        BmpFull.setViewport(label.x, label.y, tile::kWidth, tile::kHeight);
        paintTileAddress(BmpFull, label.address, label.number, request.nameText);
    }
    BmpFull.resetViewport();

    if (request.footer) {
        const sheet::SheetParams& params = request.params;
        const int finish = sheet::finishAddress(params);
        // The footer's cells are white over any tile.
        BmpFull.setBrushColor(types::kWhite);
        BmpFull.setTextBackground(platform::TextBackground::Opaque);
        BmpFull.setFontSize(kFooterPoints);
        BmpFull.setFontBold(true);
        BmpFull.setFontColor(types::kBlack);
        BmpFull.drawText(kFooterX, kFooterY, sheet::footerLine(request.nameText, params.start, finish));
    }
}

}  // namespace picture
