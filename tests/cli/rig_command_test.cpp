#include "cli/rig_command.h"

#include "imports/patch_file.h"

#include "stock/catalogue.h"
#include "support/label_sheet_reading.h"
#include "support/temp_dir.h"
#include "support/zip_writer.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using tests::readFile;
using tests::writeFile;

struct Outcome {
    int exitCode;
    std::string out;
    std::string err;
};

Outcome run(const cli::RigCommand& command)
{
    std::ostringstream out;
    std::ostringstream err;
    const int exitCode = cli::runRigCommand(command, out, err);
    return {exitCode, out.str(), err.str()};
}

const std::string kClean = "Fixture;Name;Universe;Address;Channels;Gel\n1;Spot;1;1;16;L201\n2;Wash;2;1;16;\n";
const std::string kProblems = "Fixture,Address,Channels\n1,1,16\n2,16,4\nx,zz,1\n1,2.600,1\n";

TEST(RigCommand, checkPrintsEveryProblemAndExitsOneWhenThereIsOne)
{
    tests::TempDir dir;
    const std::filesystem::path clean = dir.path() / "clean.csv";
    const std::filesystem::path broken = dir.path() / "broken.csv";
    writeFile(clean, kClean);
    writeFile(broken, kProblems);

    const Outcome ok = run({.rigFile = clean, .check = true});
    EXPECT_EQ(ok.exitCode, 0);
    EXPECT_EQ(ok.out, "");
    EXPECT_EQ(ok.err, "");

    const Outcome bad = run({.rigFile = broken, .check = true});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_EQ(bad.out,
        "Line 4: address \"zz\" is not a DMX address (45, 2.045 or 2/45)\n"
        "Fixture 1: address 600 is not within 1 to 512\n"
        "Fixtures 1 and 2 share channel 1.016\n"
        "Fixture number 1 is used 2 times: #1, #3\n");
    EXPECT_EQ(bad.err, broken.string() + ": Line 4: address \"zz\" is not a DMX address (45, 2.045 or 2/45)\n");

    // Without --check the problems do not decide the exit code.
    tests::TempDir out;
    const Outcome saved = run({.rigFile = broken, .savedRig = out.path() / "again.csv"});
    EXPECT_EQ(saved.exitCode, 0);
    EXPECT_EQ(readFile(out.path() / "again.csv"), kProblems);
}

TEST(RigCommand, writesLabelsPatchSheetAndRigFile)
{
    tests::TempDir dir;
    const std::filesystem::path rigFile = dir.path() / "show.csv";
    writeFile(rigFile, kClean);
    const stock::Catalogue catalogue = stock::loadCatalogue();
    const stock::LabelStock* avery = stock::findStock(catalogue, "Avery 5160");
    ASSERT_NE(avery, nullptr);
    const Outcome outcome = run({.rigFile = rigFile,
        .labelsPdf = dir.path() / "labels.pdf",
        .patchSheet = dir.path() / "patch.pdf",
        .savedRig = dir.path() / "saved.csv",
        .order = rig::LabelOrder::Address,
        .stock = *avery,
        .print = {.startLabel = 30},
        .paper = picture::PatchPaper::Letter});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    // Start at the last label: the second label goes to the next page.
    const tests::RenderedPdf labels = tests::readPdf(dir.path() / "labels.pdf");
    EXPECT_EQ(tests::pdfPageCount(labels.info), 2);
    EXPECT_NE(labels.text.find("ADR=1.001 Spot 001"), std::string::npos) << labels.text;
    EXPECT_NE(labels.text.find("ADR=2.001 Wash 002"), std::string::npos) << labels.text;
    const tests::RenderedPdf patch = tests::readPdf(dir.path() / "patch.pdf");
    EXPECT_EQ(tests::pdfPageCount(patch.info), 2);
    EXPECT_NE(patch.info.find("612 x 792"), std::string::npos);
    EXPECT_EQ(readFile(dir.path() / "saved.csv"), kClean);
}

// The same rig of two fixtures on universes 1 and 3, as each program writes it.
struct PatchFile {
    const char* name;
    std::string bytes;
    const char* report;  // what the import says on err
};

