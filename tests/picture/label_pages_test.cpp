/*
 * Writes label pages with picture::writeLabelsPdf and reads them back through tests::readPdf. The
 * tests check page count, paper size, where each tile lands against expectedTile, the knob count
 * read from each tile, the caption text, outlines, and the error for an unwritable path. job looks
 * up the stock by name in the installed catalogue and fixes the name text and type colour, so each
 * test varies only the sheet parameters and the print options. render writes into its own TempDir
 * on each call, and it can skip rasterising when only text and metadata are checked.
 */
#include "picture/label_pages.h"

#include "stock/catalogue.h"
#include "support/label_sheet_reading.h"
#include "support/installed_catalogue.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <regex>
#include <string>
#include <vector>

// Label pages as PDF, rasterised at 300 dpi by poppler and read back: where
// each label lands, which knobs it shows, and that its caption is real text.

namespace {

using tests::kAvery5160;
using tests::kJac7029;
using tests::kPixelsPerPoint;
using tests::kPointsPerMm;
using tests::pdfPageCount;
using tests::StockTemplate;

// The distance a tile may sit from its expected cell, passed to expectTileAt. At 300 dpi a quarter
// millimetre is about three pixels.
constexpr double kToleranceMm = 0.25;

using tests::installedCatalogue;

// A missing stock fails the calling test through EXPECT_NE but still returns a job built on a
// default LabelStock, so the test goes on to report its later failures too.
picture::LabelJob job(const char* stockName, sheet::SheetParams params, picture::PrintOptions options)
{
    const stock::LabelStock* found = stock::findStock(installedCatalogue(), stockName);
    EXPECT_NE(found, nullptr) << stockName;
    return {.stock = found ? *found : stock::LabelStock{},
        .params = params,
        .nameText = "AD",
        .typeColor = tests::kSpotColor,
        .options = options};
}

tests::RenderedPdf render(const picture::LabelJob& job, bool rasterise = true)
{
    tests::TempDir dir;
    const std::filesystem::path pdf = dir.path() / "labels.pdf";
    picture::writeLabelsPdf(pdf, job);
    return tests::readPdf(pdf, rasterise);
}

struct PlacementCase {
    const char* name;
    const StockTemplate* stock;
    int startLabel;
    double offsetXMm = 0;
    double offsetYMm = 0;
    std::vector<int> cellsPerPage;  // how many labels each page holds
};

// With startLabel 5, the first page fills cells 4 to 29, which is 26 labels, and the remaining 4
// of the 30 start at cell 0 of a second page. The offsets shift every tile and may be negative.
const PlacementCase kPlacements[] = {
    {.name = "letterFullSheet", .stock = &kAvery5160, .startLabel = 1, .cellsPerPage = {30}},
    {.name = "letterStartAtLabelFiveWithOffset",
        .stock = &kAvery5160,
        .startLabel = 5,
        .offsetXMm = 3,
        .offsetYMm = -2,
        .cellsPerPage = {26, 4}},
    {.name = "a4FullSheetWithOffset",
        .stock = &kJac7029,
        .startLabel = 1,
        .offsetXMm = 1.5,
        .offsetYMm = 2.5,
        .cellsPerPage = {30}},
};

TEST(LabelPages, everyLabelLandsOnItsCellWithItsAddressAndCaption)
{
    for (const PlacementCase& c : kPlacements) {
        SCOPED_TRACE(c.name);
        const tests::RenderedPdf rendered
            = render(job(c.stock->name, {.start = 1, .length = 1, .count = 30, .rows = 10, .firstNumber = 10},
                {.sheets = 1, .startLabel = c.startLabel, .offsetXMm = c.offsetXMm, .offsetYMm = c.offsetYMm}));
        ASSERT_EQ(pdfPageCount(rendered.info), static_cast<int>(c.cellsPerPage.size()));
        ASSERT_EQ(rendered.pages.size(), c.cellsPerPage.size());
        // address runs on across pages, so after the loop it must be 31, one past the 30 labels.
        int address = 1;
        for (std::size_t pageIndex = 0; pageIndex < rendered.pages.size(); ++pageIndex) {
            const QImage& page = rendered.pages[pageIndex];
            // PDF page sizes are whole points: A4 is 595 x 842.
            EXPECT_NEAR(page.width(), c.stock->paperWidth * kPixelsPerPoint, kPixelsPerPoint);
            EXPECT_NEAR(page.height(), c.stock->paperHeight * kPixelsPerPoint, kPixelsPerPoint);
            // Only the first page starts at startLabel − 1; every later page starts at cell 0.
            const int firstCell = pageIndex == 0 ? c.startLabel - 1 : 0;
            for (int n = 0; n < c.cellsPerPage[pageIndex]; ++n, ++address) {
                const int cell = firstCell + n;
                SCOPED_TRACE("page " + std::to_string(pageIndex + 1) + ", cell " + std::to_string(cell));
                const QRectF want = tests::expectedTile(*c.stock, cell, c.offsetXMm, c.offsetYMm);
                tests::expectTileAt(page, want, kToleranceMm);
                EXPECT_EQ(tests::readKnobs(page, want), address);
                char caption[32];
                // The caption pairs the address with the running number firstNumber + address − 1,
                // both as three digits. For example, address 1 gives ADR=001 AD 010.
                std::snprintf(caption, sizeof caption, "ADR=%03d AD %03d", address, address + 9);
                EXPECT_NE(rendered.text.find(caption), std::string::npos) << caption;
            }
        }
        EXPECT_EQ(address, 31);
    }
}

TEST(LabelPages, wholeLineFillsSeventeenLetterPages)
{
    const tests::RenderedPdf rendered
        = render(job("Avery 5160", {.start = 1, .length = 1, .count = 30, .rows = 10, .firstNumber = 10},
                     {.sheets = std::nullopt}),
            false);
    // Seventeen sheets of 30 cells hold up to 510 labels. The text shows the labels run to 509 and
    // never reach 510, and the last sheet begins at 481 = 16 × 30 + 1.
    EXPECT_EQ(pdfPageCount(rendered.info), 17);
    // The page size is read from the info text in points, and 612 × 792 is letter size. The
    // creator and a title naming the stock come from the same metadata.
    EXPECT_TRUE(std::regex_search(rendered.info, std::regex("Page size:\\s+612 x 792 pts"))) << rendered.info;
    EXPECT_TRUE(std::regex_search(rendered.info, std::regex("Creator:\\s+Tessarund\n"))) << rendered.info;
    EXPECT_TRUE(std::regex_search(rendered.info, std::regex("Title:\\s+Labels on Avery 5160\n"))) << rendered.info;
    // The last sheet starts at 481; the running numbers go on, address a carrying 10 + a - 1.
    EXPECT_NE(rendered.text.find("ADR=481 AD 490"), std::string::npos);
    EXPECT_NE(rendered.text.find("ADR=509 AD 518"), std::string::npos);
    EXPECT_NE(rendered.text.find("ADR=241 AD 250"), std::string::npos);
    // The first and last match of " AD 250" fall at the same place only if running number 250 is
    // printed once, so no label repeats across sheets.
    EXPECT_EQ(rendered.text.find(" AD 250"), rendered.text.rfind(" AD 250")) << "250 once only";
    EXPECT_EQ(rendered.text.find("ADR=510"), std::string::npos);
}

TEST(LabelPages, outlinesMarkEveryCellForTrialPrints)
{
    // Cell 0 stays free (the run starts at label 2): only an outline may show there.
    const QRectF freeCell(kAvery5160.x0, kAvery5160.y0, kAvery5160.labelWidth, kAvery5160.labelHeight);
    for (const bool outlines : {false, true}) {
        SCOPED_TRACE(outlines ? "with outlines" : "without outlines");
        const tests::RenderedPdf rendered
            = render(job("Avery 5160", {.start = 1, .length = 1, .count = 3, .rows = 10, .firstNumber = 10},
                {.sheets = 1, .startLabel = 2, .outlines = outlines}));
        ASSERT_EQ(rendered.pages.size(), 1u);
        const QImage& page = rendered.pages[0];
        // freeCell is cell 0 in points, taken from the stock's origin and label size; multiplying
        // by kPixelsPerPoint maps it onto the raster.
        const QRect cell = QRectF(freeCell.topLeft() * kPixelsPerPoint, freeCell.size() * kPixelsPerPoint).toRect();
        int grey = 0, other = 0;
        // The scan reaches three pixels past each edge of the cell, so an outline drawn on the
        // boundary is caught. Any coloured pixel would mean a label was printed there, while grey
        // pixels must appear exactly when outlines are on.
        for (int y = cell.top() - 3; y <= cell.bottom() + 3; ++y)
            for (int x = cell.left() - 3; x <= cell.right() + 3; ++x) {
                const QRgb p = page.pixel(x, y);
                if (p == qRgb(255, 255, 255))
                    continue;
                const bool neutral = qRed(p) == qGreen(p) && qGreen(p) == qBlue(p);
                (neutral ? grey : other) += 1;
            }
        EXPECT_EQ(other, 0);
        EXPECT_EQ(grey > 0, outlines);
    }
}

TEST(LabelPages, unwritableFolderGivesTheCreateFileError)
{
    tests::TempDir dir;
    const std::filesystem::path target = dir.path() / "missing" / "labels.pdf";
    // Writing under a folder that does not exist must throw runtime_error with this exact message
    // and leave no file behind. ADD_FAILURE reports the case where nothing is thrown.
    try {
        picture::writeLabelsPdf(target, job("Avery 5160", {}, {}));
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(
            std::string(error.what()), "Cannot create file \"" + target.string() + "\". No such file or directory");
    }
    EXPECT_FALSE(std::filesystem::exists(target));
}

}  // namespace
