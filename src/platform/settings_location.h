#pragma once

#include <filesystem>
#include <optional>
#include <string>

// Where the window keeps its settings file and where it proposes to save
// pictures. A portable copy keeps both beside its executable; an installed
// program keeps its settings in the user's configuration folder and proposes
// the user's pictures folder.

namespace platform {

inline constexpr const char* kSettingsFileName = "Tessarund.ini";

// What the choice depends on, gathered from the running process.
struct SettingsFacts {
    std::filesystem::path programFolder;                    // the running executable's folder, absolute
    bool programFolderWritable = false;                     // the process may create files in it
    bool settingsBesideProgram = false;                     // programFolder holds a Tessarund.ini
    std::string xdgConfigHome;                              // $XDG_CONFIG_HOME; empty when unset
    std::string home;                                       // $HOME, or the account's home folder; may be empty
    std::filesystem::path picturesFolder;                   // the user's pictures folder
    std::optional<std::filesystem::path> settingsOverride;  // --settings FILE
};

struct SettingsPlace {
    std::filesystem::path settingsFile;
    std::filesystem::path pictureFolder;  // where the save dialog proposes pictures
    bool operator==(const SettingsPlace&) const = default;
};

// The settings file is the override when there is one. Otherwise it is
// Tessarund.ini beside the executable when that folder is writable or already
// holds one, else $XDG_CONFIG_HOME/Tessarund/Tessarund.ini ($HOME/.config in
// place of an unset, empty or relative $XDG_CONFIG_HOME; beside the
// executable after all when there is no absolute home either). A folder under
// /usr counts as read-only even when the process (root) could write there:
// that tree holds installed files only.
// Pictures are proposed in the program folder when the settings stay beside
// the executable by that rule (whatever the override), else in picturesFolder.
SettingsPlace chooseSettingsPlace(const SettingsFacts& facts);

// The facts for the executable at executablePath, from the file system, the
// environment and QStandardPaths; settingsOverride is made absolute. A home
// folder without a pictures folder stands in for it.
SettingsFacts gatherSettingsFacts(
    const std::filesystem::path& executablePath, std::optional<std::filesystem::path> settingsOverride);

// Creates the folders missing above settingsFile, each with mode 0700 as the
// XDG base directory rules ask. Failures are left for the write that follows
// to report.
void makeSettingsFolder(const std::filesystem::path& settingsFile);

}  // namespace platform
