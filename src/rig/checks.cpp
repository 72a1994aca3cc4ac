#include "rig/checks.h"

#include "rig/address_text.h"
#include "rig/fixture_profile.h"
#include "types/quoted.h"

#include <algorithm>
#include <span>
#include <tuple>

namespace rig {

namespace {

bool inRange(int value, int low, int high)
{
    return value >= low && value <= high;
}

std::string listed(const Rig& rig, const std::vector<std::size_t>& fixtures)
{
    std::string text;
    for (std::size_t i = 0; i < fixtures.size(); ++i) {
        if (i > 0)
            text += i + 1 == fixtures.size() ? " and " : ", ";
        text += fixtureReference(rig, fixtures[i]);
    }
    return text;
}

std::string channelRange(int universe, int first, int last)
{
    if (first == last)
        return "channel " + universeAddressText(universe, first);
    return "channels " + universeAddressText(universe, first) + " to " + universeAddressText(universe, last);
}

// Whether a fixture takes part in the shared-channel check, and its last channel there.
bool isPlaced(const Fixture& fixture)
{
    return inRange(fixture.universe, kFirstUniverse, kLastUniverse)
        && inRange(fixture.address, kFirstAddress, kLastAddress) && channelsTaken(fixture) > 0;
}

int lastChannel(const Fixture& fixture)
{
    return std::min(fixture.address + std::min(channelsTaken(fixture), kMaxFootprint) - 1, kLastAddress);
}

void ownProblems(const Rig& rig, const std::vector<DipProfile>& profiles, std::vector<Problem>& problems)
{
    const ProfileResolver profileOf(profiles);
    for (std::size_t i = 0; i < rig.fixtures.size(); ++i) {
        const Fixture& fixture = rig.fixtures[i];
        const std::string who = "Fixture " + fixtureReference(rig, i);
        const auto add = [&](ProblemKind kind, std::string text) { problems.push_back({kind, {i}, std::move(text)}); };
        if (!inRange(fixture.universe, kFirstUniverse, kLastUniverse))
            add(ProblemKind::UniverseOutOfRange,
                who + ": universe " + std::to_string(fixture.universe) + " is not within 1 to 63999");
        if (!inRange(fixture.address, kFirstAddress, kLastAddress))
            add(ProblemKind::AddressOutOfRange,
                who + ": address " + std::to_string(fixture.address) + " is not within 1 to 512");
        if (fixture.footprint && !inRange(*fixture.footprint, 0, kMaxFootprint))
            add(ProblemKind::FootprintOutOfRange,
                who + ": " + std::to_string(*fixture.footprint) + " channels is not within 0 to 512");
        else if (fixture.footprint == 0)
            add(ProblemKind::NoChannels, who + " has no channels: it needs no address");
        else if (inRange(fixture.address, kFirstAddress, kLastAddress)
            && fixture.address + channelsTaken(fixture) - 1 > kLastAddress)
            add(ProblemKind::PastLastChannel,
                who + " at address " + std::to_string(fixture.address) + " with "
                    + std::to_string(channelsTaken(fixture)) + " channels runs past channel 512 (to "
                    + std::to_string(fixture.address + channelsTaken(fixture) - 1) + ")");
        const FixtureProfile chosen = profileOf(fixture);
        if (!chosen.profile) {
            add(ProblemKind::UnknownProfile, who + ": " + chosen.problem);
        } else if (inRange(fixture.address, kFirstAddress, kLastAddress) && fixture.footprint != 0) {
            const SwitchSetting setting = switchesFor(*chosen.profile, fixture.address, fixture.mode);
            if (!setting.row)
                add(ProblemKind::NotOnSwitches, who + ": " + setting.refusal);
        }
    }
}

// One universe's placed fixtures, sorted by start address. Between two
// neighbouring boundaries (a start, or the channel after an end) the same
// fixtures are active; a universe has at most 512 such stretches.
void sharedInUniverse(const Rig& rig, std::span<const std::size_t> byAddress, std::vector<Problem>& problems)
{
    const int universe = rig.fixtures[byAddress.front()].universe;
    std::vector<int> boundaries;
    boundaries.reserve(byAddress.size() * 2);
    for (const std::size_t i : byAddress) {
        boundaries.push_back(rig.fixtures[i].address);
        boundaries.push_back(lastChannel(rig.fixtures[i]) + 1);
    }
    std::sort(boundaries.begin(), boundaries.end());
    boundaries.erase(std::unique(boundaries.begin(), boundaries.end()), boundaries.end());

    struct Run {
        int first;
        int last;
        std::vector<std::size_t> fixtures;
    };
    std::vector<Run> runs;
    std::vector<std::size_t> active;
    std::size_t nextToStart = 0;
    for (std::size_t b = 0; b + 1 < boundaries.size(); ++b) {
        const int first = boundaries[b];
        const int last = boundaries[b + 1] - 1;
        std::erase_if(active, [&](std::size_t i) { return lastChannel(rig.fixtures[i]) < first; });
        const std::size_t before = active.size();
        for (; nextToStart < byAddress.size() && rig.fixtures[byAddress[nextToStart]].address <= first; ++nextToStart)
            active.push_back(byAddress[nextToStart]);
        if (active.size() != before)
            std::sort(active.begin(), active.end());
        if (active.size() < 2)
            continue;
        if (!runs.empty() && runs.back().last + 1 == first && runs.back().fixtures == active)
            runs.back().last = last;
        else
            runs.push_back({first, last, active});
    }
    for (Run& run : runs) {
        std::string text
            = "Fixtures " + listed(rig, run.fixtures) + " share " + channelRange(universe, run.first, run.last);
        problems.push_back({ProblemKind::SharedChannels, std::move(run.fixtures), std::move(text)});
    }
}

void sharedChannels(const Rig& rig, std::vector<Problem>& problems)
{
    std::vector<std::size_t> placed;
    for (std::size_t i = 0; i < rig.fixtures.size(); ++i)
        if (isPlaced(rig.fixtures[i]))
            placed.push_back(i);
    std::sort(placed.begin(), placed.end(), [&](std::size_t a, std::size_t b) {
        const Fixture& x = rig.fixtures[a];
        const Fixture& y = rig.fixtures[b];
        return std::tie(x.universe, x.address, a) < std::tie(y.universe, y.address, b);
    });
    for (std::size_t begin = 0; begin < placed.size();) {
        std::size_t end = begin + 1;
        while (end < placed.size() && rig.fixtures[placed[end]].universe == rig.fixtures[placed[begin]].universe)
            ++end;
        sharedInUniverse(rig, std::span<const std::size_t>(placed).subspan(begin, end - begin), problems);
        begin = end;
    }
}

void numbersUsedTwice(const Rig& rig, std::vector<Problem>& problems)
{
    std::vector<std::size_t> numbered;
    for (std::size_t i = 0; i < rig.fixtures.size(); ++i)
        if (!rig.fixtures[i].number.empty())
            numbered.push_back(i);
    std::stable_sort(numbered.begin(), numbered.end(),
        [&](std::size_t a, std::size_t b) { return rig.fixtures[a].number < rig.fixtures[b].number; });
    std::vector<Problem> found;
    for (std::size_t begin = 0; begin < numbered.size();) {
        const std::string& number = rig.fixtures[numbered[begin]].number;
        std::size_t end = begin + 1;
        while (end < numbered.size() && rig.fixtures[numbered[end]].number == number)
            ++end;
        if (end - begin > 1) {
            std::vector<std::size_t> same(numbered.begin() + static_cast<std::ptrdiff_t>(begin),
                numbered.begin() + static_cast<std::ptrdiff_t>(end));
            std::string places;
            for (const std::size_t i : same)
                places += (places.empty() ? "#" : ", #") + std::to_string(i + 1);
            found.push_back({ProblemKind::NumberUsedTwice, same,
                "Fixture number " + number + " is used " + std::to_string(same.size()) + " times: " + places});
        }
        begin = end;
    }
    // In the rig order of their first fixture.
    std::sort(found.begin(), found.end(),
        [](const Problem& a, const Problem& b) { return a.fixtures.front() < b.fixtures.front(); });
    problems.insert(problems.end(), found.begin(), found.end());
}

}  // namespace

int channelsTaken(const Fixture& fixture)
{
    return fixture.footprint.value_or(1);
}

std::string fixtureReference(const Rig& rig, std::size_t fixture)
{
    const Fixture& f = rig.fixtures.at(fixture);
    if (!f.number.empty())
        return types::escapeControls(f.number);
    if (!f.name.empty())
        return types::quoted(f.name);
    return "#" + std::to_string(fixture + 1);
}

std::vector<Problem> checkRig(const Rig& rig, const std::vector<DipProfile>& profiles)
{
    std::vector<Problem> problems;
    ownProblems(rig, profiles, problems);
    sharedChannels(rig, problems);
    numbersUsedTwice(rig, problems);
    return problems;
}

}  // namespace rig
