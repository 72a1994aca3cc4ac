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

inline constexpr int kSwitches = 10;  // the sheet's tile: switch 1 = 1 ... switch 10 = 512
inline constexpr int kMaxSwitches = 12;

// A row of count switches (1 .. kMaxSwitches) runs from the highest-numbered
// switch at the left to switch 1 at the right: slot j (1 = leftmost) shows
// switch count + 1 - j. Up to ten switches stand 12 units apart from x = 12,
// as on the sheet's tile; eleven or twelve stand 10 units apart from x = 8.
constexpr int switchPitch(int count)
{
    return count <= kSwitches ? 12 : 10;
}

constexpr int slotLeft(int count, int j)
{
    return count <= kSwitches ? 12 * j : 10 * j - 2;
}

// Slot j of a row of count switches.
constexpr Rect slot(int count, int j)
{
    return {slotLeft(count, j), 15, slotLeft(count, j) + 7, 35};
}

// Slot j's knob: at the lower end of its slot when the switch is on.
constexpr Rect knob(int count, int j, bool on)
{
    const int top = on ? 29 : 17;
    return {slotLeft(count, j) + 1, top, slotLeft(count, j) + 6, top + 4};
}

// Where slot j's number ends: the right edge of its slot.
constexpr int switchNumberRight(int count, int j)
{
    return slotLeft(count, j) + 7;
}

// Slot j of the sheet's 10-way tile.
constexpr Rect slot(int j)
{
    return slot(kSwitches, j);
}

constexpr Rect knob(int j, bool on)
{
    return knob(kSwitches, j, on);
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

// The word for ON, 3 units right of a row of count switches' last slot.
constexpr TextAnchor onAt(int count)
{
    return {slot(count, count).right + 3, kOnAt.y};
}
static_assert(onAt(kSwitches).x == kOnAt.x);
static_assert(slot(kMaxSwitches, kMaxSwitches).right + 3 + 17 < kWidth, "room for \"ON\" beside twelve switches");

// Where slot j's number ends on the sheet's 10-way tile.
constexpr int switchNumberRight(int j)
{
    return switchNumberRight(kSwitches, j);
}

// The text face: 8 point at 96 dpi, rounded to whole units.
inline constexpr int kTextPixelSize = 11;

}  // namespace picture::tile
