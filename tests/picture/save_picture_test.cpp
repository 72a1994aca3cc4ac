#include "picture/save_picture.h"

#include "picture/bmp_writer.h"
#include "support/child_process.h"
#include "support/fake_save_dialog.h"
#include "support/temp_dir.h"

#include <QImage>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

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
    tests::FakeSaveDialog dlgSave;
    const std::string proposed = (dir.path() / "Spot-1Ch=Adr-001-011").string();
    dlgSave.setFileName(proposed);

    picture::savePicture(dlgSave, sheetRaster());

    EXPECT_EQ(dlgSave.proposedNames.size(), 1u);
    EXPECT_EQ(dlgSave.fileName(), proposed);
    EXPECT_TRUE(tests::entries(dir.path()).empty());
}

TEST(SavePicture, theChosenSuffixPicksTheFormatWithTheSamePixels)
{
    struct Row {
        const char* name;
        const char* file;
        const char* format;  // what the bytes must decode as
    };
    const Row rows[] = {
        {"bmp", "sheet.bmp", "bmp"},
        {"png", "sheet.png", "png"},
        {"png in capitals", "sheet.PNG", "png"},
        {"any other suffix is a bmp", "sheet.pic", "bmp"},
    };
    const platform::Raster BmpFull = sheetRaster();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        tests::TempDir dir;
        tests::FakeSaveDialog dlgSave;
        dlgSave.answer = (dir.path() / row.file).string();

        picture::savePicture(dlgSave, BmpFull);

        const std::string bytes = tests::readFile(dir.path() / row.file);
        QImage saved;
        ASSERT_TRUE(saved.loadFromData(QByteArray::fromStdString(bytes), row.format));
        EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), BmpFull.image());
        if (std::string(row.format) == "bmp")
            EXPECT_EQ(bytes, picture::encodeBmp(BmpFull));
        else  // the header's bit depth and colour type: 8 bits, truecolour without alpha
            EXPECT_EQ(bytes.substr(24, 2), std::string("\x08\x02", 2));
    }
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
        tests::FakeSaveDialog dlgSave;
        dlgSave.answer = chosen.string();

        picture::savePicture(dlgSave, BmpFull);

        EXPECT_EQ(dlgSave.fileName(), chosen.string());
        EXPECT_EQ(tests::readFile(picture), picture::encodeBmp(BmpFull));
        EXPECT_EQ(fs::is_symlink(chosen), row.throughLink);
        EXPECT_EQ(tests::entries(dir.path()).size(), row.throughLink ? 2u : 1u);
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
Outcome saveInChild(
    const std::function<void()>& prepareChild, const std::string& chosen, const platform::Raster& BmpFull)
{
    const std::string report = tests::runInChild(prepareChild, [&] {
        tests::FakeSaveDialog dlgSave;
        dlgSave.answer = chosen;
        std::string error;
        try {
            picture::savePicture(dlgSave, BmpFull);
        } catch (const std::exception& failure) {
            error = failure.what();
        }
        return error + '\n' + dlgSave.fileName();
    });
    const std::size_t newline = report.find('\n');
    if (newline == std::string::npos)
        return {};
    return {report.substr(0, newline), report.substr(newline + 1)};
}

TEST(SavePicture, failureGivesItsTextAndLeavesAnExistingPictureAsItWas)
{
    struct Row {
        const char* name;
        const char* folder;  // made under the test folder with folderMode; nullptr: does not exist
        unsigned folderMode;
        unsigned pictureMode;  // 0: no picture there yet
        bool relative;         // the chosen path is relative to the test folder
        std::function<void()> prepareChild;
        std::string error;  // "<path>" stands for the full path of the chosen file
    };
    const std::string cannotCreate = "Cannot create file \"<path>\". ";
    const Row rows[] = {
        {"missing folder", nullptr, 0, 0, false, [] {}, cannotCreate + "No such file or directory"},
        {"missing folder, relative path", nullptr, 0, 0, true, [] {}, cannotCreate + "No such file or directory"},
        {"unwritable folder", "read-only", 0555, 0, false, tests::becomeUnprivileged,
            cannotCreate + "Permission denied"},
        {"write-protected picture", "protected", 0777, 0444, false, tests::becomeUnprivileged,
            cannotCreate + "Permission denied"},
        {"write fails midway", "full", 0777, 0644, false, [] { tests::limitFileSize(4096); }, "Stream write error"},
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
            EXPECT_EQ(tests::entries(folder), std::set<std::string>{picture.filename().string()});
            EXPECT_EQ(tests::readFile(picture), oldPicture);
        } else {
            EXPECT_TRUE(tests::entries(folder).empty());
        }
    }
}

