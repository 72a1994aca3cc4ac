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

    // Shows a copy of the sheet composed from request; asks for a repaint only
    // when the picture differs.
    void showSheet(const QImage& sheet, const picture::SheetRequest& request);
    const QImage& shownSheet() const { return shown_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage shown_;
    picture::SheetRequest request_;
};

}  // namespace window
