/*
 * Tests the rig window end to end through the RigWindowTest fixture. This covers opening rig files
 * and QLC+ workspaces, editing the model's cells, the problems column, per-type colours, adding
 * and removing runs, saving, saving back into a workspace, the exports, the patch sheet and the
 * layout at a given size. Each test writes its input into the scratch folder, sets the fixture's
 * answers and clicks the window's buttons. It then reads back the model, the status line, the
 * files written and the texts of any error boxes. One test instead opens the main form and its Rig
 * button.
 */
#include "window/rig/rig_window.h"

#include "form_fixture.h"
#include "formats/zip_archive.h"
#include "formats/zip_writer.h"
#include "imports/patch_file.h"
#include "rig/rig_file.h"
#include "rig_window_fixture.h"
#include "support/label_sheet_reading.h"
#include "window/rig/fixture_search.h"
#include "window/rig/profile_dialog.h"
#include "window/rig/rig_model.h"
#include "window/rig/universe_bars.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QCursor>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <optional>

// The rig window driven on the offscreen platform, with its dialogs scripted.

namespace {

TEST_F(RigWindowTest, opensTheLastFileAndKeepsTheDataSectionByteForByte)
{
    // The [Data] section has odd spacing that a save must keep as written; the [Rig] LastFile
    // entry makes the window open show.csv when it is built.
    const std::string data = "[Data]\r\nStartDmx=25\r\n  EditNameBox = \"AD\" \r\n";
    tests::writeFile(path("show.csv"), kRigFile);
    tests::writeFile(path("Tessarund.ini"), data + "[Rig]\r\nLastFile=" + path("show.csv").string() + "\r\n");
    window::RigWindow& rig = makeWindow();
    // Fixture 3's address zz cannot be read, so two of the three rows become fixtures.
    EXPECT_EQ(rig.model().rig().fixtures.size(), 2u);
    EXPECT_TRUE(rig.status->text().contains("Line 4: address \"zz\" is not a DMX address"))
        << rig.status->text().toStdString();
    EXPECT_TRUE(rig.status->text().contains("Column not read (kept on save): \"Gel\"\n"))
        << rig.status->text().toStdString();
    // One plan entry per universe in use: Spot on 1 and Wash on 2 give two, and moving Wash to 1
    // in the next test leaves one.
    ASSERT_EQ(rig.bars->plan().size(), 2u);

    savePath = path("copy.csv");
    rig.saveAsButton->click();
    EXPECT_TRUE(errorBoxes.texts.empty());
    EXPECT_EQ(tests::readFile(path("copy.csv")), kRigFile);  // the unreadable row is kept too
    const std::string settings = tests::readFile(path("Tessarund.ini"));
    // The settings start with the unchanged [Data] text, and LastFile now names the copy.
    EXPECT_TRUE(settings.starts_with(data + "[Rig]\r\nLastFile=" + path("copy.csv").string() + "\r\n")) << settings;
}

TEST_F(RigWindowTest, editsInPlaceRefuseOutOfRangeWithAReasonAndShowProblemsOnTheirRows)
{
    tests::writeFile(path("show.csv"), kRigFile);
    window::RigWindow& rig = makeWindow();
    rig.openFile(path("show.csv"));
    window::RigModel& model = rig.model();
    const QModelIndex address = model.index(1, window::RigModel::Address);
    // 513 is past 512, so the edit is refused, the reason goes to the refusal label and the model
    // stays unmodified.
    EXPECT_FALSE(model.setData(address, "513", Qt::EditRole));
    EXPECT_EQ(rig.refusal->text(), "The address takes 45, 2.045 or 2/45, from 1 to 512, not \"513\"");
    EXPECT_EQ(model.data(address, Qt::DisplayRole).toInt(), 1);
    EXPECT_FALSE(model.modified());

    // Wash moves onto Spot's universe: both rows now show the shared channels.
    EXPECT_TRUE(model.setData(model.index(1, window::RigModel::Universe), "1", Qt::EditRole));
    EXPECT_TRUE(model.modified());
    // Spot at 1.001 with 16 channels covers 1 to 16 and Wash at 1.001 with 14 covers 1 to 14, so
    // they overlap on 1.001 to 1.014, shown on both rows.
    for (int row : {0, 1})
        EXPECT_EQ(model.data(model.index(row, window::RigModel::Problems), Qt::DisplayRole).toString(),
            "Fixtures 1 \"Spot\" and 2 \"Wash\" share channels 1.001 to 1.014");
    EXPECT_EQ(rig.bars->plan().size(), 1u);
    // G is not a hex digit, so the first colour is refused; the second is stored as the bytes
    // 0x10, 0x20, 0x30.
    EXPECT_FALSE(model.setData(model.index(0, window::RigModel::Colour), "#12345G", Qt::EditRole));
    EXPECT_TRUE(model.setData(model.index(0, window::RigModel::Colour), "#102030", Qt::EditRole));
    EXPECT_EQ(model.rig().fixtures[0].colour, (types::Rgb{0x10, 0x20, 0x30}));
}

TEST_F(RigWindowTest, profileColumnAndSavedProfilesRecheckTheRig)
{
    tests::writeFile(path("show.csv"), "Fixture,Type,Address\r\n1,Spot 575,512\r\n");
    // A profile file in the scratch folder with Switches out of range: the error shows in the
    // status line and the rig is still read.
    tests::writeFile(path("DipProfiles.ini"), "[Broken]\nSwitches=13\n");
    window::RigWindow& rig = makeWindow();
    rig.openFile(path("show.csv"));
    window::RigModel& model = rig.model();
    EXPECT_TRUE(rig.status->text().contains(
        QStringLiteral("Profiles file: line 2, [Broken] Switches: \"13\" is not a number from 1 to 12")))
        << rig.status->text().toStdString();
    const auto problems = [&] { return model.data(model.index(0, window::RigModel::Problems), Qt::DisplayRole); };
    EXPECT_EQ(problems().toString(), "");

    const QModelIndex profile = model.index(0, window::RigModel::Profile);
    // Spaces around the typed profile are trimmed, and the profile makes fixture 1 at address 512
    // a problem.
    EXPECT_TRUE(model.setData(profile, " 9-way 10 ON ", Qt::EditRole));
    EXPECT_EQ(model.data(profile, Qt::DisplayRole).toString(), "9-way 10 ON");
    EXPECT_EQ(problems().toString(), "Fixture 1: address 512 needs switch 10, which is fixed ON");
    // Clearing the cell lets the profile saved below for the fixture's type apply, which is what
    // turns the problem's ON into OFF.
    EXPECT_TRUE(model.setData(profile, "", Qt::EditRole));

    // A new profile the fixture's type takes, saved from the dialog.
    std::string started;
    // Records what the dialog starts with: the name, the address switches and the last Start from
    // entry. It then saves a profile named Spot with switch 10 held OFF for type "spot 575", which
    // here matches the fixture's "Spot 575" despite the case.
    profileDialog = [&](window::ProfileDialog& dialog) {
        started = dialog.name->text().toStdString() + "|" + dialog.addressSwitches->text().toStdString() + "|"
            + dialog.startFrom->itemText(dialog.startFrom->count() - 1).toStdString();
        dialog.name->setText(QStringLiteral("Spot"));
        dialog.addressSwitches->clear();
        dialog.heldSwitches->setPlainText(QStringLiteral("Fixed.10=OFF: DMX"));
        dialog.fixtureTypes->setText(QStringLiteral("spot 575"));
        dialog.save();
        return dialog.result();
    };
    rig.table->selectRow(0);
    rig.profilesButton->click();
    EXPECT_EQ(started, "|1-10|12-way by mode");  // the fixture's built-in profile as a new one; the profiles in force
    EXPECT_EQ(problems().toString(), "Fixture 1: address 512 needs switch 10, which is fixed OFF");
    EXPECT_TRUE(tests::readFile(path("DipProfiles.ini")).ends_with("Types=\"spot 575\"\nOn=\"ON\"\n"));
    EXPECT_EQ(errorBoxes.texts, std::vector<std::string>{});
}

// Each type's colour from its name: FNV-1a of the name in lower case, modulo
// 8, past the sheet's four colours (worked out apart from the program).
const types::Rgb kMac{160, 80, 0};    // 3970106408 % 8 = 0
const types::Rgb kAura{160, 0, 72};   // 2016440350 % 8 = 6
const types::Rgb kDimmer{112, 96, 0};  // 794270539 % 8 = 3

TEST_F(RigWindowTest, theTableShowsEachFixturesViewAndATypeKeepsItsColourThroughSortsAndEdits)
{
    tests::writeFile(path("show.csv"), "Fixture,Type,Universe,Address,Channels\r\n1,Mac,1,1,4\r\n2,Aura,1,5,0\r\n"
                                       "3,Mac,1,0,0\r\n4,Dimmer,1,5,\r\n5,Aura,1,513,1\r\n6,Aura,1,513,1\r\n");
    window::RigWindow& rig = makeWindow();
    rig.openFile(path("show.csv"));
    // The table's rows, sorted or not.
    QAbstractItemModel& model = *rig.table->model();
    const auto cell = [&](int row, int column, int role = Qt::DisplayRole) {
        return model.data(model.index(row, column), role);
    };
    // Turns the decoration colour of the Colour cell back into an Rgb for comparison with the
    // constants above.
    const auto colourOf = [&](int row) {
        const QColor c = cell(row, window::RigModel::Colour, Qt::DecorationRole).value<QColor>();
        return types::Rgb{static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
            static_cast<std::uint8_t>(c.blue())};
    };
    // Footprint 0 with an address takes it; without one it needs none; out of range shares nothing.
    const std::vector<std::string> problems = {"", "Fixtures 2 and 4 share channel 1.005",
        "Fixture 3 has no channels: it needs no address", "Fixtures 2 and 4 share channel 1.005",
        "Fixture 5: address 513 is not within 1 to 512", "Fixture 6: address 513 is not within 1 to 512"};
    // Fixtures 2 and 4 both sit at 1.005 and each takes that one channel; fixture 1 at 1.001 with
    // 4 channels ends at 1.004 and touches neither.
    for (int row = 0; row < 6; ++row)
        EXPECT_EQ(cell(row, window::RigModel::Problems).toString().toStdString(),
            problems[static_cast<std::size_t>(row)])
            << row;
    const std::vector<types::Rgb> colours = {kMac, kAura, kMac, kDimmer, kAura, kAura};
    for (int row = 0; row < 6; ++row)
        EXPECT_EQ(colourOf(row), colours[static_cast<std::size_t>(row)]) << row;

    // Sorted by type the rows read Aura, Aura, Aura, Dimmer, Mac, Mac, and each row keeps its
    // type's colour.
    rig.table->sortByColumn(window::RigModel::Type, Qt::AscendingOrder);
    ASSERT_EQ(cell(0, window::RigModel::Type).toString(), "Aura");
    for (int row = 0; row < 6; ++row) {
        const std::string type = cell(row, window::RigModel::Type).toString().toStdString();
        EXPECT_EQ(colourOf(row), type == "Mac" ? kMac : type == "Aura" ? kAura : kDimmer) << row;
    }
    // Another fixture's new type recolours only that fixture.
    ASSERT_EQ(cell(3, window::RigModel::Type).toString(), "Dimmer");
    // Spot sorts after Mac, so the edited fixture moves to row 5 and the Macs to rows 3 and 4;
    // Spot's own colour is {96, 0, 0}.
    EXPECT_TRUE(model.setData(model.index(3, window::RigModel::Type), "Spot", Qt::EditRole));
    // The sorted table moves the edited fixture to its place: colours are checked by type.
    const auto expectColours = [&](types::Rgb mac) {
        for (int row = 0; row < 6; ++row) {
            const std::string type = cell(row, window::RigModel::Type).toString().toStdString();
            const types::Rgb expected = type == "Mac" ? mac : type == "Aura" ? kAura : types::Rgb{96, 0, 0};
            EXPECT_EQ(colourOf(row), expected)
                << row << " " << type;
        }
    };
    expectColours(kMac);

    // A colour chosen for a type from the window is kept beside the settings.
    typeColour = types::Rgb{0x12, 0x34, 0x56};
    // Row 4 is still a Mac after the edit above moved Spot past it.
    ASSERT_EQ(cell(4, window::RigModel::Type).toString(), "Mac");
    rig.table->selectRow(4);
    rig.typeColourButton->click();
    EXPECT_EQ(askedColours, std::vector<std::string>{"Mac"});
    EXPECT_EQ(offeredColour, kMac);
    expectColours(*typeColour);
    EXPECT_EQ(tests::readFile(path("TypeColours.ini")), "[Type colours]\nMac=#123456\n");
    EXPECT_EQ(errorBoxes.texts, std::vector<std::string>{});
    // makeWindow destroys rig, which is not used again; the new window, unsorted, shows fixture 1,
    // a Mac, in the colour read back from TypeColours.ini.
    window::RigWindow& again = makeWindow();
    again.openFile(path("show.csv"));
    EXPECT_EQ(again.model().data(again.model().index(0, window::RigModel::Colour), Qt::DecorationRole).value<QColor>(),
        QColor(0x12, 0x34, 0x56));
}

TEST_F(RigWindowTest, addThisRunSortRemoveAndSave)
{
    window::RigWindow& rig = makeWindow();
    // The default universe 3 gives pumps 10, 11 and 12 at 3.001, 3.003 and 3.005.
    rig.addRunButton->click();
    ASSERT_EQ(rig.model().rowCount(), 3);
    const rig::Fixture& last = rig.model().rig().fixtures[2];
    EXPECT_EQ(last.universe, 3);
    EXPECT_EQ(last.address, 5);
    EXPECT_EQ(last.number, "12");
    EXPECT_EQ(last.type, "Pump");
    EXPECT_EQ(last.footprint, 2);

    // The second run, on universe 1, numbers on from 13.
    universe = 1;
    rig.addRunButton->click();
    rig.table->sortByColumn(window::RigModel::Address, Qt::AscendingOrder);
    std::vector<int> universes;
    for (const rig::Fixture& f : rig.model().rig().fixtures)
        universes.push_back(f.universe);
    EXPECT_EQ(universes, (std::vector<int>{3, 3, 3, 1, 1, 1}));  // the rig keeps its order

    rig.table->selectRow(0);  // the first row as sorted: fixture 13 at 1.001
    // Removing fixture 13, the fourth in the rig, moves 14 into index 3.
    rig.removeButton->click();
    EXPECT_EQ(rig.model().rowCount(), 5);
    EXPECT_EQ(rig.model().rig().fixtures[3].number, "14");

    savePath = path("new.csv");
    rig.saveButton->click();  // no file yet: Save asks where
    EXPECT_FALSE(rig.model().modified());
    const rig::ReadRig saved = rig::parseRigFile(tests::readFile(path("new.csv")));
    ASSERT_EQ(saved.rig.fixtures.size(), 5u);
    EXPECT_EQ(saved.rig.fixtures[0].address, 1);  // fixture 10, first in the rig
    // The colour saved is the typeColor the run carried.
    EXPECT_EQ(saved.rig.fixtures[0].colour, (types::Rgb{0, 0, 128}));
}

TEST_F(RigWindowTest, unsavedChangesAreAskedAboutOnClose)
{
    window::RigWindow& rig = makeWindow();
    rig.show();
    EXPECT_TRUE(rig.close());  // nothing changed: no question
    EXPECT_EQ(questions, 0);
    rig.show();
    rig.addRunButton->click();
    // Cancel keeps the window; Save with the save dialog cancelled keeps it too; Save with a path
    // writes kept.csv and closes, which makes three questions.
    answer = window::UnsavedAnswer::Cancel;
    EXPECT_FALSE(rig.close());
    EXPECT_TRUE(rig.isVisible());
    answer = window::UnsavedAnswer::Save;
    savePath = std::nullopt;  // the save dialog cancelled: the window stays
    EXPECT_FALSE(rig.close());
    savePath = path("kept.csv");
    EXPECT_TRUE(rig.close());
    EXPECT_TRUE(std::filesystem::exists(path("kept.csv")));
    EXPECT_EQ(questions, 3);
}

TEST_F(RigWindowTest, patchSheetAndUnreadableFileEndInTheErrorBox)
{
    window::RigWindow& rig = makeWindow();
    rig.addRunButton->click();
    // The added run gives the patch sheet three fixtures, which fit on one page.
    pdfPath = path("patch.pdf");
    rig.patchSheetButton->click();
    EXPECT_EQ(tests::pdfPageCount(tests::readPdf(path("patch.pdf")).info), 1);

    openPath = path("missing.csv");
    // The added run leaves the rig modified; with Discard the open goes on and fails on the
    // missing file.
    answer = window::UnsavedAnswer::Discard;
    rig.openButton->click();
    ASSERT_EQ(errorBoxes.texts.size(), 1u);
    EXPECT_EQ(errorBoxes.texts[0],
        "Cannot read the rig file \"" + path("missing.csv").string() + "\". No such file or directory.");
    EXPECT_EQ(rig.model().rowCount(), 3);  // the rig as it was
}

TEST_F(RigWindowTest, opensAPatchFromAnotherProgramAsARigNotYetSaved)
{
    // Fixture 5 has universe 0 and no address, and is left out with an entry in the status line.
    const std::string workspace
        = "<!DOCTYPE Workspace><Workspace><Engine>"
          "<Fixture><ID>4</ID><Name>Spot</Name><Model>Mac</Model><Universe>1</Universe><Address>9</Address>"
          "<Channels>16</Channels></Fixture>"
          "<Fixture><ID>5</ID><Name>Spare</Name><Universe>0</Universe></Fixture></Engine></Workspace>";
    tests::writeFile(path("show.qxw"), workspace);
    window::RigWindow& rig = makeWindow();
    openPath = path("show.qxw");
    // The Open button asks chooseOpenPath, which returns openPath.
    rig.openButton->click();
    EXPECT_TRUE(errorBoxes.texts.empty());
    ASSERT_EQ(rig.model().rowCount(), 1);
    // Universe 1 and address 9 in the workspace show as universe 2 and address 10, one more than
    // stored; the save-back test below writes address 100 back as 99.
    EXPECT_EQ(rig.model().rig().fixtures[0].universe, 2);
    EXPECT_EQ(rig.model().rig().fixtures[0].address, 10);
    const std::string status = rig.status->text().toStdString();
    EXPECT_NE(status.find("The QLC+ workspace: 1 fixture on universe 2"), std::string::npos) << status;
    EXPECT_NE(status.find("line 1: fixture 5 \"Spare\": no universe or address"), std::string::npos) << status;
    EXPECT_FALSE(rig.model().modified());  // the rig is the workspace's
    EXPECT_EQ(rig.windowTitle(), "Rig - show.qxw");

    rig.saveButton->click();  // asks before it saves into the workspace; here the answer is no
    ASSERT_EQ(saveBackQuestions.size(), 1u);
    EXPECT_EQ(saveBackQuestions[0].question, "Save the rig into \"show.qxw\"?\nNo fixture changed.");
    // saveBack is false by default, so the workspace is left byte for byte as written.
    EXPECT_EQ(tests::readFile(path("show.qxw")), workspace);

    savePath = path("show.csv");
    rig.saveAsButton->click();
    // Save As into a CSV leaves the workspace untouched and writes its one fixture.
    EXPECT_EQ(tests::readFile(path("show.qxw")), workspace);
    EXPECT_EQ(rig::parseRigFile(tests::readFile(path("show.csv"))).rig.fixtures.size(), 1u);
}

// A fixture moved in the table and one added are saved into the workspace
// after the question names them; a workspace another program then saved is
// asked about with a warning; the exports write new files beside it.
TEST_F(RigWindowTest, savesBackIntoTheWorkspaceAfterAskingAndExportsNewFiles)
{
    const std::string workspace = "<!DOCTYPE Workspace>\n<Workspace>\n <Engine>\n  <Fixture>\n   <ID>4</ID>\n"
                                  "   <Name>Spot</Name>\n   <Universe>1</Universe>\n   <Address>9</Address>\n"
                                  "   <Channels>16</Channels>\n  </Fixture>\n </Engine>\n</Workspace>\n";
    tests::writeFile(path("show.qxw"), workspace);
    openPath = path("show.qxw");
    window::RigWindow& rig = makeWindow();
    rig.openButton->click();
    // Address 100 in the table becomes 99 in the file, one less, as 9 in the file showed as 10.
    ASSERT_TRUE(rig.model().setData(rig.model().index(0, window::RigModel::Address), 100, Qt::EditRole));
    rig.addRunButton->click();  // three pumps on universe 3
    ASSERT_EQ(rig.model().rowCount(), 4);
    EXPECT_TRUE(rig.model().modified());

    saveBack = true;
    rig.saveButton->click();
    EXPECT_TRUE(errorBoxes.texts.empty());
    ASSERT_EQ(saveBackQuestions.size(), 1u);
    // 1 fixture moved counts Spot's address edit, and 3 added counts the run's pumps.
    EXPECT_EQ(saveBackQuestions[0].question, "Save the rig into \"show.qxw\"?\n1 fixture moved, 3 added.");
    EXPECT_FALSE(saveBackQuestions[0].warning);
    EXPECT_FALSE(rig.model().modified());
    const std::string saved = tests::readFile(path("show.qxw"));
    // Everything before Channels is kept as written except the address line.
    EXPECT_EQ(saved.substr(0, saved.find("   <Channels>")),
        "<!DOCTYPE Workspace>\n<Workspace>\n <Engine>\n  <Fixture>\n   <ID>4</ID>\n"
        "   <Name>Spot</Name>\n   <Universe>1</Universe>\n   <Address>99</Address>\n");
    EXPECT_EQ(rig::readPatchFile(path("show.qxw")).rig.fixtures.size(), 4u);

    // Another program saves the workspace: the next save warns, and "no" leaves it.
    const std::string theirs = saved + "<!-- theirs -->\n";
    tests::writeFile(path("show.qxw"), theirs);
    // A further edit, so that there is something to save.
    ASSERT_TRUE(rig.model().setData(rig.model().index(0, window::RigModel::Address), 101, Qt::EditRole));
    saveBack = false;
    rig.saveButton->click();
    ASSERT_EQ(saveBackQuestions.size(), 2u);
    EXPECT_TRUE(saveBackQuestions[1].warning);
    EXPECT_TRUE(saveBackQuestions[1].question.starts_with("\"show.qxw\" has changed on disk since the rig was read"))
        << saveBackQuestions[1].question;
    // Declining the warned save leaves their file as it is and keeps the rig modified.
    EXPECT_EQ(tests::readFile(path("show.qxw")), theirs);
    EXPECT_TRUE(rig.model().modified());

    exportPath = path("copy.mvr");
    rig.exportMvrAction->trigger();
    exportPath = path("copy.qxw");
    rig.exportQlcAction->trigger();
    EXPECT_TRUE(errorBoxes.texts.empty());
    // Each export dialog proposes the workspace's name with its own extension.
    EXPECT_EQ(proposedExports, (std::vector<std::filesystem::path>{path("show.mvr"), path("show.qxw")}));
    EXPECT_EQ(rig::readPatchFile(path("copy.mvr")).rig.fixtures.size(), 4u);
    // The exports take the rig as edited, including the unsaved address 101, and the status counts
    // all four fixtures as added to the new file.
    EXPECT_EQ(rig::readPatchFile(path("copy.qxw")).rig.fixtures[0].address, 101);
    EXPECT_NE(rig.status->text().indexOf("Saved into \"copy.qxw\": 4 fixtures added."), -1) << rig.status->text().toStdString();
}

// The pumps "Add this run" adds are known to the user's own definitions as a
// QLC+ definition and as a GDTF file: saved back into the workspace they are
// named by the QLC+ one, and the exported scene carries the GDTF file.
TEST_F(RigWindowTest, theSaveBackAndTheExportsNameTheLibrarysDefinitions)
{
    // A GDTF file for Pump built in memory; it is read back byte for byte from the exported scene.
    const std::string gdtf = formats::zipArchiveBytes({{"description.xml",
        "<GDTF DataVersion=\"1.2\"><FixtureType Name=\"Pump\" Manufacturer=\"Pumps Inc\"><DMXModes>"
        "<DMXMode Name=\"Mode 1\"><DMXChannels><DMXChannel Offset=\"1\"/><DMXChannel Offset=\"2\"/></DMXChannels>"
        "</DMXMode></DMXModes></FixtureType></GDTF>"}});
    // The Fixtures folder in the scratch folder holds the user's definitions: a GDTF file and a
    // QLC+ definition for the same Pumps Inc Pump.
    std::filesystem::create_directory(path("Fixtures"));
    tests::writeFile(path("Fixtures") / "Pump.gdtf", gdtf);
    tests::writeFile(path("Fixtures") / "pump.qxf",
        "<FixtureDefinition><Manufacturer>Pumps Inc</Manufacturer><Model>Pump</Model><Type>Hazer</Type>"
        "<Channel Name=\"Fan\"/><Channel Name=\"Output\"/>"
        "<Mode Name=\"Mode 1\"><Channel Number=\"0\">Fan</Channel><Channel Number=\"1\">Output</Channel></Mode>"
        "</FixtureDefinition>");
    tests::writeFile(path("show.qxw"),
        "<!DOCTYPE Workspace>\n<Workspace>\n <Engine>\n  <Fixture>\n   <ID>4</ID>\n   <Name>Spot</Name>\n"
        "   <Universe>1</Universe>\n   <Address>9</Address>\n   <Channels>16</Channels>\n  </Fixture>\n"
        " </Engine>\n</Workspace>\n");
    openPath = path("show.qxw");
    window::RigWindow& rig = makeWindow();
    rig.openButton->click();
    rig.addRunButton->click();  // three pumps on universe 3
    ASSERT_EQ(rig.model().rowCount(), 4);
    saveBack = true;
    rig.saveButton->click();
    exportPath = path("copy.mvr");
    rig.exportMvrAction->trigger();
    EXPECT_TRUE(errorBoxes.texts.empty());

    const std::string saved = tests::readFile(path("show.qxw"));
    std::size_t named = 0;
    // Each find starts one past the last match, counting the three pumps written with the QLC+
    // definition's maker, model and mode.
    for (std::size_t at = 0; (at = saved.find("<Manufacturer>Pumps Inc</Manufacturer>\n   <Model>Pump</Model>\n"
                                              "   <Mode>Mode 1</Mode>", at)) != std::string::npos; ++at)
        ++named;
    EXPECT_EQ(named, 3u) << saved;

    formats::UnpackBudget budget;
    const std::string scene = tests::readFile(path("copy.mvr"));
    formats::ZipArchive archive = formats::ZipArchive::openBytes(scene, "the scene", budget);
    // The scene carries the library's GDTF file unchanged.
    ASSERT_TRUE(archive.contains("Pump.gdtf"));
    EXPECT_EQ(archive.read("Pump.gdtf"), gdtf);
    const rig::Rig back = rig::readPatchFile(path("copy.mvr")).rig;
    ASSERT_EQ(back.fixtures.size(), 4u);
    // fixtures[1] is the first pump, after the workspace's Spot.
    EXPECT_EQ(back.fixtures[1].mode, "Mode 1");
    EXPECT_EQ(back.fixtures[1].footprint, 2);  // from the GDTF file
    const std::string status = rig.status->text().toStdString();
    // The status reports a type with no GDTF file in the scene, the rig's source or the library.
    EXPECT_NE(status.find(": no GDTF file, the rig was not read from an MVR scene and the fixture library holds none"),
        std::string::npos)
        << status;
}

// An export that names sixty types it has no GDTF file of: the status line
// keeps every line within reach and leaves the table its room.
TEST_F(RigWindowTest, aLongReportScrollsInTheStatusLineAndLeavesTheTableItsRoom)
{
    std::string rigFile = "Fixture,Type,Universe,Address,Channels\n";
    // Sixty one-channel fixtures, each of its own type, so the MVR export reports sixty types
    // without a GDTF file.
    for (int i = 1; i <= 60; ++i)
        rigFile += std::to_string(i) + ",Type " + std::to_string(i) + ",1," + std::to_string(i) + ",1\n";
    tests::writeFile(path("show.csv"), rigFile);
    window::RigWindow& rig = makeWindow();
    rig.openFile(path("show.csv"));
    // Shown at 1300 by 700, so the layout has a fixed room to share between the table and the
    // status line.
    rig.resize(1300, 700);
    rig.show();
    QTRY_VERIFY(rig.table->isVisible());
    // The table's height before the report, the baseline for the room it must keep.
    const int tableHeight = rig.table->height();

    exportPath = path("show.mvr");
    rig.exportMvrAction->trigger();
    EXPECT_TRUE(errorBoxes.texts.empty());
    EXPECT_NE(rig.status->text().indexOf("type \"Type 9\" (1 fixture): no GDTF file"), -1);
    // The layout settles on the next turn of the event loop.
    QTRY_VERIFY(rig.status->height() > 60 * rig.status->fontMetrics().lineSpacing());
    QApplication::processEvents();
    // The status label holds more than sixty lines, yet at most ten show at once; the table loses
    // at most those ten lines of height, and the window stays within 700 pixels.
    const int lines10 = 10 * rig.status->fontMetrics().lineSpacing();
    EXPECT_LE(rig.status->visibleRegion().boundingRect().height(), lines10);
    EXPECT_GE(rig.table->height(), tableHeight - lines10);
    EXPECT_LE(rig.height(), 700);
}

TEST_F(RigWindowTest, theButtonRowsFitAWindow1280PixelsWideWithNoButtonCutShort)
{
    window::RigWindow& rig = makeWindow();
    rig.resize(1280, 700);
    rig.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&rig));
    EXPECT_EQ(rig.width(), 1280);
    // Fourteen buttons; each must be at least as wide as its size hint at 1280 pixels.
    const std::vector<QPushButton*> row = {rig.openButton, rig.saveButton, rig.saveAsButton, rig.exportButton,
        rig.addRunButton, rig.removeButton, rig.undoButton, rig.redoButton, rig.printButton, rig.patchSheetButton,
        rig.rdmButton, rig.checkButton, rig.profilesButton, rig.typeColourButton};
    for (const QPushButton* button : row)
        EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
    // The two exports are the Export button's menu.
    ASSERT_NE(rig.exportButton->menu(), nullptr);
    QStringList exports;
    for (const QAction* action : rig.exportButton->menu()->actions())
        exports << action->text();
    EXPECT_EQ(exports, (QStringList{"Export as QLC+ workspace…", "Export as MVR…"}));
}

