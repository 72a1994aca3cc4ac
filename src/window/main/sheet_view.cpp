/*
 * Keeps the last sheet image and the request it came from. showSheet stores both and schedules a
 * repaint; paintEvent fills what the image leaves uncovered, then draws the pixels as they are at
 * a ratio of 1, or repaints the request as vectors at any other ratio.
 */
#include "window/main/sheet_view.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

namespace window {

SheetView::SheetView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SheetView::showSheet(const QImage& sheet, const picture::SheetRequest& request)
{
    shown_ = sheet;
    request_ = request;
    update();
}

void SheetView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // An opaque sheet hides whatever lies under it: only what it leaves
    // uncovered needs the window colour.
    QRegion uncovered = event->region();
    // A sheet with an alpha channel may let the background show through, so its whole area still
    // gets the window colour.
    if (!shown_.hasAlphaChannel())
        uncovered -= QRect(QPoint(0, 0), shown_.size());
    for (const QRect& rect : uncovered)
        painter.fillRect(rect, palette().window());
    // A null image also takes this path and draws nothing over the colour already filled.
    if (devicePixelRatioF() == 1.0 || shown_.isNull()) {
        painter.drawImage(QPoint(0, 0), shown_);
        return;
    }
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    picture::paintVectorSheet(painter, request_, shown_.size());
}

}  // namespace window
