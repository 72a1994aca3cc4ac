/*
 * Tests pairRig, which matches rig fixtures with the RDM devices discovered on each universe. A
 * fixture's RDM UID claims its device first. The other fixtures of a type then take the remaining
 * devices of that model in address order, or in a given UID order, and everything left unmatched
 * gets a reason. Each case turns the Pairing into texts, so one comparison covers every pair and
 * every reason. storePairedUids is tested for writing back only the UIDs that were found by order.
 */
#include "rdm/rig_pairing.h"
#include "support/rig_fixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using rdm::Device;
using Texts = std::vector<std::string>;

// The devices' manufacturer, which a fixture type may put in front of the model.
const std::string kOla = "Open Lighting Project";

Device device(const std::string& uid, const std::string& manufacturer, const std::string& model)
{
    Device d;
    d.uid = uid;
    d.manufacturer = manufacturer;
    d.model = model;
    return d;
}

// Universe 1: two moving lights and a wash; universe 2: one moving light;
// universe 5 could not be discovered.
const std::vector<rdm::UniverseDevices> kFound = {
    {1,
        {device("7a70:00000001", kOla, "OLA Moving Light"), device("7a70:00000002", kOla, "OLA Moving Light"),
            device("7a70:00000003", "Acme", "Wash 200")},
        ""},
    {2, {device("7a70:00000004", kOla, "OLA Moving Light")}, ""},
    {5, {}, "OLA has no universe 5"},
};

// Every fixture gets footprint 17 and no number or name; only universe, address, type and an
// optional UID vary between cases.
rig::Fixture fixture(int universe, int address, const std::string& type, const std::string& uid = {})
{
    rig::Fixture f = tests::makeFixture({}, universe, address, 17, {}, type);
    f.rdmUid = uid;
    return f;
}

// order is empty where addresses should decide; pairs lists fixtures in the order pairRig returns
// them.
struct PairingCase {
    std::string name;
    std::vector<rig::Fixture> fixtures;
    std::optional<Texts> order;
    Texts pairs;             // "fixture index: UID by"
    Texts unpairedFixtures;  // "fixture index: why"
    Texts unpairedDevices;   // "universe/UID: why"
};

// Prints only the case name, so a failing parameter is reported by name rather than as raw bytes.
void PrintTo(const PairingCase& c, std::ostream* out)
{
    *out << c.name;
}

class PairRig : public ::testing::TestWithParam<PairingCase> { };

TEST_P(PairRig, pairsFixturesWithDevices)
{
    const PairingCase& c = GetParam();
    const rdm::Pairing pairing = rdm::pairRig(c.fixtures, kFound, c.order);

    Texts pairs;
    for (const rdm::FixturePair& p : pairing.pairs) {
        // A pair's universe must equal its fixture's universe, so no pair crosses universes.
        EXPECT_EQ(static_cast<int>(p.universe), c.fixtures[p.fixture].universe);
        pairs.push_back(
            std::to_string(p.fixture) + ": " + p.device.uid + (p.by == rdm::PairedBy::Uid ? " by UID" : " by order"));
    }
    Texts unpairedFixtures;
    for (const rdm::UnpairedFixture& f : pairing.unpairedFixtures)
        unpairedFixtures.push_back(std::to_string(f.fixture) + ": " + f.why);
    Texts unpairedDevices;
    for (const rdm::UnpairedDevice& d : pairing.unpairedDevices)
        unpairedDevices.push_back(std::to_string(d.universe) + "/" + d.device.uid + ": " + d.why);
    EXPECT_EQ(pairs, c.pairs);
    EXPECT_EQ(unpairedFixtures, c.unpairedFixtures);
    EXPECT_EQ(unpairedDevices, c.unpairedDevices);
}

// The reasons given to moving lights, or to the wash, when no fixture of their model is left on
// universe 1 or 2.
const std::string kLeft1 = "no fixture of its model left on universe 1";
const std::string kLeft2 = "no fixture of its model left on universe 2";

