/*
 * Checks how a print run is laid out. sheet::runSheets turns a first sheet's parameters into a run
 * of sheets, and each next sheet starts length × count addresses after the one before and numbers
 * on by count. sheet::runLabels lists every label of the same run with its address and running
 * number. In every case here the expected totals cut the last sheet short, so no label starts past
 * address 509, and numbers keep three digits.
 */
#include "sheet/print_run.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// One run: a first sheet, an optional cap on the number of sheets, and what both functions should
// return for it.
struct RunCase {
    const char* name;
    sheet::SheetParams first;
    // std::nullopt leaves the run uncapped, as in the whole-line cases, where it goes on sheet
    // after sheet until the addresses run out.
    std::optional<int> maxSheets;
    std::vector<int> starts;        // each sheet's start address
    std::vector<int> firstNumbers;  // each sheet's first running number
    // Expected size of runLabels for the same input, which is below sheets × count when the last
    // sheet is cut short.
    int labels;                     // labels of the whole run
};

// Worked example: from 400 with length 2 and count 20, starts go 400, 440, 480 and numbers 250,
// 270, 290; the last sheet holds 15 labels, 480 to 508, so 20 + 20 + 15 = 55. The whole line has
// 16 full sheets of 30 plus 29 labels, 481 to 509, on the sheet at 481: 509.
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
        .firstNumbers = {10, 20, 30},
        .labels = 30},
    {.name = "wholeLineOfOneChannelDevices",
        .first = {.start = 1, .length = 1, .count = 30, .rows = 10, .firstNumber = 10},
        .maxSheets = std::nullopt,
        .starts = {1, 31, 61, 91, 121, 151, 181, 211, 241, 271, 301, 331, 361, 391, 421, 451, 481},
        .firstNumbers = {10, 40, 70, 100, 130, 160, 190, 220, 250, 280, 310, 340, 370, 400, 430, 460, 490},
        .labels = 509},
    // The window's "Follow Start" keeps the first number at 250 from here on.
    {.name = "runFromTheHighestFirstNumber",
        .first = {.start = 400, .length = 2, .count = 20, .rows = 10, .firstNumber = 250},
        .maxSheets = std::nullopt,
        .starts = {400, 440, 480},
        .firstNumbers = {250, 270, 290},
        .labels = 55},
    {.name = "lastSheetBeforeTheLimit",
        .first = {.start = 481, .length = 2, .count = 10, .rows = 10, .firstNumber = 0},
        .maxSheets = std::nullopt,
        .starts = {481, 501},
        .firstNumbers = {0, 10},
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
            // Only start and first number move from sheet to sheet; length and count stay those of
            // the first sheet.
            EXPECT_EQ(s.length, c.first.length);
            EXPECT_EQ(s.count, c.first.count);
        }
        EXPECT_EQ(starts, c.starts);
        EXPECT_EQ(firstNumbers, c.firstNumbers);
        // The label total comes from a separate runLabels call with the same arguments, so it must
        // agree with the sheets runSheets returned.
        EXPECT_EQ(static_cast<int>(sheet::runLabels(c.first, c.maxSheets).size()), c.labels);
    }
}

TEST(PrintRun, labelsFollowSheetBySheet)
{
    // Two sheets of two labels of length 3: addresses step by 3 within and across sheets, 101,
    // 104, then 107, 110, while numbers step by 1 from 7.
    const std::vector<sheet::LabelEntry> labels
        = sheet::runLabels({.start = 101, .length = 3, .count = 2, .rows = 10, .firstNumber = 7}, 2);
    ASSERT_EQ(labels.size(), 4u);
    const int addresses[] = {101, 104, 107, 110};
    const int numbers[] = {7, 8, 9, 10};
    for (std::size_t i = 0; i < labels.size(); ++i) {
        EXPECT_EQ(labels[i].address, addresses[i]) << i;
        EXPECT_EQ(labels[i].number, numbers[i]) << i;
    }
}

// Whole lines, sheet after sheet: the n-th label of the run carries the first
// number + n, so no number repeats, and every one has its three digits.
TEST(PrintRun, runningNumbersGoOnAndNeverRepeat)
{
    const struct {
        const char* name;
        sheet::SheetParams first;
        int labels;
    } rows[] = {
        {"oneChannelDevicesFromTheHighestFirstNumber",
            {.start = 1, .length = 1, .count = 30, .rows = 10, .firstNumber = 250}, 509},
        {"tenPerSheet", {.start = 1, .length = 1, .count = 10, .rows = 10, .firstNumber = 240}, 509},
        {"oneLabelPerSheet", {.start = 490, .length = 1, .count = 1, .rows = 10, .firstNumber = 250}, 20},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // With count 1 from 490, each sheet holds one label, so the run has 20 sheets, 490 to 509.
        const std::vector<sheet::LabelEntry> labels = sheet::runLabels(row.first, std::nullopt);
        ASSERT_EQ(static_cast<int>(labels.size()), row.labels);
        for (std::size_t i = 0; i < labels.size(); ++i)
            ASSERT_EQ(labels[i].number, row.first.firstNumber + static_cast<int>(i)) << "label " << i;
        // The highest numbers reached are 250 + 508 = 758 and 240 + 508 = 748.
        EXPECT_LE(labels.back().number, 999);
    }
}

}  // namespace
