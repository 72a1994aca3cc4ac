#include "picture/sheet_composer.h"

#include "picture/label_tile.h"
#include "picture/vector_label.h"
#include "sheet/label_plan.h"
#include "sheet/texts.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

namespace picture {

namespace {

constexpr int kFooterX = 10;
constexpr int kFooterY = 590;
constexpr int kFooterPoints = 10;
constexpr int kFooterPixels = 13;  // 10 point at 96 dpi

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
        const QString text = QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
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
