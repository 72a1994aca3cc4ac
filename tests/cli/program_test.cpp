// The real executable run from a shell: exit codes, what it prints, and the
// files it makes or leaves alone.
#include "cli/sheet_export.h"
#include "imports/patch_file.h"
#include "stock/catalogue.h"
#include "types/quoted.h"

#include "support/child_process.h"
#include "support/olad_fixture.h"
#include "support/program_run.h"
#include "support/run_command.h"
#include "support/temp_dir.h"
#include "support/zip_writer.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Drives the built program as a child process with a chosen argument list, environment, working
// folder and optional child setup, then compares its exit code, stdout and stderr with expected
// text byte for byte. The ProgramTest fixture owns a temporary folder holding a home and a 0700
// runtime folder. run() adds extra variables to serverEnvironment() and works in that folder. The
// two hostile-condition tables instead build each row's environment from shellEnvironment() and
// give each row its own subfolder. Rows that need root or an unprivileged child first pass through
// programForRow, which may skip them with a note on stdout or hand back a copy of the executable.
// Pictures are compared with ones composed in this process through cli::exportPicture, and PDFs
// are inspected with pdfinfo and pdftotext.
const fs::path kExecutable = TESSARUND_EXECUTABLE;
// Closes most of the exit code 2 refusals in these tables; no expected exit code 1 message carries
// it.
const std::string kTryHelp = "Try 'Tessarund --help' for more information.\n";

// A home, a runtime folder and no display: what a shell on a server offers.
class ProgramTest : public ::testing::Test {
protected:
    // dir_ already exists when this body runs, so both folders are made inside the test's own
    // temporary folder. fs::permissions with owner_all replaces the runtime folder's mode with
    // 0700, the private mode that the "a runtime folder others may read" row contrasts with 0755.
    ProgramTest()
    {
        fs::create_directory(home());
        fs::create_directory(runtime());
        fs::permissions(runtime(), fs::perms::owner_all);
    }

    // Every path the tests build hangs off dir_. folder() is also the working folder that run()
    // gives the child, so relative arguments such as "a.bmp" land there.
    fs::path home() const { return dir_.path() / "home"; }
    fs::path runtime() const { return dir_.path() / "runtime"; }
    const fs::path& folder() const { return dir_.path(); }

    // A home and a path, with no runtime folder.
    std::vector<std::string> shellEnvironment() const
    {
        // The list holds only these entries, plus any sanitizer options present, so no DISPLAY,
        // Wayland or runtime variable of the test's own process is passed on.
        std::vector<std::string> environment{"PATH=/usr/bin:/bin", "HOME=" + home().string()};
        // A sanitizer build reads its options (the leak suppressions) from these.
        for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
            if (const char* value = std::getenv(name))
                environment.push_back(std::string(name) + "=" + value);
        return environment;
    }

    // The fixture's private runtime folder added to the shell's list; this is what run() starts
    // from.
    std::vector<std::string> serverEnvironment() const
    {
        std::vector<std::string> environment = shellEnvironment();
        environment.push_back("XDG_RUNTIME_DIR=" + runtime().string());
        return environment;
    }

    // Extra variables go after the runtime entry. The working folder is folder(). program lets a
    // test run a copy placed elsewhere, such as one with a settings file or a module beside it.
    tests::ProgramRun run(const std::vector<std::string>& arguments,
        const std::vector<std::string>& moreEnvironment = {}, const fs::path& program = kExecutable) const
    {
        std::vector<std::string> environment = serverEnvironment();
        environment.insert(environment.end(), moreEnvironment.begin(), moreEnvironment.end());
        return tests::runProgram(program, arguments, environment, folder());
    }

    // The program a hostile row runs, or nullopt once stdout says why the row
    // is not tried: a row that needs root where the test is no root, or one
    // whose child gives up root where the unprivileged user cannot reach the
    // program. Such rows run a copy of the program in the test's folder,
    // since the build's own may stand in a folder other users cannot enter (a
    // checkout in a home folder of mode 0700).
    std::optional<fs::path> programForRow(const char* row, bool needsRoot, const std::function<void()>& prepareChild)
    {
        // Rows that chown files to another user or check root's fallback are skipped when the
        // effective uid is not 0. The note goes to stdout so a test log shows why the row did
        // nothing.
        if (needsRoot && ::geteuid() != 0) {
            std::cout << row << ": not tried, needs root\n";
            return std::nullopt;
        }
        // target<void (*)()>() yields a pointer only when the std::function holds exactly a plain
        // function pointer. A lambda such as timeBound or the file size limit gives null, and an
        // empty function gives null too, so those rows keep the built executable. Only a stored
        // &tests::becomeUnprivileged leads to the copy.
        const auto* drops = prepareChild.target<void (*)()>();
        if (!drops || *drops != &tests::becomeUnprivileged)
            return kExecutable;
        // The copy is made once per test and reused by later rows. Its folder is set to 0755 so
        // that a user other than the owner may enter it.
        const fs::path copy = folder() / "program" / "Tessarund";
        if (!fs::exists(copy)) {
            fs::create_directories(copy.parent_path());
            fs::permissions(copy.parent_path(), fs::perms(0755));
            fs::copy_file(kExecutable, copy);
        }
        // The check runs as the unprivileged user in a child. access(X_OK) walks every folder on
        // the path, so a closed folder above the copy gives "no" even though the copy itself is
        // executable. The 0755 mode set on folder() before each table's loop keeps that folder
        // from being the one in the way.
        const std::string reached = tests::runInChild(
            tests::becomeUnprivileged, [&] { return std::string(::access(copy.c_str(), X_OK) == 0 ? "yes" : "no"); });
        if (reached == "yes")
            return copy;
        std::cout << row << ": not tried, the unprivileged user cannot reach " << copy.string()
                  << " (a folder on its way is closed to others)\n";
        return std::nullopt;
    }

    // What the export must hold: the sheet composed in this process.
    std::string expected(const cli::SheetOptions& options, cli::ExportFormat format) const
    {
        // The reference file sits in the test folder under a name no row writes, and each call
        // overwrites it. The returned bytes are what the program's own output must equal.
        const fs::path reference = dir_.path() / (format == cli::ExportFormat::Png ? "reference.png" : "reference.bmp");
        cli::exportPicture(options, format, reference);
        return tests::readFile(reference);
    }

private:
    // A fresh temporary folder per test; every file the tests make lies under it.
    tests::TempDir dir_;
};

