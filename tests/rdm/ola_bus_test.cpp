/*
 * Runs the OLA-backed rdm::Bus against a live olad whose dummy port answers RDM as six fixed
 * responders, described here as OLA's ola_rdm_get reports them. Tests connect with connectToOlad
 * and then run discovery, identify, start address, personality and label requests, or assignPlan
 * over them. They compare the replies field by field and use tests::rdmGet to read the device
 * state back through OLA's own tool. InterruptedBus forwards every call to the real bus, so a test
 * can stop or pause the daemon partway through an assignment. The time-out tests use the 300 ms
 * limit so that a silent daemon fails quickly.
 */
#include "rdm/error.h"
#include "rdm/line_plan.h"
#include "rdm/ola_bus.h"
#include "rdm_printers.h"
#include "support/olad_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using rdm::AssignResult;
using rdm::Device;
using rdm::Outcome;
using namespace std::chrono_literals;

constexpr auto kTimeout = 3s;
// The "within 300 ms" text in the expected messages depends on this value.
constexpr auto kShortTimeout = 300ms;
// The error messages must contain this text exactly, including the host and port.
const std::string kDaemon = "the OLA daemon olad on 127.0.0.1:9010";
const std::string kManufacturer = "Open Lighting Project";

// The dummy port's responders as OLA's own ola_rdm_get reports them. The
// dimmer, sensor and network devices have no channels and no start address.
Device dummyDevice(const std::string& uid, const std::string& model, int startAddress, int footprint, int personality,
    int personalityCount)
{
    // The brace list fills Device's fields in declaration order: uid, manufacturer, model, start
    // address, footprint, personality and personality count.
    return {uid, kManufacturer, model, startAddress, footprint, personality, personalityCount};
}

const Device kDummy = dummyDevice("7a70:ffffff00", "Dummy Model", 1, 5, 2, 4);
// A start address and footprint of 0 mark a responder that has no DMX channels.
const Device kDimmer = dummyDevice("7a70:ffffff01", "OLA Dimmer", 0, 0, 1, 1);
const Device kMovingLight = dummyDevice("7a70:ffffff02", "OLA Moving Light", 1, 17, 1, 4);
const Device kAdvancedDimmer = dummyDevice("7a70:ffffff03", "OLA E1.37-1 Dimmer", 1, 12, 1, 1);
const Device kSensors = dummyDevice("7a70:ffffff04", "OLA Sensor Device", 0, 0, 1, 1);
const Device kNetwork = dummyDevice("7a70:ffffff05", "OLA Network Device", 0, 0, 1, 1);

// Compares field by field so that a failure names the field as well as the device. Only these
// seven fields are checked.
void expectDevice(const Device& got, const Device& want)
{
    SCOPED_TRACE(want.uid);
    EXPECT_EQ(got.uid, want.uid);
    EXPECT_EQ(got.manufacturer, want.manufacturer);
    EXPECT_EQ(got.model, want.model);
    EXPECT_EQ(got.startAddress, want.startAddress);
    EXPECT_EQ(got.footprint, want.footprint);
    EXPECT_EQ(got.personality, want.personality);
    EXPECT_EQ(got.personalityCount, want.personalityCount);
}

struct Expected {
    std::string uid;
    int address;
    Outcome outcome;
    std::string detail;
};

void expectResults(const std::vector<AssignResult>& got, const std::vector<Expected>& want)
{
    // The size is asserted first, so the indexing below stays in range; on a mismatch the loop is
    // skipped.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(want[i].uid);
        EXPECT_EQ(got[i].uid, want[i].uid);
        EXPECT_EQ(got[i].address, want[i].address);
        EXPECT_EQ(got[i].outcome, want[i].outcome);
        EXPECT_EQ(got[i].detail, want[i].detail);
    }
}

std::string olaAddress(const Device& device)
{
    // Returns the text as ola_rdm_get prints it, for example "DMX Address: 100\n".
    return tests::rdmGet(device.uid, "dmx_start_address");
}

