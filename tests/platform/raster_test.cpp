/*
 * Tests platform::Raster, an RGB32 image that carries a brush colour, a font colour, size and
 * weight, a text background mode and a viewport. Each test draws into a small raster and compares
 * pixels, read through the support helpers pixel and colorsIn, against expected rectangles. Fills
 * exclude their right and bottom edges and clip at the border. Opaque text fills its cell with the
 * brush, transparent text draws only glyphs, and copies ignore the viewport.
 */
#include "platform/raster.h"

#include "support/pixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

namespace {

using platform::Raster;
using platform::TextBackground;
using tests::colorsIn;
using tests::pixel;

// Colours distinct from white, black and yellow, so every pixel's source can be told apart.
constexpr types::Rgb kRed{200, 0, 0};
constexpr types::Rgb kBlue{0, 0, 160};
constexpr types::Rgb kGreen{0, 150, 0};

TEST(Raster, startsWhiteWithAWhiteBrushBlackFontAndOpaqueText)
{
    const Raster raster(7, 5);
    EXPECT_EQ(raster.width(), 7);
    EXPECT_EQ(raster.height(), 5);
    EXPECT_EQ(raster.image().format(), QImage::Format_RGB32);
    EXPECT_EQ(colorsIn(raster, 0, 0, 7, 5), std::set<types::Rgb>{types::kWhite});
    EXPECT_EQ(raster.brushColor(), types::kWhite);
    EXPECT_EQ(raster.fontColor(), types::kBlack);
    EXPECT_EQ(raster.textBackground(), TextBackground::Opaque);
}

TEST(Raster, pixelsThatCannotBeHadAreOutOfSystemResources)
{
    // A row of 2^31 bytes is more than an image may address: Qt refuses it without allocating.
    try {
        // 2^29 pixels at 4 bytes each is a row of 2^31 bytes.
        Raster raster(1 << 29, 1);
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Out of system resources");
    }
}

TEST(Raster, fillExcludesRightAndBottomEdgesAndClipsAtTheBorder)
{
    struct Row {
        const char* name;
        int left, top, right, bottom;          // as passed
        int inLeft, inTop, inRight, inBottom;  // the pixels that must turn red
    };
    // Over every edge, -3..20 is clipped to 0..10 across and 0..8 down; a zero width or reversed
    // corners fill nothing.
    const Row rows[] = {
        {"inside", 2, 1, 5, 4, 2, 1, 5, 4},
        {"one pixel", 3, 3, 4, 4, 3, 3, 4, 4},
        {"over every edge", -3, -2, 20, 20, 0, 0, 10, 8},
        {"past the right edge", 8, 6, 13, 9, 8, 6, 10, 8},
        {"empty", 4, 4, 4, 6, 0, 0, 0, 0},
        {"inverted", 6, 5, 2, 1, 0, 0, 0, 0},
        {"outside", 10, 0, 12, 8, 0, 0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Raster raster(10, 8);
        raster.setBrushColor(kRed);
        raster.fillRect(row.left, row.top, row.right, row.bottom);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 10; ++x) {
                // Right and bottom are excluded, so 3,3 to 4,4 covers one pixel.
                const bool inside = x >= row.inLeft && x < row.inRight && y >= row.inTop && y < row.inBottom;
                ASSERT_EQ(pixel(raster, x, y), inside ? kRed : types::kWhite) << "at " << x << ", " << y;
            }
        }
    }
}

TEST(Raster, everyFillMakesTextOpaqueAgain)
{
    Raster raster(10, 8);
    raster.setTextBackground(TextBackground::Transparent);
    // Even a fill that covers nothing resets the text background.
    raster.fillRect(0, 0, 0, 0);
    EXPECT_EQ(raster.textBackground(), TextBackground::Opaque);
}