// Uses the main form's fixture instead of RigWindowTest.
class RigButtonTest : public FormFixture { };

TEST_F(RigButtonTest, theRigButtonHasItsHintAndHandAndOpensTheRigWindow)
{
    window::TFormMain& main = createForm();
    ASSERT_NE(main.SpeedButtonRig, nullptr);
    EXPECT_EQ(main.SpeedButtonRig->toolTip(), "Rig");
    EXPECT_EQ(main.SpeedButtonRig->cursor().shape(), Qt::PointingHandCursor);
    // No rig window exists until the button is first clicked.
    EXPECT_EQ(main.rigWindow, nullptr);
    main.SpeedButtonRig->click();
    ASSERT_NE(main.rigWindow, nullptr);
    EXPECT_TRUE(main.rigWindow->isVisible());
    main.SpeedButtonRig->click();  // the same window again
    EXPECT_TRUE(main.rigWindow->isVisible());
}

TEST_F(RigWindowTest, showsEachFixturesDefinitionAndFillsAndChecksFootprintsFromIt)
{
    packageFixtures = FIXTURES_DATA_DIR "/system";
    tests::writeFile(path("show.csv"),
        "Fixture,Type,Address,Channels,Mode\n1,Spot,1,16,\n2,Acme Beam 7,21,14,Extended\n3,Acme Beam 7,41,,Standard\n");
    window::RigWindow& rig = makeWindow();
    rig.openFile(path("show.csv"));
    window::RigModel& model = rig.model();
    const auto cell = [&](int row, int column) { return model.index(row, column).data().toString().toStdString(); };
    EXPECT_EQ(model.headerData(window::RigModel::Definition, Qt::Horizontal, Qt::DisplayRole).toString(), "Definition");
    EXPECT_EQ(cell(0, window::RigModel::Definition), "no definition of \"Spot\"");
    EXPECT_EQ(cell(1, window::RigModel::Definition), "Acme Beam 7, Extended Mode (10 ch)");
    EXPECT_EQ(cell(1, window::RigModel::Problems), "Fixture 2: 14 channels in the rig, 10 in Acme Beam 7 Extended Mode");
    // Fixture 3 had no channel count, so it takes the 7 of Acme Beam 7 Standard and the status
    // line says so.
    EXPECT_EQ(cell(2, window::RigModel::Channels), "7");
    EXPECT_TRUE(rig.status->text().contains("Fixture 3: footprint unknown: takes the 7 channels of Acme Beam 7 Standard"))
        << rig.status->text().toStdString();
}

