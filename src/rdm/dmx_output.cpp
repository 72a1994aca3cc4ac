/*
 * Finds the wanted universes the daemon lacks by a binary search over its ascending list; the sort
 * and unique then drop repeats. Example: wanted {5, 3, 5} with known {1, 3} gives {5}.
 */
#include "rdm/dmx_output.h"

#include <algorithm>

namespace rdm {

std::vector<unsigned> missingUniverses(DmxOutput& output, std::span<const unsigned> wanted)
{
    const std::vector<unsigned> known = output.universes();
    std::vector<unsigned> missing;
    for (const unsigned universe : wanted)
        if (!std::binary_search(known.begin(), known.end(), universe))
            missing.push_back(universe);
    std::sort(missing.begin(), missing.end());
    missing.erase(std::unique(missing.begin(), missing.end()), missing.end());
    return missing;
}

}  // namespace rdm
