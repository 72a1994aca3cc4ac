/*
 * Checks that the command-line export draws exactly the sheet the window draws for the same
 * values. Each case in kCases is set up in a window the way a user would, through stored settings
 * and then the controls. The window saves a BMP through its own save button, with the file
 * dialog's answer preset, and cli::exportPicture then writes the same case's options without any
 * window. The BMP must match byte for byte. The PNG must decode to the same pixels and equal
 * picture::encodePng of the window's full picture. Further tests cover a failed export, the stock
 * list's escaping of control bytes and the notes on the catalogue's state.
 */
#include "cli/sheet_export.h"

#include "picture/png_writer.h"
#include "platform/check_box.h"
#include "platform/edit.h"
#include "platform/raster.h"
#include "platform/scroll_bar.h"
#include "window/form_fixture.h"

#include <QImage>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <stdexcept>

namespace {

namespace fs = std::filesystem;

struct ExportCase {
    std::string name;
    cli::SheetOptions options;
};

// GoogleTest prints a failing parameter with this, showing the case's name rather than the
// structure's bytes.
void PrintTo(const ExportCase& c, std::ostream* out)
{
    *out << c.name;
}

// The first case keeps SheetOptions' defaults. The others reach edges: start 512 with 32 channels,
// a single row, a single label, a typeIndex of -1 and an empty name.
const ExportCase kCases[] = {
    {"designValues", {}},
    {"pumpsFromAddress25",
        {.params = {.start = 25, .length = 2, .count = 25, .rows = 7, .firstNumber = 3},
            .typeIndex = 1,
            .nameText = "Hall B",
            .footer = true}},
    {"valvesAtTheTopWithoutFooter",
        {.params = {.start = 512, .length = 32, .count = 30, .rows = 1, .firstNumber = 250},
            .typeIndex = 2,
            .nameText = "Zürich",
            .footer = false}},
    {"noTypeOneLabelNoName",
        {.params = {.start = 100, .length = 5, .count = 1, .rows = 10, .firstNumber = 0},
            .typeIndex = -1,
            .nameText = "",
            .footer = true}},
};

// Where the first difference is, so a failure does not print two pictures.
::testing::AssertionResult sameBytes(const std::string& got, const std::string& want)
{
    // mismatch with four iterators stops at the shorter string's end. When one string is a prefix
    // of the other, the reported byte is the shorter one's length: for 10 equal bytes followed by
    // 2 more, it reports 10.
    const auto [at, _] = std::mismatch(got.begin(), got.end(), want.begin(), want.end());
    if (got.size() == want.size() && at == got.end())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "sizes " << got.size() << " and " << want.size()
                                         << ", first difference at byte " << (at - got.begin());
}

// A window with the case's values, set as a user would have them: type and
// numbers stored in the settings (a stored "no type" leaves the tiles black),
// then the name, the rows and the footer through the controls.
class ExportTest : public FormFixture, public ::testing::WithParamInterface<ExportCase> {
protected:
    window::TFormMain& windowWithTheValues()
    {
        const cli::SheetOptions& o = GetParam().options;
        // The settings are written before createForm, and the name, the rows and the footer are
        // then set on the created window's controls.
        writeSettings("[Data]\nrgTypeDMX=" + std::to_string(o.typeIndex) + "\nStartDmx="
            + std::to_string(o.params.start) + "\nLengDMX=" + std::to_string(o.params.length) + "\nNombers="
            + std::to_string(o.params.count) + "\nPrefics=" + std::to_string(o.params.firstNumber) + "\n");
        window::TFormMain& f = createForm();
        f.EditNameBox->setText(QString::fromStdString(o.nameText));
        f.ScrollBarLines->setPosition(o.params.rows);
        f.CheckBoxPrintADDR->setChecked(o.footer);
        return f;
    }

