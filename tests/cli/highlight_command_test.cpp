#include "cli/exit_codes.h"
#include "cli/highlight_command.h"
#include "rdm/ola_bus.h"
#include "rig/rig_view.h"
#include "support/olad_fixture.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Frame = std::vector<std::uint8_t>;

const std::filesystem::path kPackage = FIXTURES_DATA_DIR "/system";

// On the dummy universe: an Acme Beam 7 in its Standard mode at 1-7 (its
// definition is in the test library), a dimmer at 10 and a wash at 12-17
// without definitions.
const std::string kRig = "Fixture,Name,Maker,Type,Universe,Address,Channels,Mode\n"
                         "1,Spot A,Acme,Beam 7,3,1,7,Standard\n"
                         "2,Par,,Dimmer,3,10,1,\n"
                         "3,Wash,,Wash,3,12,6,\n";

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

Outcome runHighlight(const std::filesystem::path& rigFile, std::vector<std::string> numbers, std::uint16_t port,
    int input = -1, std::optional<std::filesystem::path> raisedChannelsFile = {})
{
    std::ostringstream out, err;
    const int status = cli::runHighlightCommand(
        {.rigFile = rigFile, .fixtures = std::move(numbers), .port = port, .timeout = 3s, .packageFixtures = kPackage,
            .ownFixtures = {}, .raisedChannelsFile = std::move(raisedChannelsFile), .input = input},
        out, err);
    return {status, out.str(), err.str()};
}

class HighlightCommandTest : public tests::OladTest {
protected:
    // Runs the command on numbers until the daemon's universe holds shown (10 s
    // at most), then ends its input; held is what the universe held.
    Outcome showUntilHeld(std::vector<std::string> numbers, const Frame& shown, Frame& held,
        std::optional<std::filesystem::path> raisedChannelsFile = {})
    {
        int input[2];
        if (::pipe(input) != 0) {
            ADD_FAILURE() << "pipe";
            return {};
        }
        Outcome outcome;
        std::thread running(
            [&] { outcome = runHighlight(rigFile, std::move(numbers), port(), input[0], raisedChannelsFile); });
        const std::unique_ptr<rdm::DmxOutput> reader = rdm::connectDmxToOlad(3s, port());
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while ((held = reader->dmx(tests::kDummyUniverse)) != shown && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(10ms);
        EXPECT_EQ(::write(input[1], "next\n", 5), 5);  // a line does not end it
        ::close(input[1]);
        running.join();
        ::close(input[0]);
        return outcome;
    }

    tests::TempDir dir;
    std::filesystem::path rigFile = dir.path() / "rig.csv";
};

TEST_F(HighlightCommandTest, showsTheFixturesUntilTheInputEndsThenGivesTheUniverseBack)
{
    ASSERT_TRUE(tests::writeFile(rigFile, kRig));
    // Dimmer, shutter open (10-19), pan, tilt, white (0-127), red, control;
    // the dimmer without a definition full; the wash at 0.
    const Frame shown = {255, 14, 128, 128, 63, 255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0};
    Frame held;
    const Outcome outcome = showUntilHeld({"1", "2"}, shown, held);
    EXPECT_EQ(held, shown);

    EXPECT_EQ(outcome.status, cli::kExitSuccess) << outcome.err;
    EXPECT_EQ(outcome.out,
        "Showing 1 \"Spot A\" on universe 3, channels 1-7\n"
        "Showing 2 \"Par\" on universe 3, channel 10\n"
        "Until the input ends (Ctrl+D) or Ctrl+C.\n"
        "Stopped: universe 3 back as it was before.\n");
    EXPECT_EQ(outcome.err, "");
    // It held nothing before: every channel sent is back at 0.
    const std::unique_ptr<rdm::DmxOutput> reader = rdm::connectDmxToOlad(3s, port());
    EXPECT_EQ(reader->dmx(tests::kDummyUniverse), Frame(17, 0));
}

// The channels chosen in the rig window for a type without a definition, kept
// beside the settings file, raise its fixtures here too: a wash no definition
// describes, and a Beam 7 in a mode its definition lacks.
TEST_F(HighlightCommandTest, raisesTheChannelsChosenForATypeWithoutADefinition)
{
    ASSERT_TRUE(tests::writeFile(rigFile, kRig + "7,Wide,Acme,Beam 7,3,20,7,Wide\n"));
    const std::filesystem::path raised = dir.path() / "RaisedChannels.ini";
    ASSERT_TRUE(tests::writeFile(raised, "[Raised channels]\nwash=2,4,9\nBeam 7=1\nHaze=x\n"));
    // The wash at 12-17: its channels 2 and 4 (9 is past it); the Beam 7 at 20-26: its first.
    const Frame shown = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 0, 255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0};
    Frame held;
    const Outcome outcome = showUntilHeld({"3", "7"}, shown, held, raised);
    EXPECT_EQ(held, shown);
    EXPECT_EQ(outcome.status, cli::kExitSuccess) << outcome.err;
    EXPECT_EQ(outcome.err,
        "Tessarund: " + raised.string()
            + ": line 4: \"x\" is not a list of channels such as 1,3,5 (each from 1 to 512)\n");
    EXPECT_NE(outcome.out.find("Showing 3 \"Wash\" on universe 3, channels 12-17\n"), std::string::npos) << outcome.out;
}

