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

struct UniversePatch {
    int universe;
    std::vector<PatchRow> rows;            // by address, ties in rig order
    std::array<ChannelUse, kLastAddress> channels;  // channel 1 at [0]
};

// Every universe the rig's fixtures name, ascending (out of range ones
// included, so that their rows show), with its fixtures, each with the
// problems of view naming it, and the channels the placed ones take.
std::vector<UniversePatch> patchPlan(const Rig& rig, const RigView& view);

}  // namespace rig
