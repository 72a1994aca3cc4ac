#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The order file: the UIDs of a line's devices in the order they hang, one
// per line. Blank lines and lines whose first non-blank character is '#' are
// skipped; blanks around a UID are ignored.

namespace rdm {

inline constexpr std::size_t kMaxOrderFileBytes = 256 * 1024;
inline constexpr std::size_t kMaxOrderLineBytes = 1024;  // without the line break

// Why an order file was turned down, as one line naming the file (and the
// line number where one line is at fault). Control characters from the file
// are shown escaped.
struct OrderRefusal {
    std::string message;
};

// text, the contents of the file named name, as UIDs in OLA's spelling
// ("7a70:00000001"). Refuses a UID that is malformed or listed twice, a line
// longer than kMaxOrderLineBytes, and a text that lists no UID.
std::variant<std::vector<std::string>, OrderRefusal> parseOrder(std::string_view text, const std::string& name);

// The order file at path, read as parseOrder reads it. Only a regular file of
// at most kMaxOrderFileBytes is read; a folder, a device or a FIFO is refused
// without waiting on it.
std::variant<std::vector<std::string>, OrderRefusal> readOrderFile(const std::filesystem::path& path);

}  // namespace rdm
