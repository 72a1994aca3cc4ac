#include "platform/edit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

namespace {

class EditTest : public ::testing::Test {
protected:
    EditTest()
    {
        edit_.onChange = [this] { calls_.push_back(edit_.text()); };
        edit_.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&edit_));
    }

    std::vector<QString> takeCalls() { return std::exchange(calls_, {}); }

    platform::Edit edit_{"", 8};
    std::vector<QString> calls_;
};

TEST_F(EditTest, typingStopsAtTheLimit)
{
    QTest::keyClicks(&edit_, "ABCDEFGHI");
    EXPECT_EQ(edit_.text(), "ABCDEFGH");
    EXPECT_EQ(takeCalls(), (std::vector<QString>{"A", "AB", "ABC", "ABCD", "ABCDE", "ABCDEF", "ABCDEFG", "ABCDEFGH"}));

    QTest::keyClick(&edit_, Qt::Key_Home);
    QTest::keyClick(&edit_, 'Z');
    EXPECT_EQ(edit_.text(), "ABCDEFGH");
    EXPECT_TRUE(takeCalls().empty());
}

TEST_F(EditTest, pastingBeyondTheLimitIsRefused)
{
    edit_.setText("ABCDEF");
    takeCalls();
    const struct {
        const char* clipboard;
        QString want;
        std::vector<QString> calls;
    } steps[] = {{"XYZ", "ABCDEF", {}}, {"XY", "ABCDEFXY", {"ABCDEFXY"}}, {"Q", "ABCDEFXY", {}}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.clipboard);
        QGuiApplication::clipboard()->setText(step.clipboard);
        QTest::keyClick(&edit_, Qt::Key_End);
        QTest::keySequence(&edit_, QKeySequence::Paste);
        EXPECT_EQ(edit_.text(), step.want);
        EXPECT_EQ(takeCalls(), step.calls);
    }
}

TEST_F(EditTest, textSetByCodeKeepsItsLengthAndTypingCannotGrowIt)
{
    const QString longName = "Moving head 2";
    edit_.setText(longName);
    EXPECT_EQ(edit_.text(), longName);
    EXPECT_EQ(takeCalls(), std::vector<QString>{longName});

    QTest::keyClick(&edit_, Qt::Key_End);
    QTest::keyClick(&edit_, 'X');
    QTest::keyClick(&edit_, Qt::Key_Backspace);
    QTest::keyClick(&edit_, 'Y');
    EXPECT_EQ(edit_.text(), "Moving head ");
    EXPECT_EQ(takeCalls(), std::vector<QString>{"Moving head "});

    edit_.setText("Moving head ");
    EXPECT_TRUE(takeCalls().empty());
}

}  // namespace
