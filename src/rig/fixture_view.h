#pragma once

#include "profiles/dip_profile.h"
#include "rig/fixture.h"
#include "rig/fixture_profile.h"
#include "rig/type_colour.h"
#include "types/rgb.h"
#include "types/switch_row.h"

#include <optional>
#include <string>
#include <vector>

// How each fixture of a rig stands: how messages name it, where its channels
// are, the DIP switch profile it takes, its switches and its colour. Worked
// out once per change of the rig; the checks, labels, patch plan and sheet,
// the rig's table and its RDM pairing read it, so that a fixture looks the
// same everywhere.

namespace rig {

struct FixtureView {
    // How a message names the fixture: its number and its name in quotes
    // ("12 "Front wash""), control bytes escaped, and its row in the rig (one
    // based) where it has no number or shares it ("74 "Clamp" (row 9)",
    // ""Wash" (row 3)", "row 7").
    std::string reference;

    // Placed: universe 1 .. 63999, address 1 .. 512 and channels 0 .. 512 or
    // not known. A placed fixture takes firstChannel (its address) to
    // lastChannel of its universe; a footprint of 0 or unknown is one
    // channel. lastChannel passes 512 where the channels run past it.
    bool placed = false;
    // Why not, in a few words: "universe 0", "address 513", "600 channels",
    // or "needs no address" (no address and no channels).
    std::string notPlaced;
    int firstChannel = 0;
    int lastChannel = 0;

    const DipProfile* profile = nullptr;  // into the profiles the view was made with; nullptr when Unknown
    ProfileSource profileFrom = ProfileSource::Default;
    std::string profileProblem;  // "profile "X" is unknown" when Unknown

    // The profile's switches set to the address; none where the fixture is
    // not placed, its profile is unknown or cannot show its address.
    std::optional<types::SwitchRow> switches;
    std::string noSwitches;  // why none: notPlaced, the profile problem or the profile's refusal

    types::Rgb colour;  // its own colour, else its type's (typeColour)

    friend bool operator==(const FixtureView&, const FixtureView&) = default;
};

// One view per fixture, in the rig's order. profiles must outlive the views.
std::vector<FixtureView> viewFixtures(
    const Rig& rig, const std::vector<DipProfile>& profiles = builtInProfiles(), const ChosenColours& chosen = {});

// The channels a footprint takes: itself, or 1 where it is 0 or not known.
int channelsTaken(std::optional<int> footprint);

// Why the fixture is not placed, as FixtureView::notPlaced; empty when it is.
std::string whyNotPlaced(const Fixture& fixture);

}  // namespace rig
