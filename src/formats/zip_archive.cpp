/*
 * Opens a zip archive through libzip, from a file descriptor or from memory, and reads single
 * entries into strings within an UnpackBudget. Both open functions build a libzip source, open it
 * read-only and hand the handle to the private constructor, which refuses archives with too many
 * entries. read first checks the size the archive declares against what is still allowed. It then
 * unpacks in chunks while counting the real bytes, and adds them to the shared budget only when
 * the entry has been read whole.
 */
#include "formats/zip_archive.h"

#include "formats/refused.h"

#include <zip.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace formats {

namespace {

constexpr std::int64_t kReadChunk = 64 << 10;

std::string megabytes(std::int64_t bytes)
{
    // The count is rounded up: 1 byte gives "1 MB", 256 << 20 bytes give "256 MB".
    return std::to_string((bytes + (1 << 20) - 1) >> 20) + " MB";
}

std::string describe(zip_error_t& error)
{
    // The message is copied before zip_error_fini releases the error.
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

}  // namespace

void ZipArchive::Close::operator()(zip* archive) const
{
    zip_discard(archive);  // never zip_close: nothing is ever written back
}

ZipArchive::ZipArchive(zip* archive, std::string what, UnpackBudget& budget)
    : archive_(archive), what_(std::move(what)), budget_(&budget)
{
    const zip_int64_t entries = zip_get_num_entries(archive, 0);
    if (entries > budget.limits.entries) {
        throw Refused{what_ + " holds " + std::to_string(entries) + " entries; at most "
            + std::to_string(budget.limits.entries) + " are read"};
    }
}

ZipArchive ZipArchive::openDescriptor(int fd, const std::string& what, UnpackBudget& budget)
{
    // Closed here until the source owns it, whatever throws before.
    std::unique_ptr<FILE, int (*)(FILE*)> file(::fdopen(fd, "rb"), std::fclose);
    if (!file) {
        ::close(fd);
        throw Refused{what + " cannot be read"};
    }
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_filep_create(file.get(), 0, -1, &error);
    if (!source)
        throw Refused{what + " is not a readable zip archive: " + describe(error)};
    // From here the source owns the FILE; releasing only after success keeps it from being closed
    // twice.
    file.release();
    zip* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (!archive) {
        zip_source_free(source);  // closes the file
        throw Refused{what + " is not a readable zip archive: " + describe(error)};
    }
    zip_error_fini(&error);
    return ZipArchive(archive, what, budget);
}

ZipArchive ZipArchive::openBytes(std::string_view bytes, const std::string& what, UnpackBudget& budget)
{
    zip_error_t error;
    zip_error_init(&error);
    // With freeWhenDone at 0, libzip never frees the caller's bytes, which is why they must
    // outlive the archive.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (!source)
        throw Refused{what + " is not a readable zip archive: " + describe(error)};
    zip* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (!archive) {
        zip_source_free(source);
        throw Refused{what + " is not a readable zip archive: " + describe(error)};
    }
    zip_error_fini(&error);
    return ZipArchive(archive, what, budget);
}

bool ZipArchive::contains(const std::string& name) const
{
    return zip_name_locate(archive_.get(), name.c_str(), 0) >= 0;
}

std::string ZipArchive::read(const std::string& name, std::int64_t maxBytes)
{
    const std::string entry = "\"" + name + "\" in " + what_;
    const zip_int64_t index = zip_name_locate(archive_.get(), name.c_str(), 0);
    zip_stat_t stat;
    if (index < 0 || zip_stat_index(archive_.get(), static_cast<zip_uint64_t>(index), 0, &stat) != 0)
        throw Refused{entry + " is missing"};
    // Encryption is refused only when the archive reports a method other than none.
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
        throw Refused{entry + " is encrypted"};
    const UnpackLimits& limits = budget_->limits;
    // The sizes written in the archive are checked first and, as they may
    // lie, what is unpacked is counted as well.
    const std::int64_t entryBytes = std::min(limits.entryBytes, maxBytes);
    // With 900 MB already unpacked under the default limits, entryBytes is 256 MB and allowed is
    // min(256 MB, 124 MB), 124 MB.
    const std::int64_t allowed = std::min(entryBytes, limits.totalBytes - budget_->unpacked);
    const auto refuseSize = [&] {
        // The message names the tighter bound: in that example 124 MB remain, less than 256 MB, so
        // the total is reported.
        if (limits.totalBytes - budget_->unpacked < entryBytes)
            throw Refused{"the archive unpacks to more than " + megabytes(limits.totalBytes) + " in all"};
        throw Refused{entry + " unpacks to more than " + megabytes(entryBytes)};
    };
    // A declared size within allowed proves nothing, so the loop below still counts the real
    // bytes.
    if ((stat.valid & ZIP_STAT_SIZE) && stat.size > static_cast<zip_uint64_t>(allowed))
        refuseSize();
    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(
        zip_fopen_index(archive_.get(), static_cast<zip_uint64_t>(index), 0), zip_fclose);
    if (!file)
        throw Refused{entry + " cannot be unpacked: " + zip_strerror(archive_.get())};
    std::string bytes;
    if (stat.valid & ZIP_STAT_SIZE)
        bytes.reserve(static_cast<std::size_t>(stat.size) + 1);
    for (;;) {
        const std::size_t at = bytes.size();
        if (at + kReadChunk > bytes.capacity()) {
            // Grows as std::string would, but never past what is allowed.
            const std::int64_t cap
                = std::min<std::int64_t>(2 * static_cast<std::int64_t>(bytes.capacity()), allowed + 1);
            bytes.reserve(
                static_cast<std::size_t>(std::max<std::int64_t>(cap, static_cast<std::int64_t>(at) + kReadChunk)));
        }
        // The string is enlarged for zip_fread to write into, then cut back to the count it
        // reports.
        bytes.resize(at + kReadChunk);
        const zip_int64_t count = zip_fread(file.get(), bytes.data() + at, kReadChunk);
        if (count < 0)
            throw Refused{entry + " cannot be unpacked: " + zip_file_strerror(file.get())};
        bytes.resize(at + static_cast<std::size_t>(count));
        // A single byte past allowed is enough to refuse.
        if (static_cast<std::int64_t>(bytes.size()) > allowed)
            refuseSize();
        // A count of 0 marks the end of the entry.
        if (count == 0)
            break;
    }
    // A refused entry never charges the budget.
    budget_->unpacked += static_cast<std::int64_t>(bytes.size());
    return bytes;
}

bool looksLikeZip(std::string_view bytes)
{
    // Only the first four bytes are compared with the two signatures.
    return bytes.starts_with("PK\x03\x04") || bytes.starts_with("PK\x05\x06");
}

}  // namespace formats
