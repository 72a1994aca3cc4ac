/*
 * Builds a rig's problem list from views that must match rig.fixtures index for index. checkRig
 * runs three passes that append to one vector in a fixed order: each fixture's own checks, then a
 * per-universe sweep that reports each run of channels shared by two or more placed fixtures, then
 * the groups of equal fixture numbers. listed names only a few fixtures and counts the rest, so a
 * text does not grow with the rig.
 */
#include "rig/checks.h"

#include "rig/address_text.h"
#include "types/counted.h"
#include "types/quoted.h"

#include <algorithm>
#include <span>
#include <tuple>

namespace rig {

namespace {

// A problem names at most this many fixtures and counts the rest.
constexpr std::size_t kNamedFixtures = 3;

// "1, 2 and 3", or "1, 2, 3 and 3,997 more" where there are more: each
// fixture as name gives it.
template <typename Name>
std::string listed(const std::vector<std::size_t>& fixtures, Name name)
{
    // Four or fewer fixtures are all named ("a, b, c and d"). Five or more name three and count
    // the rest ("a, b, c and 2 more"), so a list never ends in "and 1 more".
    const std::size_t named = fixtures.size() > kNamedFixtures + 1 ? kNamedFixtures : fixtures.size();
    std::string text;
    for (std::size_t i = 0; i < named; ++i) {
        if (i > 0)
            text += i + 1 == named && named == fixtures.size() ? " and " : ", ";
        text += name(fixtures[i]);
    }
    if (named < fixtures.size())
        text += " and " + types::grouped(fixtures.size() - named) + " more";
    return text;
}

std::string channelRange(int universe, int first, int last)
{
    if (first == last)
        return "channel " + universeAddressText(universe, first);
    return "channels " + universeAddressText(universe, first) + " to " + universeAddressText(universe, last);
}

bool inRange(int value, int low, int high)
{
    return value >= low && value <= high;
}

void ownProblems(const Rig& rig, const std::vector<FixtureView>& views,
    std::span<const std::optional<DefinedFootprint>> defined, std::vector<Problem>& problems)
{
    for (std::size_t i = 0; i < rig.fixtures.size(); ++i) {
        const Fixture& fixture = rig.fixtures[i];
        const FixtureView& view = views[i];
        const std::string who = "Fixture " + view.reference;
        const auto add = [&](ProblemKind kind, std::string text) { problems.push_back({kind, {i}, std::move(text)}); };
        // Only a known footprint of exactly 0 together with address 0 counts here; an unknown
        // footprint does not compare equal to 0.
        const bool needsNoAddress = fixture.address == 0 && fixture.footprint == 0;
        if (!inRange(fixture.universe, kFirstUniverse, kLastUniverse))
            add(ProblemKind::UniverseOutOfRange,
                who + ": universe " + std::to_string(fixture.universe) + " is not within 1 to "
                    + std::to_string(kLastUniverse));
        if (needsNoAddress)
            add(ProblemKind::NoChannels, who + " has no channels: it needs no address");
        else if (!inRange(fixture.address, kFirstAddress, kLastAddress))
            add(ProblemKind::AddressOutOfRange,
                who + ": address " + std::to_string(fixture.address) + " is not within 1 to "
                    + std::to_string(kLastAddress));
        // The run past 512 is checked only for a placed fixture whose footprint is in range, so a
        // fixture gets at most one of these two problems.
        if (fixture.footprint && !inRange(*fixture.footprint, 0, kMaxFootprint))
            add(ProblemKind::FootprintOutOfRange,
                who + ": " + std::to_string(*fixture.footprint) + " channels is not within 0 to "
                    + std::to_string(kMaxFootprint));
        else if (view.placed && view.lastChannel > kLastAddress)
            add(ProblemKind::PastLastChannel,
                who + " at address " + std::to_string(fixture.address) + " with "
                    + std::to_string(view.lastChannel - view.firstChannel + 1) + " channels runs past channel "
                    + std::to_string(kLastAddress) + " (to " + std::to_string(view.lastChannel) + ")");
        // defined may be shorter than the rig, hence the size check. A fixture with no definition,
        // or with an unknown footprint, is not compared.
        if (i < defined.size() && defined[i] && fixture.footprint && *fixture.footprint != defined[i]->channels)
            add(ProblemKind::FootprintDisagrees,
                who + ": " + types::counted(static_cast<std::size_t>(*fixture.footprint), "channel", "channels")
                    + " in the rig, " + std::to_string(defined[i]->channels) + " in " + defined[i]->mode);
        // NotOnSwitches is reported only for a placed fixture with a known profile, so no second
        // switch problem repeats an earlier one.
        if (!view.profile)
            add(ProblemKind::UnknownProfile, who + ": " + view.profileProblem);
        else if (view.placed && !view.switches)
            add(ProblemKind::NotOnSwitches, who + ": " + view.noSwitches);
    }
}

int lastInUniverse(const FixtureView& view)
{
    // Clamps a fixture that runs past 512, so every boundary stays within 1 .. 513. The overflow
    // itself is left to PastLastChannel.
    return std::min(view.lastChannel, kLastAddress);
}

// One universe's placed fixtures, sorted by first channel. Between two
// neighbouring boundaries (a start, or the channel after an end) the same
// fixtures are active; a universe has at most 512 such stretches.
void sharedInUniverse(const Rig& rig, const std::vector<FixtureView>& views, std::span<const std::size_t> byAddress,
    std::vector<Problem>& problems)
{
    const int universe = rig.fixtures[byAddress.front()].universe;
    std::vector<int> boundaries;
    boundaries.reserve(byAddress.size() * 2);
    // Each fixture adds its first channel and the channel after its last. Fixtures 1..10 and 5..12
    // give boundaries 1, 5, 11 and 13, which form the stretches 1..4, 5..10 and 11..12.
    for (const std::size_t i : byAddress) {
        boundaries.push_back(views[i].firstChannel);
        boundaries.push_back(lastInUniverse(views[i]) + 1);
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
    // The last boundary is always an end plus one, so no fixture is active past it and it opens no
    // stretch.
    for (std::size_t b = 0; b + 1 < boundaries.size(); ++b) {
        const int first = boundaries[b];
        const int last = boundaries[b + 1] - 1;
        // Drops the fixtures that ended before this stretch, then admits those starting at or
        // before it. byAddress is sorted by first channel, so nextToStart only moves forward.
        std::erase_if(active, [&](std::size_t i) { return lastInUniverse(views[i]) < first; });
        const std::size_t before = active.size();
        for (; nextToStart < byAddress.size() && views[byAddress[nextToStart]].firstChannel <= first; ++nextToStart)
            active.push_back(byAddress[nextToStart]);
        // Active is kept sorted by index, so its set can be compared with the previous run's and
        // each problem lists its fixtures in ascending order.
        if (active.size() != before)
            std::sort(active.begin(), active.end());
        if (active.size() < 2)
            continue;
        // Adjacent stretches with the same fixtures merge into one run. Adding a fixture 7..8 to
        // the example gives three runs: 5..6, 7..8 and 9..10.
        if (!runs.empty() && runs.back().last + 1 == first && runs.back().fixtures == active)
            runs.back().last = last;
        else
            runs.push_back({first, last, active});
    }
    for (Run& run : runs) {
        std::string text
            = "Fixtures " + listed(run.fixtures, [&](std::size_t i) { return views[i].reference; }) + " share " + channelRange(universe, run.first, run.last);
        problems.push_back({ProblemKind::SharedChannels, std::move(run.fixtures), std::move(text)});
    }
}

void sharedChannels(const Rig& rig, const std::vector<FixtureView>& views, std::vector<Problem>& problems)
{
    std::vector<std::size_t> placed;
    for (std::size_t i = 0; i < rig.fixtures.size(); ++i)
        if (views[i].placed)
            placed.push_back(i);
    // Sorting by universe and then by first channel groups each universe in address order. The
    // index breaks ties, so the order is fully determined.
    std::sort(placed.begin(), placed.end(), [&](std::size_t a, std::size_t b) {
        return std::tie(rig.fixtures[a].universe, views[a].firstChannel, a)
            < std::tie(rig.fixtures[b].universe, views[b].firstChannel, b);
    });
    for (std::size_t begin = 0; begin < placed.size();) {
        std::size_t end = begin + 1;
        while (end < placed.size() && rig.fixtures[placed[end]].universe == rig.fixtures[placed[begin]].universe)
            ++end;
        sharedInUniverse(rig, views, std::span<const std::size_t>(placed).subspan(begin, end - begin), problems);
        begin = end;
    }
}

void numbersUsedTwice(const Rig& rig, std::vector<Problem>& problems)
{
    std::vector<std::size_t> numbered;
    for (std::size_t i = 0; i < rig.fixtures.size(); ++i)
        if (!rig.fixtures[i].number.empty())
            numbered.push_back(i);
    // The sort compares exact strings, so "010" and "10" differ here. Equal numbers keep rig
    // order, so each group is already ascending.
    std::stable_sort(numbered.begin(), numbered.end(),
        [&](std::size_t a, std::size_t b) { return rig.fixtures[a].number < rig.fixtures[b].number; });
    std::vector<Problem> found;
    for (std::size_t begin = 0; begin < numbered.size();) {
        const std::string& number = rig.fixtures[numbered[begin]].number;
        std::size_t end = begin + 1;
        while (end < numbered.size() && rig.fixtures[numbered[end]].number == number)
            ++end;
        // A group of one row, or the breaks of one scene fixture sharing its source id, is not a
        // problem.
        if (!breaksOfOneFixture(rig, std::span(numbered).subspan(begin, end - begin))) {
            std::vector<std::size_t> same(numbered.begin() + static_cast<std::ptrdiff_t>(begin),
                numbered.begin() + static_cast<std::ptrdiff_t>(end));
            std::string text = "Fixture number " + types::escapeControls(number) + " is used "
                + types::grouped(same.size()) + " times: rows "
                + listed(same, [](std::size_t i) { return std::to_string(i + 1); });
            found.push_back({ProblemKind::NumberUsedTwice, std::move(same), std::move(text)});
        }
        begin = end;
    }
    // In the rig order of their first fixture.
    std::sort(found.begin(), found.end(),
        [](const Problem& a, const Problem& b) { return a.fixtures.front() < b.fixtures.front(); });
    problems.insert(problems.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
}

}  // namespace

bool breaksOfOneFixture(const Rig& rig, std::span<const std::size_t> rows)
{
    // rows must not be empty. With an empty id only a single row passes, because every other row
    // fails the non-empty test.
    const std::string& id = rig.fixtures[rows.front()].source.id;
    return std::all_of(rows.begin(), rows.end(), [&](std::size_t i) {
        return i == rows.front() || (!id.empty() && rig.fixtures[i].source.id == id);
    });
}

std::vector<Problem> checkRig(const Rig& rig, const std::vector<FixtureView>& views,
    std::span<const std::optional<DefinedFootprint>> defined)
{
    std::vector<Problem> problems;
    ownProblems(rig, views, defined, problems);
    sharedChannels(rig, views, problems);
    numbersUsedTwice(rig, problems);
    return problems;
}

}  // namespace rig
