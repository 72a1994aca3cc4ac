#include "rig/patch_plan.h"

#include <algorithm>
#include <map>

namespace rig {

std::vector<UniversePatch> patchPlan(const Rig& rig, const RigView& view)
{
    std::vector<std::vector<std::string>> problemTexts(rig.fixtures.size());
    for (const Problem& problem : view.problems)
        for (const std::size_t i : problem.fixtures)
            problemTexts.at(i).push_back(problem.text);

    std::map<int, UniversePatch> byUniverse;
    for (std::size_t i = 0; i < rig.fixtures.size(); ++i) {
        const int universe = rig.fixtures[i].universe;
        auto [entry, isNew] = byUniverse.try_emplace(universe);
        if (isNew)
            entry->second.universe = universe;
        entry->second.rows.push_back({i, std::move(problemTexts[i])});
    }
    std::vector<UniversePatch> plan;
    plan.reserve(byUniverse.size());
    for (auto& [universe, patch] : byUniverse) {
        std::stable_sort(patch.rows.begin(), patch.rows.end(), [&](const PatchRow& a, const PatchRow& b) {
            return rig.fixtures[a.fixture].address < rig.fixtures[b.fixture].address;
        });
        for (const PatchRow& row : patch.rows) {
            const FixtureView& fixture = view.fixtures[row.fixture];
            if (!fixture.placed)
                continue;
            for (int channel = fixture.firstChannel; channel <= std::min(fixture.lastChannel, kLastAddress); ++channel) {
                ChannelUse& use = patch.channels[static_cast<std::size_t>(channel - 1)];
                if (use.fixtures++ == 0)
                    use.colour = fixture.colour;
            }
        }
        plan.push_back(std::move(patch));
    }
    return plan;
}

}  // namespace rig
