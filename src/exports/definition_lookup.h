#pragma once

#include "rig/fixture.h"

#include <functional>
#include <optional>
#include <string>

// Where a fixture library plugs into the writers: the definition it holds for
// a rig fixture, by the fixture's type and mode.

namespace exports {

struct Definition {
    std::string maker;
    std::string model;
    std::string mode;
};

// nullopt where the library holds no definition for the fixture; an empty
// lookup knows none.
using DefinitionLookup = std::function<std::optional<Definition>(const rig::Fixture&)>;

}  // namespace exports
