#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A small INI file kept beside the settings file, in its syntax, whose one
// section the program reads whole: the user's choices per fixture type. Its
// entries come with their line numbers, so that a value that makes no sense
// can be named by its line.

namespace platform {

struct IniEntryLine {
    std::size_t line = 0;  // from 1
    std::string key;
    std::string value;  // without its quotes
};

struct IniSectionEntries {
    std::vector<IniEntryLine> entries;   // in the file's order
    std::optional<std::string> failure;  // why the file could not be read
};

// The entries of every section named section (ASCII case ignored) in the file
// at path; a missing file has none and no failure. A UTF-8 byte order mark is
// no part of the first line. Throws nothing but std::bad_alloc.
IniSectionEntries readIniSection(const std::filesystem::path& path, std::string_view section);

// Whether key, as it stands, can be written as the key of an entry and read
// back the same: not empty, no blanks at either end, no "=", no line break or
// NUL, no leading ";" or "[".
bool canBeIniKey(std::string_view key);

// Writes "key=value" into section of the file at path, keeping every other
// line (IniFile). Throws std::invalid_argument where !canBeIniKey(key), and
// std::runtime_error where the file cannot be written.
void writeIniEntry(
    const std::filesystem::path& path, std::string_view section, std::string_view key, std::string_view value);

}  // namespace platform
