#pragma once

#include "picture/label_job.h"

#include <QByteArray>
#include <QPageSize>

#include <filesystem>

class QPagedPaintDevice;
class QPainter;

// Label pages drawn as vectors: on any QPainter (printer, preview, image) and
// as a PDF file.

namespace picture {

// Paints one page. The painter's coordinates are points from the paper's
// top-left corner. With outlines, every cell of the page gets a thin grey
// outline of the label's shape first.
void paintLabelPage(QPainter& painter, const LabelJob& job, const LabelPage& page);

// Paints every page of layoutPages(job) on a printer or PDF writer already
// set to the stock's paper with no margins; one blank page when there is none.
void paintLabelPages(QPagedPaintDevice& device, const LabelJob& job);

// The stock's paper as a page size, in whole points as PDF pages are.
QPageSize stockPageSize(const stock::LabelStock& stock);

// The whole job as a PDF document: the stock's paper size, one page per page
// of layoutPages (one blank page when there is none), title and creator set.
QByteArray labelsPdf(const LabelJob& job);

// Writes labelsPdf(job) to path, replacing the file as a whole. Errors as writeBmp's.
void writeLabelsPdf(const std::filesystem::path& path, const LabelJob& job);

// The same for labels given whole: a run's labels drawn through tileJob are
// the pages above.
void paintTilePage(QPainter& painter, const TileJob& job, const TilePage& page);
void paintTilePages(QPagedPaintDevice& device, const TileJob& job);
QByteArray tilesPdf(const TileJob& job);
void writeTilesPdf(const std::filesystem::path& path, const TileJob& job);

}  // namespace picture
