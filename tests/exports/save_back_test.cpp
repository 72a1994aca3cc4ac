/*
 * Tests saving an edited rig back into the QLC+ workspace it was read from. The save runs in two
 * steps: planSaveBack works out the new bytes and a report from the file as it is on disk, and
 * commitSaveBack writes those bytes, refusing if the file changed after the plan was made. The
 * cases cover a second save that changes nothing, a file changed by another program, a file
 * changed between plan and commit, a missing file, a file or folder the user may not write
 * (checked in an unprivileged child), and rigs not read from a file.
 */
#include "exports/save_back.h"

#include "imports/patch_file.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

namespace {

// A one-fixture workspace with ID 0, universe 0, address 0 and three channels. Its
// newline-and-indent layout matters, because the tests compare whole bytes after edits.
constexpr const char* kWorkspace = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE Workspace>\n"
                                   "<Workspace xmlns=\"http://www.qlcplus.org/Workspace\">\n <Engine>\n"
                                   "  <Fixture>\n   <ID>0</ID>\n   <Name>Par</Name>\n   <Universe>0</Universe>\n"
                                   "   <Address>0</Address>\n   <Channels>3</Channels>\n  </Fixture>\n </Engine>\n"
                                   "</Workspace>\n";

// On a refusal this records a failure and still returns the refused import's rig.
rig::Rig readRig(const std::filesystem::path& path)
{
    rig::PatchImport import = rig::readPatchFile(path);
    EXPECT_FALSE(import.refusal) << *import.refusal;
    return import.rig;
}

// Saved twice: the fixture added the first time has its ID from then on, so
// the second save adds nothing and leaves the file as it is.
TEST(SaveBack, aSavedRigIsTheFilesRigFromThenOn)
{
    const tests::TempDir dir;
    const std::filesystem::path path = dir.path() / "show.qxw";
    tests::writeFile(path, kWorkspace);
    rig::Rig rig = readRig(path);
    ASSERT_TRUE(exports::canSaveBack(rig));
    // The first fixture is moved to address 10. Its copy loses its source and number, so it counts
    // as a new fixture rather than a second reference to ID 0.
    rig.fixtures[0].address = 10;
    rig.fixtures.push_back(rig.fixtures[0]);
    rig.fixtures[1].source = {};
    rig.fixtures[1].number = "";
    rig.fixtures[1].name = "Par 2";

    const exports::SaveBackPlan plan = exports::planSaveBack(rig);
    EXPECT_FALSE(plan.changedOnDisk);
    // The report counts one fixture moved (the address change) and one added (the copy).
    EXPECT_EQ(exports::saveReportText(path, plan.report), "Saved into \"show.qxw\": 1 fixture moved, 1 added.");
    exports::commitSaveBack(plan, rig);
    EXPECT_EQ(tests::readFile(path), plan.bytes);
    // The commit gives the added fixture the ID "1", the one after the file's ID 0, so the next
    // plan finds it in the file.
    EXPECT_EQ(rig.fixtures[1].source, (rig::SourceRef{"1", 0}));

    const exports::SaveBackPlan again = exports::planSaveBack(rig);
    EXPECT_FALSE(again.changedOnDisk);
    // The second plan finds every fixture already as in the file, so its bytes equal the first
    // plan's bytes.
    EXPECT_TRUE(again.report.changesNothing());
    EXPECT_EQ(again.bytes, plan.bytes);
    EXPECT_EQ(readRig(path).fixtures.size(), 2u);
}

// Another program saved the file after the rig was read: the plan says so,
// and works on the file as it is now, keeping what the other program added.
TEST(SaveBack, aFileChangedOnDiskIsMarkedAndItsNewContentKept)
{
    const tests::TempDir dir;
    const std::filesystem::path path = dir.path() / "show.qxw";
    tests::writeFile(path, kWorkspace);
    rig::Rig rig = readRig(path);
    std::string changed = kWorkspace;
    // Stands in for another program saving: a fixture with ID 5 is inserted just before the
    // closing Engine tag.
    changed.insert(changed.find(" </Engine>"), "  <Fixture><ID>5</ID><Name>Theirs</Name><Universe>0</Universe>"
                                               "<Address>100</Address></Fixture>\n");
    tests::writeFile(path, changed);
    rig.fixtures[0].name = "Ours";

    const exports::SaveBackPlan plan = exports::planSaveBack(rig);
    EXPECT_TRUE(plan.changedOnDisk);
    std::string expected = changed;
    // 16 is the length of "<Name>Par</Name>". The plan keeps the other program's fixture and
    // changes only the name.
    expected.replace(expected.find("<Name>Par</Name>"), 16, "<Name>Ours</Name>");
    EXPECT_EQ(plan.bytes, expected);

    // Changed again while the user was asked: nothing is written.
    tests::writeFile(path, kWorkspace);
    try {
        exports::commitSaveBack(plan, rig);
        ADD_FAILURE() << "a file changed since the plan was written over";
    } catch (const exports::SaveBackError& error) {
        EXPECT_EQ(error.what(), "Cannot save into \"" + path.string() + "\". It has changed on disk since the rig's "
                                "changes were worked out; nothing was written");
    }
    EXPECT_EQ(tests::readFile(path), kWorkspace);

    // With the file gone, planning itself throws, and the message ends with the system's error
    // text.
    std::filesystem::remove(path);
    try {
        exports::planSaveBack(rig);
        ADD_FAILURE() << "a missing file was planned";
    } catch (const exports::SaveBackError& error) {
        EXPECT_EQ(error.what(), "Cannot save into \"" + path.string() + "\". No such file or directory");
    }
}

// As a user who may read the file but not write it, or not write its folder:
// nothing is written, nothing is left beside it, and the message says why.
TEST(SaveBack, aFileThatMayNotBeWrittenIsLeftAsItWas)
{
    // Either the file is read-only in a writable folder, or the file is writable in a read-only
    // folder, so writing in place or writing anything beside the file is denied.
    const struct {
        const char* name;
        mode_t fileMode, folderMode;
    } cases[] = {{"read-only file", 0444, 0777}, {"read-only folder", 0644, 0555}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const tests::TempDir dir;
        const std::filesystem::path folder = dir.path() / "shows";
        std::filesystem::create_directory(folder);
        const std::filesystem::path path = folder / "show.qxw";
        tests::writeFile(path, kWorkspace);
        ::chmod(dir.path().c_str(), 0755);
        ::chmod(folder.c_str(), row.folderMode);
        ::chmod(path.c_str(), row.fileMode);
        // The rig is read while the test still runs with its own rights. Only the save runs in the
        // child.
        rig::Rig rig = readRig(path);
        rig.fixtures[0].universe = 2;
        // The save runs in a child that drops its privileges first, so the permission bits take
        // effect. The child hands its outcome back as a string.
        const std::string message = tests::runInChild(tests::becomeUnprivileged, [&] {
            try {
                exports::commitSaveBack(exports::planSaveBack(rig), rig);
                return std::string("written");
            } catch (const exports::SaveBackError& error) {
                return std::string(error.what());
            }
        });
        EXPECT_EQ(message, "Cannot save into \"" + path.string() + "\". Permission denied");
        EXPECT_EQ(tests::readFile(path), kWorkspace);
        // Only show.qxw remains, so no temporary file was left in the folder.
        EXPECT_EQ(tests::entries(folder), std::set<std::string>{"show.qxw"});
    }
}

TEST(SaveBack, aRigFromAnywhereElseCannotBeSavedBack)
{
    // A default rig was read from no file, so it can neither be checked nor planned.
    rig::Rig rig;
    EXPECT_FALSE(exports::canSaveBack(rig));
    EXPECT_THROW(exports::planSaveBack(rig), exports::SaveBackError);
    const struct {
        const char* path;
        exports::PatchFormat format;
    } cases[] = {{"a.qxw", exports::PatchFormat::QlcWorkspace}, {"B.MVR", exports::PatchFormat::MvrScene},
        {"c.csv", exports::PatchFormat::RigFile}, {"d.xml", exports::PatchFormat::RigFile}};
    // The format is chosen by file extension, with case ignored as "B.MVR" shows. The .csv and
    // .xml cases both give RigFile.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(exports::patchFormatOf(row.path), row.format);
    }
}

}  // namespace