    std::string savedByTheWindow(window::TFormMain& f)
    {
        const fs::path saved = directory() / "window.bmp";
        // The preset answer stands in for the user's choice in the save dialog. An empty
        // errorBoxes shows that the save raised no error box.
        dialog->answer = saved.string();
        QTest::mouseClick(f.SpeedButtonSaveDMXtoBMP, Qt::LeftButton);
        EXPECT_TRUE(errorBoxes.texts.empty());
        return tests::readFile(saved);
    }
};

TEST_P(ExportTest, bmpIsWhatTheWindowSaves)
{
    window::TFormMain& f = windowWithTheValues();
    const std::string windowBytes = savedByTheWindow(f);
    const fs::path exported = directory() / "exported.bmp";

    cli::exportPicture(GetParam().options, cli::ExportFormat::Bmp, exported);

    EXPECT_TRUE(sameBytes(tests::readFile(exported), windowBytes));
}

TEST_P(ExportTest, pngIsTheWindowsSheetThroughQtsPngWriter)
{
    window::TFormMain& f = windowWithTheValues();
    const std::string windowBytes = savedByTheWindow(f);
    const fs::path exported = directory() / "exported.png";

    cli::exportPicture(GetParam().options, cli::ExportFormat::Png, exported);

    // Both pictures are converted to RGB32 before comparing, so a difference in how Qt decodes the
    // two formats cannot fail the pixel check. The byte comparison that follows then requires the
    // same PNG encoding as picture::encodePng.
    const QImage png(QString::fromStdString(exported.string()), "png");
    const QImage bmp = QImage::fromData(
        reinterpret_cast<const uchar*>(windowBytes.data()), static_cast<int>(windowBytes.size()), "bmp");
    ASSERT_FALSE(png.isNull());
    ASSERT_FALSE(bmp.isNull());
    EXPECT_EQ(png.convertToFormat(QImage::Format_RGB32), bmp.convertToFormat(QImage::Format_RGB32));
    EXPECT_TRUE(sameBytes(tests::readFile(exported), picture::encodePng(*f.BmpFull)));
}

// Each case's name becomes the test's suffix, so names must stay letters and digits only.
INSTANTIATE_TEST_SUITE_P(
    Values, ExportTest, ::testing::ValuesIn(kCases), [](const auto& info) { return info.param.name; });

// The target's folder does not exist. The export must throw std::runtime_error carrying the
// window's error text, and it must not create the folder.
TEST(SheetExport, failureLeavesNoFileAndGivesTheWindowsText)
{
    tests::TempDir dir;
    const fs::path target = dir.path() / "missing" / "labels.png";
    try {
        cli::exportPicture({}, cli::ExportFormat::Png, target);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(
            std::string(error.what()), "Cannot create file \"" + target.string() + "\". No such file or directory");
    }
    EXPECT_FALSE(fs::exists(target.parent_path()));
}

// A stock whose texts came from a template file holding a line break, a tab
// and a terminal's escape sequence.
stock::LabelStock stockWithControlBytes()
{
    // The paper is 595 by 842 points and holds 2 columns by 3 rows of labels.
    return {.brand = "Ac\nme",
        .part = "1\t2",
        .description = "\x1b[31mred\x7f",
        .paperName = "A4",
        .paperWidth = 595,
        .paperHeight = 842,
        .labelWidth = 72,
        .labelHeight = 36,
        .columns = 2,
        .rows = 3};
}

TEST(StockList, showsTheTemplatesControlBytesEscaped)
{
    stock::Catalogue catalogue;
    // Fields are tab-separated: brand and part joined by a blank, the label size in millimetres,
    // labels per page (columns times rows, here 6) and the description. Control bytes inside the
    // texts become \x and two uppercase hex digits, so the tab in part cannot pass for a field
    // separator.
    catalogue.stocks = {stockWithControlBytes()};
    // 72 x 36 pt is 25.4 x 12.7 mm.
    EXPECT_EQ(cli::stockList(catalogue), "Ac\\x0Ame 1\\x092\t25.4 x 12.7 mm\t6 per page\t\\x1B[31mred\\x7F\n");
}

// Each problem becomes its own line with the program's name in front and control bytes escaped. A
// complete catalogue adds nothing more, so with no problems the notes are empty. An incomplete one
// adds a line saying why the built-in stocks stand in: one wording for a catalogue installed but
// unreadable, another for one not installed.
TEST(StockList, notesNameEveryProblemAndWhyTheBuiltInListStandsIn)
{
    const std::string problem = "/t/a-templates.xml: line 3: Ac\nme 1: the paper is 0 x 0 mm";
    const struct {
        const char* name;
        stock::Catalogue catalogue;
        std::string notes;
    } rows[] = {
        {"complete", {.stocks = {}, .problems = {}, .complete = true, .installed = true}, ""},
        {"complete with a problem",
            {.stocks = {}, .problems = {problem, "/t/b: x"}, .complete = true, .installed = true},
            "Tessarund: /t/a-templates.xml: line 3: Ac\\x0Ame 1: the paper is 0 x 0 mm\nTessarund: /t/b: x\n"},
        {"installed but unreadable",
            {.stocks = {}, .problems = {"/t: Permission denied"}, .complete = false, .installed = true},
            "Tessarund: /t: Permission denied\nTessarund: the label stock catalogue is installed but could not be "
            "read; the built-in stocks stand in\n"},
        {"not installed", {.stocks = {}, .problems = {}, .complete = false, .installed = false},
            "Tessarund: the full label stock catalogue is not installed (Debian package glabels-data); the built-in "
            "stocks stand in\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(cli::catalogueNotes(row.catalogue), row.notes);
    }
}

}  // namespace
