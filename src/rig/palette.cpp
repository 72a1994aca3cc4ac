/*
 * Gives each fixture a tile colour: its own where set, else one shared by every fixture of its
 * type. The function builds a map from type text to palette colour as the types first appear, so
 * the result depends on the rig's order as well as on its types.
 */
#include "rig/palette.h"

#include "sheet/device_type.h"

#include <string_view>
#include <unordered_map>

namespace rig {

const std::array<types::Rgb, 12> kPalette{{
    sheet::kDeviceTypes[0].tileColor,
    sheet::kDeviceTypes[1].tileColor,
    sheet::kDeviceTypes[2].tileColor,
    types::kBlack,
    {160, 80, 0},
    {96, 0, 128},
    {0, 96, 112},
    {112, 96, 0},
    {80, 80, 80},
    {0, 72, 176},
    {160, 0, 72},
    {56, 112, 0},
}};

std::vector<types::Rgb> fixtureColours(const Rig& rig)
{
    std::unordered_map<std::string_view, types::Rgb> typeColours;
    std::vector<types::Rgb> colours;
    colours.reserve(rig.fixtures.size());
    for (const Fixture& fixture : rig.fixtures) {
        // try_emplace leaves an existing type's colour alone, so only a type's first fixture takes
        // a palette colour. The map's size after the insert is the type's place: the third
        // distinct type takes kPalette[2], and the thirteenth takes kPalette[0] again. The
        // string_view keys point into the fixtures' type strings, which outlive the map.
        const auto [entry, isNew] = typeColours.try_emplace(fixture.type);
        if (isNew)
            entry->second = kPalette[(typeColours.size() - 1) % kPalette.size()];
        colours.push_back(fixture.colour.value_or(entry->second));
    }
    return colours;
}

}  // namespace rig
