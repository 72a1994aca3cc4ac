#include "picture/sheet_composer.h"

#include "picture/label_tile.h"
#include "picture/tile_geometry.h"
#include "picture/vector_label.h"
#include "sheet/label_plan.h"
#include "sheet/texts.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <utility>
#include <vector>

namespace picture {

namespace {

constexpr int kFooterX = 10;
constexpr int kFooterY = 590;
constexpr int kFooterPoints = 10;
constexpr int kFooterPixels = 13;  // 10 point at 96 dpi

// Fills white what no tile of the plan covers: on a full sheet the tiles
// cover most of it, and their copies replace those pixels anyway. The sheet
// is cut into bands at every tile's top and bottom edge, and in each band the
// gaps between the tiles that span it are filled.
void clearAroundTiles(platform::Raster& BmpFull, const std::vector<sheet::LabelEntry>& plan)
{
    std::vector<int> edges{0, BmpFull.height()};
    for (const sheet::LabelEntry& label : plan) {
        edges.push_back(std::clamp(label.y, 0, BmpFull.height()));
        edges.push_back(std::clamp(label.y + tile::kHeight, 0, BmpFull.height()));
    }
    std::ranges::sort(edges);
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

    BmpFull.setBrushColor(types::kWhite);
    std::vector<std::pair<int, int>> spans;  // left and right edges of the tiles across a band
    for (std::size_t band = 0; band + 1 < edges.size(); ++band) {
        const int top = edges[band];
        const int bottom = edges[band + 1];
        spans.clear();
        for (const sheet::LabelEntry& label : plan) {
            if (label.y <= top && label.y + tile::kHeight >= bottom)
                spans.emplace_back(label.x, label.x + tile::kWidth);
        }
        std::ranges::sort(spans);
        int left = 0;
        for (const auto& [tileLeft, tileRight] : spans) {
            BmpFull.fillRect(left, top, tileLeft, bottom);
            left = std::max(left, tileRight);
        }
        BmpFull.fillRect(left, top, BmpFull.width(), bottom);
    }
}

}  // namespace

void paintVectorSheet(QPainter& painter, const SheetRequest& request, QSize sheetSize)
{
    painter.save();
    const QRectF sheetRect(QPointF(0, 0), QSizeF(sheetSize));
    painter.setClipRect(sheetRect, Qt::IntersectClip);
    painter.fillRect(sheetRect, Qt::white);
    for (const sheet::LabelEntry& label : sheet::labelPlan(request.params))
        paintVectorLabel(painter, QRectF(label.x, label.y, sheet::kTileWidth, sheet::kTileHeight), 0,
            {.address = label.address,
                .number = label.number,
                .nameText = request.nameText,
                .typeColor = request.typeColor});
    if (request.footer) {
        const sheet::SheetParams& params = request.params;
        const std::string line = sheet::footerLine(request.nameText, params.start, sheet::finishAddress(params));
        const QString text = QString::fromUtf8(line);
        QFont font;
        font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
        font.setPixelSize(kFooterPixels);
        font.setBold(true);
        font.setHintingPreference(QFont::PreferNoHinting);
        const QFontMetricsF metrics(font, painter.device());
        painter.fillRect(QRectF(kFooterX, kFooterY, metrics.horizontalAdvance(text), metrics.height()), Qt::white);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPointF(kFooterX, kFooterY + metrics.ascent()), text);
    }
    painter.restore();
}

void composeSheet(const SheetRequest& request, platform::Raster& BmpAdrDMX, platform::Raster& BmpFull)
{
    // Every tile starts as the same card: it is painted once and copied, and
    // only each label's caption and knobs are drawn on the sheet itself,
    // clipped to the label's tile as if the whole tile had been drawn apart.
    paintTileCard(BmpAdrDMX, request.typeColor);

    const std::vector<sheet::LabelEntry> plan = sheet::labelPlan(request.params);
    BmpFull.resetViewport();
    clearAroundTiles(BmpFull, plan);

    for (const sheet::LabelEntry& label : plan) {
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
