/*
 * Drives the rig window's table as a user would: heading clicks, cell editors, clipboard pastes,
 * Delete and the Ctrl shortcuts. Each case checks the model's rig, the order the table shows, the
 * status and refusal labels, and the file written on save. openWindow gives each case a fresh
 * window over show.csv. Sorting changes only the view, while an edit, a removal, a paste or Add
 * this run is one undo step. Rows that could not be read are kept apart from rig().fixtures and
 * shown at the table's end; on save they are written back where they stood until mended or
 * removed.
 */
#include "rig/rig_file.h"
#include "rig_window_fixture.h"
#include "window/rig/rig_model.h"

#include <QApplication>
#include <QBrush>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// The rig table as an editor, driven through its heading, its cell editors,
// its buttons and its keys.

namespace {

using window::RigModel;
using Names = std::vector<std::string>;

// Numbers as text would sort them apart from as numbers: "10" < "10a" < "11" < "2".
const std::string kSortRig = "Fixture,Name,Type,Universe,Address,Channels\r\n"
                             "10,A,Mac,2,1,4\r\n"
                             "2,B,aura,1,300,8\r\n"
                             "10a,C,Mac,1,5,\r\n"
                             "1,D,Wash,10,1,16\r\n"
                             ",E,Dim,1,20,1\r\n"
                             "11,F,Beam,2,100,2\r\n";

// The names of the table's rows as it shows them.
Names shownNames(const QTableView& table)
{
    // Reads through the table's own model, which is the sorted view, so the order is the user's
    // and not the rig's.
    Names names;
    for (int row = 0; row < table.model()->rowCount(); ++row)
        names.push_back(table.model()->index(row, RigModel::Name).data().toString().toStdString());
    return names;
}

// The rig's own order, which a sort must leave alone; rows that could not be read are not among
// these fixtures.
Names rigNames(const window::RigModel& model)
{
    Names names;
    for (const rig::Fixture& fixture : model.rig().fixtures)
        names.push_back(fixture.name);
    return names;
}

void clickHeading(QTableView& table, int column)
{
    // Clicks the middle of the column's section in viewport coordinates, so the click lands on
    // that heading whatever the widths of the columns.
    QHeaderView* header = table.horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
        QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2));
}

// Types text into the cell of the table's row and column through its editor and presses Enter.
void typeInto(QTableView& table, int row, int column, const QString& text)
{
    // The cell is made current before it is edited, so the commit and any refusal belong to it.
    // The editor is the line edit found in the viewport, and the QPointer turns null once the
    // delegate deletes it.
    const QModelIndex cell = table.model()->index(row, column);
    table.setCurrentIndex(cell);
    table.edit(cell);
    const QPointer<QLineEdit> editor = table.viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText(text);
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate commits the text and closes the editor once the key's event has ended.
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor.isNull(); }, 5000));
}

// The table's first row alone. (QTableView::selectRow would read the modifier
// keys that QTest leaves pressed after a key with modifiers.)
void selectFirstRow(QTableView& table)
{
    table.selectionModel()->select(
        table.model()->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Presses keys on widget and waits for what they do: a button's key clicks it
// once the key's event has ended.
void press(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers, const std::function<bool()>& done)
{
    // EXPECT rather than ASSERT, so a key that did nothing is reported and the caller's checks
    // still run.
    QTest::keyClick(widget, key, modifiers);
    EXPECT_TRUE(QTest::qWaitFor(done, 5000));
}

class RigEditingTest : public RigWindowTest {
protected:
    window::RigWindow& openWindow(const std::string& rigFile)
    {
        // The shortcuts sent later need this window active, hence the wait for activation before
        // it is returned.
        tests::writeFile(path("show.csv"), rigFile);
        window::RigWindow& rig = makeWindow();
        rig.openFile(path("show.csv"));
        rig.show();
        rig.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&rig));
        return rig;
    }
};

