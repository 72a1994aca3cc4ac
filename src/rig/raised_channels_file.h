#pragma once

#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The channels the user chose to raise on fixtures of a type that no
// definition describes, kept in the settings folder beside the type colours,
// in the settings file's INI syntax:
//
//   [Raised channels]
//   Wash=1,3,5        a type (blanks around dropped, ASCII case ignored) and
//                     its channels, counted from the fixture's first channel
//
// An empty list chooses none. A type whose name holds "=", starts with ";"
// or "[" or holds a line break cannot be written as a key.

namespace rig {

inline constexpr std::string_view kRaisedChannelsFileName = "RaisedChannels.ini";
inline constexpr std::string_view kRaisedChannelsSection = "Raised channels";

// The chosen channels by the type's nameKey: ascending, each once, from 1 to kMaxFootprint.
using RaisedChannels = std::map<std::string, std::vector<int>>;

// kRaisedChannelsFileName beside settingsFile.
std::filesystem::path raisedChannelsFileBeside(const std::filesystem::path& settingsFile);

struct RaisedChannelsFile {
    RaisedChannels raised;
    // "line 3: "1,x" is not a list of channels ...", or why the file could not be read.
    std::vector<std::string> problems;
};

// The channels the file at path chooses; a missing file chooses none and has
// no problem. Of a type given twice the first list counts. Throws nothing but
// std::bad_alloc.
RaisedChannelsFile loadRaisedChannels(const std::filesystem::path& path);

// The channels chosen for type; empty where none are.
std::span<const int> raisedChannelsOf(const RaisedChannels& raised, std::string_view type);

// Writes type's channels into the file at path, keeping every other line.
// Throws std::runtime_error with the reason where the type cannot be a key or
// the file cannot be written.
void saveRaisedChannels(const std::filesystem::path& path, std::string_view type, std::span<const int> channels);

}  // namespace rig
