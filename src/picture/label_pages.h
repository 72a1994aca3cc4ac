#pragma once

#include "picture/label_job.h"
#include "platform/atomic_file.h"

#include <QByteArray>
#include <QPageSize>

#include <filesystem>

class QPagedPaintDevice;
class QPainter;

// Label pages drawn as vectors: on any QPainter (printer, preview, image) and
// as a PDF file.

namespace picture {

// Dots per inch of the drawing units of every PDF the program writes.
inline constexpr int kPdfResolution = 1200;

// A label's room: its cell less the stock's markup margin.
QRectF labelRoom(const stock::LabelStock& stock, const QRectF& cell);

// The indexes of the job's labels whose names end in an ellipsis to fit
// their label; none in the tile layout, which is the sheet's as it is.
std::vector<std::size_t> shortenedNames(const TileJob& job);

// Paints one page; a Fill job's labels as picture/filled_label.h lays them
// out. The painter's coordinates are points from the paper's top-left
// corner. With outlines, every cell of the page gets a thin grey outline of
// the label's shape first.
void paintTilePage(QPainter& painter, const TileJob& job, const TilePage& page);

// Paints every page of layoutTiles(job) on a printer or PDF writer already
// set to the stock's paper with no margins; one blank page when there is none.
void paintTilePages(QPagedPaintDevice& device, const TileJob& job);

// The stock's paper as a page size, in whole points as PDF pages are.
QPageSize stockPageSize(const stock::LabelStock& stock);

// The whole job as a PDF document: the stock's paper size, one page per page
// of layoutTiles (one blank page when there is none), title and creator set.
QByteArray tilesPdf(const TileJob& job);

// Writes the document tilesPdf(job) makes to path page by page, replacing
// the file as a whole; errors as writePdfFile's.
void writeTilesPdf(const std::filesystem::path& path, const TileJob& job,
    platform::ReadOnlyFolder whenReadOnly = platform::ReadOnlyFolder::WriteInPlace);

// The same for the run of a sheet: its labels through tileJob.
QByteArray labelsPdf(const LabelJob& job);
void writeLabelsPdf(const std::filesystem::path& path, const LabelJob& job);

}  // namespace picture
