/*
 * Exercises platform::Edit, a single-line text box limited here to 8 characters, through real key
 * clicks, clipboard pastes and a drag-and-drop sent to a shown widget. The fixture records the
 * edit's text each time its onChange hook fires. Each test drains that record with takeCalls, so
 * it checks exactly which changes were reported and in what order. The rows cover cutting input at
 * the limit, dropping line breaks and control characters, and text set by code that is already
 * longer than the limit.
 */
#include "platform/edit.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

class EditTest : public ::testing::Test {
protected:
    EditTest()
    {
        // Each report stores the text as it is at the moment of the call, so a test sees the
        // sequence of states rather than a count.
        edit_.onChange = [this] { calls_.push_back(edit_.text()); };
        edit_.show();
        // Key and drop events are only meaningful once the window is shown and exposed.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&edit_));
    }

    // std::exchange hands back the collected texts and leaves the list empty, so the next check
    // starts fresh.
    std::vector<QString> takeCalls() { return std::exchange(calls_, {}); }

    platform::Edit edit_{"", 8};
    std::vector<QString> calls_;
};

TEST_F(EditTest, typingStopsAtTheLimit)
{
    QTest::keyClicks(&edit_, "ABCDEFGHI");
    EXPECT_EQ(edit_.text(), "ABCDEFGH");
    // Each accepted key reports once; the ninth key, I, is refused and reports nothing.
    EXPECT_EQ(takeCalls(), (std::vector<QString>{"A", "AB", "ABC", "ABCD", "ABCDE", "ABCDEF", "ABCDEFG", "ABCDEFGH"}));

    // With the box full, even an insertion at the start is refused, and no change is reported.
    QTest::keyClick(&edit_, Qt::Key_Home);
    QTest::keyClick(&edit_, 'Z');
    EXPECT_EQ(edit_.text(), "ABCDEFGH");
    EXPECT_TRUE(takeCalls().empty());
}

TEST_F(EditTest, pastingTakesThePartThatFitsWithoutControlCharacters)
{
    const auto atEnd = [](platform::Edit& edit) { edit.end(false); };
    const auto atStart = [](platform::Edit& edit) { edit.home(false); };
    const auto all = [](platform::Edit& edit) { edit.selectAll(); };
    // The cut applies after filtering: AB plus the filtered CDEFGHIJ leaves 6 free places, so
    // CDEFGH is kept and the result is ABCDEFGH; pasting XYZ at the start of ABCDEF fits only XY.
    const struct {
        const char* name;
        QString before;  // set by code
        std::function<void(platform::Edit&)> place;
        QString clipboard;
        QString want;  // one change reported when it differs from before
    } rows[] = {
        {"fits whole", "AB", atEnd, "CD", "ABCD"},
        {"cut at the limit", "ABCDEF", atEnd, "XYZ", "ABCDEFXY"},
        {"cut where it goes in", "ABCDEF", atStart, "XYZ", "XYABCDEF"},
        {"repeating what follows", "abcdefg", atStart, "ab", "aabcdefg"},
        {"full box takes nothing", "ABCDEFGH", atEnd, "Q", "ABCDEFGH"},
        {"line breaks dropped", "", atEnd, "a\n[X]\r\nK", "a[X]K"},
        {"control characters dropped before cutting", "AB", atEnd,
            "\tC\x01"
            "D\x7f"
            "EF\u0085GHIJ",
            "ABCDEFGH"},
        {"line and paragraph separators dropped", "", atEnd, "a\u2028b\u2029c", "abc"},
        {"only control characters", "AB", atEnd, "\n\r\t", "AB"},
        {"replacing the whole text", "ABCDEFGH", all, "12\n3456789", "12345678"},
        {"replacing by nothing left", "ABCDEFGH", all, "\n", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        edit_.setText(row.before);
        // Discards the report that setText itself may produce, so only the paste's report is
        // checked.
        takeCalls();
        row.place(edit_);
        QGuiApplication::clipboard()->setText(row.clipboard);
        // The standard paste shortcut goes through the same path a user's paste does.
        QTest::keySequence(&edit_, QKeySequence::Paste);
        EXPECT_EQ(edit_.text(), row.want);
        // A paste that leaves the text as it was must report nothing.
        EXPECT_EQ(takeCalls(), row.want == row.before ? std::vector<QString>{} : std::vector<QString>{row.want});
    }
}

TEST_F(EditTest, droppedTextIsFilteredAsPastedText)
{
    edit_.setText("AB");
    takeCalls();
    QMimeData data;
    data.setText("C\nD\nEFGHIJ");
    // A point one pixel from the left edge places the drop before the first character.
    const QPoint atStart(1, edit_.height() / 2);
    QDragEnterEvent enter(atStart, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&edit_, &enter);  // makes the edit the drop's target
    QDropEvent drop(atStart, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&edit_, &drop);
    // C\nD\nEFGHIJ filters to CDEFGHIJ; 6 places are free, so CDEFGH goes in before AB.
    EXPECT_EQ(edit_.text(), "CDEFGHAB");
    EXPECT_EQ(takeCalls(), std::vector<QString>{"CDEFGHAB"});
}

TEST_F(EditTest, textSetByCodeKeepsItsLengthAndTypingCannotGrowIt)
{
    const QString longName = "Moving head 2";
    // The 13 characters set by code are kept whole despite the limit of 8, and reported once.
    edit_.setText(longName);
    EXPECT_EQ(edit_.text(), longName);
    EXPECT_EQ(takeCalls(), std::vector<QString>{longName});

    // X is refused at 13 characters; Backspace shortens the text to 12 and reports it; Y is still
    // refused because 12 exceeds the limit.
    QTest::keyClick(&edit_, Qt::Key_End);
    QTest::keyClick(&edit_, 'X');
    QTest::keyClick(&edit_, Qt::Key_Backspace);
    QTest::keyClick(&edit_, 'Y');
    EXPECT_EQ(edit_.text(), "Moving head ");
    EXPECT_EQ(takeCalls(), std::vector<QString>{"Moving head "});

    // Setting the text it already holds reports nothing.
    edit_.setText("Moving head ");
    EXPECT_TRUE(takeCalls().empty());
}

TEST_F(EditTest, textSetByCodeIsShownFromItsStartWhole)
{
    // Text set by code keeps even its tab, unlike pasted text.
    const QString longName = "A name far longer than the box shows\tat once";
    edit_.setText(longName);
    EXPECT_EQ(edit_.text(), longName);
    EXPECT_EQ(edit_.cursorPosition(), 0);
    const QRect cursor = edit_.inputMethodQuery(Qt::ImCursorRectangle).toRect();
    // A cursor rectangle in the left quarter shows that the view was not scrolled to the end.
    EXPECT_LT(cursor.left(), edit_.width() / 4) << "the view starts at the text's start";
}

}  // namespace
