#include "platform/atomic_file.h"

#include "platform/file_descriptor.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <deque>
#include <cstdio>
#include <memory>
#include <random>
#include <string>

namespace platform {

namespace {

namespace fs = std::filesystem;
using Stage = FileWriteError::Stage;

constexpr int kMaxLinkDepth = 40;  // as the kernel's own limit on nested links
constexpr int kTemporaryNameTries = 100;
// A temporary file is "." + the target's name + kTemporaryInfix + kTemporaryDigits hex digits.
constexpr std::string_view kTemporaryInfix = ".tessarund-";
constexpr std::size_t kTemporaryDigits = 8;
constexpr std::size_t kTemporaryNameExtra = 1 + kTemporaryInfix.size() + kTemporaryDigits;

class NotARegularFileCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "file type"; }
    std::string message(int) const override { return "Not a regular file"; }
};

class ForeignLinkCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "link"; }
    std::string message(int) const override
    {
        return "The link belongs to another user in a folder every user may write, so it is not followed";
    }
};

[[noreturn]] void fail(Stage stage, std::error_code code, const char* action, const fs::path& path)
{
    throw FileWriteError(stage, code, std::string(action) + " " + path.string() + ": " + code.message());
}

[[noreturn]] void fail(Stage stage, int error, const char* action, const fs::path& path)
{
    fail(stage, std::error_code(error, std::generic_category()), action, path);
}

// errno is taken before anything else can change it.
[[noreturn]] void failWithErrno(Stage stage, const char* action, const fs::path& path)
{
    fail(stage, errno, action, path);
}

