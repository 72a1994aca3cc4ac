#include "sheet/label_plan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using sheet::LabelEntry;
using sheet::SheetParams;

struct PlanCase {
    std::string name;
    SheetParams params;
    int drawnCount;                      // labels that get a tile
    std::vector<LabelEntry> spotChecks;  // entries that must appear exactly so
    int finish;
};

const std::vector<PlanCase> kPlanCases = {
    {"designValues", {1, 1, 10, 10, 10}, 10,
     {{0, 1, 10, 0, 0, 4, 4}, {1, 2, 11, 0, 1, 4, 62}, {9, 10, 19, 0, 9, 4, 526}}, 11},
    {"limitCutsRunAt510", {505, 1, 10, 10, 10}, 5,
     {{0, 505, 10, 0, 0, 4, 4}, {4, 509, 14, 0, 4, 4, 236}}, 515},
    {"start510NoTile", {510, 1, 10, 10, 10}, 0, {}, 520},
    {"start511NoTile", {511, 3, 30, 10, 0}, 0, {}, 601},
    {"start512NoTile", {512, 32, 30, 10, 250}, 0, {}, 1472},
    {"widestStepStopsAt513", {1, 32, 30, 10, 0}, 16,
     {{10, 321, 10, 1, 0, 161, 4}, {15, 481, 15, 1, 5, 161, 294}}, 961},
    {"threeColumns", {1, 1, 25, 10, 10}, 25,
     {{10, 11, 20, 1, 0, 161, 4}, {19, 20, 29, 1, 9, 161, 526}, {20, 21, 30, 2, 0, 318, 4},
      {24, 25, 34, 2, 4, 318, 236}}, 26},
    {"fewerRowsLowersSecondColumn", {1, 1, 15, 5, 10}, 15,
     {{10, 11, 20, 1, 5, 161, 294}, {14, 15, 24, 1, 9, 161, 526}}, 16},
    {"rowsPastTheSheet", {1, 1, 20, 5, 0}, 20,
     {{15, 16, 15, 1, 10, 161, 584}, {19, 20, 19, 1, 14, 161, 816}}, 21},
    {"thirdColumnWithFewerRows", {1, 1, 30, 9, 0}, 30,
     {{20, 21, 20, 2, 2, 318, 120}, {29, 30, 29, 2, 11, 318, 642}}, 31},
};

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

TEST(LabelPlan, columnBreaksStayAtTenAndTwentyWhateverTheRows)
{
    for (int rows = 1; rows <= 10; ++rows) {
        SCOPED_TRACE("rows " + std::to_string(rows));
        const auto plan = sheet::labelPlan({1, 1, 30, rows, 0});
        ASSERT_EQ(plan.size(), 30u);
        for (const LabelEntry& e : plan) {
            EXPECT_EQ(e.column, e.index / 10);
            EXPECT_EQ(e.row, e.index - e.column * rows);
            EXPECT_EQ(e.y, 58 * e.row + 4);
        }
    }
}

struct FollowCase {
    std::string name;
    SheetParams params;
    int start;
    int firstNumber;
};

TEST(FollowStart, advancesAndClamps)
{
    const std::vector<FollowCase> cases = {
        {"nextSheet", {1, 1, 10, 10, 10}, 11, 40},
        {"numberGrowsBy30WhateverN", {1, 2, 3, 10, 0}, 7, 30},
        {"startClampedTo512", {500, 2, 10, 10, 240}, 512, 250},
        {"alreadyAtTheEnds", {512, 1, 10, 10, 250}, 512, 250},
        {"largestRun", {512, 32, 30, 10, 100}, 512, 130},
    };
    for (const FollowCase& c : cases) {
        SCOPED_TRACE(c.name);
        const sheet::FollowStart next = sheet::followStart(c.params);
        EXPECT_EQ(next.start, c.start);
        EXPECT_EQ(next.firstNumber, c.firstNumber);
    }
}

TEST(FollowStart, clampedStartGivesASheetWithoutTiles)
{
    const sheet::FollowStart next = sheet::followStart({500, 2, 10, 10, 240});
    const SheetParams after{next.start, 2, 10, 10, next.firstNumber};
    EXPECT_TRUE(sheet::labelPlan(after).empty());
    EXPECT_EQ(sheet::finishAddress(after), 532);
}

}  // namespace
