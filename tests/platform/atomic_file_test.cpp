/*
 * Tests writeFileAtomically: replacing a file through a temporary beside it while keeping its
 * mode, following symbolic links, failing without touching the target, writing in place when the
 * folder is read-only, streaming through a FileSink, clearing stale temporaries, holding back
 * termination signals, and refusing files that are not regular. Cases needing an unprivileged
 * user, a file size limit or a time limit run through writeInChild, which returns the
 * FileWriteError as "stage: reason" text for the parent to compare. The file also defines its own
 * rename, which can raise a signal first in a forked child.
 */
#include "platform/atomic_file.h"

#include "platform/file_descriptor.h"

#include "support/child_process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <iostream>
#include <set>
#include <string>

namespace {

// Set in a forked child: rename raises this signal first, as if it came
// between the temporary file's link and its rename.
volatile int signalBeforeRename = 0;

}  // namespace

// When signalBeforeRename is set, the signal is raised before renaming. renameat with AT_FDCWD on
// both sides then renames relative to the working folder.
extern "C" int rename(const char* from, const char* to) noexcept
{
    if (signalBeforeRename != 0)
        ::raise(signalBeforeRename);
    return ::renameat(AT_FDCWD, from, AT_FDCWD, to);
}

namespace {

namespace fs = std::filesystem;
using Stage = platform::FileWriteError::Stage;

// Permission bits including setuid, setgid and sticky, masked with 07777; the EXPECT flags a path
// that cannot be stat'ed.
unsigned modeOf(const fs::path& path)
{
    struct stat info { };
    EXPECT_EQ(::stat(path.c_str(), &info), 0);
    return info.st_mode & 07777;
}

// The second write sets 100000 bytes after the mode is changed to 0640, and the mode must survive.
// The empty write must truncate, and only the target may remain, so no temporary is left beside
// it.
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
    EXPECT_EQ(tests::entries(dir.path()), std::set<std::string>{"settings.ini"});
}

TEST(WriteFileAtomically, writesThroughSymbolicLinks)
{
    struct Row {
        const char* name;
        // "chained" points at another link in the same folder, which in turn leads to real/a.ini.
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
    // All links are made before any write, so the chained link finds relative.lnk in place.
    for (const auto& row : rows)
        fs::create_symlink(row.linkTarget, dir.path() / "links" / (std::string(row.name) + ".lnk"));

    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path link = dir.path() / "links" / (std::string(row.name) + ".lnk");
        // Each write must keep the link a link and change what it leads to; the dangling one
        // creates real/new.ini.
        platform::writeFileAtomically(link, row.name);
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(tests::readFile(link), row.name);
    }
    EXPECT_EQ(tests::entries(dir.path() / "real"), (std::set<std::string>{"a.ini", "b.ini", "new.ini"}));
    EXPECT_EQ(tests::entries(dir.path() / "links"),
        (std::set<std::string>{"relative.lnk", "absolute.lnk", "dangling.lnk", "chained.lnk"}));
}

// Links on the way to the file are followed as a link at its end is: a
// relative one, an absolute one, and one that leads to another link.
TEST(WriteFileAtomically, writesThroughLinksToFoldersOnTheWay)
{
    tests::TempDir dir;
    fs::create_directories(dir.path() / "real" / "inner");
    fs::create_symlink("real", dir.path() / "relative");
    fs::create_symlink(dir.path() / "real", dir.path() / "absolute");
    fs::create_symlink("relative/inner", dir.path() / "chained");
    // "chained/.." is resolved after following the link, to real, so c.ini must land in real/inner
    // and not in an inner folder of the temporary dir.
    const fs::path written[] = {dir.path() / "relative" / "a.ini", dir.path() / "absolute" / "b.ini",
        dir.path() / "chained" / ".." / "inner" / "c.ini"};
    for (const fs::path& path : written) {
        SCOPED_TRACE(path.string());
        platform::writeFileAtomically(path, path.filename().string());
        EXPECT_EQ(tests::readFile(path), path.filename().string());
    }
    EXPECT_EQ(tests::entries(dir.path() / "real"), (std::set<std::string>{"inner", "a.ini", "b.ini"}));
    EXPECT_EQ(tests::entries(dir.path() / "real" / "inner"), std::set<std::string>{"c.ini"});
}