TEST_F(HighlightCommandTest, sendsNothingWhereTheDaemonLacksAUniverse)
{
    ASSERT_TRUE(tests::writeFile(rigFile, kRig + "4,Far,,Dimmer,5,1,1,\n6,Farther,,Dimmer,8,1,1,\n"));
    const Outcome outcome = runHighlight(rigFile, {"1", "4", "6"}, port());
    EXPECT_EQ(outcome.status, cli::kExitFailure);
    EXPECT_EQ(outcome.err, "Tessarund: The OLA daemon olad on 127.0.0.1:9010 has no universes 5, 8: nothing was sent.\n");
    EXPECT_EQ(outcome.out, "");
    const std::unique_ptr<rdm::DmxOutput> reader = rdm::connectDmxToOlad(3s, port());
    EXPECT_EQ(reader->dmx(tests::kDummyUniverse), Frame{});
}

TEST_F(HighlightCommandTest, namesTheDaemonItCannotReach)
{
    ASSERT_TRUE(tests::writeFile(rigFile, kRig));
    const Outcome outcome = runHighlight(rigFile, {"1"}, static_cast<std::uint16_t>(port() + 1));
    EXPECT_EQ(outcome.status, cli::kExitFailure);
    EXPECT_EQ(outcome.err,
        "Tessarund: Cannot reach the OLA daemon olad on 127.0.0.1:9011; start it with: olad -l 3 -r 9011\n");
}

// Refused before any connection: no daemon runs here.
TEST(HighlightCommand, refusesEveryFixtureItCannotShowAndSendsNothing)
{
    tests::TempDir dir;
    const std::filesystem::path rigFile = dir.path() / "rig.csv";
    ASSERT_TRUE(tests::writeFile(rigFile, kRig + "4,A,,Dimmer,3,30,1,\n4,B,,Dimmer,3,31,1,\n5,Off,,Dimmer,3,0,1,\n7,Wide,Acme,Beam 7,3,40,7,Wide\n"));
    const Outcome outcome = runHighlight(rigFile, {"2", "9", "4", "5", "3", "7"}, 1);
    EXPECT_EQ(outcome.status, cli::kExitBadArguments);
    EXPECT_EQ(outcome.err,
        "Tessarund: fixture \"9\": no fixture of the rig has this number\n"
        "Tessarund: fixture \"4\": 2 fixtures have this number: 4 \"A\" (row 4), 4 \"B\" (row 5)\n"
        "Tessarund: 5 \"Off\": not placed: address 0\n"
        "Tessarund: 3 \"Wash\": nothing to raise: no definition says which of its 6 channels to raise; no "
        "definition of \"Wash\"; choose its definition in the rig window's Type cell, or the channels to raise for "
        "its type in the rig window's \"Check patch…\"\n"
        "Tessarund: 7 \"Wide\": nothing to raise: no definition says which of its 7 channels to raise; Acme Beam 7: "
        "mode \"Wide\" is not among Standard, Extended Mode; choose its definition in the rig window's Type cell, or "
        "the channels to raise for its type in the rig window's \"Check patch…\"\n"
        "Tessarund: Nothing was sent.\n");
    EXPECT_EQ(outcome.out, "");

    // Where the choices are kept, the reason names the file; a type chosen
    // there but on channels past the fixture still has nothing to raise.
    const std::filesystem::path raised = dir.path() / "RaisedChannels.ini";
    ASSERT_TRUE(tests::writeFile(raised, "[Raised channels]\nWash=7,8\n"));
    const Outcome named = runHighlight(rigFile, {"3"}, 1, -1, raised);
    EXPECT_EQ(named.status, cli::kExitBadArguments);
    EXPECT_EQ(named.err,
        "Tessarund: 3 \"Wash\": nothing to raise: no definition says which of its 6 channels to raise; no "
        "definition of \"Wash\"; choose its definition in the rig window's Type cell, or the channels to raise for "
        "its type in the rig window's \"Check patch…\" or as a line \"Wash=1,3\" under [Raised channels] in \""
            + raised.string() + "\"\nTessarund: Nothing was sent.\n");
}

