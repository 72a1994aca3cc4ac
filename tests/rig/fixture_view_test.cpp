/*
 * Checks viewFixtures, which turns each fixture of a rig into a view. A view holds whether and
 * where the fixture is placed, its first and last channel, and its DIP switch row under the
 * profile in force. It also records where that profile came from, a readable reference and a
 * colour. A parameterised table covers placement, where the view and whyNotPlaced must give the
 * same reason. The later tests pass their own profile list or chosen colours.
 */
#include "rig/fixture_view.h"

#include "support/rig_fixture.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using tests::makeFixture;

// The 10-way profile's switches with the given ones ON: every switch carries an address bit.
types::SwitchRow tenWay(std::initializer_list<int> on)
{
    // Ten switches, all address switches and all OFF. The numbers given count from 1, hence n - 1.
    types::SwitchRow row{std::vector<types::SwitchState>(10, {types::SwitchRole::Address, false}), "ON"};
    for (const int n : on)
        row.switches[static_cast<std::size_t>(n - 1)].on = true;
    return row;
}

// A case that is not placed expects first and last channel 0 and no switch row.
struct PlaceCase {
    const char* name;
    rig::Fixture fixture;
    std::string notPlaced;  // empty: placed
    int first;
    int last;
    std::optional<types::SwitchRow> switches;
};

// Switch n carries 2 to the power n - 1, so address 10 = 2 + 8 sets switches 2 and 4, and 100 = 4
// + 32 + 64 sets 3, 6 and 7. 510 sets 2 to 9, and 512 sets 10 alone. An unknown footprint counts
// as one channel, and a run past 512 is still placed. Universes 1 to 63999, addresses 1 to 512 and
// footprints 0 to 512 are accepted. With footprint 0, address 0 gives "needs no address" instead
// of an address fault.
const PlaceCase kPlaceCases[] = {
    {"fourChannels", makeFixture("1", 1, 10, 4), "", 10, 13, tenWay({2, 4})},
    {"unknownFootprintIsOneChannel", makeFixture("1", 2, 100, std::nullopt), "", 100, 100, tenWay({3, 6, 7})},
    {"footprintZeroWithAnAddressTakesIt", makeFixture("1", 1, 100, 0), "", 100, 100, tenWay({3, 6, 7})},
    {"runsPastTheLastChannel", makeFixture("1", 1, 510, 4), "", 510, 513, tenWay({2, 3, 4, 5, 6, 7, 8, 9})},
    {"lastAddressLastUniverse", makeFixture("1", 63999, 512, 1), "", 512, 512, tenWay({10})},
    {"noAddressNoChannels", makeFixture("1", 1, 0, 0), "needs no address", 0, 0, std::nullopt},
    {"addressZero", makeFixture("1", 1, 0, 4), "address 0", 0, 0, std::nullopt},
    {"addressPastTheUniverse", makeFixture("1", 1, 513, std::nullopt), "address 513", 0, 0, std::nullopt},
    {"universeZero", makeFixture("1", 0, 1, 1), "universe 0", 0, 0, std::nullopt},
    {"universePastTheLast", makeFixture("1", 64000, 1, 1), "universe 64000", 0, 0, std::nullopt},
    {"negativeFootprint", makeFixture("1", 1, 1, -2), "-2 channels", 0, 0, std::nullopt},
    {"footprintPastAUniverse", makeFixture("1", 1, 1, 513), "513 channels", 0, 0, std::nullopt},
    {"largestAddress", makeFixture("1", 1, INT_MAX, 512), "address 2147483647", 0, 0, std::nullopt},
    {"largestFootprint", makeFixture("1", 1, 500, INT_MAX), "2147483647 channels", 0, 0, std::nullopt},
};

class FixtureViewPlacement : public testing::TestWithParam<PlaceCase> { };

// With no profile list the view must use the default profile. Its reason for having no switches is
// the same text as its reason for not being placed.
TEST_P(FixtureViewPlacement, placesEachFixtureByOneRule)
{
    const PlaceCase& c = GetParam();
    rig::Rig rig;
    rig.fixtures = {c.fixture};
    const std::vector<rig::FixtureView> views = rig::viewFixtures(rig);
    ASSERT_EQ(views.size(), 1u);
    const rig::FixtureView& view = views[0];
    EXPECT_EQ(view.placed, c.notPlaced.empty());
    EXPECT_EQ(view.notPlaced, c.notPlaced);
    EXPECT_EQ(rig::whyNotPlaced(c.fixture), c.notPlaced);
    EXPECT_EQ(view.firstChannel, c.first);
    EXPECT_EQ(view.lastChannel, c.last);
    EXPECT_EQ(view.switches, c.switches);
    EXPECT_EQ(view.noSwitches, c.notPlaced);
    EXPECT_EQ(view.profileFrom, rig::ProfileSource::Default);
}

