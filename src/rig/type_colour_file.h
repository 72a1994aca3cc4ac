#pragma once

#include "rig/type_colour.h"
#include "types/rgb.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The colours the user chose for fixture types, kept in the settings folder
// beside the DIP switch profiles, in the settings file's INI syntax:
//
//   [Type colours]
//   Mac Aura=#0048B0      a type (blanks around dropped, ASCII case ignored)
//   Dimmer=#387000        ... and its colour, #RRGGBB
//
// A type whose name holds "=", starts with ";" or "[" or holds a line break
// cannot be written as a key.

namespace rig {

inline constexpr std::string_view kTypeColoursFileName = "TypeColours.ini";
inline constexpr std::string_view kTypeColoursSection = "Type colours";

// kTypeColoursFileName beside settingsFile.
std::filesystem::path typeColoursFileBeside(const std::filesystem::path& settingsFile);

struct TypeColoursFile {
    ChosenColours colours;
    // "line 3: "#abc" is not a colour #RRGGBB", or why the file could not be read.
    std::vector<std::string> problems;
};

// The colours the file at path chooses; a missing file chooses none and has
// no problem. Of a type given twice the first colour counts. Throws nothing
// but std::bad_alloc.
TypeColoursFile loadTypeColours(const std::filesystem::path& path);

// Writes type's colour into the file at path, keeping every other line.
// Throws std::runtime_error with the reason where the type cannot be a key or
// the file cannot be written.
void saveTypeColour(const std::filesystem::path& path, std::string_view type, types::Rgb colour);

}  // namespace rig
