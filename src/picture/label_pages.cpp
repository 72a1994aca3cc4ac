/*
 * Paints tile jobs onto paged devices and makes PDFs of them. paintTilePages lays the job out with
 * layoutTiles, then paints each page's optional cell outlines and each label, either filled
 * through fillLabel and paintFilledLabel or as a tile face. tilesPdf and writeTilesPdf both set up
 * a QPdfWriter through paintTilesDocument; the LabelJob variants first convert with tileJob.
 */
#include "picture/label_pages.h"

#include "picture/filled_label.h"
#include "picture/pdf_file.h"
#include "picture/vector_label.h"
#include "stock/length.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>


namespace picture {

namespace {

constexpr double kOutlineWidth = 0.25;  // points
const QColor kOutlineColor(160, 160, 160);

void paintOutlines(QPainter& painter, const stock::LabelStock& stock, const PrintOptions& options)
{
    if (!options.outlines)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kOutlineColor, kOutlineWidth));
    painter.setBrush(Qt::NoBrush);
    for (int cell = 0; cell < stock.labelsPerPage(); ++cell)
        painter.drawRoundedRect(cellRect(stock, options, cell), stock.cornerRadius, stock.cornerRadius);
    painter.restore();
}

LabelFace labelFace(const TileLabel& label)
{
    return {.address = label.addressText, .number = label.number, .name = label.name};
}

}  // namespace

QRectF labelRoom(const stock::LabelStock& stock, const QRectF& cell)
{
    const double margin = stock.markupMargin;
    // The printable room: the cell shrunk by the stock's markup margin on all four sides.
    return cell.adjusted(margin, margin, -margin, -margin);
}

std::vector<std::size_t> shortenedNames(const TileJob& job)
{
    std::vector<std::size_t> shortened;
    // Only filled labels elide names, so other layouts report none.
    if (job.layout != rig::LabelLayout::Fill)
        return shortened;
    // Every cell has the stock's label size, so the room of cell 0 stands for all labels.
    const QSizeF room = labelRoom(job.stock, cellRect(job.stock, job.options, 0)).size();
    for (std::size_t i = 0; i < job.labels.size(); ++i)
        if (nameShortened(room, job.labels[i].name))
            shortened.push_back(i);
    return shortened;
}

void paintTilePage(QPainter& painter, const TileJob& job, const TilePage& page)
{
    paintOutlines(painter, job.stock, job.options);
    // Saved once for the page: a save and restore for each label would have
    // the PDF engine write the whole graphics state again for each.
    painter.save();
    static const types::SwitchRow noSwitches;
    for (const PlacedTile& placed : page.tiles) {
        const TileLabel& label = job.labels.at(placed.label);
        if (job.layout == rig::LabelLayout::Fill) {
            // A filled label lays out inside its room; one without switches gets an empty row, so
            // no switches are drawn.
            paintFilledLabel(painter,
                fillLabel(labelRoom(job.stock, placed.cell), labelFace(label), label.switches ? *label.switches : noSwitches),
                label.colour);
            continue;
        }
        const TileFace face{.address = label.address, .caption = label.caption, .colour = label.colour};
        if (label.switches)
            paintTileFace(painter, placed.cell, job.stock.markupMargin, face, *label.switches);
        else
            paintTileFace(painter, placed.cell, job.stock.markupMargin, face);
    }
    painter.restore();
}

void paintTilePages(QPagedPaintDevice& device, const TileJob& job)
{
    QPainter painter(&device);
    // Scales from points to the device's logical pixels, so layouts given in points land at their
    // size.
    painter.scale(device.logicalDpiX() / stock::kPointsPerInch, device.logicalDpiY() / stock::kPointsPerInch);
    const std::vector<TilePage> pages = layoutTiles(job);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (i > 0)
            device.newPage();
        paintTilePage(painter, job, pages[i]);
    }
    // A job without pages still paints one page, with outlines if asked for.
    if (pages.empty())
        paintTilePage(painter, job, {});
}

QPageSize stockPageSize(const stock::LabelStock& stock)
{
    // ExactMatch keeps the stock's paper size as given instead of snapping it to a nearby standard
    // size.
    return QPageSize(QSizeF(stock.paperWidth, stock.paperHeight), QPageSize::Point,
        QString::fromStdString(stock.paperName), QPageSize::ExactMatch);
}

QByteArray labelsPdf(const LabelJob& job)
{
    return tilesPdf(tileJob(job));
}

namespace {

// The whole job on writer: the stock's paper, its title, every page.
void paintTilesDocument(QPdfWriter& writer, const TileJob& job)
{
    writer.setResolution(kPdfResolution);
    writer.setPageSize(stockPageSize(job.stock));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setTitle(QString::fromUtf8("Labels on " + job.stock.name()));
    writer.setCreator(QStringLiteral("Tessarund"));
    paintTilePages(writer, job);
}

}  // namespace

QByteArray tilesPdf(const TileJob& job)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        paintTilesDocument(writer, job);
    }
    return bytes;
}

void writeLabelsPdf(const std::filesystem::path& path, const LabelJob& job)
{
    writeTilesPdf(path, tileJob(job));
}

void writeTilesPdf(const std::filesystem::path& path, const TileJob& job, platform::ReadOnlyFolder whenReadOnly)
{
    writePdfFile(path, [&](QPdfWriter& writer) { paintTilesDocument(writer, job); }, whenReadOnly);
}

}  // namespace picture
