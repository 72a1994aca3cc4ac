#include "rig/palette.h"
#include "rig/rig_labels.h"
#include "rig/run_fixtures.h"

#include <gtest/gtest.h>

namespace {

rig::Fixture fixture(std::string number, std::string name, std::string type, int universe, int address)
{
    rig::Fixture f;
    f.number = std::move(number);
    f.name = std::move(name);
    f.type = std::move(type);
    f.universe = universe;
    f.address = address;
    f.footprint = 1;
    return f;
}

std::vector<std::string> captions(const std::vector<rig::FixtureLabel>& labels)
{
    std::vector<std::string> texts;
    for (const rig::FixtureLabel& label : labels)
        texts.push_back(label.caption);
    return texts;
}

TEST(RigLabels, captionCarriesTheUniverseOnlyWhenTheRigHasSeveral)
{
    rig::Rig one;
    one.fixtures = {fixture("12", "Spot", "Mac", 1, 45), fixture("7", "", "Wash", 1, 512)};
    EXPECT_EQ(captions(rig::rigLabels(one, rig::LabelOrder::Rig)),
        (std::vector<std::string>{"ADR=045  Spot 012", "ADR=512  Wash 007"}));
    rig::Rig two = one;
    two.fixtures[1].universe = 2;
    EXPECT_EQ(captions(rig::rigLabels(two, rig::LabelOrder::Rig)),
        (std::vector<std::string>{"ADR=1.045  Spot 012", "ADR=2.512  Wash 007"}));
}

TEST(RigLabels, numbersThatAreNoSmallWholeNumberStandAsWritten)
{
    rig::Rig rig;
    rig.fixtures = {fixture("1001", "A", "", 1, 1), fixture("12.1", "B", "", 1, 2), fixture("", "C", "", 1, 3)};
    EXPECT_EQ(captions(rig::rigLabels(rig, rig::LabelOrder::Rig)),
        (std::vector<std::string>{"ADR=001  A 1001", "ADR=002  B 12.1", "ADR=003  C "}));
}

TEST(RigLabels, switchesShowTheAddressWithinItsUniverseAndEveryAddressGetsALabel)
{
    rig::Rig rig;
    rig.fixtures = {fixture("1", "A", "", 3, 510), fixture("2", "B", "", 3, 511), fixture("3", "C", "", 3, 512)};
    const std::vector<rig::FixtureLabel> labels = rig::rigLabels(rig, rig::LabelOrder::Rig);
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[0].address, 510);
    EXPECT_EQ(labels[2].address, 512);
}

TEST(RigLabels, fixturesWithoutAnAddressToSetGetNoLabel)
{
    rig::Rig rig;
    rig.fixtures = {fixture("1", "A", "", 1, 0), fixture("2", "B", "", 0, 5), fixture("3", "C", "", 1, 513),
        fixture("4", "D", "", 1, 9)};
    rig.fixtures.push_back(fixture("5", "E", "", 1, 10));
    rig.fixtures.back().footprint = 0;
    const std::vector<rig::FixtureLabel> labels = rig::rigLabels(rig, rig::LabelOrder::Rig);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].fixture, 3u);
}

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
    EXPECT_EQ(rig::labelOrderNamed("fixture"), rig::LabelOrder::FixtureNumber);
    EXPECT_EQ(rig::labelOrderNamed("address"), rig::LabelOrder::Address);
    EXPECT_EQ(rig::labelOrderNamed("rig"), rig::LabelOrder::Rig);
    EXPECT_EQ(rig::labelOrderNamed("Rig"), std::nullopt);
}

TEST(RigPalette, typesTakeThePaletteInTurnAndOwnColoursWin)
{
    EXPECT_EQ(rig::kPalette[0], (types::Rgb{96, 0, 0}));
    EXPECT_EQ(rig::kPalette[1], (types::Rgb{0, 0, 128}));
    EXPECT_EQ(rig::kPalette[2], (types::Rgb{0, 96, 0}));
    EXPECT_EQ(rig::kPalette[3], (types::Rgb{0, 0, 0}));
    rig::Rig rig;
    rig.fixtures = {fixture("", "", "Mac", 1, 1), fixture("", "", "Aura", 1, 2), fixture("", "", "Mac", 1, 3),
        fixture("", "", "Dimmer", 1, 4)};
    rig.fixtures[2].colour = types::Rgb{1, 2, 3};
    EXPECT_EQ(rig::fixtureColours(rig),
        (std::vector<types::Rgb>{rig::kPalette[0], rig::kPalette[1], types::Rgb{1, 2, 3}, rig::kPalette[2]}));
    for (int i = 0; i < 13; ++i)
        rig.fixtures.push_back(fixture("", "", "T" + std::to_string(i), 1, 5));
    EXPECT_EQ(rig::fixtureColours(rig).back(), rig::kPalette[(3 + 12) % 12]);
}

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
