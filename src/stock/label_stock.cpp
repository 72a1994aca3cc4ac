/*
 * Gives a stock's display name and its label count, and checks its sizes in a fixed order. Paper
 * sides must lie within a range, label sides must reach a minimum, and the grid's far edges must
 * stay on the paper. The first limit broken is reported as a phrase with figures in millimetres.
 */
#include "stock/label_stock.h"

#include "stock/length.h"

#include <cstdio>

namespace stock {

namespace {

std::string number(double value)
{
    char text[32];
    // %.4g keeps four significant digits and drops trailing zeros, so 70.0 prints as "70" and 25.4
    // as "25.4"; sizes of 10000 and more switch to exponent form.
    std::snprintf(text, sizeof text, "%.4g", value);
    return text;
}

std::string millimetres(double points)
{
    return number(points / kPointsPerMm);
}

bool within(double points, double minMm, double maxMm)
{
    // Turns the limits into points rather than the value into millimetres; both bounds are
    // inclusive.
    return points >= minMm * kPointsPerMm && points <= maxMm * kPointsPerMm;
}

}  // namespace

std::string LabelStock::name() const
{
    return brand + ' ' + part;
}

int LabelStock::labelsPerPage() const
{
    return columns * rows;
}

std::optional<std::string> sizeProblem(const LabelStock& stock)
{
    const auto sizes = [](double width, double height) { return millimetres(width) + " x " + millimetres(height); };
    if (!within(stock.paperWidth, kMinPaperSideMm, kMaxPaperSideMm)
        || !within(stock.paperHeight, kMinPaperSideMm, kMaxPaperSideMm))
        return "the paper is " + sizes(stock.paperWidth, stock.paperHeight) + " mm, outside " + number(kMinPaperSideMm)
            + " to " + number(kMaxPaperSideMm) + " mm a side";
    if (stock.labelWidth < kMinLabelSideMm * kPointsPerMm || stock.labelHeight < kMinLabelSideMm * kPointsPerMm)
        return "the label is " + sizes(stock.labelWidth, stock.labelHeight) + " mm, below " + number(kMinLabelSideMm)
            + " mm a side";
    const double tolerance = kEdgeToleranceMm * kPointsPerMm;
    // The last column's left edge is x0 + (columns - 1) * dx. For Avery 5160, 0.15625 + 2 *
    // 2.78125 + 2.625 = 8.34375 in, inside the 8.5 in paper.
    const double right = stock.x0 + (stock.columns - 1) * stock.dx + stock.labelWidth;
    // The tolerance lets a template's rounded lengths overshoot the paper by up to 1 mm without
    // being refused.
    if (right > stock.paperWidth + tolerance)
        return "the labels reach " + millimetres(right - stock.paperWidth) + " mm past the paper's right edge";
    const double bottom = stock.y0 + (stock.rows - 1) * stock.dy + stock.labelHeight;
    if (bottom > stock.paperHeight + tolerance)
        return "the labels reach " + millimetres(bottom - stock.paperHeight) + " mm past the paper's bottom edge";
    return std::nullopt;
}

}  // namespace stock
