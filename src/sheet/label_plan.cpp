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
    for (int i = 0; hasLabel(params, i); ++i) {
        // Addresses only grow with i: once one has no label, no later one has.
        const int address = deviceAddress(params, i);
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

FollowStart followStart(const SheetParams& params)
{
    return {
        .start = clampToRange(finishAddress(params), kStartRange),
        .firstNumber = clampToRange(params.firstNumber + kFollowNumberStep, kFirstNumberRange),
    };
}

}  // namespace sheet
