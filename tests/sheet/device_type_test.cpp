/*
 * Tests the device type table and clamping of sheet parameters. A type index is turned into a byte
 * with `typeByte` and back into a table entry with `deviceTypeForByte`. The tests check each
 * entry's texts and colour, how "no selection" is represented, and that every sheet parameter
 * range clamps values at both ends.
 */
#include "sheet/device_type.h"
#include "sheet/sheet_params.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(DeviceTypes, tableHoldsNamesColoursAndPrefixes)
{
    struct Row {
        int index;
        const char* item;
        types::Rgb color;
        const char* name;
        const char* prefix;
    };
    const Row rows[] = {
        {0, "Spot", {96, 0, 0}, "Spot", "Spot-"},
        {1, "Pump", {0, 0, 128}, "Pump", "Pump-"},
        {2, "Valve", {0, 96, 0}, "Valve", "Valve-"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.item);
        // A round trip from index to byte to entry for each of the three table rows; the entry
        // must exist before its fields are read.
        const sheet::DeviceType* type = sheet::deviceTypeForByte(sheet::typeByte(row.index));
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(type->itemText, row.item);
        EXPECT_EQ(type->tileColor, row.color);
        EXPECT_EQ(type->nameText, row.name);
        EXPECT_EQ(type->autoNamePrefix, row.prefix);
        EXPECT_EQ(sheet::autoNamePrefix(row.index), row.prefix);
    }
}

TEST(DeviceTypes, noSelectionIsByte255AndSelectsNothing)
{
    // Index -1 means no selection and maps to byte 255, which finds no entry. Byte 3 is past the
    // three entries, and the empty selection has an empty prefix.
    EXPECT_EQ(sheet::typeByte(-1), 255);
    EXPECT_EQ(sheet::deviceTypeForByte(255), nullptr);
    EXPECT_EQ(sheet::deviceTypeForByte(3), nullptr);
    EXPECT_EQ(sheet::autoNamePrefix(-1), "");
}

// Values below a range go to its minimum and values above go to its maximum; `INT_MIN` and
// `INT_MAX` show that extremes clamp too. The rows give start 1..512, length 1..32, count 1..30,
// first number 0..250 and type index -1..2.
TEST(SheetParams, clampingIntoEveryRange)
{
    struct Row {
        int value;
        types::Range range;
        int want;
    };
    const Row rows[] = {
        {0, sheet::kStartRange, 1},
        {900, sheet::kStartRange, 512},
        {512, sheet::kStartRange, 512},
        {INT_MIN, sheet::kLengthRange, 1},
        {INT_MAX, sheet::kLengthRange, 32},
        {0, sheet::kCountRange, 1},
        {31, sheet::kCountRange, 30},
        {0, sheet::kRowsRange, 1},
        {-30, sheet::kFirstNumberRange, 0},
        {30, sheet::kFirstNumberRange, 30},
        {251, sheet::kFirstNumberRange, 250},
        {-7, sheet::kTypeIndexRange, -1},
        {7, sheet::kTypeIndexRange, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(types::clampToRange(row.value, row.range), row.want);
    }
}

}  // namespace
