#include "picture/vector_label.h"

#include "picture/tile_geometry.h"
#include "sheet/texts.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <string>
#include <vector>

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

// The least room between two switch numbers past ten switches.
constexpr double kNumberGap = 1.5;

// Thin diagonal lines across a fixed switch's slot: a mark that shows in
// black and white as well as in colour.
void hatch(QPainter& painter, const QRectF& slot)
{
    constexpr double kSpacing = 2.5;
    constexpr double kLineWidth = 0.5;
    painter.save();
    painter.setClipRect(slot, Qt::IntersectClip);
    painter.setPen(QPen(toQColor(types::kBlack), kLineWidth));
    for (double x = slot.left() - slot.height(); x < slot.right(); x += kSpacing)
        painter.drawLine(QPointF(x, slot.bottom()), QPointF(x + slot.height(), slot.top()));
    painter.restore();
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

void paintVectorLabel(
    QPainter& painter, const QRectF& area, double margin, const VectorLabel& label, const types::SwitchRow& switches)
{
    const std::string caption = sheet::tileCaption(label.address, label.nameText, label.number);
    paintTileFace(
        painter, area, margin, {.address = label.address, .caption = caption, .colour = label.typeColor}, switches);
}

void paintTileFace(QPainter& painter, const QRectF& area, double margin, const TileFace& face)
{
    types::SwitchRow tenWay{std::vector<types::SwitchState>(tile::kSwitches), std::string(tile::kOn)};
    for (int j = 1; j <= tile::kSwitches; ++j)
        tenWay.switches[tile::kSwitches - j] = {types::SwitchRole::Address, tile::switchOn(face.address, j)};
    paintTileFace(painter, area, margin, face, tenWay);
}

void paintTileFace(
    QPainter& painter, const QRectF& area, double margin, const TileFace& face, const types::SwitchRow& switches)
{
    const QRectF placed = fitTile(area, margin);
    const int count = static_cast<int>(switches.switches.size());
    if (placed.isEmpty() || count < 1 || count > tile::kMaxSwitches)
        return;
    // Slot j (1 = leftmost) shows switch count + 1 - j.
    const auto switchAt = [&](int j) { return switches.switches[count - j]; };
    painter.save();
    painter.translate(placed.topLeft());
    painter.scale(placed.width() / tile::kWidth, placed.height() / tile::kHeight);
    painter.setPen(Qt::NoPen);

    painter.fillRect(toQRectF(tile::kBackground), toQColor(face.colour));
    for (int j = 1; j <= count; ++j)
        painter.fillRect(toQRectF(tile::slot(count, j)), toQColor(types::kWhite));
    for (int j = 1; j <= count; ++j)
        if (switchAt(j).role == types::SwitchRole::Fixed)
            hatch(painter, toQRectF(tile::slot(count, j)));

    // Texts are anchored at the top-left of their cell, as on the raster tile.
    const QFont font = tileFont();
    const QFontMetricsF metrics(font, painter.device());
    painter.setFont(font);
    const auto drawAt
        = [&](double x, int top, const QString& text) { painter.drawText(QPointF(x, top + metrics.ascent()), text); };
    // Draws text from x, squeezed across to width when it is wider.
    const auto drawWithin = [&](double x, int top, const QString& text, double width) {
        const double advance = metrics.horizontalAdvance(text);
        if (advance <= width) {
            drawAt(x, top, text);
            return;
        }
        painter.save();
        painter.translate(x, 0);
        painter.scale(width / advance, 1);
        drawAt(0, top, text);
        painter.restore();
    };
    painter.setPen(toQColor(types::kYellow));
    // Each switch number ends where its slot ends, so the numbers stand over
    // their slots whatever the face's advances. Up to ten switches only the
    // leftmost number has two digits; past ten, two-digit numbers are
    // squeezed so that they keep apart.
    for (int j = 1; j <= count; ++j) {
        const QString number = QString::number(count + 1 - j);
        const double right = tile::switchNumberRight(count, j);
        const double room = count <= tile::kSwitches ? right : tile::switchPitch(count) - kNumberGap;
        const double width = std::min(metrics.horizontalAdvance(number), room);
        drawWithin(right - width, tile::kSwitchNumbersAt.y, number, width);
    }
    const tile::TextAnchor onAt = tile::onAt(count);
    drawWithin(onAt.x, onAt.y, QString::fromUtf8(switches.onWord), tile::kWidth - 1 - onAt.x);
    painter.setPen(toQColor(types::kWhite));
    // The caption keeps to the label: a long name is cut off at its right edge.
    painter.setClipRect(toQRectF(tile::kBackground), Qt::IntersectClip);
    drawAt(tile::kCaptionAt.x, tile::kCaptionAt.y,
        QString::fromUtf8(face.caption.data(), static_cast<qsizetype>(face.caption.size())));

    painter.setPen(Qt::NoPen);
    for (int j = 1; j <= count; ++j)
        if (switchAt(j).role != types::SwitchRole::Free)
            painter.fillRect(toQRectF(tile::knob(count, j, switchAt(j).on)), toQColor(types::kBlack));
    painter.restore();
}

}  // namespace picture
