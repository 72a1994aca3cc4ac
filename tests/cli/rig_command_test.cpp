/*
 * Runs the rig command on rig files written into temporary folders and checks its exit code, both
 * streams and the files it writes. The cases cover check reports, footprints filled in from
 * fixture definitions, label and patch sheet PDFs read back as text, each patch format it imports,
 * and failed reads and writes. run() keeps the exit code and streams of one call, and each test
 * builds a RigCommand with designated initializers, setting only the outputs it needs. Saved rig
 * files are compared byte for byte with what the test wrote.
 */
#include "cli/rig_command.h"

#include "imports/patch_file.h"

#include "stock/catalogue.h"
#include "support/child_process.h"
#include "support/label_sheet_reading.h"
#include "support/temp_dir.h"
#include "support/zip_writer.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <set>
#include <sstream>

namespace {

using tests::readFile;
using tests::writeFile;

// Exit code and both captured streams of one run.
struct Outcome {
    int exitCode;
    std::string out;
    std::string err;
};

// Fresh streams for each call, so earlier runs never mix into the result.
Outcome run(const cli::RigCommand& command)
{
    std::ostringstream out;
    std::ostringstream err;
    const int exitCode = cli::runRigCommand(command, out, err);
    return {exitCode, out.str(), err.str()};
}

// Semicolon-separated, with a Gel column that the command does not read. Check reports that column
// on err, and a save keeps it.
const std::string kClean = "Fixture;Name;Universe;Address;Channels;Gel\n1;Spot;1;1;16;L201\n2;Wash;2;1;16;\n";
// Comma-separated, with only the columns the command reads.
const std::string kBare = "Fixture,Name,Universe,Address,Channels\n1,Spot,1,1,16\n2,Wash,2,1,16\n";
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
    // A clean file gives exit 0 and nothing on out; the note about the unread column goes to err,
    // after the path.
    EXPECT_EQ(ok.err, clean.string() + ": Column not read (kept on save): \"Gel\"\n");

    // The problems are printed on out, one per line. Only the unreadable line is repeated on err,
    // after the file's path.
    const Outcome bad = run({.rigFile = broken, .check = true});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_EQ(bad.out,
        "Line 4: address \"zz\" is not a DMX address (45, 2.045 or 2/45)\n"
        "Fixture 1 (row 3): address 600 is not within 1 to 512\n"
        "Fixtures 1 (row 1) and 2 share channel 1.016\n"
        "Fixture number 1 is used 2 times: rows 1 and 3\n");
    EXPECT_EQ(bad.err, broken.string() + ": Line 4: address \"zz\" is not a DMX address (45, 2.045 or 2/45)\n");

    // Without --check the problems do not decide the exit code.
    tests::TempDir out;
    // The save writes the original bytes back unchanged, the bad line and the clashes included.
    const Outcome saved = run({.rigFile = broken, .savedRig = out.path() / "again.csv"});
    EXPECT_EQ(saved.exitCode, 0);
    EXPECT_EQ(readFile(out.path() / "again.csv"), kProblems);
}

