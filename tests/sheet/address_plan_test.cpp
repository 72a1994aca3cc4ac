/*
 * Tests the address plan of a sheet. Device i sits at `start + i * length`, only some devices get
 * a label, and the finish address follows the run. A second test checks that `labelPlan` draws
 * exactly the devices `hasLabel` accepts, across a grid of starts and steps.
 */
#include "sheet/address_plan.h"
#include "sheet/label_plan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using sheet::SheetParams;

// One device to check: its index, its expected address, and whether it gets a label.
struct Device {
    int index;
    int address;
    bool labelled;
};

// A parameter set, the devices to check under it, and the expected finish address.
struct PlanCase {
    const char* name;
    SheetParams params;
    std::vector<Device> devices;
    int finish;
};

// Addresses are S + i * L, worked out by hand; a label needs i < N and an
// address below 510.
const PlanCase kCases[] = {
    {"designValues", {.start = 1, .length = 1, .count = 10}, {{0, 1, true}, {9, 10, true}, {10, 11, false}}, 11},
    {"limitAt510", {.start = 505, .length = 1, .count = 10},
        {{0, 505, true}, {4, 509, true}, {5, 510, false}, {7, 512, false}, {8, 513, false}}, 515},
    {"wideStep", {.start = 1, .length = 32, .count = 30}, {{0, 1, true}, {15, 481, true}, {16, 513, false}}, 961},
    {"countBeforeTheLimit", {.start = 100, .length = 8, .count = 2}, {{0, 100, true}, {1, 108, true}, {2, 116, false}},
        116},
    {"beforeTheFirst", {.start = 1, .length = 1, .count = 10}, {{-1, 0, false}}, 11},
};

// The finish is `start + count * length` whatever the limit: 505 + 10 * 1 = 515, and 1 + 30 * 32 =
// 961. Index -1 still yields address 0 and no label.
TEST(AddressPlan, addressLabelAndFinish)
{
    for (const PlanCase& c : kCases) {
        SCOPED_TRACE(c.name);
        for (const Device& device : c.devices) {
            SCOPED_TRACE("device " + std::to_string(device.index));
            EXPECT_EQ(sheet::deviceAddress(c.params, device.index), device.address);
            EXPECT_EQ(sheet::hasLabel(c.params, device.index), device.labelled);
        }
        EXPECT_EQ(sheet::finishAddress(c.params), c.finish);
    }
}

// The labels the sheet draws are exactly the devices the plan gives a label.
TEST(AddressPlan, labelPlanDrawsTheLabelledDevices)
{
    // Starts of 510 and above leave no device labelled, so the plan must be empty there.
    for (const int start : {1, 250, 480, 505, 509, 510, 512}) {
        for (const int length : {1, 3, 32}) {
            const SheetParams params{.start = start, .length = length, .count = 30};
            SCOPED_TRACE(std::to_string(start) + " + i * " + std::to_string(length));
            const std::vector<sheet::LabelEntry> labels = sheet::labelPlan(params);
            int labelled = 0;
            // Counts the leading labelled devices, capped at 40, which is past the largest count
            // of 30. The loop after it checks that none follow the first unlabelled one, so the
            // labelled devices always form a prefix.
            while (labelled < 40 && sheet::hasLabel(params, labelled))
                ++labelled;
            EXPECT_EQ(static_cast<int>(labels.size()), labelled);
            for (int i = labelled; i < 40; ++i)
                EXPECT_FALSE(sheet::hasLabel(params, i)) << "device " << i;
        }
    }
}

}  // namespace
