#include "rig/checks.h"

#include <gtest/gtest.h>

namespace {

rig::Fixture fixture(std::string number, int universe, int address, std::optional<int> footprint)
{
    rig::Fixture f;
    f.number = std::move(number);
    f.universe = universe;
    f.address = address;
    f.footprint = footprint;
    return f;
}

struct CheckCase {
    const char* name;
    std::vector<rig::Fixture> fixtures;
    std::vector<rig::Problem> problems;
};

using K = rig::ProblemKind;

const CheckCase kCases[] = {
    {"touchingButNotSharing", {fixture("1", 1, 1, 4), fixture("2", 1, 5, 4)}, {}},
    {"sharingOneChannel", {fixture("1", 1, 1, 5), fixture("2", 1, 5, 4)},
        {{K::SharedChannels, {0, 1}, "Fixtures 1 and 2 share channel 1.005"}}},
    {"sameChannelsOnOtherUniverses", {fixture("1", 1, 1, 8), fixture("2", 2, 1, 8)}, {}},
    {"footprintZeroTakesNoChannel", {fixture("1", 1, 1, 0), fixture("2", 1, 1, 4)},
        {{K::NoChannels, {0}, "Fixture 1 has no channels: it needs no address"}}},
    {"unknownFootprintTakesItsStartChannel",
        {fixture("1", 3, 7, std::nullopt), fixture("2", 3, 7, std::nullopt), fixture("3", 3, 8, std::nullopt)},
        {{K::SharedChannels, {0, 1}, "Fixtures 1 and 2 share channel 3.007"}}},
    {"runsOfTheSameFixturesInRigOrder", {fixture("3", 1, 6, 10), fixture("1", 1, 1, 10), fixture("2", 1, 5, 2)},
        {{K::SharedChannels, {1, 2}, "Fixtures 1 and 2 share channel 1.005"},
            {K::SharedChannels, {0, 1, 2}, "Fixtures 3, 1 and 2 share channel 1.006"},
            {K::SharedChannels, {0, 1}, "Fixtures 3 and 1 share channels 1.007 to 1.010"}}},
    {"pastTheLastChannelStillSharesWithinTheUniverse", {fixture("1", 1, 510, 4), fixture("2", 1, 512, 1)},
        {{K::PastLastChannel, {0}, "Fixture 1 at address 510 with 4 channels runs past channel 512 (to 513)"},
            {K::SharedChannels, {0, 1}, "Fixtures 1 and 2 share channel 1.512"}}},
    {"lastChannelExactly", {fixture("1", 1, 509, 4)}, {}},
    {"outOfRange",
        {fixture("1", 0, 1, 1), fixture("2", 64000, 1, 1), fixture("3", 1, 0, 1), fixture("4", 1, 513, 1),
            fixture("5", 1, 1, 513), fixture("6", 1, 1, -2)},
        {{K::UniverseOutOfRange, {0}, "Fixture 1: universe 0 is not within 1 to 63999"},
            {K::UniverseOutOfRange, {1}, "Fixture 2: universe 64000 is not within 1 to 63999"},
            {K::AddressOutOfRange, {2}, "Fixture 3: address 0 is not within 1 to 512"},
            {K::AddressOutOfRange, {3}, "Fixture 4: address 513 is not within 1 to 512"},
            {K::FootprintOutOfRange, {4}, "Fixture 5: 513 channels is not within 0 to 512"},
            {K::FootprintOutOfRange, {5}, "Fixture 6: -2 channels is not within 0 to 512"}}},
    {"numberUsedTwice",
        {fixture("7", 1, 1, 1), fixture("5", 1, 2, 1), fixture("7", 1, 3, 1), fixture("", 1, 4, 1),
            fixture("", 1, 5, 1), fixture("7", 1, 6, 1)},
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
    rig.fixtures = {fixture("", 1, 1, 2), fixture("", 1, 2, 2)};
    rig.fixtures[0].name = "Front wash";
    ASSERT_EQ(rig::checkRig(rig).size(), 1u);
    EXPECT_EQ(rig::checkRig(rig)[0].text, "Fixtures \"Front wash\" and #2 share channel 1.002");
}

TEST(RigChecks, manyFixturesOnOneChannelAreOneProblem)
{
    rig::Rig rig;
    for (int i = 0; i < 2000; ++i)
        rig.fixtures.push_back(fixture(std::to_string(i + 1), 4, 100, 3));
    const std::vector<rig::Problem> problems = rig::checkRig(rig);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].fixtures.size(), 2000u);
    EXPECT_TRUE(problems[0].text.ends_with(" and 2000 share channels 4.100 to 4.102"));
}

}  // namespace
