/*
 * Tests the problems viewRig finds in a rig: shared channels on a universe, out-of-range
 * universes, addresses or footprints, runs past channel 512, repeated fixture numbers, addresses a
 * DIP-switch profile cannot set, and footprints that differ from a definition. Each case compares
 * the whole problem list, so the order of problems and the fixture indices they carry are tested
 * too. Texts name fixtures by number and name, add the row where a number is missing or shared,
 * and beyond four fixtures name three and count the rest.
 */
#include "rig/checks.h"

#include "profiles/profile_file.h"
#include "rig/rig_view.h"

#include "support/rig_fixture.h"

#include <gtest/gtest.h>

namespace {

using tests::makeFixture;

// A named rig with the full problem list it should yield. PrintTo shows only the name in
// GoogleTest output.
struct CheckCase {
    const char* name;
    std::vector<rig::Fixture> fixtures;
    std::vector<rig::Problem> problems;
    friend void PrintTo(const CheckCase& c, std::ostream* out) { *out << c.name; }
};

using K = rig::ProblemKind;

// Channels are shared only within one universe: 1–4 and 5–8 touch without sharing. A fixture of 0
// channels with an address takes that channel, one of unknown footprint takes its start channel,
// and out-of-range fixtures take none. A shared run splits where its set of fixtures changes. In
// runsOfTheSameFixtures, channel 5 holds fixtures 1 and 2, channel 6 all three, and 7–10 fixtures
// 3 and 1. Indices count rows from 0; texts count them from 1.
const CheckCase kCases[] = {
    {"touchingButNotSharing", {makeFixture("1", 1, 1, 4), makeFixture("2", 1, 5, 4)}, {}},
    {"sharingOneChannel", {makeFixture("1", 1, 1, 5), makeFixture("2", 1, 5, 4)},
        {{K::SharedChannels, {0, 1}, "Fixtures 1 and 2 share channel 1.005"}}},
    {"sameChannelsOnOtherUniverses", {makeFixture("1", 1, 1, 8), makeFixture("2", 2, 1, 8)}, {}},
    {"footprintZeroWithAnAddressTakesIt", {makeFixture("1", 1, 1, 0), makeFixture("2", 1, 1, 4)},
        {{K::SharedChannels, {0, 1}, "Fixtures 1 and 2 share channel 1.001"}}},
    {"noAddressAndNoChannelsNeedsNone", {makeFixture("1", 1, 0, 0), makeFixture("2", 1, 1, 4)},
        {{K::NoChannels, {0}, "Fixture 1 has no channels: it needs no address"}}},
    // Were out-of-range fixtures placed, each pair would share its channels.
    {"outOfRangeFixturesShareNothing",
        {makeFixture("1", 1, 513, 4), makeFixture("2", 1, 513, 4), makeFixture("3", 0, 7, 2),
            makeFixture("4", 0, 7, 2), makeFixture("5", 1, 9, 600), makeFixture("6", 1, 9, 600)},
        {{K::AddressOutOfRange, {0}, "Fixture 1: address 513 is not within 1 to 512"},
            {K::AddressOutOfRange, {1}, "Fixture 2: address 513 is not within 1 to 512"},
            {K::UniverseOutOfRange, {2}, "Fixture 3: universe 0 is not within 1 to 63999"},
            {K::UniverseOutOfRange, {3}, "Fixture 4: universe 0 is not within 1 to 63999"},
            {K::FootprintOutOfRange, {4}, "Fixture 5: 600 channels is not within 0 to 512"},
            {K::FootprintOutOfRange, {5}, "Fixture 6: 600 channels is not within 0 to 512"}}},
    {"largestValuesDoNotOverflow",
        {makeFixture("1", 1, 2147483647, 512), makeFixture("2", 1, 500, 2147483647),
            makeFixture("3", 2147483647, 1, 1)},
        {{K::AddressOutOfRange, {0}, "Fixture 1: address 2147483647 is not within 1 to 512"},
            {K::FootprintOutOfRange, {1}, "Fixture 2: 2147483647 channels is not within 0 to 512"},
            {K::UniverseOutOfRange, {2}, "Fixture 3: universe 2147483647 is not within 1 to 63999"}}},
    {"unknownFootprintTakesItsStartChannel",
        {makeFixture("1", 3, 7, std::nullopt), makeFixture("2", 3, 7, std::nullopt),
            makeFixture("3", 3, 8, std::nullopt)},
        {{K::SharedChannels, {0, 1}, "Fixtures 1 and 2 share channel 3.007"}}},
    {"runsOfTheSameFixturesInRigOrder",
        {makeFixture("3", 1, 6, 10), makeFixture("1", 1, 1, 10), makeFixture("2", 1, 5, 2)},
        {{K::SharedChannels, {1, 2}, "Fixtures 1 and 2 share channel 1.005"},
            {K::SharedChannels, {0, 1, 2}, "Fixtures 3, 1 and 2 share channel 1.006"},
            {K::SharedChannels, {0, 1}, "Fixtures 3 and 1 share channels 1.007 to 1.010"}}},
    {"pastTheLastChannelStillSharesWithinTheUniverse", {makeFixture("1", 1, 510, 4), makeFixture("2", 1, 512, 1)},
        {{K::PastLastChannel, {0}, "Fixture 1 at address 510 with 4 channels runs past channel 512 (to 513)"},
            {K::SharedChannels, {0, 1}, "Fixtures 1 and 2 share channel 1.512"}}},
    {"lastChannelExactly", {makeFixture("1", 1, 509, 4)}, {}},
    {"outOfRange",
        {makeFixture("1", 0, 1, 1), makeFixture("2", 64000, 1, 1), makeFixture("3", 1, 0, 1),
            makeFixture("4", 1, 513, 1), makeFixture("5", 1, 1, 513), makeFixture("6", 1, 1, -2)},
        {{K::UniverseOutOfRange, {0}, "Fixture 1: universe 0 is not within 1 to 63999"},
            {K::UniverseOutOfRange, {1}, "Fixture 2: universe 64000 is not within 1 to 63999"},
            {K::AddressOutOfRange, {2}, "Fixture 3: address 0 is not within 1 to 512"},
            {K::AddressOutOfRange, {3}, "Fixture 4: address 513 is not within 1 to 512"},
            {K::FootprintOutOfRange, {4}, "Fixture 5: 513 channels is not within 0 to 512"},
            {K::FootprintOutOfRange, {5}, "Fixture 6: -2 channels is not within 0 to 512"}}},
    {"numberUsedTwice",
        {makeFixture("7", 1, 1, 1), makeFixture("5", 1, 2, 1), makeFixture("7", 1, 3, 1), makeFixture("", 1, 4, 1),
            makeFixture("", 1, 5, 1), makeFixture("7", 1, 6, 1)},
        {{K::NumberUsedTwice, {0, 2, 5}, "Fixture number 7 is used 3 times: rows 1, 3 and 6"}}},
};

class RigChecks : public testing::TestWithParam<CheckCase> { };

TEST_P(RigChecks, findsEachProblemWithItsFixtures)
{
    rig::Rig rig;
    rig.fixtures = GetParam().fixtures;
    EXPECT_EQ(rig::viewRig(rig).problems, GetParam().problems);
}

INSTANTIATE_TEST_SUITE_P(Rigs, RigChecks, testing::ValuesIn(kCases),
    [](const testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

// A missing number is replaced by the name and row, or by the row alone. The shared number 74 adds
// the row, while the unique 79 has none.
TEST(RigChecks, fixturesAreNamedByNumberAndNameAndByRowWhereTheNumberIsMissingOrShared)
{
    rig::Rig rig;
    rig.fixtures = {makeFixture("", 1, 1, 2, "Front wash"), makeFixture("", 1, 2, 2), makeFixture("74", 2, 74, 1, "Mac"),
        makeFixture("74", 2, 74, 1, "Clamp"), makeFixture("79", 2, 74, 1, "Iris")};
    const std::vector<rig::Problem> problems = rig::viewRig(rig).problems;
    std::vector<std::string> texts;
    for (const rig::Problem& problem : problems)
        texts.push_back(problem.text);
    EXPECT_EQ(texts,
        (std::vector<std::string>{"Fixtures \"Front wash\" (row 1) and row 2 share channel 1.002",
            "Fixtures 74 \"Mac\" (row 3), 74 \"Clamp\" (row 4) and 79 \"Iris\" share channel 2.074",
            "Fixture number 74 is used 2 times: rows 3 and 4"}));
}

// 2000 fixtures on channels 100 to 102 yield a single problem that carries all 2000 indices but
// names only three of them.
TEST(RigChecks, manyFixturesOnOneChannelAreOneProblem)
{
    rig::Rig rig;
    for (int i = 0; i < 2000; ++i)
        rig.fixtures.push_back(makeFixture(std::to_string(i + 1), 4, 100, 3));
    const std::vector<rig::Problem> problems = rig::viewRig(rig).problems;
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].fixtures.size(), 2000u);
    EXPECT_EQ(problems[0].text, "Fixtures 1, 2, 3 and 1,997 more share channels 4.100 to 4.102");
}

// Up to four fixtures are all named. From five on, three are named and the rest are counted, with
// a thousands separator.
TEST(RigChecks, aProblemNamesAFewFixturesAndCountsTheRest)
{
    struct Row {
        int fixtures;
        const char* shared;
        const char* number;
    };
    const Row rows[] = {
        {2, "Fixtures 1 and 2 share channel 1.001", "Fixture number 1 is used 2 times: rows 1 and 2"},
        {4, "Fixtures 1, 2, 3 and 4 share channel 1.001", "Fixture number 1 is used 4 times: rows 1, 2, 3 and 4"},
        {5, "Fixtures 1, 2, 3 and 2 more share channel 1.001",
            "Fixture number 1 is used 5 times: rows 1, 2, 3 and 2 more"},
        {4000, "Fixtures 1, 2, 3 and 3,997 more share channel 1.001",
            "Fixture number 1 is used 4,000 times: rows 1, 2, 3 and 3,997 more"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.fixtures);
        rig::Rig shared;
        rig::Rig numbered;
        for (int i = 0; i < row.fixtures; ++i) {
            shared.fixtures.push_back(makeFixture(std::to_string(i + 1), 1, 1, 1));
            // Numbered rigs spread their fixtures one channel each over universes of 512, so
            // nothing is shared and the repeated number 1 is the only problem.
            numbered.fixtures.push_back(makeFixture("1", i / 512 + 1, i % 512 + 1, 1));
        }
        const std::vector<rig::Problem> sharing = rig::viewRig(shared).problems;
        ASSERT_EQ(sharing.size(), 1u);
        EXPECT_EQ(sharing[0].text, row.shared);
        EXPECT_EQ(sharing[0].fixtures.size(), static_cast<std::size_t>(row.fixtures));
        const std::vector<rig::Problem> numbers = rig::viewRig(numbered).problems;
        ASSERT_EQ(numbers.size(), 1u);
        EXPECT_EQ(numbers[0].text, row.number);
    }
}

// A fixture naming its profile, with its type and mode.
rig::Fixture profiled(std::string number, int address, std::optional<int> footprint, std::string profile,
    std::string type = {}, std::string mode = {})
{
    // Every profiled fixture is on universe 1 with no name.
    rig::Fixture f = makeFixture(std::move(number), 1, address, footprint, {}, std::move(type));
    f.profile = std::move(profile);
    f.mode = std::move(mode);
    return f;
}

// The built-in profiles and the user's "Spot" (switch 10 held OFF), taken by
// fixtures of type "Spot 575" that name no profile.
std::vector<rig::DipProfile> profilesWithSpot()
{
    std::vector<rig::DipProfile> profiles = rig::builtInProfiles();
    // A single-profile text: 10 switches with switch 10 held OFF, listed for the types Wash 300
    // and Spot 575.
    const rig::ProfilesFile file
        = rig::parseProfiles("[Spot]\nSwitches=10\nFixed.10=OFF: DMX\nTypes=Wash 300; Spot 575\n");
    // The profile must parse cleanly, so that the cases below run against the profile as written.
    EXPECT_EQ(file.problems, std::vector<std::string>{});
    profiles.insert(profiles.end(), file.profiles.begin(), file.profiles.end());
    return profiles;
}

// Profile names match without case or outer blanks. A fixture naming no profile takes the one that
// lists its type, and a named profile comes before its type. A profile chosen by mode needs one of
// its own modes. Fixtures out of range, or with neither channels nor an address, get only that
// problem. A fixture with an address and 0 channels is still checked against its profile.
const CheckCase kProfileCases[] = {
    {"addressPastTheAddressSwitches", {profiled("1", 512, 1, "9-way 10 ON"), profiled("2", 511, 1, "9-way 10 ON")},
        {{K::NotOnSwitches, {0}, "Fixture 1: address 512 needs switch 10, which is fixed ON"}}},
    {"unknownProfile", {profiled("1", 1, 1, "Nope")},
        {{K::UnknownProfile, {0}, "Fixture 1: profile \"Nope\" is unknown"}}},
    {"nameMatchesWithoutCaseOrBlanks", {profiled("1", 512, 1, " 9-WAY 10 on ")},
        {{K::NotOnSwitches, {0}, "Fixture 1: address 512 needs switch 10, which is fixed ON"}}},
    {"typeTakesItsProfileWhereNoneIsNamed", {profiled("1", 512, 1, "", "spot 575"), profiled("2", 256, 1, "", "Mac")},
        {{K::NotOnSwitches, {0}, "Fixture 1: address 512 needs switch 10, which is fixed OFF"}}},
    {"namedProfileBeforeTheTypes", {profiled("1", 512, 1, "10-way", "Spot 575")}, {}},
    {"modeTheProfileNeeds",
        {profiled("1", 1, 1, "12-way by mode"), profiled("2", 2, 1, "12-way by mode", "", "5"),
            profiled("3", 511, 1, "12-way by mode", "", "4")},
        {{K::NotOnSwitches, {0}, "Fixture 1: the profile \"12-way by mode\" needs a mode: 1, 2, 3, 4"},
            {K::NotOnSwitches, {1}, "Fixture 2: mode \"5\" is not one of the profile's modes: 1, 2, 3, 4"}}},
    {"addressZeroBasedProfileCannotShow",
        {profiled("1", 1, 1, "10-way from 0"), profiled("2", 512, 1, "10-way from 0")}, {}},
    // Fixtures with no address to set are not checked against their profile;
    // one with an address and no channels is.
    {"outOfRangeOrNoChannelsOnlyOnce",
        {profiled("1", 513, 1, "9-way 10 ON"), profiled("2", 0, 0, "9-way 10 ON"), profiled("3", 512, 0, "9-way 10 ON")},
        {{K::AddressOutOfRange, {0}, "Fixture 1: address 513 is not within 1 to 512"},
            {K::NoChannels, {1}, "Fixture 2 has no channels: it needs no address"},
            {K::NotOnSwitches, {2}, "Fixture 3: address 512 needs switch 10, which is fixed ON"}}},
};

class RigProfileChecks : public testing::TestWithParam<CheckCase> { };

TEST_P(RigProfileChecks, checksEachFixtureAgainstTheProfileItTakes)
{
    rig::Rig rig;
    rig.fixtures = GetParam().fixtures;
    const std::vector<rig::DipProfile> profiles = profilesWithSpot();
    EXPECT_EQ(rig::viewRig(rig, profiles).problems, GetParam().problems);
}

INSTANTIATE_TEST_SUITE_P(Rigs, RigProfileChecks, testing::ValuesIn(kProfileCases),
    [](const testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

// Definitions are matched to fixtures by index. Fixture 12's 14 channels differ from the defined
// 20, which is a problem. Fixture 13 agrees, fixture 14's unknown footprint is not compared, and
// fixture 15 has no definition.
TEST(RigChecks, aKnownFootprintOtherThanTheDefinitionsIsAProblem)
{
    rig::Rig rig;
    rig.fixtures = {makeFixture("12", 1, 1, 14), makeFixture("13", 1, 21, 20), makeFixture("14", 1, 41, std::nullopt),
        makeFixture("15", 1, 61, 3)};
    const std::optional<rig::DefinedFootprint> defined[] = {
        rig::DefinedFootprint{"Martin MAC Aura Extended", 20},
        rig::DefinedFootprint{"Martin MAC Aura Extended", 20},
        rig::DefinedFootprint{"Martin MAC Aura Extended", 20},
        std::nullopt,
    };
    const std::vector<rig::Problem> expected
        = {{K::FootprintDisagrees, {0}, "Fixture 12: 14 channels in the rig, 20 in Martin MAC Aura Extended"}};
    EXPECT_EQ(rig::viewRig(rig, rig::builtInProfiles(), {}, defined).problems, expected);
}

// A scene fixture on two DMX breaks takes a row per break, both with its
// number; only the first break has a defined footprint (matchRig).
TEST(RigChecks, theBreaksOfOneSceneFixtureShareItsNumber)
{
    const auto row = [](int address, int footprint, std::string id, int dmxBreak) {
        rig::Fixture fixture = makeFixture("1", 1, address, footprint, "Bar Pixel");
        fixture.source = {std::move(id), dmxBreak};
        return fixture;
    };
    rig::Rig rig;
    // Rows 1 and 2 are breaks 0 and 1 of uuid-a. Row 3 is a different scene fixture that also uses
    // number 1, and it has 1 channel against 6 defined. Row 2 has no definition, so its single
    // channel is not compared.
    rig.fixtures = {row(1, 6, "uuid-a", 0), row(20, 1, "uuid-a", 1), row(40, 1, "uuid-b", 0)};
    const std::optional<rig::DefinedFootprint> defined[] = {
        rig::DefinedFootprint{"Bar Pixel", 6}, std::nullopt, rig::DefinedFootprint{"Bar Pixel", 6}};
    std::vector<std::string> texts;
    for (const rig::Problem& problem : rig::viewRig(rig, rig::builtInProfiles(), {}, defined).problems)
        texts.push_back(problem.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"Fixture 1 \"Bar Pixel\" (row 3): 1 channel in the rig, 6 in Bar Pixel",
                         "Fixture number 1 is used 3 times: rows 1, 2 and 3"}));

    // With only the two breaks of one scene fixture left, their shared number raises nothing.
    rig.fixtures.pop_back();
    EXPECT_TRUE(rig::viewRig(rig, rig::builtInProfiles(), {}, defined).problems.empty());
}

}  // namespace
