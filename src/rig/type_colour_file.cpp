#include "rig/type_colour_file.h"

#include "platform/ini_file.h"
#include "platform/ini_syntax.h"
#include "platform/regular_file.h"
#include "rig/fixture_profile.h"
#include "types/quoted.h"
#include "types/rgb_text.h"
#include "types/text.h"

#include <stdexcept>
#include <variant>

namespace rig {

namespace {

constexpr std::size_t kMaxFileSize = 1 << 20;  // bytes; far more than any hand-written file

}  // namespace

std::filesystem::path typeColoursFileBeside(const std::filesystem::path& settingsFile)
{
    return settingsFile.parent_path() / kTypeColoursFileName;
}

TypeColoursFile loadTypeColours(const std::filesystem::path& path)
{
    TypeColoursFile loaded;
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return loaded;
    const auto read = platform::readRegularFile(path, kMaxFileSize);
    if (const auto* failure = std::get_if<platform::FileReadFailure>(&read)) {
        loaded.problems.push_back("Cannot read the type colours file " + types::quoted(path.string()) + ". "
            + failure->why);
        return loaded;
    }
    const std::string_view bytes = std::get<std::string>(read);
    bool inSection = false;
    std::size_t lineNumber = 0;
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t end = std::min(bytes.find('\n', at), bytes.size());
        std::string_view line = bytes.substr(at, end - at);
        at = end + 1;
        ++lineNumber;
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (const auto section = platform::ini::sectionName(line)) {
            inSection = types::equalsIgnoringCase(*section, kTypeColoursSection);
            continue;
        }
        const auto entry = platform::ini::entryOf(line);
        if (!inSection || !entry)
            continue;
        const std::string_view value = platform::ini::unquoted(entry->value);
        if (const auto colour = types::parseRgbText(value))
            loaded.colours.try_emplace(nameKey(entry->key), *colour);
        else
            loaded.problems.push_back("line " + std::to_string(lineNumber) + ": " + types::quoted(value)
                + " is not a colour #RRGGBB");
    }
    return loaded;
}

void saveTypeColour(const std::filesystem::path& path, std::string_view type, types::Rgb colour)
{
    const std::string_view key = types::trimmed(type);
    if (key.empty() || key.find('=') != std::string_view::npos || key.starts_with(';') || key.starts_with('[')
        || key.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos)
        throw std::runtime_error("The type " + types::quoted(type)
            + " cannot be given a colour of its own: a type needs a name without \"=\", line breaks or a leading"
              " \";\" or \"[\"");
    platform::IniFile file(path);
    file.writeString(kTypeColoursSection, key, types::rgbText(colour));
    file.save();
}

}  // namespace rig
