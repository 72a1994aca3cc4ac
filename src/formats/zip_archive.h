#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

// A zip archive read in place, from a file or from memory: entries are looked
// up by their exact name and unpacked into memory only, never written out.
// Every problem throws formats::Refused.

struct zip;

namespace formats {

// How much the entries of one import may unpack to.
struct UnpackLimits {
    std::int64_t entryBytes = std::int64_t{256} << 20;  // one entry
    std::int64_t totalBytes = std::int64_t{1} << 30;    // all entries of every archive of the import
    std::int64_t entries = 10'000;                      // entries in one archive
};

// What the entries read so far have unpacked to, shared by an archive and the
// archives inside it.
struct UnpackBudget {
    UnpackLimits limits;
    std::int64_t unpacked = 0;
};

class ZipArchive {
public:
    // Reads the file open for reading at fd in place, and closes fd with the
    // archive (at once when refused). `what` names the archive in messages.
    static ZipArchive openDescriptor(int fd, const std::string& what, UnpackBudget& budget);
    // Reads the bytes in place: they must outlive the archive.
    static ZipArchive openBytes(std::string_view bytes, const std::string& what, UnpackBudget& budget);

    bool contains(const std::string& name) const;
    // The entry's unpacked bytes; refused when it is missing, encrypted,
    // broken, or unpacks to more than the limits or maxBytes allow. Memory
    // stays within what is allowed, whatever sizes the archive claims.
    std::string read(const std::string& name, std::int64_t maxBytes = std::numeric_limits<std::int64_t>::max());

private:
    struct Close {
        void operator()(zip* archive) const;
    };
    ZipArchive(zip* archive, std::string what, UnpackBudget& budget);

    std::unique_ptr<zip, Close> archive_;
    std::string what_;
    UnpackBudget* budget_;
};

// True when the bytes start like a zip archive.
bool looksLikeZip(std::string_view bytes);

}  // namespace formats
