#include "form_fixture.h"

#include "platform/check_box.h"
#include "platform/edit.h"
#include "platform/radio_group.h"
#include "platform/raster.h"
#include "platform/scroll_bar.h"
#include "window/main/form_layout.h"
#include "window/main/sheet_view.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <stdexcept>

namespace {

QRadioButton* typeItem(window::TFormMain& form, const QString& text)
{
    for (QRadioButton* item : form.rgTypeDMX->findChildren<QRadioButton*>())
        if (item->text() == text)
            return item;
    return nullptr;
}

QRgb sheetPixel(const window::TFormMain& form, int x, int y)
{
    return form.BmpFull->image().pixel(x, y) & 0xFFFFFFu;
}

// A window with the design values: S = 1, L = 1, N = 10, P = 10, Spot, name "AD".
class MainWindowTest : public FormFixture {
protected:
    void SetUp() override
    {
        FormFixture::SetUp();
        writeSettings("[Data]\nrgTypeDMX=0\nStartDmx=1\nLengDMX=1\nNombers=10\nPrefics=10\n");
        createForm();
        form->CheckBoxChange->setChecked(false);
        form->EditNameBox->setText("AD");
        form->CheckBoxChange->setChecked(true);
    }
};

TEST_F(MainWindowTest, controlsStandAtTheirPlaces)
{
    struct Row {
        const char* name;
        QWidget* control;
        QRect geometry;
    };
    window::TFormMain& f = *form;
    const Row rows[] = {
        {"save", f.SpeedButtonSaveDMXtoBMP, {6, 8, 23, 23}},
        {"redraw", f.SpeedButtonRepaint, {32, 8, 23, 23}},
        {"rdm", f.SpeedButtonRdm, {84, 8, 23, 23}},
        {"nameAvto", f.CheckBoxNameAvto, {8, 40, 97, 17}},
        {"editNameAvto", f.EditNameAvto, {8, 64, 105, 21}},
        {"follow", f.SpeedButtonPage1, {5, 112, 110, 22}},
        {"startBar", f.ScrollBarStartDmx, {5, 152, 110, 17}},
        {"lengthBar", f.ScrollBarLengDMX, {5, 192, 110, 17}},
        {"countBar", f.ScrollBarNombers, {5, 232, 110, 17}},
        {"linesBar", f.ScrollBarLines, {8, 280, 105, 17}},
        {"nameBox", f.EditNameBox, {5, 328, 110, 21}},
        {"firstBar", f.ScrollBarPrefics, {5, 368, 110, 17}},
        {"change", f.CheckBoxChange, {8, 416, 105, 17}},
        {"type", f.rgTypeDMX, {5, 440, 110, 105}},
        {"printAddr", f.CheckBoxPrintADDR, {8, 600, 81, 17}},
        {"paintBox", f.PaintBoxFull, {120, 8, 473, 609}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.control->geometry(), row.geometry);
    }
    struct BarRow {
        const char* name;
        platform::ScrollBar* bar;
        int minimum, maximum, largeChange;
    };
    const BarRow bars[] = {
        {"start", f.ScrollBarStartDmx, 1, 512, 10},
        {"length", f.ScrollBarLengDMX, 1, 32, 10},
        {"count", f.ScrollBarNombers, 1, 30, 10},
        {"lines", f.ScrollBarLines, 1, 10, 1},
        {"first", f.ScrollBarPrefics, 0, 250, 10},
    };
    for (const BarRow& row : bars) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.bar->minimum(), row.minimum);
        EXPECT_EQ(row.bar->maximum(), row.maximum);
        EXPECT_EQ(row.bar->largeChange(), row.largeChange);
    }
    EXPECT_EQ(f.LabelStartinADDR->pos(), QPoint(5, 136));
    EXPECT_EQ(f.LabelLines->pos(), QPoint(8, 264));
    EXPECT_EQ(f.LabelLines->text(), "Lines 10");
    EXPECT_EQ(f.BmpFull->width(), 473);
    EXPECT_EQ(f.BmpFull->height(), 609);
    EXPECT_EQ(f.windowTitle(), "QUORVANE(R) Calculation of DMX512 addresses");
}