TEST_F(ProgramTest, answersAndExitCodes)
{
    // A .pdf export reads the installed catalogue: a refused stock or start
    // label is said first and alone; with the stock found, the catalogue's
    // problems are named only when the built-in list stands in for it.
    const stock::Catalogue installed = stock::loadCatalogue();
    // The expected notes come from the same loader the program uses. A row therefore holds both
    // where the installed catalogue is complete and where the built-in list replaces it, in which
    // case the notes come before the pdf write failure.
    const std::string catalogueNotes = cli::catalogueNotes(installed);
    const std::string notesWithTheStockFound = installed.complete ? "" : catalogueNotes;
    // checkOut is false only for --help, whose long text is checked by its first line after the
    // loop.
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        int exitCode;
        std::string out;  // exactly, unless checkOut is false
        bool checkOut;
        std::string err;  // exactly
    } rows[] = {
        {"version", {"--version"}, 0, "Tessarund 1.0\n", true, ""},
        {"help", {"--help"}, 0, "", false, ""},
        {"value out of range", {"--export", "a.bmp", "--count", "31"}, 2, "", true,
            "Tessarund: --count takes a whole number from 1 to 30, not \"31\"\n" + kTryHelp},
        {"malformed value", {"--export", "a.bmp", "--start", "ten"}, 2, "", true,
            "Tessarund: --start takes a whole number from 1 to 512, not \"ten\"\n" + kTryHelp},
        {"unknown option", {"--export", "a.bmp", "--colour", "red"}, 2, "", true,
            "Tessarund: unknown option \"--colour\"\n" + kTryHelp},
        {"sheet option without --export", {"--settings", "a.ini", "--type", "spot"}, 2, "", true,
            "Tessarund: --type is used only with --export or --rdm-assign\n" + kTryHelp},
        {"no display", {}, 1, "", true,
            "Tessarund needs a desktop session (an X11 or Wayland display) to open its window; without one it makes "
            "a sheet with --export FILE (see Tessarund --help).\n"},
        {"no display with a settings file", {"--settings", "a.ini"}, 1, "", true,
            "Tessarund needs a desktop session (an X11 or Wayland display) to open its window; without one it makes "
            "a sheet with --export FILE (see Tessarund --help).\n"},
        {"write failure", {"--export", "missing/labels.bmp"}, 1, "", true,
            "Cannot create file \"" + (folder() / "missing/labels.bmp").string() + "\". No such file or directory.\n"},
        {"write failure, png", {"--export", (folder() / "gone/labels.png").string()}, 1, "", true,
            "Cannot create file \"" + (folder() / "gone/labels.png").string() + "\". No such file or directory.\n"},
        {"unknown stock", {"--export", "a.pdf", "--stock", "Nobody 1"}, 2, "", true,
            "Tessarund: --stock takes a stock that 'Tessarund --list-stock' lists, not \"Nobody 1\"\n" + kTryHelp},
        {"unknown stock with a terminal's escape sequence", {"--export", "a.pdf", "--stock", "\x1b[2JNobody\n1"}, 2, "",
            true,
            "Tessarund: --stock takes a stock that 'Tessarund --list-stock' lists, not \"\\x1B[2JNobody\\x0A1\"\n"
                + kTryHelp},
        {"start label past the page", {"--export", "a.pdf", "--stock", "Avery 5160", "--start-label", "31"}, 2, "",
            true, "Tessarund: --start-label takes 1 to 30 for Avery 5160, the stock --stock names\n" + kTryHelp},
        {"write failure, pdf", {"--export", "missing/labels.pdf", "--stock", "Avery 5160"}, 1, "", true,
            notesWithTheStockFound + "Cannot create file \"" + (folder() / "missing/labels.pdf").string()
                + "\". No such file or directory.\n"},
    };
    // Each row runs in the same folder with the server environment. The "no display" rows get exit
    // 1 because no DISPLAY or Wayland variable is passed. Export failures are expected to name the
    // absolute path even when the argument was relative, as in "missing/labels.bmp".
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const tests::ProgramRun result = run(row.arguments);
        EXPECT_EQ(result.exitCode, row.exitCode);
        if (row.checkOut) {
            EXPECT_EQ(result.out, row.out);
        }
        EXPECT_EQ(result.err, row.err);
    }
    // No row wrote anything: the settings file named by refused rows was not created, and nothing
    // appeared under HOME, such as a configuration folder.
    EXPECT_FALSE(fs::exists(folder() / "a.ini"));
    EXPECT_TRUE(fs::is_empty(home()));
    // A separate run, because the table skips the help text.
    const tests::ProgramRun help = run({"--help"});
    EXPECT_TRUE(help.out.starts_with("Usage: Tessarund [--settings FILE]\n")) << help.out;
}

// lchown and chown to this uid make a link or file belong to a user other than the one running the
// test. Only root may do that, which is why the rows using it set needsRoot.
constexpr uid_t kOtherUser = 65534;  // the unprivileged account tests::becomeUnprivileged uses