TEST(RigCommand, fillsUnknownFootprintsFromTheDefinitionsAndNamesThoseThatDisagree)
{
    tests::TempDir dir;
    const std::filesystem::path rigFile = dir.path() / "rig.csv";
    // Fixture 11 has no channel count, 12 gives 14 channels, and 13 has no maker and an unknown
    // type.
    writeFile(rigFile,
        "Fixture,Maker,Type,Address,Channels,Mode\n"
        "11,Acme,Beam 7,1,,Standard\n"
        "12,Acme,Beam 7,21,14,Extended\n"
        "13,,Unknown,41,,\n");
    const std::filesystem::path sheet = dir.path() / "patch.pdf";
    const std::filesystem::path again = dir.path() / "again.csv";
    // packageFixtures points at a definitions folder from the build; ownFixtures points at a
    // folder the test never creates.
    const Outcome outcome = run({.rigFile = rigFile,
        .check = true,
        .patchSheet = sheet,
        .savedRig = again,
        .packageFixtures = FIXTURES_DATA_DIR "/system",
        .ownFixtures = dir.path() / "Fixtures"});
    // The exit code of 1 comes from the disagreement alone. The filled-in footprint is only a note
    // on err.
    EXPECT_EQ(outcome.exitCode, 1);
    const std::string disagreement = "Fixture 12: 14 channels in the rig, 10 in Acme Beam 7 Extended Mode";
    EXPECT_EQ(outcome.out, disagreement + "\n");
    EXPECT_EQ(outcome.err,
        rigFile.string() + ": Fixture 11: footprint unknown: takes the 7 channels of Acme Beam 7 Standard\n");
    // The save fills in 7 for fixture 11, keeps 12's 14 against the definition's 10, and leaves 13
    // without channels.
    EXPECT_EQ(readFile(again),
        "Fixture,Maker,Type,Address,Channels,Mode\n"
        "11,Acme,Beam 7,1,7,Standard\n"
        "12,Acme,Beam 7,21,14,Extended\n"
        "13,,Unknown,41,,\n");
    // The disagreement is also printed on the patch sheet.
    EXPECT_NE(tests::readPdf(sheet).text.find(disagreement), std::string::npos);
}

TEST(RigCommand, aMissingDefinitionsFolderLeavesTheRigAsItIsAndSaysSo)
{
    tests::TempDir dir;
    const std::filesystem::path rigFile = dir.path() / "rig.csv";
    writeFile(rigFile, "Fixture,Maker,Type,Address,Channels,Mode\n11,Acme,Beam 7,1,,Standard\n");
    // A missing definitions folder is not counted as a problem: exit 0, nothing on out, and one
    // note on err naming the folder.
    const Outcome outcome
        = run({.rigFile = rigFile, .check = true, .packageFixtures = dir.path() / "none"});
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err,
        "Tessarund: No fixture definitions at " + (dir.path() / "none").string()
            + ": install Debian's qlcplus-data package for them\n");
}

TEST(RigCommand, writesLabelsPatchSheetAndRigFile)
{
    tests::TempDir dir;
    const std::filesystem::path rigFile = dir.path() / "show.csv";
    writeFile(rigFile, kClean);
    // The stock is found by name in the loaded catalogue; the assertion stops the test if it is
    // absent.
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
    // Labels that fill the label: the address, the fixture number and the name.
    EXPECT_TRUE(std::regex_search(labels.text, std::regex("1\\.001\\n(.*\\n)*Spot\\n"))) << labels.text;
    EXPECT_TRUE(std::regex_search(labels.text, std::regex("2\\.001\\n(.*\\n)*Wash\\n"))) << labels.text;
    const tests::RenderedPdf patch = tests::readPdf(dir.path() / "patch.pdf");
    EXPECT_EQ(tests::pdfPageCount(patch.info), 1);
    EXPECT_NE(patch.text.find("show.csv"), std::string::npos) << patch.text;
    // The page info gives 612 x 792, the size of Letter paper in points.
    EXPECT_NE(patch.info.find("612 x 792"), std::string::npos);
    // Saving an unchanged rig gives back the same bytes, semicolons and the Gel column included.
    EXPECT_EQ(readFile(dir.path() / "saved.csv"), kClean);
}

