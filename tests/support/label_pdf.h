#pragma once

#include "support/run_command.h"

#include <QDir>
#include <QImage>
#include <QRectF>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <vector>

// PDF files read back through poppler's tools, and the label stock geometry
// that label pages are checked against.

namespace tests {

inline constexpr double kPdfDpi = 300;
inline constexpr double kPixelsPerPoint = kPdfDpi / 72;
inline constexpr double kPointsPerMm = 72 / 25.4;

struct RenderedPdf {
    std::string info;           // pdfinfo's report
    std::string text;           // pdftotext -layout's, blanks collapsed; pages end in a form feed
    std::vector<QImage> pages;  // at kPdfDpi, when rasterised
};

// Reads the PDF at path; rasterises its pages into pngFolder when given.
inline RenderedPdf readPdf(const std::filesystem::path& pdf, const std::filesystem::path* pngFolder = nullptr)
{
    RenderedPdf rendered;
    const std::string quoted = "'" + pdf.string() + "'";
    rendered.info = runCommand("pdfinfo " + quoted).output;
    rendered.text
        = std::regex_replace(runCommand("pdftotext -layout " + quoted + " -").output, std::regex("[ \t]+"), " ");
    if (pngFolder) {
        const auto ppm = runCommand("pdftoppm -r 300 -png " + quoted + " '" + (*pngFolder / "page").string() + "'");
        if (ppm.exitCode != 0)
            return rendered;
        const QDir folder(QString::fromStdString(pngFolder->string()));
        for (const QString& name : folder.entryList({"page-*.png"}, QDir::Files, QDir::Name))
            rendered.pages.push_back(QImage(folder.filePath(name)).convertToFormat(QImage::Format_RGB32));
    }
    return rendered;
}

inline int pdfPageCount(const std::string& info)
{
    std::smatch match;
    return std::regex_search(info, match, std::regex("Pages:\\s+(\\d+)")) ? std::stoi(match[1]) : -1;
}

// A stock's geometry as its template file gives it, in points.
struct StockTemplate {
    const char* name;
    double paperWidth, paperHeight;
    double labelWidth, labelHeight, markupMargin;
    int rows;
    double x0, y0, dx, dy;
};

inline const StockTemplate kAvery5160{.name = "Avery 5160",
    .paperWidth = 612,
    .paperHeight = 792,
    .labelWidth = 2.625 * 72,
    .labelHeight = 1 * 72,
    .markupMargin = 0.0625 * 72,
    .rows = 10,
    .x0 = 0.15625 * 72,
    .y0 = 0.5 * 72,
    .dx = 2.78125 * 72,
    .dy = 1 * 72};

// Where the tile of cell `cell` must stand, in points: the label less its
// markup margin, the 150 x 55 tile scaled to fit and centred.
inline QRectF expectedTile(const StockTemplate& t, int cell, double offsetXMm = 0, double offsetYMm = 0)
{
    const double left = t.x0 + (cell / t.rows) * t.dx + offsetXMm * kPointsPerMm + t.markupMargin;
    const double top = t.y0 + (cell % t.rows) * t.dy + offsetYMm * kPointsPerMm + t.markupMargin;
    const double roomWidth = t.labelWidth - 2 * t.markupMargin;
    const double roomHeight = t.labelHeight - 2 * t.markupMargin;
    const double scale = std::min(roomWidth / 150, roomHeight / 55);
    return {left + (roomWidth - 150 * scale) / 2, top + (roomHeight - 55 * scale) / 2, 150 * scale, 55 * scale};
}

// The address the ten knobs of the tile at `tile` (points) show on a page
// rasterised at kPdfDpi: a knob at the lower end of slot j is worth 2^(10 - j).
inline std::optional<int> readKnobs(const QImage& page, const QRectF& tile)
{
    const double unit = tile.width() / 150 * kPixelsPerPoint;
    const auto dark = [&](double u, double v) {
        const QRgb p = page.pixel(static_cast<int>(tile.left() * kPixelsPerPoint + u * unit),
            static_cast<int>(tile.top() * kPixelsPerPoint + v * unit));
        return qRed(p) < 60 && qGreen(p) < 60 && qBlue(p) < 60;
    };
    int address = 0;
    for (int j = 1; j <= 10; ++j) {
        const bool on = dark(12 * j + 3.5, 31);
        const bool off = dark(12 * j + 3.5, 19);
        if (on == off)
            return std::nullopt;  // no knob, or two
        if (on)
            address |= 1 << (10 - j);
    }
    return address;
}

}  // namespace tests