// An export under hostile conditions: the file it must not touch, the folder
// it cannot write, the limits it meets, the environment it starts in. Each
// row names the file and the cause, and leaves nothing that is not the
// program's own.
TEST_F(ProgramTest, exportUnderHostileConditions)
{
    // One hostile export case. The functions take the row's folder because it is only known inside
    // the loop and the expected messages name absolute paths within it.
    struct Row {
        const char* name;
        bool needsRoot;  // another user's files, or root's own fallback
        // Makes the row's files in its folder; returns the arguments.
        std::function<std::vector<std::string>(const fs::path& folder)> arrange;
        // Run in the child before the program starts. Empty for most rows.
        // tests::becomeUnprivileged here also makes programForRow use the reachable copy.
        std::function<void()> prepareChild;
        // Only the first "@" in an entry is replaced. An empty list leaves the child with no
        // runtime folder at all.
        std::vector<std::string> environment;  // in place of the usual runtime folder; "@" is the row's folder
        int exitCode;
        std::function<std::string(const fs::path& folder)> err;
        std::function<void(const fs::path& folder)> check;
    };
    // Gives rows that do not test the runtime folder the same private one that run() uses.
    const std::vector<std::string> usualRuntime{"XDG_RUNTIME_DIR=" + runtime().string()};
    // Read once before any row, so the last row only checks /runtime-root when it did not exist
    // beforehand. A folder left by something else therefore cannot fail the row.
    const bool runtimeRootBefore = fs::exists("/runtime-root");  // Qt's own fallback for root
    // Mode 01777 makes the folder writable by every user with the sticky bit set, the kind of
    // shared folder the link rows need.
    const auto inSharedFolder = [](const fs::path& folder) {
        const fs::path shared = folder / "shared";
        fs::create_directory(shared);
        fs::permissions(shared, fs::perms(01777));
        return shared;
    };
    // lchown changes the owner of the link itself, not of its target. The ASSERT inside this void
    // lambda returns only from the lambda, and the failure is still recorded.
    const auto otherUsersLink = [](const fs::path& target, const fs::path& link) {
        fs::create_symlink(target, link);
        ASSERT_EQ(::lchown(link.c_str(), kOtherUser, kOtherUser), 0);
    };
    // Shared by both link rows: the refusal reads the same whether the link's target exists or
    // not.
    const auto notFollowed = [](const fs::path& folder) {
        return "Cannot create file \"" + (folder / "shared/labels.bmp").string()
            + "\". The link belongs to another user in a folder every user may write, so it is not followed.\n";
    };
    const Row rows[] = {
        {"another user's link in a sticky shared folder", true,
            [&](const fs::path& folder) {
                // The link's target is an ordinary file of the row's own. The check reads it back
                // to prove that the export wrote nothing through the link.
                tests::writeFile(folder / "passwd", "root:x:0:0\n");
                otherUsersLink(folder / "passwd", inSharedFolder(folder) / "labels.bmp");
                return std::vector<std::string>{"--export", "shared/labels.bmp"};
            },
            {}, usualRuntime, 1, notFollowed,
            [](const fs::path& folder) { EXPECT_EQ(tests::readFile(folder / "passwd"), "root:x:0:0\n"); }},
        {"another user's dangling link in a sticky shared folder", true,
            [&](const fs::path& folder) {
                // The link points at a name that does not exist yet. The check proves that the
                // export did not create it through the link.
                otherUsersLink(folder / "made.bmp", inSharedFolder(folder) / "labels.bmp");
                return std::vector<std::string>{"--export", "shared/labels.bmp"};
            },
            {}, usualRuntime, 1, notFollowed,
            [](const fs::path& folder) { EXPECT_FALSE(fs::exists(folder / "made.bmp")); }},
        {"files named like temporary files are not ours to remove", true,
            [](const fs::path& folder) {
                // Three names shaped like temporary files beside the output. Two belong to another
                // user and one to the running user. The check expects all three still present next
                // to labels.bmp, so the export removed only its own temporary file, whatever its
                // name.
                for (const char* name : {"labels.bmp.tmp1", "labels.bmp.tmp20231215", ".labels.bmp.tessarund-0000abcd"})
                    tests::writeFile(folder / name, "a user's own file");
                for (const char* name : {"labels.bmp.tmp1", ".labels.bmp.tessarund-0000abcd"})
                    EXPECT_EQ(::chown((folder / name).c_str(), kOtherUser, kOtherUser), 0);
                return std::vector<std::string>{"--export", "labels.bmp"};
            },
            {}, usualRuntime, 0, [](const fs::path&) { return std::string(); },
            [](const fs::path& folder) {
                EXPECT_EQ(tests::entries(folder),
                    (std::set<std::string>{
                        "labels.bmp", "labels.bmp.tmp1", "labels.bmp.tmp20231215", ".labels.bmp.tessarund-0000abcd"}));
            }},
        {"a folder the user cannot write", false,
            [](const fs::path& folder) {
                // The file is writable (0666) but its folder is not (0555). The row runs
                // unprivileged because root passes these permission checks. The expected message
                // names the folder, and the check finds the old bytes and no extra entry.
                const fs::path readOnly = folder / "read-only";
                fs::create_directory(readOnly);
                tests::writeFile(readOnly / "labels.bmp", "old");
                fs::permissions(readOnly / "labels.bmp", fs::perms(0666));
                fs::permissions(readOnly, fs::perms(0555));
                return std::vector<std::string>{"--export", "read-only/labels.bmp"};
            },
            tests::becomeUnprivileged, {}, 1,
            [](const fs::path& folder) {
                return "Cannot create file \"" + (folder / "read-only/labels.bmp").string() + "\". The folder \""
                    + (folder / "read-only").string() + "\" is not writable.\n";
            },
            [](const fs::path& folder) {
                EXPECT_EQ(tests::readFile(folder / "read-only/labels.bmp"), "old");
                EXPECT_EQ(tests::entries(folder / "read-only"), std::set<std::string>{"labels.bmp"});
            }},
        {"a file size limit", false,
            [](const fs::path&) {
                // The limit is set in the child through a lambda, so programForRow keeps the built
                // executable. With a 1024-byte limit the write fails with "File too large", and
                // the check finds the row folder empty, with no partial labels.bmp left behind.
                return std::vector<std::string>{"--export", "labels.bmp"};
            },
            [] { tests::limitFileSize(1024); }, usualRuntime, 1,
            [](const fs::path& folder) {
                return "Cannot write file \"" + (folder / "labels.bmp").string() + "\". File too large.\n";
            },
            [](const fs::path& folder) { EXPECT_TRUE(tests::entries(folder).empty()); }},
        {"no file name before the extension", false,
            [](const fs::path& folder) {
                // ".pdf" alone has no name before the extension. It is refused as a usage error
                // (exit 2) before anything is made, so "out" stays empty.
                fs::create_directory(folder / "out");
                return std::vector<std::string>{"--export", "out/.pdf"};
            },
            {}, usualRuntime, 2,
            [](const fs::path&) {
                return "Tessarund: --export takes a file name before .pdf, not \"out/.pdf\"\n" + kTryHelp;
            },
            [](const fs::path& folder) { EXPECT_TRUE(fs::is_empty(folder / "out")); }},
        {"no runtime folder", false,
            [](const fs::path& folder) {
                // The row's environment replaces usualRuntime, so the child has no
                // XDG_RUNTIME_DIR. TMPDIR points at an empty folder, which must be empty again
                // after the export succeeds.
                fs::create_directory(folder / "tmp");
                return std::vector<std::string>{"--export", "labels.png"};
            },
            {}, {"TMPDIR=@/tmp"}, 0, [](const fs::path&) { return std::string(); },
            [](const fs::path& folder) { EXPECT_TRUE(fs::is_empty(folder / "tmp")) << "the private one removed"; }},
        {"a runtime folder others may read", false,
            [](const fs::path& folder) {
                // A runtime folder of mode 0755 instead of 0700. The export still succeeds and
                // leaves nothing in it.
                fs::create_directory(folder / "open");
                fs::permissions(folder / "open", fs::perms(0755));
                return std::vector<std::string>{"--export", "labels.png"};
            },
            {}, {"XDG_RUNTIME_DIR=@/open"}, 0, [](const fs::path&) { return std::string(); },
            [](const fs::path& folder) { EXPECT_TRUE(fs::is_empty(folder / "open")); }},
        {"no runtime folder and no temporary folder", true,
            [](const fs::path&) {
                // TMPDIR names a folder that is never made, and no runtime folder is given. The
                // row needs root because the check concerns root's fallback folder.
                return std::vector<std::string>{"--export", "labels.bmp"};
            },
            {}, {"TMPDIR=@/missing"}, 0, [](const fs::path&) { return std::string(); },
            [&](const fs::path&) {
                if (!runtimeRootBefore) {
                    EXPECT_FALSE(fs::exists("/runtime-root"));
                }
            }},
    };
    // This must come before the loop, because programForRow's access check and each unprivileged
    // child walk through this folder.
    fs::permissions(folder(), fs::perms(0755));  // the unprivileged program must reach its folders
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::optional<fs::path> program = programForRow(row.name, row.needsRoot, row.prepareChild);
        if (!program)
            continue;
        // Row names become folder names as they stand, spaces and apostrophes included. Mode 0777
        // lets an unprivileged child create files in the row folder itself.
        const fs::path rowFolder = folder() / "rows" / row.name;
        fs::create_directories(rowFolder);
        fs::permissions(rowFolder, fs::perms(0777));
        // arrange runs in the test process, possibly as root, before the child starts, so files it
        // chowns are already in place.
        const std::vector<std::string> arguments = row.arrange(rowFolder);
        std::vector<std::string> environment = shellEnvironment();
        // entry is a copy, so the substitution leaves the row's own list untouched for any later
        // run.
        for (std::string entry : row.environment) {
            if (const auto at = entry.find('@'); at != std::string::npos)
                entry.replace(at, 1, rowFolder.string());
            environment.push_back(entry);
        }

        // The working folder is the row folder, so relative arguments such as "shared/labels.bmp"
        // resolve inside it.
        const tests::ProgramRun result
            = tests::runProgram(*program, arguments, environment, rowFolder, row.prepareChild);

        EXPECT_EQ(result.exitCode, row.exitCode);
        // err is built only now, since messages name paths under rowFolder. An empty string means
        // nothing may be printed to stderr.
        EXPECT_EQ(result.err, row.err(rowFolder));
        row.check(rowFolder);
    }
}

