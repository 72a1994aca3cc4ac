/*
 * Checks checkPlan, which gives each device its list of warnings for the plan in which device i
 * sits at start + i x channels, and assignPlan, which asks the bus to set each device to its plan
 * address and collects one AssignResult per device. ScriptedBus takes the bus's place: it records
 * every request in order and throws or refuses for the UIDs it is told to.
 */
#include "rdm/address_plan.h"
#include "rdm/error.h"
#include "rdm_printers.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using rdm::AssignResult;
using rdm::Device;
using rdm::Outcome;
using rdm::Warning;

// UIDs are numbered from 1 in list order, and only uid and footprint are set, so nothing else in a
// Device affects these tests.
std::vector<Device> devicesWithFootprints(const std::vector<int>& footprints)
{
    std::vector<Device> devices;
    for (std::size_t i = 0; i < footprints.size(); ++i) {
        Device device;
        device.uid = "7a70:0000000" + std::to_string(i + 1);
        device.footprint = footprints[i];
        devices.push_back(device);
    }
    return devices;
}

// labelCount is how many devices have a label; the devices past it are expected to carry NoLabel.
struct PlanCase {
    std::string name;
    std::vector<int> footprints;
    int start;
    int channels;
    int labelCount;
    // One list of warnings per device, in device order; an empty plan expects an empty outer list.
    std::vector<std::vector<Warning>> warnings;
};

class CheckPlan : public ::testing::TestWithParam<PlanCase> { };

TEST_P(CheckPlan, warnsPerDevice)
{
    const PlanCase& c = GetParam();
    EXPECT_EQ(rdm::checkPlan(devicesWithFootprints(c.footprints), c.start, c.channels, c.labelCount), c.warnings);
}

// Addresses are start + i * channels; a device uses address .. address + footprint - 1.
INSTANTIATE_TEST_SUITE_P(Rows, CheckPlan,
    ::testing::Values(PlanCase{"noDevices", {}, 1, 8, 0, {}},
        PlanCase{"footprintsFitTheirChannels", {5, 5, 3}, 1, 5, 3, {{}, {}, {}}},
        // The last device has nothing after it to run into.
        PlanCase{
            "widerFootprintOverlapsNext", {6, 6, 6}, 1, 5, 3, {{Warning::OverlapsNext}, {Warning::OverlapsNext}, {}}},
        // 489..500 and 501..512.
        PlanCase{"endsOnChannel512", {12, 12}, 489, 12, 2, {{}, {}}},
        // 490..501 and 502..513.
        PlanCase{"endsOnChannel513", {12, 12}, 490, 12, 2, {{}, {Warning::PastLastChannel}}},
        // Addresses 505 and 513: no channels, but 513 is no address at all.
        PlanCase{"noFootprintPast512", {0, 0}, 505, 8, 2, {{}, {Warning::PastLastChannel}}},
        PlanCase{"noFootprintOn512", {0}, 512, 8, 1, {{}}},
        PlanCase{"moreDevicesThanLabels", {1, 1, 1, 1}, 1, 1, 2, {{}, {}, {Warning::NoLabel}, {Warning::NoLabel}}},
        PlanCase{"noLabelsAtAll", {1}, 1, 1, 0, {{Warning::NoLabel}}},
        // 480..499, 496..515, 512..531.
        PlanCase{"everyWarningTogether", {20, 20, 20}, 480, 16, 2,
            {{Warning::OverlapsNext}, {Warning::OverlapsNext, Warning::PastLastChannel},
                {Warning::PastLastChannel, Warning::NoLabel}}}),
    [](const ::testing::TestParamInfo<PlanCase>& info) { return info.param.name; });

// Answers each UID as told and records every request.
class ScriptedBus : public rdm::Bus {
public:
    // Each call appends (uid, address), so the test can check both the order and the addresses.
    std::vector<std::pair<std::string, int>> requests;
    std::set<std::string> throwing;
    std::set<std::string> refusing;

    std::vector<unsigned> universes() override { return {}; }
    std::vector<Device> discover(unsigned) override { return {}; }
    void identify(unsigned, const std::string&, bool) override { }
    // The test passes universe 4, so any other value here means assignPlan passed the wrong
    // universe.
    AssignResult setStartAddress(unsigned universe, const std::string& uid, int address) override
    {
        EXPECT_EQ(universe, 4u);
        requests.emplace_back(uid, address);
        // Throwing is checked before refusing, so a UID in both sets throws.
        if (throwing.count(uid))
            throw rdm::Error("daemon gone");
        if (refusing.count(uid))
            return {uid, address, Outcome::Refused, "Data out of range"};
        return {uid, address, Outcome::Verified, ""};
    }
};

// Device 1's bus call throws and device 2's is refused, yet all four are asked: an rdm::Error
// becomes NoAnswer with its text as detail, and the addresses are 10 + i x 7, footprints playing
// no part.
TEST(AssignPlan, triesEveryDeviceAtItsPlanAddressWhateverTheOthersDid)
{
    ScriptedBus bus;
    const std::vector<Device> devices = devicesWithFootprints({7, 7, 7, 7});
    bus.throwing = {devices[1].uid};
    bus.refusing = {devices[2].uid};

    const std::vector<AssignResult> results = rdm::assignPlan(bus, 4, devices, 10, 7);

    const std::vector<std::pair<std::string, int>> expectedRequests
        = {{devices[0].uid, 10}, {devices[1].uid, 17}, {devices[2].uid, 24}, {devices[3].uid, 31}};
    EXPECT_EQ(bus.requests, expectedRequests);
    ASSERT_EQ(results.size(), 4u);
    // Expected per device: the first and last verified, the thrown error seen as no answer, the
    // refusal kept with the bus's own text.
    const Outcome expectedOutcomes[] = {Outcome::Verified, Outcome::NoAnswer, Outcome::Refused, Outcome::Verified};
    const char* expectedDetails[] = {"", "daemon gone", "Data out of range", ""};
    for (std::size_t i = 0; i < results.size(); ++i) {
        SCOPED_TRACE("device " + std::to_string(i));
        EXPECT_EQ(results[i].uid, devices[i].uid);
        EXPECT_EQ(results[i].address, expectedRequests[i].second);
        EXPECT_EQ(results[i].outcome, expectedOutcomes[i]);
        EXPECT_EQ(results[i].detail, expectedDetails[i]);
    }
}

}  // namespace
