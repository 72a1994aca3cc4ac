/*
 * Tests platform::ScrollBar the way a user drives it. ScrollBarTest puts each bar in one shown
 * window and records the position the bar's onChange handler sees on each call. takeCalls hands
 * over that record and clears it, so each step checks only its own calls. The tests cover
 * setPosition clamping, keys, clicks on parts located through the bar's style by partRect,
 * dragging the thumb, the thumb's width across ranges, and the contrast and focus colour of the
 * drawn bar in two styles.
 */
#include "platform/scroll_bar.h"

#include <QLineEdit>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionSlider>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Calls = std::vector<int>;  // the position each handler call saw

class ScrollBarTest : public ::testing::Test {
protected:
    // A bar of the start address's size, shown, recording its handler calls.
    platform::ScrollBar* showBar(types::Range range, int position, int largeChange)
    {
        // window_ is the parent and so owns the bar, which goes away with the fixture unless it is
        // deleted sooner.
        auto* bar = new platform::ScrollBar(range, position, largeChange, &window_);
        bar->setGeometry(0, 0, 110, 17);
        // The handler reads position() when it is called, so each recorded value is the position
        // after the change.
        bar->onChange = [this, bar] { calls_.push_back(bar->position()); };
        window_.resize(120, 30);
        window_.show();
        // The window must be exposed before clicks, key presses and grabs reach a drawn widget.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window_));
        return bar;
    }

    Calls takeCalls() { return std::exchange(calls_, {}); }

    // The style option is rebuilt from the bar's current state, so the returned rect is where the
    // style places that part right now, for example the thumb at its current position.
    static QRect partRect(platform::ScrollBar* bar, QStyle::SubControl part)
    {
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.subControls = QStyle::SC_All;
        option.orientation = bar->orientation();
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.sliderPosition = bar->sliderPosition();
        option.sliderValue = bar->value();
        option.singleStep = bar->singleStep();
        option.pageStep = bar->pageStep();
        option.upsideDown = bar->invertedAppearance();
        return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar);
    }

    QWidget window_;
    Calls calls_;
};

TEST_F(ScrollBarTest, setPositionClampsAndRunsTheHandlerOnlyOnAChange)
{
    auto* bar = showBar({0, 250}, 10, 10);
    // Setting the current value, or a value that clamps to it (251 while at 250, -1 while at 0),
    // must not call the handler.
    const struct {
        int set;
        int want;
        Calls calls;
    } steps[] = {
        {10, 10, {}},
        {30, 30, {30}},
        {30, 30, {}},
        {900, 250, {250}},
        {251, 250, {}},
        {-30, 0, {0}},
        {0, 0, {}},
        {-1, 0, {}},
        {249, 249, {249}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.set);
        bar->setPosition(step.set);
        EXPECT_EQ(bar->position(), step.want);
        EXPECT_EQ(takeCalls(), step.calls);
    }
}

TEST_F(ScrollBarTest, keysMoveByOneByTheLargeChangeAndToTheEnds)
{
    // Left and Up subtract 1, Right and Down add 1, and the page keys move by the large change of
    // 10. From 2, PageDown gives 12; from 2, PageUp clamps to 1.
    auto* bar = showBar({1, 512}, 1, 10);
    const struct {
        Qt::Key key;
        Calls calls;
    } steps[] = {
        {Qt::Key_Left, {}},  // already at the minimum
        {Qt::Key_Right, {2}},
        {Qt::Key_Down, {3}},
        {Qt::Key_Up, {2}},
        {Qt::Key_PageDown, {12}},
        {Qt::Key_PageUp, {2}},
        {Qt::Key_PageUp, {1}},  // clamped at the minimum
        {Qt::Key_Home, {}},
        {Qt::Key_End, {512}},
        {Qt::Key_PageDown, {}},
        {Qt::Key_Right, {}},
        {Qt::Key_PageUp, {502}},
        {Qt::Key_PageDown, {512}},
        {Qt::Key_Home, {1}},
    };
    // The index goes into the trace because the same key appears in several steps.
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const auto& step = steps[i];
        SCOPED_TRACE(std::to_string(i) + ": " + QKeySequence(step.key).toString().toStdString());
        QTest::keyClick(bar, step.key);
        EXPECT_EQ(takeCalls(), step.calls);
    }
}

