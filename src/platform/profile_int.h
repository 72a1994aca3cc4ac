#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The integer grammar of the settings file.

namespace platform {

// Leading blanks; an optional "+" or "-"; then decimal digits whose value lies
// in -2147483648 .. 2147483647, or one of "$", "x", "X", "0x", "0X" and one to
// eight hex digits of either case taken as a 32-bit pattern ("$FFFFFFFF" is
// -1), negated after "-". Anything else (a trailing character, a lone sign or
// prefix, a number out of range, an empty text) gives nullopt.
std::optional<std::int32_t> parseProfileInt(std::string_view text);

}  // namespace platform
