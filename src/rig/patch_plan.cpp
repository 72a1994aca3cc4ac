#include "rig/patch_plan.h"

#include "rig/palette.h"

#include <algorithm>
#include <map>

namespace rig {

int lastChannelOf(const Fixture& fixture)
{
    return fixture.address + std::max(channelsTaken(fixture), 1) - 1;
}

std::vector<UniversePatch> patchPlan(const Rig& rig, const std::vector<Problem>& problems)
{
    std::vector<std::vector<std::string>> problemTexts(rig.fixtures.size());
    for (const Problem& problem : problems)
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
    const std::vector<types::Rgb> colours = fixtureColours(rig);
    std::vector<UniversePatch> plan;
    plan.reserve(byUniverse.size());
    for (auto& [universe, patch] : byUniverse) {
        std::stable_sort(patch.rows.begin(), patch.rows.end(), [&](const PatchRow& a, const PatchRow& b) {
            return rig.fixtures[a.fixture].address < rig.fixtures[b.fixture].address;
        });
        const bool universeInRange = universe >= kFirstUniverse && universe <= kLastUniverse;
        for (const PatchRow& row : patch.rows) {
            const Fixture& fixture = rig.fixtures[row.fixture];
            if (!universeInRange || fixture.address < kFirstAddress || fixture.address > kLastAddress)
                continue;
            const int last = std::min(lastChannelOf(fixture), kLastAddress);
            for (int channel = fixture.address; channel <= last && channelsTaken(fixture) > 0; ++channel) {
                ChannelUse& use = patch.channels[static_cast<std::size_t>(channel - 1)];
                if (use.fixtures++ == 0)
                    use.colour = colours[row.fixture];
            }
        }
        plan.push_back(std::move(patch));
    }
    return plan;
}

}  // namespace rig
