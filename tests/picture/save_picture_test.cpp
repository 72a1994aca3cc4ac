#include "picture/save_picture.h"

#include "picture/bmp_writer.h"
#include "platform/temp_dir.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <optional>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

// Confirms with a chosen path, or cancels when there is none.
class ScriptedDialog : public platform::SaveDialog {
public:
    explicit ScriptedDialog(std::optional<std::string> choice) : choice_(std::move(choice)) {}
    bool execute() override
    {
        ++runs;
        if (!choice_)
            return false;
        setFileName(*choice_);
        return true;
    }
    int runs = 0;

private:
    std::optional<std::string> choice_;
};

std::set<std::string> entries(const fs::path& directory)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory))
        names.insert(entry.path().filename().string());
    return names;
}

// A small sheet stands in for BmpFull: what is written is its encoding.
platform::Raster sheetRaster()
{
    platform::Raster raster(9, 5);
    raster.setBrushColor({96, 0, 0});
    raster.fillRect(2, 1, 7, 4);
    return raster;
}

TEST(SavePicture, cancelWritesNothingAndChangesNothing)
{
    tests::TempDir dir;
    ScriptedDialog dlgSave(std::nullopt);
    const std::string proposed = (dir.path() / "Spot-1Ch=Adr-001-011").string();
    dlgSave.setFileName(proposed);

    picture::savePicture(dlgSave, sheetRaster());

    EXPECT_EQ(dlgSave.runs, 1);
    EXPECT_EQ(dlgSave.fileName(), proposed);
    EXPECT_TRUE(entries(dir.path()).empty());
}

TEST(SavePicture, confirmWritesTheSheetToTheChosenPath)
{
    struct Row {
        const char* name;
        const char* existing;  // content already at the chosen path, or nullptr
        bool throughLink;      // the chosen path is a link to picture.bmp
    };
    const Row rows[] = {
        {"new file", nullptr, false},
        {"existing picture replaced without a question", "old picture", false},
        {"link written through to the file it names", "old picture", true},
    };
    const platform::Raster BmpFull = sheetRaster();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        tests::TempDir dir;
        const fs::path picture = dir.path() / "picture.bmp";
        if (row.existing)
            tests::writeFile(picture, row.existing);
        const fs::path chosen = row.throughLink ? dir.path() / "link.bmp" : picture;
        if (row.throughLink)
            fs::create_symlink("picture.bmp", chosen);
        ScriptedDialog dlgSave(chosen.string());

        picture::savePicture(dlgSave, BmpFull);

        EXPECT_EQ(dlgSave.fileName(), chosen.string());
        EXPECT_EQ(tests::readFile(picture), picture::encodeBmp(BmpFull));
        EXPECT_EQ(fs::is_symlink(chosen), row.throughLink);
        EXPECT_EQ(entries(dir.path()).size(), row.throughLink ? 2u : 1u);
    }
}

// What a save in a child process reported: the error text (empty when none)
// and the dialog's file name afterwards.
struct Outcome {
    std::string error;
    std::string fileName;
};

// Saves in a child process, so that the child can give up root, lower its
// file size limit or change its folder without touching the test process.
Outcome saveInChild(const std::function<void()>& prepareChild, const std::string& chosen,
                    const platform::Raster& BmpFull)
{
    int channel[2];
    if (::pipe(channel) != 0)
        ADD_FAILURE() << "pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        prepareChild();
        ScriptedDialog dlgSave(chosen);
        std::string report;
        try {
            picture::savePicture(dlgSave, BmpFull);
        } catch (const std::exception& error) {
            report = error.what();
        }
        report += '\n' + dlgSave.fileName();
        const bool sent = ::write(channel[1], report.data(), report.size()) == static_cast<ssize_t>(report.size());
        ::_exit(sent ? 0 : 1);
    }
    ::close(channel[1]);
    std::string report;
    char buffer[4096];
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, static_cast<std::size_t>(got));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child failed";
    const std::size_t newline = report.find('\n');
    if (newline == std::string::npos)
        return {};
    return {report.substr(0, newline), report.substr(newline + 1)};
}

// Root may write anywhere, so the child takes the unprivileged account to meet
// the permission checks a user meets.
void becomeUnprivileged()
{
    constexpr uid_t kNobody = 65534;
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
        ::_exit(2);
}

// The disk takes the first 4096 bytes of a file and refuses the rest.
void limitFileSize()
{
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
        ::_exit(3);
}

TEST(SavePicture, failureGivesItsTextAndLeavesAnExistingPictureAsItWas)
{
    struct Row {
        const char* name;
        const char* folder;     // made under the test folder with folderMode; nullptr: does not exist
        unsigned folderMode;
        unsigned pictureMode;   // 0: no picture there yet
        bool relative;          // the chosen path is relative to the test folder
        std::function<void()> prepareChild;
        std::string error;      // "<path>" stands for the full path of the chosen file
    };
    const std::string cannotCreate = "Cannot create file \"<path>\". ";
    const Row rows[] = {
        {"missing folder", nullptr, 0, 0, false, [] {}, cannotCreate + "No such file or directory"},
        {"missing folder, relative path", nullptr, 0, 0, true, [] {}, cannotCreate + "No such file or directory"},
        {"unwritable folder", "read-only", 0555, 0, false, becomeUnprivileged, cannotCreate + "Permission denied"},
        {"write-protected picture", "protected", 0777, 0444, false, becomeUnprivileged,
         cannotCreate + "Permission denied"},
        {"write fails midway", "full", 0777, 0644, false, limitFileSize, "Stream write error"},
    };
    tests::TempDir dir;
    fs::permissions(dir.path(), fs::perms(0777));  // the unprivileged child must reach its folders
    const std::string oldPicture = "an older picture";
    platform::Raster BmpFull(473, 609);  // 865 kB: more than the limited disk takes

    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path folder = dir.path() / (row.folder ? row.folder : "missing");
        const fs::path picture = folder / "Spot-1Ch=Adr-001-011.bmp";
        if (row.folder) {
            fs::create_directory(folder);
            if (row.pictureMode) {
                tests::writeFile(picture, oldPicture);
                fs::permissions(picture, fs::perms(row.pictureMode));
            }
            fs::permissions(folder, fs::perms(row.folderMode));
        }
        const std::string chosen = row.relative ? fs::relative(picture, dir.path()).string() : picture.string();
        auto prepare = [&] {
            if (row.relative && ::chdir(dir.path().c_str()) != 0)
                ::_exit(4);
            row.prepareChild();
        };

        const Outcome outcome = saveInChild(prepare, chosen, BmpFull);

        std::string error = row.error;
        if (const std::size_t at = error.find("<path>"); at != std::string::npos)
            error.replace(at, 6, picture.string());
        EXPECT_EQ(outcome.error, error);
        EXPECT_EQ(outcome.fileName, chosen) << "the dialog keeps the chosen path";
        if (!row.folder) {
            EXPECT_FALSE(fs::exists(folder));
        } else if (row.pictureMode) {
            EXPECT_EQ(entries(folder), std::set<std::string>{picture.filename().string()});
            EXPECT_EQ(tests::readFile(picture), oldPicture);
        } else {
            EXPECT_TRUE(entries(folder).empty());
        }
    }
}

}  // namespace
