#pragma once

#include <map>
#include <string>
#include <string_view>

// The parts of a GDTF fixture type's description.xml that a patch needs: the
// type's name and, for each DMX mode, the footprint of each DMX break.

namespace rig {

struct GdtfType {
    std::string name;  // FixtureType Name
    // By mode name, then by DMX break (from 1): the highest channel offset of
    // the break's DMX channels, counting every repetition of a channel through
    // a geometry reference. A break without channels is absent.
    std::map<std::string, std::map<int, long long>, std::less<>> footprints;
};

// Throws rig::ImportRefused where the description is no readable GDTF.
GdtfType readGdtfDescription(std::string_view bytes);

}  // namespace rig