TEST_F(ScrollBarTest, clicksOnTheArrowsAndBesideTheThumb)
{
    // From position 100 with a large change of 10, the clicks in turn give 101, 111, 101 and then
    // 100.
    auto* bar = showBar({1, 512}, 100, 10);
    const struct {
        const char* name;
        QStyle::SubControl part;
        Calls calls;
    } steps[] = {
        {"right arrow", QStyle::SC_ScrollBarAddLine, {101}},
        {"right of the thumb", QStyle::SC_ScrollBarAddPage, {111}},
        {"left of the thumb", QStyle::SC_ScrollBarSubPage, {101}},
        {"left arrow", QStyle::SC_ScrollBarSubLine, {100}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        const QRect part = partRect(bar, step.part);
        // An empty rect would put the click at a point that is not on this part, so the step stops
        // here instead.
        ASSERT_FALSE(part.isEmpty());
        QTest::mouseClick(bar, Qt::LeftButton, {}, part.center());
        EXPECT_EQ(takeCalls(), step.calls);
    }
}

TEST_F(ScrollBarTest, draggingTheThumbReportsEachNewPositionOnce)
{
    // A range of 30 positions dragged 40 pixels, one pixel at a time, makes some moves change the
    // position and others not.
    auto* bar = showBar({1, 30}, 10, 10);
    const QPoint grip = partRect(bar, QStyle::SC_ScrollBarSlider).center();
    QTest::mousePress(bar, Qt::LeftButton, {}, grip);
    Calls seen;
    for (int dx = 1; dx <= 40; ++dx) {
        QTest::mouseMove(bar, grip + QPoint(dx, 0));
        // seen collects each distinct position in order, starting from 10. Matching it to calls_
        // checks one handler call per change, not one per mouse move.
        if (bar->position() != (seen.empty() ? 10 : seen.back()))
            seen.push_back(bar->position());
    }
    QTest::mouseRelease(bar, Qt::LeftButton, {}, grip + QPoint(40, 0));

    // More than one position shows the drag went through intermediate steps rather than a single
    // jump.
    EXPECT_GT(seen.size(), 1u);
    EXPECT_EQ(calls_, seen);
}

TEST_F(ScrollBarTest, thumbKeepsOneSizeWhateverTheRangeAndLargeChange)
{
    const struct {
        types::Range range;
        int position;
        int largeChange;
    } bars[] = {{{1, 512}, 1, 10}, {{1, 32}, 1, 10}, {{1, 10}, 10, 1}, {{0, 250}, 10, 10}};
    std::vector<int> widths;
    for (const auto& row : bars)
        widths.push_back(
            partRect(showBar(row.range, row.position, row.largeChange), QStyle::SC_ScrollBarSlider).width());
    EXPECT_GT(widths.front(), 0);
    // Every width must equal the first one, which was checked to be non-zero.
    EXPECT_EQ(widths, std::vector<int>(std::size(bars), widths.front()));
}

// The contrast ratio of two colours as the web's accessibility guidelines
// define it: 1 for the same luminance up to 21 for black on white.
double contrast(QRgb a, QRgb b)
{
    const auto luminance = [](QRgb color) {
        const auto linear = [](int channel) {
            // Each channel is scaled to 0..1 and then linearised; 255 gives 1, so white has
            // luminance 1 and black 0, and (1 + 0.05) / (0 + 0.05) gives the 21.
            const double c = channel / 255.0;
            return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(qRed(color)) + 0.7152 * linear(qGreen(color)) + 0.0722 * linear(qBlue(color));
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    // Larger over smaller makes the ratio independent of argument order and never below 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST_F(ScrollBarTest, thumbStandsOutAndTheFocusShows)
{
    // Fusion is Qt's own default on a desktop without a theme of its own; the
    // Windows style is the other one every Qt build has.
    for (const char* styleName : {"Fusion", "Windows"}) {
        SCOPED_TRACE(styleName);
        // QWidget::setStyle does not take ownership, so the unique_ptr owns the style; the bar is
        // deleted at the end of the iteration, before the style is destroyed.
        const std::unique_ptr<QStyle> style(QStyleFactory::create(styleName));
        ASSERT_NE(style, nullptr);
        // The line edit gives focus somewhere to go, so the bar can be drawn without focus.
        auto* other = new QLineEdit(&window_);
        other->setGeometry(0, 20, 110, 20);
        other->show();
        auto* bar = showBar({1, 512}, 200, 10);
        bar->setStyle(style.get());
        bar->show();
        // Focus only takes effect in the active window, so the window is activated before focus is
        // moved.
        window_.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));

        const QRect thumb = partRect(bar, QStyle::SC_ScrollBarSlider);
        // outline is the thumb's left edge at mid-height, where its border is drawn against the
        // groove.
        const QPoint outline(thumb.left(), thumb.center().y());
        const QPoint groove = partRect(bar, QStyle::SC_ScrollBarAddPage).center();
        const QColor highlight = bar->palette().color(QPalette::Highlight);
        // The midpoints of the bar's four borders, checked for the highlight colour as the sign of
        // focus.
        const QPoint edges[] = {{0, bar->height() / 2}, {bar->width() - 1, bar->height() / 2}, {bar->width() / 2, 0},
            {bar->width() / 2, bar->height() - 1}};

        other->setFocus();
        ASSERT_FALSE(bar->hasFocus());
        const QImage unfocused = bar->grab().toImage();
        // 3:1 is what the guidelines ask of a control's parts against what is beside them.
        EXPECT_GE(contrast(unfocused.pixel(outline), unfocused.pixel(groove)), 3.0);
        // Without focus, the thumb's centre only needs a contrast of 1.5 against the groove; with
        // focus, the centre must be exactly the highlight colour.
        EXPECT_GE(contrast(unfocused.pixel(thumb.center()), unfocused.pixel(groove)), 1.5);
        for (const QPoint& edge : edges)
            EXPECT_NE(unfocused.pixelColor(edge), highlight) << edge.x() << ", " << edge.y();

        bar->setFocus();
        ASSERT_TRUE(bar->hasFocus());
        const QImage focused = bar->grab().toImage();
        EXPECT_GE(contrast(focused.pixel(outline), focused.pixel(groove)), 3.0);
        EXPECT_EQ(focused.pixelColor(thumb.center()), highlight);
        for (const QPoint& edge : edges)
            EXPECT_EQ(focused.pixelColor(edge), highlight) << edge.x() << ", " << edge.y();

        // Deleting both widgets each time keeps the next style's bar and line edit from sharing
        // the window with old ones.
        delete bar;
        delete other;
    }
}

}  // namespace