// Every row runs twice, once with no display variables and once with an X11 display and platform
// set. Both runs must exit 0, print nothing on stderr, and write exactly the bytes composed in
// this process.
TEST_F(ProgramTest, exportNeedsNoDisplayAndMakesTheSameFileAsTheWindow)
{
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        // The options the in-process sheet is composed with. They must describe the same sheet as
        // the arguments. In "every option", --channels 2 sets length, --first 3 sets firstNumber
        // and --type pump sets typeIndex 1. In "no type", --type=none becomes typeIndex -1 with
        // the default name "AD", and the "--option=value" spelling is used.
        cli::SheetOptions options;
        cli::ExportFormat format;
    } rows[] = {
        {"design values", {"--export", "labels.bmp"}, {}, cli::ExportFormat::Bmp},
        {"every option",
            {"--export", "labels.png", "--start", "25", "--channels", "2", "--count", "25", "--first", "3", "--rows",
                "7", "--type", "pump", "--name", "Hall B", "--no-footer"},
            {.params = {.start = 25, .length = 2, .count = 25, .rows = 7, .firstNumber = 3},
                .typeIndex = 1,
                .nameText = "Hall B",
                .footer = false},
            cli::ExportFormat::Png},
        {"no type", {"--type=none", "--export=labels.bmp", "--count=30"},
            {.params = {.count = 30}, .typeIndex = -1, .nameText = "AD", .footer = true}, cli::ExportFormat::Bmp},
    };
    // A session's display settings do not matter: the export picks its own platform.
    const std::vector<std::string> displays[] = {{}, {"DISPLAY=:99", "QT_QPA_PLATFORM=xcb"}};
    // Options are given both as separate words and in the "=" form, so both parses are compared
    // with the same reference.
    for (const auto& row : rows) {
        for (const std::vector<std::string>& display : displays) {
            SCOPED_TRACE(std::string(row.name) + (display.empty() ? "" : ", display variables set"));
            const tests::ProgramRun result = run(row.arguments, display);
            EXPECT_EQ(result.exitCode, 0);
            EXPECT_EQ(result.err, "");
            // The output name follows the format, which matches the extension in each row's
            // --export.
            const fs::path written = folder() / (row.format == cli::ExportFormat::Png ? "labels.png" : "labels.bmp");
            EXPECT_EQ(tests::readFile(written), expected(row.options, row.format));
            // Removing the file keeps the next iteration from passing on a file left by the
            // previous one.
            fs::remove(written);
        }
    }
}

