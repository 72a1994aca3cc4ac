#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <string>

namespace platform {

namespace {

namespace fs = std::filesystem;
using Stage = FileWriteError::Stage;

constexpr int kMaxLinkDepth = 40;  // as the kernel's own limit on nested links
constexpr int kTemporaryNameTries = 100;

[[noreturn]] void fail(Stage stage, int error, const char* action, const fs::path& path)
{
    throw FileWriteError(stage, std::error_code(error, std::generic_category()),
        std::string(action) + " " + path.string() + ": " + std::strerror(error));
}

// errno is taken before anything else can change it.
[[noreturn]] void failWithErrno(Stage stage, const char* action, const fs::path& path)
{
    fail(stage, errno, action, path);
}

// The file a chain of symbolic links at path ends in; path itself when it is
// no link. A dangling link gives the path it names, so the file gets created there.
fs::path resolveLinks(fs::path path)
{
    for (int depth = 0; depth < kMaxLinkDepth; ++depth) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(path, error)))
            return path;
        const fs::path next = fs::read_symlink(path, error);
        if (error)
            fail(Stage::Create, error.value(), "Cannot read the link", path);
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    fail(Stage::Create, ELOOP, "Cannot resolve", path);
}

// A temporary file that is removed again unless it was renamed into place.
class TemporaryFile {
public:
    explicit TemporaryFile(const fs::path& target)
    {
        std::random_device seed;
        std::uniform_int_distribution<unsigned> digits(0, 0xFFFFFF);
        for (int tries = 0; tries < kTemporaryNameTries; ++tries) {
            path_ = target;
            path_ += ".tmp" + std::to_string(digits(seed));
            fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd_ >= 0 || errno != EEXIST)
                break;
        }
        if (fd_ < 0)
            failWithErrno(Stage::Create, "Cannot create a file beside", target);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
        if (!renamed_)
            ::unlink(path_.c_str());
    }

    int fd() const { return fd_; }

    void writeAll(std::string_view bytes)
    {
        while (!bytes.empty()) {
            const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
            if (written < 0) {
                if (errno == EINTR)
                    continue;
                failWithErrno(Stage::Write, "Cannot write", path_);
            }
            bytes.remove_prefix(static_cast<std::size_t>(written));
        }
    }

    void syncAndClose()
    {
        if (::fsync(fd_) != 0)
            failWithErrno(Stage::Write, "Cannot flush", path_);
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0)
            failWithErrno(Stage::Write, "Cannot close", path_);
    }

    void renameOver(const fs::path& target)
    {
        if (::rename(path_.c_str(), target.c_str()) != 0)
            failWithErrno(Stage::Write, "Cannot replace", target);
        renamed_ = true;
    }

private:
    fs::path path_;
    int fd_ = -1;
    bool renamed_ = false;
};

void syncDirectory(const fs::path& directory)
{
    // The rename has already put the new content in place, so a failure here
    // cannot be undone and is not reported; it only weakens durability.
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

void writeFileAtomically(const fs::path& target, std::string_view bytes)
{
    const fs::path file = resolveLinks(target);

    struct stat existing { };
    const bool exists = ::stat(file.c_str(), &existing) == 0;
    if (!exists && errno != ENOENT)
        failWithErrno(Stage::Create, "Cannot open", file);
    if (exists && S_ISDIR(existing.st_mode))
        fail(Stage::Create, EISDIR, "Cannot write", file);
    if (exists && ::access(file.c_str(), W_OK) != 0)
        failWithErrno(Stage::Create, "Cannot write", file);

    TemporaryFile temporary(file);
    if (exists && ::fchmod(temporary.fd(), existing.st_mode & 07777) != 0)
        failWithErrno(Stage::Write, "Cannot keep the mode of", file);
    temporary.writeAll(bytes);
    temporary.syncAndClose();
    temporary.renameOver(file);

    const fs::path directory = file.parent_path();
    syncDirectory(directory.empty() ? fs::path(".") : directory);
}

}  // namespace platform
