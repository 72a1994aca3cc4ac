#pragma once

#include "picture/sheet_composer.h"

#include <QImage>
#include <QWidget>

// The on-screen area that shows the composed sheet: the last image handed to
// it, pixel for pixel at its top-left. On a screen whose device pixel ratio is
// not 1 it draws the same sheet as vectors at the screen's resolution instead
// of stretching the pixels by a fractional factor. It is opaque, so
// repainting it never repaints the window behind it.

namespace window {

class SheetView : public QWidget {
public:
    explicit SheetView(QWidget* parent);

    // Shows the sheet composed from request and asks for a repaint. The view
    // shares the image's pixels (Qt's implicit sharing), so it goes on showing
    // them as they were even when the caller's image is written later; that
    // write is the one that pays for a copy. A null image shows the window
    // colour.
    void showSheet(const QImage& sheet, const picture::SheetRequest& request);
    const QImage& shownSheet() const { return shown_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage shown_;
    picture::SheetRequest request_;
};

}  // namespace window
