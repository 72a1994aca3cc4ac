/*
 * Tests for platform::QtSaveDialog that drive the real modal QFileDialog. runDialog starts two 10
 * ms timers before calling the blocking execute(). The first records in Seen the dialog's folder,
 * name field and filter on first sight, then applies a row's action. The second rejects any
 * QMessageBox, so an overwrite question is recorded instead of hanging the test. The first test
 * checks where the dialog opens, which suffix is added or kept, and what fileName() holds after
 * confirm or cancel. The second checks that names it cannot propose throw std::runtime_error
 * before anything is shown.
 */
#include "platform/save_dialog.h"

#include "support/temp_dir.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;

// What the dialog showed when it opened.
struct Seen {
    // shown guards the poll timer, which keeps firing while the dialog is open, so that act runs
    // only once.
    bool shown = false;
    bool askedBeforeOverwriting = false;
    std::string directory;
    std::string proposedName;
    std::string filter;
};

// Runs execute() and, once the dialog is up, notes what it shows and hands it
// to act. A question box, if one comes up, is noted and answered "no" by a
// timer of its own, since the dialog's timer is still inside act then.
bool runDialog(platform::QtSaveDialog& dlgSave, const std::function<void(QFileDialog&)>& act, Seen& seen)
{
    // The question box opens while act is still running inside the poll timer's callback, so only
    // a separate timer can answer it.
    QTimer questions;
    questions.setInterval(10);
    questions.callOnTimeout([&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            seen.askedBeforeOverwriting = true;
            box->reject();
        }
    });
    QTimer poll;
    poll.setInterval(10);
    poll.callOnTimeout([&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || seen.shown)
            return;
        seen.shown = true;
        seen.directory = dialog->directory().absolutePath().toStdString();
        // The widgets are looked up by object name, and findChild's result is used unchecked, so
        // the dialog must contain children with exactly these names.
        seen.proposedName = dialog->findChild<QLineEdit*>("fileNameEdit")->text().toStdString();
        seen.filter = dialog->findChild<QComboBox*>("fileTypeCombo")->currentText().toStdString();
        act(*dialog);
        if (dialog->isVisible())
            dialog->reject();  // a dialog that would not close fails the row instead of hanging
    });
    questions.start();
    poll.start();
    // execute() runs its own event loop, which is what lets both timers fire; being locals, the
    // timers stop when runDialog returns.
    return dlgSave.execute();
}

// QFileDialog::accept, the Save button's action, is reached through QDialog.
void confirmAsProposed(QFileDialog& dialog)
{
    static_cast<QDialog&>(dialog).accept();
}

std::function<void(QFileDialog&)> type(const std::string& name)
{
    // name is copied into the closure, because the action runs long after type() has returned.
    return [name](QFileDialog& dialog) {
        dialog.findChild<QLineEdit*>("fileNameEdit")->setText(QString::fromStdString(name));
        confirmAsProposed(dialog);
    };
}

// Picks the second file type as the user does, with the keyboard, and confirms.
void choosePngAndConfirm(QFileDialog& dialog)
{
    auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
    // ASSERT only returns from this helper, leaving the dialog open, and the reject in runDialog
    // then closes it.
    ASSERT_EQ(types->count(), 2);
    EXPECT_EQ(types->itemText(1), "Picture *.png");
    types->setFocus();
    // Down moves the combo from item 0, "Picture *.bmp", to item 1, the png type.
    QTest::keyClick(types, Qt::Key_Down);
    confirmAsProposed(dialog);
}

void cancel(QFileDialog& dialog)
{
    dialog.reject();
}

