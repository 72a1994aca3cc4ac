/*
 * Builds each fixture's view first, then runs checkRig over those finished views, giving both in
 * one RigView.
 */
#include "rig/rig_view.h"

namespace rig {

RigView viewRig(const Rig& rig, const std::vector<DipProfile>& profiles, const ChosenColours& chosen,
    std::span<const std::optional<DefinedFootprint>> defined)
{
    RigView view{viewFixtures(rig, profiles, chosen), {}};
    view.problems = checkRig(rig, view.fixtures, defined);
    return view;
}

}  // namespace rig
