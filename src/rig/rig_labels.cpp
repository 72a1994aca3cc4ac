/*
 * Builds the printable labels of a rig: fixture indexes are put in the chosen order, fixtures
 * whose view is not placed are skipped, and each remaining fixture becomes a FixtureLabel with its
 * address text, caption, name, colour and switches taken from its view. The address carries its
 * universe only when the rig's fixtures are not all on one universe. The skipped fixtures are also
 * listed with the reason their view gives, and joined into one summary text. The order and layout
 * names convert to and from the command line's words.
 */
#include "rig/rig_labels.h"

#include "rig/address_text.h"
#include "rig/fixture_number.h"
#include "sheet/texts.h"
#include "types/counted.h"

#include <algorithm>
#include <numeric>
#include <tuple>

namespace rig {

namespace {

std::string numberText(const std::string& number)
{
    // Only one to three plain digits reach std::stoi, so it never sees a sign, a letter or a
    // number of 1000 or more; "10a" and "1234" stay as written.
    const bool digits = !number.empty() && number.size() <= 3
        && std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
    return digits ? sheet::intToThreeCifra(std::stoi(number)) : number;
}

bool onSeveralUniverses(const Rig& rig)
{
    // Any neighbouring pair that differs means the universes are not all the same; an empty or
    // one-fixture rig gives false.
    return std::adjacent_find(rig.fixtures.begin(), rig.fixtures.end(), [](const Fixture& a, const Fixture& b) {
        return a.universe != b.universe;
    }) != rig.fixtures.end();
}

// The switches a label draws for a fixture: no knob at all where its
// profile cannot set its address.
types::SwitchRow labelSwitches(const FixtureView& view)
{
    // Switches the view already set win; otherwise the profile, or the default one, gives only the
    // count, each switch left at SwitchState's default value.
    if (view.switches)
        return *view.switches;
    const DipProfile& profile = view.profile ? *view.profile : defaultProfile();
    return {std::vector<types::SwitchState>(profile.switchCount), profile.onWord};
}

}  // namespace

namespace {

// Indexed by LabelOrder's value, so this order must follow the enum's: Rig, Address,
// FixtureNumber.
constexpr std::string_view kOrderNames[] = {"rig", "address", "fixture"};  // by LabelOrder

}  // namespace

std::optional<LabelOrder> labelOrderNamed(std::string_view name)
{
    for (std::size_t i = 0; i < std::size(kOrderNames); ++i)
        if (name == kOrderNames[i])
            return static_cast<LabelOrder>(i);
    return std::nullopt;
}

std::optional<LabelLayout> labelLayoutNamed(std::string_view name)
{
    if (name == "fill")
        return LabelLayout::Fill;
    if (name == "tile")
        return LabelLayout::Tile;
    return std::nullopt;
}

std::string_view labelOrderName(LabelOrder order)
{
    return kOrderNames[static_cast<std::size_t>(order)];
}

std::vector<std::size_t> fixturesInOrder(const Rig& rig, LabelOrder order)
{
    std::vector<std::size_t> indexes(rig.fixtures.size());
    std::iota(indexes.begin(), indexes.end(), std::size_t{0});
    const auto& f = rig.fixtures;
    switch (order) {
    case LabelOrder::Rig:
        break;
    case LabelOrder::Address:
        // stable_sort keeps the rig's order among fixtures with equal keys; tie compares universe
        // first, then address.
        std::stable_sort(indexes.begin(), indexes.end(), [&](std::size_t a, std::size_t b) {
            return std::tie(f[a].universe, f[a].address) < std::tie(f[b].universe, f[b].address);
        });
        break;
    case LabelOrder::FixtureNumber:
        std::stable_sort(indexes.begin(), indexes.end(),
            [&](std::size_t a, std::size_t b) { return compareFixtureNumbers(f[a].number, f[b].number) < 0; });
        break;
    }
    return indexes;
}

std::vector<FixtureLabel> rigLabels(const Rig& rig, const std::vector<FixtureView>& views, LabelOrder order)
{
    const bool withUniverse = onSeveralUniverses(rig);
    std::vector<FixtureLabel> labels;
    labels.reserve(rig.fixtures.size());
    // views is indexed by rig position, so it must hold one view per fixture in the rig's order.
    for (const std::size_t i : fixturesInOrder(rig, order)) {
        const Fixture& fixture = rig.fixtures[i];
        if (!views[i].placed)
            continue;
        const std::string address = withUniverse ? universeAddressText(fixture.universe, fixture.address)
                                                 : sheet::intToThreeCifra(fixture.address);
        const std::string& name = fixture.name.empty() ? fixture.type : fixture.name;
        labels.push_back({.fixture = i,
            .address = fixture.address,
            .caption = sheet::captionText(address, name, numberText(fixture.number)),
            .addressText = address,
            .number = fixture.number,
            .name = name,
            .colour = views[i].colour,
            .switches = labelSwitches(views[i])});
    }
    return labels;
}

std::vector<std::string> fixturesWithoutLabel(const std::vector<FixtureView>& views)
{
    std::vector<std::string> texts;
    for (const FixtureView& view : views)
        if (!view.placed)
            texts.push_back(view.reference + ", " + view.notPlaced);
    return texts;
}

std::string withoutLabelText(const std::vector<std::string>& withoutLabel)
{
    if (withoutLabel.empty())
        return {};
    // Example: two texts "a" and "b" give "2 fixtures have no label: a; b".
    std::string text = types::counted(withoutLabel.size(), "fixture has", "fixtures have") + " no label: ";
    for (std::size_t i = 0; i < withoutLabel.size(); ++i)
        text += (i > 0 ? "; " : "") + withoutLabel[i];
    return text;
}

}  // namespace rig
