#pragma once

#include "platform/change_rule.h"
#include "types/range.h"

#include <QScrollBar>

#include <functional>

class QKeyEvent;
class QPaintEvent;

// A horizontal scroll bar that holds one position within a range. Arrow
// buttons and arrow keys move it by 1, a click beside the thumb and the page
// keys by the large change, Home and End to the ends; dragging the thumb
// moves it through every position on the way. Left, Up and PageUp move
// towards the minimum. The thumb keeps one size whatever the range.
// Whatever the style, the thumb is drawn in a colour of its own with a dark
// outline, so that it stands out from the groove; while the bar has the
// keyboard focus the thumb takes the highlight colour and a frame in that
// colour runs round the bar.

namespace platform {

class ScrollBar : public QScrollBar {
public:
    // position is clamped into range; no handler runs.
    ScrollBar(types::Range range, int position, int largeChange, QWidget* parent = nullptr);

    int position() const;
    // Clamps position into the range. When that changes the position, runs
    // onChange directly, so its exceptions reach the caller.
    void setPosition(int position);
    int largeChange() const;

    // Runs on every change of the position, by the user (guarded: exceptions
    // end in the error box) or by setPosition.
    std::function<void()> onChange;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int largeChange_;
    ChangeRule rule_{onChange};
};

}  // namespace platform
