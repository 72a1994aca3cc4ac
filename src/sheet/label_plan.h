#pragma once

#include "sheet/address_plan.h"
#include "sheet/sheet_params.h"

#include <vector>

// Which labels a sheet holds, where each tile stands, and the "Follow Start"
// advance to the next sheet.

namespace sheet {

inline constexpr int kTileWidth = 150;
inline constexpr int kTileHeight = 55;

struct LabelEntry {
    int index;    // 0 .. N-1
    int address;  // A = S + index * L, always below kAddressLimit
    int number;   // K = P + index
    int column;   // 0, 1 or 2: fixed breaks at index 10 and 20
    int row;      // may reach 10 and more when R is below 10
    int x;        // top-left of the tile on the sheet, in pixels
    int y;
};

// The drawn labels in index order: those hasLabel gives a label.
std::vector<LabelEntry> labelPlan(const SheetParams& params);

struct FollowStart {
    int start;        // S + N * L, clamped to the start range
    int firstNumber;  // P + 30 whatever N is, clamped to the first-number range
};

FollowStart followStart(const SheetParams& params);

}  // namespace sheet
