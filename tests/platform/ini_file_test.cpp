/*
 * Tests platform::IniFile, which reads and writes keys by section in a settings file. Table rows
 * write raw bytes to files in a temporary folder and check readString and readInteger against
 * them. Other tests write keys, save, and compare the saved bytes, checking that untouched lines,
 * line endings and a leading byte order mark survive. Failure cases run the load and save in a
 * child process, sometimes unprivileged or under a file size limit. They check the thrown message,
 * what the target holds afterwards and that no temporary file is left. The parameterised suite
 * covers links, a device, a FIFO, a directory and other users' files.
 */
#include "platform/ini_file.h"

#include "support/child_process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;

// Differs from every value in the rows, so a fall back to the default is visible.
constexpr std::int32_t kDefaultInt = -99;

TEST(IniFile, readsValuesByTheSettingsRules)
{
    // Examples: '0x1E' reads as the text 0x1E and as the integer 30, while " 25 " keeps its inner
    // blanks, so its integer read falls back to the default; a 3000-character value reads as its
    // first 2047 characters.
    const struct {
        const char* name;
        std::optional<std::string> file;  // nullopt: no file at all
        std::optional<std::string> text;  // nullopt: the key is missing
        std::int32_t integer;
    } rows[] = {
        {"plain", "[Data]\nStartDmx=25\n", "25", 25},
        {"names without regard to case", "[dATA]\nstartdmx=25\n", "25", 25},
        {"blanks around names and values", "  [ Data ]  \n \t StartDmx \t= \t25 \t\n", "25", 25},
        {"no final line break", "[Data]\nStartDmx=25", "25", 25},
        {"CRLF lines", "[Data]\r\nStartDmx=25\r\n", "25", 25},
        {"carriage return ends the file", "[Data]\nStartDmx=25\r", "25", 25},
        {"double quotes dropped", "[Data]\nStartDmx=\" 25 \"\n", " 25 ", kDefaultInt},
        {"single quotes dropped", "[Data]\nStartDmx='0x1E'\n", "0x1E", 30},
        {"unmatched quotes kept", "[Data]\nStartDmx=\"25'\n", "\"25'", kDefaultInt},
        {"a lone quote kept", "[Data]\nStartDmx=\"\n", "\"", kDefaultInt},
        {"equals sign inside the value", "[Data]\nStartDmx=/a/b=c.bmp\n", "/a/b=c.bmp", kDefaultInt},
        {"present and empty", "[Data]\nStartDmx=\n", "", kDefaultInt},
        {"malformed integer", "[Data]\nStartDmx=abc\n", "abc", kDefaultInt},
        {"first occurrence wins", "[Data]\nStartDmx=5\nStartDmx=6\n", "5", 5},
        {"commented entry skipped", "[Data]\n;StartDmx=5\n  ; StartDmx=7\nStartDmx=6\n", "6", 6},
        {"header ends at its bracket", "[Data] ; main\nStartDmx=6\n", "6", 6},
        {"line without equals sign is no entry", "[Data]\nStartDmx\nStartDmx=6\n", "6", 6},
        {"key in another section", "[Other]\nStartDmx=5\n[Data]\nLengDMX=1\n", std::nullopt, kDefaultInt},
        {"key before any section", "StartDmx=5\n[Data]\n", std::nullopt, kDefaultInt},
        {"second section of the name unused", "[Data]\nA=1\n[data]\nStartDmx=5\n", std::nullopt, kDefaultInt},
        {"prefix of a key is another key", "[Data]\nStartDmxX=5\n", std::nullopt, kDefaultInt},
        {"empty file", "", std::nullopt, kDefaultInt},
        {"no file", std::nullopt, std::nullopt, kDefaultInt},
        {"byte order mark before the first section", "\xEF\xBB\xBF[Data]\nStartDmx=25\n", "25", 25},
        {"byte order mark before CRLF lines", "\xEF\xBB\xBF[Data]\r\nStartDmx=25\r\n", "25", 25},
        {"byte order mark later is text", "[Data]\n\xEF\xBB\xBFStartDmx=25\n", std::nullopt, kDefaultInt},
        {"bytes that are no UTF-8 kept", "[Data]\nStartDmx=Caf\xE9\n", "Caf\xE9", kDefaultInt},
        {"long value cut", "[Data]\nStartDmx=" + std::string(3000, '7') + "\n", std::string(2047, '7'), kDefaultInt},
        {"longest value whole", "[Data]\nStartDmx=" + std::string(2047, 'a') + "\n", std::string(2047, 'a'),
            kDefaultInt},
    };
    tests::TempDir dir;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets its own file named after it; the no-file row writes nothing, so its path
        // does not exist.
        const fs::path path = dir.path() / (std::string(row.name) + ".ini");
        if (row.file)
            tests::writeFile(path, *row.file);
        const platform::IniFile ini(path);
        // A missing key gives the caller's default, while a present empty value gives the empty
        // string.
        EXPECT_EQ(ini.readString("Data", "StartDmx", "default"), row.text.value_or("default"));
        // Integer reads fall back whenever the text is not a whole integer, even when the key
        // exists.
        EXPECT_EQ(ini.readInteger("Data", "StartDmx", kDefaultInt), row.integer);
    }
}

