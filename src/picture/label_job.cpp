/*
 * Places labels on label stock: cellRect turns a cell index into its rectangle on the paper, and
 * layoutPages deals a run's labels out to pages in cell order.
 */
#include "picture/label_job.h"

#include "sheet/print_run.h"
#include "stock/length.h"

#include <algorithm>

namespace picture {

QRectF cellRect(const stock::LabelStock& stock, const PrintOptions& options, int cell)
{
    // Cells run down each column: with 4 rows, cell 5 is column 1, row 1.
    const int column = cell / stock.rows;
    const int row = cell % stock.rows;
    return QRectF(stock.x0 + column * stock.dx + options.offsetXMm * stock::kPointsPerMm,
        stock.y0 + row * stock.dy + options.offsetYMm * stock::kPointsPerMm, stock.labelWidth, stock.labelHeight);
}

std::vector<LabelPage> layoutPages(const LabelJob& job)
{
    const int perPage = std::max(job.stock.labelsPerPage(), 1);
    // Only the first page starts at startLabel, clamped into the page; every later page starts at
    // cell 0.
    int cell = std::clamp(job.options.startLabel, 1, perPage) - 1;
    std::vector<LabelPage> pages;
    for (const sheet::LabelEntry& label : sheet::runLabels(job.params, job.options.sheets)) {
        if (pages.empty() || cell == perPage) {
            if (!pages.empty())
                cell = 0;
            pages.emplace_back();
        }
        pages.back().labels.push_back({.cell = cellRect(job.stock, job.options, cell), .label = label});
        ++cell;
    }
    return pages;
}

}  // namespace picture
