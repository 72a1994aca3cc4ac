#pragma once

#include "rig/fixture.h"

#include <optional>
#include <string>
#include <vector>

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

// A fixture as a patch file gives it: the fields a patch reader fills in.
inline rig::Fixture patchFixture(std::string number, std::string name, std::string type, std::string mode,
    std::string position, int universe, int address, std::optional<int> footprint)
{
    rig::Fixture f = makeFixture(std::move(number), universe, address, footprint, std::move(name), std::move(type));
    f.mode = std::move(mode);
    f.position = std::move(position);
    return f;
}

// The fixture as read from a workspace's fixture ID or a scene fixture's uuid and DMX break.
inline rig::Fixture fromSource(rig::Fixture f, std::string id, int dmxBreak = 0)
{
    f.source = {std::move(id), dmxBreak};
    return f;
}

// Where each fixture of the rig was read from, in rig order.
inline std::vector<rig::SourceRef> sourcesOf(const rig::Rig& rig)
{
    std::vector<rig::SourceRef> sources;
    for (const rig::Fixture& fixture : rig.fixtures)
        sources.push_back(fixture.source);
    return sources;
}

}  // namespace tests
