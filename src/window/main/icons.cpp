/*
 * Draws the window's toolbar and window icons with QPainter instead of loading image files. Each
 * draw function paints on a fixed grid of logical units; paintIcon runs it at 1x and 2x device
 * pixel ratio into transparent pixmaps, so one icon serves normal and high-density screens. The
 * window icon comes from gearChecklistImage, which scales its 32-unit design to any pixel size and
 * is added at three sizes and two ratios.
 */
#include "window/main/icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>
#include <functional>
#include <numbers>

namespace window {

namespace {

using Drawing = std::function<void(QPainter&)>;

QPixmap paintPixmap(QSize logicalSize, qreal devicePixelRatio, const Drawing& draw)
{
    // The pixmap holds physical pixels; with the ratio set, the painter still works in logical
    // units, so a 16 x 16 drawing fills 32 x 32 pixels at 2x.
    QPixmap pixmap(logicalSize * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    // A new pixmap's contents are undefined, so it is cleared to transparent before drawing.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    return pixmap;
}

QIcon paintIcon(QSize logicalSize, const Drawing& draw)
{
    QIcon icon;
    for (const qreal ratio : {1.0, 2.0})
        icon.addPixmap(paintPixmap(logicalSize, ratio, draw));
    return icon;
}

void drawFloppyDisk(QPainter& p)
{
    const QColor body(32, 48, 112);
    QPainterPath outline;
    outline.moveTo(1, 1);
    outline.lineTo(13, 1);
    outline.lineTo(15, 3);
    outline.lineTo(15, 15);
    outline.lineTo(1, 15);
    outline.closeSubpath();
    p.setPen(QPen(QColor(16, 24, 64), 1));
    p.setBrush(body);
    p.drawPath(outline);
    // Metal shutter with its slot.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 200, 208));
    p.drawRect(QRectF(4, 1.5, 8, 4.5));
    p.setBrush(body);
    p.drawRect(QRectF(9, 2.5, 2, 2.5));
    // Paper label with ruled lines.
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3, 8.5, 10, 6));
    p.setPen(QPen(QColor(120, 120, 140), 0.6));
    p.drawLine(QPointF(4.5, 10.5), QPointF(11.5, 10.5));
    p.drawLine(QPointF(4.5, 12.5), QPointF(11.5, 12.5));
}

void drawLabelCards(QPainter& p)
{
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 2; ++column) {
            // Cards are 7 by 5 units on a 9 by 7 pitch, so the grid spans 0.5 to 16.5 across and
            // 2.5 to 14.5 down, inside the 17-unit icon; the half units put 1-unit pens on pixel
            // centres.
            const QRectF card(0.5 + column * 9, 2.5 + row * 7, 7, 5);
            p.setPen(QPen(QColor(64, 64, 64), 1));
            p.setBrush(QColor(255, 255, 240));
            p.drawRect(card);
            p.setPen(QPen(QColor(0, 64, 224), 1.5));
            p.drawLine(card.topLeft() + QPointF(2, 2.5), card.topLeft() + QPointF(5, 2.5));
        }
    }
}

void drawPrinter(QPainter& p)
{
    // Paper fed in at the top, the printer's body, and a printed sheet below.
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 1.5, 7, 5));
    p.setBrush(QColor(150, 150, 158));
    p.drawRoundedRect(QRectF(1.5, 5.5, 13, 6), 1.5, 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 170, 0));
    p.drawEllipse(QPointF(12, 7.5), 0.9, 0.9);
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 9.5, 7, 5));
    p.setPen(QPen(QColor(96, 0, 0), 1));
    p.drawLine(QPointF(6, 11.5), QPointF(10, 11.5));
    p.drawLine(QPointF(6, 13), QPointF(9, 13));
}

