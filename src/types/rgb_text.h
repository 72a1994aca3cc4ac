#pragma once

#include "types/rgb.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

// A colour as files write it: "#RRGGBB", hex digits in either case.

namespace types {

// "#RRGGBB" or "RRGGBB" as a colour; nullopt for anything else ("#abc" included).
inline std::optional<Rgb> parseRgbText(std::string_view text)
{
    if (!text.empty() && text.front() == '#')
        text.remove_prefix(1);
    if (text.size() != 6)
        return std::nullopt;
    std::array<std::uint8_t, 3> bytes{};
    for (std::size_t i = 0; i < 6; ++i) {
        const char c = text[i];
        int digit = 0;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return std::nullopt;
        bytes[i / 2] = static_cast<std::uint8_t>(bytes[i / 2] * 16 + digit);
    }
    return Rgb{bytes[0], bytes[1], bytes[2]};
}

// "#RRGGBB", upper case.
inline std::string rgbText(Rgb colour)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text = "#";
    for (const std::uint8_t byte : {colour.red, colour.green, colour.blue}) {
        text += kHex[byte >> 4];
        text += kHex[byte & 15];
    }
    return text;
}

}  // namespace types
