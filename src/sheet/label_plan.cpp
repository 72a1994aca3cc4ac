#include "sheet/label_plan.h"

#include <array>

namespace sheet {

namespace {

constexpr int kLabelsPerColumn = 10;
constexpr std::array<int, 3> kColumnOffsets{0, 157, 314};
constexpr int kSheetMargin = 4;
constexpr int kRowGap = 3;
constexpr int kFollowNumberStep = 30;

}  // namespace

std::vector<LabelEntry> labelPlan(const SheetParams& params)
{
    std::vector<LabelEntry> plan;
    for (int i = 0; i < params.count; ++i) {
        const int address = params.start + i * params.length;
        if (address >= kAddressLimit)
            break;  // addresses only grow with i: every later label is skipped too
        const int column = i / kLabelsPerColumn;
        // Columns break at fixed indexes; R only moves where columns two and three start.
        const int row = i - column * params.rows;
        plan.push_back({
            .index = i,
            .address = address,
            .number = params.firstNumber + i,
            .column = column,
            .row = row,
            .x = kColumnOffsets.at(static_cast<std::size_t>(column)) + kSheetMargin,
            .y = row * kTileHeight + kSheetMargin + kRowGap * row,
        });
    }
    return plan;
}

int finishAddress(const SheetParams& params)
{
    return params.start + params.count * params.length;
}

FollowStart followStart(const SheetParams& params)
{
    return {
        .start = clampToRange(finishAddress(params), kStartRange),
        .firstNumber = clampToRange(params.firstNumber + kFollowNumberStep, kFirstNumberRange),
    };
}

}  // namespace sheet
