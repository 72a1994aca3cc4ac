#include "picture/label_job.h"

#include "sheet/print_run.h"
#include "stock/length.h"
#include "sheet/texts.h"

#include <algorithm>

namespace picture {

QRectF cellRect(const stock::LabelStock& stock, const PrintOptions& options, int cell)
{
    const int column = cell / stock.rows;
    const int row = cell % stock.rows;
    return QRectF(stock.x0 + column * stock.dx + options.offsetXMm * stock::kPointsPerMm,
        stock.y0 + row * stock.dy + options.offsetYMm * stock::kPointsPerMm, stock.labelWidth, stock.labelHeight);
}

namespace {

// Calls place(page, cell rectangle, label index) for count labels filling
// the stock's cells from options.startLabel on, page after page.
template <typename Place>
void placeInCells(const stock::LabelStock& stock, const PrintOptions& options, std::size_t count, Place&& place)
{
    const int perPage = std::max(stock.labelsPerPage(), 1);
    int cell = std::clamp(options.startLabel, 1, perPage) - 1;
    std::size_t page = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (cell == perPage) {
            cell = 0;
            ++page;
        }
        place(page, cellRect(stock, options, cell), i);
        ++cell;
    }
}

}  // namespace

std::vector<TilePage> layoutTiles(const TileJob& job)
{
    std::vector<TilePage> pages;
    placeInCells(job.stock, job.options, job.labels.size(), [&](std::size_t page, const QRectF& cell, std::size_t i) {
        if (page == pages.size())
            pages.emplace_back();
        pages.back().tiles.push_back({.cell = cell, .label = i});
    });
    return pages;
}

TileJob tileJob(const LabelJob& job)
{
    TileJob tiles{.stock = job.stock, .labels = {}, .options = job.options};
    for (const sheet::LabelEntry& label : sheet::runLabels(job.params, job.options.sheets))
        tiles.labels.push_back({.address = label.address,
            .caption = sheet::tileCaption(label.address, job.nameText, label.number),
            .colour = job.typeColor});
    return tiles;
}

}  // namespace picture
