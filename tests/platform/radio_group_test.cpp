/*
 * Tests platform::RadioGroup, a group of three radio buttons placed between two line edits in a
 * shown window. The fixture records itemIndex each time the group's onClick hook fires, and
 * takeCalls drains that record per step. The tests check which changes by code, mouse, arrow keys
 * and Tab report a click, which button ends up checked, and where keyboard focus lands.
 */
#include "platform/radio_group.h"

#include "support/radio_item.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class RadioGroupTest : public ::testing::Test {
protected:
    RadioGroupTest()
    {
        auto* layout = new QVBoxLayout(&window_);
        layout->addWidget(before_);
        layout->addWidget(group_);
        layout->addWidget(after_);
        // Stores the index as it is when the hook runs, so each report shows the new selection.
        group_->onClick = [this] { calls_.push_back(group_->itemIndex()); };
        window_.show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window_));
    }

    // Looks up the button at an index through the test support helper.
    QRadioButton* item(int index) const { return tests::radioItem(*group_, index); }
    std::vector<bool> checkedItems() const
    {
        std::vector<bool> checked;
        // Checked states follow the order in which findChildren returns the buttons.
        for (const QRadioButton* button : group_->findChildren<QRadioButton*>())
            checked.push_back(button->isChecked());
        return checked;
    }
    std::vector<int> takeCalls() { return std::exchange(calls_, {}); }

    QWidget window_;
    QLineEdit* before_ = new QLineEdit(&window_);
    // Item 0 starts selected, as the first step below relies on.
    platform::RadioGroup* group_ = new platform::RadioGroup("Type ", {"Spot", "Pump", "Valve"}, 0, &window_);
    QLineEdit* after_ = new QLineEdit(&window_);
    std::vector<int> calls_;
};

TEST_F(RadioGroupTest, clickRunsOnlyWhenADifferentItemGetsSelected)
{
    // Steps run in order and each one starts from the state the previous step left. An index past
    // the last is ignored, -1 and anything below it clear without a click, and choosing the
    // selected item reports nothing.
    const struct {
        const char* name;
        std::function<void()> change;
        int want;
        std::vector<int> calls;
    } steps[] = {
        {"code selects the selected", [&] { group_->setItemIndex(0); }, 0, {}},
        {"code selects another", [&] { group_->setItemIndex(2); }, 2, {2}},
        {"code beyond the last", [&] { group_->setItemIndex(7); }, 2, {}},
        {"code clears", [&] { group_->setItemIndex(-1); }, -1, {}},
        {"code below -1", [&] { group_->setItemIndex(-5); }, -1, {}},
        {"user selects from none", [&] { tests::clickRadioItem(*group_, 1); }, 1, {1}},
        {"user selects the selected", [&] { tests::clickRadioItem(*group_, 1); }, 1, {}},
        {"arrow key to the next", [&] { QTest::keyClick(item(1), Qt::Key_Down); }, 2, {2}},
        {"user selects another", [&] { tests::clickRadioItem(*group_, 0); }, 0, {0}},
        {"code clears again", [&] { group_->setItemIndex(-1); }, -1, {}},
        {"code selects from none", [&] { group_->setItemIndex(1); }, 1, {1}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        EXPECT_EQ(group_->itemIndex(), step.want);
        EXPECT_EQ(takeCalls(), step.calls);
        // With -1, no button may be checked.
        std::vector<bool> wantChecked(3, false);
        if (step.want >= 0)
            wantChecked[step.want] = true;
        EXPECT_EQ(checkedItems(), wantChecked);
    }
}

TEST_F(RadioGroupTest, arrowsSelectAsAClickDoesAndWrapAtTheEnds)
{
    tests::clickRadioItem(*group_, 0);
    // The click also gives focus to the button, so arrow keys go to it.
    ASSERT_EQ(QApplication::focusWidget(), item(0));
    takeCalls();
    // Arrows wrap: Right from item 2 goes to 0 and Up from 0 goes to 2; each press reports one
    // click and moves focus.
    const struct {
        Qt::Key key;
        int want;
    } steps[] = {
        {Qt::Key_Down, 1},
        {Qt::Key_Right, 2},
        {Qt::Key_Right, 0},  // from the last to the first
        {Qt::Key_Left, 2},   // and back
        {Qt::Key_Up, 1},
        {Qt::Key_Up, 0},
        {Qt::Key_Up, 2},
        {Qt::Key_Down, 0},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(std::to_string(i) + ": " + QKeySequence(steps[i].key).toString().toStdString());
        // The key goes to whichever widget holds focus, so focus must follow the selection.
        QTest::keyClick(QApplication::focusWidget(), steps[i].key);
        EXPECT_EQ(group_->itemIndex(), steps[i].want);
        EXPECT_EQ(takeCalls(), std::vector<int>{steps[i].want});
        EXPECT_EQ(QApplication::focusWidget(), item(steps[i].want));
    }
}

TEST_F(RadioGroupTest, tabReachesOnlyTheSelectedItem)
{
    const auto tabFrom = [](QWidget* from) {
        from->setFocus();
        QTest::keyClick(from, Qt::Key_Tab);
        return QApplication::focusWidget();
    };
    group_->setItemIndex(2);
    // Tab enters the group only at the selected button, and the next Tab leaves the group.
    EXPECT_EQ(tabFrom(before_), item(2));
    EXPECT_EQ(tabFrom(item(2)), after_);

    // Focusing the group hands focus to its selected button.
    group_->setFocus();
    EXPECT_EQ(QApplication::focusWidget(), item(2));

    group_->setItemIndex(-1);
    // With nothing selected, Tab passes over the group entirely.
    EXPECT_EQ(tabFrom(before_), after_);
}

}  // namespace
