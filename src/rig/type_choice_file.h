#pragma once

#include "platform/ini_section.h"
#include "rig/fixture_profile.h"
#include "types/quoted.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The small files beside the settings file that keep what the user chose per
// fixture type (its colour, its channels to raise), in the settings file's INI
// syntax, one section each:
//
//   [Section]
//   Mac Aura=value    a type (blanks around dropped, ASCII case ignored) and
//                     what was chosen for it
//
// A type whose name holds "=", starts with ";" or "[" or holds a line break
// cannot be written as a key.

namespace rig {

template <typename Value>
struct TypeChoices {
    std::map<std::string, Value> chosen;  // by the type's nameKey
    // "line 3: "#abc" is not a colour #RRGGBB", or why the file could not be read.
    std::vector<std::string> problems;
};

// What section of the file at path chooses, each value read by parse
// (std::optional<Value>(std::string_view)); a value it refuses is a problem
// saying it "is not " expected. Of a type given twice the first value counts.
// A missing file chooses nothing and has no problem; one that cannot be read
// is named as the fileName ("type colours file"). Throws nothing but
// std::bad_alloc.
template <typename Value, typename Parse>
TypeChoices<Value> loadTypeChoices(const std::filesystem::path& path, std::string_view section,
    std::string_view fileName, std::string_view expected, Parse parse)
{
    TypeChoices<Value> loaded;
    const platform::IniSectionEntries read = platform::readIniSection(path, section);
    if (read.failure)
        loaded.problems.push_back(
            "Cannot read the " + std::string(fileName) + " " + types::quoted(path.string()) + ". " + *read.failure);
    for (const platform::IniEntryLine& entry : read.entries) {
        if (std::optional<Value> value = parse(std::string_view(entry.value)))
            loaded.chosen.try_emplace(nameKey(entry.key), std::move(*value));
        else
            loaded.problems.push_back("line " + std::to_string(entry.line) + ": " + types::quoted(entry.value)
                + " is not " + std::string(expected));
    }
    return loaded;
}

// Whether something can be kept for type: its name, blanks around dropped, can be a key.
bool canBeChosenFor(std::string_view type);

// Writes value as type's in section of the file at path, keeping every other
// line. Throws std::runtime_error with the reason where the type cannot be a
// key ("The type "a=b" cannot be given " what ...) or the file cannot be
// written.
void saveTypeChoice(const std::filesystem::path& path, std::string_view section, std::string_view type,
    std::string_view value, std::string_view what);

}  // namespace rig
