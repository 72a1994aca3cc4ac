#include "platform/scroll_bar.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

namespace platform {

ScrollBar::ScrollBar(types::Range range, int position, int largeChange, QWidget* parent)
    : QScrollBar(Qt::Horizontal, parent), largeChange_(largeChange)
{
    setRange(range.min, range.max);
    setValue(position);
    setSingleStep(1);
    // Qt sizes the thumb by the page step, so the page step stays 0 (the
    // thumb then has the style's minimum length) and page moves use the large
    // change instead.
    setPageStep(0);
    setTracking(true);
    setFocusPolicy(Qt::StrongFocus);

    // Runs after Qt moved the slider for the action and before it takes the new value.
    connect(this, &QAbstractSlider::actionTriggered, this, [this](int action) {
        if (action == SliderPageStepAdd)
            setSliderPosition(sliderPosition() + largeChange_);
        else if (action == SliderPageStepSub)
            setSliderPosition(sliderPosition() - largeChange_);
    });
    connect(this, &QAbstractSlider::valueChanged, this, [this] { rule_.byUser(); });
}

int ScrollBar::position() const
{
    return value();
}

void ScrollBar::setPosition(int position)
{
    position = types::clampToRange(position, {minimum(), maximum()});
    if (position == value())
        return;
    rule_.byCode([&] { setValue(position); });
}

int ScrollBar::largeChange() const
{
    return largeChange_;
}

void ScrollBar::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        triggerAction(SliderSingleStepSub);
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        triggerAction(SliderSingleStepAdd);
        break;
    case Qt::Key_PageUp:
        triggerAction(SliderPageStepSub);
        break;
    case Qt::Key_PageDown:
        triggerAction(SliderPageStepAdd);
        break;
    case Qt::Key_Home:
        triggerAction(SliderToMinimum);
        break;
    case Qt::Key_End:
        triggerAction(SliderToMaximum);
        break;
    default:
        QScrollBar::keyPressEvent(event);
        return;
    }
    event->accept();
}

void ScrollBar::paintEvent(QPaintEvent* event)
{
    QScrollBar::paintEvent(event);

    // Styles draw the thumb in colours close to the groove's and show no
    // focus on a scroll bar at all, so both are drawn over the style's bar.
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect thumb = style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
    const bool focused = hasFocus();
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Shadow));
    painter.setBrush(palette().color(focused ? QPalette::Highlight : QPalette::Mid));
    painter.drawRect(thumb.adjusted(0, 0, -1, -1));
    if (focused) {
        painter.setPen(palette().color(QPalette::Highlight));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

}  // namespace platform
