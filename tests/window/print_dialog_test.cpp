/*
 * Tests how the label-printing choices become layout options and persist in the settings file's
 * [Print] section. They also cover how PrintLabelsDialog builds rig labels, filters and ranks
 * label stocks, reports catalogue problems and writes PDFs. Finally they check how the main window
 * opens that dialog and saves its choices when the window is destroyed. Each dialog test swaps in
 * its own choosePrinter and choosePdfPath callbacks, so no system file or printer dialog ever
 * opens. withPrintDialog polls for the modal dialog with a timer because opening it blocks the
 * caller until it closes.
 */
#include "form_fixture.h"

#include "platform/edit.h"
#include "platform/ini_file.h"
#include "platform/raster.h"
#include "platform/scroll_bar.h"
#include "support/installed_catalogue.h"
#include "support/run_command.h"
#include "window/main/form_layout.h"
#include "window/print/print_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QPrinter>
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

using tests::installedCatalogue;

// Shared request with no rig, so the dialog lays out a sheet of the numbered line. Its proposed
// PDF path lies in a folder that does not exist, so it can only ever be offered to choosePdfPath,
// never written.
window::PrintRequest designRequest()
{
    return {.params = {.start = 1, .length = 1, .count = 30, .rows = 10, .firstNumber = 10},
        .nameText = "AD",
        .typeColor = {96, 0, 0},
        .proposedPdfPath = "/nowhere/labels.pdf"};
}

// Gets the page count by running pdfinfo and taking the number after "Pages:". Returns -1 when the
// output has no such line, for example when the file was never written.
int pdfPages(const std::filesystem::path& pdf)
{
    const std::string info = tests::runCommand("pdfinfo '" + pdf.string() + "'").output;
    std::smatch match;
    return std::regex_search(info, match, std::regex("Pages:\\s+(\\d+)")) ? std::stoi(match[1]) : -1;
}

// Each row maps one PrintChoices to the sheet limit and offsets it should give. ThisSheet gives 1
// even with nextSheets 5, ThisAndNext with 4 gives 5 (this sheet plus four), and ToTheEnd gives no
// limit. Offsets are stored in tenths of a millimetre, so -25 becomes -2.5 mm and 100 becomes 10
// mm. The last row leaves sheets at its default and still expects 1.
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
    // An existing [Data] section is written first to show that the [Print] section is appended
    // after it and [Data] is left untouched.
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
    // ThisAndNext is stored as "next" and outlines as 1; reading the file back must give exactly
    // what was written.
    EXPECT_EQ(tests::readFile(file),
        "[Data]\nStartDmx=5\n[Print]\nStock=Avery 5160\nSheets=next\nNextSheets=3\n"
        "StartLabel=7\nOffsetX=-15\nOffsetY=20\nOutlines=1\n");
    EXPECT_EQ(window::readPrintChoices(platform::IniFile(file)), written);

    // Every value here is out of range or unreadable. An unknown sheets word falls back to
    // ThisSheet, 500 next sheets clamps to 99, label 0 rises to 1, offset 999 clamps to 100
    // tenths, and the non-number "x" reads as 0.
    tests::writeFile(file, "[Print]\nSheets=sideways\nNextSheets=500\nStartLabel=0\nOffsetX=999\nOffsetY=x\n");
    const PrintChoices clamped = window::readPrintChoices(platform::IniFile(file));
    EXPECT_EQ(clamped.sheets, SheetsChoice::ThisSheet);
    EXPECT_EQ(clamped.nextSheets, 99);
    EXPECT_EQ(clamped.startLabel, 1);
    EXPECT_EQ(clamped.offsetXTenthsMm, 100);
    EXPECT_EQ(clamped.offsetYTenthsMm, 0);
}