std::vector<PatchFile> patchFiles()
{
    const std::string gdtf = tests::zipArchive({{"description.xml",
        "<GDTF><FixtureType Name=\"Spot\"><DMXModes><DMXMode Name=\"Basic\"><DMXChannels>"
        "<DMXChannel Offset=\"1\"/><DMXChannel Offset=\"2,3\"/></DMXChannels></DMXMode></DMXModes>"
        "</FixtureType></GDTF>"}});
    const std::string scene = "<GeneralSceneDescription verMajor=\"1\" verMinor=\"6\"><Scene><Layers><Layer>"
                              "<ChildList><Fixture uuid=\"S\" name=\"Spot\"><GDTFSpec>Spot</GDTFSpec><GDTFMode>Basic</GDTFMode>"
                              "<FixtureID>1</FixtureID><Addresses><Address>1</Address></Addresses></Fixture>"
                              "<Fixture uuid=\"W\" name=\"Wash\"><GDTFSpec>Spot</GDTFSpec><GDTFMode>Basic</GDTFMode>"
                              "<FixtureID>2</FixtureID><Addresses><Address>3.1</Address></Addresses></Fixture>"
                              "</ChildList></Layer></Layers></Scene></GeneralSceneDescription>";
    return {
        {"show.qxw",
            "<!DOCTYPE Workspace><Workspace xmlns=\"http://www.qlcplus.org/Workspace\"><Engine>"
            "<Fixture><ID>1</ID><Name>Spot</Name><Model>Spot</Model><Universe>0</Universe><Address>0</Address>"
            "<Channels>3</Channels></Fixture>"
            "<Fixture><ID>2</ID><Name>Wash</Name><Model>Spot</Model><Universe>2</Universe><Address>0</Address>"
            "<Channels>3</Channels></Fixture></Engine></Workspace>",
            "The QLC+ workspace: 2 fixtures on universes 1, 3\n"},
        {"plot.xml",
            "<SLData><InstrumentData>"
            "<UID_1><UID>1</UID><Channel>1</Channel><Purpose>Spot</Purpose><Inst_Type>Spot</Inst_Type>"
            "<Universe>1</Universe><DMX_Address>1</DMX_Address><Num_Channels>3</Num_Channels></UID_1>"
            "<UID_2><UID>2</UID><Channel>2</Channel><Purpose>Wash</Purpose><Inst_Type>Spot</Inst_Type>"
            "<UniverseAddress>3/1</UniverseAddress><Num_Channels>3</Num_Channels></UID_2></InstrumentData></SLData>",
            "The Vectorworks data exchange file: 2 fixtures on universes 1, 3\n"},
        {"scene.mvr", tests::zipArchive({{"GeneralSceneDescription.xml", scene}, {"Spot.gdtf", gdtf}}),
            "The MVR scene: 2 fixtures on universes 1, 3\n"},
        {"patch.csv",
            "type,fid,cid,isMultipatch,stage,universe,address,universeAddress,fixtureName,fixtureType,fixtureMode\n"
            "Fixture,1,-,false,Stage,1,1,1.1,Spot,Spot,Basic\n"
            "Fixture,2,-,false,Stage,3,1,3.1,Wash,Spot,Basic\n",
            ""},
    };
}

TEST(RigCommand, importsEveryPatchFormatThenChecksAndWritesLabelsAndPatchSheet)
{
    const stock::Catalogue catalogue = stock::loadCatalogue();
    const stock::LabelStock* avery = stock::findStock(catalogue, "Avery 5160");
    ASSERT_NE(avery, nullptr);
    for (const PatchFile& file : patchFiles()) {
        SCOPED_TRACE(file.name);
        tests::TempDir dir;
        const std::filesystem::path path = dir.path() / file.name;
        writeFile(path, file.bytes);
        const Outcome outcome = run({.rigFile = path,
            .check = true,
            .labelsPdf = dir.path() / "labels.pdf",
            .patchSheet = dir.path() / "patch.pdf",
            .stock = *avery});
        EXPECT_EQ(outcome.exitCode, 0) << outcome.out;
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(outcome.err, file.report[0] ? path.string() + ": " + file.report : "");
        const tests::RenderedPdf labels = tests::readPdf(dir.path() / "labels.pdf");
        EXPECT_EQ(tests::pdfPageCount(labels.info), 1);
        EXPECT_NE(labels.text.find("ADR=1.001"), std::string::npos) << labels.text;
        EXPECT_NE(labels.text.find("ADR=3.001"), std::string::npos) << labels.text;
        // One page a universe.
        EXPECT_EQ(tests::pdfPageCount(tests::readPdf(dir.path() / "patch.pdf").info), 2);
        EXPECT_EQ(readFile(path), file.bytes);
    }
}

