#pragma once

#include <optional>
#include <string_view>

// The line grammar of the program's INI files, shared by the settings file
// and the profiles file: "[Section]" headers and "Key=Value" entries, blanks
// around names and values dropped, matching single or double quotes around a
// value dropped, lines starting with ";" comments. Names match without regard
// to (ASCII) case. Plain C++, header only, so that libraries without Qt read
// the same grammar.

namespace platform::ini {

inline std::string_view trimBlanks(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

inline bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// The name of a "[Name]" header line; a header without "]" runs to the end of the line.
inline std::optional<std::string_view> sectionName(std::string_view line)
{
    line = trimBlanks(line);
    if (!line.starts_with('['))
        return std::nullopt;
    line.remove_prefix(1);
    return trimBlanks(line.substr(0, line.find(']')));
}

struct Entry {
    std::string_view key;
    std::string_view value;  // as written, quotes and all
};

// A "Key=Value" line; blank lines, comments and headers are no entries.
inline std::optional<Entry> entryOf(std::string_view line)
{
    line = trimBlanks(line);
    if (line.empty() || line.starts_with(';') || line.starts_with('['))
        return std::nullopt;
    const auto equals = line.find('=');
    if (equals == std::string_view::npos)
        return std::nullopt;
    return Entry{trimBlanks(line.substr(0, equals)), trimBlanks(line.substr(equals + 1))};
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
    line = trimBlanks(line);
    return line.empty() || line.starts_with(';');
}

}  // namespace platform::ini