// A definition chosen from a search is held without its channels; its page
// lists them all the same.
TEST_F(RigWindowTest, pagePerTypeAddsEachTypesChannelsToThePatchSheet)
{
    packageFixtures = FIXTURES_DATA_DIR "/system";
    tests::writeFile(path("show.csv"), "Fixture,Type,Address,Channels,Mode\n1,Spot,1,16,\n2,Spot,21,16,\n");
    window::RigWindow& rig = makeWindow();
    rig.openFile(path("show.csv"));
    // A search that finds one definition, chosen for row 1, fixture 2; the sheet is one page until
    // page per type is turned on.
    const std::vector<fixtures::Hit> hits = rig.model().library()->search("beam extended");
    ASSERT_EQ(hits.size(), 1u);
    rig.model().chooseDefinition(1, hits[0]);
    pdfPath = path("patch.pdf");
    rig.patchSheetButton->click();
    EXPECT_EQ(tests::pdfPageCount(tests::readPdf(path("patch.pdf")).info), 1);

    rig.typePagesBox->setChecked(true);
    rig.patchSheetButton->click();
    const tests::RenderedPdf pdf = tests::readPdf(path("patch.pdf"));
    ASSERT_EQ(tests::pdfPageCount(pdf.info), 3);
    const std::size_t type = pdf.text.find("Acme Beam 7, Extended Mode (10 ch)");
    const std::size_t without = pdf.text.find("Fixtures without a definition");
    ASSERT_NE(type, std::string::npos) << pdf.text;
    ASSERT_NE(without, std::string::npos) << pdf.text;
    // The type's page is the text between its heading and the list of fixtures without a
    // definition.
    const std::string typePage = pdf.text.substr(type, without - type);
    for (const char* line : {"1 fixture: 2", "1 Dimmer IntensityDimmer", "10 Zoom BeamZoomBigSmall"})
        EXPECT_NE(typePage.find(line), std::string::npos) << line << '\n' << typePage;
    EXPECT_NE(pdf.text.find("1 Spot no definition of \"Spot\"", without), std::string::npos) << pdf.text;

    // The choice is kept for the next window, and so is its clearing.
    window::RigWindow& next = makeWindow();
    EXPECT_TRUE(next.typePagesBox->isChecked());
    next.typePagesBox->setChecked(false);
    // makeWindow destroys the window before it, so the checkbox state comes from the saved
    // settings each time.
    EXPECT_FALSE(makeWindow().typePagesBox->isChecked());
}