TEST(PrintLabelsDialog, rigLabelsTakeTheSwitchesOfTheRequestsProfiles)
{
    rig::DipProfile spot;
    spot.name = "Spot";
    spot.addressSwitches = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    spot.fixed = {{10, true, "DMX mode"}};
    rig::Fixture fixture;
    fixture.address = 5;
    // The fixture names its profile in lower case while the profile is called "Spot"; the expected
    // switch row shows the profile is still found.
    fixture.profile = "spot";
    window::PrintRequest request = designRequest();
    request.rig = rig::Rig{{fixture}, {}, {}};
    request.profiles.push_back(spot);
    window::PrintLabelsDialog dialog(installedCatalogue(), {}, request);
    const picture::TileJob job = dialog.tileJob();
    ASSERT_EQ(job.labels.size(), 1u);
    // Switches 1 and 3 show 5; switch 10 is held ON.
    using types::SwitchRole;
    // Nine address switches off, with the word "ON" for the on position, then switch 10 appended
    // as a fixed switch held on.
    types::SwitchRow expected{std::vector<types::SwitchState>(9, {SwitchRole::Address, false}), "ON"};
    expected.switches[0].on = expected.switches[2].on = true;
    expected.switches.push_back({SwitchRole::Fixed, true});
    EXPECT_EQ(job.labels[0].switches, expected);
}

TEST(PrintLabelsDialog, namesEachFixtureLeftOutOfTheRigLabelsWithWhy)
{
    const auto fixture = [](std::string number, int address, std::optional<int> footprint) {
        rig::Fixture f;
        f.number = std::move(number);
        f.address = address;
        f.footprint = footprint;
        return f;
    };
    window::PrintRequest request = designRequest();
    // 101 gets a label. 104 sits at address 0 and 107 at 513, both outside 1 to 512. 106 has
    // address 0 and no channels, so it is reported as needing no address. 105 has no channels but
    // a real address.
    request.rig = rig::Rig{{fixture("101", 1, 4), fixture("104", 0, 4), fixture("105", 9, 0), fixture("106", 0, 0),
                               fixture("107", 513, std::nullopt)},
        {}, {}};
    window::PrintLabelsDialog dialog(installedCatalogue(), {.stock = "avery 5160"}, request);
    EXPECT_EQ(dialog.tileJob().labels.size(), 2u);  // 105 takes its address though it has no channels
    EXPECT_EQ(dialog.summary->text(), "2 labels on 1 page\n3 fixtures have no label:");
    EXPECT_FALSE(dialog.withoutLabel->isHidden());
    EXPECT_EQ(dialog.withoutLabel->toPlainText(), "104, address 0\n106, needs no address\n107, address 513");

    // Only 101 is kept, so every fixture gets a label and the list of fixtures without one is
    // hidden.
    request.rig->fixtures.resize(1);
    window::PrintLabelsDialog allPlaced(installedCatalogue(), {.stock = "avery 5160"}, request);
    EXPECT_EQ(allPlaced.summary->text(), "1 label on 1 page");
    EXPECT_TRUE(allPlaced.withoutLabel->isHidden());
}

// A rig's labels fill the label unless "Sheet tile" is chosen; the summary
// names each fixture whose name is shortened to fit.
TEST(PrintLabelsDialog, rigLabelsFillTheLabelAndTheSummaryNamesShortenedNames)
{
    std::string endless;
    for (int i = 0; i < 30; ++i)
        endless += "Moving Head Stage Left ";
    rig::Fixture shortened;
    shortened.number = "7";
    shortened.name = endless;
    rig::Fixture whole;
    whole.number = "8";
    whole.name = "Wash";
    whole.address = 2;
    window::PrintRequest request = designRequest();
    request.rig = rig::Rig{{shortened, whole}, {}, {}};
    window::PrintLabelsDialog dialog(installedCatalogue(), {.stock = "Avery 5160"}, request);
    EXPECT_TRUE(dialog.fillLayoutButton->isChecked());
    EXPECT_EQ(dialog.fillLayoutButton->text(), "Fill the label");
    EXPECT_EQ(dialog.tileLayoutButton->text(), "Sheet tile");
    EXPECT_EQ(dialog.tileJob().layout, rig::LabelLayout::Fill);
    // Named by number and the name's start: 60 characters at most.
    const std::string named = "fixture 7 \"" + endless.substr(0, 47) + "…\"";
    EXPECT_EQ(dialog.summary->text().toStdString(), "2 labels on 1 page\nNames shortened to fit: " + named);
    EXPECT_EQ(dialog.summary->toolTip().toStdString(), named);

    // Tile layout does not shorten names to fill the label, so the summary drops the note about
    // shortened names.
    QTest::mouseClick(dialog.tileLayoutButton, Qt::LeftButton);
    EXPECT_EQ(dialog.tileJob().layout, rig::LabelLayout::Tile);
    EXPECT_EQ(dialog.summary->text().toStdString(), "2 labels on 1 page");

    // Without a rig there is nothing to fill, so the layout is Tile and the fill choice is not
    // offered.
    window::PrintLabelsDialog sheet(installedCatalogue(), {}, designRequest());
    EXPECT_EQ(sheet.tileJob().layout, rig::LabelLayout::Tile);
    EXPECT_FALSE(sheet.fillLayoutButton->isVisibleTo(&sheet));
}

