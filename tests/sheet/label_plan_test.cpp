/*
 * Tests `labelPlan`, which turns sheet parameters into the labels drawn. Each entry has the device
 * index, address, printed number, column and row, and tile position. The tests also cover
 * `finishAddress` and `followStart`, which gives the start and first number of the next sheet. The
 * tables' numbers fit x = 4 + column * 157, y = 4 + row * 58 and number = firstNumber + index.
 */
#include "sheet/label_plan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using sheet::LabelEntry;
using sheet::SheetParams;

// The expected tile count, some entries checked field by field, and the finish address for one
// parameter set.
struct PlanCase {
    std::string name;
    SheetParams params;
    int drawnCount;                      // labels that get a tile
    std::vector<LabelEntry> spotChecks;  // entries that must appear exactly so
    int finish;
};

// Starts of 510, 511 and 512 draw nothing, but the finish is still `start + count * length`: 511 +
// 30 * 3 = 601. With step 32 from 1, index 15 sits at 481 and index 16 would be 513, so 16 tiles
// are drawn.
const std::vector<PlanCase> kPlanCases = {
    {"designValues", {.start = 1, .length = 1, .count = 10, .rows = 10, .firstNumber = 10}, 10,
        {{.index = 0, .address = 1, .number = 10, .column = 0, .row = 0, .x = 4, .y = 4},
            {.index = 1, .address = 2, .number = 11, .column = 0, .row = 1, .x = 4, .y = 62},
            {.index = 9, .address = 10, .number = 19, .column = 0, .row = 9, .x = 4, .y = 526}},
        11},
    {"limitCutsRunAt510", {.start = 505, .length = 1, .count = 10, .rows = 10, .firstNumber = 10}, 5,
        {{.index = 0, .address = 505, .number = 10, .column = 0, .row = 0, .x = 4, .y = 4},
            {.index = 4, .address = 509, .number = 14, .column = 0, .row = 4, .x = 4, .y = 236}},
        515},
    {"start510NoTile", {.start = 510, .length = 1, .count = 10, .rows = 10, .firstNumber = 10}, 0, {}, 520},
    {"start511NoTile", {.start = 511, .length = 3, .count = 30, .rows = 10, .firstNumber = 0}, 0, {}, 601},
    {"start512NoTile", {.start = 512, .length = 32, .count = 30, .rows = 10, .firstNumber = 250}, 0, {}, 1472},
    {"widestStepStopsAt513", {.start = 1, .length = 32, .count = 30, .rows = 10, .firstNumber = 0}, 16,
        {{.index = 10, .address = 321, .number = 10, .column = 1, .row = 0, .x = 161, .y = 4},
            {.index = 15, .address = 481, .number = 15, .column = 1, .row = 5, .x = 161, .y = 294}},
        961},
    {"threeColumns", {.start = 1, .length = 1, .count = 25, .rows = 10, .firstNumber = 10}, 25,
        {{.index = 10, .address = 11, .number = 20, .column = 1, .row = 0, .x = 161, .y = 4},
            {.index = 19, .address = 20, .number = 29, .column = 1, .row = 9, .x = 161, .y = 526},
            {.index = 20, .address = 21, .number = 30, .column = 2, .row = 0, .x = 318, .y = 4},
            {.index = 24, .address = 25, .number = 34, .column = 2, .row = 4, .x = 318, .y = 236}},
        26},
    {"fewerRowsLowersSecondColumn", {.start = 1, .length = 1, .count = 15, .rows = 5, .firstNumber = 10}, 15,
        {{.index = 10, .address = 11, .number = 20, .column = 1, .row = 5, .x = 161, .y = 294},
            {.index = 14, .address = 15, .number = 24, .column = 1, .row = 9, .x = 161, .y = 526}},
        16},
    {"rowsPastTheSheet", {.start = 1, .length = 1, .count = 20, .rows = 5, .firstNumber = 0}, 20,
        {{.index = 15, .address = 16, .number = 15, .column = 1, .row = 10, .x = 161, .y = 584},
            {.index = 19, .address = 20, .number = 19, .column = 1, .row = 14, .x = 161, .y = 816}},
        21},
    {"thirdColumnWithFewerRows", {.start = 1, .length = 1, .count = 30, .rows = 9, .firstNumber = 0}, 30,
        {{.index = 20, .address = 21, .number = 20, .column = 2, .row = 2, .x = 318, .y = 120},
            {.index = 29, .address = 30, .number = 29, .column = 2, .row = 11, .x = 318, .y = 642}},
        31},
};

