#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace types {

// A text as it goes into a message: in double quotes, every control byte
// written as \xNN, so the message stays on one line and sends the terminal
// nothing but the text.
inline std::string quoted(std::string_view text)
{
    std::string out = "\"";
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
    return out + "\"";
}

}  // namespace types