TEST_F(ProgramTest, pdfExportPutsTheWholeLineOnLabelStock)
{
    // Asks for every sheet of a 30-label line on the named stock. pdfinfo must be installed for
    // this test.
    const tests::ProgramRun result
        = run({"--export", "line.pdf", "--stock", "Avery 5160", "--sheets", "all", "--count", "30"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // The command goes through a shell, hence the single quotes around the path.
    const std::string info = tests::runCommand("pdfinfo '" + (folder() / "line.pdf").string() + "'").output;
    // The spacing matches pdfinfo's aligned "Pages:" field. 612 x 792 pts is the page size the
    // stock is expected to give.
    EXPECT_NE(info.find("Pages:           17\n"), std::string::npos) << info;
    EXPECT_NE(info.find("612 x 792 pts"), std::string::npos) << info;
    const tests::ProgramRun list = run({"--list-stock"});
    EXPECT_EQ(list.exitCode, 0);
    // The leading newline makes the match start at a line start. The fields are tab-separated:
    // name, size, labels per page, description.
    EXPECT_NE(list.out.find("\nAvery 5160\t66.7 x 25.4 mm\t30 per page\tAddress Labels\n"), std::string::npos);
}

TEST_F(ProgramTest, exportReadsAndWritesNoSettings)
{
    // A copy with a Tessarund.ini beside it whose values differ from the defaults.
    const fs::path program = folder() / "portable" / "Tessarund";
    fs::create_directory(program.parent_path());
    fs::copy_file(kExecutable, program);
    const fs::path settings = program.parent_path() / "Tessarund.ini";
    const std::string stored = "[Data]\nrgTypeDMX=2\nStartDmx=99\nNombers=3\nEditNameBox=Stored\n";
    tests::writeFile(settings, stored);
    // The file's times are taken before the run, so a rewrite with identical bytes would still be
    // caught by the modification time.
    struct stat before { };
    ::stat(settings.c_str(), &before);

    // Export alone, with no --settings.
    const tests::ProgramRun result = run({"--export", "labels.bmp"}, {}, program);

    EXPECT_EQ(result.exitCode, 0) << result.err;
    // Equal to the default sheet, so none of the stored values, such as StartDmx=99, reached the
    // export.
    EXPECT_EQ(tests::readFile(folder() / "labels.bmp"), expected({}, cli::ExportFormat::Bmp));
    struct stat after { };
    ::stat(settings.c_str(), &after);
    EXPECT_EQ(tests::readFile(settings), stored);
    // Both the nanoseconds and the seconds of the modification time must match, along with the
    // bytes.
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_TRUE(fs::is_empty(home())) << "nothing in the configuration folder";
}

TEST_F(ProgramTest, runsFromFoldersWithAwkwardNames)
{
    // One name has bytes outside ASCII and one has a line break. The program copy lives in that
    // folder and writes there by absolute path.
    for (const char* name : {"labels-\xff\xfe", "line\nbreak"}) {
        SCOPED_TRACE(name);
        const fs::path place = folder() / name;
        fs::create_directory(place);
        const fs::path program = place / "Tessarund";
        fs::copy_file(kExecutable, program);

        const tests::ProgramRun written = run({"--export", (place / "labels.bmp").string()}, {}, program);
        EXPECT_EQ(written.exitCode, 0) << written.err;
        EXPECT_EQ(tests::readFile(place / "labels.bmp"), expected({}, cli::ExportFormat::Bmp));

        // The failure is caused by a missing subfolder, so the message must carry the awkward
        // folder name.
        const fs::path missing = place / "missing" / "labels.bmp";
        const tests::ProgramRun failed = run({"--export", missing.string()}, {}, program);
        EXPECT_EQ(failed.exitCode, 1);
        // The name goes to the terminal with its control bytes escaped.
        EXPECT_EQ(failed.err, "Cannot create file " + types::quoted(missing.string()) + ". No such file or directory.\n");
    }
}

TEST_F(ProgramTest, rigChecksWritesAndExitCodes)
{
    // show.csv puts two 16-channel fixtures at address 1 of universes 1 and 2, with no overlap.
    // clash.csv puts fixture 1 on channels 1–4 and fixture 2 on channels 4–7, so the two meet at
    // channel 4.
    tests::writeFile(folder() / "show.csv", "Fixture,Name,Universe,Address,Channels\n1,Spot,1,1,16\n2,Wash,2,1,16\n");
    tests::writeFile(folder() / "clash.csv", "Fixture,Address,Channels\n1,1,4\n2,4,4\n");

    // One run checks, exports labels sorted by address, writes a patch sheet and saves the rig
    // again. A clean check prints nothing on stdout.
    const auto clean = run({"--rig", "show.csv", "--check", "--export", "labels.pdf", "--sort", "address",
        "--patch-sheet", "patch.pdf", "--save-rig", "again.csv"});
    EXPECT_EQ(clean.exitCode, 0) << clean.err;
    EXPECT_EQ(clean.out, "");
    // Labels fill the label unless the sheet's tile is asked for.
    const auto labelsText
        = [&] { return tests::runCommand("pdftotext '" + (folder() / "labels.pdf").string() + "' -").output; };
    // The labels show fixture 2 as "2.001", its universe 2 and address 1. The default layout has
    // no "ADR=" prefix, while the tile layout adds it.
    EXPECT_NE(labelsText().find("2.001"), std::string::npos);
    EXPECT_EQ(labelsText().find("ADR="), std::string::npos);
    EXPECT_EQ(run({"--rig", "show.csv", "--export", "labels.pdf", "--label-layout", "tile"}).exitCode, 0);
    EXPECT_NE(labelsText().find("ADR=2.001"), std::string::npos);
    EXPECT_TRUE(fs::exists(folder() / "patch.pdf"));
    // Saving an unchanged rig read from CSV gives back the input byte for byte.
    EXPECT_EQ(tests::readFile(folder() / "again.csv"), tests::readFile(folder() / "show.csv"));

    // The clash is reported on stdout with exit 1. Channel 4 of universe 1 shows as 1.004.
    const auto clash = run({"--rig", "clash.csv", "--check"});
    EXPECT_EQ(clash.exitCode, 1);
    EXPECT_EQ(clash.out, "Fixtures 1 and 2 share channel 1.004\n");

    // A missing rig file is a failure (exit 1), reported on stderr with the program's prefix.
    const auto missing = run({"--rig", "missing.csv", "--check"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err, "Tessarund: Cannot read the rig file \"missing.csv\". No such file or directory\n");

    // --rig with nothing to do is a usage error, and the message lists every action that may go
    // with it.
    const auto bad = run({"--rig", "show.csv"});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_EQ(
        bad.err, "Tessarund: --rig needs --check, --export, --patch-sheet, --save-rig, --rdm-assign or --highlight\n" + kTryHelp);

    // An unknown stock is refused before any label is written, so l.pdf never appears.
    const auto unknownStock = run({"--rig", "show.csv", "--export", "l.pdf", "--stock", "No Such"});
    EXPECT_EQ(unknownStock.exitCode, 2);
    EXPECT_EQ(unknownStock.err,
        "Tessarund: --stock takes a stock that 'Tessarund --list-stock' lists, not \"No Such\"\n" + kTryHelp);
    EXPECT_FALSE(fs::exists(folder() / "l.pdf"));

    // Only the start of the message is checked; the rest of the text is not pinned here.
    const auto unwritable = run({"--rig", "show.csv", "--save-rig", "no/such/folder.csv"});
    EXPECT_EQ(unwritable.exitCode, 1);
    EXPECT_NE(unwritable.err.find("Cannot save the rig file"), std::string::npos) << unwritable.err;
}

// A QLC+ workspace of one fixture named name.
std::string workspace(const std::string& name)
{
    // The name is pasted in unescaped, so entities in it, such as &quot;, are decoded by the
    // reader. The workspace uses universe 0 and address 0, which the saved CSV further down shows
    // as universe 1 and address 1.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE Workspace>\n"
           "<Workspace xmlns=\"http://www.qlcplus.org/Workspace\"><Engine><Fixture><Manufacturer>Generic"
           "</Manufacturer><Model>Generic</Model><Mode>1 Channel</Mode><ID>0</ID><Name>"
        + name + "</Name><Universe>0</Universe><Address>0</Address><Channels>1</Channels></Fixture></Engine>"
                 "</Workspace>\n";
}

// ASCII text as UTF-16 (little-endian) with its byte order mark, as an editor on Windows saves it.
std::string utf16(std::string_view ascii)
{
    // Only right for ASCII: "A" becomes the mark \xFF\xFE followed by 'A' and a zero byte.
    std::string wide = "\xFF\xFE";
    for (const char c : ascii)
        wide += std::string{c, '\0'};
    return wide;
}

// A file of /sys that states a size its content does not have; empty where there is none.
fs::path shorterThanItStates()
{
    // A candidate is taken when its size can be read, is above zero, and the bytes actually read
    // are fewer than that size. The first such file is returned. The empty path makes the rig test
    // skip its row.
    for (const char* candidate : {"/sys/kernel/profiling", "/sys/power/state", "/sys/kernel/mm/transparent_hugepage/enabled"}) {
        std::error_code error;
        const auto stated = fs::file_size(candidate, error);
        if (!error && stated > 0 && tests::readFile(candidate).size() < stated)
            return candidate;
    }
    return {};
}

// The rig's files under hostile conditions: outputs that would replace
// another program's file, an input or each other, links and folders that are
// not the user's, inputs that would block, flood memory or are not what they
// seem, and texts meant for a terminal. Each row gives its exit code, what it
// says and what it leaves behind.
TEST_F(ProgramTest, rigFilesUnderHostileConditions)
{
    // Unlike the export table, there is no environment field: every row runs with the shell's
    // variables and no runtime folder. check also receives stdout.
    struct Row {
        const char* name;
        bool needsRoot;
        // Makes the row's files in its folder; returns the arguments.
        std::function<std::vector<std::string>(const fs::path& folder)> arrange;
        std::function<void()> prepareChild;
        int exitCode;
        std::function<std::string(const fs::path& folder)> err;
        std::function<void(const fs::path& folder, const std::string& out)> check;
    };
    // One 16-channel fixture at address 1, with no Type or Universe column.
    const std::string rigFile = "Fixture,Name,Address,Channels\n1,Spot,1,16\n";
    // The quotes are XML entities, so once the workspace is read the fixture's name holds plain
    // quotes.
    const std::string formula = "=HYPERLINK(&quot;http://example.invalid&quot;)";
    // Turns fixed text into an err function that ignores the folder.
    const auto said = [](std::string text) { return [text](const fs::path&) { return text; }; };
    // Captures by value, because the returned check is stored in the rows and called later.
    const auto unchanged = [](const char* file, std::string bytes) {
        return [file, bytes](const fs::path& folder, const std::string&) {
            EXPECT_EQ(tests::readFile(folder / file), bytes);
        };
    };
    // The folder must hold exactly these entries: no output, temporary or partial file may be
    // left.
    const auto nothingMade = [](std::set<std::string> files) {
        return [files](const fs::path& folder, const std::string&) { EXPECT_EQ(tests::entries(folder), files); };
    };
    // The bound a program that waits for ever is stopped at, so that the row fails instead.
    const auto timeBound = [] { ::alarm(60); };
    // Looked up once, because both the row and the skip test at the top of the loop use it.
    const fs::path sysFile = shorterThanItStates();
    const Row rows[] = {
        {"the rig saved back into the QLC+ workspace it was read from", false,
            [&](const fs::path& folder) {
                // Saving the rig back into the workspace it came from is allowed, and with no
                // change the file keeps its exact bytes.
                tests::writeFile(folder / "show.qxw", workspace("Spot"));
                return std::vector<std::string>{"--rig", "show.qxw", "--save-rig", "show.qxw"};
            },
            {}, 0,
            said("show.qxw: The QLC+ workspace: 1 fixture on universe 1\n"
                 "Saved into \"show.qxw\": no fixture changed.\n"),
            unchanged("show.qxw", workspace("Spot"))},
        {"the rig over a workspace it cannot be saved back into, whose name does not say so", false,
            [&](const fs::path& folder) {
                // 10 is the length of "</Fixture>". The substring runs from "<Fixture>" to the end
                // of its closing tag and is inserted before the original, giving two fixtures. The
                // ".ws" name does not say it is a workspace, yet the save is still refused and the
                // file still reads as two fixtures.
                std::string twice = workspace("Spot");
                const std::size_t fixture = twice.find("<Fixture>");
                twice.insert(fixture, twice.substr(fixture, twice.find("</Fixture>") + 10 - fixture));
                tests::writeFile(folder / "show.ws", twice);
                return std::vector<std::string>{"--rig", "show.ws", "--save-rig", "show.ws"};
            },
            {}, 2,
            said("Tessarund: --save-rig writes a rig file (CSV), not over the QLC+ workspace \"show.ws\" it was read "
                 "from\n"
                + kTryHelp),
            [](const fs::path& folder, const std::string&) {
                EXPECT_EQ(rig::readPatchFile(folder / "show.ws").rig.fixtures.size(), 2u);
            }},
        {"the rig under the name of a GDTF file", false,
            [&](const fs::path& folder) {
                // The refusal does not depend on letter case: "Show.GDTF" is refused like a
                // lower-case name, and nothing is written.
                tests::writeFile(folder / "show.csv", rigFile);
                return std::vector<std::string>{"--rig", "show.csv", "--save-rig", "Show.GDTF"};
            },
            {}, 2,
            said("Tessarund: --save-rig writes a rig file (CSV), QLC+ workspace or MVR scene, not \"Show.GDTF\": a GDTF "
                 "or XML file is never replaced\n"
                + kTryHelp),
            nothingMade({"show.csv"})},
        {"a rig file as a new MVR scene", false,
            [&](const fs::path& folder) {
                // A new MVR scene is made from a CSV rig. The note goes to stderr; its type ""
                // comes from rigFile having no Type column. Reading the scene back gives the
                // fixture's name.
                tests::writeFile(folder / "show.csv", rigFile);
                return std::vector<std::string>{"--rig", "show.csv", "--save-rig", "Show.MVR"};
            },
            {}, 0,
            said("Saved into \"Show.MVR\": 1 fixture added.\ntype \"\" (1 fixture): no GDTF file, the rig was not read "
                 "from an MVR scene and the fixture library holds none; its type is written in place of the file's name\n"),
            [](const fs::path& folder, const std::string&) {
                EXPECT_EQ(rig::readPatchFile(folder / "Show.MVR").rig.fixtures.at(0).name, "Spot");
            }},
        {"labels and patch sheet in one file", false,
            [&](const fs::path& folder) {
                // The same name for two outputs is refused before either is written.
                tests::writeFile(folder / "show.csv", rigFile);
                return std::vector<std::string>{"--rig", "show.csv", "--export", "x.pdf", "--patch-sheet", "x.pdf"};
            },
            {}, 2, said("Tessarund: --export and --patch-sheet name the same file, \"x.pdf\"\n" + kTryHelp),
            nothingMade({"show.csv"})},
        {"patch sheet and rig file in one file through a link", false,
            [&](const fs::path& folder) {
                // link.pdf points to x.pdf by a relative link, so the two names reach the same
                // file. The check shows that x.pdf was never created.
                tests::writeFile(folder / "show.csv", rigFile);
                fs::create_symlink("x.pdf", folder / "link.pdf");
                return std::vector<std::string>{
                    "--rig", "show.csv", "--patch-sheet", "x.pdf", "--save-rig", "link.pdf"};
            },
            {}, 2, said("Tessarund: --patch-sheet and --save-rig name the same file, \"link.pdf\"\n" + kTryHelp),
            nothingMade({"show.csv", "link.pdf"})},
        {"an output over the rig file it reads", false,
            [&](const fs::path& folder) {
                // A rig file with a .pdf name. "./show.pdf" is spelt differently but is the same
                // file, and the output is refused so the input stays intact.
                tests::writeFile(folder / "show.pdf", rigFile);
                return std::vector<std::string>{"--rig", "show.pdf", "--patch-sheet", "./show.pdf"};
            },
            {}, 2, said("Tessarund: --patch-sheet names the file --rig reads, \"./show.pdf\"\n" + kTryHelp),
            unchanged("show.pdf", rigFile)},
        {"another user's link to a private folder, one part up in a sticky shared folder", true,
            [&](const fs::path& folder) {
                // The link owned by another user is a folder part of the path ("dir"), not its
                // last part, yet the save is still refused and root's file in the private folder
                // keeps its bytes.
                tests::writeFile(folder / "show.csv", rigFile);
                fs::create_directory(folder / "private");
                fs::permissions(folder / "private", fs::perms(0700));
                tests::writeFile(folder / "private/out.csv", "root's own");
                fs::create_directory(folder / "shared");
                fs::permissions(folder / "shared", fs::perms(01777));
                fs::create_symlink(folder / "private", folder / "shared/dir");
                EXPECT_EQ(::lchown((folder / "shared/dir").c_str(), kOtherUser, kOtherUser), 0);
                return std::vector<std::string>{"--rig", "show.csv", "--save-rig", "shared/dir/out.csv"};
            },
            {}, 1,
            said("Cannot save the rig file \"shared/dir/out.csv\". The link belongs to another user in a folder every "
                 "user may write, so it is not followed.\n"),
            unchanged("private/out.csv", "root's own")},
        {"labels over a writable file in a folder the user cannot write", false,
            [&](const fs::path& folder) {
                // The same folder conditions as in the export table, reached through --rig. The
                // message names the absolute path and the folder.
                tests::writeFile(folder / "show.csv", rigFile);
                fs::create_directory(folder / "ro");
                tests::writeFile(folder / "ro/labels.pdf", "old");
                fs::permissions(folder / "ro/labels.pdf", fs::perms(0666));
                fs::permissions(folder / "ro", fs::perms(0555));
                return std::vector<std::string>{"--rig", "show.csv", "--export", "ro/labels.pdf"};
            },
            tests::becomeUnprivileged, 1,
            [](const fs::path& folder) {
                return "Cannot create file \"" + (folder / "ro/labels.pdf").string() + "\". The folder \""
                    + (folder / "ro").string() + "\" is not writable.\n";
            },
            unchanged("ro/labels.pdf", "old")},
        {"the rig file over a writable file in a folder the user cannot write", false,
            [&](const fs::path& folder) {
                // A rig save under the same conditions fails with the system's reason and the name
                // as given, not the folder wording of the label export.
                tests::writeFile(folder / "show.csv", rigFile);
                fs::create_directory(folder / "ro");
                tests::writeFile(folder / "ro/again.csv", "old");
                fs::permissions(folder / "ro/again.csv", fs::perms(0666));
                fs::permissions(folder / "ro", fs::perms(0555));
                return std::vector<std::string>{"--rig", "show.csv", "--save-rig", "ro/again.csv"};
            },
            tests::becomeUnprivileged, 1, said("Cannot save the rig file \"ro/again.csv\". Permission denied.\n"),
            unchanged("ro/again.csv", "old")},
        {"a FIFO as the rig file", false,
            [](const fs::path& folder) {
                // Opening a FIFO for reading would wait for a writer, hence timeBound. The
                // expected refusal comes without reading, and nothing is printed on stdout.
                EXPECT_EQ(::mkfifo((folder / "r.csv").c_str(), 0600), 0);
                return std::vector<std::string>{"--rig", "r.csv", "--check"};
            },
            timeBound, 1, said("Tessarund: Cannot read the rig file \"r.csv\". It is not a regular file\n"),
            [](const fs::path&, const std::string& out) { EXPECT_EQ(out, ""); }},
        {"more rows than a rig may have", false,
            [](const fs::path& folder) {
                // A header plus 100001 data rows, since i runs from 0 to 100000 inclusive, one
                // more than the 100000 the message allows. The save is not made.
                std::string rows = "Address\n";
                for (int i = 0; i <= 100'000; ++i)
                    rows += "1\n";
                tests::writeFile(folder / "many.csv", rows);
                return std::vector<std::string>{"--rig", "many.csv", "--save-rig", "again.csv"};
            },
            timeBound, 1,
            said("Tessarund: Cannot read the rig file \"many.csv\". The rig file has more than 100000 rows\n"),
            nothingMade({"many.csv"})},
        {"a QLC+ workspace in UTF-16", false,
            [&](const fs::path& folder) {
                // The declaration is changed to UTF-16 so that it matches the bytes utf16
                // produces, and the workspace is accepted.
                std::string text = workspace("Spot");
                text.replace(text.find("UTF-8"), 5, "UTF-16");
                tests::writeFile(folder / "show.qxw", utf16(text));
                return std::vector<std::string>{"--rig", "show.qxw", "--check"};
            },
            {}, 0, said("show.qxw: The QLC+ workspace: 1 fixture on universe 1\n"),
            [](const fs::path&, const std::string& out) { EXPECT_EQ(out, ""); }},
        {"a spreadsheet's UTF-16 text", false,
            [](const fs::path& folder) {
                // Tab-separated UTF-16 text with CRLF line ends is refused, with a message saying
                // how to save it instead.
                tests::writeFile(folder / "show.txt", utf16("Fixture\tAddress\r\n1\t1\r\n"));
                return std::vector<std::string>{"--rig", "show.txt", "--check"};
            },
            {}, 1,
            said("Tessarund: Cannot read the rig file \"show.txt\". The file is UTF-16 (little-endian) text; a rig "
                 "file is read as UTF-8, as a spreadsheet saves \"CSV UTF-8\"\n"),
            [](const fs::path&, const std::string& out) { EXPECT_EQ(out, ""); }},
        {"a file shorter than it states", false,
            [&](const fs::path&) {
                // The path is absolute, so the message quotes it as is. The expected message is
                // about a missing address column in the header. The check adds nothing.
                return std::vector<std::string>{"--rig", sysFile.string(), "--check"};
            },
            {}, 1,
            [&](const fs::path&) {
                return "Tessarund: Cannot read the rig file \"" + sysFile.string()
                    + "\". The rig file's header has no address column (\"Address\" or \"DMX\")\n";
            },
            [](const fs::path&, const std::string&) {}},
        {"a formula as an imported name", false,
            [&](const fs::path& folder) {
                // The saved CSV starts the name with an apostrophe before the equals sign, doubles
                // its quotes inside a quoted field, ends lines with CRLF and adds every column of
                // the rig.
                tests::writeFile(folder / "show.qxw", workspace(formula));
                return std::vector<std::string>{"--rig", "show.qxw", "--save-rig", "new.csv"};
            },
            {}, 0, said("show.qxw: The QLC+ workspace: 1 fixture on universe 1\n"),
            [](const fs::path& folder, const std::string&) {
                // The workspace names the maker too, which the rig keeps.
                EXPECT_EQ(tests::readFile(folder / "new.csv"),
                    "Fixture,Name,Type,Universe,Address,Channels,Mode,Position,Colour,RDM UID,Maker\r\n"
                    "0,\"'=HYPERLINK(\"\"http://example.invalid\"\")\",Generic,1,1,1,1 Channel,,,,Generic\r\n");
            }},
        {"escape sequences in fixture numbers and names", false,
            [](const fs::path& folder) {
                // The first fixture number holds control bytes. The second row has an empty number
                // and a quoted name with a line break, at address 4 with 4 channels, so it
                // overlaps fixture 1 at channel 4. The expected message escapes every control byte
                // and names the unnumbered fixture by its row.
                tests::writeFile(folder / "show.csv",
                    "Fixture,Name,Address,Channels\n\x1b]0;owned\x07,A,1,4\n,\"B\x1b[2J\nforged line\",4,4\n");
                return std::vector<std::string>{"--rig", "show.csv", "--check"};
            },
            {}, 1, said(""),
            [](const fs::path&, const std::string& out) {
                EXPECT_EQ(out,
                    "Fixtures \\x1B]0;owned\\x07 \"A\" and \"B\\x1B[2J\\x0Aforged line\" (row 2) share channel 1.004\n");
            }},
    };
    // This must come before the loop, for the same reason as in the export table.
    fs::permissions(folder(), fs::perms(0755));  // the unprivileged program must reach its folders
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Checked before programForRow so that a system without such a file says why the row was
        // not tried.
        if (std::string(row.name) == "a file shorter than it states" && sysFile.empty()) {
            std::cout << row.name << ": not tried, this system has no such file under /sys\n";
            continue;
        }
        const std::optional<fs::path> program = programForRow(row.name, row.needsRoot, row.prepareChild);
        if (!program)
            continue;
        const fs::path rowFolder = folder() / "rig rows" / row.name;
        fs::create_directories(rowFolder);
        fs::permissions(rowFolder, fs::perms(0777));
        const std::vector<std::string> arguments = row.arrange(rowFolder);

        // No runtime folder, unlike run().
        const tests::ProgramRun result
            = tests::runProgram(*program, arguments, shellEnvironment(), rowFolder, row.prepareChild);

        EXPECT_EQ(result.exitCode, row.exitCode);
        EXPECT_EQ(result.err, row.err(rowFolder));
        row.check(rowFolder, result.out);
    }
}

// The program starts without libzip and loads it when it first reads an
// archive; where it cannot, the import says why.
TEST_F(ProgramTest, rigLoadsTheZipLibraryWhenItFirstReadsAnArchive)
{
    // A one-channel fixture type "Spot" with mode "Basic", packed as the scene's GDTF file.
    const std::string gdtf = tests::zipArchive({{"description.xml",
        "<GDTF><FixtureType Name=\"Spot\"><DMXModes><DMXMode Name=\"Basic\"><DMXChannels>"
        "<DMXChannel Offset=\"1\"/></DMXChannels></DMXMode></DMXModes></FixtureType></GDTF>"}});
    // The scene refers to that type and mode by name and places fixture ID 1 at address 1.
    tests::writeFile(folder() / "scene.mvr",
        tests::zipArchive({{"GeneralSceneDescription.xml",
                               "<GeneralSceneDescription verMajor=\"1\" verMinor=\"6\"><Scene><Layers><Layer>"
                               "<ChildList><Fixture name=\"Spot\"><GDTFSpec>Spot</GDTFSpec><GDTFMode>Basic</GDTFMode>"
                               "<FixtureID>1</FixtureID><Addresses><Address>1</Address></Addresses></Fixture>"
                               "</ChildList></Layer></Layers></Scene></GeneralSceneDescription>"},
            {"Spot.gdtf", gdtf}}));

    // A working library lets the import read the scene. Its report goes to stderr.
    const auto read = run({"--rig", "scene.mvr", "--check"});
    EXPECT_EQ(read.exitCode, 0) << read.err;
    EXPECT_NE(read.err.find("The MVR scene: 1 fixture"), std::string::npos) << read.err;

    // A file that is no library, under libzip's name, in a folder searched first by the dynamic
    // loader. The program still starts, and the import fails with exit 1 and names the library.
    const fs::path broken = folder() / "broken-libraries";
    fs::create_directory(broken);
    tests::writeFile(broken / "libzip.so.4", "not a library\n");
    const auto refused = run({"--rig", "scene.mvr", "--check"}, {"LD_LIBRARY_PATH=" + broken.string()});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("the zip library libzip.so.4 cannot be loaded"), std::string::npos) << refused.err;
}

TEST_F(ProgramTest, rigTakesTheProfilesBesideTheSettingsFile)
{
    tests::writeFile(folder() / "DipProfiles.ini",
        "[Spot 575]\nSwitches=10\nFixed.10=ON: DMX mode\nTypes=Spot\n[Bad]\nSwitches=13\n");
    tests::writeFile(folder() / "typed.csv", "Fixture,Type,Address,DIP profile\n1,spot,512,\n2,Wash,3,Nope\n");
    const std::string unknown = "Fixture 2: profile \"Nope\" is unknown\n";

    // Tessarund.ini itself is never made; only its folder matters, where DipProfiles.ini is found.
    // The profile problems go to stdout and the file's own problem to stderr, with exit 1.
    const auto profiled = run({"--rig", "typed.csv", "--check", "--settings", "Tessarund.ini"});
    EXPECT_EQ(profiled.exitCode, 1);
    EXPECT_EQ(profiled.out, "Fixture 1: address 512 needs switch 10, which is fixed ON\n" + unknown);
    EXPECT_EQ(profiled.err,
        (folder() / "DipProfiles.ini").string() + ": line 6, [Bad] Switches: \"13\" is not a number from 1 to 12\n");

    // Elsewhere the type takes the program's own profile, which shows 512.
    const auto builtIn = run({"--rig", "typed.csv", "--check"});
    // Without --settings the file beside it is not read, so only the unknown profile is reported.
    EXPECT_EQ(builtIn.out, unknown);
}

// Refused before any daemon is asked: the channels kept beside the settings
// file are read, and named where the fixture still has nothing to raise.
TEST_F(ProgramTest, highlightTakesTheRaisedChannelsBesideTheSettingsFile)
{
    const fs::path raised = folder() / "RaisedChannels.ini";
    tests::writeFile(raised, "[Raised channels]\nWash=7\nHaze=0\n");
    tests::writeFile(folder() / "wash.csv", "Fixture,Type,Address,Channels\n1,Wash,1,6\n");
    // Exit 2, and the last line says nothing was sent; unlike the usage errors, no kTryHelp
    // follows.
    const auto refused = run({"--rig", "wash.csv", "--highlight", "1", "--settings", "Tessarund.ini"});
    EXPECT_EQ(refused.exitCode, 2);
    const std::string problem = ": line 3: \"0\" is not a list of channels such as 1,3,5 (each from 1 to 512)\n";
    const std::string refusal
        = "Tessarund: 1: nothing to raise: no definition says which of its 6 channels to raise; no definition of "
          "\"Wash\"; choose its definition in the rig window's Type cell, or the channels to raise for its type in the "
          "rig window's \"Check patch…\" or as a line \"Wash=1,3\" under [Raised channels] in \"";
    // The file's problem comes first, then the refusal that names the same file, then the closing
    // line.
    EXPECT_EQ(refused.err,
        "Tessarund: " + raised.string() + problem + refusal + raised.string() + "\"\nTessarund: Nothing was sent.\n");
}

// The OLA module is loaded on the first RDM request, from beside the program
// or from where it is installed. In the test's private network no daemon
// answers, so a program that loaded its module says how to start one.
TEST_F(ProgramTest, rdmLoadsTheOlaModuleOrSaysWhereItWasLookedFor)
{
    // An empty string means the test now runs in a network of its own, where nothing answers on
    // the daemon's address.
    ASSERT_EQ(tests::enterPrivateNetwork(), "");
    const std::vector<std::string> discover{"--rdm-discover", "--rdm-universe", "1"};
    const std::string noDaemon = "Cannot reach the OLA daemon olad on 127.0.0.1:9010; start it with: olad -l 3\n";

    // An installed layout: the program under usr/bin and the module at the relative path the build
    // gives from its binary folder. lexically_normal folds any ".." parts, so the path compares
    // equal to the one the program prints.
    const fs::path installed = folder() / "usr" / "bin" / "Tessarund";
    const fs::path installedModule
        = (installed.parent_path() / TESSARUND_OLA_MODULE_FROM_BINDIR / "tessarund-ola.so").lexically_normal();
    fs::create_directories(installed.parent_path());
    fs::create_directories(installedModule.parent_path());
    fs::copy_file(kExecutable, installed);
    fs::copy_file(TESSARUND_OLA_MODULE, installedModule);
    // A copy with no module beside it or at the installed path.
    const fs::path alone = folder() / "alone" / "Tessarund";
    fs::create_directories(alone.parent_path());
    fs::copy_file(kExecutable, alone);

    // Both the build's own program and the installed copy find their module, so both reach the
    // same daemon message.
    for (const fs::path& program : {kExecutable, installed}) {
        SCOPED_TRACE(program);
        const tests::ProgramRun result = run(discover, {}, program);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.err, noDaemon);
    }
    const fs::path missing
        = (alone.parent_path() / TESSARUND_OLA_MODULE_FROM_BINDIR / "tessarund-ola.so").lexically_normal();
    const tests::ProgramRun result = run(discover, {}, alone);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.starts_with("RDM needs " + missing.string() + ", which cannot be loaded: ")) << result.err;
    // The message is a single line: its only newline is its last byte.
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << "one line";
}

