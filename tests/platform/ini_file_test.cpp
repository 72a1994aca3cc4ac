#include "platform/ini_file.h"

#include "support/child_process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr std::int32_t kDefaultInt = -99;

TEST(IniFile, readsValuesByTheSettingsRules)
{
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
        const fs::path path = dir.path() / (std::string(row.name) + ".ini");
        if (row.file)
            tests::writeFile(path, *row.file);
        const platform::IniFile ini(path);
        EXPECT_EQ(ini.readString("Data", "StartDmx", "default"), row.text.value_or("default"));
        EXPECT_EQ(ini.readInteger("Data", "StartDmx", kDefaultInt), row.integer);
    }
}

TEST(IniFile, writtenKeysReadBackFromANewFile)
{
    tests::TempDir dir;
    const fs::path path = dir.path() / "Tessarund.ini";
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
        ini.save();
    }
    EXPECT_EQ(tests::readFile(path),
        "[Data]\nrgTypeDMX=-1\nLeft=-5000\nStartDmx=512\n"
        "FileName=/home/u/Spot-1Ch=Adr-001-011\nEditNameBox=\nTop=-2147483648\n"
        "[Other]\nName="
            + longName + "\n");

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
        platform::IniFile ini(path);
        ini.writeString("Data", "FileName", text);     // present key
        ini.writeString("Data", "EditNameBox", text);  // missing key
        ini.writeString("Other" + text, "Key", "v");   // section name
        ini.writeString("Data", "Key" + text, "v");    // key name
        EXPECT_EQ(ini.content(), before);
        ini.writeString("Data", "StartDmx", "1");
        EXPECT_EQ(ini.content(), before + "StartDmx=1\n") << "later keys are still written";
    }
}

TEST(IniFile, failedSaveThrowsItsTextAndLeavesTheFile)
{
    tests::TempDir dir;
    fs::permissions(dir.path(), fs::perms(0777));
    const fs::path folder = dir.path() / "locked";
    const fs::path path = folder / "Tessarund.ini";
    const std::string before = "[Data]\nStartDmx=1\nLengDMX=1\n";
    fs::create_directory(folder);
    tests::writeFile(path, before);
    fs::permissions(folder, fs::perms(0555));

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

    EXPECT_EQ(result, "Unable to write to " + path.string());
    EXPECT_EQ(tests::readFile(path), before);
    EXPECT_EQ(std::set<fs::path>(fs::directory_iterator(folder), {}), std::set<fs::path>{path});
}

}  // namespace
