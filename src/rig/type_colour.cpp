/*
 * Gives each fixture type a colour: a colour the user chose wins; the three sheet types and the
 * empty name keep fixed palette slots; every other name takes one of the remaining slots by a
 * 32-bit hash of its name key.
 */
#include "rig/type_colour.h"

#include "rig/fixture_profile.h"
#include "sheet/device_type.h"

#include <cstdint>

namespace rig {

namespace {

constexpr std::size_t kSheetColours = 4;  // Spot, Pump, Valve, and no type

// FNV-1a, 32 bits: small, and the same everywhere.
std::uint32_t hashOf(std::string_view text)
{
    std::uint32_t hash = 2166136261u;
    for (const char c : text) {
        // Casting through unsigned char keeps bytes above 127 from sign-extending, so a UTF-8 name
        // hashes the same whichever sign plain char has.
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

}  // namespace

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

types::Rgb typeColour(std::string_view type, const ChosenColours& chosen)
{
    const std::string key = nameKey(type);
    if (const auto found = chosen.find(key); found != chosen.end())
        return found->second;
    if (key.empty())
        return kPalette[3];
    for (std::size_t i = 0; i < sheet::kDeviceTypes.size(); ++i)
        if (key == nameKey(sheet::kDeviceTypes[i].itemText))
            return kPalette[i];
    // The hash picks among the 12 - 4 = 8 slots after the sheet colours: a hash of 13 gives 13 % 8
    // = 5, so kPalette[9].
    return kPalette[kSheetColours + hashOf(key) % (kPalette.size() - kSheetColours)];
}

}  // namespace rig
