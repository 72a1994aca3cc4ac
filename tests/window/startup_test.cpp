/*
 * Tests how TFormMain starts from a stored settings file and how it writes that file back when it
 * is destroyed. Each parameterised case writes settings, or none, creates the form through
 * FormFixture and checks the scroll bars, captions, name boxes, type colour, save dialog and
 * redraw count. The fixture tests destroy the form with form.reset(), which writes the settings.
 * They then read the file to check key order and kept content, round trips, name bytes, line
 * breaks, an installed layout and the error box shown when writing fails.
 */
#include "form_fixture.h"

#include "picture/sheet_composer.h"
#include "platform/check_box.h"
#include "platform/edit.h"
#include "platform/radio_group.h"
#include "platform/raster.h"
#include "platform/scroll_bar.h"
#include "sheet/label_plan.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <optional>

namespace {

// One start-up: optional settings text and what the form must show after createForm.
struct StartupCase {
    std::string name;
    std::optional<std::string> settings;  // no file when empty
    // -1 means no radio item is selected. The cases expect a stored -9 to give -1 and a stored 7
    // to give item 2.
    int typeIndex;
    // The cases expect a stored start of 900 to show as 512, a malformed or empty count to give 1,
    // hex 0x1E to give 30 and -0x1E to give 0.
    int start, length, count, firstNumber;
    std::string startCaption, lengthCaption, countCaption, firstCaption;
    std::string nameText;
    // The cases expect {96, 0, 0} for item 0 and {0, 96, 0} for item 2. They expect black when no
    // type is selected.
    types::Rgb typeColor;
    // The range ends at start + length × count. For example, 1 + 1 × 10 = 11 gives "Adr-001-011"
    // and 512 + 12 × 1 = 524 gives "Adr-512-524". The cases expect a type name before the dash
    // only when a type is selected.
    std::string automaticName;
    int redraws;  // RepaintAddrDMX runs during start-up
};

// Each start-up: handlers run exactly for the values that differ from the
// design state (S 1, L 1, N 10, P 10, Spot, "AD"), then the type is selected
// once more and the sheet drawn once more.
const StartupCase kCases[] = {
    {
        .name = "firstRun",
        .settings = std::nullopt,
        .typeIndex = 0,
        .start = 1,
        .length = 1,
        .count = 1,
        .firstNumber = 0,
        .startCaption = "Start A001",
        .lengthCaption = "Leng DMX 1",
        .countCaption = "Nombers 1",
        .firstCaption = "First 000",
        .nameText = "Spot",
        .typeColor = {96, 0, 0},
        .automaticName = "Spot-1Ch=Adr-001-002",
        .redraws = 5,
    },
    {
        .name = "valveStored",
        .settings = "[Data]\nrgTypeDMX=2\nStartDmx=1\nLengDMX=1\nNombers=10\nPrefics=10\nEditNameBox=AD\n",
        .typeIndex = 2,
        .start = 1,
        .length = 1,
        .count = 10,
        .firstNumber = 10,
        .startCaption = "Start A001",
        .lengthCaption = "Leng DMX 1",
        .countCaption = "Nombers 10",
        .firstCaption = "First 1",
        .nameText = "Valve",
        .typeColor = {0, 96, 0},
        .automaticName = "Valve-1Ch=Adr-001-011",
        .redraws = 5,
    },
    {
        .name = "noTypeKeepsStoredName",
        .settings = "[Data]\nrgTypeDMX=-1\nNombers=10\nPrefics=10\nEditNameBox=LongerThan8\n",
        .typeIndex = -1,
        .start = 1,
        .length = 1,
        .count = 10,
        .firstNumber = 10,
        .startCaption = "Start A001",
        .lengthCaption = "Leng DMX 1",
        .countCaption = "Nombers 10",
        .firstCaption = "First 1",
        .nameText = "LongerThan8",
        .typeColor = {0, 0, 0},
        .automaticName = "1Ch=Adr-001-011",
        .redraws = 2,
    },
    {
        .name = "typeBelowRangeIsNone",
        .settings = "[Data]\nrgTypeDMX=-9\nNombers=10\nPrefics=10\nEditNameBox=AD\n",
        .typeIndex = -1,
        .start = 1,
        .length = 1,
        .count = 10,
        .firstNumber = 10,
        .startCaption = "Start A001",
        .lengthCaption = "Leng DMX 1",
        .countCaption = "Nombers 10",
        .firstCaption = "First 1",
        .nameText = "AD",
        .typeColor = {0, 0, 0},
        .automaticName = "1Ch=Adr-001-011",
        .redraws = 1,
    },
    {
        .name = "typeAboveRangeIsValve",
        .settings = "[Data]\nrgTypeDMX=7\nNombers=10\nPrefics=10\nEditNameBox=Valve\n",
        .typeIndex = 2,
        .start = 1,
        .length = 1,
        .count = 10,
        .firstNumber = 10,
        .startCaption = "Start A001",
        .lengthCaption = "Leng DMX 1",
        .countCaption = "Nombers 10",
        .firstCaption = "First 1",
        .nameText = "Valve",
        .typeColor = {0, 96, 0},
        .automaticName = "Valve-1Ch=Adr-001-011",
        .redraws = 3,
    },
    {
        .name = "startClampedAndNumbersMalformed",
        .settings = "[Data]\nStartDmx=900\nLengDMX=12\nNombers=abc\nPrefics=0x1E\n",
        .typeIndex = 0,
        .start = 512,
        .length = 12,
        .count = 1,
        .firstNumber = 30,
        .startCaption = "Start ADR DMX 512",
        .lengthCaption = "Leng DMX 12",
        .countCaption = "Nombers 1",
        .firstCaption = "First 030",
        .nameText = "Spot",
        .typeColor = {96, 0, 0},
        .automaticName = "Spot-12Ch=Adr-512-524",
        .redraws = 7,
    },
    {
        .name = "emptyCountAndNegativeHex",
        .settings = "[Data]\nNombers=\nPrefics=-0x1E\nEditNameBox=Spot\n",
        .typeIndex = 0,
        .start = 1,
        .length = 1,
        .count = 1,
        .firstNumber = 0,
        .startCaption = "Start A001",
        .lengthCaption = "Leng DMX 1",
        .countCaption = "Nombers 1",
        .firstCaption = "First 000",
        .nameText = "Spot",
        .typeColor = {96, 0, 0},
        .automaticName = "Spot-1Ch=Adr-001-002",
        .redraws = 4,
    },
    {
        .name = "emptyNameWithNoType",
        .settings = "[Data]\nrgTypeDMX=-1\nNombers=10\nPrefics=10\nEditNameBox=\n",
        .typeIndex = -1,
        .start = 1,
        .length = 1,
        .count = 10,
        .firstNumber = 10,
        .startCaption = "Start A001",
        .lengthCaption = "Leng DMX 1",
        .countCaption = "Nombers 10",
        .firstCaption = "First 1",
        .nameText = "",
        .typeColor = {0, 0, 0},
        .automaticName = "1Ch=Adr-001-011",
        .redraws = 2,
    },
    {
        .name = "storedFileNameIsReplaced",
        .settings
        = "[data]\n  STARTDMX = 1 \nnombers=10\nPrefics=10\nFileName=/elsewhere/old.bmp\nEditNameBox=\"Spot\"\n",
        .typeIndex = 0,
        .start = 1,
        .length = 1,
        .count = 10,
        .firstNumber = 10,
        .startCaption = "Start A001",
        .lengthCaption = "Leng DMX 1",
        .countCaption = "Nombers 10",
        .firstCaption = "First 1",
        .nameText = "Spot",
        .typeColor = {96, 0, 0},
        .automaticName = "Spot-1Ch=Adr-001-011",
        .redraws = 2,
    },
};

// Lets gtest print a failing case by its name instead of its raw bytes.
void PrintTo(const StartupCase& c, std::ostream* out)
{
    *out << c.name;
}

class StartupTest : public FormFixture, public ::testing::WithParamInterface<StartupCase> { };

TEST_P(StartupTest, appliesStoredSettingsThroughTheControls)
{
    const StartupCase& c = GetParam();
    // With no settings text nothing is written, so the form starts as on a first run.
    if (c.settings)
        writeSettings(*c.settings);
    window::TFormMain& f = createForm();

    // The stored values are read back from the controls, not from TFormMain fields, so they must
    // have passed through the controls' setters.
    EXPECT_EQ(f.rgTypeDMX->itemIndex(), c.typeIndex);
    EXPECT_EQ(f.ScrollBarStartDmx->position(), c.start);
    EXPECT_EQ(f.ScrollBarLengDMX->position(), c.length);
    EXPECT_EQ(f.ScrollBarNombers->position(), c.count);
    EXPECT_EQ(f.ScrollBarPrefics->position(), c.firstNumber);
    EXPECT_EQ(f.LabelStartinADDR->text().toStdString(), c.startCaption);
    EXPECT_EQ(f.LabelLengDMX->text().toStdString(), c.lengthCaption);
    EXPECT_EQ(f.LabelNombers->text().toStdString(), c.countCaption);
    EXPECT_EQ(f.LabelPrefics->text().toStdString(), c.firstCaption);
    EXPECT_EQ(f.EditNameBox->text().toStdString(), c.nameText);
    EXPECT_EQ(f.EditNameBox->cursorPosition(), 0) << "a name is shown from its start";
    EXPECT_EQ(f.EditNameAvto->cursorPosition(), 0);
    EXPECT_EQ(f.TypeColor, c.typeColor);
    EXPECT_EQ(f.EditNameAvto->text().toStdString(), c.automaticName);
    // The save dialog's name is the automatic name joined to ProgramDir, which already ends in a
    // separator, and no extension is added.
    EXPECT_EQ(f.dlgSave->fileName(), f.ProgramDir + c.automaticName);
    EXPECT_EQ(f.dlgSave->initialDir(), f.ProgramDir);
    // redraws is counted by the fixture while the form is created.
    EXPECT_EQ(redraws, c.redraws);
    // No case stores Left or Top, so each form shows at the same position.
    EXPECT_EQ(f.pos(), QPoint(100, 100));
    EXPECT_TRUE(errorBoxes.texts.empty());
}

// The generator takes each case's name as its test name, so every name must be unique and made
// only of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Settings, StartupTest, ::testing::ValuesIn(kCases), [](const auto& info) { return info.param.name; });

TEST_F(FormFixture, programDirIsTheExecutablesDirectoryWithASeparator)
{
    window::TFormMain& f = createForm();
    // The trailing "/" is what lets file names be appended directly, as the startup cases do.
    EXPECT_EQ(f.ProgramDir, directory().string() + "/");
    EXPECT_EQ(f.DefaultPictureName, "First.bmp");
}

TEST_F(FormFixture, installedCopyUsesItsSettingsFileAndPicturesFolder)
{
    writeSettings("[Data]\nStartDmx=99\n");  // beside the executable, not to be read
    // Pointing the fixture at a settings file under a home folder makes createForm use that
    // layout. The file beside the executable must then be ignored, which is why the start position
    // below stays 1.
    settingsFile = directory() / "home" / ".config" / "Tessarund" / "Tessarund.ini";
    pictureFolder = directory() / "home" / "Pictures";
    const std::string pictures = pictureFolder.string() + "/";

    window::TFormMain& f = createForm();
    EXPECT_EQ(f.ProgramDir, directory().string() + "/");
    EXPECT_EQ(f.PictureDir, pictures);
    EXPECT_EQ(f.ScrollBarStartDmx->position(), 1);
    // In this layout both the dialog's folder and its file name use the pictures folder instead of
    // ProgramDir.
    EXPECT_EQ(f.dlgSave->initialDir(), pictures);
    EXPECT_EQ(f.dlgSave->fileName(), pictures + "Spot-1Ch=Adr-001-002");
    f.ScrollBarStartDmx->setPosition(42);
    form.reset();  // makes the missing folders

    const std::string written = tests::readFile(settingsFile);
    // Start 42 with length 1 and count 1 gives the range 042 to 043 in the stored FileName.
    EXPECT_NE(written.find("\nFileName=" + pictures + "Spot-1Ch=Adr-042-043\n"), std::string::npos) << written;
    // A new form reads the 42 back from the settings file under the home folder.
    EXPECT_EQ(createForm().ScrollBarStartDmx->position(), 42);
    form.reset();
    // The settings file beside the executable is left exactly as it was written.
    EXPECT_EQ(readSettings(), "[Data]\nStartDmx=99\n");
    EXPECT_TRUE(errorBoxes.texts.empty());
}

TEST_F(FormFixture, shutDownWritesEveryKeyInOrderAndKeepsTheRest)
{
    // The comment, the other section and the unknown Extra key must survive shut-down.
    writeSettings("; kept comment\n[Other]\nkey=value\n\n[Data]\nStartDmx=5\nExtra=1\n");
    window::TFormMain& f = createForm();
    f.move(-40, 7);
    f.ScrollBarLengDMX->setPosition(4);
    f.ScrollBarNombers->setPosition(30);
    form.reset();

    // Keys already present keep their place, and StartDmx still reads 5 because it was not
    // changed. The missing keys are appended after Extra in a fixed order. Length 4 and count 30
    // from start 5 end at 5 + 4 × 30 = 125, and the negative Left is stored as is.
    const std::string expected = "; kept comment\n[Other]\nkey=value\n\n[Data]\nStartDmx=5\nExtra=1\n"
                                 "rgTypeDMX=0\nLeft=-40\nTop=7\nLengDMX=4\nNombers=30\nPrefics=0\n"
                                 "FileName="
        + directory().string() + "/Spot-4Ch=Adr-005-125\nEditNameBox=Spot\n";
    EXPECT_EQ(readSettings(), expected);
    EXPECT_TRUE(errorBoxes.texts.empty());
}

TEST_F(FormFixture, writtenSettingsReadBackToTheSameState)
{
    // The values avoid defaults: no type, a first number of 200 and a name with a space.
    writeSettings("[Data]\nrgTypeDMX=-1\nStartDmx=77\nLengDMX=3\nNombers=12\nPrefics=200\nEditNameBox=Hall B\n");
    createForm();
    form.reset();
    const std::string written = readSettings();

    window::TFormMain& again = createForm();
    EXPECT_EQ(again.rgTypeDMX->itemIndex(), -1);
    EXPECT_EQ(again.ScrollBarStartDmx->position(), 77);
    EXPECT_EQ(again.ScrollBarLengDMX->position(), 3);
    EXPECT_EQ(again.ScrollBarNombers->position(), 12);
    EXPECT_EQ(again.ScrollBarPrefics->position(), 200);
    EXPECT_EQ(again.EditNameBox->text(), "Hall B");
    form.reset();
    // A second write is identical to the first, so reading and writing reach a fixed point.
    EXPECT_EQ(readSettings(), written);
}

TEST_F(FormFixture, failedShutDownWriteShowsTheErrorAndStillEnds)
{
    std::filesystem::create_directory(settingsPath());  // a folder where the file should be
    createForm();
    form.reset();
    // Exactly one error box must appear, and destroying the form must still complete.
    ASSERT_EQ(errorBoxes.texts.size(), 1u) << errorBoxes.texts[0];
    EXPECT_EQ(errorBoxes.texts[0], "Unable to write to " + settingsPath().string() + ".");
    // The failed write does not remove or replace the folder in the way.
    EXPECT_TRUE(std::filesystem::is_directory(settingsPath()));
}

TEST_F(FormFixture, nameTextsGoBackByteForByteAndShowBytesThatAreNoUtf8AsLatin1)
{
    const struct {
        const char* name;
        std::string stored;  // EditNameBox in the settings
        QString shown;
        const char* typed;  // typed at the end of the name box before closing
        std::string written;
        // tileText is the UTF-8 form of shown, and written is what must come back when the form
        // closes.
        std::string tileText;  // the name as the tiles draw it, UTF-8
    } rows[] = {
        {"Latin-1", "Caf\xE9", u"Caf\u00E9"_qs, "", "Caf\xE9", "Caf\xC3\xA9"},
        {"UTF-8", "Caf\xC3\xA9", u"Caf\u00E9"_qs, "", "Caf\xC3\xA9", "Caf\xC3\xA9"},
        {"stray bytes", "\xFF\xFE ok", u"\u00FF\u00FE ok"_qs, "", "\xFF\xFE ok", "\xC3\xBF\xC3\xBE ok"},
        {"changed by the user", "Caf\xE9", u"Caf\u00E9"_qs, "!", "Caf\xC3\xA9!", "Caf\xC3\xA9"},
    };
    // Bytes that are not valid UTF-8 are shown one character per byte. Untouched text is written
    // back in its stored bytes, and edited text is written as UTF-8, as the last row expects.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // No device type, so that the stored name stays in the name box.
        const std::string settings = "[Data]\nrgTypeDMX=-1\nEditNameBox=" + row.stored + "\n";
        writeSettings(settings);
        window::TFormMain& f = createForm();
        EXPECT_EQ(f.EditNameBox->text(), row.shown);

        // Composes a sheet independently from the form's current control values and the UTF-8
        // name, then compares it with the form's own sheet.
        platform::Raster tile(sheet::kTileWidth, sheet::kTileHeight);
        platform::Raster sheet(f.BmpFull->width(), f.BmpFull->height());
        picture::composeSheet({.params = {.start = f.ScrollBarStartDmx->position(),
                                   .length = f.ScrollBarLengDMX->position(),
                                   .count = f.ScrollBarNombers->position(),
                                   .rows = f.ScrollBarLines->position(),
                                   .firstNumber = f.ScrollBarPrefics->position()},
                                  .nameText = row.tileText,
                                  .typeColor = f.TypeColor,
                                  .footer = f.CheckBoxPrintADDR->isChecked()},
            tile, sheet);
        EXPECT_EQ(f.BmpFull->image(), sheet.image()) << "the tiles show the name as the name box does";

        f.EditNameBox->setFocus();
        // Moves the cursor to the end without selecting, so the typed text is appended rather than
        // replacing the name.
        f.EditNameBox->end(false);
        QTest::keyClicks(f.EditNameBox, row.typed);
        form.reset();
        const std::string written = readSettings();
        EXPECT_NE(written.find("\nEditNameBox=" + row.written + "\n"), std::string::npos) << written;
        // Only unedited rows are rerun: reading the written bytes again must produce the same
        // file.
        if (!*row.typed) {
            createForm();
            form.reset();
            EXPECT_EQ(readSettings(), written) << "a second run changes nothing";
        }
    }
}

