#pragma once

#include <QProxyStyle>

namespace window {

// The application style, with the hint timing the window expects: a hint
// shows half a second after the pointer comes to rest. (How long it stays is
// set per control with QWidget::setToolTipDuration.)
// Scroll bars look as the base style draws them, but their groove comes from
// a pixmap drawn once per size, state and palette: the base style's groove
// costs far more than the rest of a bar's repaint.
class ProgramStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
        QStyleHintReturn* returnData = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
        const QWidget* widget = nullptr) const override;
};

// Gives the application the program's style and its font, 8 point Liberation Sans.
void useProgramStyle();

}  // namespace window