TEST(QtSaveDialog, proposesTheNameAndReturnsTheConfirmedPath)
{
    tests::TempDir root;
    // initialDir and other are separate folders, so each row can tell whether the dialog opened in
    // the proposed path's folder or in the initial one.
    const std::string initialDir = (root.path() / "program").string();
    const std::string other = (root.path() / "pictures").string();
    fs::create_directories(initialDir);
    fs::create_directories(other);
    // old.bmp exists so the "existing file" row can check that confirming it brings up no
    // overwrite question.
    tests::writeFile(fs::path(other) / "old.bmp", "old");
    // Deeper than the 260 characters some systems stop at.
    const std::string deep
        = (root.path() / std::string(100, 'd') / std::string(100, 'e') / std::string(100, 'f')).string();
    fs::create_directories(deep);

    struct Row {
        const char* name;
        std::string proposed;
        std::function<void(QFileDialog&)> act;
        std::string openedIn;
        std::string proposedShown;
        std::string confirmed;  // empty: not confirmed
    };
    // The suffix rows show the rule: a typed .bmp or .png is kept as typed, and a name without a
    // suffix gets the chosen type's suffix, bmp unless png was picked.
    const Row rows[] = {
        {"full path opens in its folder, bmp added", other + "/Spot-1Ch=Adr-001-011", confirmAsProposed, other,
            "Spot-1Ch=Adr-001-011", other + "/Spot-1Ch=Adr-001-011.bmp"},
        {"bare name opens in the initial folder", "First", confirmAsProposed, initialDir, "First",
            initialDir + "/First.bmp"},
        {"typed suffix kept", "First", type("sheet.bmp"), initialDir, "First", initialDir + "/sheet.bmp"},
        {"other suffix kept", "First", type("sheet.png"), initialDir, "First", initialDir + "/sheet.png"},
        {"png file type adds png", "First", choosePngAndConfirm, initialDir, "First", initialDir + "/First.png"},
        {"existing file taken without a question", other + "/old.bmp", confirmAsProposed, other, "old.bmp",
            other + "/old.bmp"},
        {"cancel", other + "/Spot-1Ch=Adr-001-011", cancel, other, "Spot-1Ch=Adr-001-011", ""},
        {"deep folder", deep + "/Spot-1Ch=Adr-001-011", confirmAsProposed, deep, "Spot-1Ch=Adr-001-011",
            deep + "/Spot-1Ch=Adr-001-011.bmp"},
        {"name shown as Latin-1 goes back as its bytes", other + "/Caf\xE9.bmp", confirmAsProposed, other,
            "Caf\xC3\xA9.bmp", other + "/Caf\xE9.bmp"},
        {"name changed from Latin-1 is UTF-8", other + "/Caf\xE9.bmp", type("Caf\xC3\xA9 2.bmp"), other,
            "Caf\xC3\xA9.bmp", other + "/Caf\xC3\xA9 2.bmp"},
    };
    // A fresh dialog per row keeps a name or folder from one row out of the next.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        platform::QtSaveDialog dlgSave(nullptr);
        dlgSave.setInitialDir(initialDir);
        dlgSave.setFileName(row.proposed);
        Seen seen;

        const bool confirmed = runDialog(dlgSave, row.act, seen);

        EXPECT_TRUE(seen.shown);
        EXPECT_FALSE(seen.askedBeforeOverwriting);
        EXPECT_EQ(seen.directory, row.openedIn);
        EXPECT_EQ(seen.proposedName, row.proposedShown);
        EXPECT_EQ(seen.filter, "Picture *.bmp");
        EXPECT_EQ(confirmed, !row.confirmed.empty());
        // After a cancel, fileName() is still the full proposed string; after a confirm it is the
        // chosen full path.
        EXPECT_EQ(dlgSave.fileName(), confirmed ? row.confirmed : row.proposed);
        // The initial folder is left unchanged even when the dialog opened in the proposed path's
        // folder instead.
        EXPECT_EQ(dlgSave.initialDir(), initialDir);
    }
}

TEST(QtSaveDialog, nameItCannotProposeIsNotShownAndSaysWhy)
{
    struct Row {
        const char* name;
        std::string proposed;
        std::string error;  // empty: the dialog is shown
    };
    // 4095 bytes is accepted and 4096 is refused, pinning the boundary; the NUL row is built with
    // an explicit length so the string does not stop at the NUL.
    const Row rows[] = {
        {"the longest path the system takes", std::string(4095, 'a'), ""},
        {"one byte longer", std::string(4096, 'a'),
            "Cannot show the save dialog: the proposed file name is longer than 4095 bytes"},
        {"NUL character", std::string("a\0b", 3),
            "Cannot show the save dialog: the proposed file name holds a NUL character"},
    };
    tests::TempDir root;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        platform::QtSaveDialog dlgSave(nullptr);
        dlgSave.setInitialDir(root.path().string());
        dlgSave.setFileName(row.proposed);
        Seen seen;

        std::string error;
        // A refused name throws out of execute() before the EXPECT_FALSE completes, so error takes
        // the message; the accepted row is cancelled and leaves error empty.
        try {
            EXPECT_FALSE(runDialog(dlgSave, cancel, seen));
        } catch (const std::runtime_error& failure) {
            error = failure.what();
        }
        EXPECT_EQ(error, row.error);
        // The dialog must be shown exactly when no error is expected, so a throw after showing it
        // fails here.
        EXPECT_EQ(seen.shown, row.error.empty());
        EXPECT_EQ(dlgSave.fileName(), row.proposed);
    }
}

}  // namespace
