#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// Texts from outside (arguments, files) as they may go to a terminal.

namespace types {

// text with every control byte (below 0x20, and 0x7F) written as "\xNN" with
// two upper case hex digits, so that a text stays on its line and sends the
// terminal no command. Other bytes stay as they are.
inline std::string escapeControls(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            out += escape;
        } else {
            out += c;
        }
    }
    return out;
}

// escapeControls(text) in double quotes: a value as a message names it.
inline std::string quoted(std::string_view text)
{
    return "\"" + escapeControls(text) + "\"";
}

}  // namespace types
