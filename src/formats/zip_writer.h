#pragma once

#include <string>
#include <string_view>
#include <vector>

// Zip archives written in memory through libzip. Errors throw
// std::runtime_error with libzip's text (memory running out is the only
// likely one).

namespace formats {

struct ZipEntry {
    std::string name;
    std::string bytes;
};

// A new archive of the entries, in order, deflated.
std::string zipArchiveBytes(const std::vector<ZipEntry>& entries);

// The archive with the entry `name` holding bytes instead (added at the end
// where there is none), deflated; every other entry is copied as it is, its
// compressed data, time and comments included. Throws formats::Refused where
// the archive cannot be read.
std::string withZipEntry(std::string_view archive, const std::string& name, std::string_view bytes);

}  // namespace formats