TEST(PrintLabelsDialog, showsItsChoicesAndGivesThemBack)
{
    // The stock is given in lower case. The dialog finds the catalogue entry and gives its own
    // spelling back through choices(), which is why expected.stock is changed before the
    // comparison.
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
    // Filtering hides the rows that do not match rather than removing them, so the loop skips
    // hidden items. At least one row must stay shown and at least one must be hidden.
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

TEST(PrintLabelsDialog, anExactPartRanksFirstThenAPartThatStartsWithTheSearch)
{
    struct Case {
        const char* search;
        const char* chosen;  // brand and part
    };
    // "5160" must choose Avery 5160 over Avery 15160 because an exact part wins. "AVERY 516" shows
    // the match ignores case and accepts a part that starts with the search. "15160" matches that
    // part exactly.
    const Case cases[] = {{"5160", "Avery 5160"}, {"avery 5160", "Avery 5160"}, {"AVERY 516", "Avery 5160"},
        {"15160", "Avery 15160"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.search);
        window::PrintLabelsDialog dialog(installedCatalogue(), {}, designRequest());
        dialog.search->setText(QString::fromLatin1(c.search));
        QTest::keyClick(dialog.search, Qt::Key_Return);
        ASSERT_NE(dialog.stocks->currentItem(), nullptr);
        EXPECT_EQ((dialog.stocks->currentItem()->text(0) + ' ' + dialog.stocks->currentItem()->text(1)).toStdString(),
            c.chosen);
    }
}

TEST(PrintLabelsDialog, enterInTheSearchChoosesTheFirstShownStockAndPrintsNothing)
{
    tests::TempDir dir;
    tests::ErrorBoxes errors;
    window::PrintLabelsDialog dialog(installedCatalogue(), {.stock = "JAC 7029"}, designRequest());
    int printDialogs = 0;
    // Counts any printer dialog, which would mean Return had printed; returning false acts as a
    // cancel.
    dialog.choosePrinter = [&](QWidget*, QPrinter&) {
        ++printDialogs;
        return false;
    };
    const std::string pdf = (dir.path() / "chosen.pdf").string();
    dialog.choosePdfPath = [&](QWidget*, const std::string&) { return std::optional<std::string>(pdf); };
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.search->setFocus();

    // The search hides the stock chosen before: nothing is chosen, nothing can print.
    QTest::keyClicks(dialog.search, "L7160");
    EXPECT_EQ(dialog.chosenStock(), nullptr);
    EXPECT_FALSE(dialog.printButton->isEnabled());
    EXPECT_FALSE(dialog.savePdfButton->isEnabled());
    EXPECT_EQ(dialog.summary->text(), "No label stock chosen");

    // In a dialog, Return could trigger the default button. Here it must only pick the first shown
    // stock, so no printer dialog may be counted.
    QTest::keyClick(dialog.search, Qt::Key_Return);
    EXPECT_EQ(printDialogs, 0);
    const QTreeWidgetItem* firstShown = nullptr;
    for (int i = 0; i < dialog.stocks->topLevelItemCount() && !firstShown; ++i)
        if (!dialog.stocks->topLevelItem(i)->isHidden())
            firstShown = dialog.stocks->topLevelItem(i);
    ASSERT_NE(firstShown, nullptr);
    EXPECT_TRUE(firstShown->text(1).contains("L7160")) << firstShown->text(1).toStdString();
    EXPECT_EQ(dialog.stocks->currentItem(), firstShown);
    const std::string shownName = (firstShown->text(0) + ' ' + firstShown->text(1)).toStdString();
    ASSERT_NE(dialog.chosenStock(), nullptr);
    EXPECT_EQ(dialog.chosenStock()->name(), shownName);
    EXPECT_TRUE(dialog.printButton->isEnabled());

    // The PDF is made on the stock shown as chosen.
    QTest::mouseClick(dialog.savePdfButton, Qt::LeftButton);
    // pdfinfo's output must carry a line naming the stock shown as chosen, which proves the PDF
    // used that stock.
    EXPECT_NE(
        tests::runCommand("pdfinfo '" + pdf + "'").output.find("Labels on " + shownName + "\n"), std::string::npos);
    EXPECT_EQ(dialog.choices().stock, shownName);

    // Clearing the search shows the list whole; the choice stays.
    dialog.search->clear();
    EXPECT_EQ(dialog.chosenStock()->name(), shownName);
    EXPECT_TRUE(errors.texts.empty());
}

// A search matching nothing leaves no stock chosen, yet choices() still reports the earlier stock.
// Clearing the search brings that stock back as the choice.
TEST(PrintLabelsDialog, clearingTheSearchShowsTheChosenStockAgain)
{
    window::PrintLabelsDialog dialog(installedCatalogue(), {.stock = "JAC 7029"}, designRequest());
    dialog.search->setText("no such stock anywhere");
    EXPECT_EQ(dialog.chosenStock(), nullptr);
    EXPECT_EQ(dialog.choices().stock, "JAC 7029");
    dialog.search->clear();
    ASSERT_NE(dialog.chosenStock(), nullptr);
    EXPECT_EQ(dialog.chosenStock()->name(), "JAC 7029");
    EXPECT_TRUE(dialog.printButton->isEnabled());
}

TEST(PrintLabelsDialog, builtInListSaysTheCatalogueIsMissing)
{
    // The built-in list holds three stocks and shows the note that the full catalogue is missing,
    // while keeping the requested stock.
    const stock::Catalogue builtIn = stock::builtInCatalogue();
    window::PrintLabelsDialog dialog(builtIn, {.stock = "JAC 7029"}, designRequest());
    EXPECT_TRUE(dialog.catalogueNote->isVisibleTo(&dialog));
    EXPECT_EQ(dialog.stocks->topLevelItemCount(), 3);
    EXPECT_EQ(dialog.choices().stock, "JAC 7029");
}

TEST(PrintLabelsDialog, noteCountsWhatWasPassedOverInOneLineAndDetailsNameItAsPlainText)
{
    stock::Catalogue builtIn = stock::builtInCatalogue();
    stock::Catalogue unreadable = builtIn;
    unreadable.installed = true;
    unreadable.problems = {"/t: Permission denied"};
    stock::Catalogue complete = builtIn;
    complete.complete = complete.installed = true;
    stock::Catalogue completeWithProblems = complete;
    completeWithProblems.problems = {"/t/a-templates.xml: line 3: <b>Acme</b> X: the paper is 0 x 0 mm", "/t/b: x"};
    // The catalogue is held by reference, so each row points at one of the local catalogues above.
    // An empty note means no note is shown, and empty details mean no details button.
    const struct {
        const char* name;
        const stock::Catalogue& catalogue;
        QString note;     // empty: no note shown
        QString details;  // empty: no "Details…"
    } rows[] = {
        {"not installed", builtIn,
            "The full label stock catalogue is not installed (Debian package glabels-data): a short built-in list "
            "stands in.",
            ""},
        {"installed but unreadable", unreadable,
            "The label stock catalogue is installed but could not be read: a short built-in list stands in.\n"
            "Passed over: 1 template or file",
            "/t: Permission denied"},
        {"complete", complete, "", ""},
        {"complete with problems", completeWithProblems, "Passed over: 2 templates or files",
            "/t/a-templates.xml: line 3: <b>Acme</b> X: the paper is 0 x 0 mm\n/t/b: x"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        window::PrintLabelsDialog dialog(row.catalogue, {}, designRequest());
        // Showing the dialog is needed because isVisible is false for every child of a hidden
        // window. Earlier tests use isVisibleTo instead.
        dialog.show();
        EXPECT_EQ(dialog.catalogueNote->isVisible(), !row.note.isEmpty());
        EXPECT_EQ(dialog.catalogueNote->text(), row.note);
        // The note and the details must be plain text, so the "<b>Acme</b>" inside a problem
        // appears literally instead of as bold markup.
        EXPECT_EQ(dialog.catalogueNote->textFormat(), Qt::PlainText);
        EXPECT_EQ(dialog.catalogueDetailsButton->isVisible(), !row.details.isEmpty());
        EXPECT_FALSE(dialog.catalogueDetails->isVisible());  // details on request only
        if (row.details.isEmpty())
            continue;
        // The details button toggles: the first click shows the problem list and the second hides
        // it again.
        QTest::mouseClick(dialog.catalogueDetailsButton, Qt::LeftButton);
        EXPECT_TRUE(dialog.catalogueDetails->isVisible());
        EXPECT_EQ(dialog.catalogueDetails->toPlainText(), row.details);
        QTest::mouseClick(dialog.catalogueDetailsButton, Qt::LeftButton);
        EXPECT_FALSE(dialog.catalogueDetails->isVisible());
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
    // Records every path offered and returns the current answer; an empty answer acts as a
    // cancelled save.
    dialog.choosePdfPath = [&](QWidget*, const std::string& path) {
        proposed.push_back(path);
        return answer;
    };

    QTest::mouseClick(dialog.savePdfButton, Qt::LeftButton);  // cancelled
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));

    answer = (dir.path() / "run.pdf").string();
    QTest::mouseClick(dialog.savePdfButton, Qt::LeftButton);
    // ThisAndNext with 2 next sheets gives 1 + 2 = 3 pages.
    EXPECT_EQ(pdfPages(*answer), 3);

    // The parent folder does not exist. The failure must raise exactly one error box naming the
    // file, not an exception.
    answer = (dir.path() / "missing" / "run.pdf").string();
    QTest::mouseClick(dialog.savePdfButton, Qt::LeftButton);
    ASSERT_EQ(errors.texts.size(), 1u);
    EXPECT_EQ(errors.texts[0], "Cannot create file \"" + *answer + "\". No such file or directory.");
    // All three clicks, the cancelled one included, offered the request's proposed path.
    EXPECT_EQ(proposed, std::vector<std::string>(3, "/nowhere/labels.pdf"));
}

// Runs act on the "Print labels" dialog once open() has opened it; the window's button by default.
void withPrintDialog(window::TFormMain& form, const std::function<void(window::PrintLabelsDialog&)>& act,
    const std::function<void()>& open = {})
{
    // Opening the dialog runs a modal event loop that blocks open() or the click. This timer fires
    // inside that loop every 10 ms until a modal dialog is active.
    QTimer poll;
    poll.setInterval(10);
    poll.callOnTimeout([&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            poll.stop();
            // Any other modal dialog is still rejected, but act runs only on the print dialog; the
            // caller's flag or optional then shows whether it ran.
            if (auto* print = dynamic_cast<window::PrintLabelsDialog*>(dialog))
                act(*print);
            // Rejecting ends the modal loop, so the blocked call returns and the test goes on.
            dialog->reject();
        }
    });
    poll.start();
    if (open)
        open();
    else
        QTest::mouseClick(form.SpeedButtonPrintLabels, Qt::LeftButton);
}

