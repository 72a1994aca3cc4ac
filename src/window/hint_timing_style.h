#pragma once

#include <QProxyStyle>

namespace window {

// The application style with the hint timing the window expects: a hint shows
// half a second after the pointer comes to rest. (How long it stays is set per
// control with QWidget::setToolTipDuration.)
class HintTimingStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
        QStyleHintReturn* returnData = nullptr) const override;
};

}  // namespace window