fs::path folderOf(const fs::path& file)
{
    const fs::path folder = file.parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

// The kernel's protected_symlinks rule: a link in a sticky folder that every
// user may write is followed only when it belongs to the writer or to the
// folder's owner, so that no user can point another's writes elsewhere.
bool mayFollow(const struct stat& link, const fs::path& folder)
{
    struct stat info { };
    if (::stat(folder.c_str(), &info) != 0)
        return false;
    const bool shared = (info.st_mode & S_ISVTX) != 0 && (info.st_mode & S_IWOTH) != 0;
    return !shared || link.st_uid == ::geteuid() || link.st_uid == info.st_uid;
}

// The path with every symbolic link on it followed, in each part of the path
// as at its end, each by the rule of mayFollow: a link another user planted
// in a shared folder is refused wherever it stands on the way. A part that
// does not exist ends the following and the rest is taken as written, so that
// a dangling link gives the path it names and the file gets created there.
fs::path resolveLinks(const fs::path& path)
{
    std::deque<fs::path> rest(path.begin(), path.end());
    fs::path resolved;
    if (path.has_root_directory()) {
        resolved = path.root_path();
        rest.pop_front();
    }
    int links = 0;
    while (!rest.empty()) {
        const fs::path part = std::move(rest.front());
        rest.pop_front();
        if (part.empty() || part == ".")
            continue;
        const fs::path next = resolved.empty() ? part : resolved / part;
        struct stat link { };
        if (part == ".." || ::lstat(next.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) {
            resolved = next;
            continue;
        }
        if (!mayFollow(link, folderOf(next)))
            fail(Stage::Create, foreignLinkInSharedFolder(), "Cannot follow", next);
        if (++links > kMaxLinkDepth)
            fail(Stage::Create, ELOOP, "Cannot resolve", path);
        std::error_code error;
        const fs::path target = fs::read_symlink(next, error);
        if (error)
            fail(Stage::Create, error.value(), "Cannot read the link", next);
        rest.insert(rest.begin(), target.begin(), target.end());
        if (target.has_root_directory()) {
            resolved = target.root_path();
            rest.pop_front();
        }
    }
    return resolved.empty() ? fs::path(".") : resolved;
}

// "." + the target's name + the infix: the target's name is cut where the
// whole temporary name would pass the longest name a folder holds.
std::string temporaryPrefix(const std::string& fileName)
{
    return "." + fileName.substr(0, NAME_MAX - kTemporaryNameExtra) + std::string(kTemporaryInfix);
}

fs::path temporaryName(const fs::path& file)
{
    std::random_device seed;
    std::uniform_int_distribution<unsigned> number;
    char digits[kTemporaryDigits + 1];
    std::snprintf(digits, sizeof digits, "%08x", number(seed));
    return folderOf(file) / (temporaryPrefix(file.filename().string()) + digits);
}

bool isTemporaryNameOf(std::string_view name, const std::string& fileName)
{
    const std::string prefix = temporaryPrefix(fileName);
    if (name.size() != prefix.size() + kTemporaryDigits || !name.starts_with(prefix))
        return false;
    return name.substr(prefix.size()).find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// Holds back the termination signals for the life of the object; one that
// comes meanwhile is delivered when it ends.
class HeldTerminationSignals {
public:
    HeldTerminationSignals()
    {
        sigset_t held;
        sigemptyset(&held);
        for (const int signal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM})
            sigaddset(&held, signal);
        ::pthread_sigmask(SIG_BLOCK, &held, &previous_);
    }
    HeldTerminationSignals(const HeldTerminationSignals&) = delete;
    HeldTerminationSignals& operator=(const HeldTerminationSignals&) = delete;
    ~HeldTerminationSignals() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

private:
    sigset_t previous_;
};

void writeAll(int fd, std::string_view bytes, const fs::path& path)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            failWithErrno(Stage::Write, "Cannot write", path);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

// Removes the temporary files a killed save of this user left beside file. A
// writer locks its temporary file before the file has a name (or at once
// after making it, where the file system has no unnamed files), so a name
// that can be locked belongs to no living save.
void removeStaleTemporaries(const fs::path& file)
{
    const std::string fileName = file.filename().string();
    const std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(folderOf(file).c_str()), ::closedir);
    if (!folder)
        return;
    const int folderFd = ::dirfd(folder.get());
    while (const dirent* entry = ::readdir(folder.get())) {
        if (!isTemporaryNameOf(entry->d_name, fileName))
            continue;
        const FileDescriptor candidate(
            ::openat(folderFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat opened { };
        if (candidate.get() < 0 || ::flock(candidate.get(), LOCK_EX | LOCK_NB) != 0
            || ::fstat(candidate.get(), &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_uid != ::geteuid())
            continue;
        // The name must still be the file that was locked, not a new save's.
        struct stat named { };
        if (::fstatat(folderFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == opened.st_dev
            && named.st_ino == opened.st_ino)
            ::unlinkat(folderFd, entry->d_name, 0);
    }
}

// A temporary file beside a target: unnamed while it is written where the
// file system allows (so that a killed save leaves nothing), given a name
// only to be renamed over the target at once. It is removed again unless it
// was renamed into place.
class TemporaryFile : public FileSink {
public:
    explicit TemporaryFile(const fs::path& target)
    {
        // An unnamed file gets its name through /proc, so it is only used where /proc is there.
        if (::access("/proc/self/fd", X_OK) == 0) {
            fd_ = FileDescriptor(::open(folderOf(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
            if (fd_.get() >= 0 || (errno != EOPNOTSUPP && errno != EISDIR)) {
                lockOrRecordError();
                return;
            }
        }
        for (int tries = 0; tries < kTemporaryNameTries; ++tries) {
            path_ = temporaryName(target);
            fd_ = FileDescriptor(::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
            if (fd_.get() >= 0 || errno != EEXIST)
                break;
        }
        if (fd_.get() < 0)
            path_.clear();
        lockOrRecordError();
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile()
    {
        if (!path_.empty() && !renamed_)
            ::unlink(path_.c_str());
    }

    bool opened() const { return fd_.get() >= 0; }
    int error() const { return error_; }  // errno of a file that could not be made

    void keepOwnerAndMode(const struct stat& existing, const fs::path& target)
    {
        // Root may give the file its owner; a user may still give it a group
        // they belong to. Where neither may be set, it stays the writer's own.
        const bool ownerAndGroup = ::fchown(fd_.get(), existing.st_uid, existing.st_gid) == 0;
        [[maybe_unused]] const bool groupOnly
            = ownerAndGroup || ::fchown(fd_.get(), static_cast<uid_t>(-1), existing.st_gid) == 0;
        // After the owner: changing the owner clears the set-user-ID and set-group-ID bits.
        if (::fchmod(fd_.get(), existing.st_mode & 07777) != 0)
            failWithErrno(Stage::Write, "Cannot keep the mode of", target);
    }

    void write(std::string_view bytes) override { writeAll(fd_.get(), bytes, path_); }

    // Flushes the file and puts it in target's place. The file stays open, and
    // so locked, until it has its final name.
    void renameOver(const fs::path& target)
    {
        if (::fsync(fd_.get()) != 0)
            failWithErrno(Stage::Write, "Cannot flush", path_);
        const HeldTerminationSignals held;  // a named file is renamed before the process may end
        if (path_.empty())
            giveName(target);
        if (::rename(path_.c_str(), target.c_str()) != 0)
            failWithErrno(Stage::Write, "Cannot replace", target);
        renamed_ = true;
    }

private:
    void lockOrRecordError()
    {
        if (fd_.get() < 0)
            error_ = errno;
        else
            ::flock(fd_.get(), LOCK_EX);
    }

    void giveName(const fs::path& target)
    {
        const std::string self = "/proc/self/fd/" + std::to_string(fd_.get());
        for (int tries = 0; tries < kTemporaryNameTries; ++tries) {
            const fs::path name = temporaryName(target);
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                path_ = name;
                return;
            }
            if (errno != EEXIST)
                failWithErrno(Stage::Write, "Cannot name a file beside", target);
        }
        fail(Stage::Write, EEXIST, "Cannot name a file beside", target);
    }

    FileDescriptor fd_;
    fs::path path_;  // empty while the file has no name
    int error_ = 0;
    bool renamed_ = false;
};

// Content gathered whole, for a file written in place.
struct GatheredBytes : FileSink {
    void write(std::string_view more) override { bytes += more; }
    std::string bytes;
};

// Makes sure the whole of bytes can be written before the first of them is:
// a file size limit or a full disk is reported while the old content is whole.
void reserveRoom(int fd, std::size_t size, const fs::path& file)
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && size > limit.rlim_cur)
        fail(Stage::Write, EFBIG, "Cannot write", file);
    // Some file systems cannot reserve blocks; those find a full disk while writing.
    if (size > 0 && ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)) != 0 && errno != EOPNOTSUPP
        && errno != ENOSYS)
        failWithErrno(Stage::Write, "Cannot make room in", file);
}

void writeInPlace(const fs::path& file, std::string_view bytes)
{
    const FileDescriptor out(::open(file.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (out.get() < 0)
        failWithErrno(Stage::Create, "Cannot open", file);
    struct stat info { };
    if (::fstat(out.get(), &info) != 0)
        failWithErrno(Stage::Create, "Cannot open", file);
    if (!S_ISREG(info.st_mode))
        fail(Stage::Create, notARegularFile(), "Cannot write", file);  // replaced since it was looked at
    reserveRoom(out.get(), bytes.size(), file);
    writeAll(out.get(), bytes, file);
    if (::ftruncate(out.get(), static_cast<off_t>(bytes.size())) != 0)
        failWithErrno(Stage::Write, "Cannot truncate", file);
    if (::fsync(out.get()) != 0)
        failWithErrno(Stage::Write, "Cannot flush", file);
}

void syncDirectory(const fs::path& directory)
{
    // The rename has already put the new content in place, so a failure here
    // cannot be undone and is not reported; it only weakens durability.
    const FileDescriptor fd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0)
        ::fsync(fd.get());
}

}  // namespace

std::error_code notARegularFile()
{
    static const NotARegularFileCategory category;
    return {1, category};
}

std::error_code foreignLinkInSharedFolder()
{
    static const ForeignLinkCategory category;
    return {1, category};
}

void writeFileAtomically(const fs::path& target, std::string_view bytes, ReadOnlyFolder whenReadOnly)
{
    writeFileAtomically(target, [bytes](FileSink& sink) { sink.write(bytes); }, whenReadOnly);
}

void writeFileAtomically(const fs::path& target, const std::function<void(FileSink&)>& produce, ReadOnlyFolder whenReadOnly)
{
    const fs::path file = resolveLinks(target);

    struct stat existing { };
    const bool exists = ::stat(file.c_str(), &existing) == 0;
    if (!exists && errno != ENOENT)
        failWithErrno(Stage::Create, "Cannot open", file);
    if (exists && S_ISDIR(existing.st_mode))
        fail(Stage::Create, EISDIR, "Cannot write", file);
    if (exists && !S_ISREG(existing.st_mode))
        fail(Stage::Create, notARegularFile(), "Cannot write", file);
    if (exists && ::access(file.c_str(), W_OK) != 0)
        failWithErrno(Stage::Create, "Cannot write", file);

    removeStaleTemporaries(file);
    TemporaryFile temporary(file);
    if (!temporary.opened()) {
        const int error = temporary.error();
        const bool folderReadOnly = error == EACCES || error == EPERM || error == EROFS;
        if (folderReadOnly && (!exists || whenReadOnly == ReadOnlyFolder::Refuse))
            fail(Stage::Folder, error, "Cannot create a file in", folderOf(file));
        if (!exists || whenReadOnly == ReadOnlyFolder::Refuse)
            fail(Stage::Create, error, "Cannot create a file beside", file);
        GatheredBytes gathered;
        produce(gathered);
        writeInPlace(file, gathered.bytes);
        return;
    }
    if (exists)
        temporary.keepOwnerAndMode(existing, file);
    produce(temporary);
    temporary.renameOver(file);
    syncDirectory(folderOf(file));
}

}  // namespace platform
