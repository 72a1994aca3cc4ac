#pragma once

#include <string>
#include <utility>

class QWidget;

// The program's save dialog: one file name that start-up, redraws, the dialog
// itself and shut-down all write, and the folder it first opens in.

namespace platform {

class SaveDialog {
public:
    virtual ~SaveDialog() = default;

    const std::string& fileName() const { return fileName_; }
    void setFileName(std::string fileName) { fileName_ = std::move(fileName); }
    const std::string& initialDir() const { return initialDir_; }
    void setInitialDir(std::string initialDir) { initialDir_ = std::move(initialDir); }

    // Runs modally proposing fileName(). On confirm sets fileName() to the
    // chosen full path and returns true. Cancel, or a dialog that cannot be
    // shown, returns false and changes nothing.
    virtual bool execute() = 0;

private:
    std::string fileName_;
    std::string initialDir_;
};

// Qt's own (non-native) file dialog for saving pictures: the filters
// "Picture *.bmp" matching *.bmp (first, selected) and "Picture *.png"
// matching *.png; the selected filter's suffix is added to a confirmed name
// without one; no question before overwriting. It opens in the proposed name's
// folder when the name has one, else in initialDir(). A proposed name longer
// than 260 characters, or holding a NUL character, cannot be shown.
class QtSaveDialog : public SaveDialog {
public:
    explicit QtSaveDialog(QWidget* owner) : owner_(owner) { }
    bool execute() override;

private:
    QWidget* owner_;
};

}  // namespace platform
