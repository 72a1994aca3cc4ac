#pragma once

#include "profiles/dip_profile.h"
#include "rig/fixture.h"
#include "types/rgb.h"
#include "types/switch_row.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The labels of a rig: one per fixture that has an address to set.

namespace rig {

enum class LabelOrder {
    Rig,            // the rig's own order
    Address,        // by universe, then address
    FixtureNumber,  // by compareFixtureNumbers: "2" before "10" before "10a"; no number last
};

// "rig", "address", "fixture" as the command line writes the orders.
std::optional<LabelOrder> labelOrderNamed(std::string_view name);
std::string_view labelOrderName(LabelOrder order);

struct FixtureLabel {
    std::size_t fixture;  // index into the rig's fixtures
    int address;          // within its universe, 1 .. 512: what the DIP switches show
    std::string caption;  // "ADR=2.045  Spot 012"; the universe only where the rig has more than one
    types::Rgb colour;
    // The fixture's profile's switches set to the address; where the profile
    // is unknown or cannot show the address, its switches (ten for an
    // unknown one) all free, so that the label shows no setting at all.
    types::SwitchRow switches;
    friend bool operator==(const FixtureLabel&, const FixtureLabel&) = default;
};

// The fixtures' indexes in order; ties keep the rig's order.
std::vector<std::size_t> fixturesInOrder(const Rig& rig, LabelOrder order);

// One label per fixture whose universe (1 .. 63999) and address (1 .. 512)
// are in range and that has channels (a footprint of 0 needs no address), in
// order. The caption is the tile caption's form: the address (with its
// universe, "2.045", where the rig's fixtures are on more than one universe),
// the name (the type where the name is empty) and the fixture number (three
// digits where it is a whole number below 1000, as written otherwise). Each
// fixture's switches are those of the profile of profiles it takes
// (ProfileResolver).
std::vector<FixtureLabel> rigLabels(
    const Rig& rig, LabelOrder order, const std::vector<DipProfile>& profiles = builtInProfiles());

}  // namespace rig
