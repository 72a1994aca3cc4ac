#include "rdm/line_plan.h"
#include "rdm_printers.h"
#include "support/scripted_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

using rdm::AssignResult;
using rdm::Device;
using rdm::Outcome;
using rdm::PlanRow;
using rdm::Warning;

// One device per footprint; -1 stands for a device that did not answer
// DEVICE_INFO, whose footprint is not known.
std::vector<Device> devicesWithFootprints(const std::vector<int>& footprints)
{
    std::vector<Device> devices;
    for (std::size_t i = 0; i < footprints.size(); ++i) {
        Device device;
        device.uid = "7a70:0000000" + std::to_string(i + 1);
        device.footprint = std::max(footprints[i], 0);
        device.infoKnown = footprints[i] >= 0;
        devices.push_back(device);
    }
    return devices;
}

struct PlanCase {
    std::string name;
    std::vector<int> footprints;
    sheet::SheetParams plan;  // start, channels per device, labels
    std::vector<PlanRow> rows;
};

void PrintTo(const PlanCase& c, std::ostream* out)
{
    *out << c.name;
}

class PlanLine : public ::testing::TestWithParam<PlanCase> { };

TEST_P(PlanLine, givesEachDeviceItsPlaceAddressAndWarnings)
{
    const PlanCase& c = GetParam();
    EXPECT_EQ(rdm::planLine(devicesWithFootprints(c.footprints), c.plan), c.rows);
}

constexpr auto kNoSlot = std::nullopt;

// Addresses are start + slot * channels; a device uses address .. address + footprint - 1.
INSTANTIATE_TEST_SUITE_P(Rows, PlanLine,
    ::testing::Values(PlanCase{"noDevices", {}, {.start = 1, .length = 8, .count = 1}, {}},
        PlanCase{"footprintsFitTheirChannels", {5, 5, 3}, {.start = 1, .length = 5, .count = 3},
            {{0, 1, {}}, {1, 6, {}}, {2, 11, {}}}},
        // The last device has nothing after it to run into.
        PlanCase{"widerFootprintOverlapsNext", {6, 6, 6}, {.start = 1, .length = 5, .count = 3},
            {{0, 1, {Warning::OverlapsNext}}, {1, 6, {Warning::OverlapsNext}}, {2, 11, {}}}},
        // 489..500 and 501..512: the labels stop at 510, the second device has none.
        PlanCase{"endsOnChannel512", {12, 12}, {.start = 489, .length = 12, .count = 2}, {{0, 489, {}}, {1, 501, {}}}},
        PlanCase{"endsOnChannel513", {12, 12}, {.start = 490, .length = 12, .count = 2},
            {{0, 490, {}}, {1, 502, {Warning::PastLastChannel}}}},
        // The sheet draws 505..509 and no label from 510: devices 6 to 8 have none.
        PlanCase{"noLabelFrom510", {1, 1, 1, 1, 1, 1, 1, 1}, {.start = 505, .length = 1, .count = 10},
            {{0, 505, {}}, {1, 506, {}}, {2, 507, {}}, {3, 508, {}}, {4, 509, {}}, {5, 510, {Warning::NoLabel}},
                {6, 511, {Warning::NoLabel}}, {7, 512, {Warning::NoLabel}}}},
        PlanCase{"onChannel512", {1}, {.start = 512, .length = 8, .count = 1}, {{0, 512, {Warning::NoLabel}}}},
        PlanCase{"moreDevicesThanLabels", {1, 1, 1, 1}, {.start = 1, .length = 1, .count = 2},
            {{0, 1, {}}, {1, 2, {}}, {2, 3, {Warning::NoLabel}}, {3, 4, {Warning::NoLabel}}}},
        // Devices without channels take no place: the next device takes it.
        PlanCase{"devicesWithoutChannelsTakeNoPlace", {8, 0, 8, 0, 0, 8}, {.start = 1, .length = 16, .count = 10},
            {{0, 1, {}}, {kNoSlot, 0, {}}, {1, 17, {}}, {kNoSlot, 0, {}}, {kNoSlot, 0, {}}, {2, 33, {}}}},
        // The overlap looks past the device without channels to the next that has some;
        // with none after it, nothing is overlapped.
        PlanCase{"overlapLooksToTheNextWithChannels", {20, 0, 20, 0}, {.start = 1, .length = 16, .count = 10},
            {{0, 1, {Warning::OverlapsNext}}, {kNoSlot, 0, {}}, {1, 17, {}}, {kNoSlot, 0, {}}}},
        // A device not known to have no channels keeps its place.
        PlanCase{
            "unknownFootprintKeepsItsPlace", {-1, 8}, {.start = 1, .length = 8, .count = 10}, {{0, 1, {}}, {1, 9, {}}}},
        // 480..499, 496..515, 512..531.
        PlanCase{"everyWarningTogether", {20, 20, 20}, {.start = 480, .length = 16, .count = 2},
            {{0, 480, {Warning::OverlapsNext}}, {1, 496, {Warning::OverlapsNext, Warning::PastLastChannel}},
                {2, 512, {Warning::PastLastChannel, Warning::NoLabel}}}}),
    [](const ::testing::TestParamInfo<PlanCase>& info) { return info.param.name; });

