/*
 * Runs the RDM command against a daemon on the dummy universe and checks its exact output and exit
 * status for discovery, assignment, a paused daemon, no daemon and a daemon on its own port. run()
 * makes one call and keeps the status and both streams. command() gives a base command that each
 * test then adjusts. Tests under OladTest use the daemon the fixture provides, whose pid the pause
 * test stops. The test without the fixture enters a private network, so that nothing listens on
 * either port.
 */
#include "cli/rdm_command.h"

#include "support/olad_fixture.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

namespace {

using namespace std::chrono_literals;

// Status and both captured streams of one run, so that a test can check all three.
struct CommandRun {
    int status;
    std::string out;
    std::string err;
};

// Each call gets fresh string streams, so text from an earlier run never shows up in a later one.
CommandRun run(const cli::RdmCommand& command)
{
    std::ostringstream out, err;
    const int status = cli::runRdmCommand(command, out, err);
    return {status, out.str(), err.str()};
}

// Every test starts from this: the fixture's dummy universe and a 3 s timeout. Tests then set
// start, channels, count, order file or port as they need.
cli::RdmCommand command(cli::RdmAction action)
{
    cli::RdmCommand c;
    c.action = action;
    c.universe = tests::kDummyUniverse;
    c.timeout = 3s;
    return c;
}

using RdmCommandTest = tests::OladTest;

TEST_F(RdmCommandTest, discoveryPrintsOneRowPerDevice)
{
    // All six dummy devices, sorted by UID; a device without a DMX address shows "-" for its
    // address.
    const CommandRun r = run(command(cli::RdmAction::Discover));

    EXPECT_EQ(r.status, cli::kExitSuccess);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out,
        "UID            Manufacturer           Model               Address  Footprint  Personality\n"
        "7a70:ffffff00  Open Lighting Project  Dummy Model         1        5          2 of 4\n"
        "7a70:ffffff01  Open Lighting Project  OLA Dimmer          -        0          1 of 1\n"
        "7a70:ffffff02  Open Lighting Project  OLA Moving Light    1        17         1 of 4\n"
        "7a70:ffffff03  Open Lighting Project  OLA E1.37-1 Dimmer  1        12         1 of 1\n"
        "7a70:ffffff04  Open Lighting Project  OLA Sensor Device   -        0          1 of 1\n"
        "7a70:ffffff05  Open Lighting Project  OLA Network Device  -        0          1 of 1\n");
}

TEST_F(RdmCommandTest, assignmentInTheOrderFilesOrderSucceedsWhenAllAreVerified)
{
    tests::TempDir dir;
    const auto order = dir.path() / "line.txt";
    // Only the three UID lines count; the comment and the blank line are skipped. Devices are
    // assigned in the order written, not in UID order.
    tests::writeFile(order, "# from the stage door\n7a70:ffffff03\n\n7a70:ffffff00\n7a70:ffffff02\n");
    cli::RdmCommand c = command(cli::RdmAction::Assign);
    c.orderFile = order;
    // Start 1 and 17 channels each give 1, then 1 + 17 = 18, then 18 + 17 = 35.
    c.start = 1;
    c.channels = 17;
    c.count = 3;

    const CommandRun r = run(c);

    EXPECT_EQ(r.status, cli::kExitSuccess);
    EXPECT_EQ(r.out,
        "UID            Address  Result    Detail\n"
        "7a70:ffffff03  1        Verified\n"
        "7a70:ffffff00  18       Verified\n"
        "7a70:ffffff02  35       Verified\n"
        "3 of 3 addresses verified\n");
    // Devices on the line but missing from the order file only get a warning on err; they are not
    // counted in "3 of 3".
    EXPECT_EQ(r.err,
        "7a70:ffffff01 is not in the order file; its address is left as it is\n"
        "7a70:ffffff04 is not in the order file; its address is left as it is\n"
        "7a70:ffffff05 is not in the order file; its address is left as it is\n");
    // The address is read back from the daemon, so the test checks that the devices were really
    // set and not just the printed table.
    EXPECT_EQ(tests::rdmGet("7a70:ffffff03", "dmx_start_address"), "DMX Address: 1\n");
    EXPECT_EQ(tests::rdmGet("7a70:ffffff00", "dmx_start_address"), "DMX Address: 18\n");
    EXPECT_EQ(tests::rdmGet("7a70:ffffff02", "dmx_start_address"), "DMX Address: 35\n");
}

// The dimmer, the sensor device and the network device have no channels:
// they take no place in the plan, are sent nothing and fail nothing.
TEST_F(RdmCommandTest, assignmentInUidOrderLeavesDevicesWithoutChannelsAlone)
{
    // Without an order file devices are taken in UID order. With 20 channels from 1, the three
    // devices with channels get 1, 21 and 41, and the run still succeeds with count 4.
    cli::RdmCommand c = command(cli::RdmAction::Assign);
    c.start = 1;
    c.channels = 20;
    c.count = 4;

    const CommandRun r = run(c);

    EXPECT_EQ(r.status, cli::kExitSuccess);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out,
        "UID            Address  Result          Detail\n"
        "7a70:ffffff00  1        Verified\n"
        "7a70:ffffff01  -        no DMX address\n"
        "7a70:ffffff02  21       Verified\n"
        "7a70:ffffff03  41       Verified\n"
        "7a70:ffffff04  -        no DMX address\n"
        "7a70:ffffff05  -        no DMX address\n"
        "3 of 3 addresses verified\n");
    EXPECT_EQ(tests::rdmGet("7a70:ffffff03", "dmx_start_address"), "DMX Address: 41\n");
}

