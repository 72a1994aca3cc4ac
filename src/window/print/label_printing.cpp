/*
 * Fits a QPrinter to a label stock's paper and checks whether the chosen printer can take it.
 * setStockPaper is used before and after the system print dialog. offersStockPaper compares the
 * stock's upright size with the printer's listed page sizes, or with its custom-size range, and
 * paperNotOfferedText words the refusal shown to the user.
 */
#include "window/print/label_printing.h"

#include "picture/label_pages.h"
#include "stock/length.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace window {

namespace {

constexpr double kPaperToleranceIn = 1.0;  // points: paper sizes are whole points in PDF and PPD files

// The stock's paper standing upright, and whether it is turned.
QSizeF uprightPaper(const stock::LabelStock& stock)
{
    // The shorter side becomes the width, so 792 x 612 becomes 612 x 792.
    return {std::min(stock.paperWidth, stock.paperHeight), std::max(stock.paperWidth, stock.paperHeight)};
}

bool isLandscape(const stock::LabelStock& stock)
{
    return stock.paperWidth > stock.paperHeight;
}

bool sameSize(const QSizeF& a, const QSizeF& b)
{
    // Each side may differ by up to a point either way, so a size rounded to whole points still
    // matches.
    return std::abs(a.width() - b.width()) <= kPaperToleranceIn
        && std::abs(a.height() - b.height()) <= kPaperToleranceIn;
}

}  // namespace

void setStockPaper(QPrinter& printer, const stock::LabelStock& stock)
{
    // The page size is given upright and the orientation is given separately, so a landscape stock
    // is described as its portrait paper turned.
    stock::LabelStock upright = stock;
    const QSizeF size = uprightPaper(stock);
    upright.paperWidth = size.width();
    upright.paperHeight = size.height();
    // Full page makes the paper's corner the drawing origin rather than the printable area's,
    // which together with the zero margins keeps labels where the layout puts them.
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(picture::stockPageSize(upright),
        isLandscape(stock) ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
        QPageLayout::Point));
}

bool offersStockPaper(const QPrinter& printer, const stock::LabelStock& stock)
{
    // A PDF writer takes any page size, so no check is needed.
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return true;
    const QPrinterInfo info(printer);
    const QSizeF paper = uprightPaper(stock);
    for (const QPageSize& size : info.supportedPageSizes()) {
        const QSizeF points = size.sizePoints();
        // Each listed size is turned upright before comparing, so a size the printer lists as
        // landscape still matches.
        const QSizeF upright(std::min(points.width(), points.height()), std::max(points.width(), points.height()));
        if (sameSize(upright, paper))
            return true;
    }
    // No listed size matched, so a printer without custom sizes cannot take this paper.
    if (!info.supportsCustomPageSizes())
        return false;
    const QSizeF least = info.minimumPhysicalPageSize().sizePoints();
    const QSizeF most = info.maximumPhysicalPageSize().sizePoints();
    // The paper must fit between the physical minimum and maximum, each widened by the tolerance.
    return paper.width() >= least.width() - kPaperToleranceIn && paper.height() >= least.height() - kPaperToleranceIn
        && paper.width() <= most.width() + kPaperToleranceIn && paper.height() <= most.height() + kPaperToleranceIn;
}

std::string paperNotOfferedText(const std::string& printerName, const stock::LabelStock& stock)
{
    char size[64];
    // The stock's points are shown as millimetres to one decimal; the buffer easily holds two such
    // numbers.
    std::snprintf(size, sizeof size, "%.1f x %.1f mm", stock.paperWidth / stock::kPointsPerMm,
        stock.paperHeight / stock::kPointsPerMm);
    return "The printer \"" + printerName + "\" does not offer the paper of " + stock.name() + " (" + size
        + "), so nothing was printed. Load that paper in the printer, or pick another printer";
}

}  // namespace window