// Each instance is named after its case.
INSTANTIATE_TEST_SUITE_P(Fixtures, FixtureViewPlacement, testing::ValuesIn(kPlaceCases),
    [](const testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

TEST(FixtureView, profileInForceFromWhereAndWhyNoSwitches)
{
    std::vector<rig::DipProfile> profiles = rig::builtInProfiles();
    // Wash is the 9-way 10 OFF profile bound to type Aura, so switch 10 is a fixed OFF switch for
    // Aura fixtures.
    rig::DipProfile wash = *rig::findProfile(profiles, "9-way 10 OFF");
    wash.name = "Wash";
    wash.types = {"Aura"};
    profiles.push_back(wash);
    rig::Rig rig;
    // The type " aura " finds Wash although case and spaces differ.
    rig.fixtures = {makeFixture("1", 1, 5, 1, {}, " aura "), makeFixture("2", 1, 512, 1, {}, "Aura"),
        makeFixture("3", 1, 5, 1, {}, "Mac"), makeFixture("4", 1, 5, 1)};
    // A profile named on the fixture is matched without regard to case and is taken over the
    // profile of its type.
    rig.fixtures[2].profile = "9-WAY 10 on";
    rig.fixtures[3].profile = "Nope";
    const std::vector<rig::FixtureView> views = rig::viewFixtures(rig, profiles);

    // The view points at the element of the list passed in, so that list must outlive the views
    // and must not reallocate while they are used.
    EXPECT_EQ(views[0].profile, &profiles.back());
    EXPECT_EQ(views[0].profileFrom, rig::ProfileSource::Type);
    ASSERT_TRUE(views[0].switches);
    EXPECT_EQ(views[0].switches->switches[9], (types::SwitchState{types::SwitchRole::Fixed, false}));

    EXPECT_EQ(views[1].switches, std::nullopt);
    // Address 512 needs switch 10, which Wash holds fixed OFF, so this fixture gets no switch row
    // and the view says why.
    EXPECT_EQ(views[1].noSwitches, "address 512 needs switch 10, which is fixed OFF");

    EXPECT_EQ(views[2].profile, rig::findProfile(profiles, "9-way 10 ON"));
    EXPECT_EQ(views[2].profileFrom, rig::ProfileSource::Named);

    EXPECT_EQ(views[3].profile, nullptr);
    EXPECT_EQ(views[3].profileFrom, rig::ProfileSource::Unknown);
    // An unknown profile name gives no profile, and the same text explains both the profile and
    // the missing switches.
    EXPECT_EQ(views[3].profileProblem, "profile \"Nope\" is unknown");
    EXPECT_EQ(views[3].noSwitches, "profile \"Nope\" is unknown");
}

// A reference is the number followed by the quoted name. "(row N)", counting rows from 1, is added
// where the number is empty or shared, as for both fixtures numbered 74. A row with neither number
// nor name is just "row 5". Control characters are written as \xHH in upper-case hex, so ESC
// becomes \x1B and a line break becomes \x0A.
TEST(FixtureView, referencesNameNumberAndNameAndTheRowWhereTheNumberIsMissingOrShared)
{
    rig::Rig rig;
    rig.fixtures = {makeFixture("12", 1, 1, 1, "Front wash"), makeFixture("74", 1, 2, 1, "Mac"),
        makeFixture("74", 1, 3, 1, "Clamp"), makeFixture("", 1, 4, 1, "Hazer"), makeFixture("", 1, 5, 1),
        makeFixture("26", 1, 6, 1), makeFixture("7\x1b]0;x", 1, 7, 1, "a\nb")};
    std::vector<std::string> references;
    for (const rig::FixtureView& view : rig::viewFixtures(rig))
        references.push_back(view.reference);
    EXPECT_EQ(references,
        (std::vector<std::string>{"12 \"Front wash\"", "74 \"Mac\" (row 2)", "74 \"Clamp\" (row 3)",
            "\"Hazer\" (row 4)", "row 5", "26", "7\\x1B]0;x \"a\\x0Ab\""}));
}

TEST(FixtureView, colourIsTheFixturesOwnElseItsTypesAndNeverDependsOnOtherFixtures)
{
    rig::Rig rig;
    rig.fixtures = {makeFixture("1", 1, 1, 1, {}, "Mac"), makeFixture("2", 1, 2, 1, {}, "Aura"),
        makeFixture("3", 1, 3, 1, {}, "Mac")};
    rig.fixtures[2].colour = types::Rgb{1, 2, 3};
    // Collects the colour of every view, using the built-in profiles and the chosen colours given.
    const auto colours = [](const rig::Rig& r, const rig::ChosenColours& chosen = {}) {
        std::vector<types::Rgb> all;
        for (const rig::FixtureView& view : rig::viewFixtures(r, rig::builtInProfiles(), chosen))
            all.push_back(view.colour);
        return all;
    };
    const std::vector<types::Rgb> before = colours(rig);
    // Fixtures without a colour of their own take their type's colour, while the third keeps its
    // own.
    EXPECT_EQ(before, (std::vector<types::Rgb>{rig::typeColour("Mac"), rig::typeColour("Aura"), {1, 2, 3}}));

    rig::Rig reordered = rig;
    std::swap(reordered.fixtures[0], reordered.fixtures[1]);
    // Swapping the first two and making the third a Dimmer changes the rig around the Mac and Aura
    // fixtures. Each must keep its colour, now at the other index.
    reordered.fixtures[2].type = "Dimmer";
    EXPECT_EQ(colours(reordered)[1], before[0]);
    EXPECT_EQ(colours(reordered)[0], before[1]);

    // A chosen colour for type "mac" replaces the type colour of the "Mac" fixture, so the key is
    // matched without regard to case.
    EXPECT_EQ(colours(rig, {{"mac", types::Rgb{9, 9, 9}}})[0], (types::Rgb{9, 9, 9}));
}

}  // namespace