// Every drawn entry must have its position as its index, the address `start + index * length`, and
// an address below `kAddressLimit`.
TEST(LabelPlan, matchesTableOfParameterSets)
{
    for (const PlanCase& c : kPlanCases) {
        SCOPED_TRACE(c.name);
        const std::vector<LabelEntry> plan = sheet::labelPlan(c.params);
        ASSERT_EQ(static_cast<int>(plan.size()), c.drawnCount);
        for (std::size_t i = 0; i < plan.size(); ++i) {
            const LabelEntry& e = plan[i];
            EXPECT_EQ(e.index, static_cast<int>(i));
            EXPECT_EQ(e.address, c.params.start + e.index * c.params.length);
            EXPECT_LT(e.address, sheet::kAddressLimit);
        }
        for (const LabelEntry& want : c.spotChecks) {
            SCOPED_TRACE("label " + std::to_string(want.index));
            // Guards the indexing below against a plan shorter than the spot check expects.
            ASSERT_LT(want.index, static_cast<int>(plan.size()));
            const LabelEntry& got = plan[static_cast<std::size_t>(want.index)];
            EXPECT_EQ(got.address, want.address);
            EXPECT_EQ(got.number, want.number);
            EXPECT_EQ(got.column, want.column);
            EXPECT_EQ(got.row, want.row);
            EXPECT_EQ(got.x, want.x);
            EXPECT_EQ(got.y, want.y);
        }
        EXPECT_EQ(sheet::finishAddress(c.params), c.finish);
    }
}

// The column is always index / 10. The row fits `index % 10 + column * (10 - rows)`: with 9 rows,
// index 20 gives 0 + 2 * 1 = 2. With 1 row, columns 1 and 2 start at rows 9 and 18.
TEST(LabelPlan, columnBreaksStayAtTenAndTwentyWhateverTheRows)
{
    struct Place {
        int index, column, row, y;
    };
    struct BreakCase {
        int rows;
        std::vector<Place> places;
    };
    const BreakCase cases[] = {
        {.rows = 10, .places = {{9, 0, 9, 526}, {10, 1, 0, 4}, {19, 1, 9, 526}, {20, 2, 0, 4}, {29, 2, 9, 526}}},
        {.rows = 9, .places = {{9, 0, 9, 526}, {10, 1, 1, 62}, {19, 1, 10, 584}, {20, 2, 2, 120}, {29, 2, 11, 642}}},
        {.rows = 5, .places = {{9, 0, 9, 526}, {10, 1, 5, 294}, {19, 1, 14, 816}, {20, 2, 10, 584}, {29, 2, 19, 1106}}},
        {.rows = 1,
            .places = {{9, 0, 9, 526}, {10, 1, 9, 526}, {19, 1, 18, 1048}, {20, 2, 18, 1048}, {29, 2, 27, 1570}}},
    };
    for (const BreakCase& c : cases) {
        const auto plan = sheet::labelPlan({.start = 1, .length = 1, .count = 30, .rows = c.rows, .firstNumber = 0});
        ASSERT_EQ(plan.size(), 30u);
        for (const Place& want : c.places) {
            SCOPED_TRACE("rows " + std::to_string(c.rows) + ", label " + std::to_string(want.index));
            const LabelEntry& got = plan[static_cast<std::size_t>(want.index)];
            EXPECT_EQ(got.column, want.column);
            EXPECT_EQ(got.row, want.row);
            EXPECT_EQ(got.y, want.y);
        }
    }
}

// Parameters and the start and first number expected for the next sheet.
struct FollowCase {
    std::string name;
    SheetParams params;
    int start;
    int firstNumber;
};

// The next start is `start + count * length`, capped at 512, and the first number grows by 30
// whatever the count, capped at 250. For example 500 + 10 * 2 = 520 becomes 512, and 240 + 30 =
// 270 becomes 250.
TEST(FollowStart, advancesAndClamps)
{
    const std::vector<FollowCase> cases = {
        {"nextSheet", {.start = 1, .length = 1, .count = 10, .rows = 10, .firstNumber = 10}, 11, 40},
        {"numberGrowsBy30WhateverN", {.start = 1, .length = 2, .count = 3, .rows = 10, .firstNumber = 0}, 7, 30},
        {"startClampedTo512", {.start = 500, .length = 2, .count = 10, .rows = 10, .firstNumber = 240}, 512, 250},
        {"alreadyAtTheEnds", {.start = 512, .length = 1, .count = 10, .rows = 10, .firstNumber = 250}, 512, 250},
        {"largestRun", {.start = 512, .length = 32, .count = 30, .rows = 10, .firstNumber = 100}, 512, 130},
    };
    for (const FollowCase& c : cases) {
        SCOPED_TRACE(c.name);
        const sheet::FollowStart next = sheet::followStart(c.params);
        EXPECT_EQ(next.start, c.start);
        EXPECT_EQ(next.firstNumber, c.firstNumber);
    }
}

// The capped start of 512 is at or past the 510 limit, so that sheet draws no tiles, yet its
// finish is still 512 + 10 * 2 = 532.
TEST(FollowStart, clampedStartGivesASheetWithoutTiles)
{
    const sheet::FollowStart next
        = sheet::followStart({.start = 500, .length = 2, .count = 10, .rows = 10, .firstNumber = 240});
    const SheetParams after{.start = next.start, .length = 2, .count = 10, .rows = 10, .firstNumber = next.firstNumber};
    EXPECT_TRUE(sheet::labelPlan(after).empty());
    EXPECT_EQ(sheet::finishAddress(after), 532);
}

}  // namespace