TEST(RigCommand, labelsNameEachFixtureLeftOutOnTheErrorStream)
{
    tests::TempDir dir;
    const std::filesystem::path rigFile = dir.path() / "show.csv";
    // 101 and 105 get labels; 105 does although it has 0 channels. 104 has address 0, 106 has
    // neither address nor channels, and 107 sits at 513, so these three get none.
    writeFile(rigFile,
        "Fixture,Name,Universe,Address,Channels\n101,,1,1,4\n104,,1,0,4\n105,Scroller,1,9,0\n106,Hazer,1,0,0\n"
        "107,,1,513,\n");
    const stock::Catalogue catalogue = stock::loadCatalogue();
    const Outcome outcome
        = run({.rigFile = rigFile,
            .labelsPdf = dir.path() / "labels.pdf",
            .layout = rig::LabelLayout::Tile,
            .stock = catalogue.stocks.front()});
    // Fixtures left without a label do not fail the run; they are only listed on err.
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.err,
        "2 labels; 3 fixtures have no label: 104, address 0; 106 \"Hazer\", needs no address; 107, address 513\n");
    const tests::RenderedPdf labels = tests::readPdf(dir.path() / "labels.pdf");
    // The tile layout writes the address as three digits, 9 as "009", then the name and the
    // fixture number.
    EXPECT_NE(labels.text.find("ADR=009 Scroller 105"), std::string::npos) << labels.text;
}

TEST(RigCommand, aRigWithoutFixturesOrLabelsWritesNothing)
{
    const stock::Catalogue catalogue = stock::loadCatalogue();
    struct Row {
        const char* name;
        std::string rig;
        const char* output;  // labels, patch or rig
        const char* err;
    };
    const std::string noFixtures = "Fixture,Address\n";
    const char* const nothing = "has no fixtures: there is nothing to print or save.\n";
    // Each row sets just one output. A rig with no fixtures fails for all three outputs, and a rig
    // whose only fixture has no address fails for labels.
    const Row rows[] = {
        {"labelsOfNoFixtures", noFixtures, "labels", nothing},
        {"patchSheetOfNoFixtures", noFixtures, "patch", nothing},
        {"rigOfNoFixtures", noFixtures, "rig", nothing},
        {"labelsOfFixturesWithoutAddress", "Fixture,Address\n7,0\n",
            "labels", "0 labels; 1 fixture has no label: 7, address 0\n"
                      "Tessarund: No fixture of the rig has a label: there is nothing to print.\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        tests::TempDir dir;
        const std::filesystem::path rigFile = dir.path() / "show.csv";
        writeFile(rigFile, row.rig);
        const std::filesystem::path output = dir.path() / "out";
        cli::RigCommand command{.rigFile = rigFile, .stock = catalogue.stocks.front()};
        const std::string which = row.output;
        (which == "labels" ? command.labelsPdf : which == "patch" ? command.patchSheet : command.savedRig) = output;
        const Outcome outcome = run(command);
        EXPECT_EQ(outcome.exitCode, 1);
        // ends_with is used because err may start with other text before the message checked here.
        EXPECT_TRUE(outcome.err.ends_with(row.err)) << outcome.err;
        // A refusal leaves no output file at all, not even an empty one.
        EXPECT_FALSE(std::filesystem::exists(output));
    }
}

// The same rig of two fixtures on universes 1 and 3, as each program writes it.
struct PatchFile {
    const char* name;
    std::string bytes;
    const char* report;  // what the import says on err
};

std::vector<PatchFile> patchFiles()
{
    // The fixture type is packed as a zip, which the scene refers to by GDTFSpec Spot and mode
    // Basic.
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
    // Each entry puts Spot at 1.001 and Wash at 3.001 in its own way. The workspace counts
    // universes and addresses from 0, so 0 and 2 stand for 1 and 3. The XML file gives Wash as the
    // pair "3/1", the scene as "3.1", and the CSV in separate universe and address columns.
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
            "Columns not read (kept on save): \"type\", \"cid\", \"isMultipatch\", \"stage\", "
            "\"universeAddress\"\n"},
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
        // On failure out is printed, since check problems would land there.
        EXPECT_EQ(outcome.exitCode, 0) << outcome.out;
        EXPECT_EQ(outcome.out, "");
        // An empty report would mean nothing is expected on err; otherwise err is the path, a
        // colon and the report.
        EXPECT_EQ(outcome.err, file.report[0] ? path.string() + ": " + file.report : "");
        const tests::RenderedPdf labels = tests::readPdf(dir.path() / "labels.pdf");
        EXPECT_EQ(tests::pdfPageCount(labels.info), 1);
        // Labels show universe and address as 1.001 and 3.001, so both universes were imported.
        EXPECT_NE(labels.text.find("1.001"), std::string::npos) << labels.text;
        EXPECT_NE(labels.text.find("3.001"), std::string::npos) << labels.text;
        // Both universes on one page, headed by the file's name.
        const tests::RenderedPdf patch = tests::readPdf(dir.path() / "patch.pdf");
        EXPECT_EQ(tests::pdfPageCount(patch.info), 1);
        EXPECT_NE(patch.text.find(file.name), std::string::npos) << patch.text;
        // Importing never changes the file it read.
        EXPECT_EQ(readFile(path), file.bytes);
    }
}

