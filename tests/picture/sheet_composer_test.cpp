/*
 * Tests that composeSheet fills a 473 by 609 sheet with 150 by 55 label tiles at the points that
 * sheet::labelPlan gives, and leaves white every pixel that no tile covers. Each tile must match
 * the same tile drawn alone by RepaintBmpAdrDMX. The optional footer line must match the same text
 * drawn alone in 10 point bold. The tests also check that reused rasters carry nothing over from
 * an earlier composition.
 */
#include "picture/sheet_composer.h"

#include "picture/label_tile.h"
#include "sheet/label_plan.h"
#include "support/pixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using platform::Raster;
using tests::colorsIn;
using tests::pixel;

constexpr int kSheetWidth = 473;
constexpr int kSheetHeight = 609;
constexpr types::Rgb kSpot{96, 0, 0};
// The footer's cells: from (10, 590), 15 pixels high (10 point bold).
constexpr int kFooterTop = 590;
// The footer band is rows 590 through 604: 590 plus the 15 pixel cell height, with this bound
// exclusive.
constexpr int kFooterBottom = 605;

picture::SheetRequest request(sheet::SheetParams params, bool footer)
{
    return {.params = params, .nameText = "AD", .typeColor = kSpot, .footer = footer};
}

// Each call gets a fresh tile raster and sheet, so the result depends only on the request and
// serves as the reference for the reuse test.
Raster compose(const picture::SheetRequest& r)
{
    Raster BmpAdrDMX(150, 55);
    Raster BmpFull(kSheetWidth, kSheetHeight);
    picture::composeSheet(r, BmpAdrDMX, BmpFull);
    return BmpFull;
}

// The reference tile is drawn alone on its own raster, with the same name and colour that
// request() sets.
Raster tile(int address, int number)
{
    Raster raster(150, 55);
    picture::RepaintBmpAdrDMX(raster, address, number, "AD", kSpot);
    return raster;
}

// The tile at (x, y) on the sheet, as far as the sheet reaches.
void expectTileAt(const Raster& BmpFull, const Raster& expected, int x, int y)
{
    // Clips the comparison to the sheet: a tile at y 584 reaches row 638, so only its first 25
    // rows (584 through 608) are checked.
    for (int ty = 0; ty < 55 && y + ty < kSheetHeight; ++ty)
        for (int tx = 0; tx < 150 && x + tx < kSheetWidth; ++tx)
            ASSERT_EQ(pixel(BmpFull, x + tx, y + ty), pixel(expected, tx, ty)) << "tile pixel " << tx << ", " << ty;
}

struct PlacedTile {
    int address, number, x, y;
};

// tiles is the expected size of the plan; spotChecks are positions worked out by hand, so that a
// wrong plan cannot hide behind a matching composition.
struct SheetCase {
    const char* name;
    sheet::SheetParams params;  // S, L, N, R, P
    int tiles;
    std::vector<PlacedTile> spotChecks;
};

// Columns start at x 4, 161 and 318 (150 pixels of tile plus a 7 pixel gap), and rows step by 58
// from y 4: row 10 is 4 + 9 * 58 = 526. Start 505 with count 10 yields only 5 tiles, and start 510
// yields none.
const SheetCase kSheets[] = {
    {"design values", {.start = 1, .length = 1, .count = 10, .rows = 10, .firstNumber = 10}, 10,
        {{1, 10, 4, 4}, {2, 11, 4, 62}, {10, 19, 4, 526}}},
    {"three columns", {.start = 1, .length = 1, .count = 25, .rows = 10, .firstNumber = 0}, 25,
        {{11, 10, 161, 4}, {20, 19, 161, 526}, {21, 20, 318, 4}, {25, 24, 318, 236}}},
    {"address limit", {.start = 505, .length = 1, .count = 10, .rows = 10, .firstNumber = 10}, 5,
        {{505, 10, 4, 4}, {509, 14, 4, 236}}},
    {"start 510", {.start = 510, .length = 1, .count = 10, .rows = 10, .firstNumber = 10}, 0, {}},
    {"rows 5, row 10 cut off", {.start = 1, .length = 1, .count = 20, .rows = 5, .firstNumber = 0}, 20,
        {{11, 10, 161, 294}, {16, 15, 161, 584}}},
};

TEST(SheetComposer, tilesStandAtTheirPointsOnAWhiteSheet)
{
    for (const SheetCase& c : kSheets) {
        SCOPED_TRACE(c.name);
        const Raster BmpFull = compose(request(c.params, false));
        ASSERT_EQ(BmpFull.width(), kSheetWidth);
        ASSERT_EQ(BmpFull.height(), kSheetHeight);

        for (const PlacedTile& t : c.spotChecks) {
            SCOPED_TRACE("tile of address " + std::to_string(t.address));
            expectTileAt(BmpFull, tile(t.address, t.number), t.x, t.y);
        }

        const std::vector<sheet::LabelEntry> plan = sheet::labelPlan(c.params);
        ASSERT_EQ(static_cast<int>(plan.size()), c.tiles);
        for (const sheet::LabelEntry& label : plan) {
            SCOPED_TRACE("label " + std::to_string(label.index));
            expectTileAt(BmpFull, tile(label.address, label.number), label.x, label.y);
        }
        // Every pixel outside all plan rectangles must be exactly white, which catches stray ink
        // from captions or stale content.
        for (int y = 0; y < kSheetHeight; ++y) {
            for (int x = 0; x < kSheetWidth; ++x) {
                const bool underTile = std::any_of(plan.begin(), plan.end(),
                    [&](const sheet::LabelEntry& l) { return x >= l.x && x < l.x + 150 && y >= l.y && y < l.y + 55; });
                if (!underTile) {
                    ASSERT_EQ(pixel(BmpFull, x, y), types::kWhite) << "at " << x << ", " << y;
                }
            }
        }
    }
}

