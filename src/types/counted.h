#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace types {

// "1 fixture", "3 fixtures": n and the word that fits it.
inline std::string counted(std::size_t n, std::string_view one, std::string_view many)
{
    return std::to_string(n) + ' ' + std::string(n == 1 ? one : many);
}

}  // namespace types