TEST_F(RigWindowTest, theTypeCellSearchesTheLibraryAndChoosingSetsMakerTypeModeAndFootprint)
{
    packageFixtures = FIXTURES_DATA_DIR "/system";
    tests::writeFile(path("show.csv"), "Fixture,Type,Address,Channels\n1,Spot,1,16\n");
    window::RigWindow& rig = makeWindow();
    rig.openFile(path("show.csv"));
    rig.show();
    const QModelIndex type = rig.table->model()->index(0, window::RigModel::Type);
    rig.table->setCurrentIndex(type);
    // Opens the editor on the current Type cell; keyClicks then types into it, which shows the
    // library's matches.
    rig.table->edit(type);
    // The Type cell's editor must be a FixtureSearchEdit, or the cast gives null and the test
    // stops.
    auto* edit = dynamic_cast<window::FixtureSearchEdit*>(rig.table->indexWidget(type));
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, "beam");
    QAbstractItemView* popup = edit->search()->popup();
    QTRY_VERIFY(popup->isVisible());
    QStringList shown;
    for (int row = 0; row < popup->model()->rowCount(); ++row)
        shown << popup->model()->index(row, 0).data().toString();
    EXPECT_EQ(shown, (QStringList{"Acme Beam 7, Standard (7 ch)", "Acme Beam 7, Extended Mode (10 ch)"}));

    // The first Down selects the Standard entry and the second the Extended Mode one, which Return
    // picks.
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Return);
    // Choosing splits the entry into maker, type and mode, and takes the mode's 10 channels as the
    // footprint.
    const rig::Fixture& chosen = rig.model().rig().fixtures.at(0);
    EXPECT_EQ(chosen.maker, "Acme");
    EXPECT_EQ(chosen.type, "Beam 7");
    EXPECT_EQ(chosen.mode, "Extended Mode");
    EXPECT_EQ(chosen.footprint, 10);
    EXPECT_TRUE(rig.model().modified());
    EXPECT_EQ(rig.model().index(0, window::RigModel::Definition).data().toString(),
        "Acme Beam 7, Extended Mode (10 ch)");

    // A type typed by hand and not chosen is the type as it stands, without a
    // maker: Enter takes it while the list is open (the list has the keys)
    // and no entry is picked; a list entry the text begins is picked.
    rig.table->edit(type);
    edit = dynamic_cast<window::FixtureSearchEdit*>(rig.table->indexWidget(type));
    ASSERT_NE(edit, nullptr);
    edit->selectAll();
    QTest::keyClicks(edit, "Par 3");
    popup = edit->search()->popup();
    QTRY_VERIFY(popup->isVisible());
    // Return goes to the open popup with no entry selected, so the typed text is kept as the type.
    QTest::keyClick(popup, Qt::Key_Return);
    EXPECT_EQ(rig.model().rig().fixtures.at(0).type, "Par 3");
    EXPECT_EQ(rig.model().rig().fixtures.at(0).maker, "");
    // Without a maker the type is ambiguous between two makers in the library, so no definition is
    // chosen.
    EXPECT_EQ(rig.model().index(0, window::RigModel::Definition).data().toString(),
        "2 makers have a model \"Par 3\": give the maker");
}

}  // namespace
