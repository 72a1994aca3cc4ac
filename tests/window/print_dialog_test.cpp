#include "form_fixture.h"

#include "platform/ini_file.h"
#include "platform/raster.h"
#include "platform/scroll_bar.h"
#include "support/run_command.h"
#include "window/form_layout.h"
#include "window/print_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <regex>

namespace {

using window::PrintChoices;
using window::SheetsChoice;

const stock::Catalogue& installedCatalogue()
{
    static const stock::Catalogue catalogue = stock::loadCatalogue();
    return catalogue;
}

window::PrintRequest designRequest()
{
    return {.params = {.start = 1, .length = 1, .count = 30, .rows = 10, .firstNumber = 10},
        .nameText = "AD",
        .typeColor = {96, 0, 0},
        .proposedPdfPath = "/nowhere/labels.pdf"};
}

int pdfPages(const std::filesystem::path& pdf)
{
    const std::string info = tests::runCommand("pdfinfo '" + pdf.string() + "'").output;
    std::smatch match;
    return std::regex_search(info, match, std::regex("Pages:\\s+(\\d+)")) ? std::stoi(match[1]) : -1;
}

TEST(PrintChoices, standForTheirLayoutOptions)
{
    struct Row {
        const char* name;
        PrintChoices choices;
        std::optional<int> sheets;
        double offsetXMm, offsetYMm;
    };
    const Row rows[] = {
        {"this sheet", {.sheets = SheetsChoice::ThisSheet, .nextSheets = 5}, 1, 0, 0},
        {"this and the next four", {.sheets = SheetsChoice::ThisAndNext, .nextSheets = 4}, 5, 0, 0},
        {"to the end", {.sheets = SheetsChoice::ToTheEnd}, std::nullopt, 0, 0},
        {"offsets in tenths", {.offsetXTenthsMm = -25, .offsetYTenthsMm = 100}, 1, -2.5, 10},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const picture::PrintOptions options = window::printOptions(row.choices);
        EXPECT_EQ(options.sheets, row.sheets);
        EXPECT_DOUBLE_EQ(options.offsetXMm, row.offsetXMm);
        EXPECT_DOUBLE_EQ(options.offsetYMm, row.offsetYMm);
    }
}

TEST(PrintChoices, persistInTheirOwnSectionAndReadBackClamped)
{
    tests::TempDir dir;
    const std::filesystem::path file = dir.path() / "Tessarund.ini";
    tests::writeFile(file, "[Data]\nStartDmx=5\n");
    const PrintChoices written{.stock = "Avery 5160",
        .sheets = SheetsChoice::ThisAndNext,
        .nextSheets = 3,
        .startLabel = 7,
        .offsetXTenthsMm = -15,
        .offsetYTenthsMm = 20,
        .outlines = true};
    {
        platform::IniFile settings(file);
        window::writePrintChoices(settings, written);
        settings.save();
    }
    EXPECT_EQ(tests::readFile(file),
        "[Data]\nStartDmx=5\n[Print]\nStock=Avery 5160\nSheets=next\nNextSheets=3\n"
        "StartLabel=7\nOffsetX=-15\nOffsetY=20\nOutlines=1\n");
    EXPECT_EQ(window::readPrintChoices(platform::IniFile(file)), written);

    tests::writeFile(file, "[Print]\nSheets=sideways\nNextSheets=500\nStartLabel=0\nOffsetX=999\nOffsetY=x\n");
    const PrintChoices clamped = window::readPrintChoices(platform::IniFile(file));
    EXPECT_EQ(clamped.sheets, SheetsChoice::ThisSheet);
    EXPECT_EQ(clamped.nextSheets, 99);
    EXPECT_EQ(clamped.startLabel, 1);
    EXPECT_EQ(clamped.offsetXTenthsMm, 100);
    EXPECT_EQ(clamped.offsetYTenthsMm, 0);
}

TEST(PrintLabelsDialog, showsItsChoicesAndGivesThemBack)
{
    const PrintChoices choices{.stock = "avery 5160",
        .sheets = SheetsChoice::ToTheEnd,
        .nextSheets = 2,
        .startLabel = 4,
        .offsetXTenthsMm = 15,
        .offsetYTenthsMm = -5,
        .outlines = true};
    window::PrintLabelsDialog dialog(installedCatalogue(), choices, designRequest());
    EXPECT_EQ(dialog.windowTitle(), "Print labels");
    EXPECT_EQ(dialog.stocks->currentItem()->text(0), "Avery");
    EXPECT_EQ(dialog.stocks->currentItem()->text(1), "5160");
    EXPECT_TRUE(dialog.toTheEnd->isChecked());
    EXPECT_EQ(dialog.startLabel->maximum(), 30);
    PrintChoices expected = choices;
    expected.stock = "Avery 5160";
    EXPECT_EQ(dialog.choices(), expected);
    // The whole line from 1 on: 509 labels, starting at label 4 of 30 per page.
    EXPECT_EQ(dialog.summary->text(), "509 labels on 18 pages");
    EXPECT_EQ(dialog.printButton->text(), "Print…");
    EXPECT_EQ(dialog.savePdfButton->text(), "Save PDF…");
    EXPECT_EQ(dialog.closeButton->text(), "Close");
}

TEST(PrintLabelsDialog, searchKeepsTheMatchingStocksOnly)
{
    window::PrintLabelsDialog dialog(installedCatalogue(), {}, designRequest());
    dialog.search->setText("avery 5160");
    int shown = 0;
    for (int i = 0; i < dialog.stocks->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = dialog.stocks->topLevelItem(i);
        if (item->isHidden())
            continue;
        ++shown;
        EXPECT_EQ(item->text(0), "Avery");
        EXPECT_TRUE(item->text(1).contains("5160")) << item->text(1).toStdString();
    }
    EXPECT_GE(shown, 1);
    EXPECT_LT(shown, dialog.stocks->topLevelItemCount());
}

TEST(PrintLabelsDialog, builtInListSaysTheCatalogueIsMissing)
{
    const stock::Catalogue builtIn = stock::builtInCatalogue();
    window::PrintLabelsDialog dialog(builtIn, {.stock = "JAC 7029"}, designRequest());
    EXPECT_TRUE(dialog.catalogueNote->isVisibleTo(&dialog));
    EXPECT_EQ(dialog.stocks->topLevelItemCount(), 3);
    EXPECT_EQ(dialog.choices().stock, "JAC 7029");
}

TEST(PrintLabelsDialog, noteNamesEveryProblemAsPlainText)
{
    stock::Catalogue builtIn = stock::builtInCatalogue();
    stock::Catalogue unreadable = builtIn;
    unreadable.installed = true;
    unreadable.problems = {"/t: Permission denied"};
    stock::Catalogue complete = builtIn;
    complete.complete = complete.installed = true;
    stock::Catalogue completeWithProblems = complete;
    completeWithProblems.problems = {"/t/a-templates.xml: line 3: <b>Acme</b> X: the paper is 0 x 0 mm", "/t/b: x"};
    const struct {
        const char* name;
        const stock::Catalogue& catalogue;
        QString note;  // empty: no note shown
    } rows[] = {
        {"not installed", builtIn,
            "The full label stock catalogue is not installed (Debian package glabels-data): a short built-in list "
            "stands in."},
        {"installed but unreadable", unreadable,
            "The label stock catalogue is installed but could not be read: a short built-in list stands in.\n"
            "Passed over:\n/t: Permission denied"},
        {"complete", complete, ""},
        {"complete with problems", completeWithProblems,
            "Passed over:\n/t/a-templates.xml: line 3: <b>Acme</b> X: the paper is 0 x 0 mm\n/t/b: x"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        window::PrintLabelsDialog dialog(row.catalogue, {}, designRequest());
        EXPECT_EQ(dialog.catalogueNote->isVisibleTo(&dialog), !row.note.isEmpty());
        EXPECT_EQ(dialog.catalogueNote->text(), row.note);
        EXPECT_EQ(dialog.catalogueNote->textFormat(), Qt::PlainText);
    }
}

TEST(PrintLabelsDialog, savesThePdfWhereTheUserSaysAndNothingOnCancel)
{
    tests::TempDir dir;
    tests::ErrorBoxes errors;
    window::PrintLabelsDialog dialog(installedCatalogue(),
        {.stock = "Avery 5160", .sheets = SheetsChoice::ThisAndNext, .nextSheets = 2}, designRequest());
    std::vector<std::string> proposed;
    std::optional<std::string> answer;
    dialog.choosePdfPath = [&](QWidget*, const std::string& path) {
        proposed.push_back(path);
        return answer;
    };

    QTest::mouseClick(dialog.savePdfButton, Qt::LeftButton);  // cancelled
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));