// Returns what() of the rdm::Error that the action throws. If nothing is thrown, it records a
// failure and returns an empty string. Any other exception type passes through.
std::string throwsError(const std::function<void()>& action)
{
    try {
        action();
    } catch (const rdm::Error& error) {
        return error.what();
    }
    ADD_FAILURE() << "no rdm::Error";
    return {};
}

class OlaBusTest : public tests::OladTest {
protected:
    std::unique_ptr<rdm::Bus> connect(std::chrono::milliseconds timeout = kTimeout)
    {
        return rdm::connectToOlad(timeout, tests::kOladPort);
    }
};

TEST_F(OlaBusTest, discoveryFindsEveryDummyResponderWithItsDetails)
{
    const auto bus = connect();
    // The daemon has only the dummy universe.
    EXPECT_EQ(bus->universes(), std::vector<unsigned>{tests::kDummyUniverse});

    const std::vector<Device> found = bus->discover(tests::kDummyUniverse);

    // Discovery returns the responders in this order, which follows their UIDs.
    const std::vector<Device> expected = {kDummy, kDimmer, kMovingLight, kAdvancedDimmer, kSensors, kNetwork};
    ASSERT_EQ(found.size(), expected.size());
    for (std::size_t i = 0; i < found.size(); ++i)
        expectDevice(found[i], expected[i]);
}

TEST_F(OlaBusTest, discoveryOnAnUnknownUniverseFailsWithTheDaemonsReason)
{
    const auto bus = connect();
    // Universe 9 does not exist, and the daemon's reason is carried into the message.
    EXPECT_EQ(throwsError([&] { bus->discover(9); }), "RDM discovery on universe 9 failed: Universe doesn't exist");
}

TEST_F(OlaBusTest, plannedAddressesAreVerifiedAndReadBackByOla)
{
    const auto bus = connect();
    // 100..111, 120..124, 140..156.
    const auto results = rdm::assignPlan(*bus, tests::kDummyUniverse, {kAdvancedDimmer, kDummy, kMovingLight},
        {.start = 100, .length = 20, .count = 10});

    // Slots of 20 from 100 give 100, 120 and 140 in the order the devices were passed, whatever
    // their UIDs.
    expectResults(results,
        {{kAdvancedDimmer.uid, 100, Outcome::Verified, ""}, {kDummy.uid, 120, Outcome::Verified, ""},
            {kMovingLight.uid, 140, Outcome::Verified, ""}});
    EXPECT_EQ(olaAddress(kAdvancedDimmer), "DMX Address: 100\n");
    EXPECT_EQ(olaAddress(kDummy), "DMX Address: 120\n");
    EXPECT_EQ(olaAddress(kMovingLight), "DMX Address: 140\n");
    // Discovery lists devices by UID: index 0 is the dummy, 2 the moving light and 3 the advanced
    // dimmer.
    const std::vector<Device> after = bus->discover(tests::kDummyUniverse);
    ASSERT_EQ(after.size(), 6u);
    EXPECT_EQ(after[0].startAddress, 120);
    EXPECT_EQ(after[2].startAddress, 140);
    EXPECT_EQ(after[3].startAddress, 100);
}

TEST_F(OlaBusTest, refusalsAreReportedAndTheRestStillAssigned)
{
    const auto bus = connect();
    // The moving light's 17 channels from 500 would end on 516; the dimmer has
    // no channels and is left alone; the dummy takes the next place, 503..507.
    const auto results = rdm::assignPlan(
        *bus, tests::kDummyUniverse, {kMovingLight, kDimmer, kDummy}, {.start = 500, .length = 3, .count = 10});

    expectResults(results,
        {{kMovingLight.uid, 500, Outcome::Refused, "Data out of range"}, {kDimmer.uid, 0, Outcome::NoDmxAddress, ""},
            {kDummy.uid, 503, Outcome::Verified, ""}});
    // The refused device keeps the address of 1 that it had before.
    EXPECT_EQ(olaAddress(kMovingLight), "DMX Address: 1\n");
    EXPECT_EQ(olaAddress(kDummy), "DMX Address: 503\n");
}

