#include "rig/patch_plan.h"

#include "rig/palette.h"

#include <algorithm>
#include <map>

namespace rig {

int lastChannelOf(const Fixture& fixture)
{
    return fixture.address + std::max(channelsTaken(fixture), 1) - 1;
}

std::vector<UniverseRows> patchRows(const Rig& rig, const std::vector<Problem>& problems)
{
    std::vector<std::vector<std::string>> problemTexts(rig.fixtures.size());
    for (const Problem& problem : problems)
        for (const std::size_t i : problem.fixtures)
            problemTexts.at(i).push_back(problem.text);

    std::map<int, UniverseRows> byUniverse;
    for (std::size_t i = 0; i < rig.fixtures.size(); ++i) {
        const int universe = rig.fixtures[i].universe;
        auto [entry, isNew] = byUniverse.try_emplace(universe);
        if (isNew)
            entry->second.universe = universe;
        entry->second.rows.push_back({i, std::move(problemTexts[i])});
    }
    std::vector<UniverseRows> universes;
    universes.reserve(byUniverse.size());
    for (auto& [universe, rows] : byUniverse) {
        std::stable_sort(rows.rows.begin(), rows.rows.end(), [&](const PatchRow& a, const PatchRow& b) {
            return rig.fixtures[a.fixture].address < rig.fixtures[b.fixture].address;
        });
        universes.push_back(std::move(rows));
    }
    return universes;
}

ChannelUses channelUses(const Rig& rig, const UniverseRows& rows, const std::vector<types::Rgb>& colours)
{
    ChannelUses channels{};
    if (rows.universe < kFirstUniverse || rows.universe > kLastUniverse)
        return channels;
    for (const PatchRow& row : rows.rows) {
        const Fixture& fixture = rig.fixtures[row.fixture];
        if (fixture.address < kFirstAddress || fixture.address > kLastAddress || channelsTaken(fixture) <= 0)
            continue;
        const int last = std::min(lastChannelOf(fixture), kLastAddress);
        for (int channel = fixture.address; channel <= last; ++channel) {
            ChannelUse& use = channels[static_cast<std::size_t>(channel - 1)];
            if (use.fixtures++ == 0)
                use.colour = colours[row.fixture];
        }
    }
    return channels;
}

std::vector<UniversePatch> patchPlan(const Rig& rig, const std::vector<Problem>& problems)
{
    const std::vector<types::Rgb> colours = fixtureColours(rig);
    std::vector<UniversePatch> plan;
    for (UniverseRows& rows : patchRows(rig, problems)) {
        const ChannelUses channels = channelUses(rig, rows, colours);
        plan.push_back({rows.universe, std::move(rows.rows), channels});
    }
    return plan;
}

}  // namespace rig
