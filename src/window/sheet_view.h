#pragma once

#include <QImage>
#include <QWidget>

// The on-screen area that shows the composed sheet. It draws nothing of its
// own: it shows the last image handed to it, pixel for pixel at its top-left.
// It is opaque, so repainting it never repaints the window behind it.

namespace window {

class SheetView : public QWidget {
public:
    explicit SheetView(QWidget* parent);

    // Shows a copy of the sheet; asks for a repaint only when the picture differs.
    void showSheet(const QImage& sheet);
    const QImage& shownSheet() const { return shown_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage shown_;
};

}  // namespace window