TEST(IniFile, writtenKeysReadBackFromANewFile)
{
    tests::TempDir dir;
    const fs::path path = dir.path() / "Tessarund.ini";
    // 2047 characters is the longest value the reader returns whole, so this checks the longest
    // round trip.
    const std::string longName(2047, 'N');
    {
        platform::IniFile ini(path);
        ini.writeInteger("Data", "rgTypeDMX", -1);
        ini.writeInteger("Data", "Left", -5000);
        ini.writeInteger("Data", "StartDmx", 512);
        ini.writeString("Data", "FileName", "/home/u/Spot-1Ch=Adr-001-011");
        ini.writeString("Data", "EditNameBox", "");
        ini.writeString("Other", "Name", longName);
        ini.writeInteger("Data", "Top", INT32_MIN);
        // The file is new, so save creates it.
        ini.save();
    }
    // Keys keep their write order within their section, a new section is appended after the last,
    // and INT32_MIN is written in full decimal.
    EXPECT_EQ(tests::readFile(path),
        "[Data]\nrgTypeDMX=-1\nLeft=-5000\nStartDmx=512\n"
        "FileName=/home/u/Spot-1Ch=Adr-001-011\nEditNameBox=\nTop=-2147483648\n"
        "[Other]\nName="
            + longName + "\n");

    // A separate object reads back only what save put on disk.
    const platform::IniFile ini(path);
    EXPECT_EQ(ini.readInteger("Data", "rgTypeDMX", 0), -1);
    EXPECT_EQ(ini.readInteger("Data", "Left", 100), -5000);
    EXPECT_EQ(ini.readInteger("Data", "Top", 100), INT32_MIN);
    EXPECT_EQ(ini.readInteger("Data", "StartDmx", 0), 512);
    EXPECT_EQ(ini.readString("Data", "FileName", ""), "/home/u/Spot-1Ch=Adr-001-011");
    EXPECT_EQ(ini.readString("Data", "EditNameBox", "Empty"), "");
    EXPECT_EQ(ini.readString("Other", "Name", ""), longName);
}

TEST(IniFile, missingOrUnreadableFileReadsAsDefaults)
{
    tests::TempDir dir;
    const fs::path folder = dir.path() / "folder.ini";
    // A directory named like a settings file cannot be read as one; it behaves like a missing
    // file.
    fs::create_directory(folder);
    for (const fs::path& path : {dir.path() / "missing.ini", folder}) {
        SCOPED_TRACE(path.string());
        const platform::IniFile ini(path);
        EXPECT_EQ(ini.readInteger("Data", "StartDmx", 7), 7);
        EXPECT_EQ(ini.readString("Data", "EditNameBox", "Empty"), "Empty");
    }
}

