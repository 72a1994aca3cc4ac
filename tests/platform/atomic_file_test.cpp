#include "platform/atomic_file.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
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
    struct stat info {};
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

struct Outcome {
    bool threw = false;
    Stage stage = Stage::Create;
    int code = 0;
};

// Runs the write in a child process, so that the child can give up root or
// lower its file size limit without touching the test process.
Outcome writeInChild(const std::function<void()>& prepareChild, const fs::path& target, std::string_view bytes)
{
    int channel[2];
    if (::pipe(channel) != 0)
        ADD_FAILURE() << "pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        prepareChild();
        Outcome outcome;
        try {
            platform::writeFileAtomically(target, bytes);
        } catch (const platform::FileWriteError& error) {
            outcome = {true, error.stage(), error.code().value()};
        }
        const bool sent = ::write(channel[1], &outcome, sizeof outcome) == sizeof outcome;
        ::_exit(sent ? 0 : 1);
    }
    ::close(channel[1]);
    Outcome outcome;
    const bool received = ::read(channel[0], &outcome, sizeof outcome) == sizeof outcome;
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(received && WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child failed";
    return outcome;
}

// Root may write any file, so the child drops to the unprivileged account to
// meet the permission checks a user meets.
void becomeUnprivileged()
{
    constexpr uid_t kNobody = 65534;
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
        ::_exit(2);
}

void limitFileSize()
{
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
        ::_exit(3);
}

TEST(WriteFileAtomically, failureLeavesTheTargetAsItWasAndNoTemporaryFile)
{
    struct Row {
        const char* name;
        const char* folder;   // made with mode folderMode, holding target.ini unless target is missing
        unsigned folderMode;
        unsigned targetMode;  // 0: no target file
        std::function<void()> prepareChild;
        Stage stage;
        int code;
    };
    const Row rows[] = {
        {"missing folder", nullptr, 0, 0, [] {}, Stage::Create, ENOENT},
        {"read-only target", "ro-target", 0777, 0444, becomeUnprivileged, Stage::Create, EACCES},
        {"read-only folder", "ro-folder", 0555, 0666, becomeUnprivileged, Stage::Create, EACCES},
        {"disk refuses the bytes", "full", 0777, 0644, limitFileSize, Stage::Write, EFBIG},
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

        const Outcome outcome = writeInChild(row.prepareChild, target, newContent);

        EXPECT_TRUE(outcome.threw);
        EXPECT_EQ(outcome.stage, row.stage);
        EXPECT_EQ(outcome.code, row.code);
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
