/*
 * Clamps into the range's inclusive bounds; std::clamp needs min not above max.
 */
#include "sheet/sheet_params.h"

#include <algorithm>

namespace sheet {

int clampToRange(int value, Range range)
{
    return std::clamp(value, range.min, range.max);
}

}  // namespace sheet
