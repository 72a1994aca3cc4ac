/*
 * Checks DMX output against a running olad: tests connect with connectDmxToOlad, send frames
 * either through a DmxSession or directly, and read the merged universe back over a second
 * connection. The fixture builds on the daemon that OladTest starts. It adds an ola_recorder child
 * so that a second universe exists, lays out a three-fixture rig on the dummy universe, and works
 * out each fixture's Highlight values from its mode. shown(i) turns those values into the full
 * frame for fixture i alone, and the tests compare it with frames built by frameOf. TearDown ends
 * the recorder before the daemon is torn down.
 */
#include "fixtures/gdtf_definition.h"
#include "fixtures/highlight.h"
#include "fixtures/highlight_frame.h"
#include "fixtures/qxf_file.h"
#include "rdm/dmx_session.h"
#include "rdm/error.h"
#include "rdm/ola_bus.h"
#include "support/olad_fixture.h"
#include "support/rig_fixture.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Frame = std::vector<std::uint8_t>;

// Passed as the time-out to every connectDmxToOlad call in this file.
constexpr auto kTimeout = 3s;
// A universe the daemon has but the rig does not name: OLA's recorder
// listening to it keeps it in being.
constexpr unsigned kOtherUniverse = 4;

// A frame of size channels at 0 but those given from channel first on.
Frame frameOf(std::size_t size, std::size_t first = 1, const Frame& values = {})
{
    // Channels count from 1, so channel first lands at index first - 1. For example, frameOf(20,
    // 10, {200, 0x12, 0x34, 255}) fills indices 9 to 12 and leaves the other 16 at 0.
    Frame frame(size, 0);
    // The caller keeps first + values.size() - 1 within size, because the copy writes without a
    // bound.
    std::copy(values.begin(), values.end(), frame.begin() + static_cast<std::ptrdiff_t>(first - 1));
    return frame;
}

// A GDTF wash with Highlight on its dimmer and 16-bit pan, none on its red.
fixtures::Definition gdtfWash()
{
    rig::GdtfType type;
    type.name = "Wash";
    type.manufacturer = "Test";
    type.footprints["Mode 1"][1] = 4;
    // The pan spans offsets 2 and 3, so its Highlight 0x1234 shows up in the frames as 0x12 then
    // 0x34. The red has no Highlight, yet the tests still expect it at 255.
    type.channels["Mode 1"] = {{1, {1}, "Dimmer", 0, 200}, {1, {2, 3}, "Pan", 0x8000, 0x1234},
        {1, {4}, "ColorAdd_R", 0, std::nullopt}};
    return fixtures::gdtfDefinition(type, "wash.gdtf");
}

class DmxOutputTest : public tests::OladTest {
protected:
    void SetUp() override
    {
        // An ASSERT inside a helper only returns from that helper; this wrapper also stops SetUp
        // when the base set-up fails.
        ASSERT_NO_FATAL_FAILURE(tests::OladTest::SetUp());
        // This must come after the base SetUp, because it connects to the daemon's port().
        ASSERT_NO_FATAL_FAILURE(listenToOtherUniverse());
        // According to the first test, these fixtures take channels 1-7, 10-13 and 20.
        rig_.fixtures = {tests::makeFixture("1", tests::kDummyUniverse, 1, 7),
            tests::makeFixture("2", tests::kDummyUniverse, 10, 4),
            tests::makeFixture("3", tests::kDummyUniverse, 20, 1)};
        views_ = rig::viewFixtures(rig_);
        // The order matches rig_.fixtures. The third fixture has no definition, so it gets a null
        // mode.
        const std::vector<const fixtures::Mode*> modes = {&beam_.modes.at(0), &wash_.modes.at(0), nullptr};
        // values_[i] belongs to fixture i, which is how shown(i) finds it.
        for (std::size_t i = 0; i < modes.size(); ++i)
            values_.push_back(fixtures::highlightValues(modes[i], rig::channelsTaken(rig_.fixtures[i].footprint)).values);
    }

    void TearDown() override
    {
        // recorder_ stays 0 when fork never ran and is negative when fork failed, so only a real
        // child is signalled. waitpid reaps it so that no zombie outlives the test.
        if (recorder_ > 0) {
            ::kill(recorder_, SIGTERM);
            ::waitpid(recorder_, nullptr, 0);
        }
        tests::OladTest::TearDown();
    }

    // The frame that shows fixture i of the rig alone.
    Frame shown(std::size_t i) const
    {
        // Only fixture i is lit, so every other channel of the frame is expected to be 0.
        const fixtures::LitFixture lit[] = {{i, values_[i]}};
        return fixtures::highlightFrame(rig_, views_, static_cast<int>(tests::kDummyUniverse), lit);
    }

