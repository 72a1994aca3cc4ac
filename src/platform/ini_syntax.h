#pragma once

#include "types/text.h"

#include <optional>
#include <string_view>

// The line grammar of the program's INI files, shared by the settings file
// and the profiles file: "[Section]" headers and "Key=Value" entries, blanks
// around names and values dropped, matching single or double quotes around a
// value dropped, lines starting with ";" comments. Names match without regard
// to (ASCII) case. Plain C++, header only, so that libraries without Qt read
// the same grammar.

namespace platform::ini {

// The name of a "[Name]" header line; a header without "]" runs to the end of the line.
inline std::optional<std::string_view> sectionName(std::string_view line)
{
    line = types::trimmed(line);
    if (!line.starts_with('['))
        return std::nullopt;
    line.remove_prefix(1);
    return types::trimmed(line.substr(0, line.find(']')));
}

struct Entry {
    std::string_view key;
    std::string_view value;  // as written, quotes and all
};

// A "Key=Value" line; blank lines, comments and headers are no entries.
inline std::optional<Entry> entryOf(std::string_view line)
{
    line = types::trimmed(line);
    if (line.empty() || line.starts_with(';') || line.starts_with('['))
        return std::nullopt;
    const auto equals = line.find('=');
    if (equals == std::string_view::npos)
        return std::nullopt;
    return Entry{types::trimmed(line.substr(0, equals)), types::trimmed(line.substr(equals + 1))};
}

inline std::string_view unquoted(std::string_view value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// A blank line or a ";" comment.
inline bool isBlankOrComment(std::string_view line)
{
    line = types::trimmed(line);
    return line.empty() || line.starts_with(';');
}

}  // namespace platform::ini