// Draws text at (5, 3) on a blue raster with a green brush and yellow glyphs.
Raster textOnBlue(std::string_view text, TextBackground background, int points = 8, bool bold = false)
{
    Raster raster(80, 24);
    raster.setBrushColor(kBlue);
    raster.fillRect(0, 0, 80, 24);
    raster.setBrushColor(kGreen);
    raster.setFontColor(types::kYellow);
    raster.setFontSize(points);
    raster.setFontBold(bold);
    raster.setTextBackground(background);
    raster.drawText(5, 3, text);
    return raster;
}

// The bounding box of the pixels in color: left, top, right, bottom (excluded).
std::array<int, 4> boxOf(const Raster& raster, types::Rgb color)
{
    // The box starts inverted so the first match sets it; without any match it stays inverted.
    std::array<int, 4> box{raster.width(), raster.height(), 0, 0};
    for (int y = 0; y < raster.height(); ++y) {
        for (int x = 0; x < raster.width(); ++x) {
            if (pixel(raster, x, y) == color)
                box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x + 1), std::max(box[3], y + 1)};
        }
    }
    return box;
}

// Checks every pixel: inside the cell one of inside, elsewhere the blue ground.
void expectCell(const Raster& raster, std::array<int, 4> cell, std::set<types::Rgb> inside)
{
    for (int y = 0; y < raster.height(); ++y) {
        for (int x = 0; x < raster.width(); ++x) {
            const bool inCell = x >= cell[0] && x < cell[2] && y >= cell[1] && y < cell[3];
            const types::Rgb color = pixel(raster, x, y);
            if (inCell)
                ASSERT_TRUE(inside.count(color)) << "at " << x << ", " << y;
            else
                ASSERT_EQ(color, kBlue) << "at " << x << ", " << y;
        }
    }
}

// Cell sizes are in pixels.
struct TextRow {
    const char* text;
    int points;
    bool bold;
    int cellWidth;
    int cellHeight;
};

// Liberation Sans at 96 dpi: 8 point is 11 pixels, with 6-pixel digits and
// 3-pixel spaces; 10 point bold is 13 pixels.
const TextRow kTextRows[] = {
    {"0", 8, false, 6, 12},
    {" ", 8, false, 3, 12},
    {"10  9", 8, false, 24, 12},
    {"0", 10, true, 7, 15},
    {"0 1", 10, true, 18, 15},
};

TEST(Raster, opaqueTextFillsItsCellInTheBrushColour)
{
    for (const TextRow& row : kTextRows) {
        SCOPED_TRACE(row.text);
        const Raster raster = textOnBlue(row.text, TextBackground::Opaque, row.points, row.bold);
        // The cell starts at the drawing point; for 10  9 its width is three 6-pixel digits plus
        // two 3-pixel spaces, 24.
        const std::array<int, 4> cell{5, 3, 5 + row.cellWidth, 3 + row.cellHeight};
        // The green bounding box must be exactly the cell: opaque text paints its whole cell with
        // the brush.
        EXPECT_EQ(boxOf(raster, kGreen), cell);
        expectCell(raster, cell, {kGreen, types::kYellow});
    }
}

TEST(Raster, transparentTextDrawsOnlyItsGlyphsInTheExactFontColour)
{
    for (const TextRow& row : kTextRows) {
        SCOPED_TRACE(row.text);
        const Raster raster = textOnBlue(row.text, TextBackground::Transparent, row.points, row.bold);
        const std::array<int, 4> cell{5, 3, 5 + row.cellWidth, 3 + row.cellHeight};
        expectCell(raster, cell, {kBlue, types::kYellow});
        // Yellow appears only when the text has a character other than a space.
        EXPECT_EQ(colorsIn(raster, 0, 0, raster.width(), raster.height()).count(types::kYellow),
            std::string_view(row.text).find_first_not_of(' ') != std::string_view::npos ? 1u : 0u);
    }
}

