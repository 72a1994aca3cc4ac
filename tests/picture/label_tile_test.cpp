#include "picture/label_tile.h"

#include "support/pixels.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::Raster;
using tests::colorsIn;
using tests::pixel;

constexpr types::Rgb kSpot{96, 0, 0};
constexpr types::Rgb kPump{0, 0, 128};
constexpr types::Rgb kValve{0, 96, 0};

struct TileCase {
    const char* name;
    int address;
    types::Rgb typeColor;
    const char* switchesOn;  // switch 10 (worth 512) first, as the slots stand left to right
};

const TileCase kTiles[] = {
    {"A=1 Spot", 1, kSpot, "0000000001"},
    {"A=255 Pump", 255, kPump, "0011111111"},
    {"A=509 Valve", 509, kValve, "0111111101"},
    {"A=1 no type", 1, types::kBlack, "0000000001"},
};

Raster tile(int address, types::Rgb typeColor, std::string_view name = "AD", int number = 10)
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
                    const types::Rgb want = inKnob ? types::kBlack : inSlot ? types::kWhite : c.typeColor;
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
        types::Rgb glyphs;
    };
    const TextCell cells[] = {
        {"switch numbers", 7, 1, 127, 13, types::kYellow},
        {"ON", 130, 25, 150, 37, types::kYellow},
        {"caption", 10, 39, 150, 51, types::kWhite},
    };
    for (const TileCase& c : kTiles) {
        const Raster raster = tile(c.address, c.typeColor);
        for (const TextCell& cell : cells) {
            SCOPED_TRACE(std::string(c.name) + ", " + cell.name);
            EXPECT_EQ(colorsIn(raster, cell.left, cell.top, cell.right, cell.bottom),
                (std::set<types::Rgb>{c.typeColor, cell.glyphs}));
            EXPECT_EQ(
                colorsIn(raster, cell.left, cell.top, cell.right, cell.top + 1), std::set<types::Rgb>{c.typeColor});
        }
    }
}

TEST(LabelTile, eachSwitchNumberStandsOverItsOwnSlot)
{
    // "10  9  8 ... 1" at (7, 1): the 0 of 10 and every later digit fall within
    // the columns 12j .. 12j + 6 of their slot j; only the 1 of 10 stands before slot 1.
    const Raster raster = tile(1, kSpot);
    auto yellowInColumns
        = [&](int left, int right) { return colorsIn(raster, left, 0, right + 1, 15).count(types::kYellow) == 1; };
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
        types::Rgb color;
        int firstColumn, firstRow;
    };
    const Row rows[] = {
        {"switch numbers at (7, 1)", 0, 0, 150, 15, types::kYellow, 8, 3},
        {"ON at (130, 25)", 127, 15, 150, 39, types::kYellow, 130, 27},
        {"caption at (10, 39)", 0, 37, 150, 55, types::kWhite, 10, 41},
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

TEST(LabelTile, textsMatchTheSameTextsDrawnAtTheirPoints)
{
    // The reference tile is drawn here from literal texts and places: the
    // background, the ten slots with their knobs, and each text on its own.
    // Any text that is wrong, moved or swapped with another changes pixels.
    struct Row {
        const char* name;
        int address;
        int number;
        const char* nameText;
        const char* switchesOn;  // switch 10 first
        const char* caption;
    };
    const Row rows[] = {
        {"A=1 K=10", 1, 10, "AD", "0000000001", "ADR=001  AD 010"},
        {"A=300 K=7", 300, 7, "Hall B", "0100101100", "ADR=300  Hall B 007"},
        {"A=509 K=279", 509, 279, "", "0111111101", "ADR=509   279"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Raster want(150, 55);
        want.setBrushColor(kPump);
        want.fillRect(0, 0, 150, 55);
        for (int j = 1; j <= 10; ++j) {
            want.setBrushColor(types::kWhite);
            want.fillRect(12 * j, 15, 12 * j + 7, 35);
            const int knobTop = row.switchesOn[j - 1] == '1' ? 29 : 17;
            want.setBrushColor(types::kBlack);
            want.fillRect(12 * j + 1, knobTop, 12 * j + 6, knobTop + 4);
        }
        want.setTextBackground(platform::TextBackground::Transparent);
        want.setFontColor(types::kYellow);
        want.drawText(7, 1, "10  9  8  7  6  5  4  3  2  1");
        want.drawText(130, 25, "ON");
        want.setFontColor(types::kWhite);
        want.drawText(10, 39, row.caption);

        EXPECT_EQ(tile(row.address, kPump, row.nameText, row.number).image(), want.image());
    }
}

TEST(LabelTile, longNameRunsToTheRightEdgeAndIsCutOff)
{
    EXPECT_EQ(colorsIn(tile(1, kSpot, "AD"), 140, 39, 150, 55), std::set<types::Rgb>{kSpot});
    EXPECT_EQ(colorsIn(tile(1, kSpot, "WWWWWWWWWWWWWWWWWWWW"), 149, 39, 150, 55).count(types::kWhite), 1u);
}

TEST(LabelTile, eachCallPaintsTheWholeTileAfresh)
{
    Raster reused(150, 55);
    picture::RepaintBmpAdrDMX(reused, 509, 279, "WWWWWWWWWWWWWWWWWWWW", kValve);
    reused.setFontColor(kPump);
    reused.setTextBackground(platform::TextBackground::Opaque);
    picture::RepaintBmpAdrDMX(reused, 1, 10, "AD", kSpot);

    EXPECT_EQ(reused.image(), tile(1, kSpot).image());
    EXPECT_EQ(reused.brushColor(), types::kBlack);
    EXPECT_EQ(reused.fontColor(), types::kWhite);
}

}  // namespace
