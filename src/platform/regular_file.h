#pragma once

#include "platform/file_descriptor.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <variant>

// Reading a file that may stand where a FIFO, a device or a folder was
// planted: only a regular file is read, and nothing waits on anything else.
// Every file the program reads comes through here. Plain C++, no Qt.

namespace platform {

struct FileReadFailure {
    enum class Kind {
        System,      // why is the system's reason
        Folder,      // why is "not a regular file"
        NotRegular,  // a FIFO, a device or a socket; why is "not a regular file"
        TooLarge,    // why is "larger than N bytes"
    };
    std::string why;
    Kind kind = Kind::System;
    std::uintmax_t size = 0;  // TooLarge: the size the file states, or where reading stopped
};

// The regular file at path (a link to one is followed), open for reading.
// Anything else is refused without being opened: a FIFO or a device is never
// opened, and a name replaced by one between the check and the open is found
// on the open file, which is opened without blocking. Throws nothing.
std::variant<FileDescriptor, FileReadFailure> openRegularFile(const std::filesystem::path& path);

// The bytes of file (from openRegularFile), from its start to its end. A file
// that grows while it is read, or states no size (as files under /proc or
// /sys), is read to its end; one that turns out shorter than it states is
// taken as it is. A file larger than maxSize bytes is refused, before any byte
// is read where its stated size says so. spareCapacity reserves room beyond
// the bytes for a caller that edits them in place. Throws nothing but
// std::bad_alloc.
std::variant<std::string, FileReadFailure> readOpenFile(const FileDescriptor& file,
    std::size_t maxSize = std::numeric_limits<std::size_t>::max(), std::size_t spareCapacity = 0);

// openRegularFile(path), then readOpenFile.
std::variant<std::string, FileReadFailure> readRegularFile(const std::filesystem::path& path,
    std::size_t maxSize = std::numeric_limits<std::size_t>::max(), std::size_t spareCapacity = 0);

}  // namespace platform
