#pragma once

#include "rig/fixture.h"
#include "types/rgb.h"

#include <array>
#include <vector>

// The tile colours of a rig: a fixture's own colour, or its type's.

namespace rig {

// The colours types are given in turn: the program's four type colours first
// (Spot, Pump, Valve, and the black of no type), then eight more that white
// and yellow text stand out on. The ninth type after those takes the first again.
extern const std::array<types::Rgb, 12> kPalette;

// One colour per fixture, in the rig's order: its own colour where it has
// one; otherwise its type's, each distinct type (exact text) taking the next
// palette colour in the order the types first appear in the rig.
std::vector<types::Rgb> fixtureColours(const Rig& rig);

}  // namespace rig
