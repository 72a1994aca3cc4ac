/*
 * Keeps per fixture type the channels the user chose to raise. Reading and writing go through the
 * shared type-choice INI functions, with this file's section name and a parser for channel lists.
 * Lookups use nameKey, the same key the loaded map is built with.
 */
#include "rig/raised_channels_file.h"

#include "rig/fixture.h"
#include "rig/fixture_profile.h"
#include "rig/type_choice_file.h"
#include "types/text.h"

#include <algorithm>
#include <optional>

namespace rig {

namespace {

// "1, 3,5" as its channels, sorted, each once; nullopt where a part is no
// channel. "" is no channel at all.
std::optional<std::vector<int>> parseChannels(std::string_view text)
{
    std::vector<int> channels;
    // A blank value is an empty list, meaning no channels chosen, not a refusal.
    if (types::trimmed(text).empty())
        return channels;
    // at runs up to text.size(), so the part after the last comma, or the only part, is read too.
    // An empty part after a trailing comma goes to parseWholeNumber like any other part.
    for (std::size_t at = 0; at <= text.size();) {
        const std::size_t comma = std::min(text.find(',', at), text.size());
        const std::optional<int> channel = types::parseWholeNumber(text.substr(at, comma - at));
        // Channel 0 and channels past kMaxFootprint are refused, and so is the whole list with
        // them.
        if (!channel || *channel < 1 || *channel > kMaxFootprint)
            return std::nullopt;
        channels.push_back(*channel);
        at = comma + 1;
    }
    // "5,1,5" becomes 1,5.
    std::sort(channels.begin(), channels.end());
    channels.erase(std::unique(channels.begin(), channels.end()), channels.end());
    return channels;
}

}  // namespace

std::filesystem::path raisedChannelsFileBeside(const std::filesystem::path& settingsFile)
{
    return settingsFile.parent_path() / kRaisedChannelsFileName;
}

RaisedChannelsFile loadRaisedChannels(const std::filesystem::path& path)
{
    // Shown in the problem text of a line whose value parseChannels refuses.
    const std::string expected
        = "a list of channels such as 1,3,5 (each from 1 to " + std::to_string(kMaxFootprint) + ")";
    TypeChoices<std::vector<int>> read = loadTypeChoices<std::vector<int>>(
        path, kRaisedChannelsSection, "raised channels file", expected, parseChannels);
    return {std::move(read.chosen), std::move(read.problems)};
}

std::span<const int> raisedChannelsOf(const RaisedChannels& raised, std::string_view type)
{
    // The lookup goes by nameKey, so a type written in another ASCII case or with surrounding
    // blanks finds the same entry. The span points into the map's vector and lasts only while that
    // entry is unchanged.
    const auto found = raised.find(nameKey(type));
    return found == raised.end() ? std::span<const int>() : std::span<const int>(found->second);
}

void saveRaisedChannels(const std::filesystem::path& path, std::string_view type, std::span<const int> channels)
{
    std::string text;
    // Written comma-separated with no blanks. An empty span writes an empty value, which loads
    // back as none.
    for (const int channel : channels)
        text += (text.empty() ? "" : ",") + std::to_string(channel);
    saveTypeChoice(path, kRaisedChannelsSection, type, text, "channels to raise of its own");
}

}  // namespace rig
