/*
 * Tests the settings-location code in three parts. chooseSettingsPlace is tested as a function of
 * a SettingsFacts value, gatherSettingsFacts against a real temporary folder with HOME and
 * XDG_CONFIG_HOME set, and makeSettingsFolder by creating missing folders. The table shows the
 * rules. Settings go beside the program when its folder is writable or already holds the file, but
 * a writable /usr/bin or /usr/local/bin alone does not count. Otherwise they go under an absolute
 * XDG_CONFIG_HOME or HOME/.config, and back beside the program when neither is usable. An override
 * replaces only the settings file.
 */
#include "platform/settings_location.h"

#include "support/scoped_environment.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

// One row: the facts fed to chooseSettingsPlace and the two paths it must return.
struct PlaceCase {
    std::string name;
    std::string programFolder;
    bool writable;
    bool fileThere;
    std::string xdgConfigHome;
    std::string home;
    std::optional<std::string> settingsOverride;
    std::string settingsFile;   // expected
    std::string pictureFolder;  // expected
};

// This makes gtest name a failing case by its name instead of dumping its fields.
void PrintTo(const PlaceCase& c, std::ostream* out)
{
    *out << c.name;
}

// Every case passes kPictures as the pictures folder, so a row expecting it shows the rules chose
// the home side.
const std::string kPictures = "/home/ana/Pictures";

// folderNamedLikeUsrIsNotUsr shows /usr2/bin is not taken for /usr/bin; the last two rows need
// names that are not UTF-8 or that hold a line break to come back byte for byte.
const PlaceCase kPlaceCases[] = {
    {"writableFolder", "/opt/labels", true, false, "", "/home/ana", std::nullopt, "/opt/labels/Tessarund.ini",
        "/opt/labels"},
    {"writableFolderWithItsFile", "/opt/labels", true, true, "/xdg", "/home/ana", std::nullopt,
        "/opt/labels/Tessarund.ini", "/opt/labels"},
    {"readOnlyFolderWithItsFile", "/opt/labels", false, true, "/xdg", "/home/ana", std::nullopt,
        "/opt/labels/Tessarund.ini", "/opt/labels"},
    {"readOnlyFolderHomeConfig", "/opt/labels", false, false, "", "/home/ana", std::nullopt,
        "/home/ana/.config/Tessarund/Tessarund.ini", kPictures},
    {"readOnlyFolderXdgConfigHome", "/opt/labels", false, false, "/xdg/conf", "/home/ana", std::nullopt,
        "/xdg/conf/Tessarund/Tessarund.ini", kPictures},
    {"relativeXdgConfigHomeIsIgnored", "/opt/labels", false, false, "conf", "/home/ana", std::nullopt,
        "/home/ana/.config/Tessarund/Tessarund.ini", kPictures},
    {"noHomeAtAllStaysBeside", "/opt/labels", false, false, "", "", std::nullopt, "/opt/labels/Tessarund.ini",
        "/opt/labels"},
    {"relativeHomeStaysBeside", "/opt/labels", false, false, "", "home", std::nullopt, "/opt/labels/Tessarund.ini",
        "/opt/labels"},
    {"rootInUsrBin", "/usr/bin", true, false, "", "/root", std::nullopt, "/root/.config/Tessarund/Tessarund.ini",
        kPictures},
    {"rootInUsrLocalBin", "/usr/local/bin", true, false, "", "/root", std::nullopt,
        "/root/.config/Tessarund/Tessarund.ini", kPictures},
    {"usrBinWithItsFile", "/usr/bin", false, true, "", "/home/ana", std::nullopt, "/usr/bin/Tessarund.ini", "/usr/bin"},
    {"folderNamedLikeUsrIsNotUsr", "/usr2/bin", true, false, "", "/home/ana", std::nullopt, "/usr2/bin/Tessarund.ini",
        "/usr2/bin"},
    {"overrideInAWritableFolder", "/opt/labels", true, true, "", "/home/ana", "/tmp/mine.ini", "/tmp/mine.ini",
        "/opt/labels"},
    {"overrideInAReadOnlyFolder", "/usr/bin", false, false, "/xdg", "/home/ana", "/tmp/mine.ini", "/tmp/mine.ini",
        kPictures},
    {"folderNameNotUtf8", "/tmp/labels-\xff\xfe", true, false, "", "/home/ana", std::nullopt,
        "/tmp/labels-\xff\xfe/Tessarund.ini", "/tmp/labels-\xff\xfe"},
    {"folderNameWithALineBreak", "/tmp/line\nbreak", false, true, "", "/home/ana", std::nullopt,
        "/tmp/line\nbreak/Tessarund.ini", "/tmp/line\nbreak"},
};

