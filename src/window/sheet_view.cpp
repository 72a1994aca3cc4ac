#include "window/sheet_view.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

namespace window {

SheetView::SheetView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SheetView::showSheet(const QImage& sheet)
{
    shown_ = sheet;
    update();
}

void SheetView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // An opaque sheet hides whatever lies under it: only what it leaves
    // uncovered needs the window colour.
    QRegion uncovered = event->region();
    if (!shown_.hasAlphaChannel())
        uncovered -= QRect(QPoint(0, 0), shown_.size());
    for (const QRect& rect : uncovered)
        painter.fillRect(rect, palette().window());
    painter.drawImage(QPoint(0, 0), shown_);
}

}  // namespace window