struct AssignCase {
    std::string name;
    std::vector<int> footprints;
    std::set<std::string> refusing;  // UIDs that refuse the address
    std::set<std::string> stalling;  // UIDs whose request the daemon does not answer in time
    std::vector<std::string> requests;
    std::vector<Outcome> outcomes;
    std::vector<int> addresses;
};

void PrintTo(const AssignCase& c, std::ostream* out)
{
    *out << c.name;
}

class AssignPlan : public ::testing::TestWithParam<AssignCase> { };

TEST_P(AssignPlan, sendsThePlanAddressesInOrder)
{
    const AssignCase& c = GetParam();
    tests::ScriptedLine line;
    for (const std::string& uid : c.refusing)
        line.addressRefusals[uid] = "Data out of range";
    line.daemonStalls = c.stalling;
    const std::vector<Device> devices = devicesWithFootprints(c.footprints);

    const std::vector<AssignResult> results
        = rdm::assignPlan(*line.factory()(), line.deviceUniverse, devices, {.start = 10, .length = 7, .count = 10});

    EXPECT_EQ(line.requests(), c.requests);
    ASSERT_EQ(results.size(), devices.size());
    for (std::size_t i = 0; i < results.size(); ++i) {
        SCOPED_TRACE("device " + std::to_string(i));
        EXPECT_EQ(results[i].uid, devices[i].uid);
        EXPECT_EQ(results[i].outcome, c.outcomes[i]);
        EXPECT_EQ(results[i].address, c.addresses[i]);
    }
}

// Start 10, 7 channels per device: 10, 17, 24, 31, ...
INSTANTIATE_TEST_SUITE_P(Rows, AssignPlan,
    ::testing::Values(AssignCase{"aRefusalLeavesTheOthersToBeTried", {7, 7, 7}, {"7a70:00000002"}, {},
                          {"set 7a70:00000001 10", "set 7a70:00000002 17", "set 7a70:00000003 24"},
                          {Outcome::Verified, Outcome::Refused, Outcome::Verified}, {10, 17, 24}},
        // Sensors and network devices are sent nothing and leave no gap.
        AssignCase{"devicesWithoutChannelsAreLeftAlone", {7, 0, 7, 0}, {}, {},
            {"set 7a70:00000001 10", "set 7a70:00000003 17"},
            {Outcome::Verified, Outcome::NoDmxAddress, Outcome::Verified, Outcome::NoDmxAddress}, {10, 0, 17, 0}},
        // A paused daemon: one time-out, and nothing more is sent.
        AssignCase{"theFirstTimeOutStopsTheRun", {7, 7, 0, 7}, {}, {"7a70:00000002"},
            {"set 7a70:00000001 10", "set 7a70:00000002 17"},
            {Outcome::Verified, Outcome::Unknown, Outcome::NoDmxAddress, Outcome::NotAttempted}, {10, 17, 0, 24}}),
    [](const ::testing::TestParamInfo<AssignCase>& info) { return info.param.name; });

}  // namespace
