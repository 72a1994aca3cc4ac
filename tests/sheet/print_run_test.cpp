#include "sheet/print_run.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

struct RunCase {
    const char* name;
    sheet::SheetParams first;
    std::optional<int> maxSheets;
    std::vector<int> starts;        // each sheet's start address
    std::vector<int> firstNumbers;  // each sheet's first running number
    int labels;                     // labels of the whole run
};

const RunCase kRuns[] = {
    {.name = "thisSheetOnly",
        .first = {.start = 1, .length = 1, .count = 10, .rows = 10, .firstNumber = 10},
        .maxSheets = 1,
        .starts = {1},
        .firstNumbers = {10},
        .labels = 10},
    {.name = "thisAndTheNextTwo",
        .first = {.start = 1, .length = 1, .count = 10, .rows = 10, .firstNumber = 10},
        .maxSheets = 3,
        .starts = {1, 11, 21},
        .firstNumbers = {10, 40, 70},
        .labels = 30},
    {.name = "wholeLineOfOneChannelDevices",
        .first = {.start = 1, .length = 1, .count = 30, .rows = 10, .firstNumber = 10},
        .maxSheets = std::nullopt,
        .starts = {1, 31, 61, 91, 121, 151, 181, 211, 241, 271, 301, 331, 361, 391, 421, 451, 481},
        .firstNumbers = {10, 40, 70, 100, 130, 160, 190, 220, 250, 250, 250, 250, 250, 250, 250, 250, 250},
        .labels = 509},
    {.name = "lastSheetBeforeTheLimit",
        .first = {.start = 481, .length = 2, .count = 10, .rows = 10, .firstNumber = 0},
        .maxSheets = std::nullopt,
        .starts = {481, 501},
        .firstNumbers = {0, 30},
        .labels = 15},
    {.name = "clampedStartEndsTheRun",
        .first = {.start = 500, .length = 2, .count = 10, .rows = 10, .firstNumber = 240},
        .maxSheets = 5,
        .starts = {500},
        .firstNumbers = {240},
        .labels = 5},
    {.name = "startAtTheEndHasNoLabel",
        .first = {.start = 512, .length = 1, .count = 10, .rows = 10, .firstNumber = 250},
        .maxSheets = std::nullopt,
        .starts = {512},
        .firstNumbers = {250},
        .labels = 0},
};

TEST(PrintRun, followsStartSheetAfterSheetToItsEnd)
{
    for (const RunCase& c : kRuns) {
        SCOPED_TRACE(c.name);
        const std::vector<sheet::SheetParams> sheets = sheet::runSheets(c.first, c.maxSheets);
        std::vector<int> starts, firstNumbers;
        for (const sheet::SheetParams& s : sheets) {
            starts.push_back(s.start);
            firstNumbers.push_back(s.firstNumber);
            EXPECT_EQ(s.length, c.first.length);
            EXPECT_EQ(s.count, c.first.count);
        }
        EXPECT_EQ(starts, c.starts);
        EXPECT_EQ(firstNumbers, c.firstNumbers);
        EXPECT_EQ(static_cast<int>(sheet::runLabels(c.first, c.maxSheets).size()), c.labels);
    }
}

TEST(PrintRun, labelsFollowSheetBySheet)
{
    const std::vector<sheet::LabelEntry> labels
        = sheet::runLabels({.start = 101, .length = 3, .count = 2, .rows = 10, .firstNumber = 7}, 2);
    ASSERT_EQ(labels.size(), 4u);
    const int addresses[] = {101, 104, 107, 110};
    const int numbers[] = {7, 8, 37, 38};
    for (std::size_t i = 0; i < labels.size(); ++i) {
        EXPECT_EQ(labels[i].address, addresses[i]) << i;
        EXPECT_EQ(labels[i].number, numbers[i]) << i;
    }
}

}  // namespace
