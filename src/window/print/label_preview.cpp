/*
 * Previews the first page of a label job. showJob lays out the job's tiles and keeps only the
 * first page, and showNothing clears both. paintEvent scales the stock's paper into the widget and
 * hands that page to the shared tile painter.
 */
#include "window/print/label_preview.h"

#include "picture/label_pages.h"

#include <QPainter>

#include <algorithm>

namespace window {

namespace {

constexpr int kBorder = 8;  // pixels of background around the page

}  // namespace

LabelPreview::LabelPreview(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(260, 330);
}

void LabelPreview::showJob(const picture::TileJob& job)
{
    job_ = job;
    const std::vector<picture::TilePage> pages = picture::layoutTiles(job_);
    firstPage_ = pages.empty() ? picture::TilePage{} : pages.front();
    update();
}

void LabelPreview::showNothing()
{
    job_ = {};
    firstPage_ = {};
    update();
}

void LabelPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Mid));
    const double paperWidth = job_.stock.paperWidth;
    const double paperHeight = job_.stock.paperHeight;
    // A cleared job has no paper size, so only the Mid background shows, and the divisions below
    // never divide by zero.
    if (paperWidth <= 0 || paperHeight <= 0)
        return;
    // The smaller ratio fits the whole sheet: a 612 x 792 point page in a 276 x 346 widget gives
    // min(260/612, 330/792) = min(0.425, 0.417) = 0.417.
    const double scale = std::min((width() - 2 * kBorder) / paperWidth, (height() - 2 * kBorder) / paperHeight);
    const QSizeF paper(paperWidth * scale, paperHeight * scale);
    painter.translate((width() - paper.width()) / 2, (height() - paper.height()) / 2);
    painter.fillRect(QRectF(QPointF(0, 0), paper), Qt::white);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    // The clip is set before scaling, in widget units, so nothing the tile painter draws spills
    // past the white paper.
    painter.setClipRect(QRectF(QPointF(0, 0), paper));
    painter.scale(scale, scale);
    picture::paintTilePage(painter, job_, firstPage_);
}

}  // namespace window