    answer = (dir.path() / "run.pdf").string();
    QTest::mouseClick(dialog.savePdfButton, Qt::LeftButton);
    EXPECT_EQ(pdfPages(*answer), 3);

    answer = (dir.path() / "missing" / "run.pdf").string();
    QTest::mouseClick(dialog.savePdfButton, Qt::LeftButton);
    ASSERT_EQ(errors.texts.size(), 1u);
    EXPECT_EQ(errors.texts[0], "Cannot create file \"" + *answer + "\". No such file or directory.");
    EXPECT_EQ(proposed, std::vector<std::string>(3, "/nowhere/labels.pdf"));
}

// Runs act on the "Print labels" dialog once the window's button has opened it.
void withPrintDialog(window::TFormMain& form, const std::function<void(window::PrintLabelsDialog&)>& act)
{
    QTimer poll;
    poll.setInterval(10);
    poll.callOnTimeout([&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            poll.stop();
            if (auto* print = dynamic_cast<window::PrintLabelsDialog*>(dialog))
                act(*print);
            dialog->reject();
        }
    });
    poll.start();
    QTest::mouseClick(form.SpeedButtonPrintLabels, Qt::LeftButton);
}

TEST_F(FormFixture, printButtonOpensTheDialogWithTheWindowsValuesAndKeepsItsChoices)
{
    writeSettings("[Data]\nrgTypeDMX=1\nStartDmx=100\nLengDMX=4\nNombers=10\nPrefics=10\n");
    window::TFormMain& f = createForm();
    EXPECT_EQ(f.SpeedButtonPrintLabels->geometry(), QRect(58, 8, 23, 23));
    EXPECT_EQ(f.SpeedButtonPrintLabels->toolTip(), "Print labels");
    EXPECT_EQ(f.SpeedButtonPrintLabels->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(f.SpeedButtonPrintLabels->cursor().shape(), Qt::PointingHandCursor);

    const QImage sheetBefore = f.BmpFull->image();
    std::optional<picture::LabelJob> seen;
    withPrintDialog(f, [&](window::PrintLabelsDialog& dialog) {
        seen = dialog.job();
        dialog.startLabel->setValue(5);
        dialog.toTheEnd->setChecked(true);
    });
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->params.start, 100);
    EXPECT_EQ(seen->params.length, 4);
    EXPECT_EQ(seen->nameText, "Pump");
    EXPECT_EQ(seen->typeColor, (types::Rgb{0, 0, 128}));
    EXPECT_EQ(f.ScrollBarStartDmx->position(), 100);
    EXPECT_EQ(f.BmpFull->image(), sheetBefore);

    form.reset();
    const std::string settings = readSettings();
    EXPECT_NE(
        settings.find("[Data]\nrgTypeDMX=1\nStartDmx=100\nLengDMX=4\nNombers=10\nPrefics=10\nLeft="), std::string::npos)
        << settings;
    EXPECT_NE(settings.find("[Print]\nStock="), std::string::npos) << settings;
    EXPECT_NE(settings.find("\nSheets=all\nNextSheets=1\nStartLabel=5\n"), std::string::npos) << settings;
    EXPECT_EQ(window::readPrintChoices(platform::IniFile(settingsPath())).startLabel, 5);
}

TEST_F(FormFixture, unusedPrintDialogAddsNothingToTheSettings)
{
    writeSettings("[Data]\nStartDmx=5\n");
    createForm();
    form.reset();
    EXPECT_EQ(readSettings().find("[Print]"), std::string::npos);
}

}  // namespace
