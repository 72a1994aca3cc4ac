/*
 * Checks patchPlan, which groups a rig's fixtures by universe in ascending order and sorts each
 * universe's rows by address. It maps every channel to how many fixtures take it and in whose
 * colour. It also gives each row the problems that name its fixture.
 */
#include "rig/patch_plan.h"


#include "support/rig_fixture.h"

#include <gtest/gtest.h>

namespace {

rig::Fixture fixture(const std::string& number, int universe, int address, std::optional<int> footprint)
{
    // Each fixture gets its own type, "T" plus its number, so each has a distinct type colour.
    return tests::makeFixture(number, universe, address, footprint, {}, "T" + number);
}

TEST(PatchPlan, universesAscendingRowsByAddressAndChannelsTaken)
{
    rig::Rig rig;
    rig.fixtures = {fixture("1", 2, 10, 4), fixture("2", 1, 510, 4), fixture("3", 2, 1, 10), fixture("4", 2, 13, 0),
        fixture("5", 2, 600, 1)};
    const rig::RigView view = rig::viewRig(rig);
    const std::vector<rig::UniversePatch> plan = rig::patchPlan(rig, view);
    ASSERT_EQ(plan.size(), 2u);
    EXPECT_EQ(plan[0].universe, 1);
    EXPECT_EQ(plan[1].universe, 2);
    ASSERT_EQ(plan[1].rows.size(), 4u);
    // Rows hold the fixture's index in rig.fixtures. In universe 2 the addresses 1, 10, 13 and 600
    // give indices 2, 0, 3 and 4, and address 600 is still listed, last.
    EXPECT_EQ(plan[1].rows[0].fixture, 2u);
    EXPECT_EQ(plan[1].rows[1].fixture, 0u);
    EXPECT_EQ(plan[1].rows[2].fixture, 3u);
    EXPECT_EQ(plan[1].rows[3].fixture, 4u);

    // Indexed like rig.fixtures; the entry for the second fixture is not used.
    const std::vector<types::Rgb> colours = {rig::typeColour("T1"), {}, rig::typeColour("T3")};
    const auto& u2 = plan[1].channels;
    // Fixture 3 takes 1 .. 10, fixture 1 takes 10 .. 13: channel 10 is shared.
    EXPECT_EQ(u2[0], (rig::ChannelUse{1, colours[2]}));
    // channels is indexed from 0, so u2[9] is channel 10. It is taken by fixture 3 (1 to 10) and
    // fixture 1 (10 to 13), and this shared channel keeps fixture 3's colour.
    EXPECT_EQ(u2[8], (rig::ChannelUse{1, colours[2]}));
    EXPECT_EQ(u2[9], (rig::ChannelUse{2, colours[2]}));
    EXPECT_EQ(u2[10], (rig::ChannelUse{1, colours[0]}));
    EXPECT_EQ(u2[12], (rig::ChannelUse{2, colours[0]}));  // footprint 0 at 13 takes its address
    EXPECT_EQ(u2[13].fixtures, 0);
    int taken = 0;
    for (const rig::ChannelUse& use : u2)
        taken += use.fixtures;
    // Fixture 3 takes 10 channels, fixture 1 takes 4 and fixture 4 takes 1 at its address. Fixture
    // 5 at 600 takes none, so the total is 15.
    EXPECT_EQ(taken, 15);
    // Past 512: only 510 .. 512 are taken.
    EXPECT_EQ(plan[0].channels[508].fixtures, 0);
    // Fixture 2 at 510 with 4 channels takes 510, 511 and 512 only; index 508 is channel 509.
    EXPECT_EQ(plan[0].channels[509].fixtures, 1);
    EXPECT_EQ(plan[0].channels[511].fixtures, 1);

    // Each row carries the problems that name its fixture.
    EXPECT_EQ(plan[1].rows[0].problems, std::vector<std::string>{"Fixtures 1 and 3 share channel 2.010"});
    // A shared channel is named as universe.address, with the address in three digits.
    EXPECT_EQ(plan[1].rows[2].problems, std::vector<std::string>{"Fixtures 1 and 4 share channel 2.013"});
    EXPECT_EQ(plan[1].rows[3].problems, std::vector<std::string>{"Fixture 5: address 600 is not within 1 to 512"});
    EXPECT_EQ(plan[0].rows[0].problems.size(), 1u);
}

}  // namespace
