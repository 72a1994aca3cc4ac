#pragma once

#include "rig/fixture.h"

#include <optional>
#include <string>

// A fixture as a patch file gives it: the fields a patch reader fills in.

namespace tests {

inline rig::Fixture patchFixture(std::string number, std::string name, std::string type, std::string mode,
    std::string position, int universe, int address, std::optional<int> footprint)
{
    rig::Fixture fixture;
    fixture.number = std::move(number);
    fixture.name = std::move(name);
    fixture.type = std::move(type);
    fixture.mode = std::move(mode);
    fixture.position = std::move(position);
    fixture.universe = universe;
    fixture.address = address;
    fixture.footprint = footprint;
    return fixture;
}

}  // namespace tests
