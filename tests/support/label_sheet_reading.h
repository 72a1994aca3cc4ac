#pragma once

#include "support/run_command.h"
#include "support/temp_dir.h"
#include "types/rgb.h"

#include <QDir>
#include <QImage>
#include <QRect>
#include <QRectF>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <vector>

// Reading printed label pages back: the stocks' geometry as their template
// files give it, where each tile must stand, and what a page rasterised by
// poppler shows there.

namespace tests {

inline constexpr double kPageDpi = 300;
inline constexpr double kPixelsPerPoint = kPageDpi / 72;
inline constexpr double kPointsPerMm = 72 / 25.4;
inline constexpr types::Rgb kSpotColor{96, 0, 0};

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
inline const StockTemplate kJac7029{.name = "JAC 7029",
    .paperWidth = 210 * kPointsPerMm,
    .paperHeight = 297 * kPointsPerMm,
    .labelWidth = 70 * kPointsPerMm,
    .labelHeight = 29.7 * kPointsPerMm,
    .markupMargin = 2 * kPointsPerMm,
    .rows = 10,
    .x0 = 0,
    .y0 = 0,
    .dx = 70 * kPointsPerMm,
    .dy = 29.7 * kPointsPerMm};

// Every page of the PDF at kPageDpi, in order.
inline std::vector<QImage> rasterisePdf(const std::filesystem::path& pdf)
{
    TempDir dir;
    const auto ppm = runCommand("pdftoppm -r " + std::to_string(static_cast<int>(kPageDpi)) + " -png '" + pdf.string()
        + "' '" + (dir.path() / "page").string() + "' 2>/dev/null");
    EXPECT_EQ(ppm.exitCode, 0) << pdf;
    std::vector<QImage> pages;
    const QDir folder(QString::fromStdString(dir.path().string()));
    for (const QString& name : folder.entryList({"page-*.png"}, QDir::Files, QDir::Name))
        pages.push_back(QImage(folder.filePath(name)).convertToFormat(QImage::Format_RGB32));
    return pages;
}

// A PDF read back through poppler's tools.
struct RenderedPdf {
    std::string info;           // pdfinfo's report
    std::string text;           // pdftotext -layout's, blanks collapsed; pages end in a form feed
    std::vector<QImage> pages;  // at kPageDpi, when rasterised
};

inline RenderedPdf readPdf(const std::filesystem::path& pdf, bool rasterise = false)
{
    RenderedPdf rendered;
    const std::string quoted = "'" + pdf.string() + "'";
    rendered.info = runCommand("pdfinfo " + quoted).output;
    rendered.text
        = std::regex_replace(runCommand("pdftotext -layout " + quoted + " -").output, std::regex("[ \t]+"), " ");
    if (rasterise)
        rendered.pages = rasterisePdf(pdf);
    return rendered;
}

// The page count in pdfinfo's report, or -1.
inline int pdfPageCount(const std::string& info)
{
    std::smatch match;
    return std::regex_search(info, match, std::regex("Pages:\\s+(\\d+)")) ? std::stoi(match[1]) : -1;
}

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

inline bool isSpotColor(QRgb p)
{
    return std::abs(qRed(p) - kSpotColor.red) <= 40 && qGreen(p) <= 40 && qBlue(p) <= 40;
}

// The bounding box, in pixels, of the tile colour found within 2 mm around `around` (points).
inline QRect spotBox(const QImage& page, const QRectF& around)
{
    const QRect search = QRectF(around.topLeft() * kPixelsPerPoint, around.size() * kPixelsPerPoint)
                             .adjusted(-24, -24, 24, 24)
                             .toRect()
                             .intersected(page.rect());
    QRect box;
    for (int y = search.top(); y <= search.bottom(); ++y)
        for (int x = search.left(); x <= search.right(); ++x)
            if (isSpotColor(page.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

// Checks that the tile colour fills `want` (points) on the page within toleranceMm.
inline void expectTileAt(const QImage& page, const QRectF& want, double toleranceMm)
{
    const QRect got = spotBox(page, want);
    const double tolerance = toleranceMm * kPointsPerMm * kPixelsPerPoint;
    EXPECT_NEAR(got.left(), want.left() * kPixelsPerPoint, tolerance);
    EXPECT_NEAR(got.top(), want.top() * kPixelsPerPoint, tolerance);
    EXPECT_NEAR(got.right() + 1, want.right() * kPixelsPerPoint, tolerance);
    EXPECT_NEAR(got.bottom() + 1, want.bottom() * kPixelsPerPoint, tolerance);
}

// The address the ten knobs show: a knob at the lower end of slot j is switch value 2^(10 - j).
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
