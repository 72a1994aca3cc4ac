#pragma once

#include <string>
#include <string_view>

// ASCII letter case, for names compared without regard to it; other bytes,
// UTF-8 included, stay as they are.

namespace types {

inline char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// text with every ASCII letter in lower case.
inline std::string asciiLowered(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        c = lowerAscii(c);
    return result;
}

}  // namespace types