// The error a write raised in a child process, as "stage: reason".
std::string describe(Stage stage, std::error_code code)
{
    // The array is indexed by Stage's value, so its order has to match the enumerators.
    const char* names[] = {"create: ", "folder: ", "write: "};
    return names[static_cast<int>(stage)] + code.message();
}

std::string writeInChild(const std::function<void()>& prepareChild, const fs::path& target, std::string_view bytes)
{
    // prepareChild runs first, for instance dropping privileges or lowering the file size limit;
    // the body's returned text is what the parent sees.
    return tests::runInChild(prepareChild, [&]() -> std::string {
        try {
            platform::writeFileAtomically(target, bytes);
            return "written";
        } catch (const platform::FileWriteError& error) {
            return describe(error.stage(), error.code());
        }
    });
}

// describe compares messages, so an errno value in the generic category gives the same text the
// writer reports.
std::error_code systemError(int code)
{
    return {code, std::generic_category()};
}

TEST(WriteFileAtomically, failureLeavesTheTargetAsItWasAndNoTemporaryFile)
{
    struct Row {
        const char* name;
        // The folder's mode is set last, after target.ini is written with targetMode.
        const char* folder;  // holds target.ini with targetMode; nullptr: the folder is missing
        unsigned folderMode;
        unsigned targetMode;
        std::function<void()> prepareChild;
        Stage stage;
        std::error_code code;
    };
    // The read-only target rows expect refusal at Create, and the ro-full row has a 0555 folder,
    // so the file is written in place, yet the old content must remain when the size limit refuses
    // the bytes.
    const Row rows[] = {
        {"missing folder", nullptr, 0, 0, [] {}, Stage::Create, systemError(ENOENT)},
        {"read-only target", "ro-target", 0777, 0444, tests::becomeUnprivileged, Stage::Create, systemError(EACCES)},
        {"read-only target in a read-only folder", "ro-both", 0555, 0444, tests::becomeUnprivileged, Stage::Create,
            systemError(EACCES)},
        {"disk refuses the bytes", "full", 0777, 0644, [] { tests::limitFileSize(4096); }, Stage::Write,
            systemError(EFBIG)},
        {"written in place, disk refuses the bytes before the first", "ro-full", 0555, 0666,
            [] {
                tests::becomeUnprivileged();
                tests::limitFileSize(4096);
            },
            Stage::Write, systemError(EFBIG)},
    };
    tests::TempDir dir;
    fs::permissions(dir.path(), fs::perms(0777));  // the unprivileged child must reach its folders
    const std::string oldContent = "[Data]\nStartDmx=1\n";
    // 64 KiB, well over the 4096-byte limit in the full rows.
    const std::string newContent(64 * 1024, 'n');

    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The missing-folder row uses a folder name that is never created.
        const fs::path folder = dir.path() / (row.folder ? row.folder : "missing");
        const fs::path target = folder / "target.ini";
        if (row.folder) {
            fs::create_directory(folder);
            tests::writeFile(target, oldContent);
            fs::permissions(target, fs::perms(row.targetMode));
            fs::permissions(folder, fs::perms(row.folderMode));
        }

        // Stage and reason are compared together through the describe text.
        EXPECT_EQ(writeInChild(row.prepareChild, target, newContent), describe(row.stage, row.code));
        if (row.folder) {
            EXPECT_EQ(tests::readFile(target), oldContent);
            EXPECT_EQ(modeOf(target), row.targetMode);
            // No temporary file may be left beside the target.
            EXPECT_EQ(tests::entries(folder), std::set<std::string>{"target.ini"});
        } else {
            EXPECT_FALSE(fs::exists(folder));
        }
    }
}