TEST_F(MainWindowTest, smallerWindowScrollsToItsControls)
{
    window::TFormMain& f = *form;
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    auto* scroller = f.findChild<QScrollArea*>();
    ASSERT_NE(scroller, nullptr);
    EXPECT_FALSE(scroller->verticalScrollBar()->isVisible());

    f.resize(300, 300);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return scroller->horizontalScrollBar()->isVisible() && scroller->verticalScrollBar()->isVisible(); }));
    scroller->verticalScrollBar()->setValue(scroller->verticalScrollBar()->maximum());
    scroller->horizontalScrollBar()->setValue(scroller->horizontalScrollBar()->maximum());
    const QRect visible(-scroller->widget()->pos(), scroller->viewport()->size());
    EXPECT_TRUE(visible.contains(f.PaintBoxFull->geometry().bottomRight()));
}

TEST_F(MainWindowTest, hintsAndPointers)
{
    window::TFormMain& f = *form;
    const std::pair<QWidget*, const char*> hinted[] = {
        {f.SpeedButtonSaveDMXtoBMP, "Save DMX to Picture (Ctrl+S)"},
        {f.SpeedButtonRepaint, "ReDraw"},
        {f.SpeedButtonRdm, "Address by RDM"},
        {f.ScrollBarStartDmx, "Set Starting ADDR"},
        {f.ScrollBarLengDMX, "Set Lenght of ADDR of Devices"},
        {f.ScrollBarNombers, "Set Max Nombers"},
        {f.ScrollBarPrefics, "Set First Prefics"},
        {f.rgTypeDMX, "Set Color Picture"},
    };
    for (const auto& [control, hint] : hinted) {
        SCOPED_TRACE(hint);
        EXPECT_EQ(control->toolTip(), hint);
        EXPECT_EQ(control->toolTipDuration(), 2500);
        EXPECT_EQ(control->cursor().shape(), Qt::PointingHandCursor);
    }
    for (QWidget* unhinted : {static_cast<QWidget*>(f.ScrollBarLines), static_cast<QWidget*>(f.SpeedButtonPage1),
             static_cast<QWidget*>(f.EditNameBox), static_cast<QWidget*>(f.CheckBoxChange)})
        EXPECT_TRUE(unhinted->toolTip().isEmpty());
    for (const window::layout::Check& row : window::layout::kChecks)
        EXPECT_EQ((f.*row.control)->cursor().shape(), Qt::PointingHandCursor) << row.name;
    EXPECT_EQ(typeItem(f, "Pump")->cursor().shape(), Qt::ArrowCursor);
    for (const window::layout::EditRow& row : window::layout::kEdits)
        EXPECT_EQ((f.*row.control)->cursor().shape(), Qt::IBeamCursor) << row.name;
    EXPECT_EQ(f.ScrollBarLines->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(MainWindowTest, everyControlRunsTheHandlerOfItsTableRow)
{
    // Each table row's control, changed by code, runs exactly the handler the
    // row names: the redraw that every handler ends in, and the caption that
    // only its own bar's handler writes.
    window::TFormMain& f = *form;
    for (const window::layout::Bar& row : window::layout::kBars) {
        SCOPED_TRACE(row.name);
        platform::ScrollBar* bar = f.*row.control;
        const int before = redraws;
        bar->setPosition(bar->position() == row.range.min ? row.range.min + 1 : row.range.min);
        EXPECT_EQ(redraws, before + 1);
    }
    EXPECT_EQ(f.LabelStartinADDR->text(), "Start ADR DMX 002");
    EXPECT_EQ(f.LabelLengDMX->text(), "Leng DMX 2");
    EXPECT_EQ(f.LabelNombers->text(), "Nombers 1");
    EXPECT_EQ(f.LabelPrefics->text(), "First 000");
    EXPECT_EQ(f.LabelLines->text(), "Lines 10");
    for (const window::layout::Check& row : window::layout::kChecks) {
        SCOPED_TRACE(row.name);
        const int before = redraws;
        (f.*row.control)->setChecked(!(f.*row.control)->isChecked());
        EXPECT_EQ(redraws, before + (row.onClick ? 1 : 0));
    }
}

TEST_F(MainWindowTest, tabOrderAndFirstFocus)
{
    window::TFormMain& f = *form;
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    EXPECT_EQ(QApplication::focusWidget(), f.ScrollBarStartDmx);

    const QWidget* expected[] = {f.ScrollBarLengDMX, typeItem(f, "Spot"), f.EditNameBox, f.ScrollBarNombers,
        f.CheckBoxChange, f.ScrollBarPrefics, f.CheckBoxNameAvto, f.EditNameAvto, f.CheckBoxPrintADDR, f.ScrollBarLines,
        f.ScrollBarStartDmx};
    for (const QWidget* next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << QApplication::focusWidget()->metaObject()->className();
    }
    for (QToolButton* button : {f.SpeedButtonSaveDMXtoBMP, f.SpeedButtonRepaint, f.SpeedButtonRdm, f.SpeedButtonPage1})
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
}

TEST_F(MainWindowTest, ctrlSSavesFromEveryControlAndLeavesTheFocusWhereItIs)
{
    window::TFormMain& f = *form;
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    const std::pair<const char*, QWidget*> focused[]
        = {{"start bar", f.ScrollBarStartDmx}, {"type item", typeItem(f, "Spot")}, {"name box", f.EditNameBox},
            {"check box", f.CheckBoxChange}, {"automatic name", f.EditNameAvto}, {"rows bar", f.ScrollBarLines}};
    for (const auto& [name, control] : focused) {
        SCOPED_TRACE(name);
        control->setFocus();
        const std::size_t before = dialog->proposedNames.size();
        QTest::keyClick(control, Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->proposedNames.size() == before + 1; }, 2000));
        EXPECT_EQ(QApplication::focusWidget(), control);
    }
    EXPECT_EQ(f.EditNameBox->text(), "AD");
    EXPECT_EQ(f.ScrollBarStartDmx->position(), 1);
}

