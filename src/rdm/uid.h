#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rdm {

// text as a UID the way OLA writes UIDs: the manufacturer id in 4 hex digits,
// ':', the device id in 8, lower case ("7a70:00000001"). text must be exactly
// that, in either case; nothing otherwise.
std::optional<std::string> canonicalUid(std::string_view text);

}  // namespace rdm
