/*
 * Tests how a rig becomes fixture labels. A rig built from the local `fixture` helper goes through
 * `rig::viewFixtures` and then `rig::rigLabels` in a chosen order. The tests check captions,
 * address switch rows, colours, which fixtures get no label and how that is worded, the three
 * label orders, and how `rig::runFixtures` lays out a run of fixtures. Each test builds its own
 * `rig::Rig`, so no state passes between tests.
 */
#include "rig/rig_labels.h"
#include "rig/run_fixtures.h"

#include "support/rig_fixture.h"

#include <gtest/gtest.h>

namespace {

// Takes arguments in the order the tests read best (number, name, type, universe, address) and
// passes them to `tests::makeFixture` in its own order, with a fixed 1 between address and name.
rig::Fixture fixture(std::string number, std::string name, std::string type, int universe, int address)
{
    return tests::makeFixture(std::move(number), universe, address, 1, std::move(name), std::move(type));
}

// The views come from the same rig, so each label's fixture index points back into `rig.fixtures`.
// The default `Rig` order keeps the fixtures as listed.
std::vector<rig::FixtureLabel> labelsOf(const rig::Rig& rig, rig::LabelOrder order = rig::LabelOrder::Rig)
{
    return rig::rigLabels(rig, rig::viewFixtures(rig), order);
}

// Keeps only the caption text, so whole label lists can be compared as plain string vectors.
std::vector<std::string> captions(const std::vector<rig::FixtureLabel>& labels)
{
    std::vector<std::string> texts;
    for (const rig::FixtureLabel& label : labels)
        texts.push_back(label.caption);
    return texts;
}

// The caption is `ADR=`, the address padded to three digits, two spaces, the name (or the type
// when the name is empty), and the number padded to three digits. For example "7" with no name and
// type "Wash" at 512 gives `ADR=512  Wash 007`.
TEST(RigLabels, captionCarriesTheUniverseOnlyWhenTheRigHasSeveral)
{
    rig::Rig one;
    one.fixtures = {fixture("12", "Spot", "Mac", 1, 45), fixture("7", "", "Wash", 1, 512)};
    EXPECT_EQ(captions(labelsOf(one)),
        (std::vector<std::string>{"ADR=045  Spot 012", "ADR=512  Wash 007"}));
    // Moving only the second fixture to universe 2 makes both captions carry the `universe.`
    // prefix, because the rig now has two universes.
    rig::Rig two = one;
    two.fixtures[1].universe = 2;
    EXPECT_EQ(captions(labelsOf(two)),
        (std::vector<std::string>{"ADR=1.045  Spot 012", "ADR=2.512  Wash 007"}));
}

// A number that is not a small whole number is left as written: "1001" has four digits, "12.1" is
// not whole, and an empty number leaves a trailing space after the name.
TEST(RigLabels, numbersThatAreNoSmallWholeNumberStandAsWritten)
{
    rig::Rig rig;
    rig.fixtures = {fixture("1001", "A", "", 1, 1), fixture("12.1", "B", "", 1, 2), fixture("", "C", "", 1, 3)};
    EXPECT_EQ(captions(labelsOf(rig)),
        (std::vector<std::string>{"ADR=001  A 1001", "ADR=002  B 12.1", "ADR=003  C "}));
}

// The 10-way switches of an address, worked out by hand: switch n carries 2^(n-1).
std::vector<bool> onOf(const types::SwitchRow& row)
{
    // Keeps only the on/off states, so a row compares directly with a hand-written vector. The
    // switch roles are checked separately.
    std::vector<bool> on;
    for (const types::SwitchState& state : row.switches)
        on.push_back(state.on);
    return on;
}

// All four fixtures are in universe 3, and the switches still encode the plain address 510, 511,
// 512 or 1, not an address offset by the universe. Every switch carries the `Address` role.
TEST(RigLabels, switchesShowTheAddressWithinItsUniverseAndEveryAddressGetsALabel)
{
    rig::Rig rig;
    rig.fixtures = {fixture("1", "A", "", 3, 510), fixture("2", "B", "", 3, 511), fixture("3", "C", "", 3, 512),
        fixture("4", "D", "", 3, 1)};
    const std::vector<rig::FixtureLabel> labels = labelsOf(rig);
    // Asserting the size first keeps the indexing below within bounds.
    ASSERT_EQ(labels.size(), 4u);
    const std::vector<int> addresses = {labels[0].address, labels[1].address, labels[2].address, labels[3].address};
    EXPECT_EQ(addresses, (std::vector<int>{510, 511, 512, 1}));
    const std::vector<std::vector<bool>> switches = {
        {false, true, true, true, true, true, true, true, true, false},  // 510 = 2 + 4 + ... + 256
        {true, true, true, true, true, true, true, true, true, false},   // 511 = 1 + 2 + ... + 256
        {false, false, false, false, false, false, false, false, false, true},  // 512
        {true, false, false, false, false, false, false, false, false, false},  // 1
    };
    for (std::size_t i = 0; i < labels.size(); ++i) {
        // Tags each failure with the address being checked.
        SCOPED_TRACE(labels[i].address);
        EXPECT_EQ(onOf(labels[i].switches), switches[i]);
        for (const types::SwitchState& state : labels[i].switches.switches)
            EXPECT_EQ(state.role, types::SwitchRole::Address);
    }
}

// Expected outcome for each row in the rig. Index 0 has address 0, index 1 has universe 0, and
// index 2 has address 513: none of these gets a label. Index 3 and index 4 (address 10, footprint
// 0) do get labels. Index 5 has no address and no channels, so it gets no label. Index 6, whose
// footprint is nullopt, still gets a label at address 11.
TEST(RigLabels, fixturesWithoutAnAddressToSetGetNoLabelAndAreNamedWithWhy)
{
    rig::Rig rig;
    rig.fixtures = {fixture("1", "A", "", 1, 0), fixture("2", "B", "", 0, 5), fixture("3", "C", "", 1, 513),
        fixture("4", "D", "", 1, 9), fixture("5", "E", "", 1, 10), fixture("", "", "", 1, 0),
        fixture("104", "", "", 1, 11)};
    rig.fixtures[4].footprint = 0;  // an address and no channels: it takes its address
    rig.fixtures[5].footprint = 0;  // no address and no channels
    rig.fixtures[6].footprint = std::nullopt;
    // The views are built once and used by both `rigLabels` and `fixturesWithoutLabel`, so both
    // see the same fixtures.
    const std::vector<rig::FixtureView> views = rig::viewFixtures(rig);
    const std::vector<rig::FixtureLabel> labels = rig::rigLabels(rig, views, rig::LabelOrder::Rig);
    ASSERT_EQ(labels.size(), 3u);
    // `fixture` is the index into `rig.fixtures`; here the labelled indices are 3, 4 and 6.
    EXPECT_EQ(labels[0].fixture, 3u);
    EXPECT_EQ(labels[1].fixture, 4u);
    EXPECT_EQ(onOf(labels[1].switches), (std::vector<bool>{false, true, false, true, false, false, false, false,
                                            false, false}));  // 10 = 2 + 8
    EXPECT_EQ(labels[2].fixture, 6u);
    // Each entry gives the number, the quoted name and the reason. A fixture with neither number
    // nor name is named by its 1-based row, so index 5 becomes "row 6".
    const std::vector<std::string> left = rig::fixturesWithoutLabel(views);
    EXPECT_EQ(left, (std::vector<std::string>{"1 \"A\", address 0", "2 \"B\", universe 0", "3 \"C\", address 513",
                        "row 6, needs no address"}));
    // The text gives the count, uses "fixture" for one and "fixtures" otherwise, and joins the
    // entries with "; ". An empty list gives an empty string.
    EXPECT_EQ(rig::withoutLabelText(left),
        "4 fixtures have no label: 1 \"A\", address 0; 2 \"B\", universe 0; 3 \"C\", address 513; row 6, needs no "
        "address");
    EXPECT_EQ(rig::withoutLabelText({"104, address 0"}), "1 fixture has no label: 104, address 0");
    EXPECT_EQ(rig::withoutLabelText({}), "");
}

// Without its own colour, a label takes `typeColour` of the fixture type; a colour set on the
// fixture wins. Under profile "9-way 10 ON", address 512 yields ten default-valued switches.
TEST(RigLabels, eachLabelTakesItsFixturesViewColourAndProfile)
{
    rig::Rig rig;
    rig.fixtures = {fixture("1", "A", "Mac", 1, 512), fixture("2", "B", "Mac", 1, 5)};
    rig.fixtures[0].profile = "9-way 10 ON";
    rig.fixtures[1].colour = types::Rgb{1, 2, 3};
    const std::vector<rig::FixtureLabel> labels = labelsOf(rig);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0].colour, rig::typeColour("Mac"));
    // 512 cannot be shown with switch 10 fixed: no knob at all.
    EXPECT_EQ(labels[0].switches.switches, std::vector<types::SwitchState>(10));
    EXPECT_EQ(labels[1].colour, (types::Rgb{1, 2, 3}));
}