// The plug is filled on whole units, so its edges fall on pixel edges at 1x and 2x.
void drawPlugAndWave(QPainter& p)
{
    // The signal: one period and a half of a sine wave along the top.
    QPainterPath wave;
    constexpr int kSteps = 28;
    for (int i = 0; i <= kSteps; ++i) {
        // x runs from 1.5 to 14.5 over 29 points, and the sine's argument reaches 3π at the last
        // step, giving one and a half periods about y 3.5 with amplitude 2.
        const qreal x = 1.5 + 13.0 * i / kSteps;
        const qreal y = 3.5 - 2.0 * std::sin(3 * std::numbers::pi * i / kSteps);
        if (i == 0)
            wave.moveTo(x, y);
        else
            wave.lineTo(x, y);
    }
    p.setPen(QPen(QColor(0, 64, 224), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(wave);
    // The plug: cable, body, two pins.
    p.fillRect(QRectF(0, 11, 3, 2), QColor(24, 24, 24));
    p.fillRect(QRectF(3, 8, 6, 7), QColor(72, 72, 80));
    p.fillRect(QRectF(3, 8, 6, 1), QColor(128, 128, 140));
    p.fillRect(QRectF(9, 9, 5, 2), QColor(150, 150, 160));
    p.fillRect(QRectF(9, 12, 5, 2), QColor(150, 150, 160));
}

void drawGear(QPainter& p, QPointF centre, qreal outer, qreal inner, int teeth)
{
    QPainterPath gear;
    // Each tooth covers one step of angle: from a quarter step before its angle out to the tip,
    // across it, back to the inner radius, then along it to three quarters after, where the next
    // tooth begins. With 8 teeth a step is 45 degrees.
    const qreal step = 2 * std::numbers::pi / teeth;
    for (int i = 0; i < teeth; ++i) {
        const qreal a = i * step;
        const auto at = [&](qreal radius, qreal angle) {
            return centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
        };
        if (i == 0)
            gear.moveTo(at(inner, a - step * 0.25));
        gear.lineTo(at(outer, a - step * 0.18));
        gear.lineTo(at(outer, a + step * 0.18));
        gear.lineTo(at(inner, a + step * 0.25));
        gear.lineTo(at(inner, a + step * 0.75));
    }
    gear.closeSubpath();
    // The hub circle joins the same path; with the odd-even rule the area inside it is left as a
    // hole.
    gear.addEllipse(centre, inner * 0.4, inner * 0.4);
    gear.setFillRule(Qt::OddEvenFill);
    p.setPen(QPen(QColor(64, 64, 64), 1));
    p.setBrush(QColor(150, 150, 150));
    p.drawPath(gear);
}

// The gear and checklist are laid out on a square of this many units.
constexpr qreal kGearChecklistDesignSize = 32;

void drawGearChecklist(QPainter& p)
{
    // The checklist: a sheet with three ticked lines.
    p.setPen(QPen(QColor(80, 80, 80), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(13.5, 2.5, 16, 26));
    for (int line = 0; line < 3; ++line) {
        const qreal y = 8 + line * 7;
        p.setPen(QPen(QColor(0, 140, 0), 1.8));
        p.drawPolyline(QPolygonF({QPointF(15.5, y), QPointF(17, y + 1.8), QPointF(19.5, y - 2)}));
        p.setPen(QPen(QColor(60, 60, 60), 1.2));
        p.drawLine(QPointF(21, y), QPointF(27.5, y));
    }
    // The gear reaches x 21, past the sheet's left edge at 13.5, and is drawn last so it lies over
    // the sheet.
    drawGear(p, QPointF(11, 20), 10, 7.5, 8);
}

// Three fixtures in the type colours hanging from a bar.
void drawRigFixtures(QPainter& p)
{
    p.setPen(QPen(QColor(70, 70, 70), 1.5));
    p.drawLine(QPointF(1, 2.5), QPointF(15, 2.5));
    const QColor colours[] = {QColor(96, 0, 0), QColor(0, 0, 128), QColor(0, 96, 0)};
    for (int i = 0; i < 3; ++i) {
        const qreal x = 3 + i * 5;
        p.setPen(QPen(QColor(70, 70, 70), 1));
        p.drawLine(QPointF(x, 3), QPointF(x, 6));
        p.setBrush(colours[i]);
        p.drawRoundedRect(QRectF(x - 2, 6, 4, 6), 1, 1);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 220, 80));
        p.drawEllipse(QRectF(x - 1.5, 12, 3, 2.5));
    }
}

}  // namespace

QIcon rigIcon()
{
    return paintIcon({16, 16}, drawRigFixtures);
}

QIcon floppyDiskIcon()
{
    return paintIcon({16, 16}, drawFloppyDisk);
}

QIcon labelCardsIcon()
{
    return paintIcon({17, 17}, drawLabelCards);
}

QIcon printerIcon()
{
    return paintIcon({16, 16}, drawPrinter);
}

QIcon plugAndWaveIcon()
{
    return paintIcon({16, 16}, drawPlugAndWave);
}

QIcon gearChecklistIcon()
{
    QIcon icon;
    for (const int size : {16, 32, 48}) {
        for (const qreal ratio : {1.0, 2.0}) {
            // Each pixmap is painted at its physical size, e.g. 48 at 2x is 96 pixels, rather than
            // scaled from a smaller image.
            QPixmap pixmap = QPixmap::fromImage(gearChecklistImage(qRound(size * ratio)));
            pixmap.setDevicePixelRatio(ratio);
            icon.addPixmap(pixmap);
        }
    }
    return icon;
}

QImage gearChecklistImage(int pixelSize)
{
    QImage image(pixelSize, pixelSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The scale maps the 32-unit design onto the image, 0.5 for 16 pixels; the division is by a
    // qreal, so it is not truncated.
    painter.scale(pixelSize / kGearChecklistDesignSize, pixelSize / kGearChecklistDesignSize);
    drawGearChecklist(painter);
    return image;
}

}  // namespace window
