#include "platform/regular_file.h"

#include "platform/file_descriptor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <system_error>

namespace platform {

namespace {

// What is read at a time past the size the file had when opened.
constexpr std::size_t kReadChunk = 64 * 1024;

FileReadFailure systemFailure(int error)
{
    return {std::error_code(error, std::generic_category()).message()};
}

FileReadFailure tooLarge(std::size_t maxSize)
{
    return {"larger than " + std::to_string(maxSize) + " bytes"};
}

}  // namespace

std::variant<std::string, FileReadFailure> readRegularFile(
    const std::filesystem::path& path, std::size_t maxSize, std::size_t spareCapacity)
{
    // A FIFO would block the open and a device may act on it, so the name is
    // looked at before anything is opened.
    struct stat info { };
    if (::stat(path.c_str(), &info) != 0)
        return systemFailure(errno);
    if (!S_ISREG(info.st_mode))
        return FileReadFailure{"not a regular file"};
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0 || ::fstat(file.get(), &info) != 0)
        return systemFailure(errno);
    if (!S_ISREG(info.st_mode))
        return FileReadFailure{"not a regular file"};
    const auto size = static_cast<std::size_t>(info.st_size);
    if (size > maxSize)
        return tooLarge(maxSize);

    // Reading one byte past maxSize tells a file that grew too large.
    const std::size_t readLimit = maxSize == std::numeric_limits<std::size_t>::max() ? maxSize : maxSize + 1;
    std::string bytes;
    bytes.reserve(size + spareCapacity);
    bytes.resize(size);
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (filled == readLimit)
                break;
            bytes.resize(filled + std::min(kReadChunk, readLimit - filled));
        }
        const ssize_t got = ::read(file.get(), bytes.data() + filled, bytes.size() - filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return systemFailure(errno);
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    if (filled > maxSize)
        return tooLarge(maxSize);
    // A file that shrank while being read is taken as it was found.
    bytes.resize(filled);
    return bytes;
}

}  // namespace platform
