#pragma once

#include <QStringView>

#include <optional>

// Numbers as patch files write them.

namespace rig {

// Decimal digits with an optional sign, blanks around them allowed; empty
// when the text is no such number or lies beyond ±1,000,000,000.
std::optional<int> parsePatchInteger(QStringView text);

struct UniverseAddress {
    int universe = 0;  // from 1
    int address = 0;   // from 1 within the universe
};

// An absolute address A (from 1) as universe and address:
// U = (A − 1) div 512 + 1, a = (A − 1) mod 512 + 1. A must be 1 or more.
UniverseAddress splitAbsoluteAddress(int absolute);

}  // namespace rig