TEST_F(FormFixture, aPastedLineBreakNeverReachesTheSettingsFile)
{
    writeSettings("[Data]\nrgTypeDMX=-1\nEditNameBox=AD\n");
    window::TFormMain& f = createForm();
    f.EditNameBox->setFocus();
    // Selecting everything makes the paste replace "AD" instead of being inserted into it.
    f.EditNameBox->selectAll();
    QGuiApplication::clipboard()->setText("a\n[X]\nK");
    QTest::keySequence(f.EditNameBox, QKeySequence::Paste);
    // The line breaks are dropped on paste, so "[X]" stays inside the name and cannot become a
    // section header line in the file.
    EXPECT_EQ(f.EditNameBox->text(), "a[X]K");
    form.reset();

    const std::string written = readSettings();
    EXPECT_NE(written.find("\nEditNameBox=a[X]K\n"), std::string::npos) << written;
    EXPECT_EQ(written.find("\n[X]"), std::string::npos) << written;
    // Exactly two brackets are allowed in the file: the one in "[Data]" and the one in the name.
    EXPECT_EQ(std::count(written.begin(), written.end(), '['), 2) << "[Data] and the name's own bracket";
}

TEST_F(FormFixture, aProgramFolderWithALineBreakLeavesTheStoredFileNameAlone)
{
    // A program folder whose path contains a line break, which could not be written as a single
    // value line.
    const std::filesystem::path folder = directory() / "line\nbreak";
    std::filesystem::create_directory(folder);
    const std::string settings = "[Data]\nFileName=/old/picture\nEditNameBox=AD\n";
    tests::writeFile(folder / "Tessarund.ini", settings);

    std::string afterFirstRun;
    // Two runs over the same file check that the first write is stable when read and written
    // again.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        window::TFormMain& f = createFormIn(folder);
        // The save dialog still uses that folder for the automatic name.
        EXPECT_EQ(f.dlgSave->fileName(), folder.string() + "/Spot-1Ch=Adr-001-002");
        form.reset();
        const std::string written = tests::readFile(folder / "Tessarund.ini");
        // The stored FileName stays as read, and no path containing the folder's line break is
        // written.
        EXPECT_NE(written.find("\nFileName=/old/picture\n"), std::string::npos) << written;
        EXPECT_EQ(written.find("break/"), std::string::npos) << written;
        if (run == 0)
            afterFirstRun = written;
        else
            EXPECT_EQ(written, afterFirstRun) << "the file does not grow";
    }
    EXPECT_TRUE(errorBoxes.texts.empty());
}

}  // namespace
