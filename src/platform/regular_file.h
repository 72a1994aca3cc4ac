#pragma once

#include <cstddef>
#include <filesystem>
#include <limits>
#include <string>
#include <variant>

// Reading a whole file that may stand where a FIFO, a device or a folder was
// planted: only a regular file is read, and nothing waits on anything else.
// Plain C++, no Qt.

namespace platform {

struct FileReadFailure {
    std::string why;  // the system's reason, "not a regular file" or "larger than N bytes"
};

// The bytes of the regular file at path (a link to one is followed). Anything
// else is refused without being read: a FIFO or a device is never opened, and
// a name replaced by one between the check and the open is found on the open
// file, which is opened without blocking. A file that grows while it is read,
// or reports no size (as files under /proc), is read to its end. A file
// larger than maxSize bytes is refused. spareCapacity reserves room beyond
// the bytes for a caller that edits them in place. Throws nothing but
// std::bad_alloc.
std::variant<std::string, FileReadFailure> readRegularFile(const std::filesystem::path& path,
    std::size_t maxSize = std::numeric_limits<std::size_t>::max(), std::size_t spareCapacity = 0);

}  // namespace platform