TEST(RigCommand, unreadableRigOrFailedWriteExitsOneWithItsMessage)
{
    tests::TempDir dir;
    const std::filesystem::path missing = dir.path() / "missing.csv";
    // A missing rig file gives exit 1, the path in quotes and the system's error text, and nothing
    // on out.
    const Outcome unread = run({.rigFile = missing, .check = true});
    EXPECT_EQ(unread.exitCode, 1);
    EXPECT_EQ(
        unread.err, "Tessarund: Cannot read the rig file \"" + missing.string() + "\". No such file or directory\n");
    EXPECT_EQ(unread.out, "");

    const std::filesystem::path fixtureType = dir.path() / "Spot.gdtf";
    // A GDTF archive given as the rig file is recognised and refused as a fixture type rather than
    // a scene.
    writeFile(fixtureType, tests::zipArchive({{"description.xml", "<GDTF><FixtureType Name=\"Spot\"/></GDTF>"}}));
    const Outcome gdtf = run({.rigFile = fixtureType, .check = true});
    EXPECT_EQ(gdtf.exitCode, 1);
    EXPECT_EQ(gdtf.err,
        "Tessarund: Cannot read the rig file \"" + fixtureType.string() + "\". a GDTF fixture type, not an MVR scene\n");

    const std::filesystem::path noAddress = dir.path() / "names.csv";
    writeFile(noAddress, "Name\nSpot\n");
    // A file with a name but no address column also ends in exit 1; its message is not checked
    // here.
    EXPECT_EQ(run({.rigFile = noAddress}).exitCode, 1);

}

// A labels PDF, a patch sheet or a rig file that cannot be written: the
// message names the file and the cause, and nothing is left behind.
TEST(RigCommand, failedWriteNamesTheFileAndTheCause)
{
    const stock::Catalogue catalogue = stock::loadCatalogue();
    const stock::LabelStock* avery = stock::findStock(catalogue, "Avery 5160");
    ASSERT_NE(avery, nullptr);
    struct Row {
        const char* name;
        // output puts the row's target path into the command; prepareChild runs in the child
        // before the command, for example to set a file size limit.
        std::function<void(cli::RigCommand&, const std::filesystem::path& out)> output;
        const char* file;  // under the row's folder
        std::function<void()> prepareChild;
        const char* message;  // after the file's name in quotes
    };
    // Labels also need a stock, so this setter sets both the path and the stock.
    const auto labels = [&](cli::RigCommand& c, const std::filesystem::path& out) {
        c.labelsPdf = out;
        c.stock = *avery;
    };
    const auto patch = [](cli::RigCommand& c, const std::filesystem::path& out) { c.patchSheet = out; };
    const auto saved = [](cli::RigCommand& c, const std::filesystem::path& out) { c.savedRig = out; };
    // A missing folder fails when the file is created. A size limit of 2048 bytes for the PDFs, or
    // 16 for the rig file, fails on write.
    const Row rows[] = {
        {"labels into a missing folder", labels, "no/labels.pdf", [] {}, "Cannot create file \"@\". No such file or directory."},
        {"patch sheet into a missing folder", patch, "no/patch.pdf", [] {}, "Cannot create file \"@\". No such file or directory."},
        {"labels past a file size limit", labels, "labels.pdf", [] { tests::limitFileSize(2048); },
            "Cannot write file \"@\". File too large."},
        {"patch sheet past a file size limit", patch, "patch.pdf", [] { tests::limitFileSize(2048); },
            "Cannot write file \"@\". File too large."},
        {"rig file past a file size limit", saved, "saved.csv", [] { tests::limitFileSize(16); },
            "Cannot save the rig file \"@\". File too large."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        tests::TempDir dir;
        const std::filesystem::path rigFile = dir.path() / "show.csv";
        writeFile(rigFile, kBare);
        const std::filesystem::path target = dir.path() / row.file;
        cli::RigCommand command{.rigFile = rigFile};
        row.output(command, target);
        // The command runs in a child process, so a size limit set there stays out of the test
        // process. The child hands back the exit code and err as one string.
        const std::string result = tests::runInChild(row.prepareChild, [&] {
            const Outcome outcome = run(command);
            return std::to_string(outcome.exitCode) + " " + outcome.err;
        });
        std::string message = row.message;
        // The '@' in the row's message is replaced by the full target path.
        message.replace(message.find('@'), 1, target.string());
        EXPECT_EQ(result, "1 " + message + "\n");
        // Only the rig file remains: the failed write leaves behind no output file, whole or
        // partial.
        EXPECT_EQ(tests::entries(dir.path()), std::set<std::string>{"show.csv"});
    }
}

}  // namespace

