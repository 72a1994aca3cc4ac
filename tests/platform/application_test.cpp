/*
 * Tests the platform layer's application helpers: the title taken from an executable's file name,
 * the full stop added to error texts, and guarded, which catches an exception, ends the action and
 * shows its message in one error box. The presenter is replaced by a recording lambda and cleared
 * afterwards. The last test shows a real QMessageBox and closes it from a timer.
 */
#include "platform/application.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

TEST(ApplicationTitle, fileNameUpToFirstDotWithLaterLettersLowered)
{
    // The name is cut at its first dot and every letter after the first is lowered, so "ABC-Def2"
    // gives "Abc-def2" and a name starting with a dot gives an empty title.
    const std::pair<const char*, const char*> rows[] = {
        {"Tessarund", "Tessarund"},
        {"Tessarund.exe", "Tessarund"},
        {"TESSARUND.EXE", "Tessarund"},
        {"tessarund", "tessarund"},
        {"My.Tool.bin", "My"},
        {"ABC-Def2", "Abc-def2"},
        {".hidden", ""},
    };
    for (const auto& [file, want] : rows) {
        SCOPED_TRACE(file);
        EXPECT_EQ(platform::applicationTitle(file), want);
    }
}

TEST(ErrorBoxText, fullStopOnlyAfterCharactersAbove)
{
    // From these rows, a full stop is added only when the last character sorts after '.', as '/',
    // ':', '~', letters and digits do; '.', '!', '"', ')', ',', '-' and a space stay as they are,
    // and an empty text stays empty.
    const std::pair<const char*, const char*> rows[] = {
        {"", ""},
        {"Stream write error", "Stream write error."},
        {"Done.", "Done."},
        {"Stop!", "Stop!"},
        {"Cannot create file \"x\"", "Cannot create file \"x\""},
        {"(note)", "(note)"},
        {"a,", "a,"},
        {"a-", "a-"},
        {"trailing ", "trailing "},
        {"slash/", "slash/."},
        {"digit 0", "digit 0."},
        {"colon:", "colon:."},
        {"tilde~", "tilde~."},
    };
    for (const auto& [message, want] : rows) {
        SCOPED_TRACE(message);
        EXPECT_EQ(platform::errorBoxText(message), want);
    }
}

TEST(Guarded, exceptionEndsTheActionAndShowsOneBox)
{
    // The error box title is expected to be the application name.
    QApplication::setApplicationName("Tessarund");
    std::vector<std::pair<std::string, std::string>> boxes;
    // The presenter records title and text instead of showing a box.
    platform::setErrorBoxPresenter(
        [&](const std::string& title, const std::string& text) { boxes.emplace_back(title, text); });
    // Stays false only if the lambda stops at the throw.
    bool reachedAfterThrow = false;
    platform::guarded([&] {
        throw std::runtime_error("Out of system resources");
        reachedAfterThrow = true;
    });
    // An action that throws nothing must add no box, so exactly one is expected in all.
    platform::guarded([] {});
    // The recording lambda captures boxes by reference, so it is cleared before boxes goes out of
    // scope.
    platform::setErrorBoxPresenter({});

    EXPECT_FALSE(reachedAfterThrow);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].first, "Tessarund");
    EXPECT_EQ(boxes[0].second, "Out of system resources.");
}

TEST(ErrorBox, showsBytesThatAreNoUtf8AsLatin1)
{
    QString shown;
    // showErrorBox blocks in a modal box; this timer, run by that box's event loop, reads the text
    // and accepts the box so the call returns.
    QTimer poll;
    poll.setInterval(10);
    poll.callOnTimeout([&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = box->text();
            box->accept();
        }
    });
    poll.start();
    // The path holds a byte that is no UTF-8; the box must show it as Latin-1 and add the full
    // stop.
    platform::showErrorBox("Unable to write to /home/Caf\xE9/Tessarund.ini");
    EXPECT_EQ(shown, u"Unable to write to /home/Caf\u00E9/Tessarund.ini."_qs);
}

}  // namespace
