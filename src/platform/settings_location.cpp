/*
 * Decides where the settings file lives and which folder pictures are proposed in.
 * gatherSettingsFacts collects everything that depends on the running process into SettingsFacts:
 * folder writability, environment values, the home folder and the pictures location.
 * chooseSettingsPlace works only from those facts and path arithmetic, so it can be called without
 * touching the file system. makeSettingsFolder is a separate step, run before writing, that
 * creates the chosen file's missing folders.
 */
#include "platform/settings_location.h"

#include "platform/environment.h"

#include <QFile>
#include <QStandardPaths>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace platform {

namespace {

namespace fs = std::filesystem;

constexpr const char* kConfigFolderName = "Tessarund";
constexpr const char* kXdgDefaultConfigFolder = ".config";
constexpr mode_t kPrivateFolderMode = 0700;

bool insideUsr(const fs::path& folder)
{
    // Purely lexical: links are not followed. For /usr/local/bin the relative path is local/bin,
    // which is inside; /usr itself gives ".", also inside; /opt gives "../opt", outside. A
    // relative folder yields an empty result and counts as outside.
    const fs::path relative = folder.lexically_normal().lexically_relative("/usr");
    return !relative.empty() && *relative.begin() != "..";
}

std::string accountHome()
{
    // A non-empty $HOME wins; the password database is asked only otherwise.
    std::string home = platform::environmentValue("HOME");
    if (!home.empty())
        return home;
    // sysconf may report no limit (a negative value), and the fixed size is used then.
    const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // On any failure, or with no entry for the effective user, the empty string from $HOME is
    // returned.
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        home = found->pw_dir;
    return home;
}

// A missing pictures folder would leave the save dialog nowhere to open, so
// the home folder stands in for it.
fs::path picturesFolder(const std::string& home)
{
    const fs::path pictures
        = QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation)).toStdString();
    std::error_code error;
    // The pictures path is kept when it is an existing folder, and also when there is no home to
    // fall back on. An error from is_directory counts as not a folder.
    if (fs::is_directory(pictures, error) || home.empty())
        return pictures;
    return home;
}

}  // namespace

SettingsPlace chooseSettingsPlace(const SettingsFacts& facts)
{
    // A writable folder under /usr still counts as not writable.
    const bool writable = facts.programFolderWritable && !insideUsr(facts.programFolder);
    std::optional<fs::path> configHome;
    // An empty string is not absolute, so an unset or relative $XDG_CONFIG_HOME falls through to
    // $HOME/.config.
    if (fs::path(facts.xdgConfigHome).is_absolute())
        configHome = facts.xdgConfigHome;
    else if (fs::path(facts.home).is_absolute())
        configHome = fs::path(facts.home) / kXdgDefaultConfigFolder;
    // Without an absolute configuration home there is nowhere else, so the settings stay beside
    // the program.
    const bool besideProgram = writable || facts.settingsBesideProgram || !configHome;

    SettingsPlace place;
    if (facts.settingsOverride)
        place.settingsFile = *facts.settingsOverride;
    else if (besideProgram)
        place.settingsFile = facts.programFolder / kSettingsFileName;
    else
        place.settingsFile = *configHome / kConfigFolderName / kSettingsFileName;
    // Follows besideProgram even when an override chose the settings file.
    place.pictureFolder = besideProgram ? facts.programFolder : facts.picturesFolder;
    return place;
}

SettingsFacts gatherSettingsFacts(const fs::path& executablePath, std::optional<fs::path> settingsOverride)
{
    SettingsFacts facts;
    facts.programFolder = executablePath.parent_path();
    facts.programFolderWritable = ::access(facts.programFolder.c_str(), W_OK) == 0;
    std::error_code error;
    facts.settingsBesideProgram = fs::exists(facts.programFolder / kSettingsFileName, error);
    facts.xdgConfigHome = platform::environmentValue("XDG_CONFIG_HOME");
    facts.home = accountHome();
    facts.picturesFolder = picturesFolder(facts.home);
    if (settingsOverride) {
        const fs::path absolute = fs::absolute(*settingsOverride, error);
        // If the path cannot be made absolute, the override is kept as given.
        facts.settingsOverride = error ? *settingsOverride : absolute;
    }
    return facts;
}

void makeSettingsFolder(const fs::path& settingsFile)
{
    std::vector<fs::path> missing;
    std::error_code error;
    // Walks up from the file's folder and collects each folder that does not exist. It stops at
    // the first that exists, at an empty path when a relative name runs out, or at the root, whose
    // parent is itself. An error from exists counts as missing.
    for (fs::path folder = settingsFile.parent_path(); !folder.empty() && !fs::exists(folder, error);
         folder = folder.parent_path()) {
        missing.push_back(folder);
        if (folder == folder.parent_path())
            break;
    }
    // mkdir makes one level at a time, so folders are created from the topmost missing one down.
    // Its results are ignored.
    for (auto folder = missing.rbegin(); folder != missing.rend(); ++folder)
        ::mkdir(folder->c_str(), kPrivateFolderMode);
}

}  // namespace platform
