#pragma once

#include "rig/checks.h"
#include "rig/fixture_view.h"

#include <vector>

// A rig as every view of it reads it: each fixture's view and the rig's
// problems, worked out together once per change of the rig.

namespace rig {

struct RigView {
    std::vector<FixtureView> fixtures;  // one per fixture, in the rig's order
    std::vector<Problem> problems;      // checkRig's
};

// profiles must outlive the view. defined: what each fixture's definition
// says of its channels, as checkRig takes it.
RigView viewRig(const Rig& rig, const std::vector<DipProfile>& profiles = builtInProfiles(),
    const ChosenColours& chosen = {}, std::span<const std::optional<DefinedFootprint>> defined = {});

}  // namespace rig