TEST(Raster, utf8TextIsDrawnCharacterByCharacter)
{
    const Raster plain = textOnBlue("AA", TextBackground::Opaque);
    const Raster umlauts = textOnBlue("\xC3\x84\xC3\x84", TextBackground::Opaque);  // "ÄÄ"
    // The same cell width as AA shows that each two-byte UTF-8 sequence counts as one character.
    EXPECT_EQ(boxOf(umlauts, kGreen), boxOf(plain, kGreen));
    EXPECT_LT(boxOf(umlauts, types::kYellow)[1], boxOf(plain, types::kYellow)[1]) << "the dots stand above the A";
    EXPECT_EQ(boxOf(umlauts, types::kYellow)[3], boxOf(plain, types::kYellow)[3]);
}

TEST(Raster, textIsCutOffAtTheBorder)
{
    Raster raster(20, 8);
    raster.setBrushColor(kGreen);
    // Drawn above and left of the border; only its visible part shows, in the brush colour and the
    // default black.
    raster.drawText(-3, -4, "00000");
    EXPECT_EQ(colorsIn(raster, 0, 0, 20, 8), (std::set<types::Rgb>{kGreen, types::kBlack}));

    raster.setTextBackground(TextBackground::Transparent);
    raster.setFontColor(types::kYellow);
    raster.drawText(16, 2, "WWW");
    // The first W at x 16 has only 4 columns on the raster, yet some glyph pixels show.
    EXPECT_EQ(colorsIn(raster, 16, 0, 20, 8).count(types::kYellow), 1u);
    EXPECT_EQ(colorsIn(raster, 0, 0, 20, 8), (std::set<types::Rgb>{kGreen, types::kBlack, types::kYellow}));
}

TEST(Raster, copyReplacesThePixelsUnderTheSourceAndClipsAtTheEdges)
{
    // A 4 x 3 source whose every pixel differs.
    Raster source(4, 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            // Each pixel's colour encodes its x and y, so a misplaced copy is caught.
            source.setBrushColor({static_cast<std::uint8_t>(10 + x), static_cast<std::uint8_t>(20 + y), 30});
            source.fillRect(x, y, x + 1, y + 1);
        }
    }
    struct Row {
        const char* name;
        int x, y;
    };
    const Row rows[] = {
        {"inside", 2, 1},
        {"top left cut", -3, -2},
        {"bottom right cut", 8, 6},
        {"all outside", 10, -3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Raster target(10, 8);
        target.setBrushColor(kBlue);
        target.fillRect(0, 0, 10, 8);
        target.copyFrom(source, row.x, row.y);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 10; ++x) {
                const int sx = x - row.x;
                const int sy = y - row.y;
                // The source's 4 by 3 block lands at the offset; everything else keeps the blue
                // ground.
                const bool covered = sx >= 0 && sx < 4 && sy >= 0 && sy < 3;
                ASSERT_EQ(pixel(target, x, y), covered ? pixel(source, sx, sy) : kBlue) << "at " << x << ", " << y;
            }
        }
    }
}

TEST(Raster, copyOntoItselfReadsThePixelsAsTheyWere)
{
    Raster raster(4, 3);
    for (int y = 0; y < 3; ++y) {
        raster.setBrushColor({static_cast<std::uint8_t>(50 * y), 0, 0});
        raster.fillRect(0, y, 4, y + 1);
    }
    // A detached copy of the pixels before the overlapping copy.
    const QImage before = raster.image().copy();
    raster.copyFrom(raster, 1, 1);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            // Pixels at or past 1,1 must show the old pixel one up and one left, not one already
            // overwritten.
            const types::Rgb want = x >= 1 && y >= 1 ? tests::pixel(before, x - 1, y - 1) : tests::pixel(before, x, y);
            EXPECT_EQ(pixel(raster, x, y), want) << "at " << x << ", " << y;
        }
    }
}

