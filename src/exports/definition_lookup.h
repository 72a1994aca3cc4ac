#pragma once

#include "rig/fixture.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

// Where a fixture library plugs into the writers: the definition it holds for
// a rig fixture, by the fixture's type and mode.

namespace exports {

struct Definition {
    std::string maker;
    std::string model;
    std::string mode;  // as the definition names it
    // A QLC+ fixture definition (.qxf), which a workspace may name; any other
    // is written there as a generic dimmer.
    bool qlc = true;
    std::string why = {};  // where it is no QLC+ definition: why, for the user
    // The GDTF file of the library that holds it, for a scene to include;
    // empty where there is none.
    std::filesystem::path gdtfFile = {};
};

// nullopt where the lookup knows nothing of the fixture; an empty lookup
// knows none.
using DefinitionLookup = std::function<std::optional<Definition>(const rig::Fixture&)>;

}  // namespace exports
