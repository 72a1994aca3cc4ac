/*
 * Derives each fixture's view from the rig: its reference text, whether and where it is placed,
 * its profile and switch setting, and its colour. Number uses are counted first, because a
 * reference depends on whether a number is shared. Views are then built in rig order, with mode
 * indexes cached per profile and colours cached per type.
 */
#include "rig/fixture_view.h"

#include "types/quoted.h"

#include <unordered_map>

namespace rig {

namespace {

bool inRange(int value, int low, int high)
{
    return value >= low && value <= high;
}


std::string reference(const Fixture& fixture, std::size_t index, bool numberShared)
{
    std::string text = types::escapeControls(fixture.number);
    if (!fixture.name.empty())
        text += (text.empty() ? "" : " ") + types::quoted(fixture.name);
    // A missing or shared number adds the one-based row. Number 12 named Spot on row 3, when
    // shared, gives 12, the quoted name, then "(row 3)". With no number and no name the reference
    // is just "row 3".
    if (fixture.number.empty() || numberShared) {
        const std::string row = "row " + std::to_string(index + 1);
        text = text.empty() ? row : text + " (" + row + ")";
    }
    return text;
}

}  // namespace

int channelsTaken(std::optional<int> footprint)
{
    // An unknown footprint, or one of 0 or less, still takes one channel, so a placed fixture
    // always spans at least its own address.
    const int channels = footprint.value_or(1);
    return channels > 0 ? channels : 1;
}

std::string whyNotPlaced(const Fixture& fixture)
{
    // The checks run in this order and the first one that fails gives the reason; an empty result
    // means the fixture is placed.
    if (!inRange(fixture.universe, kFirstUniverse, kLastUniverse))
        return "universe " + std::to_string(fixture.universe);
    if (fixture.address == 0 && fixture.footprint == 0)
        return "needs no address";
    if (!inRange(fixture.address, kFirstAddress, kLastAddress))
        return "address " + std::to_string(fixture.address);
    if (fixture.footprint && !inRange(*fixture.footprint, 0, kMaxFootprint))
        return std::to_string(*fixture.footprint) + " channels";
    return {};
}

std::vector<FixtureView> viewFixtures(const Rig& rig, const std::vector<DipProfile>& profiles, const ChosenColours& chosen)
{
    std::unordered_map<std::string_view, std::size_t> numberUses;
    for (const Fixture& fixture : rig.fixtures)
        if (!fixture.number.empty())
            ++numberUses[fixture.number];
    const ProfileResolver profileOf(profiles);
    std::unordered_map<std::string_view, types::Rgb> typeColours;
    std::unordered_map<const DipProfile*, ModeIndex> modeIndexes;  // of each profile a fixture takes
    std::vector<FixtureView> views;
    views.reserve(rig.fixtures.size());
    for (std::size_t i = 0; i < rig.fixtures.size(); ++i) {
        const Fixture& fixture = rig.fixtures[i];
        FixtureView& view = views.emplace_back();
        view.reference = reference(fixture, i, !fixture.number.empty() && numberUses[fixture.number] > 1);
        view.notPlaced = whyNotPlaced(fixture);
        view.placed = view.notPlaced.empty();
        if (view.placed) {
            view.firstChannel = fixture.address;
            // Address 510 with 6 channels gives last channel 515. Nothing clamps that here;
            // checkRig reports the run past 512.
            view.lastChannel = fixture.address + channelsTaken(fixture.footprint) - 1;
        }
        const FixtureProfile chosenProfile = profileOf(fixture);
        view.profile = chosenProfile.profile;
        view.profileFrom = chosenProfile.from;
        view.profileProblem = chosenProfile.problem;
        // noSwitches takes the first reason that applies: not placed, then no profile, then what
        // switchesFor refused.
        if (!view.placed) {
            view.noSwitches = view.notPlaced;
        } else if (!view.profile) {
            view.noSwitches = view.profileProblem;
        } else {
            // A profile's ModeIndex is built only the first time a fixture takes that profile.
            const ModeIndex& modes = modeIndexes.try_emplace(view.profile, *view.profile).first->second;
            SwitchSetting setting = switchesFor(modes, fixture.address, fixture.mode);
            view.switches = std::move(setting.row);
            view.noSwitches = std::move(setting.refusal);
        }
        if (fixture.colour) {
            view.colour = *fixture.colour;
        } else {
            const auto [entry, isNew] = typeColours.try_emplace(fixture.type);
            if (isNew)
                entry->second = typeColour(fixture.type, chosen);
            view.colour = entry->second;
        }
    }
    return views;
}

}  // namespace rig
