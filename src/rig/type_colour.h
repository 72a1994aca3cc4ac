#pragma once

#include "types/rgb.h"

#include <array>
#include <map>
#include <string>
#include <string_view>

// The colour of a fixture type: the one the user chose for it, else one its
// name alone gives, so that sorting, editing another fixture or printing
// again never recolours a type.

namespace rig {

// The program's four sheet types keep their colours: "Spot", "Pump",
// "Valve", and the black of no type. Other names take one of eight more
// colours that white and yellow text stand out on.
extern const std::array<types::Rgb, 12> kPalette;

// The colours the user chose, by the type's nameKey.
using ChosenColours = std::map<std::string, types::Rgb>;

// The chosen colour of type where there is one; "Spot", "Pump" and "Valve"
// their sheet colours and no type black; any other name a palette colour
// picked by a hash of nameKey(type), the same on every run and machine.
types::Rgb typeColour(std::string_view type, const ChosenColours& chosen = {});

}  // namespace rig
