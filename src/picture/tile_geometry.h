#pragma once

#include "sheet/label_plan.h"

#include <string_view>

// The label tile's drawing in its own units (one unit is one pixel of the
// 150 x 55 raster tile): the rectangles and the text anchors that the raster
// tile and the vector label both draw from.

namespace picture::tile {

inline constexpr int kWidth = sheet::kTileWidth;    // 150
inline constexpr int kHeight = sheet::kTileHeight;  // 55

// (left, top)-(right, bottom), right and bottom edges excluded.
struct Rect {
    int left;
    int top;
    int right;
    int bottom;
};

// The raster fill is three units wider than the tile so that it covers it
// whatever its edge; the vector label fills the tile itself.
inline constexpr Rect kBackgroundFill{0, 0, 153, 55};
inline constexpr Rect kBackground{0, 0, kWidth, kHeight};

inline constexpr int kSwitches = 10;

// Slot j (1 = leftmost .. 10) of the DIP switch.
constexpr Rect slot(int j)
{
    return {12 * j, 15, 12 * j + 7, 35};
}

// Slot j's knob: at the lower end of its slot when the switch is on.
constexpr Rect knob(int j, bool on)
{
    const int top = on ? 29 : 17;
    return {12 * j + 1, top, 12 * j + 6, top + 4};
}

// Slot j shows bit 10 - j of the address: the leftmost switch is worth 512,
// the rightmost 1.
constexpr bool switchOn(int address, int j)
{
    return ((address >> (kSwitches - j)) & 1) != 0;
}

// A text with the top-left corner of its cell at (x, y).
struct TextAnchor {
    int x;
    int y;
};

// The switch numbers 10 down to 1 in one line: with the text face's 6-unit
// digits and 3-unit spaces, the last digit of slot j's number stands at
// 12j + 1 .. 12j + 7, over its slot.
inline constexpr std::string_view kSwitchNumbers = "10  9  8  7  6  5  4  3  2  1";
inline constexpr TextAnchor kSwitchNumbersAt{7, 1};
inline constexpr std::string_view kOn = "ON";
inline constexpr TextAnchor kOnAt{130, 25};
inline constexpr TextAnchor kCaptionAt{10, 39};

// Where slot j's number ends: the right edge of its last digit's cell.
constexpr int switchNumberRight(int j)
{
    return 12 * j + 7;
}

// The text face: 8 point at 96 dpi, rounded to whole units.
inline constexpr int kTextPixelSize = 11;

}  // namespace picture::tile
