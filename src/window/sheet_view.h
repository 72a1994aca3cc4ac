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

    // Shows the sheet and asks for a repaint. The view shares the image's
    // pixels (Qt's implicit sharing), so it goes on showing them as they were
    // even when the caller's image is written later; that write is the one
    // that pays for a copy. A null image shows the window colour.
    void showSheet(const QImage& sheet);
    const QImage& shownSheet() const { return shown_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage shown_;
};

}  // namespace window