    rig::Rig rig_;

private:
    void listenToOtherUniverse()
    {
        // The recording lives in the fixture's temporary directory, which dir_ removes.
        const std::string show = (dir_.path() / "other.show").string();
        const std::string universe = std::to_string(kOtherUniverse);
        // The child becomes ola_recorder. If exec fails it leaves with _exit(127), so it never
        // returns into the test or runs the parent's destructors.
        recorder_ = ::fork();
        ASSERT_GE(recorder_, 0);
        if (recorder_ == 0) {
            ::execlp("ola_recorder", "ola_recorder", "--record", show.c_str(), "--universes", universe.c_str(),
                static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Polls the daemon every 20 ms until universe 4 is listed. The ASSERT_LT fails the set-up
        // once 10 s pass, and SetUp's ASSERT_NO_FATAL_FAILURE then stops it.
        const std::unique_ptr<rdm::DmxOutput> output = rdm::connectDmxToOlad(kTimeout, port());
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        for (std::vector<unsigned> known = output->universes();
             std::find(known.begin(), known.end(), kOtherUniverse) == known.end(); known = output->universes()) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the recorder did not register universe 4";
            std::this_thread::sleep_for(20ms);
        }
    }

    tests::TempDir dir_;
    pid_t recorder_ = 0;
    // The QXF and GDTF definitions are built when the fixture is constructed, before SetUp takes
    // pointers to their first modes.
    const fixtures::Definition beam_ = fixtures::readQxf(
        tests::readFile(std::filesystem::path(FIXTURES_DATA_DIR) / "system" / "Acme" / "Acme-Beam-7.qxf"),
        fixtures::Detail::Channels);
    const fixtures::Definition wash_ = gdtfWash();
    std::vector<rig::FixtureView> views_;
    std::vector<Frame> values_;
};

// Two connections are used: the session writes through output, and reader sees what the daemon
// then holds.
TEST_F(DmxOutputTest, theDaemonHoldsEachFixturesFrameInTurnAndNothingElsewhere)
{
    const std::unique_ptr<rdm::DmxOutput> output = rdm::connectDmxToOlad(kTimeout, port());
    const std::unique_ptr<rdm::DmxOutput> reader = rdm::connectDmxToOlad(kTimeout, port());
    rdm::DmxSession session(*output);
    // Channels 1-7 the Beam 7 (dimmer, shutter open 10-19, pan, tilt, white
    // 0-127, red, control with a reset at 200-255); 10-13 the GDTF wash
    // (Highlight 200, pan Highlight 0x1234, red full); 20 a dimmer with no
    // definition. 8, 9 and 14-19 are nobody's.
    const Frame expected[] = {
        frameOf(20, 1, {255, 14, 128, 128, 63, 255, 0}),
        frameOf(20, 10, {200, 0x12, 0x34, 255}),
        frameOf(20, 20, {255}),
    };
    // Each send replaces the universe's frame as a whole, so only the fixture just shown is lit.
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE("fixture " + rig_.fixtures[i].number);
        session.send(tests::kDummyUniverse, shown(i));
        EXPECT_EQ(reader->dmx(tests::kDummyUniverse), expected[i]);
    }
    // Nothing was ever sent to universe 4, so it reads back as an empty frame.
    EXPECT_EQ(reader->dmx(kOtherUniverse), Frame{});
}

TEST_F(DmxOutputTest, givesTheUniverseBackToTheSourcesThatWereThere)
{
    const std::unique_ptr<rdm::DmxOutput> console = rdm::connectDmxToOlad(kTimeout, port());
    // The console's three channels are on the universe before the session first sends there.
    console->sendDmx(tests::kDummyUniverse, Frame{9, 9, 9});
    {
        const std::unique_ptr<rdm::DmxOutput> output = rdm::connectDmxToOlad(kTimeout, port());
        rdm::DmxSession session(*output);
        session.send(tests::kDummyUniverse, shown(1));
        // olad merges a universe's sources by the latest frame.
        EXPECT_EQ(console->dmx(tests::kDummyUniverse), frameOf(20, 10, {200, 0x12, 0x34, 255}));
        // Gives back what the console had sent, padded with zeros to the 20 channels the session
        // sent. That is why the result is {9, 9, 9} followed by 17 zeros.
        session.restore();
    }
    EXPECT_EQ(console->dmx(tests::kDummyUniverse), frameOf(20, 1, {9, 9, 9}));
}

TEST_F(DmxOutputTest, aUniverseTheDaemonLacksIsNamedAndGetsNothing)
{
    const std::unique_ptr<rdm::DmxOutput> output = rdm::connectDmxToOlad(kTimeout, port());
    const unsigned wanted[] = {tests::kDummyUniverse, 7};
    // Only 7 is missing, because the dummy universe exists.
    EXPECT_EQ(rdm::missingUniverses(*output, wanted), std::vector<unsigned>{7});
    try {
        output->sendDmx(7, Frame{255});
        ADD_FAILURE() << "sent to a universe the daemon lacks";
    } catch (const rdm::Error& error) {
        // The message carries the daemon's own reason.
        EXPECT_STREQ(error.what(), "sending DMX to universe 7 failed: Universe doesn't exist");
    }
}

}  // namespace