// In the first case, fixture 1's UID takes device 01 before the order runs, so fixture 0 gets 02.
// Order follows addresses, so the fixture at 1.001 takes 01 ahead of the one at 1.100, and types
// match without case or outer blanks. With a given order, only the listed UIDs are paired, in the
// order listed. A UID on another universe, a malformed UID or a repeated UID leaves its fixture
// unpaired with no fallback to type. A UID with blanks or capitals still pairs. Addresses 0 and
// 513 take no device, not even by UID.
INSTANTIATE_TEST_SUITE_P(Cases, PairRig,
    ::testing::Values(PairingCase{"aUidTakesItsDeviceBeforeTheOrder",
                          {fixture(1, 1, "OLA Moving Light"), fixture(1, 20, "Spot", "7a70:00000001")}, std::nullopt,
                          {"0: 7a70:00000002 by order", "1: 7a70:00000001 by UID"}, {},
                          {"1/7a70:00000003: " + kLeft1, "2/7a70:00000004: " + kLeft2}},
        PairingCase{"theOrderFollowsAddressesNotRigRows",
            {fixture(1, 100, " ola moving LIGHT "), fixture(2, 1, "OLA Moving Light"),
                fixture(1, 1, "OLA Moving Light")},
            std::nullopt, {"2: 7a70:00000001 by order", "0: 7a70:00000002 by order", "1: 7a70:00000004 by order"}, {},
            {"1/7a70:00000003: " + kLeft1}},
        PairingCase{"aGivenOrderRulesAmongTheTypesDevices",
            {fixture(1, 100, "OLA Moving Light"), fixture(1, 1, "OLA Moving Light")},
            Texts{"7a70:00000003", "7a70:00000002", "7a70:00000001"},
            {"1: 7a70:00000002 by order", "0: 7a70:00000001 by order"}, {},
            {"1/7a70:00000003: " + kLeft1, "2/7a70:00000004: not in the order"}},
        PairingCase{"aDeviceLeftOutOfTheOrderIsNotPaired",
            {fixture(1, 1, "OLA Moving Light"), fixture(1, 100, "OLA Moving Light")}, Texts{"7a70:00000002"},
            {"0: 7a70:00000002 by order"}, {"1: no device of type \"OLA Moving Light\" left on universe 1"},
            {"1/7a70:00000001: not in the order", "1/7a70:00000003: not in the order",
                "2/7a70:00000004: not in the order"}},
        PairingCase{"theTypeMayNameTheManufacturerToo",
            {fixture(1, 1, "acme wash 200"), fixture(1, 2, "Wash"),
                fixture(2, 1, "Open Lighting Project OLA Moving Light")},
            std::nullopt, {"0: 7a70:00000003 by order", "2: 7a70:00000004 by order"},
            {"1: no device of type \"Wash\" left on universe 1"},
            {"1/7a70:00000001: " + kLeft1, "1/7a70:00000002: " + kLeft1}},
        PairingCase{"rigUidsThatFindNoDevice",
            {fixture(1, 1, "OLA Moving Light", "7a70:00000004"), fixture(1, 2, "OLA Moving Light", "7a70-1"),
                fixture(1, 3, "OLA Moving Light", " 7A70:00000002"),
                fixture(1, 4, "OLA Moving Light", "7a70:00000002")},
            std::nullopt, {"2: 7a70:00000002 by UID"},
            {"0: no device with UID 7a70:00000004 on universe 1 (it is on universe 2)",
                "1: RDM UID \"7a70-1\" is not a UID", "3: an earlier fixture has UID 7a70:00000002"},
            {"1/7a70:00000001: " + kLeft1, "1/7a70:00000003: " + kLeft1, "2/7a70:00000004: " + kLeft2}},
        PairingCase{"universesAndTypesThatFindNoDevice",
            {fixture(5, 1, "OLA Moving Light"), fixture(9, 1, "OLA Moving Light"), fixture(1, 1, " "),
                fixture(2, 1, "OLA Moving Light"), fixture(2, 20, "OLA Moving Light")},
            std::nullopt, {"3: 7a70:00000004 by order"},
            {"0: OLA has no universe 5", "1: universe 9 was not discovered", "2: no type to find its device by",
                "4: no device of type \"OLA Moving Light\" left on universe 2"},
            {"1/7a70:00000001: " + kLeft1, "1/7a70:00000002: " + kLeft1, "1/7a70:00000003: " + kLeft1}},
        PairingCase{"fixturesNotPlacedTakeNoDevice",
            {fixture(1, 0, "OLA Moving Light"), fixture(1, 513, "OLA Moving Light", "7a70:00000001"),
                fixture(1, 5, "OLA Moving Light")},
            std::nullopt, {"2: 7a70:00000001 by order"},
            {"0: no address to set (address 0)", "1: no address to set (address 513)"},
            {"1/7a70:00000002: " + kLeft1, "1/7a70:00000003: " + kLeft1, "2/7a70:00000004: " + kLeft2}}),
    [](const ::testing::TestParamInfo<PairingCase>& info) { return info.param.name; });

// The definition text for a fixture is also matched against maker and model. So fixture 0, typed
// only "Wash", still finds the Acme Wash 200.
TEST(PairRig, aDeviceAlsoMatchesTheMakerAndModelOfTheFixturesDefinition)
{
    // Both are "Wash" on the console; the first is known to be Acme's Wash 200.
    const std::vector<rig::Fixture> fixtures = {fixture(1, 1, "Wash"), fixture(1, 2, "Wash")};
    // One entry per fixture, by index. The empty one adds nothing, so fixture 1 has only the type
    // "Wash", which is not the model "Wash 200".
    const std::string definitions[] = {"Acme Wash 200", ""};
    const rdm::Pairing pairing = rdm::pairRig(fixtures, kFound, std::nullopt, definitions);
    ASSERT_EQ(pairing.pairs.size(), 1u);
    EXPECT_EQ(pairing.pairs[0].fixture, 0u);
    EXPECT_EQ(pairing.pairs[0].device.uid, "7a70:00000003");
    ASSERT_EQ(pairing.unpairedFixtures.size(), 1u);
    EXPECT_EQ(pairing.unpairedFixtures[0].why, "no device of type \"Wash\" left on universe 1");
}

// Fixture 0 was paired by UID and keeps its own capitalised spelling. Only fixture 1, paired by
// order, has the device's UID written, so the count returned is 1.
TEST(StorePairedUids, storesOnlyTheUidsFoundByOrder)
{
    std::vector<rig::Fixture> fixtures = {fixture(1, 1, "Spot", "7A70:00000001"), fixture(1, 20, "Spot")};
    const std::vector<rdm::FixturePair> pairs = {
        {0, 1, device("7a70:00000001", kOla, "Spot"), rdm::PairedBy::Uid},
        {1, 1, device("7a70:00000002", kOla, "Spot"), rdm::PairedBy::Order},
    };
    EXPECT_EQ(rdm::storePairedUids(fixtures, pairs), 1u);
    EXPECT_EQ(fixtures[0].rdmUid, "7A70:00000001");
    EXPECT_EQ(fixtures[1].rdmUid, "7a70:00000002");
}

}  // namespace