class SettingsPlaceTest : public ::testing::TestWithParam<PlaceCase> { };

TEST_P(SettingsPlaceTest, followsTheProgramFolderAndTheEnvironment)
{
    const PlaceCase& c = GetParam();
    // Designated initializers must follow the members' declaration order, or the code does not
    // compile.
    const platform::SettingsFacts facts{
        .programFolder = c.programFolder,
        .programFolderWritable = c.writable,
        .settingsBesideProgram = c.fileThere,
        .xdgConfigHome = c.xdgConfigHome,
        .home = c.home,
        .picturesFolder = kPictures,
        .settingsOverride = c.settingsOverride ? std::optional<fs::path>(*c.settingsOverride) : std::nullopt,
    };
    const platform::SettingsPlace place = platform::chooseSettingsPlace(facts);
    EXPECT_EQ(place.settingsFile.string(), c.settingsFile);
    EXPECT_EQ(place.pictureFolder.string(), c.pictureFolder);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, SettingsPlaceTest, ::testing::ValuesIn(kPlaceCases), [](const auto& info) { return info.param.name; });

TEST(SettingsFacts, gatheredFromTheFoldersAndTheEnvironment)
{
    struct Row {
        const char* name;
        bool fileThere;
        bool readOnly;
        bool picturesThere;
        const char* xdgConfigHome;  // nullptr: unset
    };
    // The second row flips every input at once: the file is present, the folder is read-only,
    // there is no pictures folder, and XDG_CONFIG_HOME is set.
    const Row rows[] = {
        {"writable folder, pictures folder there", false, false, true, nullptr},
        {"read-only folder holding its file, no pictures folder", true, true, false, "/somewhere/conf"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        tests::TempDir dir;
        const fs::path program = dir.path() / "bin";
        const fs::path home = dir.path() / "home";
        fs::create_directories(program);
        fs::create_directories(home);
        if (row.fileThere)
            tests::writeFile(program / "Tessarund.ini", "[Data]\n");
        if (row.picturesThere)
            fs::create_directory(home / "Pictures");
        if (row.readOnly)
            fs::permissions(program, fs::perms(0555));
        tests::ScopedEnvironment environment;
        environment.set("HOME", home.string());
        if (row.xdgConfigHome)
            environment.set("XDG_CONFIG_HOME", row.xdgConfigHome);
        else
            environment.unset("XDG_CONFIG_HOME");

        // The executable's path is passed, and programFolder must come back as its parent folder.
        const platform::SettingsFacts facts = platform::gatherSettingsFacts(program / "Tessarund", std::nullopt);

        EXPECT_EQ(facts.programFolder, program);
        // Root may write into any folder.
        EXPECT_EQ(facts.programFolderWritable, !row.readOnly || ::geteuid() == 0);
        EXPECT_EQ(facts.settingsBesideProgram, row.fileThere);
        EXPECT_EQ(facts.xdgConfigHome, row.xdgConfigHome ? row.xdgConfigHome : "");
        EXPECT_EQ(facts.home, home.string());
        // When HOME has no Pictures folder, the picture folder falls back to HOME itself.
        EXPECT_EQ(facts.picturesFolder, row.picturesThere ? home / "Pictures" : home);
        EXPECT_FALSE(facts.settingsOverride);
    }
}

TEST(SettingsFacts, overrideIsMadeAbsolute)
{
    // A relative override is resolved against the current working directory.
    const platform::SettingsFacts facts = platform::gatherSettingsFacts("/opt/labels/Tessarund", fs::path("my.ini"));
    ASSERT_TRUE(facts.settingsOverride);
    EXPECT_EQ(*facts.settingsOverride, fs::current_path() / "my.ini");
}

TEST(SettingsFolder, missingFoldersAreMadePrivateAndOthersLeftAlone)
{
    tests::TempDir dir;
    const fs::path existing = dir.path() / "home";
    fs::create_directory(existing);
    // The mode is set explicitly, so the check does not depend on the umask in effect.
    fs::permissions(existing, fs::perms(0755));
    const fs::path file = existing / ".config" / "Tessarund" / "Tessarund.ini";

    platform::makeSettingsFolder(file);
    platform::makeSettingsFolder(file);  // all there now: nothing to do

    EXPECT_EQ(fs::status(existing).permissions(), fs::perms(0755));
    EXPECT_EQ(fs::status(existing / ".config").permissions(), fs::perms(0700));
    EXPECT_EQ(fs::status(file.parent_path()).permissions(), fs::perms(0700));
    // Only folders are made; the settings file itself is left for whoever writes it.
    EXPECT_FALSE(fs::exists(file));
}

}  // namespace