TEST_F(RigEditingTest, aClickOnAHeadingSortsTheViewAndLeavesTheRigAndItsFileAlone)
{
    struct Case {
        const char* name;
        int column;
        int clicks;  // 1 ascending, 2 descending
        Names shown;
    };
    // Worked example, Number ascending: D (1), B (2), A (10), C (10a), F (11), then E with no
    // number. Address sorts by universe first, so C at 1.5 comes before A at 2.1.
    const Case cases[] = {
        {"fixture numbers as numbers", RigModel::Number, 1, {"D", "B", "A", "C", "F", "E"}},
        {"fixture numbers descending, no number first", RigModel::Number, 2, {"E", "F", "C", "A", "B", "D"}},
        {"addresses by universe, then address", RigModel::Address, 1, {"C", "E", "B", "A", "F", "D"}},
        {"universes as numbers, ties in rig order", RigModel::Universe, 1, {"B", "C", "E", "A", "F", "D"}},
        {"channels, unknown first", RigModel::Channels, 1, {"C", "E", "F", "A", "B", "D"}},
        {"types without regard to case", RigModel::Type, 1, {"B", "F", "E", "A", "C", "D"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh window per case, so the clicks of one column do not carry over to the next.
        window::RigWindow& rig = openWindow(kSortRig);
        for (int i = 0; i < c.clicks; ++i)
            clickHeading(*rig.table, c.column);
        EXPECT_EQ(shownNames(*rig.table), c.shown);
        EXPECT_EQ(rigNames(rig.model()), (Names{"A", "B", "C", "D", "E", "F"}));
        EXPECT_FALSE(rig.model().modified());
        // A title ending in " *" marks unsaved changes, and a sort must not set it.
        EXPECT_FALSE(rig.windowTitle().endsWith(" *"));
        // The file is removed and saved again, so the file read back proves a save happened even
        // while unmodified, and that it matches the input byte for byte.
        std::filesystem::remove(path("show.csv"));
        press(&rig, Qt::Key_S, Qt::ControlModifier, [&] { return std::filesystem::exists(path("show.csv")); });
        EXPECT_EQ(tests::readFile(path("show.csv")), kSortRig);
    }
    EXPECT_EQ(errorBoxes.texts, std::vector<std::string>{});
}

TEST_F(RigEditingTest, theAddressCellTakesTheRigFilesNotationsAndSetsTheUniverse)
{
    struct Case {
        const char* typed;
        int universe;
        int address;
    };
    // Fixture 2 stands at 2.001.
    const Case cases[] = {{"45", 2, 45}, {"2.045", 2, 45}, {"3/7", 3, 7}, {" 1.512 ", 1, 512}, {"4.1", 4, 1}};
    // A bare number keeps the fixture's universe (45 gives 2.045); the dotted or slashed forms set
    // both values; surrounding spaces are trimmed; "4.1" is universe 4, address 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        window::RigWindow& rig = openWindow(kRigFile);
        typeInto(*rig.table, 1, RigModel::Address, QString::fromLatin1(c.typed));
        const rig::Fixture& wash = rig.model().rig().fixtures[1];
        EXPECT_EQ(wash.universe, c.universe);
        EXPECT_EQ(wash.address, c.address);
        // Nothing is refused, and the edit counts as a change.
        EXPECT_TRUE(rig.refusal->isHidden());
        EXPECT_TRUE(rig.model().modified());
    }
}

TEST_F(RigEditingTest, aRefusedEditIsShownAtItsCellInTheProblemColourAndKeepsTheValue)
{
    struct Case {
        int column;
        const char* typed;
        const char* reason;
    };
    const Case cases[] = {
        {RigModel::Address, "2045", "The address takes 45, 2.045 or 2/45, from 1 to 512, not \"2045\""},
        {RigModel::Address, "2.600", "The address takes 45, 2.045 or 2/45, from 1 to 512, not \"2.600\""},
        {RigModel::Address, " 2.04x", "The address takes 45, 2.045 or 2/45, from 1 to 512, not \" 2.04x\""},
        {RigModel::Universe, "0", "The universe takes a whole number from 1 to 63999, not \"0\""},
        {RigModel::Channels, "513", "Channels take a whole number from 0 to 512, not \"513\""},
        // QColor reads "#abc" as #AABBCC; the rig file does not.
        {RigModel::Colour, "#abc", "The colour is written #RRGGBB, not \"#abc\""},
    };
    // Each refusal leaves both the rig and the modified flag as they were, and the cell keeps its
    // old text. The reason appears in the refusal label, in the problem colour, and not in the
    // status line.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        window::RigWindow& rig = openWindow(kRigFile);
        const rig::Rig before = rig.model().rig();
        const QString shown = rig.table->model()->index(1, c.column).data().toString();
        typeInto(*rig.table, 1, c.column, QString::fromLatin1(c.typed));

        EXPECT_EQ(rig.model().rig(), before);
        EXPECT_FALSE(rig.model().modified());
        EXPECT_EQ(rig.table->model()->index(1, c.column).data().toString(), shown);
        EXPECT_FALSE(rig.refusal->isHidden());
        EXPECT_EQ(rig.refusal->text().toStdString(), c.reason);
        EXPECT_EQ(rig.refusal->palette().color(QPalette::WindowText), window::kProblemText);
        // Just under the cell, from its left edge.
        const QRect cell = rig.table->visualRect(rig.table->model()->index(1, c.column));
        EXPECT_EQ(rig.refusal->geometry().top(), cell.bottom() + 1);
        EXPECT_EQ(rig.refusal->geometry().left(), cell.left());
        EXPECT_FALSE(rig.status->text().contains(QString::fromLatin1(c.reason)));

        // Moving on puts the refusal away.
        rig.table->setCurrentIndex(rig.table->model()->index(0, 0));
        EXPECT_TRUE(rig.refusal->isHidden());
    }
}