// The picture saved to a target hostile to it: what the save reports and
// what is left there afterwards.
struct HostilePictureTarget {
    std::string name;
    // Makes folder/sheet.bmp (and what it may name in real/); false where this system cannot make it.
    std::function<bool(const fs::path& folder)> make;
    bool needsRoot;          // the picture belongs to another user
    bool unprivilegedChild;  // the save runs as nobody where the test runs as root
    bool saved;              // false: "Cannot create file "<chosen>". Not a regular file"
    std::string where;       // what holds the picture afterwards, under the test folder
    std::string state;       // describeFile of it afterwards; "<me>" is the test's own owner:group
};

void PrintTo(const HostilePictureTarget& row, std::ostream* out)
{
    *out << row.name;
}

const std::string kOldPicture = "an older picture";

bool oldPicture(const fs::path& path, unsigned mode)
{
    tests::writeFile(path, kOldPicture);
    fs::permissions(path, fs::perms(mode));
    return true;
}

const HostilePictureTarget kHostilePictureTargets[] = {
    {"existingPicture", [](const fs::path& folder) { return oldPicture(folder / "sheet.bmp", 0640); }, false, false,
        true, "pictures/sheet.bmp", "file <me> 0640"},
    {"linkToAPicture",
        [](const fs::path& folder) {
            fs::create_symlink("../real/sheet.bmp", folder / "sheet.bmp");
            return oldPicture(folder / "../real/sheet.bmp", 0604);
        },
        false, false, true, "real/sheet.bmp", "file <me> 0604"},
    {"linkToACharacterDevice",
        [](const fs::path& folder) {
            fs::create_symlink("../real/zero", folder / "sheet.bmp");
            return tests::makeZeroDevice(folder / "../real/zero");
        },
        false, false, false, "real/zero", "character device"},
    {"fifo", [](const fs::path& folder) { return ::mkfifo((folder / "sheet.bmp").c_str(), 0666) == 0; }, false, false,
        false, "pictures/sheet.bmp", "FIFO"},
    {"anotherUsersPictureForRoot",
        [](const fs::path& folder) {
            oldPicture(folder / "sheet.bmp", 0600);
            constexpr unsigned kNobody = 65534;
            return ::chown((folder / "sheet.bmp").c_str(), kNobody, kNobody) == 0;
        },
        true, false, true, "pictures/sheet.bmp", "file 65534:65534 0600"},
    {"writablePictureInAReadOnlyFolder",
        [](const fs::path& folder) {
            oldPicture(folder / "sheet.bmp", 0666);
            fs::permissions(folder, fs::perms(0555));
            return true;
        },
        false, true, true, "pictures/sheet.bmp", "file <me> 0666"},
};

class SavePictureHostileTarget : public ::testing::TestWithParam<HostilePictureTarget> { };

TEST_P(SavePictureHostileTarget, writesOnlyARegularFileKeepingOwnerAndMode)
{
    const HostilePictureTarget& row = GetParam();
    if (row.needsRoot && ::geteuid() != 0)
        GTEST_SKIP() << "a file of another user can only be made by root";
    tests::TempDir dir;
    fs::permissions(dir.path(), fs::perms(0777));  // an unprivileged save must reach its folders
    const fs::path folder = dir.path() / "pictures";
    const fs::path chosen = folder / "sheet.bmp";
    for (const fs::path& made : {folder, dir.path() / "real"}) {
        fs::create_directory(made);
        fs::permissions(made, fs::perms(0777));
    }
    if (!row.make(folder))
        GTEST_SKIP() << "this system cannot make the target";
    const std::string chosenBefore = tests::describeFile(chosen);
    const platform::Raster BmpFull = sheetRaster();

    const Outcome outcome = saveInChild(
        row.unprivilegedChild ? tests::becomeUnprivileged : [] {}, chosen.string(), BmpFull);

    EXPECT_EQ(outcome.error, row.saved ? "" : "Cannot create file \"" + chosen.string() + "\". Not a regular file");
    std::string state = row.state;
    if (const auto me = state.find("<me>"); me != std::string::npos)
        state.replace(me, 4, std::to_string(::geteuid()) + ":" + std::to_string(::getegid()));
    const fs::path where = dir.path() / row.where;
    EXPECT_EQ(tests::describeFile(where), state);
    if (state.starts_with("file ")) {
        EXPECT_EQ(tests::readFile(where), row.saved ? picture::encodeBmp(BmpFull) : kOldPicture);
    }
    EXPECT_EQ(tests::describeFile(chosen), chosenBefore) << "a link stays a link";
    EXPECT_EQ(tests::entries(folder), std::set<std::string>{"sheet.bmp"}) << "no temporary file is left";
}

INSTANTIATE_TEST_SUITE_P(Targets, SavePictureHostileTarget, ::testing::ValuesIn(kHostilePictureTargets),
    [](const auto& info) { return info.param.name; });

}  // namespace