// A scene fixture on two DMX breaks is one fixture with a row per break:
// its number raises every break that has something to raise.
TEST(HighlightCommand, theNumberOfASceneFixtureOnTwoBreaksRaisesEachBreakThatHasSomethingToRaise)
{
    const auto row = [](std::string number, int address, int footprint, std::string id, int dmxBreak) {
        rig::Fixture fixture;
        fixture.number = std::move(number);
        fixture.type = "Bar";
        fixture.universe = 3;
        fixture.address = address;
        fixture.footprint = footprint;
        fixture.source = {std::move(id), dmxBreak};
        return fixture;
    };
    rig::Rig rig;
    rig.fixtures = {row("1", 1, 1, "uuid-a", 0), row("1", 20, 4, "uuid-a", 1), row("2", 30, 4, "uuid-b", 0),
        row("2", 40, 4, "uuid-b", 1), row("3", 50, 1, "uuid-c", 0), row("3", 60, 1, "uuid-d", 0)};
    const std::vector<rig::FixtureView> views = rig::viewFixtures(rig);
    fixtures::Library library(kPackage);
    const std::vector<std::string> numbers{"1"};
    const auto one = cli::chooseHighlighted(rig, views, {}, library, {}, {}, numbers);
    ASSERT_TRUE(std::holds_alternative<std::vector<cli::Highlighted>>(one));
    const auto& raised = std::get<std::vector<cli::Highlighted>>(one);
    ASSERT_EQ(raised.size(), 1u);  // its second break has 4 channels and no definition
    EXPECT_EQ(raised[0].fixture, 0u);
    EXPECT_EQ(raised[0].values, Frame{255});

    const rig::RaisedChannels chosen{{"bar", {2}}};
    const auto both = cli::chooseHighlighted(rig, views, {}, library, chosen, {}, numbers);
    ASSERT_TRUE(std::holds_alternative<std::vector<cli::Highlighted>>(both));
    const auto& two = std::get<std::vector<cli::Highlighted>>(both);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[1].fixture, 1u);
    EXPECT_EQ(two[1].values, (Frame{0, 255, 0, 0}));

    // Nothing of fixture 2 can be raised; 3 is two scene fixtures.
    const std::vector<std::string> others{"2", "3"};
    const auto refused = cli::chooseHighlighted(rig, views, {}, library, {}, {}, others);
    ASSERT_TRUE(std::holds_alternative<std::vector<std::string>>(refused));
    const auto& why = std::get<std::vector<std::string>>(refused);
    ASSERT_EQ(why.size(), 3u);
    EXPECT_TRUE(why[0].starts_with("2 (row 3): nothing to raise")) << why[0];
    EXPECT_TRUE(why[1].starts_with("2 (row 4): nothing to raise")) << why[1];
    EXPECT_EQ(why[2], "fixture \"3\": 2 fixtures have this number: 3 (row 5), 3 (row 6)");
}

}  // namespace