TEST_F(FormFixture, printButtonOpensTheDialogWithTheWindowsValuesAndKeepsItsChoices)
{
    // The window's own values are set here so the dialog's job can be checked against them.
    writeSettings("[Data]\nrgTypeDMX=1\nStartDmx=100\nLengDMX=4\nNombers=10\nPrefics=10\n");
    window::TFormMain& f = createForm();
    EXPECT_EQ(f.SpeedButtonPrintLabels->geometry(), QRect(58, 8, 23, 23));
    EXPECT_EQ(f.SpeedButtonPrintLabels->toolTip(), "Print labels (Ctrl+P)");
    EXPECT_EQ(f.SpeedButtonPrintLabels->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(f.SpeedButtonPrintLabels->cursor().shape(), Qt::PointingHandCursor);

    // Kept to prove that opening and using the dialog does not redraw the window's sheet.
    const QImage sheetBefore = f.BmpFull->image();
    std::optional<picture::LabelJob> seen;
    withPrintDialog(f, [&](window::PrintLabelsDialog& dialog) {
        seen = dialog.job();
        dialog.startLabel->setValue(5);
        dialog.toTheEnd->setChecked(true);
    });
    ASSERT_TRUE(seen);
    // Start and length come from the window's StartDmx and LengDMX, and the label name and colour
    // from its type choice.
    EXPECT_EQ(seen->params.start, 100);
    EXPECT_EQ(seen->params.length, 4);
    EXPECT_EQ(seen->nameText, "Pump");
    EXPECT_EQ(seen->typeColor, (types::Rgb{0, 0, 128}));
    EXPECT_EQ(f.ScrollBarStartDmx->position(), 100);
    EXPECT_EQ(f.BmpFull->image(), sheetBefore);

    // Destroying the form saves the settings. The [Data] keys must keep their order, with the
    // window's own keys following them.
    form.reset();
    const std::string settings = readSettings();
    EXPECT_NE(
        settings.find("[Data]\nrgTypeDMX=1\nStartDmx=100\nLengDMX=4\nNombers=10\nPrefics=10\nLeft="), std::string::npos)
        << settings;
    EXPECT_NE(settings.find("[Print]\nStock="), std::string::npos) << settings;
    // ToTheEnd is stored as "all". NextSheets keeps its default of 1, and StartLabel holds the 5
    // set in the dialog.
    EXPECT_NE(settings.find("\nSheets=all\nNextSheets=1\nStartLabel=5\n"), std::string::npos) << settings;
    EXPECT_EQ(window::readPrintChoices(platform::IniFile(settingsPath())).startLabel, 5);
}

TEST_F(FormFixture, ctrlPOpensTheDialogFromTheFocusedControl)
{
    window::TFormMain& f = createForm();
    f.show();
    // The shortcut must work from an edit box and from a scroll bar alike; focus must return to
    // the control once the dialog closes.
    for (QWidget* control : {static_cast<QWidget*>(f.EditNameBox), static_cast<QWidget*>(f.ScrollBarNombers)}) {
        SCOPED_TRACE(control->metaObject()->className());
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        control->setFocus();
        bool opened = false;
        withPrintDialog(
            f, [&](window::PrintLabelsDialog&) { opened = true; },
            [&] {
                QTest::keyClick(control, Qt::Key_P, Qt::ControlModifier);
                (void)QTest::qWaitFor([&] { return opened; }, 2000);
            });
        EXPECT_TRUE(opened);
        EXPECT_EQ(f.focusWidget(), control);
    }
}

TEST_F(FormFixture, unusedPrintDialogAddsNothingToTheSettings)
{
    writeSettings("[Data]\nStartDmx=5\n");
    createForm();
    // Destroying the form saves its settings, but a dialog never opened must not add a [Print]
    // section.
    form.reset();
    EXPECT_EQ(readSettings().find("[Print]"), std::string::npos);
}

}  // namespace