// 470, 490 and 510 for the devices with channels: the sheet draws no label
// from 510, and the advanced dimmer's 12 channels would end on 521.
TEST_F(RdmCommandTest, assignmentFailsWhenADeviceRefusesAndWarnsOfTheMissingLabel)
{
    cli::RdmCommand c = command(cli::RdmAction::Assign);
    c.start = 470;
    c.channels = 20;
    c.count = 10;

    const CommandRun r = run(c);

    // One refusal makes the whole run fail although the other two verified; the reason goes into
    // the Detail column on out, not onto err.
    EXPECT_EQ(r.status, cli::kExitFailure);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out,
        "UID            Address  Result          Detail\n"
        "7a70:ffffff00  470      Verified\n"
        "7a70:ffffff01  -        no DMX address\n"
        "7a70:ffffff02  490      Verified\n"
        "7a70:ffffff03  510      Refused         Data out of range; ends on channel 521, past 512; no label (none "
        "from address 510)\n"
        "7a70:ffffff04  -        no DMX address\n"
        "7a70:ffffff05  -        no DMX address\n"
        "2 of 3 addresses verified\n");
}

TEST_F(RdmCommandTest, pausedDaemonGivesOneLineAfterTheTimeout)
{
    // A stopped daemon is still there but never answers, so the command waits out its timeout
    // instead of failing to connect.
    ASSERT_EQ(::kill(daemonPid(), SIGSTOP), 0);
    cli::RdmCommand c = command(cli::RdmAction::Discover);
    // The short timeout keeps the test fast, and the message quotes it back as 300 ms.
    c.timeout = 300ms;

    const CommandRun r = run(c);

    EXPECT_EQ(r.status, cli::kExitFailure);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(
        r.err, "No answer from the OLA daemon olad on 127.0.0.1:9010 within 300 ms (RDM discovery on universe 3)\n");
}

// Nothing listens in the test's private network: the one line says how to
// start the daemon, with the port when it is not the default.
TEST(RdmCommandWithoutDaemon, saysHowToStartOlad)
{
    // This runs first, so that nothing listens on either port used in the loop below.
    ASSERT_EQ(tests::enterPrivateNetwork(), "");
    const struct {
        std::uint16_t port;
        std::string err;
    } rows[] = {
        {9010, "Cannot reach the OLA daemon olad on 127.0.0.1:9010; start it with: olad -l 3\n"},
        {9123, "Cannot reach the OLA daemon olad on 127.0.0.1:9123; start it with: olad -l 3 -r 9123\n"},
    };
    // The default port 9010 gives a hint without -r; any other port adds "-r" and that port.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.port);
        cli::RdmCommand c = command(cli::RdmAction::Assign);
        c.port = row.port;
        const CommandRun r = run(c);
        EXPECT_EQ(r.status, cli::kExitFailure);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, row.err);
    }
}

}  // namespace

namespace {

// A daemon on a port of its own, beside what holds the default port (here a
// listener that never answers, standing in for a user's own daemon).
class RdmCommandOnAnotherPort : public tests::OladTest {
protected:
    // The daemon for this fixture listens here, while the test holds tests::kOladPort with a
    // listener that never answers.
    static constexpr std::uint16_t kPrivatePort = 9110;
    RdmCommandOnAnotherPort() : tests::OladTest(kPrivatePort) { }
};

TEST_F(RdmCommandOnAnotherPort, reachesTheDaemonOnThatPort)
{
    // This socket is bound and listening on the default port but never accepts or replies. A
    // command that went to the default port would therefore not succeed.
    const int other = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(tests::kOladPort);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // bind fails if something already holds the default port, and the assertion then stops the
    // test.
    ASSERT_EQ(::bind(other, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(other, 4), 0);

    cli::RdmCommand c = command(cli::RdmAction::Discover);
    c.port = kPrivatePort;
    // The dummy device comes up after the daemon's port opens.
    CommandRun r;
    // Retries for up to 10 s until a discovery succeeds; only the last run's result is checked.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    do {
        r = run(c);
    } while (r.status != cli::kExitSuccess && std::chrono::steady_clock::now() < deadline);
    ::close(other);

    // On failure the last run's err is printed with the message.
    EXPECT_EQ(r.status, cli::kExitSuccess) << r.err;
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')),
        "UID            Manufacturer           Model               Address  Footprint  Personality");
    // Seven lines: the header plus one row for each of the six dummy devices.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 7);
}

}  // namespace