TEST(IniFile, writingKeepsEveryOtherByte)
{
    // A written key replaces its whole line even when the case, blanks or a trailing comment
    // differ (startDMX = 1 ; old becomes StartDmx=25). A new key goes after the section's last
    // entry, before trailing blank lines and comments, and a new section goes at the end. Added
    // lines end in CRLF in the CRLF rows, but in LF when the file's only carriage return is at its
    // very end.
    const struct {
        const char* name;
        std::string before;
        std::string after;
    } rows[] = {
        {"sections, comments and blank lines",
            "; settings\n[Other]\nStartDmx=7\n\n[Data]\n  startDMX = 1 ; old\n; keep me\nNombers=10\n\n; was "
            "LengDMX=2\n"
            "[Last]\nx = 1\n",
            "; settings\n[Other]\nStartDmx=7\n\n[Data]\nStartDmx=25\n; keep me\nNombers=10\nLengDMX=3\n\n; was "
            "LengDMX=2\n"
            "[Last]\nx = 1\n[New]\nKey=v\n"},
        {"CRLF lines", "[Data]\r\nStartDmx=1\r\n\r\n[Last]\r\nx=1\r\n",
            "[Data]\r\nStartDmx=25\r\nLengDMX=3\r\n\r\n[Last]\r\nx=1\r\n[New]\r\nKey=v\r\n"},
        {"no final line break", "[Data]\nStartDmx=1", "[Data]\nStartDmx=25\nLengDMX=3\n[New]\nKey=v\n"},
        {"carriage return ends the file", "[Data]\nStartDmx=1\r", "[Data]\nStartDmx=25\r\nLengDMX=3\n[New]\nKey=v\n"},
        {"section without entries", "[Data]\n[Other]\n", "[Data]\nStartDmx=25\nLengDMX=3\n[Other]\n[New]\nKey=v\n"},
        {"empty file", "", "[Data]\nStartDmx=25\nLengDMX=3\n[New]\nKey=v\n"},
        {"byte order mark kept", "\xEF\xBB\xBF[Data]\nStartDmx=1\n",
            "\xEF\xBB\xBF[Data]\nStartDmx=25\nLengDMX=3\n[New]\nKey=v\n"},
        {"byte order mark with CRLF lines", "\xEF\xBB\xBF[Data]\r\nStartDmx=1\r\n",
            "\xEF\xBB\xBF[Data]\r\nStartDmx=25\r\nLengDMX=3\r\n[New]\r\nKey=v\r\n"},
        {"byte order mark alone", "\xEF\xBB\xBF", "\xEF\xBB\xBF[Data]\nStartDmx=25\nLengDMX=3\n[New]\nKey=v\n"},
    };
    tests::TempDir dir;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path path = dir.path() / (std::string(row.name) + ".ini");
        tests::writeFile(path, row.before);
        platform::IniFile ini(path);
        ini.writeInteger("Data", "StartDmx", 25);
        ini.writeInteger("Data", "LengDMX", 3);
        ini.writeString("New", "Key", "v");
        ini.save();
        EXPECT_EQ(tests::readFile(path), row.after);
    }
}

TEST(IniFile, nothingThatWouldBreakALineIsWritten)
{
    // Each text holds a byte that would split a line, or a NUL.
    const std::pair<const char*, std::string> rows[] = {
        {"line feed", "a\n[X]\nK"},
        {"carriage return", "a\rb"},
        {"CRLF at the end", "name\r\n"},
        {"NUL", std::string("a\0b", 3)},
    };
    const std::string before = "[Data]\nFileName=/old/name\n";
    tests::TempDir dir;
    const fs::path path = dir.path() / "Tessarund.ini";
    tests::writeFile(path, before);
    for (const auto& [name, text] : rows) {
        SCOPED_TRACE(name);
        // Nothing is saved, so each row starts from the unchanged file.
        platform::IniFile ini(path);
        ini.writeString("Data", "FileName", text);     // present key
        ini.writeString("Data", "EditNameBox", text);  // missing key
        ini.writeString("Other" + text, "Key", "v");   // section name
        ini.writeString("Data", "Key" + text, "v");    // key name
        // Each of these writes is dropped whole, whether the byte sits in the value, the section
        // name or the key name.
        EXPECT_EQ(ini.content(), before);
        ini.writeString("Data", "StartDmx", "1");
        // A refused write does not block later ones; the new key is appended after the section's
        // last entry.
        EXPECT_EQ(ini.content(), before + "StartDmx=1\n") << "later keys are still written";
    }
}

TEST(IniFile, failedSaveThrowsItsTextAndLeavesTheFile)
{
    tests::TempDir dir;
    // The temporary folder must be reachable by the unprivileged child.
    fs::permissions(dir.path(), fs::perms(0777));
    const fs::path folder = dir.path() / "locked";
    const fs::path path = folder / "Tessarund.ini";
    const std::string before = "[Data]\nStartDmx=1\nLengDMX=1\n";
    fs::create_directory(folder);
    tests::writeFile(path, before);
    // The folder becomes read-only only after the file is in place, so nothing new can be created
    // beside the file.
    fs::permissions(folder, fs::perms(0555));

    // The child drops privileges before the save, and only its returned text comes back to the
    // test.
    const std::string result = tests::runInChild(tests::becomeUnprivileged, [&]() -> std::string {
        platform::IniFile ini(path);
        ini.writeInteger("Data", "StartDmx", 25);
        ini.writeInteger("Data", "LengDMX", 3);
        try {
            ini.save();
            return "saved";
        } catch (const std::runtime_error& error) {
            return error.what();
        }
    });

    // The message names the settings path; the file keeps its old bytes, and the folder holds
    // nothing but that file.
    EXPECT_EQ(result, "Unable to write to " + path.string());
    EXPECT_EQ(tests::readFile(path), before);
    EXPECT_EQ(std::set<fs::path>(fs::directory_iterator(folder), {}), std::set<fs::path>{path});
}

