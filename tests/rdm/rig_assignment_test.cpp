/*
 * Tests assignRig, which works through paired fixtures and devices in order and, for each device,
 * picks a personality whose footprint matches the fixture, sets the DMX start address and writes a
 * device label, keeping a Reply for each step. It also tests the helpers personalityFor and
 * deviceLabelOf. A tests::ScriptedLine scripts what each UID answers: personalities, label
 * support, refusals, silences and stalls. The tests compare the assignment results and also the
 * exact list of requests the line received.
 */
#include "rdm/rig_assignment.h"
#include "rdm_printers.h"
#include "support/rig_fixture.h"
#include "support/scripted_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using rdm::Outcome;
using rdm::Personality;
using rdm::Reply;

// Footprints 17, 5, 0 and 3. A fixture of 5 channels therefore maps to personality 2 and one of 0
// channels to personality 3, as the first test expects.
const std::vector<Personality> kMovingLight
    = {{1, 17, "Full"}, {2, 5, "Basic"}, {3, 0, "No Channels"}, {4, 3, "Quirks"}};

// Every device starts in personality 1 at address 1, so the footprint given is the one it reports
// before anything is changed.
rdm::Device device(const std::string& uid, int footprint)
{
    rdm::Device d;
    d.uid = uid;
    d.footprint = footprint;
    d.startAddress = 1;
    d.personality = 1;
    return d;
}

// One row per fixture, in the order assignRig returns them. personality is empty where no
// personality was chosen.
struct Expected {
    std::optional<int> personality;  // the number chosen
    Reply personalityReply;
    Reply addressReply;
    Reply labelReply;
    std::string label;
};

// The ASSERT on sizes ends the test before the loop could index past got. Each row is traced under
// its device's UID, so a failure names the device.
void expectAssignments(const rdm::RigAssignment& got, const std::vector<Expected>& want)
{
    ASSERT_EQ(got.fixtures.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(got.fixtures[i].pair.device.uid);
        const rdm::FixtureAssignment& a = got.fixtures[i];
        EXPECT_EQ(a.personality ? std::optional(a.personality->number) : std::nullopt, want[i].personality);
        EXPECT_EQ(a.personalityReply, want[i].personalityReply);
        EXPECT_EQ(a.addressReply, want[i].addressReply);
        EXPECT_EQ(a.labelReply, want[i].labelReply);
        EXPECT_EQ(a.label, want[i].label);
    }
}

class AssignRig : public ::testing::Test {
protected:
    // One fixture per device, paired in the order given.
    rdm::RigAssignment assign(const std::vector<rdm::Device>& devices)
    {
        // Set before factory() is called, so the bus it yields sees these devices.
        line.devices = devices;
        std::vector<rdm::FixturePair> pairs;
        // Device i is paired with fixture i by order on the line's device universe, which is why
        // each test lists its fixtures and devices in the same order.
        for (std::size_t i = 0; i < devices.size(); ++i)
            pairs.push_back({i, line.deviceUniverse, devices[i], rdm::PairedBy::Order});
        return rdm::assignRig(*line.factory()(), fixtures, pairs);
    }

    tests::ScriptedLine line;
    std::vector<rig::Fixture> fixtures;
};

TEST_F(AssignRig, eachDeviceIsGivenItsFixturesPersonalityAddressAndName)
{
    // 37 bytes, the 32nd the first half of an Ä: the label ends before it.
    const std::string longName = "Ärger Ärger Ärger Ärger abcÄrger";
    fixtures = {tests::makeFixture("1", 3, 101, 5, "Spot 1"), tests::makeFixture("2", 3, 201, 12, "Spot 2"),
        tests::makeFixture("3", 3, 301, 17, "Spot 3"), tests::makeFixture("4", 3, 501, 12, longName),
        tests::makeFixture("5", 3, 1, 0, "Hazer"), tests::makeFixture("6", 3, 7, std::nullopt, "")};
    // Devices 4 and 6 offer no personalities, so their outcome rests only on the footprint they
    // already report.
    for (const char* uid : {"7a70:00000001", "7a70:00000002", "7a70:00000003", "7a70:00000005"})
        line.personalities[uid] = kMovingLight;
    // Only these three accept a label. Device 2 is asked and gets Unsupported; device 3 stops
    // answering before its label step.
    line.labelled = {"7a70:00000001", "7a70:00000004", "7a70:00000005"};
    line.answersBeforeGone["7a70:00000003"] = 1;  // answers the personalities only
    // The refusal text becomes the address reply, and the label step still runs afterwards.
    line.addressRefusals["7a70:00000004"] = "Data out of range";

    const rdm::RigAssignment result
        = assign({device("7a70:00000001", 17), device("7a70:00000002", 17), device("7a70:00000003", 17),
            device("7a70:00000004", 12), device("7a70:00000005", 17), device("7a70:00000006", 8)});

    const Reply verified{Outcome::Verified, ""};
    const Reply stopped{Outcome::NotAttempted, "the device stopped answering"};
    // Fixture 1 wants 5 channels and gets personality 2. Fixture 2 wants 12, which no personality
    // offers, so the personality is left as it is. Fixture 3 falls silent at its personality set,
    // so its address and label are not attempted. Fixture 4 already has 12 channels, its address
    // is refused and its 37-byte name is cut. Fixture 5 wants 0 channels, gets personality 3 and
    // has no address. Fixture 6 has no known footprint and no name.
    expectAssignments(result,
        {
            {2, verified, verified, verified, "Spot 1"},
            {std::nullopt, {Outcome::LeftAsIs, "no personality of 12 channels (it offers 17, 5, 0, 3)"}, verified,
                {Outcome::Unsupported, ""}, ""},
            {1, {Outcome::NoAnswer, "Request timed out"}, stopped, stopped, ""},
            {std::nullopt, {Outcome::LeftAsIs, "already 12 channels"}, {Outcome::Refused, "Data out of range"},
                {Outcome::Verified, "cut to 32 bytes"}, "Ärger Ärger Ärger Ärger abc"},
            {3, verified, {Outcome::NoDmxAddress, ""}, verified, "Hazer"},
            {std::nullopt, {Outcome::LeftAsIs, "footprint not known"}, verified, {Outcome::LeftAsIs, "no name"}, ""},
        });
    EXPECT_EQ(result.daemonFailure, "");
    // The log shows the skipped steps. There is no set for device 5, which has 0 channels. Nothing
    // follows device 3's timeout. Device 6 gets no personalities or label query. Device 3 is still
    // sent personality 1 although that is its current one.
    EXPECT_EQ(line.requests(),
        (std::vector<std::string>{
            "personalities 7a70:00000001",
            "personality 7a70:00000001 2",
            "set 7a70:00000001 101",
            "label support 7a70:00000001",
            "label 7a70:00000001 Spot 1",
            "personalities 7a70:00000002",
            "set 7a70:00000002 201",
            "label support 7a70:00000002",
            "personalities 7a70:00000003",
            "personality 7a70:00000003 1",
            "personalities 7a70:00000004",
            "set 7a70:00000004 501",
            "label support 7a70:00000004",
            "label 7a70:00000004 Ärger Ärger Ärger Ärger abc",
            "personalities 7a70:00000005",
            "personality 7a70:00000005 3",
            "label support 7a70:00000005",
            "label 7a70:00000005 Hazer",
            "set 7a70:00000006 7",
        }));
    // Reads the scripted device's own state, so this confirms the personality and label took hold,
    // not just that they were requested.
    EXPECT_EQ(line.personalitySet("7a70:00000001"), 2);
    EXPECT_EQ(line.label("7a70:00000001"), "Spot 1");
}

