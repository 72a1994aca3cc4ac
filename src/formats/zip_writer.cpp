/*
 * Builds zip archives in memory with libzip, either from nothing or by changing one entry of an
 * existing archive. Writing opens an archive on a buffer source, put adds or replaces deflated
 * entries, and finish closes the archive and copies the written bytes back out of that buffer.
 * Every put comes before finish, and a Writing destroyed without a successful finish discards its
 * changes.
 */
#include "formats/zip_writer.h"

#include "formats/refused.h"

#include <zip.h>

#include <memory>
#include <stdexcept>

namespace formats {

namespace {

struct FreeSource {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};
using Source = std::unique_ptr<zip_source_t, FreeSource>;

// An archive open on a buffer that outlives it, so that its bytes can be
// taken once it is closed.
class Writing {
public:
    Writing(std::string_view start, int flags)
    {
        zip_error_t error;
        zip_error_init(&error);
        buffer_.reset(zip_source_buffer_create(start.data(), start.size(), 0, &error));
        // Adds a second reference for the archive to take over on a successful open, so buffer_
        // still holds one after zip_close and finish can read the written bytes.
        if (buffer_)
            zip_source_keep(buffer_.get());
        archive_ = buffer_ ? zip_open_from_source(buffer_.get(), flags, &error) : nullptr;
        if (!archive_) {
            const std::string why = zip_error_strerror(&error);
            zip_error_fini(&error);
            if (buffer_)
                zip_source_free(buffer_.get());  // the reference zip_open_from_source did not take
            throw Refused{"the archive cannot be read: " + why};
        }
        zip_error_fini(&error);
    }
    Writing(const Writing&) = delete;
    Writing& operator=(const Writing&) = delete;
    // Runs only where finish did not close the archive, including where zip_close failed; the
    // changes are thrown away.
    ~Writing()
    {
        if (archive_)
            zip_discard(archive_);
    }

    zip_t* archive() const { return archive_; }

    // Puts bytes (which must live until finish) at index, or at the end where index is -1.
    void put(zip_int64_t index, const std::string& name, std::string_view bytes)
    {
        zip_source_t* data = zip_source_buffer(archive_, bytes.data(), bytes.size(), 0);
        if (!data)
            fail();
        // zip_file_add gives the new index or -1; a failed replace is turned into -1 so both
        // failures free data, which the archive then did not take.
        if (index < 0)
            index = zip_file_add(archive_, name.c_str(), data, ZIP_FL_ENC_UTF_8);
        else if (zip_file_replace(archive_, static_cast<zip_uint64_t>(index), data, 0) < 0)
            index = -1;
        if (index < 0) {
            zip_source_free(data);
            fail();
        }
        if (zip_set_file_compression(archive_, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 0) < 0)
            fail();
    }

    std::string finish()
    {
        if (zip_close(archive_) != 0)
            fail();
        // Cleared only after a successful close, so the destructor never discards a closed
        // archive.
        archive_ = nullptr;
        zip_source_t* buffer = buffer_.get();
        std::string bytes;
        // The size comes from seeking to the end, then the whole buffer is read back from the
        // start in one read.
        if (zip_source_open(buffer) < 0 || zip_source_seek(buffer, 0, SEEK_END) < 0)
            throw std::runtime_error(zip_error_strerror(zip_source_error(buffer)));
        bytes.resize(static_cast<std::size_t>(zip_source_tell(buffer)));
        zip_source_seek(buffer, 0, SEEK_SET);
        const zip_int64_t read = zip_source_read(buffer, bytes.data(), bytes.size());
        zip_source_close(buffer);
        if (read != static_cast<zip_int64_t>(bytes.size()))
            throw std::runtime_error("the archive written in memory cannot be read back");
        return bytes;
    }

private:
    [[noreturn]] void fail() const { throw std::runtime_error(zip_strerror(archive_)); }

    Source buffer_;
    zip_t* archive_ = nullptr;
};

}  // namespace

std::string zipArchiveBytes(const std::vector<ZipEntry>& entries)
{
    Writing writing({}, ZIP_TRUNCATE);
    for (const ZipEntry& entry : entries)
        writing.put(-1, entry.name, entry.bytes);
    return writing.finish();
}

std::string withZipEntry(std::string_view archive, const std::string& name, std::string_view bytes)
{
    Writing writing(archive, 0);
    // zip_name_locate gives -1 where no entry has that name, so put adds at the end; otherwise the
    // entry at its index is replaced, e.g. a name found at index 2 stays at index 2.
    writing.put(zip_name_locate(writing.archive(), name.c_str(), 0), name, bytes);
    return writing.finish();
}

}  // namespace formats
