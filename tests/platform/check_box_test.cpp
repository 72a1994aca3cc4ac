/*
 * Checks that CheckBox::onClick runs once for each real change of state, whether the user clicks,
 * presses Space or code calls setChecked, and not when setChecked gives the state the box already
 * has.
 */
#include "platform/check_box.h"

#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

TEST(CheckBox, clickRunsOnEveryChangeOfTheState)
{
    platform::CheckBox box("Wiev ADDR", true);
    std::vector<bool> calls;  // the state each handler call saw
    // The handler records isChecked at call time, showing the state has already changed when it
    // runs.
    box.onClick = [&] { calls.push_back(box.isChecked()); };
    box.show();
    // Events are sent only once the box is shown on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));

    const struct {
        const char* name;
        std::function<void()> change;
        std::vector<bool> calls;
    } steps[] = {
        {"user clicks", [&] { QTest::mouseClick(&box, Qt::LeftButton, {}, box.rect().center()); }, {false}},
        {"user presses Space", [&] { QTest::keyClick(&box, Qt::Key_Space); }, {true}},
        {"code sets the same", [&] { box.setChecked(true); }, {}},
        {"code changes", [&] { box.setChecked(false); }, {false}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        // std::exchange hands over the calls of this step and leaves the vector empty for the next
        // one.
        EXPECT_EQ(std::exchange(calls, {}), step.calls);
    }
}

}  // namespace
