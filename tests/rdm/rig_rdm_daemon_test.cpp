/*
 * Runs discovery, pairing and assignment against a running olad whose Dummy responders sit on
 * tests::kDummyUniverse. It then reads the devices back with an RDM get to confirm the settings
 * took. It stores the UIDs that were found by order and renames two types. A second discovery must
 * then pair the same three devices, all by UID.
 */
#include "rdm/ola_bus.h"
#include "rdm/rig_assignment.h"
#include "rdm/rig_pairing.h"
#include "rdm/texts.h"
#include "support/olad_fixture.h"
#include "support/rig_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

const unsigned kUniverse = tests::kDummyUniverse;

class RigOnDummyResponders : public tests::OladTest { };

TEST_F(RigOnDummyResponders, fixturesArePairedGivenTheirPersonalityAddressAndNameAndPairedByUidNextTime)
{
    const auto bus = rdm::connectToOlad(3s, tests::kOladPort);
    // Fixture 3's type matches no device, so only the UID set below pairs it. Fixture 4 finds no
    // moving light left. Fixture 5 sits on a universe olad does not have.
    std::vector<rig::Fixture> fixtures = {
        tests::makeFixture("1", kUniverse, 100, 5, "Spot A", "ola moving light"),
        tests::makeFixture("2", kUniverse, 200, 12, "Dummy", "Dummy Model"),
        tests::makeFixture("3", kUniverse, 300, 12, "Dimmer", "not its model"),
        tests::makeFixture("4", kUniverse, 400, 17, "Spot B", "OLA Moving Light"),
        tests::makeFixture("5", kUniverse + 1, 1, 17, "Spot C", "OLA Moving Light"),
    };
    fixtures[2].rdmUid = "7a70:ffffff03";

    const rdm::Pairing pairing = rdm::pairRig(fixtures, rdm::discoverRig(*bus, fixtures), std::nullopt);
    const rdm::RigAssignment result = rdm::assignRig(*bus, fixtures, pairing.pairs);

    std::vector<std::string> rows;
    for (const rdm::FixtureAssignment& a : result.fixtures)
        rows.push_back(fixtures[a.pair.fixture].number + " " + a.pair.device.uid + " | "
            + (a.personality ? std::to_string(a.personality->number) + " " + a.personality->description : "-") + " | "
            + rdm::replyText(a.personalityReply) + " | " + rdm::replyText(a.addressReply) + " | "
            + rdm::replyText(a.labelReply));
    // Fixture 1 wants 5 channels and gets personality 2. Fixture 2's 12 channels match none of the
    // offered footprints, so only its address is set. Neither of these two devices accepts a
    // label.
    EXPECT_EQ(rows,
        (std::vector<std::string>{
            "1 7a70:ffffff02 | 2 Basic | Verified | Verified | Verified",
            "2 7a70:ffffff00 | - | left as it is: no personality of 12 channels (it offers 0, 5, 10, 20) | Verified "
            "| not supported: this device does not let its label be set",
            "3 7a70:ffffff03 | 1 6-Channel 16-bit | Verified | Verified | not supported: this device does not let its label be set",
        }));
    ASSERT_EQ(pairing.unpairedFixtures.size(), 2u);
    EXPECT_EQ(pairing.unpairedFixtures[0].why, "no device of type \"OLA Moving Light\" left on universe 3");
    EXPECT_EQ(pairing.unpairedFixtures[1].why, "OLA has no universe 4");
    EXPECT_EQ(pairing.unpairedDevices.size(), 3u);  // the dimmer, the sensor and the network device

    // Read through olad rather than taken from the replies, so these show the devices really hold
    // the new personality, addresses and label.
    EXPECT_EQ(tests::rdmGet("7a70:ffffff02", "dmx_personality"), "Current Personality: 2\nPersonality Count: 4\n");
    EXPECT_EQ(tests::rdmGet("7a70:ffffff02", "dmx_start_address"), "DMX Address: 100\n");
    EXPECT_EQ(tests::rdmGet("7a70:ffffff02", "device_label"), "Spot A\n");
    EXPECT_EQ(tests::rdmGet("7a70:ffffff00", "dmx_start_address"), "DMX Address: 200\n");
    EXPECT_EQ(tests::rdmGet("7a70:ffffff03", "dmx_start_address"), "DMX Address: 300\n");

    // Stored, the UIDs pair the same devices again, whatever the types say.
    EXPECT_EQ(rdm::storePairedUids(fixtures, pairing.pairs), 2u);
    // These types now match no model, so only the stored UIDs can pair fixtures 1 and 2 again.
    fixtures[0].type = fixtures[1].type = "renamed";
    const rdm::Pairing again = rdm::pairRig(fixtures, rdm::discoverRig(*bus, fixtures), std::nullopt);
    ASSERT_EQ(again.pairs.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(again.pairs[i].device.uid, pairing.pairs[i].device.uid);
        // All three must come back by UID: fixtures 1 and 2 through the stored UIDs, fixture 3
        // through the UID it had from the start.
        EXPECT_EQ(again.pairs[i].by, rdm::PairedBy::Uid);
    }
    // The moving light now reports the footprint of the personality it was given.
    EXPECT_EQ(again.pairs[0].device.footprint, 5);
}

}  // namespace
