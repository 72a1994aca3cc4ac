#include "window/main/program_style.h"

#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QStyleOptionSlider>

namespace window {

namespace {

constexpr int kHintWakeUpDelayMs = 500;

// Everything the base style draws a scroll bar's groove from. The thumb's
// position is left out, but whether it stands at either end is not, in case
// a style marks the end it can go no further towards.
QString grooveKey(const QStyleOptionSlider& bar, qreal pixelRatio)
{
    return QStringLiteral("tessarund-groove-%1x%2@%3-s%4-a%5-c%6-o%7-d%8-p%9-g%10-e%11%12%13")
        .arg(bar.rect.width())
        .arg(bar.rect.height())
        .arg(pixelRatio)
        .arg(bar.state.toInt())
        .arg(bar.activeSubControls.toInt())
        .arg(bar.subControls.toInt())
        .arg(static_cast<int>(bar.orientation))
        .arg(static_cast<int>(bar.direction))
        .arg(bar.palette.cacheKey())
        .arg(static_cast<int>(bar.palette.currentColorGroup()))
        .arg(static_cast<int>(bar.sliderPosition == bar.minimum))
        .arg(static_cast<int>(bar.sliderPosition == bar.maximum))
        .arg(static_cast<int>(bar.upsideDown));
}

}  // namespace

int ProgramStyle::styleHint(
    StyleHint hint, const QStyleOption* option, const QWidget* widget, QStyleHintReturn* returnData) const
{
    if (hint == SH_ToolTip_WakeUpDelay)
        return kHintWakeUpDelayMs;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void ProgramStyle::drawComplexControl(
    ComplexControl control, const QStyleOptionComplex* option, QPainter* painter, const QWidget* widget) const
{
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    // A pixmap is only the same picture where the painter moves, not scales.
    if (control != CC_ScrollBar || !bar || painter->transform().type() > QTransform::TxTranslate) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }

    QStyleOptionSlider groove = *bar;
    groove.subControls &= SC_ScrollBarGroove;
    const qreal pixelRatio = painter->device()->devicePixelRatioF();
    const QString key = grooveKey(groove, pixelRatio);
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        pixmap = QPixmap(groove.rect.size() * pixelRatio);
        pixmap.setDevicePixelRatio(pixelRatio);
        pixmap.fill(Qt::transparent);
        groove.rect.moveTopLeft({0, 0});
        QPainter pixmapPainter(&pixmap);
        QProxyStyle::drawComplexControl(control, &groove, &pixmapPainter, widget);
        pixmapPainter.end();
        QPixmapCache::insert(key, pixmap);
    }
    painter->drawPixmap(bar->rect.topLeft(), pixmap);

    QStyleOptionSlider rest = *bar;
    rest.subControls &= ~SC_ScrollBarGroove;
    QProxyStyle::drawComplexControl(control, &rest, painter, widget);
}

void useProgramStyle()
{
    QApplication::setStyle(new ProgramStyle);
    QApplication::setFont(QFont("Liberation Sans", 8));
}

}  // namespace window
