#include "window/sheet_view.h"

#include <QPaintEvent>
#include <QPainter>

namespace window {

SheetView::SheetView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SheetView::showSheet(const QImage& sheet, const picture::SheetRequest& request)
{
    if (sheet == shown_)
        return;
    shown_ = sheet.copy();
    request_ = request;
    update();
}

void SheetView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().window());
    if (devicePixelRatioF() == 1.0 || shown_.isNull()) {
        painter.drawImage(QPoint(0, 0), shown_);
        return;
    }
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    picture::paintVectorSheet(painter, request_, shown_.size());
}

}  // namespace window
