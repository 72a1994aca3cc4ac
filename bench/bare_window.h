#pragma once

#include <QImage>
#include <QWidget>

class QToolButton;

// The least window that does what a Follow Start click does on screen: one
// button and one 473 x 609 picture that the click paints over and shows
// again. The benchmarks time the real window against it.

namespace bench {

class BareWindow : public QWidget {
public:
    BareWindow();

    QToolButton* button() const { return button_; }
    QWidget* picture() const { return picture_; }

private:
    QToolButton* button_;
    QWidget* picture_;
};

}  // namespace bench