// The expected lists show the rules. `Address` sorts by universe, then address: indices 2 and 4
// share universe 1 and address 5 and stay in rig order even though "A1" < "B2". `FixtureNumber`
// puts numeric numbers first by value ("9" before "10"), keeps the equal "10" and "010" in rig
// order, then places "A1" and "B2", and puts the empty number last.
TEST(RigLabels, orders)
{
    rig::Rig rig;
    rig.fixtures = {fixture("10", "", "", 2, 1), fixture("9", "", "", 1, 300), fixture("B2", "", "", 1, 5),
        fixture("", "", "", 2, 1), fixture("A1", "", "", 1, 5), fixture("010", "", "", 1, 1)};
    struct Row {
        rig::LabelOrder order;
        std::vector<std::size_t> expected;
    };
    const Row rows[] = {
        {rig::LabelOrder::Rig, {0, 1, 2, 3, 4, 5}},
        {rig::LabelOrder::Address, {5, 2, 4, 1, 0, 3}},
        {rig::LabelOrder::FixtureNumber, {1, 0, 5, 4, 2, 3}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.order));
        EXPECT_EQ(rig::fixturesInOrder(rig, row.order), row.expected);
    }
    // Only the exact lower-case names match; "Rig" gives nullopt.
    EXPECT_EQ(rig::labelOrderNamed("fixture"), rig::LabelOrder::FixtureNumber);
    EXPECT_EQ(rig::labelOrderNamed("address"), rig::LabelOrder::Address);
    EXPECT_EQ(rig::labelOrderNamed("rig"), rig::LabelOrder::Rig);
    EXPECT_EQ(rig::labelOrderNamed("Rig"), std::nullopt);
}

// Fixture i sits at `start + i * length` and is numbered `firstNumber + i`, so the fourth one is
// "33" at 512. Its footprint is the run length 4, and universe, type, name and colour are copied
// from the arguments.
TEST(RunFixtures, theWindowsRunAsFixturesUpToTheLastAddress)
{
    const std::vector<rig::Fixture> fixtures = rig::runFixtures(
        {.start = 500, .length = 4, .count = 5, .rows = 10, .firstNumber = 30}, "Spot", "AD", types::Rgb{96, 0, 0}, 7);
    ASSERT_EQ(fixtures.size(), 4u);  // 500, 504, 508, 512; 516 has no place
    EXPECT_EQ(fixtures[0].address, 500);
    EXPECT_EQ(fixtures[3].address, 512);
    EXPECT_EQ(fixtures[3].number, "33");
    EXPECT_EQ(fixtures[3].footprint, 4);
    EXPECT_EQ(fixtures[3].universe, 7);
    EXPECT_EQ(fixtures[3].type, "Spot");
    EXPECT_EQ(fixtures[3].name, "AD");
    EXPECT_EQ(fixtures[3].colour, (types::Rgb{96, 0, 0}));
}

}  // namespace
