#pragma once

#include <algorithm>

// A closed range of integers, both ends included.

namespace types {

struct Range {
    int min;
    int max;
};

// Below the minimum gives the minimum, above the maximum gives the maximum.
constexpr int clampToRange(int value, Range range)
{
    return std::clamp(value, range.min, range.max);
}

}  // namespace types
