/*
 * Reads a file only once it has proved to be a regular file. openRegularFile looks at the name
 * with stat before opening anything, then checks the open descriptor again with fstat.
 * readOpenFile reads that descriptor with pread from offset 0: it starts at the stated size and
 * grows in chunks until end of file or one byte past the limit. readRegularFile chains the two and
 * passes any failure through. Failures are returned as values built by the helpers below, never
 * thrown.
 */
#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <system_error>

namespace platform {

namespace {

// What is read at a time past the size the file stated when opened.
constexpr std::size_t kReadChunk = 64 * 1024;

FileReadFailure systemFailure(int error)
{
    return {std::error_code(error, std::generic_category()).message()};
}

FileReadFailure tooLarge(std::size_t maxSize, std::uintmax_t size)
{
    return {"larger than " + std::to_string(maxSize) + " bytes", FileReadFailure::Kind::TooLarge, size};
}

// Refused unless info is a regular file's.
std::optional<FileReadFailure> typeFailure(const struct stat& info)
{
    if (S_ISREG(info.st_mode))
        return std::nullopt;
    return FileReadFailure{"not a regular file",
        S_ISDIR(info.st_mode) ? FileReadFailure::Kind::Folder : FileReadFailure::Kind::NotRegular};
}

}  // namespace

std::variant<FileDescriptor, FileReadFailure> openRegularFile(const std::filesystem::path& path)
{
    // A FIFO would block the open and a device may act on it, so the name is
    // looked at before anything is opened.
    struct stat info { };
    if (::stat(path.c_str(), &info) != 0)
        return systemFailure(errno);
    if (auto failure = typeFailure(info))
        return *failure;
    // O_NONBLOCK keeps the open from waiting if a FIFO replaced the name after stat, and O_NOCTTY
    // keeps a terminal device from becoming the controlling terminal.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0 || ::fstat(file.get(), &info) != 0)
        return systemFailure(errno);
    if (auto failure = typeFailure(info))
        return *failure;
    return file;
}

std::variant<std::string, FileReadFailure> readOpenFile(
    const FileDescriptor& file, std::size_t maxSize, std::size_t spareCapacity)
{
    struct stat info { };
    if (::fstat(file.get(), &info) != 0)
        return systemFailure(errno);
    const auto size = static_cast<std::uintmax_t>(info.st_size);
    if (size > maxSize)
        return tooLarge(maxSize, size);

    // Reading one byte past maxSize tells a file that grew too large.
    const std::size_t readLimit = maxSize == std::numeric_limits<std::size_t>::max() ? maxSize : maxSize + 1;
    std::string bytes;
    // Room for the stated size plus spareCapacity is reserved at once, but the string is sized to
    // the stated size only, so the loop first tries to fill exactly that. A file stating 0 bytes
    // starts empty and goes straight to growing.
    bytes.reserve(static_cast<std::size_t>(size) + spareCapacity);
    bytes.resize(static_cast<std::size_t>(size));
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (filled == readLimit)
                break;
            // Grows by at most kReadChunk and never past readLimit. With maxSize 100 and 100 bytes
            // filled, readLimit is 101, so one more byte is asked for; if it arrives, filled
            // becomes 101 and the check after the loop refuses the file.
            bytes.resize(filled + std::min(kReadChunk, readLimit - filled));
        }
        // pread at offset filled reads from the file's start whatever the descriptor's position,
        // and leaves that position unchanged.
        const ssize_t got = ::pread(file.get(), bytes.data() + filled, bytes.size() - filled,
            static_cast<off_t>(filled));
        // An interrupted read retries the same range.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return systemFailure(errno);
        // Zero bytes is end of file: a file shorter than stated stops here, and its unfilled tail
        // is cut off below.
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    if (filled > maxSize)
        return tooLarge(maxSize, filled);
    bytes.resize(filled);
    return bytes;
}

std::variant<std::string, FileReadFailure> readRegularFile(
    const std::filesystem::path& path, std::size_t maxSize, std::size_t spareCapacity)
{
    auto opened = openRegularFile(path);
    if (auto* failure = std::get_if<FileReadFailure>(&opened))
        return std::move(*failure);
    return readOpenFile(std::get<FileDescriptor>(opened), maxSize, spareCapacity);
}

}  // namespace platform