TEST_F(RigEditingTest, theProfileColumnShowsTheProfileInForceAndItsCellOffersTheProfiles)
{
    // A profile file whose Spot section lists the type "Spot 575", so fixture 1 takes that profile
    // by its type.
    tests::writeFile(path("DipProfiles.ini"), "[Spot]\nSwitches=10\nTypes=Spot 575\n");
    window::RigWindow& rig = openWindow("Fixture,Type,Address,Profile\r\n"
                                        "1,Spot 575,1,\r\n"
                                        "2,Mac,20,\r\n"
                                        "3,Mac,40,9-way 10 ON\r\n");
    QAbstractItemModel& table = *rig.table->model();
    const auto cell = [&](int row) { return table.index(row, RigModel::Profile); };
    // The shown text tells where the profile comes from: by type, the default, or the fixture's
    // own; row 0 is flagged as inherited, row 2 is not.
    EXPECT_EQ(cell(0).data().toString(), "Spot (by type)");
    EXPECT_EQ(cell(1).data().toString(), "10-way (default)");
    EXPECT_EQ(cell(2).data().toString(), "9-way 10 ON");
    EXPECT_EQ(cell(0).data(RigModel::kProfileInheritedRole).toBool(), true);
    EXPECT_EQ(cell(2).data(RigModel::kProfileInheritedRole).toBool(), false);
    EXPECT_EQ(cell(0).data(Qt::EditRole).toString(), "");  // the fixture's own cell stays empty

    rig.table->setCurrentIndex(cell(1));
    rig.table->edit(cell(1));
    auto* list = rig.table->viewport()->findChild<QComboBox*>();
    ASSERT_NE(list, nullptr);
    QStringList offered;
    for (int i = 0; i < list->count(); ++i)
        offered << list->itemText(i);
    EXPECT_EQ(offered,
        (QStringList{"By type", "10-way", "9-way 10 OFF", "9-way 10 ON", "10-way from 0", "12-way by mode", "Spot"}));
    // A fixture without a profile of its own opens on "By type".
    EXPECT_EQ(list->currentText(), "By type");
    list->setCurrentIndex(list->findText("9-way 10 OFF"));
    const QPointer<QComboBox> editor = list;
    // Enter commits the chosen profile; the wait ends when the editor has been deleted.
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor.isNull(); }, 5000));
    EXPECT_EQ(rig.model().rig().fixtures[1].profile, "9-way 10 OFF");
    EXPECT_TRUE(rig.model().modified());

    // Writing what a cell already holds is no change.
    press(&rig, Qt::Key_Z, Qt::ControlModifier, [&] { return !rig.model().modified(); });
    // After undoing the edit, each cell is written with its current value, row 2's own profile and
    // row 0's empty one; both calls report success without marking a change or an undo step.
    EXPECT_TRUE(rig.model().setData(rig.model().index(2, RigModel::Profile), "9-way 10 ON", Qt::EditRole));
    EXPECT_TRUE(rig.model().setData(rig.model().index(0, RigModel::Profile), "", Qt::EditRole));
    EXPECT_FALSE(rig.model().modified());
    EXPECT_FALSE(rig.undoButton->isEnabled());
}