namespace {

// A workspace saved into itself changes nothing and says so; a rig file
// saved as .qxw or .MVR becomes a new workspace or scene, as the readers see.
TEST(RigCommand, saveRigWritesAWorkspaceOrSceneByItsExtensionAndIntoTheFileItRead)
{
    tests::TempDir dir;
    // The workspace holds a function besides the fixture, and saving it into itself must keep both
    // byte for byte.
    const std::string workspace = "<?xml version=\"1.0\"?>\n<!DOCTYPE Workspace>\n<Workspace><Engine>\n"
                                  " <Fixture><ID>3</ID><Name>Par</Name><Universe>0</Universe><Address>9</Address>"
                                  "<Channels>3</Channels></Fixture>\n <Function ID=\"0\" Type=\"Scene\" Name=\"Look\"/>\n"
                                  "</Engine></Workspace>\n";
    const std::filesystem::path show = dir.path() / "show.qxw";
    writeFile(show, workspace);
    // savedRig is the same path as rigFile.
    const Outcome same = run({.rigFile = show, .savedRig = show});
    EXPECT_EQ(same.exitCode, 0);
    EXPECT_EQ(readFile(show), workspace);
    // The message names the file by its name only, not its full path.
    EXPECT_TRUE(same.err.ends_with("Saved into \"show.qxw\": no fixture changed.\n")) << same.err;

    const std::filesystem::path rig = dir.path() / "rig.csv";
    writeFile(rig, kClean);
    // The extension picks the format whatever its case: upper-case .MVR still gives a scene.
    for (const char* name : {"new.qxw", "new.MVR"}) {
        SCOPED_TRACE(name);
        const Outcome written = run({.rigFile = rig, .savedRig = dir.path() / name});
        EXPECT_EQ(written.exitCode, 0) << written.err;
        // The leading newline shows that this line comes after other lines on err.
        EXPECT_NE(written.err.find("\nSaved into \"" + std::string(name) + "\": 2 fixtures added."), std::string::npos)
            << written.err;
        // The written file is read back with the patch file reader, so the test checks that the
        // import accepts what the save wrote.
        const rig::PatchImport again = rig::readPatchFile(dir.path() / name);
        EXPECT_EQ(again.format, std::string(name) == "new.qxw" ? "QLC+ workspace" : "MVR scene");
        ASSERT_EQ(again.rig.fixtures.size(), 2u);
        EXPECT_EQ(again.rig.fixtures[1].name, "Wash");
        // Wash is on universe 2 in kClean, and the written file keeps it there.
        EXPECT_EQ(again.rig.fixtures[1].universe, 2);
    }
}

}  // namespace