TEST_F(MainWindowTest, startBarChangeRewritesCaptionsNamesAndSheet)
{
    window::TFormMain& f = *form;
    f.ScrollBarStartDmx->setPosition(25);
    EXPECT_EQ(f.LabelStartinADDR->text(), "Start ADR DMX 025");
    EXPECT_EQ(f.SpeedButtonPage1->text(), "Follow Start >> 035");
    EXPECT_EQ(f.EditNameAvto->text(), "Spot-1Ch=Adr-025-035");
    EXPECT_EQ(f.dlgSave->fileName(), f.ProgramDir + "Spot-1Ch=Adr-025-035");
    EXPECT_EQ(f.PaintBoxFull->shownSheet(), f.BmpFull->image());
    EXPECT_EQ(sheetPixel(f, 4, 4), 0x600000u);    // first tile in Spot colour
    EXPECT_EQ(sheetPixel(f, 161, 4), 0xFFFFFFu);  // second column empty
}

TEST_F(MainWindowTest, selectingPumpReplacesTheNameAndRedrawsTwice)
{
    window::TFormMain& f = *form;
    const int before = redraws;
    QTest::mouseClick(typeItem(f, "Pump"), Qt::LeftButton);
    EXPECT_EQ(f.rgTypeDMX->itemIndex(), 1);
    EXPECT_EQ(f.TypeColor, (types::Rgb{0, 0, 128}));
    EXPECT_EQ(f.EditNameBox->text(), "Pump");
    EXPECT_EQ(redraws - before, 2);
    EXPECT_EQ(sheetPixel(f, 4, 4), 0x000080u);
    EXPECT_EQ(f.EditNameAvto->text(), "Pump-1Ch=Adr-001-011");
}

TEST_F(MainWindowTest, typeArrowsWrapAndSelectAsAClickDoes)
{
    window::TFormMain& f = *form;
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    typeItem(f, "Spot")->setFocus();
    const int before = redraws;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);  // from the first to the last
    EXPECT_EQ(f.rgTypeDMX->itemIndex(), 2);
    EXPECT_EQ(QApplication::focusWidget(), typeItem(f, "Valve"));
    EXPECT_EQ(f.TypeColor, (types::Rgb{0, 96, 0}));
    EXPECT_EQ(f.EditNameBox->text(), "Valve");
    EXPECT_EQ(f.EditNameAvto->text(), "Valve-1Ch=Adr-001-011");
    EXPECT_EQ(redraws - before, 2);  // the name's change, then the click handler's own
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_EQ(f.rgTypeDMX->itemIndex(), 0);
    EXPECT_EQ(f.EditNameBox->text(), "Spot");
}

TEST_F(MainWindowTest, valveWithoutChangePreficsKeepsTheName)
{
    window::TFormMain& f = *form;
    QTest::mouseClick(f.CheckBoxChange, Qt::LeftButton);
    ASSERT_FALSE(f.CheckBoxChange->isChecked());
    QTest::mouseClick(typeItem(f, "Valve"), Qt::LeftButton);
    EXPECT_EQ(f.TypeColor, (types::Rgb{0, 96, 0}));
    EXPECT_EQ(f.EditNameBox->text(), "AD");
    EXPECT_EQ(f.EditNameAvto->text(), "Valve-1Ch=Adr-001-011");
    EXPECT_EQ(f.dlgSave->fileName(), f.ProgramDir + "Valve-1Ch=Adr-001-011");
}

