#pragma once

#include <optional>
#include <string>
#include <string_view>

// DMX addresses as people write them: "45" within a universe, "2.045" or
// "2/45" with the universe before it, or absolute over all universes ("557"
// is universe 2, address 45: universe u starts at (u - 1) * 512 + 1).

namespace rig {

enum class AddressNotation {
    Plain,    // "45": a bare number
    Dotted,   // "2.045"
    Slashed,  // "2/45"
};

struct WrittenAddress {
    std::optional<int> universe;  // given by a dotted or slashed address
    int address = 0;              // the bare number of a plain one
    AddressNotation notation = AddressNotation::Plain;
    friend bool operator==(const WrittenAddress&, const WrittenAddress&) = default;
};

// "45", "2.045" or "2/45" (blanks around each number allowed); nullopt for anything else.
std::optional<WrittenAddress> parseAddress(std::string_view text);

struct UniverseAddress {
    int universe;
    int address;
    friend bool operator==(const UniverseAddress&, const UniverseAddress&) = default;
};

// Absolute address to universe and address; absolute values below 1 stay in universe 1.
UniverseAddress fromAbsolute(int absolute);
// (universe - 1) * 512 + address, in 64 bits as universes run to 63999.
long long toAbsolute(int universe, int address);

// "2.045": the universe, a dot, the address in three digits (more where it has more).
std::string universeAddressText(int universe, int address);

// The address written in notation: Plain gives the address alone.
std::string addressText(int universe, int address, AddressNotation notation);

}  // namespace rig
