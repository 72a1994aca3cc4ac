#include "picture/label_tile.h"

#include "pixels.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::Raster;
using tests::colorsIn;
using tests::pixel;

constexpr sheet::Rgb kSpot{96, 0, 0};
constexpr sheet::Rgb kPump{0, 0, 128};
constexpr sheet::Rgb kValve{0, 96, 0};

struct TileCase {
    const char* name;
    int address;
    sheet::Rgb typeColor;
    const char* switchesOn;  // switch 10 (worth 512) first, as the slots stand left to right
};

const TileCase kTiles[] = {
    {"A=1 Spot", 1, kSpot, "0000000001"},
    {"A=255 Pump", 255, kPump, "0011111111"},
    {"A=509 Valve", 509, kValve, "0111111101"},
    {"A=1 no type", 1, sheet::kBlack, "0000000001"},
};

Raster tile(int address, sheet::Rgb typeColor, std::string_view name = "AD", int number = 10)
{
    Raster raster(150, 55);
    picture::RepaintBmpAdrDMX(raster, address, number, name, typeColor);
    return raster;
}

TEST(LabelTile, slotsAreWhiteWithBlackKnobsOnTheTypeColour)
{
    for (const TileCase& c : kTiles) {
        SCOPED_TRACE(c.name);
        const Raster raster = tile(c.address, c.typeColor);
        // Slot j is (12j, 15)-(12j + 7, 35); the knob (12j + 1, 17)-(12j + 6, 21) when
        // off, twelve pixels lower when on. Around each slot lies a ring of background.
        for (int j = 1; j <= 10; ++j) {
            SCOPED_TRACE("switch slot " + std::to_string(j));
            const bool on = c.switchesOn[j - 1] == '1';
            const int knobTop = on ? 29 : 17;
            for (int y = 14; y <= 35; ++y) {
                for (int x = 12 * j - 1; x <= 12 * j + 7; ++x) {
                    const bool inSlot = x >= 12 * j && x < 12 * j + 7 && y >= 15 && y < 35;
                    const bool inKnob = x >= 12 * j + 1 && x < 12 * j + 6 && y >= knobTop && y < knobTop + 4;
                    const sheet::Rgb want = inKnob ? sheet::kBlack : inSlot ? sheet::kWhite : c.typeColor;
                    ASSERT_EQ(pixel(raster, x, y), want) << "at " << x << ", " << y;
                }
            }
        }
        for (const auto& [x, y] : {std::pair{0, 0}, {149, 0}, {0, 54}, {149, 54}, {5, 25}, {140, 20}})
            EXPECT_EQ(pixel(raster, x, y), c.typeColor) << "at " << x << ", " << y;
    }
}

TEST(LabelTile, textsShowTheBackgroundBetweenTheirGlyphs)
{
    // Every text is drawn without a box: within its cell only the glyph colour
    // and the background occur, and the cell's top row (above the glyphs) is background.
    struct TextCell {
        const char* name;
        int left, top, right, bottom;
        sheet::Rgb glyphs;
    };
    const TextCell cells[] = {
        {"switch numbers", 7, 1, 127, 13, sheet::kYellow},
        {"ON", 130, 25, 150, 37, sheet::kYellow},
        {"caption", 10, 39, 150, 51, sheet::kWhite},
    };
    for (const TileCase& c : kTiles) {
        const Raster raster = tile(c.address, c.typeColor);
        for (const TextCell& cell : cells) {
            SCOPED_TRACE(std::string(c.name) + ", " + cell.name);
            EXPECT_EQ(colorsIn(raster, cell.left, cell.top, cell.right, cell.bottom),
                      (std::set<sheet::Rgb>{c.typeColor, cell.glyphs}));
            EXPECT_EQ(colorsIn(raster, cell.left, cell.top, cell.right, cell.top + 1),
                      std::set<sheet::Rgb>{c.typeColor});
        }
    }
}

TEST(LabelTile, eachSwitchNumberStandsOverItsOwnSlot)
{
    // "10  9  8 ... 1" at (7, 1): the 0 of 10 and every later digit fall within
    // the columns 12j .. 12j + 6 of their slot j; only the 1 of 10 stands before slot 1.
    const Raster raster = tile(1, kSpot);
    auto yellowInColumns = [&](int left, int right) {
        return colorsIn(raster, left, 0, right + 1, 15).count(sheet::kYellow) == 1;
    };
    EXPECT_TRUE(yellowInColumns(7, 11)) << "the 1 of 10";
    EXPECT_FALSE(yellowInColumns(0, 6));
    for (int j = 1; j <= 10; ++j) {
        SCOPED_TRACE("slot " + std::to_string(j));
        EXPECT_TRUE(yellowInColumns(12 * j, 12 * j + 6));
        EXPECT_FALSE(yellowInColumns(12 * j + 7, 12 * j + 11)) << "between slot " << j << " and the next";
    }
}

TEST(LabelTile, textsStandAtTheirPoints)
{
    // The first ink of each text, from its point: the 1 of "10" has one pixel of
    // side bearing, A and O none; the glyphs start two rows below the cell's top.
    struct Row {
        const char* name;
        int left, top, right, bottom;  // where to look
        sheet::Rgb color;
        int firstColumn, firstRow;
    };
    const Row rows[] = {
        {"switch numbers at (7, 1)", 0, 0, 150, 15, sheet::kYellow, 8, 3},
        {"ON at (130, 25)", 127, 15, 150, 39, sheet::kYellow, 130, 27},
        {"caption at (10, 39)", 0, 37, 150, 55, sheet::kWhite, 10, 41},
    };
    const Raster raster = tile(1, kSpot);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(colorsIn(raster, row.left, row.top, row.firstColumn, row.bottom).count(row.color), 0u);
        EXPECT_EQ(colorsIn(raster, row.firstColumn, row.top, row.firstColumn + 1, row.bottom).count(row.color), 1u);
        EXPECT_EQ(colorsIn(raster, row.left, row.top, row.right, row.firstRow).count(row.color), 0u);
        EXPECT_EQ(colorsIn(raster, row.left, row.firstRow, row.right, row.firstRow + 1).count(row.color), 1u);
    }
}

TEST(LabelTile, longNameRunsToTheRightEdgeAndIsCutOff)
{
    EXPECT_EQ(colorsIn(tile(1, kSpot, "AD"), 140, 39, 150, 55), std::set<sheet::Rgb>{kSpot});
    EXPECT_EQ(colorsIn(tile(1, kSpot, "WWWWWWWWWWWWWWWWWWWW"), 149, 39, 150, 55).count(sheet::kWhite), 1u);
}

TEST(LabelTile, eachCallPaintsTheWholeTileAfresh)
{
    Raster reused(150, 55);
    picture::RepaintBmpAdrDMX(reused, 509, 279, "WWWWWWWWWWWWWWWWWWWW", kValve);
    reused.setFontColor(kPump);
    reused.setTextBackground(platform::TextBackground::Opaque);
    picture::RepaintBmpAdrDMX(reused, 1, 10, "AD", kSpot);

    EXPECT_EQ(reused.image(), tile(1, kSpot).image());
    EXPECT_EQ(reused.brushColor(), sheet::kBlack);
    EXPECT_EQ(reused.fontColor(), sheet::kWhite);
}

}  // namespace
