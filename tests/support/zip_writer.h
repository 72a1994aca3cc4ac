/*
 * Builds a zip archive in memory through libzip and returns its bytes. Each entry is added from
 * the caller's strings, deflated unless marked stored, into a buffer source that outlives
 * zip_close, and the finished archive is then read back from it. A failure to open, add or close
 * throws std::runtime_error with libzip's message.
 */
#pragma once

#include <zip.h>

#include <stdexcept>
#include <string>
#include <vector>

// Zip archives written in memory for tests, through libzip.

namespace tests {

struct ZipEntry {
    std::string name;
    std::string bytes;
    bool stored = false;  // kept as it is; deflated otherwise
};

inline std::string zipArchive(const std::vector<ZipEntry>& entries)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
    // An extra reference, so zip_close, which frees the archive's source, leaves target readable;
    // zip_source_free below drops it.
    zip_source_keep(target);
    zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
    if (!archive)
        throw std::runtime_error(zip_error_strerror(&error));
    for (const ZipEntry& entry : entries) {
        // With freep 0 the bytes are not copied, so entry.bytes must stay alive until zip_close.
        zip_source_t* data = zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
        const zip_int64_t index = zip_file_add(archive, entry.name.c_str(), data, ZIP_FL_ENC_UTF_8);
        if (index < 0)
            throw std::runtime_error(zip_strerror(archive));
        zip_set_file_compression(
            archive, static_cast<zip_uint64_t>(index), entry.stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
    }
    if (zip_close(archive) != 0)
        throw std::runtime_error(zip_strerror(archive));
    std::string bytes;
    zip_source_open(target);
    // Seeking to the end gives the archive's size for the buffer.
    zip_source_seek(target, 0, SEEK_END);
    bytes.resize(static_cast<std::size_t>(zip_source_tell(target)));
    zip_source_seek(target, 0, SEEK_SET);
    zip_source_read(target, bytes.data(), bytes.size());
    zip_source_close(target);
    zip_source_free(target);
    zip_error_fini(&error);
    return bytes;
}

}  // namespace tests
