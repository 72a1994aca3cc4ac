#pragma once

#include <QGuiApplication>

#include <filesystem>
#include <memory>
#include <optional>

// Qt's drawing without a display, for the modes that make files.

namespace cli {

// Whether Qt takes folder as its runtime folder without a word: an absolute
// path to a folder of the process's own user with mode 0700 exactly.
bool isUsableRuntimeFolder(const std::filesystem::path& folder);

// A QGuiApplication on Qt's offscreen platform, whatever the session offers.
// Where XDG_RUNTIME_DIR names no usable runtime folder (unset under cron, ssh
// or sudo, or another user's), Qt gets a private one, made in TMPDIR (or in
// /tmp where TMPDIR is no folder that may be written) and removed with all
// it holds when the session ends; so Qt neither warns nor makes a folder of
// its own. One session at a time per process.
class OffscreenSession {
public:
    OffscreenSession();
    OffscreenSession(const OffscreenSession&) = delete;
    OffscreenSession& operator=(const OffscreenSession&) = delete;
    ~OffscreenSession();

private:
    std::optional<std::filesystem::path> privateRuntime_;
    int argc_ = 1;
    char programName_[10] = "Tessarund";
    char* argv_[2] = {programName_, nullptr};
    std::unique_ptr<QGuiApplication> app_;
};

}  // namespace cli
