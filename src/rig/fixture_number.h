#pragma once

#include "rig/fixture.h"

#include <compare>
#include <optional>
#include <string_view>

// Fixture numbers as people read them: "2" before "10", "10" before "10a"
// before "11".

namespace rig {

// Runs of digits compare by their value (leading zeros ignored) and come
// before any other character; other characters compare without regard to
// ASCII case; a number that is the start of the other comes first; an empty
// number comes after every other. Equal values ("010" and "10") are equivalent.
std::weak_ordering compareFixtureNumbers(std::string_view a, std::string_view b);

// One past the highest fixture number of the rig that is a whole number
// (digits only); nullopt when no fixture has one.
std::optional<long long> nextFixtureNumber(const Rig& rig);

}  // namespace rig