// Device 2's personality request stalls the whole daemon. From then on every remaining step,
// including all of device 3, is NotAttempted with an empty text, and the stall becomes the rig's
// daemonFailure.
TEST_F(AssignRig, aDaemonThatStopsAnsweringEndsTheRequests)
{
    fixtures = {tests::makeFixture("1", 3, 1, 5, "A"), tests::makeFixture("2", 3, 20, 5, "B"),
        tests::makeFixture("3", 3, 40, 5, "C")};
    line.personalities["7a70:00000002"] = kMovingLight;
    line.daemonStalls = {"7a70:00000002"};

    const rdm::RigAssignment result
        = assign({device("7a70:00000001", 5), device("7a70:00000002", 5), device("7a70:00000003", 5)});

    // The same text serves as device 2's personality reply and as result.daemonFailure.
    const std::string stall
        = "No answer from the OLA daemon olad on 127.0.0.1:9010 within 5000 ms (DMX_PERSONALITY of 7a70:00000002)";
    const Reply verified{Outcome::Verified, ""};
    const Reply notAttempted{Outcome::NotAttempted, ""};
    expectAssignments(result,
        {
            {std::nullopt, {Outcome::LeftAsIs, "already 5 channels"}, verified, {Outcome::Unsupported, ""}, ""},
            {std::nullopt, {Outcome::Unknown, stall}, notAttempted, notAttempted, ""},
            {std::nullopt, notAttempted, notAttempted, notAttempted, ""},
        });
    EXPECT_EQ(result.daemonFailure, stall);
    EXPECT_EQ(line.requests().back(), "personalities 7a70:00000002");
}

// Footprints are 17, 5 and 5. For 5 with current 1, the lowest match, 2, wins. With current 3, the
// current one wins. For 17, personality 1 is the only match, even though current is 2. For 12
// nothing matches.
TEST(PersonalityFor, prefersTheCurrentThenTheLowestNumber)
{
    const std::vector<Personality> twoOfFive = {{1, 17, "Full"}, {2, 5, "Basic"}, {3, 5, "Basic too"}};
    const struct {
        std::string name;
        int footprint;
        int current;
        std::optional<int> chosen;
    } rows[] = {
        {"lowestNumber", 5, 1, 2},
        {"currentOne", 5, 3, 3},
        {"onlyOne", 17, 2, 1},
        {"noneMatches", 12, 1, std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::optional<Personality> chosen = rdm::personalityFor(row.footprint, twoOfFive, row.current);
        EXPECT_EQ(chosen ? std::optional(chosen->number) : std::nullopt, row.chosen);
    }
}

// The limit is 32 bytes. A two-byte é after 30 bytes fits exactly, but after 31 bytes it would
// reach 33, so it is dropped. The three-byte € after 30 bytes would reach 33, so it is dropped
// too.
TEST(DeviceLabelOf, cutsAtTheLastWholeCharacterWithin32Bytes)
{
    const struct {
        std::string name;
        std::string label;
    } rows[] = {
        {std::string(32, 'a'), std::string(32, 'a')}, {std::string(33, 'a'), std::string(32, 'a')},
        {std::string(30, 'a') + "é", std::string(30, 'a') + "é"},
        {std::string(31, 'a') + "é", std::string(31, 'a')},  // é would be cut in half
        {std::string(30, 'a') + "€", std::string(30, 'a')},  // € is three bytes
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(rdm::deviceLabelOf(row.name), row.label);
    }
}

}  // namespace
