/*
 * Sets up a headless Qt application. The constructor selects the offscreen platform. Where
 * XDG_RUNTIME_DIR is not a folder of the effective user with mode exactly 0700, it makes a private
 * folder under TMPDIR or /tmp and points the variable there, all before QGuiApplication exists.
 * The destructor destroys the application first and removes that folder only afterwards.
 */
#include "cli/offscreen_session.h"

#include "platform/environment.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace cli {

namespace {

namespace fs = std::filesystem;

constexpr mode_t kRuntimeFolderMode = 0700;

// The absolute-path test makes a relative TMPDIR be passed over rather than resolved against the
// working directory.
bool isWritableFolder(const fs::path& folder)
{
    struct stat info { };
    return folder.is_absolute() && ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode)
        && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

// A new folder of mode 0700 in TMPDIR or /tmp; none when neither takes one.
std::optional<fs::path> makePrivateFolder()
{
    const fs::path tmpdir = platform::environmentValue("TMPDIR");
    for (const fs::path& base : {tmpdir, fs::path("/tmp")}) {
        if (!isWritableFolder(base))
            continue;
        std::string pattern = (base / "tessarund-runtime-XXXXXX").string();
        // mkdtemp fills in the trailing XXXXXX in the buffer itself and makes the folder with mode
        // 0700. On success pattern holds the new name; on failure the next base is tried.
        if (::mkdtemp(pattern.data()))
            return fs::path(pattern);
    }
    return std::nullopt;
}

}  // namespace

bool isUsableRuntimeFolder(const fs::path& folder)
{
    struct stat info { };
    // Masking with 07777 keeps the setuid, setgid and sticky bits in the comparison, so a folder
    // of mode 1700 is not usable either.
    return folder.is_absolute() && ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode)
        && info.st_uid == ::geteuid() && (info.st_mode & 07777) == kRuntimeFolderMode;
}

OffscreenSession::OffscreenSession()
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (!isUsableRuntimeFolder(platform::environmentValue("XDG_RUNTIME_DIR"))) {
        privateRuntime_ = makePrivateFolder();
        if (privateRuntime_)
            ::setenv("XDG_RUNTIME_DIR", privateRuntime_->c_str(), 1);
    }
    app_ = std::make_unique<QGuiApplication>(argc_, argv_);
}

OffscreenSession::~OffscreenSession()
{
    app_.reset();
    if (privateRuntime_) {
        std::error_code ignored;  // a folder left behind in the temporary folder harms nothing
        fs::remove_all(*privateRuntime_, ignored);
    }
}

}  // namespace cli
