#pragma once

#include "types/rgb.h"

#include <optional>
#include <string>
#include <vector>

// A rig: the patch of a whole show, fixtures of many types on many universes.

namespace rig {

inline constexpr int kFirstUniverse = 1;
inline constexpr int kLastUniverse = 63999;
inline constexpr int kFirstAddress = 1;
inline constexpr int kLastAddress = 512;
inline constexpr int kMaxFootprint = 512;

struct Fixture {
    std::string number;  // fixture number (unit number or fixture ID) as written; empty when none
    std::string name;
    std::string type;  // free text: the model or device type
    // Universes count from 1 and addresses from 1 within their universe. Both
    // are kept as read, out of range or not, so that the checks can name them.
    int universe = kFirstUniverse;
    int address = kFirstAddress;
    std::optional<int> footprint;  // channels, 0 .. 512; empty when not known
    std::string mode;
    std::string position;
    std::optional<types::Rgb> colour;  // empty: the colour of its type
    std::string rdmUid;                // "MMMM:DDDDDDDD" where known, empty otherwise

    friend bool operator==(const Fixture&, const Fixture&) = default;
};

// Fixtures in the order of the rig.
struct Rig {
    std::vector<Fixture> fixtures;

    friend bool operator==(const Rig&, const Rig&) = default;
};

}  // namespace rig