// The settings file at a target hostile to it: what a pass reads there, what
// its save writes, and what is left there afterwards.
struct HostileTarget {
    std::string name;
    // Makes program/Tessarund.ini (and what it may name in real/) under the
    // test folder; false where this system cannot make it.
    std::function<bool(const fs::path& folder)> make;
    bool needsRoot;          // the target belongs to another user
    bool unprivilegedChild;  // the pass runs as nobody where the test runs as root
    unsigned fileSizeLimit;  // 0: none
    std::string read;        // StartDmx as the pass reads it
    bool saved;              // false: "Unable to write to <file>"
    std::string where;       // the file holding the settings afterwards, under the test folder
    std::string state;       // describeFile of it afterwards; "<me>" is the test's own owner:group
    bool written;            // it holds the new settings; false: the old ones, when it is a file
};

// Lets GoogleTest print a row by its name when it reports a parameter.
void PrintTo(const HostileTarget& row, std::ostream* out)
{
    *out << row.name;
}

// Owner and group used to give a file to another user.
constexpr unsigned kNobody = 65534;
const std::string kOldSettings = "[Data]\nStartDmx=7\n";
const std::string kLongFileName(5000, 'f');  // more than the lowered file size limit takes
// What a successful pass leaves: StartDmx replaced and FileName appended to Data.
const std::string kNewSettings = "[Data]\nStartDmx=25\nFileName=" + kLongFileName + "\n";

// Returns true so it can end a make function.
bool oldFile(const fs::path& path, unsigned mode)
{
    tests::writeFile(path, kOldSettings);
    fs::permissions(path, fs::perms(mode));
    return true;
}

// Expectations: through a link, the linked file receives the new settings and keeps its own mode;
// a dangling link creates its target with mode 0644 under umask 022. A device, FIFO or directory
// reads as the default and refuses the save. Another user's 0600 file is unreadable and unsaveable
// for an unprivileged pass but both read and written by root, keeping its owner. A read-only
// folder still allows a save into a writable file, but not under the size limit.
const HostileTarget kHostileTargets[] = {
    {"regularFile", [](const fs::path& folder) { return oldFile(folder / "Tessarund.ini", 0640); }, false, false, 0,
        "7", true, "program/Tessarund.ini", "file <me> 0640", true},
    {"linkToARegularFile",
        [](const fs::path& folder) {
            // The link is relative to the program folder and points into real/.
            fs::create_symlink("../real/settings.ini", folder / "Tessarund.ini");
            return oldFile(folder / "../real/settings.ini", 0604);
        },
        false, false, 0, "7", true, "real/settings.ini", "file <me> 0604", true},
    {"danglingLink",
        [](const fs::path& folder) {
            fs::create_symlink("../real/new.ini", folder / "Tessarund.ini");
            return true;
        },
        false, false, 0, "default", true, "real/new.ini", "file <me> 0644", true},
    {"linkToACharacterDevice",
        [](const fs::path& folder) {
            fs::create_symlink("../real/zero", folder / "Tessarund.ini");
            // Making the device may fail without rights; the test then skips.
            return tests::makeZeroDevice(folder / "../real/zero");
        },
        false, false, 0, "default", false, "real/zero", "character device", false},
    {"fifo", [](const fs::path& folder) { return ::mkfifo((folder / "Tessarund.ini").c_str(), 0666) == 0; }, false,
        false, 0, "default", false, "program/Tessarund.ini", "FIFO", false},
    {"directory", [](const fs::path& folder) { return fs::create_directory(folder / "Tessarund.ini"); }, false, false,
        0, "default", false, "program/Tessarund.ini", "directory", false},
    {"anotherUsersFileForAnUnprivilegedUser",
        [](const fs::path& folder) { return oldFile(folder / "Tessarund.ini", 0600); }, true, true, 0, "default", false,
        "program/Tessarund.ini", "file 0:0 0600", false},
    {"anotherUsersFileForRoot",
        [](const fs::path& folder) {
            oldFile(folder / "Tessarund.ini", 0600);
            // Only root may give the file away; the row needs root.
            return ::chown((folder / "Tessarund.ini").c_str(), kNobody, kNobody) == 0;
        },
        true, false, 0, "7", true, "program/Tessarund.ini", "file 65534:65534 0600", true},
    {"writableFileInAReadOnlyFolder",
        [](const fs::path& folder) {
            oldFile(folder / "Tessarund.ini", 0666);
            // The folder becomes read-only only after the file is written into it.
            fs::permissions(folder, fs::perms(0555));
            return true;
        },
        false, true, 0, "7", true, "program/Tessarund.ini", "file <me> 0666", true},
    {"writableFileInAReadOnlyFolderAndAFileSizeLimit",
        [](const fs::path& folder) {
            oldFile(folder / "Tessarund.ini", 0666);
            fs::permissions(folder, fs::perms(0555));
            return true;
        },
        false, true, 4096, "7", false, "program/Tessarund.ini", "file <me> 0666", false},
    {"fileSizeLimit", [](const fs::path& folder) { return oldFile(folder / "Tessarund.ini", 0644); }, false, false,
        4096, "7", false, "program/Tessarund.ini", "file <me> 0644", false},
};

