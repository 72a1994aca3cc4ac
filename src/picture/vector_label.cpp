#include "picture/vector_label.h"

#include "picture/tile_geometry.h"
#include "sheet/texts.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace picture {

namespace {

QColor toQColor(types::Rgb color)
{
    return QColor(color.red, color.green, color.blue);
}

QRectF toQRectF(tile::Rect rect)
{
    return QRectF(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

// The tile's text face, unhinted: its glyphs scale with the label.
QFont tileFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    font.setPixelSize(tile::kTextPixelSize);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

}  // namespace

QRectF fitTile(const QRectF& area, double margin)
{
    const QRectF room = area.adjusted(margin, margin, -margin, -margin);
    if (room.width() <= 0 || room.height() <= 0)
        return {};
    const double scale = std::min(room.width() / tile::kWidth, room.height() / tile::kHeight);
    QRectF placed(0, 0, tile::kWidth * scale, tile::kHeight * scale);
    placed.moveCenter(room.center());
    return placed;
}

void paintVectorLabel(QPainter& painter, const QRectF& area, double margin, const VectorLabel& label)
{
    const std::string caption = sheet::tileCaption(label.address, label.nameText, label.number);
    paintTileFace(painter, area, margin, {.address = label.address, .caption = caption, .colour = label.typeColor});
}

void paintTileFace(QPainter& painter, const QRectF& area, double margin, const TileFace& face)
{
    const QRectF placed = fitTile(area, margin);
    if (placed.isEmpty())
        return;
    painter.save();
    painter.translate(placed.topLeft());
    painter.scale(placed.width() / tile::kWidth, placed.height() / tile::kHeight);
    painter.setPen(Qt::NoPen);

    painter.fillRect(toQRectF(tile::kBackground), toQColor(face.colour));
    for (int j = 1; j <= tile::kSwitches; ++j)
        painter.fillRect(toQRectF(tile::slot(j)), toQColor(types::kWhite));

    // Texts are anchored at the top-left of their cell, as on the raster tile.
    const QFont font = tileFont();
    const QFontMetricsF metrics(font, painter.device());
    painter.setFont(font);
    const auto drawAt
        = [&](double x, int top, const QString& text) { painter.drawText(QPointF(x, top + metrics.ascent()), text); };
    painter.setPen(toQColor(types::kYellow));
    // Each switch number ends where its slot ends, so the numbers stand over
    // their slots whatever the face's advances.
    for (int j = 1; j <= tile::kSwitches; ++j) {
        const QString number = QString::number(tile::kSwitches + 1 - j);
        drawAt(tile::switchNumberRight(j) - metrics.horizontalAdvance(number), tile::kSwitchNumbersAt.y, number);
    }
    drawAt(tile::kOnAt.x, tile::kOnAt.y, QString::fromUtf8(tile::kOn));
    painter.setPen(toQColor(types::kWhite));
    // The caption keeps to the label: a long name is cut off at its right edge.
    painter.setClipRect(toQRectF(tile::kBackground), Qt::IntersectClip);
    drawAt(tile::kCaptionAt.x, tile::kCaptionAt.y,
        QString::fromUtf8(face.caption.data(), static_cast<qsizetype>(face.caption.size())));

    painter.setPen(Qt::NoPen);
    for (int j = 1; j <= tile::kSwitches; ++j)
        painter.fillRect(toQRectF(tile::knob(j, tile::switchOn(face.address, j))), toQColor(types::kBlack));
    painter.restore();
}

}  // namespace picture
