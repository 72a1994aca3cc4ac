#include "platform/atomic_file.h"

#include "support/child_process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;
using Stage = platform::FileWriteError::Stage;

std::set<std::string> entries(const fs::path& directory)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory))
        names.insert(entry.path().filename().string());
    return names;
}

unsigned modeOf(const fs::path& path)
{
    struct stat info { };
    EXPECT_EQ(::stat(path.c_str(), &info), 0);
    return info.st_mode & 07777;
}

TEST(WriteFileAtomically, createsAndReplacesKeepingTheMode)
{
    tests::TempDir dir;
    const fs::path target = dir.path() / "settings.ini";

    platform::writeFileAtomically(target, "first");
    EXPECT_EQ(tests::readFile(target), "first");

    fs::permissions(target, fs::perms(0640));
    platform::writeFileAtomically(target, std::string(100000, 'x'));
    EXPECT_EQ(tests::readFile(target), std::string(100000, 'x'));
    EXPECT_EQ(modeOf(target), 0640u);

    platform::writeFileAtomically(target, "");
    EXPECT_EQ(tests::readFile(target), "");
    EXPECT_EQ(entries(dir.path()), std::set<std::string>{"settings.ini"});
}

TEST(WriteFileAtomically, writesThroughSymbolicLinks)
{
    struct Row {
        const char* name;
        fs::path linkTarget;  // relative to the link's folder unless absolute
    };
    tests::TempDir dir;
    fs::create_directories(dir.path() / "links");
    fs::create_directories(dir.path() / "real");
    const Row rows[] = {
        {"relative", "../real/a.ini"},
        {"absolute", dir.path() / "real" / "b.ini"},
        {"dangling", "../real/new.ini"},
        {"chained", "relative.lnk"},
    };
    tests::writeFile(dir.path() / "real" / "a.ini", "old a");
    tests::writeFile(dir.path() / "real" / "b.ini", "old b");
    for (const auto& row : rows)
        fs::create_symlink(row.linkTarget, dir.path() / "links" / (std::string(row.name) + ".lnk"));

    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path link = dir.path() / "links" / (std::string(row.name) + ".lnk");
        platform::writeFileAtomically(link, row.name);
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(tests::readFile(link), row.name);
    }
    EXPECT_EQ(entries(dir.path() / "real"), (std::set<std::string>{"a.ini", "b.ini", "new.ini"}));
    EXPECT_EQ(entries(dir.path() / "links"),
        (std::set<std::string>{"relative.lnk", "absolute.lnk", "dangling.lnk", "chained.lnk"}));
}

// The error a write raised in a child process, as "stage code".
std::string describe(Stage stage, int code)
{
    return (stage == Stage::Create ? "create " : "write ") + std::to_string(code);
}

std::string writeInChild(const std::function<void()>& prepareChild, const fs::path& target, std::string_view bytes)
{
    return tests::runInChild(prepareChild, [&]() -> std::string {
        try {
            platform::writeFileAtomically(target, bytes);
            return "written";
        } catch (const platform::FileWriteError& error) {
            return describe(error.stage(), error.code().value());
        }
    });
}

TEST(WriteFileAtomically, failureLeavesTheTargetAsItWasAndNoTemporaryFile)
{
    struct Row {
        const char* name;
        const char* folder;  // holds target.ini with targetMode; nullptr: the folder is missing
        unsigned folderMode;
        unsigned targetMode;
        std::function<void()> prepareChild;
        Stage stage;
        int code;
    };
    const Row rows[] = {
        {"missing folder", nullptr, 0, 0, [] {}, Stage::Create, ENOENT},
        {"read-only target", "ro-target", 0777, 0444, tests::becomeUnprivileged, Stage::Create, EACCES},
        {"read-only folder", "ro-folder", 0555, 0666, tests::becomeUnprivileged, Stage::Create, EACCES},
        {"disk refuses the bytes", "full", 0777, 0644, [] { tests::limitFileSize(4096); }, Stage::Write, EFBIG},
    };
    tests::TempDir dir;
    fs::permissions(dir.path(), fs::perms(0777));  // the unprivileged child must reach its folders
    const std::string oldContent = "[Data]\nStartDmx=1\n";
    const std::string newContent(64 * 1024, 'n');

    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path folder = dir.path() / (row.folder ? row.folder : "missing");
        const fs::path target = folder / "target.ini";
        if (row.folder) {
            fs::create_directory(folder);
            tests::writeFile(target, oldContent);
            fs::permissions(target, fs::perms(row.targetMode));
            fs::permissions(folder, fs::perms(row.folderMode));
        }

        EXPECT_EQ(writeInChild(row.prepareChild, target, newContent), describe(row.stage, row.code));
        if (row.folder) {
            EXPECT_EQ(tests::readFile(target), oldContent);
            EXPECT_EQ(modeOf(target), row.targetMode);
            EXPECT_EQ(entries(folder), std::set<std::string>{"target.ini"});
        } else {
            EXPECT_FALSE(fs::exists(folder));
        }
    }
}

TEST(WriteFileAtomically, directoryAtTargetIsReportedBeforeWriting)
{
    tests::TempDir dir;
    try {
        platform::writeFileAtomically(dir.path(), "x");
        FAIL() << "no error";
    } catch (const platform::FileWriteError& error) {
        EXPECT_EQ(error.stage(), Stage::Create);
        EXPECT_EQ(error.code().value(), EISDIR);
    }
    EXPECT_TRUE(entries(dir.path()).empty());
}

}  // namespace
