#include "rig/checks.h"

#include "profiles/profile_file.h"

#include "support/rig_fixture.h"

#include <gtest/gtest.h>

namespace {

using tests::makeFixture;

struct CheckCase {
    const char* name;
    std::vector<rig::Fixture> fixtures;
    std::vector<rig::Problem> problems;
    friend void PrintTo(const CheckCase& c, std::ostream* out) { *out << c.name; }
};

using K = rig::ProblemKind;

const CheckCase kCases[] = {
    {"touchingButNotSharing", {makeFixture("1", 1, 1, 4), makeFixture("2", 1, 5, 4)}, {}},
    {"sharingOneChannel", {makeFixture("1", 1, 1, 5), makeFixture("2", 1, 5, 4)},
        {{K::SharedChannels, {0, 1}, "Fixtures 1 and 2 share channel 1.005"}}},
    {"sameChannelsOnOtherUniverses", {makeFixture("1", 1, 1, 8), makeFixture("2", 2, 1, 8)}, {}},
    {"footprintZeroTakesNoChannel", {makeFixture("1", 1, 1, 0), makeFixture("2", 1, 1, 4)},
        {{K::NoChannels, {0}, "Fixture 1 has no channels: it needs no address"}}},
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
        {{K::NumberUsedTwice, {0, 2, 5}, "Fixture number 7 is used 3 times: #1, #3, #6"}}},
};

class RigChecks : public testing::TestWithParam<CheckCase> { };

TEST_P(RigChecks, findsEachProblemWithItsFixtures)
{
    rig::Rig rig;
    rig.fixtures = GetParam().fixtures;
    EXPECT_EQ(rig::checkRig(rig), GetParam().problems);
}

INSTANTIATE_TEST_SUITE_P(Rigs, RigChecks, testing::ValuesIn(kCases),
    [](const testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

TEST(RigChecks, fixtureWithoutNumberIsNamedByNameOrPlace)
{
    rig::Rig rig;
    rig.fixtures = {makeFixture("", 1, 1, 2), makeFixture("", 1, 2, 2)};
    rig.fixtures[0].name = "Front wash";
    ASSERT_EQ(rig::checkRig(rig).size(), 1u);
    EXPECT_EQ(rig::checkRig(rig)[0].text, "Fixtures \"Front wash\" and #2 share channel 1.002");
}

TEST(RigChecks, manyFixturesOnOneChannelAreOneProblem)
{
    rig::Rig rig;
    for (int i = 0; i < 2000; ++i)
        rig.fixtures.push_back(makeFixture(std::to_string(i + 1), 4, 100, 3));
    const std::vector<rig::Problem> problems = rig::checkRig(rig);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].fixtures.size(), 2000u);
    EXPECT_TRUE(problems[0].text.ends_with(" and 2000 share channels 4.100 to 4.102"));
}

// A fixture naming its profile, with its type and mode.
rig::Fixture profiled(std::string number, int address, std::optional<int> footprint, std::string profile,
    std::string type = {}, std::string mode = {})
{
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
    const rig::ProfilesFile file
        = rig::parseProfiles("[Spot]\nSwitches=10\nFixed.10=OFF: DMX\nTypes=Wash 300; Spot 575\n");
    EXPECT_EQ(file.problems, std::vector<std::string>{});
    profiles.insert(profiles.end(), file.profiles.begin(), file.profiles.end());
    return profiles;
}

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
    // Fixtures with no address to set are not checked against their profile.
    {"outOfRangeOrNoChannelsOnlyOnce", {profiled("1", 513, 1, "9-way 10 ON"), profiled("2", 512, 0, "9-way 10 ON")},
        {{K::AddressOutOfRange, {0}, "Fixture 1: address 513 is not within 1 to 512"},
            {K::NoChannels, {1}, "Fixture 2 has no channels: it needs no address"}}},
};

class RigProfileChecks : public testing::TestWithParam<CheckCase> { };

TEST_P(RigProfileChecks, checksEachFixtureAgainstTheProfileItTakes)
{
    rig::Rig rig;
    rig.fixtures = GetParam().fixtures;
    EXPECT_EQ(rig::checkRig(rig, profilesWithSpot()), GetParam().problems);
}

INSTANTIATE_TEST_SUITE_P(Rigs, RigProfileChecks, testing::ValuesIn(kProfileCases),
    [](const testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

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
    EXPECT_EQ(rig::checkRig(rig, rig::builtInProfiles(), defined), expected);
}

}  // namespace
