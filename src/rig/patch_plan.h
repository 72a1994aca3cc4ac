#pragma once

#include "rig/rig_view.h"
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

using ChannelUses = std::array<ChannelUse, kLastAddress>;  // channel 1 at [0]

struct UniverseRows {
    int universe;
    std::vector<PatchRow> rows;  // by address, ties in rig order
};

struct UniversePatch {
    int universe;
    std::vector<PatchRow> rows;  // by address, ties in rig order
    ChannelUses channels;
};

// Every universe the rig's fixtures name, ascending (out of range ones
// included, so that their rows show), with its fixtures, each with the
// problems of view naming it.
std::vector<UniverseRows> patchRows(const Rig& rig, const RigView& view);

// The channels the placed fixtures of rows take, each in its view's colour.
ChannelUses channelUses(const UniverseRows& rows, const RigView& view);

// patchRows with each universe's channelUses.
std::vector<UniversePatch> patchPlan(const Rig& rig, const RigView& view);

}  // namespace rig