TEST_F(RigEditingTest, everyChangeOfTheRigIsOneStepThatUndoAndRedoTakeBackAndBringAgain)
{
    struct Case {
        const char* name;
        std::function<void(window::RigWindow&)> change;
    };
    // Each case is a single user action; one Ctrl+Z must restore the rig exactly and clear both
    // modified and undo, and Ctrl+Shift+Z must bring back the same changed rig.
    const Case cases[] = {
        {"an edit", [](window::RigWindow& rig) { typeInto(*rig.table, 0, RigModel::Name, "Front"); }},
        {"a removal by Delete",
            [](window::RigWindow& rig) {
                selectFirstRow(*rig.table);
                press(rig.table, Qt::Key_Delete, {}, [&] { return rig.model().rig().fixtures.size() == 1; });
            }},
        {"Add this run", [](window::RigWindow& rig) { rig.addRunButton->click(); }},
        {"a paste of two rows and two columns",
            [](window::RigWindow& rig) {
                // Two lines of two tab-separated cells, pasted with row 0's Name cell as the
                // top-left.
                QApplication::clipboard()->setText("Front\tMac 2\nBack\tAura 2\n");
                rig.table->setFocus();
                rig.table->setCurrentIndex(rig.table->model()->index(0, RigModel::Name));
                QTest::keyClick(rig.table, Qt::Key_V, Qt::ControlModifier);
            }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window::RigWindow& rig = openWindow(kRigFile);
        const rig::Rig before = rig.model().rig();
        c.change(rig);
        const rig::Rig after = rig.model().rig();
        EXPECT_NE(after, before);
        EXPECT_TRUE(rig.model().modified());
        ASSERT_TRUE(rig.undoButton->isEnabled());

        press(&rig, Qt::Key_Z, Qt::ControlModifier, [&] { return rig.model().rig() == before; });
        EXPECT_FALSE(rig.model().modified());
        EXPECT_FALSE(rig.undoButton->isEnabled());

        press(&rig, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, [&] { return rig.model().rig() == after; });
        EXPECT_TRUE(rig.model().modified());
    }
}

TEST_F(RigEditingTest, aPasteReadsEveryCellByTheFileRulesOrChangesNothing)
{
    window::RigWindow& rig = openWindow(kRigFile);
    // Address cells take the file's notations and the next column takes channels: 2.010 gives
    // universe 2, address 10; 3/20 gives universe 3, address 20.
    QApplication::clipboard()->setText("2.010\t8\r\n3/20\t16\r\n");
    rig.table->setFocus();
    rig.table->setCurrentIndex(rig.table->model()->index(0, RigModel::Address));
    QTest::keyClick(rig.table, Qt::Key_V, Qt::ControlModifier);
    const auto& f = rig.model().rig().fixtures;
    EXPECT_EQ(
        (std::vector<int>{f[0].universe, f[0].address, *f[0].footprint, f[1].universe, f[1].address, *f[1].footprint}),
        (std::vector<int>{2, 10, 8, 3, 20, 16}));

    const rig::Rig before = rig.model().rig();
    // The second line's "many" is refused and the whole paste is dropped, so even the first line's
    // readable cells leave the rig unchanged.
    QApplication::clipboard()->setText("1.001\t8\n1.002\tmany\n");
    QTest::keyClick(rig.table, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(rig.model().rig(), before);
    EXPECT_EQ(rig.refusal->text(), "Channels take a whole number from 0 to 512, not \"many\"");
}

// Lines 3 and 5 cannot be read; line 5 has two faults, the universe read first.
const std::string kUnreadRig = "Fixture,Name,Type,Universe,Address,Channels,Gel\r\n"
                               "1,Spot,Mac,1,1,16,L201\r\n"
                               "2,Bad,Mac,1,zz,1,R02\r\n"
                               "3,Wash,Aura,2,1,14,\r\n"
                               "4,Odd,Mac,one,9,many,\r\n";
// The header line alone, to build expected files from.
const std::string kUnreadHeader = "Fixture,Name,Type,Universe,Address,Channels,Gel\r\n";

// Like shownNames, but for any column.
Names columnTexts(const QTableView& table, int column)
{
    Names texts;
    for (int row = 0; row < table.model()->rowCount(); ++row)
        texts.push_back(table.model()->index(row, column).data().toString().toStdString());
    return texts;
}

TEST_F(RigEditingTest, rowsThatCouldNotBeReadStandAtTheTablesEndWithWhyWhicheverWayItIsSorted)
{
    window::RigWindow& rig = openWindow(kUnreadRig);
    // The two unread rows follow the readable ones in file order, and their cells show the text as
    // read.
    EXPECT_EQ(shownNames(*rig.table), (Names{"Spot", "Wash", "Bad", "Odd"}));
    EXPECT_EQ(columnTexts(*rig.table, RigModel::Address), (Names{"1", "1", "zz", "9"}));
    // The Problems column names the file line and the first fault found, and the vertical header
    // shows the line too.
    EXPECT_EQ(columnTexts(*rig.table, RigModel::Problems),
        (Names{"", "", "Line 3: address \"zz\" is not a DMX address (45, 2.045 or 2/45)",
            "Line 5: universe \"one\" is not a number"}));
    // Unread rows are drawn in the problem colour.
    EXPECT_EQ(rig.table->model()->index(2, RigModel::Name).data(Qt::ForegroundRole).value<QBrush>().color(),
        window::kProblemText);
    EXPECT_EQ(rig.table->model()->headerData(2, Qt::Vertical).toString(), "Line 3");
    // Only the two readable rows are fixtures of the rig.
    EXPECT_EQ(rig.model().rig().fixtures.size(), 2u);
    EXPECT_TRUE(rig.status->text().contains("\n2 rows could not be read and are kept in the file as they are"))
        << rig.status->text().toStdString();

    // Name ascending gives Spot, Wash and descending Wash, Spot; Bad and Odd stay last both times.
    clickHeading(*rig.table, RigModel::Name);
    EXPECT_EQ(shownNames(*rig.table), (Names{"Spot", "Wash", "Bad", "Odd"}));
    clickHeading(*rig.table, RigModel::Name);
    EXPECT_EQ(shownNames(*rig.table), (Names{"Wash", "Spot", "Bad", "Odd"}));

    // Each unread row is written back in its place, so the saved file equals the file as read.
    std::filesystem::remove(path("show.csv"));
    press(&rig, Qt::Key_S, Qt::ControlModifier, [&] { return std::filesystem::exists(path("show.csv")); });
    EXPECT_EQ(tests::readFile(path("show.csv")), kUnreadRig);
    EXPECT_EQ(errorBoxes.texts, std::vector<std::string>{});
}

TEST_F(RigEditingTest, aMendedRowBecomesAFixtureWhereItStoodInTheFileAndUndoMakesItUnreadAgain)
{
    struct Case {
        const char* typed;
        int universe;
        int address;
        std::string savedRow;  // line 3 as saved
    };
    const Case cases[] = {
        {"20", 1, 20, "2,Bad,Mac,1,20,1,R02\r\n"},
        {"2.045", 2, 45, "2,Bad,Mac,2,2.045,1,R02\r\n"},  // the universe column follows
    };
    // Mending the one fault makes Bad a fixture between Spot and Wash, where its line stood, while
    // Odd stays unread at the end.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        window::RigWindow& rig = openWindow(kUnreadRig);
        const rig::Rig before = rig.model().rig();
        typeInto(*rig.table, 2, RigModel::Address, QString::fromLatin1(c.typed));
        EXPECT_TRUE(rig.refusal->isHidden());
        EXPECT_EQ(rigNames(rig.model()), (Names{"Spot", "Bad", "Wash"}));
        const rig::Fixture& bad = rig.model().rig().fixtures[1];
        EXPECT_EQ(std::pair(bad.universe, bad.address), std::pair(c.universe, c.address));
        EXPECT_EQ(shownNames(*rig.table), (Names{"Spot", "Bad", "Wash", "Odd"}));
        EXPECT_EQ(rig.table->model()->index(1, RigModel::Problems).data().toString(), "");
        EXPECT_TRUE(rig.model().modified());
        EXPECT_TRUE(rig.status->text().contains("\n1 row could not be read and is kept in the file as it is"))
            << rig.status->text().toStdString();

        // Every line keeps its place in the saved file; only Bad's line changes, to c.savedRow.
        press(&rig, Qt::Key_S, Qt::ControlModifier, [&] { return !rig.model().modified(); });
        EXPECT_EQ(tests::readFile(path("show.csv")),
            kUnreadHeader + "1,Spot,Mac,1,1,16,L201\r\n" + c.savedRow + "3,Wash,Aura,2,1,14,\r\n4,Odd,Mac,one,9,many,\r\n");

        // Undo takes Bad out of the rig again and shows it unread at the end with its old text.
        press(&rig, Qt::Key_Z, Qt::ControlModifier, [&] { return rig.model().rig() == before; });
        EXPECT_EQ(shownNames(*rig.table), (Names{"Spot", "Wash", "Bad", "Odd"}));
        EXPECT_EQ(rig.table->model()->index(2, RigModel::Address).data().toString(), "zz");
    }
}

TEST_F(RigEditingTest, aRowWithTwoFaultsTakesTwoEditsAndARefusedTextLeavesItAsItWas)
{
    window::RigWindow& rig = openWindow(kUnreadRig);
    const rig::Rig before = rig.model().rig();
    // Row 3 is Odd, which has faults in both universe and channels; a refused universe leaves
    // everything as it was.
    typeInto(*rig.table, 3, RigModel::Universe, "0");
    EXPECT_EQ(rig.refusal->text(), "The universe takes a whole number from 1 to 63999, not \"0\"");
    EXPECT_EQ(rig.model().rig(), before);

    QApplication::clipboard()->setText("2\n");
    rig.table->setFocus();
    rig.table->setCurrentIndex(rig.table->model()->index(3, RigModel::Universe));
    // A paste into an unread row is refused as a whole, even one with a valid value.
    QTest::keyClick(rig.table, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(rig.refusal->text(), "A row that could not be read is mended a cell at a time, not pasted into");
    EXPECT_EQ(rig.model().rig(), before);

    // Mending the universe still leaves the channels fault, so the row stays unread; the edit
    // counts as a change and the problem text moves on to channels.
    typeInto(*rig.table, 3, RigModel::Universe, "2");
    EXPECT_EQ(rig.model().rig().fixtures.size(), 2u);
    EXPECT_EQ(rig.table->model()->index(3, RigModel::Problems).data().toString(),
        "Line 5: channels \"many\" is not a number");
    EXPECT_TRUE(rig.model().modified());

    // With both faults mended, Odd becomes the third fixture.
    typeInto(*rig.table, 3, RigModel::Channels, "12");
    EXPECT_EQ(rigNames(rig.model()), (Names{"Spot", "Wash", "Odd"}));
    EXPECT_EQ(rig.model().rig().fixtures[2].footprint, 12);
    // The table takes the next edit: the mend left no editor behind.
    typeInto(*rig.table, 2, RigModel::Name, "Even");
    EXPECT_EQ(rigNames(rig.model()), (Names{"Spot", "Wash", "Even"}));
    // Undo takes back only the rename, so the save writes Odd's mended values in its own line.
    press(&rig, Qt::Key_Z, Qt::ControlModifier, [&] { return rig.model().rig().fixtures[2].name == "Odd"; });
    press(&rig, Qt::Key_S, Qt::ControlModifier, [&] { return !rig.model().modified(); });
    EXPECT_EQ(tests::readFile(path("show.csv")),
        kUnreadHeader + "1,Spot,Mac,1,1,16,L201\r\n2,Bad,Mac,1,zz,1,R02\r\n3,Wash,Aura,2,1,14,\r\n4,Odd,Mac,2,9,12,\r\n");

    // Back through both edits to the file as read.
    press(&rig, Qt::Key_Z, Qt::ControlModifier, [&] { return rig.model().rig().fixtures.size() == 2; });
    press(&rig, Qt::Key_Z, Qt::ControlModifier, [&] { return rig.model().rig() == before; });
}

TEST_F(RigEditingTest, removedUnreadRowsAreGoneFromTheFileAndTheOthersKeepTheirPlace)
{
    struct Case {
        const char* name;
        std::vector<int> rows;  // as the table shows them
        std::string saved;
    };
    const Case cases[] = {
        {"the fixture before an unread row", {0},
            kUnreadHeader + "2,Bad,Mac,1,zz,1,R02\r\n3,Wash,Aura,2,1,14,\r\n4,Odd,Mac,one,9,many,\r\n"},
        {"an unread row", {2},
            kUnreadHeader + "1,Spot,Mac,1,1,16,L201\r\n3,Wash,Aura,2,1,14,\r\n4,Odd,Mac,one,9,many,\r\n"},
        {"a fixture and both unread rows", {1, 2, 3}, kUnreadHeader + "1,Spot,Mac,1,1,16,L201\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window::RigWindow& rig = openWindow(kUnreadRig);
        const rig::Rig before = rig.model().rig();
        QItemSelectionModel& selection = *rig.table->selectionModel();
        selection.clearSelection();
        for (const int row : c.rows)
            selection.select(rig.table->model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // The table shows 4 rows, 2 fixtures and 2 unread, so each removal leaves 4 minus the
        // number selected.
        const int left = 4 - static_cast<int>(c.rows.size());
        press(rig.table, Qt::Key_Delete, {}, [&] { return rig.model().rowCount() == left; });
        press(&rig, Qt::Key_S, Qt::ControlModifier, [&] { return !rig.model().modified(); });
        EXPECT_EQ(tests::readFile(path("show.csv")), c.saved);

        // Undo brings back both fixtures and unread rows, the unread ones still last.
        press(&rig, Qt::Key_Z, Qt::ControlModifier, [&] { return rig.model().rig() == before; });
        EXPECT_EQ(shownNames(*rig.table), (Names{"Spot", "Wash", "Bad", "Odd"}));
    }
}

TEST_F(RigEditingTest, removingScatteredRowsOfASortedTableKeepsTheRestWhereTheyWereAndUndoBringsThemBack)
{
    window::RigWindow& rig = openWindow(kSortRig);
    clickHeading(*rig.table, RigModel::Address);
    ASSERT_EQ(shownNames(*rig.table), (Names{"C", "E", "B", "A", "F", "D"}));
    // A width set by hand, which the removal and its undo must both keep.
    rig.table->horizontalHeader()->resizeSection(RigModel::Name, 151);
    QItemSelectionModel& selection = *rig.table->selectionModel();
    selection.clearSelection();
    for (const int row : {0, 2, 4})
        selection.select(rig.table->model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // The current cell is on A, which is not selected; it must stay on A through the removal and
    // the undo.
    selection.setCurrentIndex(rig.table->model()->index(3, RigModel::Name), QItemSelectionModel::NoUpdate);

    // Rows 0, 2 and 4 of the sorted view are C, B and F; E, A and D keep their sorted order.
    press(rig.table, Qt::Key_Delete, {}, [&] { return rig.model().rowCount() == 3; });
    EXPECT_EQ(shownNames(*rig.table), (Names{"E", "A", "D"}));
    EXPECT_EQ(rigNames(rig.model()), (Names{"A", "D", "E"}));
    EXPECT_EQ(rig.table->currentIndex().data().toString(), "A");
    EXPECT_FALSE(selection.hasSelection());

    press(&rig, Qt::Key_Z, Qt::ControlModifier, [&] { return rig.model().rowCount() == 6; });
    EXPECT_EQ(rigNames(rig.model()), (Names{"A", "B", "C", "D", "E", "F"}));
    EXPECT_EQ(shownNames(*rig.table), (Names{"C", "E", "B", "A", "F", "D"}));
    EXPECT_EQ(rig.table->currentIndex().data().toString(), "A");
    EXPECT_EQ(rig.table->horizontalHeader()->sectionSize(RigModel::Name), 151);
    EXPECT_EQ(rig.model().rig().fixtures[1].address, 300);  // B's own cells came back with it
}

TEST_F(RigEditingTest, theKeysOpenSaveAndRemoveAndTheButtonsNameThem)
{
    struct Hint {
        // A pointer to member, so one loop can read every button of the window.
        QPushButton* window::RigWindow::*button;
        const char* keys;
    };
    tests::writeFile(path("other.csv"), "Fixture,Address\r\n7,1\r\n8,2\r\n");
    window::RigWindow& rig = openWindow(kRigFile);
    const Hint hints[] = {{&window::RigWindow::openButton, "(Ctrl+O)"}, {&window::RigWindow::saveButton, "(Ctrl+S)"},
        {&window::RigWindow::saveAsButton, "(Ctrl+Shift+S)"}, {&window::RigWindow::removeButton, "(Del)"},
        {&window::RigWindow::undoButton, "(Ctrl+Z)"}, {&window::RigWindow::redoButton, "(Ctrl+Shift+Z)"}};
    for (const Hint& hint : hints) {
        // Each tooltip ends with its shortcut in parentheses.
        const QString tip = (rig.*hint.button)->toolTip();
        EXPECT_TRUE(tip.endsWith(QString::fromLatin1(hint.keys))) << tip.toStdString();
    }

    // Removing the first row and saving leaves only the lines of fixtures 2 and 3 in the file.
    selectFirstRow(*rig.table);
    press(rig.table, Qt::Key_Delete, {}, [&] { return rig.model().rig().fixtures.size() == 1; });
    press(&rig, Qt::Key_S, Qt::ControlModifier, [&] { return !rig.model().modified(); });
    EXPECT_EQ(tests::readFile(path("show.csv")),
        "Fixture,Name,Type,Universe,Address,Channels,Gel\r\n2,Wash,Aura,2,1,14,\r\n3,Bad,Mac,1,zz,1,\r\n");

    // The fixture's savePath and openPath are the answers the window gets for Save As and Open;
    // each wait ends when rig.file() reports the new path.
    savePath = path("copy.csv");
    press(&rig, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, [&] { return rig.file() == path("copy.csv"); });

    openPath = path("other.csv");
    press(&rig, Qt::Key_O, Qt::ControlModifier, [&] { return rig.file() == path("other.csv"); });
    EXPECT_EQ(rig.model().rowCount(), 2);
    EXPECT_EQ(errorBoxes.texts, std::vector<std::string>{});
}

TEST_F(RigEditingTest, addThisRunShowsWhatItAddsAndNumbersOnFromTheRigsHighestNumber)
{
    window::RigWindow& rig = openWindow(kRigFile);
    // universe is the fixture's answer for the run's universe; nullopt below stands for a cancel.
    universe = 1;
    rig.addRunButton->click();
    // The run: 3 devices of 2 channels from address 1; fixtures 1 and 2 are in the rig.
    EXPECT_EQ(addRunSummary, "Adds 3 fixtures of type \"Pump\", numbered 3 to 5, on 1.001 to 1.006.");
    // On universe 1 the run overlaps fixture 1 at 1.001 to 1.002; the problems text reports it,
    // and the run is still added.
    EXPECT_NE(addRunProblems.find("Fixtures 1 \"Spot\" and 3 \"P\" share channels 1.001 to 1.002"), std::string::npos)
        << addRunProblems;
    Names numbers;
    for (const rig::Fixture& f : rig.model().rig().fixtures)
        numbers.push_back(f.number);
    // Numbering goes on from the rig's highest number, 2, so the run gets 3 to 5.
    EXPECT_EQ(numbers, (Names{"1", "2", "3", "4", "5"}));

    universe = 3;
    rig.addRunButton->click();
    // Numbering goes on from 5, and universe 3 overlaps nothing.
    EXPECT_EQ(addRunSummary, "Adds 3 fixtures of type \"Pump\", numbered 6 to 8, on 3.001 to 3.006.");
    EXPECT_EQ(addRunProblems, "");

    universe = std::nullopt;  // cancelled
    rig.addRunButton->click();
    // Cancelling adds nothing: still 2 + 3 + 3 fixtures.
    EXPECT_EQ(rig.model().rig().fixtures.size(), 8u);
}

TEST_F(RigEditingTest, theRigsPrintChoicesAreKeptInTheSettingsFileAcrossARestart)
{
    // The first dialog sets every choice; a window made afresh then reads them back from the
    // settings file.
    printDialog = [](window::PrintLabelsDialog& dialog) {
        dialog.search->setText("5160");
        QTest::keyClick(dialog.search, Qt::Key_Return);
        dialog.fixtureOrderButton->setChecked(true);
        dialog.startLabel->setValue(4);
        dialog.offsetX->setValue(1.5);
        dialog.offsetY->setValue(-0.3);
    };
    window::RigWindow& first = openWindow(kRigFile);
    first.printButton->click();

    window::PrintChoices shown;
    printDialog = [&](window::PrintLabelsDialog& dialog) { shown = dialog.choices(); };
    makeWindow().printButton->click();  // a new window: as after a restart
    EXPECT_EQ(shown.stock, "Avery 5160");
    EXPECT_EQ(shown.rigOrder, rig::LabelOrder::FixtureNumber);
    EXPECT_EQ(shown.startLabel, 4);
    // Offsets are kept in tenths of a millimetre: 1.5 gives 15 and -0.3 gives -3.
    EXPECT_EQ(shown.offsetXTenthsMm, 15);
    EXPECT_EQ(shown.offsetYTenthsMm, -3);
    // The choices sit in their own section, apart from the sheet's print settings.
    const std::string settings = tests::readFile(path("Tessarund.ini"));
    EXPECT_NE(settings.find("[Rig Print]"), std::string::npos) << settings;
    EXPECT_NE(settings.find("Order=fixture"), std::string::npos) << settings;
    EXPECT_EQ(settings.find("[Print]"), std::string::npos) << settings;  // the sheet's own stay as they were
}

TEST_F(RigEditingTest, theStatusLineDescribesTheRigAsItNowIs)
{
    window::RigWindow& rig = openWindow(kRigFile);
    EXPECT_TRUE(rig.status->text().startsWith("2 fixtures on 2 universes, 0 problems\n"
                                              "Column not read (kept on save): \"Gel\"\n"
                                              "1 row could not be read and is kept in the file as it is (at the "
                                              "end of the table, to mend or remove):\n"
                                              "Line 4: "))
        << rig.status->text().toStdString();

    // A workspace with one fixture, opened over the current rig; the question about unsaved
    // changes is answered with Discard.
    tests::writeFile(path("show.qxw"),
        "<!DOCTYPE Workspace><Workspace><Engine><Fixture><ID>4</ID><Name>Spot</Name><Model>Mac</Model>"
        "<Universe>1</Universe><Address>9</Address><Channels>16</Channels></Fixture></Engine></Workspace>");
    openPath = path("show.qxw");
    answer = window::UnsavedAnswer::Discard;
    rig.openButton->click();
    EXPECT_TRUE(rig.status->text().startsWith("1 fixture on 1 universe, 0 problems\nThe QLC+ workspace"))
        << rig.status->text().toStdString();

    // Save would save back into the workspace; Save As writes a rig file.
    savePath = path("saved.csv");
    rig.saveAsButton->click();
    // Save As proposes show.csv beside the workspace, and the status line reports where it saved.
    EXPECT_EQ(proposedSave, path("show.csv"));  // beside the workspace, named after it
    EXPECT_EQ(rig.status->text().toStdString(),
        "1 fixture on 1 universe, 0 problems\nSaved to " + path("saved.csv").string());

    pdfPath = path("patch.pdf");
    rig.patchSheetButton->click();
    EXPECT_EQ(rig.status->text().toStdString(),
        "1 fixture on 1 universe, 0 problems\nPatch sheet saved to " + path("patch.pdf").string());

    // The labels' PDF from "Print labels": a cancelled save says nothing.
    std::optional<std::string> labelsPath;
    // The labels dialog's path chooser answers nothing at first, so the status still reports the
    // patch sheet; with a path set, the PDF is written and reported.
    printDialog = [&](window::PrintLabelsDialog& dialog) {
        dialog.choosePdfPath = [&](QWidget*, const std::string&) { return labelsPath; };
        dialog.savePdfButton->click();
    };
    rig.printButton->click();
    EXPECT_EQ(rig.status->text().toStdString(),
        "1 fixture on 1 universe, 0 problems\nPatch sheet saved to " + path("patch.pdf").string());
    labelsPath = path("labels.pdf").string();
    rig.printButton->click();
    EXPECT_TRUE(std::filesystem::exists(path("labels.pdf")));
    EXPECT_EQ(rig.status->text().toStdString(),
        "1 fixture on 1 universe, 0 problems\nLabels saved to " + path("labels.pdf").string());
    EXPECT_EQ(errorBoxes.texts, std::vector<std::string>{});
}

}  // namespace
