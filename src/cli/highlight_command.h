#pragma once

#include "fixtures/matching.h"
#include "rdm/ola_bus.h"
#include "rig/fixture.h"
#include "rig/fixture_view.h"
#include "rig/raised_channels_file.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <variant>
#include <vector>

// Fixtures of a rig brought up alone from the command line, through OLA,
// until the user has seen them.

namespace cli {

struct HighlightCommand {
    std::filesystem::path rigFile = {};
    std::vector<std::string> fixtures = {};  // fixture numbers, as given
    std::uint16_t port = rdm::kOlaDefaultPort;
    std::chrono::milliseconds timeout = rdm::kRequestTimeout;
    // The fixture definitions: the package's folder and the user's own; empty paths: none.
    std::filesystem::path packageFixtures = {};
    std::filesystem::path ownFixtures = {};
    // The channels chosen per type for fixtures without a definition; none: nothing chosen.
    std::optional<std::filesystem::path> raisedChannelsFile = {};
    int input = 0;  // the file descriptor whose end stops the highlight
};

// A fixture to bring up: its index in the rig and its values from its first channel on.
struct Highlighted {
    std::size_t fixture = 0;
    std::vector<std::uint8_t> values;
};

// The fixtures numbered numbers (blanks around a number ignored), each with
// its highlight values (fixtures/highlight.h) from its match's mode, or from
// the channels raised chooses for its type where it has none (every DMX break
// of a scene fixture that has something to raise); or one line per
// number refused: no fixture of the rig has it, more than one has it, the
// fixture is not placed, or it has nothing to raise (where its channels could
// be chosen, saying how, and that the choice is kept in raisedChannelsFile
// where one is given). matches and views are one per fixture of the rig.
std::variant<std::vector<Highlighted>, std::vector<std::string>> chooseHighlighted(const rig::Rig& rig,
    std::span<const rig::FixtureView> views, std::span<const fixtures::Match> matches, fixtures::Library& library,
    const rig::RaisedChannels& raised, const std::optional<std::filesystem::path>& raisedChannelsFile,
    std::span<const std::string> numbers);

// Reads the rig file and matches its fixtures to their definitions as --rig
// does; a file that cannot be read ends here with its message on err and
// kExitFailure. What the library says of itself, and the problems of the
// raised channels file, go to err. Refused numbers (chooseHighlighted) are
// named on err, one a line, and end it with kExitBadArguments. Then connects to olad on port,
// names on err every universe of the fixtures that the daemon does not have
// and ends with kExitFailure, sending nothing; else sends each of those
// universes its frame (fixtures/highlight_frame.h), says on out what is
// shown, and waits for the end of input or a signal (waitForEndOfInput).
// Then gives each universe back what it held before and disconnects, and
// returns kExitSuccess; kExitFailure, with the reason on err, when the daemon
// cannot be reached or fails on the way.
int runHighlightCommand(const HighlightCommand& command, std::ostream& out, std::ostream& err);

}  // namespace cli