TEST(WriteFileAtomically, writesInPlaceWhereNoFileCanBeMadeBesideIt)
{
    tests::TempDir dir;
    fs::permissions(dir.path(), fs::perms(0777));
    const fs::path folder = dir.path() / "read-only";
    const fs::path target = folder / "Tessarund.ini";
    fs::create_directory(folder);
    tests::writeFile(target, "[Data]\nStartDmx=1\n");
    fs::permissions(target, fs::perms(0666));
    fs::permissions(folder, fs::perms(0555));
    // describeFile is taken before any write so each write can be shown to keep the same file,
    // owner and mode.
    const std::string before = tests::describeFile(target);

    // Longer, shorter, then empty: every write leaves exactly its own bytes.
    const std::string contents[] = {std::string(10000, 'L'), "short", ""};
    // A shorter write after a longer one must truncate the rest, and the empty one must leave zero
    // bytes.
    for (const std::string& content : contents) {
        SCOPED_TRACE(content.size());
        EXPECT_EQ(writeInChild(tests::becomeUnprivileged, target, content), "written");
        EXPECT_EQ(tests::readFile(target), content);
        EXPECT_EQ(tests::describeFile(target), before) << "the same file, owner and mode";
        EXPECT_EQ(tests::entries(folder), std::set<std::string>{"Tessarund.ini"});
    }
}

// Content made while it is written lands whole, and a maker that fails half
// way leaves the old file and nothing beside it.
TEST(WriteFileAtomically, contentMadeWhileWrittenLandsWholeOrNotAtAll)
{
    tests::TempDir dir;
    const fs::path target = dir.path() / "sheet.pdf";
    tests::writeFile(target, "old");
    const std::string middle(1 << 20, 'b');
    // The sink's writes must land in the order made: one byte, 1 MiB, one byte.
    platform::writeFileAtomically(target, [&](platform::FileSink& sink) {
        sink.write("a");
        sink.write(middle);
        sink.write("c");
    });
    EXPECT_EQ(tests::readFile(target), "a" + middle + "c");

    tests::writeFile(target, "old");
    // The maker's exception must come out unchanged as std::runtime_error.
    EXPECT_THROW(platform::writeFileAtomically(target,
                     [&](platform::FileSink& sink) {
                         sink.write(middle);
                         throw std::runtime_error("made no further");
                     }),
        std::runtime_error);
    EXPECT_EQ(tests::readFile(target), "old");
    // The failed write leaves no temporary beside sheet.pdf.
    EXPECT_EQ(tests::entries(dir.path()), std::set<std::string>{"sheet.pdf"});
}

TEST(WriteFileAtomically, removesOnlyItsOwnTemporaryFilesOfKilledSaves)
{
    tests::TempDir dir;
    const fs::path target = dir.path() / "Tessarund.ini";
    tests::writeFile(target, "old");
    // Stale names are a dot, the target's name, the temporary prefix and exactly eight lowercase
    // hex digits; the writer is expected to delete these.
    const std::set<std::string> stale = {
        ".Tessarund.ini.tessarund-00000000", ".Tessarund.ini.tessarund-0a1b2c3d", ".Tessarund.ini.tessarund-ffffffff"};
    // Names that differ in any part, including digit count and letter case, must be left alone.
    std::set<std::string> kept = {
        ".Tessarund.ini.tessarund-",           // no digits
        ".Tessarund.ini.tessarund-123456789",  // more digits than a temporary name has
        ".Tessarund.ini.tessarund-0A1B2C3D",   // not as the writer spells them
        "Tessarund.ini.tmp1", "Tessarund.ini.tmp20231215", "Tessarund.ini.bak", ".Other.ini.tessarund-00000000",
        ".Tessarund.ini.tessarund-00000077",  // locked below: a save in progress
    };
    for (const auto& names : {stale, kept})
        for (const std::string& name : names)
            tests::writeFile(dir.path() / name, "left behind");
    // Only root can chown a file to another owner; such a file must also be kept.
    if (::geteuid() == 0) {
        const std::string othersOwn = ".Tessarund.ini.tessarund-00000001";
        tests::writeFile(dir.path() / othersOwn, "another user's");
        ASSERT_EQ(::chown((dir.path() / othersOwn).c_str(), 65534, 65534), 0);
        kept.insert(othersOwn);
    }
    // FileDescriptor keeps the file open and its exclusive flock held until the end of the test,
    // so the writer sees a save in progress.
    const platform::FileDescriptor inUse(::open((dir.path() / ".Tessarund.ini.tessarund-00000077").c_str(), O_RDONLY));
    ASSERT_EQ(::flock(inUse.get(), LOCK_EX), 0);

    platform::writeFileAtomically(target, "new");

    std::set<std::string> expected = kept;
    expected.insert("Tessarund.ini");
    EXPECT_EQ(tests::entries(dir.path()), expected);
    EXPECT_EQ(tests::readFile(target), "new");
    // The locked file's content must be untouched.
    EXPECT_EQ(tests::readFile(dir.path() / ".Tessarund.ini.tessarund-00000077"), "left behind");
}

