#pragma once

#include "rig/checks.h"
#include "rig/fixture.h"
#include "types/rgb.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

// What the patch sheet shows, universe by universe.

namespace rig {

struct ChannelUse {
    int fixtures = 0;        // how many fixtures take the channel
    types::Rgb colour = {};  // the colour of the first of them (lowest address)
    friend bool operator==(const ChannelUse&, const ChannelUse&) = default;
};

struct PatchRow {
    std::size_t fixture;                // index into the rig's fixtures
    std::vector<std::string> problems;  // the texts of every problem naming the fixture
};

struct UniversePatch {
    int universe;
    std::vector<PatchRow> rows;            // by address, ties in rig order
    std::array<ChannelUse, 512> channels;  // channel 1 at [0]
};

struct UniverseRows {
    int universe;
    std::vector<PatchRow> rows;  // by address, ties in rig order
};

using ChannelUses = std::array<ChannelUse, 512>;  // channel 1 at [0]

// Every universe the rig's fixtures name, ascending (out of range ones
// included, so that their rows show), with its fixtures.
std::vector<UniverseRows> patchRows(const Rig& rig, const std::vector<Problem>& problems);

// The channels the fixtures of rows take, each in the colour of colours[its
// index]. Only fixtures in range take channels; an unknown footprint takes one.
ChannelUses channelUses(const Rig& rig, const UniverseRows& rows, const std::vector<types::Rgb>& colours);

// patchRows with each universe's channelUses, in the fixtures' colours.
std::vector<UniversePatch> patchPlan(const Rig& rig, const std::vector<Problem>& problems);

// The last channel a fixture takes: address + channels - 1 (past 512 where it runs past).
int lastChannelOf(const Fixture& fixture);

}  // namespace rig
