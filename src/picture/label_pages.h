#pragma once

#include "picture/label_job.h"

#include <QByteArray>

#include <filesystem>

class QPainter;

// Label pages drawn as vectors: on any QPainter (printer, preview, image) and
// as a PDF file.

namespace picture {

// Paints one page. The painter's coordinates are points from the paper's
// top-left corner. With outlines, every cell of the page gets a thin grey
// outline of the label's shape first.
void paintLabelPage(QPainter& painter, const LabelJob& job, const LabelPage& page);

// The whole job as a PDF document: the stock's paper size, one page per page
// of layoutPages (one blank page when there is none), title and creator set.
QByteArray labelsPdf(const LabelJob& job);

// Writes labelsPdf(job) to path, replacing the file as a whole. Errors as writeBmp's.
void writeLabelsPdf(const std::filesystem::path& path, const LabelJob& job);

}  // namespace picture