TEST_F(OlaBusTest, requestsThatCannotReachADeviceAreNotVerified)
{
    const auto bus = connect();
    const struct {
        std::string name;
        std::string uid;
        int address;
        Outcome outcome;
        std::string detail;
    } rows[] = {
        {"addressZero", kDummy.uid, 0, Outcome::Refused, "address outside 1..512"},
        {"address513", kDummy.uid, 513, Outcome::Refused, "address outside 1..512"},
        {"malformedUid", "7a70-ffffff00", 1, Outcome::Refused, "not a UID"},
        {"broadcastUid", "ffff:ffffffff", 1, Outcome::Refused, "a broadcast UID reaches every device"},
        {"manufacturerBroadcastUid", "7a70:ffffffff", 1, Outcome::Refused, "a broadcast UID reaches every device"},
        {"absentDevice", "7a70:ffffff09", 1, Outcome::NoAnswer, "The RDM device could not be found"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const AssignResult result = bus->setStartAddress(tests::kDummyUniverse, row.uid, row.address);
        EXPECT_EQ(result.uid, row.uid);
        EXPECT_EQ(result.address, row.address);
        EXPECT_EQ(result.outcome, row.outcome);
        EXPECT_EQ(result.detail, row.detail);
    }
    // None of the rows changed the dummy's address.
    EXPECT_EQ(olaAddress(kDummy), "DMX Address: 1\n");
}

TEST_F(OlaBusTest, identifySwitchesTheDevicesIdentifyMode)
{
    const auto bus = connect();
    bus->identify(tests::kDummyUniverse, kMovingLight.uid, true);
    EXPECT_EQ(tests::rdmGet(kMovingLight.uid, "identify_device"), "Identify State: true\n");
    bus->identify(tests::kDummyUniverse, kMovingLight.uid, false);
    EXPECT_EQ(tests::rdmGet(kMovingLight.uid, "identify_device"), "Identify State: false\n");

    // A failed identify throws, unlike the address requests, which report failure in the result.
    EXPECT_EQ(throwsError([&] { bus->identify(tests::kDummyUniverse, "7a70:ffffff09", true); }),
        "IDENTIFY_DEVICE on for 7a70:ffffff09 failed: The RDM device could not be found");
}

TEST_F(OlaBusTest, personalitiesAreReadWithTheirFootprintsAndDescriptions)
{
    const auto bus = connect();
    const struct {
        std::string name;
        std::string uid;
        rdm::Reply reply;
        std::vector<rdm::Personality> personalities;
    } rows[] = {
        {"movingLight", kMovingLight.uid, {Outcome::Verified, ""},
            {{1, 17, "Full"}, {2, 5, "Basic"}, {3, 0, "No Channels"}, {4, 3, "Quirks Mode"}}},
        {"dummy", kDummy.uid, {Outcome::Verified, ""},
            {{1, 0, "Personality 1"}, {2, 5, "Personality 2"}, {3, 10, "Personality 3"}, {4, 20, "Personality 4"}}},
        {"dimmerHasNone", kDimmer.uid, {Outcome::Refused, "DMX_PERSONALITY: Unknown PID"}, {}},
        {"absentDevice", "7a70:ffffff09", {Outcome::NoAnswer, "DMX_PERSONALITY: The RDM device could not be found"},
            {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const rdm::PersonalityList list = bus->personalities(tests::kDummyUniverse, row.uid);
        EXPECT_EQ(list.reply, row.reply);
        EXPECT_EQ(list.personalities, row.personalities);
    }
}

TEST_F(OlaBusTest, personalityAndDeviceLabelAreSetAndReadBack)
{
    const auto bus = connect();
    // The longest label allowed; one byte more is refused before sending, with 32 given as the
    // limit.
    const std::string longest(rdm::kMaxDeviceLabelBytes, 'L');
    const struct {
        std::string name;
        std::function<rdm::Reply()> request;
        rdm::Reply reply;
    } rows[] = {
        {"basicPersonality", [&] { return bus->setPersonality(tests::kDummyUniverse, kMovingLight.uid, 2); },
            {Outcome::Verified, ""}},
        {"personalityPastTheLast", [&] { return bus->setPersonality(tests::kDummyUniverse, kMovingLight.uid, 5); },
            {Outcome::Refused, "Data out of range"}},
        {"personalityZero", [&] { return bus->setPersonality(tests::kDummyUniverse, kMovingLight.uid, 0); },
            {Outcome::Refused, "personality outside 1..255"}},
        {"personalityByBroadcast", [&] { return bus->setPersonality(tests::kDummyUniverse, "7a70:ffffffff", 1); },
            {Outcome::Refused, "a broadcast UID reaches every device"}},
        {"personalityOfADimmer", [&] { return bus->setPersonality(tests::kDummyUniverse, kDimmer.uid, 1); },
            {Outcome::Refused, "Unknown PID"}},
        {"label", [&] { return bus->setDeviceLabel(tests::kDummyUniverse, kMovingLight.uid, "Spot 1"); },
            {Outcome::Verified, ""}},
        {"labelPastTheLongest",
            [&] { return bus->setDeviceLabel(tests::kDummyUniverse, kAdvancedDimmer.uid, longest + "X"); },
            {Outcome::Refused, "label longer than 32 bytes"}},
        // Listed among its supported parameters, but only to be read: the
        // device does not support setting it, which is no failure.
        {"labelOfTheDummy", [&] { return bus->setDeviceLabel(tests::kDummyUniverse, kDummy.uid, "Dummy 1"); },
            {Outcome::Unsupported, "this device does not let its label be set"}},
        {"labelOfAMalformedUid", [&] { return bus->setDeviceLabel(tests::kDummyUniverse, "7a70", "Spot"); },
            {Outcome::Refused, "not a UID"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.request(), row.reply);
    }
    // The refused requests left the moving light on the Basic personality set in the first row.
    EXPECT_EQ(tests::rdmGet(kMovingLight.uid, "dmx_personality"), "Current Personality: 2\nPersonality Count: 4\n");
    EXPECT_EQ(tests::rdmGet(kMovingLight.uid, "device_label"), "Spot 1\n");
    // The dummy's label is unchanged, because its Unsupported reply meant nothing was written.
    EXPECT_EQ(tests::rdmGet(kDummy.uid, "device_label"), "Dummy RDM Device\n");
    // The personality chosen sets the footprint discovery reports.
    EXPECT_EQ(bus->discover(tests::kDummyUniverse)[2].footprint, 5);

    const rdm::LabelSupport support = bus->deviceLabelSupport(tests::kDummyUniverse, kMovingLight.uid);
    EXPECT_EQ(support.reply, (rdm::Reply{Outcome::Verified, ""}));
    EXPECT_TRUE(support.supported);
    const rdm::LabelSupport absent = bus->deviceLabelSupport(tests::kDummyUniverse, "7a70:ffffff09");
    // The failure is prefixed with SUPPORTED_PARAMETERS, the parameter whose list decides label
    // support.
    EXPECT_EQ(absent.reply, (rdm::Reply{Outcome::NoAnswer, "SUPPORTED_PARAMETERS: The RDM device could not be found"}));
    EXPECT_FALSE(absent.supported);
}

// Hands requests on to a real bus and runs an action after the first address is set.
class InterruptedBus : public rdm::Bus {
public:
    // The wrapped bus is held by reference and must outlive this object.
    InterruptedBus(rdm::Bus& bus, std::function<void()> afterFirst) : bus_(bus), afterFirst_(std::move(afterFirst)) { }
    std::vector<unsigned> universes() override { return bus_.universes(); }
    std::vector<Device> discover(unsigned universe) override { return bus_.discover(universe); }
    void identify(unsigned universe, const std::string& uid, bool on) override { bus_.identify(universe, uid, on); }
    AssignResult setStartAddress(unsigned universe, const std::string& uid, int address) override
    {
        // The real request finishes before the action runs, so the first device's outcome is
        // unaffected.
        AssignResult result = bus_.setStartAddress(universe, uid, address);
        if (afterFirst_)
            std::exchange(afterFirst_, nullptr)();
        return result;
    }
    rdm::PersonalityList personalities(unsigned universe, const std::string& uid) override
    {
        return bus_.personalities(universe, uid);
    }
    rdm::Reply setPersonality(unsigned universe, const std::string& uid, int personality) override
    {
        return bus_.setPersonality(universe, uid, personality);
    }
    rdm::LabelSupport deviceLabelSupport(unsigned universe, const std::string& uid) override
    {
        return bus_.deviceLabelSupport(universe, uid);
    }
    rdm::Reply setDeviceLabel(unsigned universe, const std::string& uid, const std::string& label) override
    {
        return bus_.setDeviceLabel(universe, uid, label);
    }

private:
    rdm::Bus& bus_;
    std::function<void()> afterFirst_;
};

// The daemon fails after the first address is set: the device being set when
// it failed may still take its address later, and nothing more is sent.
TEST_F(OlaBusTest, theFirstDaemonFailureEndsTheAssignment)
{
    const struct {
        std::string name;
        bool pause;          // SIGSTOP; otherwise the daemon ends
        std::string detail;  // of the device being set when the daemon failed
    } rows[] = {
        {"daemonEnds", false, "Lost the connection to " + kDaemon + " (setting DMX_START_ADDRESS of 7a70:ffffff02)"},
        // Once cost the time-out for every device, and the writes reported
        // failed landed when the daemon went on.
        {"daemonPauses", true,
            "No answer from " + kDaemon + " within 300 ms (setting DMX_START_ADDRESS of 7a70:ffffff02)"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The previous row stopped the daemon, so SetUp starts a fresh one before the next row.
        if (daemonPid() == 0) {
            ASSERT_NO_FATAL_FAILURE(SetUp());
        }
        // With the short time-out, a paused daemon makes the request fail after 300 ms, matching
        // the expected text.
        const auto bus = connect(kShortTimeout);
        InterruptedBus interrupted(*bus, [&] {
            if (row.pause)
                EXPECT_EQ(::kill(daemonPid(), SIGSTOP), 0);
            else
                stopDaemon();
        });

        // The plan places the devices at 200, 220 and 240. The action fires after the dummy is
        // set, so the moving light is the one in flight when the daemon fails.
        const auto results = rdm::assignPlan(interrupted, tests::kDummyUniverse,
            {kDummy, kMovingLight, kAdvancedDimmer}, {.start = 200, .length = 20, .count = 10});

        expectResults(results,
            {{kDummy.uid, 200, Outcome::Verified, ""}, {kMovingLight.uid, 220, Outcome::Unknown, row.detail},
                {kAdvancedDimmer.uid, 240, Outcome::NotAttempted, ""}});
        // Ends the daemon after either row, so the following row and the check below start without
        // one.
        stopDaemon();
    }
    // With no daemon left, connecting fails and the message suggests how to start olad.
    EXPECT_EQ(throwsError([&] { connect(); }), "Cannot reach " + kDaemon + "; start it with: olad -l 3");
}

TEST_F(OlaBusTest, pausedDaemonTimesOutAndLateRepliesAreDropped)
{
    const auto bus = connect(kShortTimeout);
    // From here the daemon holds its socket but answers nothing.
    ASSERT_EQ(::kill(daemonPid(), SIGSTOP), 0);

    // Times the discovery to show that it gives up instead of waiting for the daemon.
    const auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(throwsError([&] { bus->discover(tests::kDummyUniverse); }),
        "No answer from " + kDaemon + " within 300 ms (RDM discovery on universe 3)");
    // Generous: the point is that the request gives up instead of waiting for the daemon.
    EXPECT_LT(std::chrono::steady_clock::now() - before, 5s);

    // The daemon resumes and sends the discovery reply that was late.
    ASSERT_EQ(::kill(daemonPid(), SIGCONT), 0);
    // The discovery reply now arrives while the next request waits; it must
    // not be taken for that request's answer.
    EXPECT_EQ(bus->universes(), std::vector<unsigned>{tests::kDummyUniverse});
    // The late reply was dropped, so a new discovery still finds all six responders.
    EXPECT_EQ(bus->discover(tests::kDummyUniverse).size(), 6u);
}

}  // namespace
