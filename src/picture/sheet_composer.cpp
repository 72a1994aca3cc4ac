#include "picture/sheet_composer.h"

#include "picture/label_tile.h"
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
    BmpFull.setBrushColor(types::kWhite);
    BmpFull.fillRect(0, 0, BmpFull.width(), BmpFull.height());

    for (const sheet::LabelEntry& label : sheet::labelPlan(request.params)) {
        RepaintBmpAdrDMX(BmpAdrDMX, label.address, label.number, request.nameText, request.typeColor);
        BmpFull.copyFrom(BmpAdrDMX, label.x, label.y);
    }

    if (request.footer) {
        const sheet::SheetParams& params = request.params;
        const int finish = sheet::finishAddress(params);
        // The white fill above left the text opaque: the footer's cells are white over any tile.
        BmpFull.setFontSize(kFooterPoints);
        BmpFull.setFontBold(true);
        BmpFull.setFontColor(types::kBlack);
        BmpFull.drawText(kFooterX, kFooterY, sheet::footerLine(request.nameText, params.start, finish));
    }
}

}  // namespace picture