TEST(Raster, goingBackToAFaceDrawsItAsAFreshRasterDoes)
{
    // One raster walks through every size and weight, back and forth; each
    // text must look as the same face drawn on a raster of its own.
    struct Face {
        int points;
        bool bold;
    };
    // The walk revisits each face, so state left over from an earlier face would show as a
    // difference.
    const Face walk[] = {{10, true}, {8, true}, {8, false}, {10, false}, {10, true}, {8, false}, {8, true}};
    Raster raster(80, 24);
    for (const Face& face : walk) {
        SCOPED_TRACE(std::to_string(face.points) + (face.bold ? " point bold" : " point"));
        raster.setFontSize(face.points);
        raster.setFontBold(face.bold);
        raster.setBrushColor(kBlue);
        raster.fillRect(0, 0, 80, 24);
        raster.setBrushColor(kGreen);
        raster.setFontColor(types::kYellow);
        raster.drawText(5, 3, "10  9");
        // Compares against a raster that only ever used this face.
        EXPECT_EQ(raster.image(), textOnBlue("10  9", TextBackground::Opaque, face.points, face.bold).image());
    }
}

TEST(Raster, viewportMovesAndClipsFillsAndTextsButNotCopies)
{
    struct Row {
        const char* name;
        int left, top, width, height;          // the viewport
        int inLeft, inTop, inRight, inBottom;  // the raster pixels it reaches
    };
    const Row rows[] = {
        {"inside", 3, 2, 6, 4, 3, 2, 9, 6},
        {"over the top left corner", -2, -1, 6, 4, 0, 0, 4, 3},
        {"past the bottom right corner", 16, 9, 10, 10, 16, 9, 20, 12},
        {"outside", 25, 0, 5, 5, 0, 0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Raster raster(20, 12);
        // The viewport shifts coordinates and clips to its intersection with the raster; at -2,-1
        // the fill 1,1 to 3,3 lands at raster -1,0 to 1,2, so only column 0 of rows 0 and 1 turns
        // blue.
        raster.setViewport(row.left, row.top, row.width, row.height);
        raster.setBrushColor(kRed);
        raster.fillRect(-50, -50, 50, 50);
        // (1, 1)-(3, 3) of the viewport, wherever the viewport lets it show.
        raster.setBrushColor(kBlue);
        raster.fillRect(1, 1, 3, 3);
        for (int y = 0; y < 12; ++y) {
            for (int x = 0; x < 20; ++x) {
                const bool reached = x >= row.inLeft && x < row.inRight && y >= row.inTop && y < row.inBottom;
                const bool small = x >= row.left + 1 && x < row.left + 3 && y >= row.top + 1 && y < row.top + 3;
                const types::Rgb want = !reached ? types::kWhite : small ? kBlue : kRed;
                ASSERT_EQ(pixel(raster, x, y), want) << "at " << x << ", " << y;
            }
        }
    }

    // A text in a viewport is the same text drawn at the viewport's offset,
    // cut off at the viewport's edges.
    Raster clipped(40, 20);
    clipped.setViewport(6, 4, 14, 9);
    clipped.setTextBackground(TextBackground::Transparent);
    clipped.drawText(2, 1, "WWWW");
    Raster whole(40, 20);
    whole.setTextBackground(TextBackground::Transparent);
    whole.drawText(8, 5, "WWWW");
    // Makes sure the viewport actually cuts the text off.
    ASSERT_EQ(colorsIn(whole, 20, 0, 40, 20).count(types::kBlack), 1u) << "the text reaches past the viewport";
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 40; ++x) {
            const bool inViewport = x >= 6 && x < 20 && y >= 4 && y < 13;
            ASSERT_EQ(pixel(clipped, x, y), inViewport ? pixel(whole, x, y) : types::kWhite) << "at " << x << ", " << y;
        }
    }

    Raster source(2, 2);
    source.setBrushColor(kGreen);
    source.fillRect(0, 0, 2, 2);
    // Copies are not shifted by the viewport: offset 0,0 lands at the raster's origin.
    clipped.copyFrom(source, 0, 0);
    EXPECT_EQ(colorsIn(clipped, 0, 0, 2, 2), std::set<types::Rgb>{kGreen});

    // With the viewport reset, fills reach the whole raster again.
    clipped.resetViewport();
    clipped.setBrushColor(kRed);
    clipped.fillRect(0, 0, 40, 20);
    EXPECT_EQ(colorsIn(clipped, 0, 0, 40, 20), std::set<types::Rgb>{kRed});
}

}  // namespace
