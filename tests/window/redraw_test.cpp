// What a redraw puts on screen: the sheet of the inputs the window holds at
// that moment, composed only when those inputs changed.
#include "form_fixture.h"

#include "picture/sheet_composer.h"
#include "platform/check_box.h"
#include "platform/edit.h"
#include "platform/radio_group.h"
#include "platform/raster.h"
#include "platform/scroll_bar.h"
#include "support/radio_item.h"
#include "window/main/sheet_view.h"

#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>

namespace {

// Three distinct type colours: kSpot is the start's colour, kPump is what the second item of
// rgTypeDMX gives, and kValve is set on the form directly so a colour change can be tested apart
// from a type change.
constexpr types::Rgb kSpot{96, 0, 0};
constexpr types::Rgb kPump{0, 0, 128};
constexpr types::Rgb kValve{0, 96, 0};

// The sheet of these inputs, composed apart from any window.
QImage sheetOf(const picture::SheetRequest& request)
{
    // composeSheet writes both rasters; only BmpFull's image is returned and compared against the
    // form.
    platform::Raster BmpAdrDMX(150, 55);
    platform::Raster BmpFull(473, 609);
    picture::composeSheet(request, BmpAdrDMX, BmpFull);
    return BmpFull.image();
}

// What the sheet view puts on screen, through its own paint.
QImage onScreen(const window::TFormMain& form)
{
    // Grabbing renders the widget through its own paint; QImage equality also compares formats, so
    // the grab is brought to one fixed format before it is compared with the composed sheet.
    return form.PaintBoxFull->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The window's start: 15 Spot labels from address 1, numbered from 10, footer on.
const picture::SheetRequest kStart{
    .params = {.start = 1, .length = 1, .count = 15, .rows = 10, .firstNumber = 10},
    .nameText = "Spot",
    .typeColor = kSpot,
    .footer = true,
};

class RedrawTest : public FormFixture {
protected:
    void SetUp() override
    {
        FormFixture::SetUp();
        // The file gives kStart's start, length, count, first number and name; rows and footer are
        // not written, so the assertion below also checks the form's own values for them.
        writeSettings("[Data]\nrgTypeDMX=0\nStartDmx=1\nLengDMX=1\nNombers=15\nPrefics=10\nEditNameBox=Spot\n");
        createForm();
        ASSERT_EQ(form->BmpFull->image(), sheetOf(kStart));
    }

    // Every place the sheet shows: BmpFull (what is saved), the view's
    // picture and the view's pixels.
    void expectShown(const picture::SheetRequest& request)
    {
        // The expectation is composed outside the form, so the check does not lean on the form's
        // own call to the composer.
        const QImage expected = sheetOf(request);
        EXPECT_EQ(form->BmpFull->image(), expected);
        EXPECT_EQ(form->PaintBoxFull->shownSheet(), expected);
        EXPECT_EQ(onScreen(*form), expected);
    }
};

// One input change: the action on the form and the inputs its sheet must show afterwards.
struct InputChange {
    const char* name;
    std::function<void(window::TFormMain&)> change;
    picture::SheetRequest expected;
};

// Copies kStart and applies edit, so every expectation differs from the start only where stated.
picture::SheetRequest startWith(const std::function<void(picture::SheetRequest&)>& edit)
{
    picture::SheetRequest request = kStart;
    edit(request);
    return request;
}

// One row per input, each changed through its own control. The type item changes both colour and
// name text, so its expectation sets both.
const InputChange kInputChanges[] = {
    {"start", [](window::TFormMain& f) { f.ScrollBarStartDmx->setPosition(25); },
        startWith([](picture::SheetRequest& r) { r.params.start = 25; })},
    {"length", [](window::TFormMain& f) { f.ScrollBarLengDMX->setPosition(3); },
        startWith([](picture::SheetRequest& r) { r.params.length = 3; })},
    {"count", [](window::TFormMain& f) { f.ScrollBarNombers->setPosition(30); },
        startWith([](picture::SheetRequest& r) { r.params.count = 30; })},
    {"rows", [](window::TFormMain& f) { f.ScrollBarLines->setPosition(4); },
        startWith([](picture::SheetRequest& r) { r.params.rows = 4; })},
    {"first number", [](window::TFormMain& f) { f.ScrollBarPrefics->setPosition(200); },
        startWith([](picture::SheetRequest& r) { r.params.firstNumber = 200; })},
    {"name text", [](window::TFormMain& f) { f.EditNameBox->setText("Hall B"); },
        startWith([](picture::SheetRequest& r) { r.nameText = "Hall B"; })},
    {"type item", [](window::TFormMain& f) { tests::clickRadioItem(*f.rgTypeDMX, 1); },
        startWith([](picture::SheetRequest& r) {
            r.typeColor = kPump;
            r.nameText = "Pump";
        })},
    {"type colour alone",
        [](window::TFormMain& f) {
            // Setting TypeColor redraws nothing by itself, so the redraw button is clicked to show
            // it.
            f.TypeColor = kValve;
            QTest::mouseClick(f.SpeedButtonRepaint, Qt::LeftButton);
        },
        startWith([](picture::SheetRequest& r) { r.typeColor = kValve; })},
    {"footer", [](window::TFormMain& f) { QTest::mouseClick(f.CheckBoxPrintADDR, Qt::LeftButton); },
        startWith([](picture::SheetRequest& r) { r.footer = false; })},
};

// Lets gtest print a parameter by its name instead of its raw bytes.
void PrintTo(const InputChange& c, std::ostream* out)
{
    *out << c.name;
}

class EveryInput : public RedrawTest, public ::testing::WithParamInterface<InputChange> { };

TEST_P(EveryInput, showsItsChangeAtOnceWithOneComposition)
{
    const InputChange& c = GetParam();
    // Guards against a row whose change the sheet cannot show, which would pass without proving
    // anything.
    ASSERT_NE(sheetOf(c.expected), sheetOf(kStart)) << "the change must show on the sheet";
    const int before = compositions;
    c.change(*form);
    expectShown(c.expected);
    // Exactly one composition per change: none would show a stale sheet, two would be wasted work.
    EXPECT_EQ(compositions, before + 1);
}

// Test names may hold only letters, digits and underscores, so "first number" becomes
// "first_number".
INSTANTIATE_TEST_SUITE_P(Inputs, EveryInput, ::testing::ValuesIn(kInputChanges), [](const auto& info) {
    std::string name = info.param.name;
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
});

TEST_F(RedrawTest, goingBackToEarlierInputsShowsTheirSheetAgain)
{
    // Each step leaves inputs that an earlier step had, or had never been
    // seen together: the sheet must always be that of the inputs now.
    const picture::SheetRequest at25 = startWith([](picture::SheetRequest& r) { r.params.start = 25; });
    const picture::SheetRequest at25Named = startWith([](picture::SheetRequest& r) {
        r.params.start = 25;
        r.nameText = "X";
    });
    // The two colour steps check that a colour set without a redraw does not show, and that a
    // colour set back before the redraw composes nothing new; "footer off and on" likewise ends
    // where it began.
    const InputChange steps[] = {
        {"start 25", [](window::TFormMain& f) { f.ScrollBarStartDmx->setPosition(25); }, at25},
        {"start 1 again", [](window::TFormMain& f) { f.ScrollBarStartDmx->setPosition(1); }, kStart},
        {"start 25 again", [](window::TFormMain& f) { f.ScrollBarStartDmx->setPosition(25); }, at25},
        {"name X", [](window::TFormMain& f) { f.EditNameBox->setText("X"); }, at25Named},
        {"name back", [](window::TFormMain& f) { f.EditNameBox->setText("Spot"); }, at25},
        {"colour changed, not yet redrawn", [](window::TFormMain& f) { f.TypeColor = kPump; }, at25},
        {"colour back before a redraw",
            [](window::TFormMain& f) {
                f.TypeColor = kSpot;
                QTest::mouseClick(f.SpeedButtonRepaint, Qt::LeftButton);
            },
            at25},
        {"footer off and on",
            [](window::TFormMain& f) {
                f.CheckBoxPrintADDR->setChecked(false);
                f.CheckBoxPrintADDR->setChecked(true);
            },
            at25},
        {"start 1 again", [](window::TFormMain& f) { f.ScrollBarStartDmx->setPosition(1); }, kStart},
    };
    for (const InputChange& step : steps) {
        SCOPED_TRACE(step.name);
        step.change(*form);
        expectShown(step.expected);
    }
}

TEST_F(RedrawTest, aRedrawWithNothingChangedComposesNothing)
{
    // The redraws field tells a redraw that composes nothing apart from no redraw at all; for
    // every action the composition count must not move and kStart's sheet must still show.
    struct Action {
        const char* name;
        std::function<void(window::TFormMain&)> act;
        bool redraws;  // runs RepaintAddrDMX: a handler, or a paint of the client area
    };
    const Action actions[] = {
        {"redraw button", [](window::TFormMain& f) { QTest::mouseClick(f.SpeedButtonRepaint, Qt::LeftButton); }, true},
        {"window shown",
            [](window::TFormMain& f) {
                f.show();
                ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
            },
            true},
        {"button pressed and let go beside it",
            [](window::TFormMain& f) {
                // A press released outside the button repaints it but does not click it, so
                // Page1's action never runs; the waits let paint events through.
                QTest::mousePress(f.SpeedButtonPage1, Qt::LeftButton);
                QTest::qWait(50);
                QTest::mouseRelease(f.SpeedButtonPage1, Qt::LeftButton, {}, QPoint(-20, -20));
                QTest::qWait(50);
            },
            true},
        {"pointer down the controls",
            [](window::TFormMain& f) {
                // Sweeps the pointer down the form in 4-pixel steps along x 60, stirring hover
                // repaints over the controls on the way.
                for (int y = 0; y < f.height(); y += 4) {
                    QTest::mouseMove(&f, QPoint(60, y));
                    QTest::qWait(2);
                }
            },
            true},
        {"client area repainted", [](window::TFormMain& f) { f.PaintBoxFull->parentWidget()->repaint(); }, true},
        {"bar set to its position", [](window::TFormMain& f) { f.ScrollBarStartDmx->setPosition(1); }, false},
    };
    for (const Action& action : actions) {
        SCOPED_TRACE(action.name);
        const int redrawsBefore = redraws;
        const int compositionsBefore = compositions;
        action.act(*form);
        // Compared as booleans, so any number of redraws meets an expectation of true.
        EXPECT_EQ(redraws > redrawsBefore, action.redraws);
        EXPECT_EQ(compositions, compositionsBefore);
        expectShown(kStart);
    }
}

TEST_F(RedrawTest, followStartComposesOnceForItsThreeRedraws)
{
    // The start's and the first number's handlers redraw inside the click's
    // handler, whose own redraw comes last and composes the sheet that shows.
    const int redrawsBefore = redraws;
    const int compositionsBefore = compositions;
    QTest::mouseClick(form->SpeedButtonPage1, Qt::LeftButton);
    // Three redraws in all, yet only one of them composes.
    EXPECT_EQ(redraws - redrawsBefore, 3);
    EXPECT_EQ(compositions - compositionsBefore, 1);
    expectShown(startWith([](picture::SheetRequest& r) {
        r.params.start = 16;
        r.params.firstNumber = 40;
    }));
}

TEST_F(RedrawTest, afterAnActionFailsHalfWayTheNextRedrawShowsTheInputsAsTheyAre)
{
    // The start moves and its handler redraws inside the click's handler; the
    // first number's handler then fails, so the click's own redraw never runs.
    form->ScrollBarPrefics->onChange = [] { throw std::runtime_error("Canvas does not allow drawing"); };
    QTest::mouseClick(form->SpeedButtonPage1, Qt::LeftButton);
    ASSERT_EQ(errorBoxes.texts.size(), 1u);
    ASSERT_EQ(form->ScrollBarStartDmx->position(), 16);
    ASSERT_EQ(form->ScrollBarPrefics->position(), 40);

    // The redraw button composes from the bars as they stand now, not from anything the
    // interrupted click left behind.
    QTest::mouseClick(form->SpeedButtonRepaint, Qt::LeftButton);
    expectShown(startWith([](picture::SheetRequest& r) {
        r.params.start = 16;
        r.params.firstNumber = 40;
    }));
}

TEST_F(RedrawTest, composingWritesTheSheetInPlaceAndTheViewSharesIt)
{
    // A fresh sheet buffer for each change would cost a page fault per 4 KiB
    // the first time it is written.
    const uchar* pixels = form->BmpFull->image().constBits();
    // Both neighbouring and distant starts; after each, the form's raster and the view's sheet
    // must still point at the first buffer.
    for (int start : {25, 26, 400}) {
        SCOPED_TRACE(start);
        form->ScrollBarStartDmx->setPosition(start);
        EXPECT_EQ(form->BmpFull->image().constBits(), pixels);
        EXPECT_EQ(form->PaintBoxFull->shownSheet().constBits(), pixels);
    }
}

}  // namespace