TEST(RigCommand, unreadableRigOrFailedWriteExitsOneWithItsMessage)
{
    tests::TempDir dir;
    const std::filesystem::path missing = dir.path() / "missing.csv";
    const Outcome unread = run({.rigFile = missing, .check = true});
    EXPECT_EQ(unread.exitCode, 1);
    EXPECT_EQ(
        unread.err, "Tessarund: Cannot read the rig file \"" + missing.string() + "\". No such file or directory\n");
    EXPECT_EQ(unread.out, "");

    const std::filesystem::path noAddress = dir.path() / "names.csv";
    writeFile(noAddress, "Name\nSpot\n");
    EXPECT_EQ(run({.rigFile = noAddress}).exitCode, 1);

    const std::filesystem::path rigFile = dir.path() / "show.csv";
    writeFile(rigFile, kClean);
    const std::filesystem::path nowhere = dir.path() / "no" / "patch.pdf";
    const Outcome unwritten = run({.rigFile = rigFile, .patchSheet = nowhere});
    EXPECT_EQ(unwritten.exitCode, 1);
    EXPECT_EQ(unwritten.err, "Cannot create file \"" + nowhere.string() + "\". No such file or directory.\n");
    const Outcome unsaved = run({.rigFile = rigFile, .savedRig = dir.path() / "no" / "rig.csv"});
    EXPECT_EQ(unsaved.exitCode, 1);
    EXPECT_NE(unsaved.err.find("Cannot save the rig file"), std::string::npos);
}

}  // namespace

namespace {

// A workspace saved into itself changes nothing and says so; a rig file
// saved as .qxw or .MVR becomes a new workspace or scene, as the readers see.
TEST(RigCommand, saveRigWritesAWorkspaceOrSceneByItsExtensionAndIntoTheFileItRead)
{
    tests::TempDir dir;
    const std::string workspace = "<?xml version=\"1.0\"?>\n<!DOCTYPE Workspace>\n<Workspace><Engine>\n"
                                  " <Fixture><ID>3</ID><Name>Par</Name><Universe>0</Universe><Address>9</Address>"
                                  "<Channels>3</Channels></Fixture>\n <Function ID=\"0\" Type=\"Scene\" Name=\"Look\"/>\n"
                                  "</Engine></Workspace>\n";
    const std::filesystem::path show = dir.path() / "show.qxw";
    writeFile(show, workspace);
    const Outcome same = run({.rigFile = show, .savedRig = show});
    EXPECT_EQ(same.exitCode, 0);
    EXPECT_EQ(readFile(show), workspace);
    EXPECT_TRUE(same.err.ends_with("Saved into \"show.qxw\": no fixture changed.\n")) << same.err;

    const std::filesystem::path rig = dir.path() / "rig.csv";
    writeFile(rig, kClean);
    for (const char* name : {"new.qxw", "new.MVR"}) {
        SCOPED_TRACE(name);
        const Outcome written = run({.rigFile = rig, .savedRig = dir.path() / name});
        EXPECT_EQ(written.exitCode, 0) << written.err;
        EXPECT_TRUE(written.err.starts_with("Saved into \"" + std::string(name) + "\": 2 fixtures added.")) << written.err;
        const rig::PatchImport again = rig::readPatchFile(dir.path() / name);
        EXPECT_EQ(again.format, std::string(name) == "new.qxw" ? "QLC+ workspace" : "MVR scene");
        ASSERT_EQ(again.rig.fixtures.size(), 2u);
        EXPECT_EQ(again.rig.fixtures[1].name, "Wash");
        EXPECT_EQ(again.rig.fixtures[1].universe, 2);
    }
}

}  // namespace
