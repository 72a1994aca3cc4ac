/*
 * Builds what the patch sheet shows. patchRows groups the rig's fixtures by universe and sorts
 * them by address, each with the problem texts naming it. channelUses counts the placed fixtures
 * on each channel of one universe. patchPlan runs one after the other. Both read a RigView whose
 * fixtures and problem indices follow the rig's fixture order.
 */
#include "rig/patch_plan.h"

#include <algorithm>
#include <map>

namespace rig {

std::vector<UniverseRows> patchRows(const Rig& rig, const RigView& view)
{
    // at() throws where a problem names an index past the rig's fixtures.
    std::vector<std::vector<std::string>> problemTexts(rig.fixtures.size());
    for (const Problem& problem : view.problems)
        for (const std::size_t i : problem.fixtures)
            problemTexts.at(i).push_back(problem.text);

    // std::map keeps the universes ascending, and keeps any universe value, however out of range.
    std::map<int, UniverseRows> byUniverse;
    for (std::size_t i = 0; i < rig.fixtures.size(); ++i) {
        const int universe = rig.fixtures[i].universe;
        auto [entry, isNew] = byUniverse.try_emplace(universe);
        if (isNew)
            entry->second.universe = universe;
        // Each fixture's texts are moved once, because each index is visited once.
        entry->second.rows.push_back({i, std::move(problemTexts[i])});
    }
    std::vector<UniverseRows> universes;
    universes.reserve(byUniverse.size());
    for (auto& [universe, rows] : byUniverse) {
        // stable_sort keeps rig order among fixtures that share an address.
        std::stable_sort(rows.rows.begin(), rows.rows.end(), [&](const PatchRow& a, const PatchRow& b) {
            return rig.fixtures[a.fixture].address < rig.fixtures[b.fixture].address;
        });
        universes.push_back(std::move(rows));
    }
    return universes;
}

ChannelUses channelUses(const UniverseRows& rows, const RigView& view)
{
    ChannelUses channels{};
    for (const PatchRow& row : rows.rows) {
        const FixtureView& fixture = view.fixtures[row.fixture];
        if (!fixture.placed)
            continue;
        // min keeps channels past 512 off the array. A fixture at 510 with 6 channels counts only
        // 510 to 512.
        for (int channel = fixture.firstChannel; channel <= std::min(fixture.lastChannel, kLastAddress); ++channel) {
            ChannelUse& use = channels[static_cast<std::size_t>(channel - 1)];
            // The first fixture in address order sets the colour. Later ones only raise the count,
            // which marks an overlap when it passes 1.
            if (use.fixtures++ == 0)
                use.colour = fixture.colour;
        }
    }
    return channels;
}

std::vector<UniversePatch> patchPlan(const Rig& rig, const RigView& view)
{
    std::vector<UniversePatch> plan;
    for (UniverseRows& rows : patchRows(rig, view)) {
        const ChannelUses channels = channelUses(rows, view);
        plan.push_back({rows.universe, std::move(rows.rows), channels});
    }
    return plan;
}

}  // namespace rig
