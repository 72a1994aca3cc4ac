// The rule every control follows: a change by code runs the handler once,
// directly; a change by the user runs it guarded; no change runs nothing.
#include "platform/check_box.h"
#include "platform/edit.h"
#include "platform/radio_group.h"
#include "platform/scroll_bar.h"

#include "support/error_boxes.h"
#include "support/radio_item.h"

#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

TEST(ControlEvents, codeRunsTheHandlerDirectlyAndTheUserThroughTheGuard)
{
    QWidget window;
    // All four controls are children of window, which owns and deletes them.
    auto* bar = new platform::ScrollBar({1, 512}, 5, 10, &window);
    auto* edit = new platform::Edit("AD", 8, &window);
    auto* group = new platform::RadioGroup("Type ", {"Spot", "Pump", "Valve"}, 0, &window);
    auto* box = new platform::CheckBox("Wiev ADDR", true, &window);
    // Controls are moved apart so they do not overlap.
    edit->move(0, 20);
    group->move(0, 50);
    box->move(0, 160);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    struct Row {
        const char* name;
        // A pointer to the control's handler, so each row can install its counting or throwing
        // handler.
        std::function<void()>* handler;
        std::function<void()> setSameByCode;
        std::function<void()> changeByCode;
        std::function<void()> changeByUser;
    };
    const Row rows[] = {
        {"scroll bar", &bar->onChange, [&] { bar->setPosition(bar->position()); },
            [&] { bar->setPosition(bar->position() == 5 ? 6 : 5); }, [&] { QTest::keyClick(bar, Qt::Key_Right); }},
        {"edit", &edit->onChange, [&] { edit->setText(edit->text()); },
            [&] { edit->setText(edit->text() == "AD" ? "Pump" : "AD"); },
            [&] { QTest::keyClick(edit, Qt::Key_Delete); }},
        {"radio group", &group->onClick, [&] { group->setItemIndex(group->itemIndex()); },
            [&] { group->setItemIndex(group->itemIndex() == 0 ? 1 : 0); }, [&] { tests::clickRadioItem(*group, 2); }},
        {"check box", &box->onClick, [&] { box->setChecked(box->isChecked()); },
            [&] { box->setChecked(!box->isChecked()); }, [&] { QTest::keyClick(box, Qt::Key_Space); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // ErrorBoxes collects the texts of error boxes shown during this row.
        tests::ErrorBoxes boxes;
        int calls = 0;
        *row.handler = [&] { ++calls; };

        row.setSameByCode();
        EXPECT_EQ(calls, 0);
        row.changeByCode();
        EXPECT_EQ(calls, 1);
        row.changeByUser();
        EXPECT_EQ(calls, 2);

        *row.handler = [] { throw std::runtime_error("Stop here"); };
        // A change by code lets the handler's exception through and shows no box.
        EXPECT_THROW(row.changeByCode(), std::runtime_error);
        EXPECT_TRUE(boxes.texts.empty());
        // A change by the user goes through the guard: the exception is caught and shown as one
        // box with the full stop added.
        row.changeByUser();
        EXPECT_EQ(boxes.texts, std::vector<std::string>{"Stop here."});
        *row.handler = nullptr;
    }
}

}  // namespace