class IniFileHostileTarget : public ::testing::TestWithParam<HostileTarget> { };

TEST_P(IniFileHostileTarget, readsAndSavesOnlyWhatItMay)
{
    const HostileTarget& row = GetParam();
    if (row.needsRoot && ::geteuid() != 0)
        GTEST_SKIP() << "a file of another user can only be made by root";
    tests::TempDir dir;
    fs::permissions(dir.path(), fs::perms(0777));  // an unprivileged pass must reach its folders
    const fs::path folder = dir.path() / "program";
    const fs::path path = folder / "Tessarund.ini";
    // Both folders open to all, so an unprivileged child can create files in them.
    for (const fs::path& made : {folder, dir.path() / "real"}) {
        fs::create_directory(made);
        fs::permissions(made, fs::perms(0777));
    }
    if (!row.make(folder))
        GTEST_SKIP() << "this system cannot make the target";
    const fs::path where = dir.path() / row.where;
    // Records the kind of the path itself, so a link can be checked to stay a link after the save.
    const std::string linkBefore = tests::describeFile(path);

    const std::string result = tests::runInChild(
        [&] {
            ::umask(022);
            // Identity and size limit change only in the child, before the pass runs.
            if (row.unprivilegedChild)
                tests::becomeUnprivileged();
            if (row.fileSizeLimit)
                tests::limitFileSize(row.fileSizeLimit);
        },
        [&]() -> std::string {
            platform::IniFile ini(path);
            // Reads before writing, so the report shows what the pass could read from the old
            // target.
            std::string report = ini.readString("Data", "StartDmx", "default") + "\n";
            ini.writeInteger("Data", "StartDmx", 25);
            // The 5000-byte value makes the saved file larger than the 4096-byte limit rows.
            ini.writeString("Data", "FileName", kLongFileName);
            try {
                ini.save();
                return report + "saved";
            } catch (const std::runtime_error& error) {
                return report + error.what();
            }
        });

    EXPECT_EQ(result, row.read + "\n" + (row.saved ? "saved" : "Unable to write to " + path.string()));
    std::string state = row.state;
    // <me> stands for the test's effective uid:gid, found only at run time.
    if (const auto me = state.find("<me>"); me != std::string::npos)
        state.replace(me, 4, std::to_string(::geteuid()) + ":" + std::to_string(::getegid()));
    EXPECT_EQ(tests::describeFile(where), state);
    // Contents are compared only when the target ends up a regular file.
    if (state.starts_with("file ")) {
        EXPECT_EQ(tests::readFile(where), row.written ? kNewSettings : kOldSettings);
    }
    EXPECT_EQ(tests::describeFile(path), linkBefore) << "a link stays a link";
    // No temporary file is left, beside the settings nor beside a linked file.
    EXPECT_EQ(tests::entries(folder), std::set<std::string>{"Tessarund.ini"});
    std::set<std::string> real;
    // real/ should hold only a linked target, and only when the row uses one.
    if (row.where.starts_with("real/"))
        real.insert(fs::path(row.where).filename().string());
    EXPECT_EQ(tests::entries(dir.path() / "real"), real);
}

// Test names come from the rows' names.
INSTANTIATE_TEST_SUITE_P(Targets, IniFileHostileTarget, ::testing::ValuesIn(kHostileTargets),
    [](const auto& info) { return info.param.name; });

}  // namespace
