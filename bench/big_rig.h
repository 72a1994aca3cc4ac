#pragma once

#include "rig/fixture.h"

#include <string>

// A rig for the benchmarks: universes x perUniverse fixtures, two channels
// each from address 1, of four types in turn.

namespace bench {

inline rig::Rig makeBigRig(int universes, int perUniverse)
{
    static const char* const kTypes[] = {"Mac Aura", "Viper Profile", "Dimmer", "Fogger"};
    rig::Rig made;
    for (int u = 1; u <= universes; ++u)
        for (int i = 0; i < perUniverse; ++i) {
            rig::Fixture f;
            const int n = (u - 1) * perUniverse + i;
            f.number = std::to_string(n + 1);
            f.name = "Unit " + std::to_string(n + 1);
            f.type = kTypes[n % 4];
            f.universe = u;
            f.address = 1 + 2 * i;
            f.footprint = 2;
            f.mode = "Standard";
            f.position = "Truss " + std::to_string(u);
            made.fixtures.push_back(std::move(f));
        }
    return made;
}

}  // namespace bench
