#pragma once

#include "rig/fixture.h"

#include <optional>
#include <string>

// A fixture of a rig with the fields a test states; the rest as a fixture is made.

namespace tests {

inline rig::Fixture makeFixture(std::string number, int universe, int address, std::optional<int> footprint,
    std::string name = {}, std::string type = {})
{
    rig::Fixture f;
    f.number = std::move(number);
    f.name = std::move(name);
    f.type = std::move(type);
    f.universe = universe;
    f.address = address;
    f.footprint = footprint;
    return f;
}

}  // namespace tests