TEST_F(MainWindowTest, followStartAdvancesWithThreeRedraws)
{
    window::TFormMain& f = *form;
    const int before = redraws;
    QTest::mouseClick(f.SpeedButtonPage1, Qt::LeftButton);
    EXPECT_EQ(f.ScrollBarStartDmx->position(), 11);
    EXPECT_EQ(f.ScrollBarPrefics->position(), 40);
    EXPECT_EQ(f.LabelStartinADDR->text(), "Start ADR DMX 011");
    EXPECT_EQ(f.LabelPrefics->text(), "First 040");
    EXPECT_EQ(f.SpeedButtonPage1->text(), "Follow Start >> 021");
    EXPECT_EQ(redraws - before, 3);
}

TEST_F(MainWindowTest, followStartAtTheEndsOnlyRedraws)
{
    window::TFormMain& f = *form;
    f.ScrollBarStartDmx->setPosition(512);
    f.ScrollBarPrefics->setPosition(250);
    const QString startCaption = f.LabelStartinADDR->text();
    const int before = redraws;
    QTest::mouseClick(f.SpeedButtonPage1, Qt::LeftButton);
    EXPECT_EQ(redraws - before, 1);
    EXPECT_EQ(f.ScrollBarStartDmx->position(), 512);
    EXPECT_EQ(f.LabelStartinADDR->text(), startCaption);
}

TEST_F(MainWindowTest, settingABarToItsPositionRunsNothing)
{
    window::TFormMain& f = *form;
    const int before = redraws;
    f.ScrollBarStartDmx->setPosition(1);
    f.ScrollBarNombers->setPosition(10);
    f.ScrollBarLines->setPosition(99);  // clamped to 10, its position already
    EXPECT_EQ(redraws, before);
}

TEST_F(MainWindowTest, countBarKeysRedrawAtEveryPosition)
{
    window::TFormMain& f = *form;
    f.ScrollBarNombers->setFocus();
    const int before = redraws;
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(f.ScrollBarNombers, Qt::Key_Right);
    EXPECT_EQ(f.ScrollBarNombers->position(), 20);
    EXPECT_EQ(f.LabelNombers->text(), "Nombers 20");
    EXPECT_EQ(redraws - before, 10);
    EXPECT_EQ(sheetPixel(f, 161, 526), 0x600000u);  // label 19: second column, last row
}

TEST_F(MainWindowTest, rowsBarMovesOnlyLaterColumns)
{
    window::TFormMain& f = *form;
    const QImage tenLabels = f.BmpFull->image();
    f.ScrollBarLines->setPosition(5);
    EXPECT_EQ(f.BmpFull->image(), tenLabels);
    EXPECT_EQ(f.LabelLines->text(), "Lines 10");
    f.ScrollBarNombers->setPosition(15);
    EXPECT_EQ(sheetPixel(f, 161, 294), 0x600000u);  // label 10 at row 5
    EXPECT_EQ(sheetPixel(f, 161, 4), 0xFFFFFFu);
}

TEST_F(MainWindowTest, nameBoxRefusesANinthTypedCharacter)
{
    window::TFormMain& f = *form;
    f.EditNameBox->setFocus();
    f.EditNameBox->selectAll();
    QTest::keyClicks(f.EditNameBox, "ABCDEFGHIJ");
    EXPECT_EQ(f.EditNameBox->text(), "ABCDEFGH");
    EXPECT_EQ(f.EditNameAvto->text(), "Spot-1Ch=Adr-001-011");
    f.EditNameBox->setText("A much longer name");
    EXPECT_EQ(f.EditNameBox->text(), "A much longer name");
}

TEST_F(MainWindowTest, nameAvtoUncheckedLeavesNamesAlone)
{
    window::TFormMain& f = *form;
    QTest::mouseClick(f.CheckBoxNameAvto, Qt::LeftButton);
    ASSERT_FALSE(f.CheckBoxNameAvto->isChecked());
    f.EditNameAvto->setText("typed by hand");
    const std::string proposed = f.dlgSave->fileName();
    f.ScrollBarStartDmx->setPosition(100);
    EXPECT_EQ(f.EditNameAvto->text(), "typed by hand");
    EXPECT_EQ(f.dlgSave->fileName(), proposed);
    EXPECT_EQ(f.SpeedButtonPage1->text(), "Follow Start >> 110");
}

