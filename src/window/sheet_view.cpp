#include "window/sheet_view.h"

#include <QPaintEvent>
#include <QPainter>

namespace window {

SheetView::SheetView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SheetView::showSheet(const QImage& sheet)
{
    if (sheet == shown_)
        return;
    shown_ = sheet.copy();
    update();
}

void SheetView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().window());
    painter.drawImage(QPoint(0, 0), shown_);
}

}  // namespace window
