#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace types {

// n with a comma between each group of three digits: "3,997", "1,403,000".
inline std::string grouped(std::size_t n)
{
    std::string digits = std::to_string(n);
    for (std::size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, 1, ',');
    return digits;
}

// "1 fixture", "3 fixtures", "1,403 lines": n and the word that fits it.
inline std::string counted(std::size_t n, std::string_view one, std::string_view many)
{
    return grouped(n) + ' ' + std::string(n == 1 ? one : many);
}

}  // namespace types