TEST(SheetComposer, footerLineStandsAt10_590InBoldBlackOnWhite)
{
    const Raster BmpFull
        = compose(request({.start = 1, .length = 1, .count = 10, .rows = 10, .firstNumber = 10}, true));
    // The expected line, drawn alone on a white sheet.
    Raster expected(kSheetWidth, kSheetHeight);
    expected.setFontSize(10);
    expected.setFontBold(true);
    expected.drawText(10, 590, "AD  START ADR 001        FINISH ADR 011");

    // Comparison starts two rows above the footer top, so ink placed too high is caught too.
    for (int y = kFooterTop - 2; y < kSheetHeight; ++y)
        for (int x = 0; x < kSheetWidth; ++x)
            ASSERT_EQ(pixel(BmpFull, x, y), pixel(expected, x, y)) << "at " << x << ", " << y;
    // The first ink, of the bold A, stands in column 10 and row 592.
    EXPECT_EQ(colorsIn(BmpFull, 0, kFooterTop, 10, kSheetHeight), std::set<types::Rgb>{types::kWhite});
    EXPECT_EQ(colorsIn(BmpFull, 10, kFooterTop, 11, kSheetHeight).count(types::kBlack), 1u);
    // Rows 585 through 591 carry no ink, so the text's first ink stands at row 592, two rows below
    // the point it is drawn at.
    EXPECT_EQ(colorsIn(BmpFull, 0, 585, kSheetWidth, 592), std::set<types::Rgb>{types::kWhite});
    EXPECT_EQ(colorsIn(BmpFull, 0, 592, kSheetWidth, 593).count(types::kBlack), 1u);
}

// With 5 rows the plan puts a tile at (161, 584), under the footer band, so the footer's white
// cells must cover that tile.
TEST(SheetComposer, footerCellsAreWhiteOverARow10Tile)
{
    const sheet::SheetParams rows5{.start = 1, .length = 1, .count = 20, .rows = 5, .firstNumber = 0};
    const Raster without = compose(request(rows5, false));
    const Raster with = compose(request(rows5, true));

    // Only the footer's band changes, and only from column 10 on.
    for (int y = 0; y < kSheetHeight; ++y) {
        for (int x = 0; x < kSheetWidth; ++x) {
            if (y < kFooterTop || y >= kFooterBottom || x < 10) {
                ASSERT_EQ(pixel(with, x, y), pixel(without, x, y)) << "at " << x << ", " << y;
            }
        }
    }
    // Over the tile at (161, 584) the cells, up to column 265, are black on
    // white; the tile shows above, below and to their right.
    EXPECT_EQ(
        colorsIn(with, 161, kFooterTop, 266, kFooterBottom), (std::set<types::Rgb>{types::kBlack, types::kWhite}));
    // Column 266 lies just past the cells and still shows the tile's colour.
    EXPECT_EQ(colorsIn(with, 266, kFooterTop, 267, kFooterBottom).count(kSpot), 1u);
    EXPECT_EQ(colorsIn(with, 161, 584, 266, kFooterTop).count(kSpot), 1u);
    EXPECT_EQ(colorsIn(with, 161, kFooterBottom, 266, kSheetHeight).count(kSpot), 1u);
}

// The first composition uses another colour, a long name, the footer and 30 tiles. The second must
// match a composition on fresh rasters, so nothing of the first may remain.
TEST(SheetComposer, everyCompositionStartsFromScratch)
{
    Raster BmpAdrDMX(150, 55);
    Raster BmpFull(kSheetWidth, kSheetHeight);
    picture::SheetRequest full = request({.start = 1, .length = 1, .count = 30, .rows = 9, .firstNumber = 0}, true);
    full.nameText = "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW";
    full.typeColor = {0, 96, 0};
    picture::composeSheet(full, BmpAdrDMX, BmpFull);

    const picture::SheetRequest small
        = request({.start = 3, .length = 2, .count = 1, .rows = 10, .firstNumber = 7}, false);
    picture::composeSheet(small, BmpAdrDMX, BmpFull);
    EXPECT_EQ(BmpFull.image(), compose(small).image());
}

// Twenty capital W captions overflow each tile, so each tile must be clipped to its own 150 by 55
// rectangle.
TEST(SheetComposer, longCaptionsLeaveEveryTileAsItLooksAlone)
{
    // Captions this long run past the right edge of every tile: each tile
    // must still look as it does drawn alone, with white gaps between them.
    const std::string name = "WWWWWWWWWWWWWWWWWWWW";
    picture::SheetRequest r = request({.start = 1, .length = 1, .count = 30, .rows = 10, .firstNumber = 0}, false);
    r.nameText = name;
    const Raster BmpFull = compose(r);
    const std::vector<sheet::LabelEntry> plan = sheet::labelPlan(r.params);
    for (const sheet::LabelEntry& label : plan) {
        SCOPED_TRACE("label " + std::to_string(label.index));
        Raster alone(150, 55);
        picture::RepaintBmpAdrDMX(alone, label.address, label.number, name, kSpot);
        expectTileAt(BmpFull, alone, label.x, label.y);
    }
    // The gaps: columns 154 .. 160 and 311 .. 317, and the sheet's right margin.
    for (const auto& [left, right] : {std::pair{154, 161}, {311, 318}, {468, kSheetWidth}})
        EXPECT_EQ(colorsIn(BmpFull, left, 0, right, kSheetHeight), std::set<types::Rgb>{types::kWhite}) << left;
}

}  // namespace
