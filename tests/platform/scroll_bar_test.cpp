#include "platform/scroll_bar.h"

#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <gtest/gtest.h>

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
        auto* bar = new platform::ScrollBar(range, position, largeChange, &window_);
        bar->setGeometry(0, 0, 110, 17);
        bar->onChange = [this, bar] { calls_.push_back(bar->position()); };
        window_.resize(120, 30);
        window_.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window_));
        return bar;
    }

    Calls takeCalls() { return std::exchange(calls_, {}); }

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
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const auto& step = steps[i];
        SCOPED_TRACE(std::to_string(i) + ": " + QKeySequence(step.key).toString().toStdString());
        QTest::keyClick(bar, step.key);
        EXPECT_EQ(takeCalls(), step.calls);
    }
}

TEST_F(ScrollBarTest, clicksOnTheArrowsAndBesideTheThumb)
{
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
        ASSERT_FALSE(part.isEmpty());
        QTest::mouseClick(bar, Qt::LeftButton, {}, part.center());
        EXPECT_EQ(takeCalls(), step.calls);
    }
}

TEST_F(ScrollBarTest, draggingTheThumbReportsEachNewPositionOnce)
{
    auto* bar = showBar({1, 30}, 10, 10);
    const QPoint grip = partRect(bar, QStyle::SC_ScrollBarSlider).center();
    QTest::mousePress(bar, Qt::LeftButton, {}, grip);
    Calls seen;
    for (int dx = 1; dx <= 40; ++dx) {
        QTest::mouseMove(bar, grip + QPoint(dx, 0));
        if (bar->position() != (seen.empty() ? 10 : seen.back()))
            seen.push_back(bar->position());
    }
    QTest::mouseRelease(bar, Qt::LeftButton, {}, grip + QPoint(40, 0));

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
    EXPECT_EQ(widths, std::vector<int>(std::size(bars), widths.front()));
}

}  // namespace
