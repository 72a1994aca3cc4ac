#include "rig/rig_labels.h"

#include "rig/address_text.h"
#include "rig/fixture_number.h"
#include "rig/fixture_profile.h"
#include "rig/palette.h"
#include "sheet/texts.h"

#include <algorithm>
#include <numeric>
#include <tuple>

namespace rig {

namespace {

bool hasLabel(const Fixture& fixture)
{
    return fixture.universe >= kFirstUniverse && fixture.universe <= kLastUniverse && fixture.address >= kFirstAddress
        && fixture.address <= kLastAddress && fixture.footprint != 0;
}

std::string numberText(const std::string& number)
{
    const bool digits = !number.empty() && number.size() <= 3
        && std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
    return digits ? sheet::intToThreeCifra(std::stoi(number)) : number;
}

bool onSeveralUniverses(const Rig& rig)
{
    return std::adjacent_find(rig.fixtures.begin(), rig.fixtures.end(), [](const Fixture& a, const Fixture& b) {
        return a.universe != b.universe;
    }) != rig.fixtures.end();
}

// The switches a label draws for fixture: no knob at all where its profile
// cannot set its address.
types::SwitchRow labelSwitches(const Fixture& fixture, const FixtureProfile& chosen)
{
    if (!chosen.profile)
        return {std::vector<types::SwitchState>(defaultProfile().switchCount), defaultProfile().onWord};
    SwitchSetting setting = switchesFor(*chosen.profile, fixture.address, fixture.mode);
    if (setting.row)
        return std::move(*setting.row);
    return {std::vector<types::SwitchState>(chosen.profile->switchCount), chosen.profile->onWord};
}

}  // namespace

namespace {

constexpr std::string_view kOrderNames[] = {"rig", "address", "fixture"};  // by LabelOrder

}  // namespace

std::optional<LabelOrder> labelOrderNamed(std::string_view name)
{
    for (std::size_t i = 0; i < std::size(kOrderNames); ++i)
        if (name == kOrderNames[i])
            return static_cast<LabelOrder>(i);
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

std::vector<FixtureLabel> rigLabels(const Rig& rig, LabelOrder order, const std::vector<DipProfile>& profiles)
{
    const ProfileResolver profileOf(profiles);
    const bool withUniverse = onSeveralUniverses(rig);
    const std::vector<types::Rgb> colours = fixtureColours(rig);
    std::vector<FixtureLabel> labels;
    labels.reserve(rig.fixtures.size());
    for (const std::size_t i : fixturesInOrder(rig, order)) {
        const Fixture& fixture = rig.fixtures[i];
        if (!hasLabel(fixture))
            continue;
        const std::string address = withUniverse ? universeAddressText(fixture.universe, fixture.address)
                                                 : sheet::intToThreeCifra(fixture.address);
        labels.push_back({.fixture = i,
            .address = fixture.address,
            .caption = sheet::captionText(
                address, fixture.name.empty() ? fixture.type : fixture.name, numberText(fixture.number)),
            .colour = colours[i],
            .switches = labelSwitches(fixture, profileOf(fixture))});
    }
    return labels;
}

}  // namespace rig