TEST_F(MainWindowTest, wievAddrTogglesOnlyTheFooter)
{
    window::TFormMain& f = *form;
    const QImage withFooter = f.BmpFull->image();
    QTest::mouseClick(f.CheckBoxPrintADDR, Qt::LeftButton);
    const QImage withoutFooter = f.BmpFull->image();
    EXPECT_NE(withFooter, withoutFooter);
    EXPECT_EQ(withFooter.copy(0, 0, 473, 584), withoutFooter.copy(0, 0, 473, 584));
    QImage white(473, 24, withoutFooter.format());
    white.fill(Qt::white);
    EXPECT_EQ(withoutFooter.copy(0, 585, 473, 24), white);
}

TEST_F(MainWindowTest, redrawComposesTheSheetAgainAndGivesTheSameSheet)
{
    window::TFormMain& f = *form;
    f.TypeColor = {0, 0, 128};  // changes nothing on screen until the next redraw
    ASSERT_EQ(sheetPixel(f, 4, 4), 0x600000u);
    const int before = redraws;
    QTest::mouseClick(f.SpeedButtonRepaint, Qt::LeftButton);
    EXPECT_EQ(redraws, before + 1);
    EXPECT_EQ(sheetPixel(f, 4, 4), 0x000080u);
    EXPECT_EQ(f.PaintBoxFull->shownSheet(), f.BmpFull->image());

    const QImage once = f.BmpFull->image();
    QTest::mouseClick(f.SpeedButtonRepaint, Qt::LeftButton);
    EXPECT_EQ(redraws, before + 2);
    EXPECT_EQ(f.BmpFull->image(), once);
}

TEST_F(MainWindowTest, exceptionInACascadedHandlerEndsTheWholeAction)
{
    window::TFormMain& f = *form;
    f.EditNameBox->onChange = [] { throw std::runtime_error("Canvas does not allow drawing"); };
    const int before = redraws;
    QTest::mouseClick(typeItem(f, "Pump"), Qt::LeftButton);
    EXPECT_EQ(redraws, before);  // the click handler's own redraw never ran
    ASSERT_EQ(errorBoxes.texts.size(), 1u);
    EXPECT_EQ(errorBoxes.texts[0], "Canvas does not allow drawing.");
}

TEST_F(MainWindowTest, savesTheSheetToTheConfirmedPath)
{
    window::TFormMain& f = *form;
    const std::string target = (directory() / "sheet.bmp").string();
    dialog->answer = target;
    QTest::mouseClick(f.SpeedButtonSaveDMXtoBMP, Qt::LeftButton);
    ASSERT_EQ(dialog->proposedNames.size(), 1u);
    EXPECT_EQ(dialog->proposedNames[0], f.ProgramDir + "Spot-1Ch=Adr-001-011");
    const QImage saved(QString::fromStdString(target));
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), f.BmpFull->image());
    EXPECT_EQ(f.dlgSave->fileName(), target);
    EXPECT_TRUE(errorBoxes.texts.empty());

    dialog->answer.reset();
    std::filesystem::remove(target);
    QTest::mouseClick(f.SpeedButtonSaveDMXtoBMP, Qt::LeftButton);
    EXPECT_FALSE(std::filesystem::exists(target));
}

TEST_F(MainWindowTest, firstActivationRedrawsOncePerRun)
{
    window::TFormMain& f = *form;  // hidden: no paint runs between the activations
    QEvent activate(QEvent::WindowActivate);
    const int before = redraws;
    QApplication::sendEvent(&f, &activate);
    EXPECT_EQ(redraws, before + 1);
    QApplication::sendEvent(&f, &activate);
    EXPECT_EQ(redraws, before + 1);
}

// Waits until no redraw has run for a quiet spell, then reports whether the
// window stayed at rest over a second spell of the same length.
bool comesToRest(const int& redraws)
{
    constexpr int kQuietMs = 250;
    int last = redraws;
    QElapsedTimer quiet;
    quiet.start();
    const bool settled = QTest::qWaitFor(
        [&] {
            if (redraws != last) {
                last = redraws;
                quiet.restart();
            }
            return quiet.elapsed() >= kQuietMs;
        },
        5000);
    const int settledAt = redraws;
    QTest::qWait(kQuietMs);
    return settled && redraws == settledAt;
}

TEST_F(MainWindowTest, comesToRestAfterShowingAndAfterAnAction)
{
    window::TFormMain& f = *form;
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_TRUE(comesToRest(redraws));

    QTest::mouseClick(f.SpeedButtonPage1, Qt::LeftButton);
    EXPECT_TRUE(comesToRest(redraws));
    EXPECT_EQ(f.PaintBoxFull->shownSheet(), f.BmpFull->image());
}

}  // namespace