// A termination signal that comes between the temporary file's name and its
// rename ends the process only once the file is in place.
TEST(WriteFileAtomically, aTerminationSignalWaitsUntilTheFileIsInPlace)
{
    // Each signal runs in its own fork and temporary folder.
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        tests::TempDir dir;
        const fs::path target = dir.path() / "labels.pdf";
        tests::writeFile(target, "old");
        const pid_t child = ::fork();
        if (child == 0) {
            ::alarm(tests::kChildTimeLimitSeconds);
            std::signal(signal, SIG_DFL);
            signalBeforeRename = signal;
            // The child's rename raises the signal, so _exit is reached only if the signal did not
            // end it, which fails the status check.
            platform::writeFileAtomically(target, "new");
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // The child must die by that very signal, yet the new content is in place and no temporary
        // is left.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "status " << status;
        EXPECT_EQ(tests::readFile(target), "new");
        EXPECT_EQ(tests::entries(dir.path()), std::set<std::string>{"labels.pdf"});
    }
}

TEST(WriteFileAtomically, onlyRegularFilesAreReplaced)
{
    struct Row {
        const char* name;
        // Each kind is made at the target path; if the system cannot make it, the row is skipped.
        std::function<bool(const fs::path&)> make;  // false: this system cannot make it
        std::string kind;
        std::error_code code;
    };
    const Row rows[] = {
        {"FIFO", [](const fs::path& path) { return ::mkfifo(path.c_str(), 0666) == 0; }, "FIFO",
            platform::notARegularFile()},
        {"character device", tests::makeZeroDevice, "character device", platform::notARegularFile()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        tests::TempDir dir;
        const fs::path target = dir.path() / row.name;
        if (!row.make(target)) {
            std::cout << "no " << row.name << " can be made here: not tried\n";
            continue;
        }
        // The child's time limit ends a write that would wait on the FIFO.
        EXPECT_EQ(writeInChild([] {}, target, "x"), describe(Stage::Create, row.code));
        // The special file must still be of its kind, and no file may be added beside it.
        EXPECT_EQ(tests::describeFile(target), row.kind);
        EXPECT_EQ(tests::entries(dir.path()), std::set<std::string>{row.name});
    }
    EXPECT_EQ(platform::notARegularFile().message(), "Not a regular file");
}

TEST(WriteFileAtomically, directoryAtTargetIsReportedBeforeWriting)
{
    tests::TempDir dir;
    try {
        // Aiming at the temporary folder itself must fail at Create with EISDIR.
        platform::writeFileAtomically(dir.path(), "x");
        FAIL() << "no error";
    } catch (const platform::FileWriteError& error) {
        EXPECT_EQ(error.stage(), Stage::Create);
        EXPECT_EQ(error.code().value(), EISDIR);
    }
    // No temporary may be left inside the folder either.
    EXPECT_TRUE(tests::entries(dir.path()).empty());
}

}  // namespace
