#pragma once

#include "rig/fixture.h"
#include "rig/fixture_view.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

// What is wrong with a rig, each problem naming the fixtures involved.

namespace rig {

enum class ProblemKind {
    UniverseOutOfRange,   // universe not within 1 .. 63999
    AddressOutOfRange,    // address not within 1 .. 512
    FootprintOutOfRange,  // channels not within 0 .. 512
    PastLastChannel,      // the channels run past 512
    NoChannels,           // a footprint of 0 and no address: the fixture needs none
    SharedChannels,       // two or more fixtures use the same channels of a universe
    NumberUsedTwice,      // one fixture number on two or more fixtures
    UnknownProfile,       // the fixture names a DIP switch profile that is not in force
    NotOnSwitches,        // the fixture's profile cannot set its address (or its mode) on the switches
    FootprintDisagrees,   // the fixture's channels are not those of its definition's mode
};

struct Problem {
    ProblemKind kind;
    std::vector<std::size_t> fixtures;  // indexes into the rig's fixtures, ascending
    // One line naming the fixtures by their references: a few of them, and
    // how many more where there are many ("Fixtures 1, 2, 3 and 3,997 more
    // share channel 1.001").
    std::string text;
    friend bool operator==(const Problem&, const Problem&) = default;
};

// What a fixture's definition says of its channels.
struct DefinedFootprint {
    std::string mode;  // the definition and mode, as a problem names them: "Martin MAC Aura Extended"
    int channels = 0;
    friend bool operator==(const DefinedFootprint&, const DefinedFootprint&) = default;
};

// Whether rows (not empty) are one fixture: a single row, or the DMX breaks
// of one scene fixture, which each take a row and share the fixture's number.
bool breaksOfOneFixture(const Rig& rig, std::span<const std::size_t> rows);

// Every problem of the rig, read from its views (viewFixtures): first each
// fixture's own, in rig order; then the shared channels, universe by
// universe and channel by channel, one problem for each run of channels the
// same placed fixtures share; then the numbers used twice. Sorts per
// universe: no pairwise loop, and each text is of bounded length. defined
// holds, by fixture index, what its definition says where it has one (it may
// be shorter than the rig); a known footprint other than that is a problem
// ("Fixture 12: 14 channels in the rig, 20 in Martin MAC Aura Extended").
std::vector<Problem> checkRig(const Rig& rig, const std::vector<FixtureView>& views,
    std::span<const std::optional<DefinedFootprint>> defined = {});

}  // namespace rig