// A module that is not whole, or not the program's own, is checked before it
// is loaded: a truncated one once crashed the loader with SIGBUS.
TEST_F(ProgramTest, aDamagedOlaModuleIsNotLoaded)
{
    ASSERT_EQ(tests::enterPrivateNetwork(), "");
    // The real module's bytes, read once and cut or copied by the rows.
    const std::string module = tests::readFile(TESSARUND_OLA_MODULE);
    const struct {
        std::string name;
        std::function<void(const fs::path& module)> place;
        std::string reason;
    } rows[] = {
        {"truncated", [&](const fs::path& at) { tests::writeFile(at, module.substr(0, module.size() / 2)); },
            "it is cut short"},
        {"headerOnly", [&](const fs::path& at) { tests::writeFile(at, module.substr(0, 64)); }, "it is cut short"},
        {"notAnElfFile", [](const fs::path& at) { tests::writeFile(at, "#!/bin/sh\n"); },
            "it is no shared object of this machine"},
        {"aFifo", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }, "it is not a regular file"},
        {"anotherUsersFile",
            [&](const fs::path& at) {
                tests::writeFile(at, module);
                ASSERT_EQ(::chown(at.c_str(), tests::kNobody, tests::kNoGroup), 0);
            },
            "it belongs to user 65534, neither root nor you"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // chown to another user needs root, so that row is skipped otherwise.
        if (row.name == "anotherUsersFile" && ::geteuid() != 0)
            continue;  // only root may give a file away
        // Each row gets its own folder holding a program copy, so the module it finds is the one
        // just placed.
        const fs::path place = folder() / row.name;
        fs::create_directory(place);
        fs::copy_file(kExecutable, place / "Tessarund");
        // The place functions use ASSERT, which only leaves the lambda. This wrapper stops the row
        // when they fail.
        ASSERT_NO_FATAL_FAILURE(row.place(place / "tessarund-ola.so"));

        const tests::ProgramRun result = run({"--rdm-discover", "--rdm-universe", "1"}, {}, place / "Tessarund");

        EXPECT_EQ(result.exitCode, 1);
        // Every damaged module gets the same one-line shape, with only the reason in parentheses
        // differing, and exit 1.
        EXPECT_EQ(result.err,
            "RDM cannot start: the module " + (place / "tessarund-ola.so").string() + " is damaged (" + row.reason
                + ")\n");
    }
}

}  // namespace
