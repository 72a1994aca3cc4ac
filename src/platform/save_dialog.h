#pragma once

#include <filesystem>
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
    // chosen full path and returns true. Cancel returns false and changes
    // nothing. A dialog that cannot be shown throws std::runtime_error saying
    // why, and changes nothing.
    virtual bool execute() = 0;

private:
    std::string fileName_;
    std::string initialDir_;
};

// Qt's own (non-native) file dialog for saving pictures: the filters
// "Picture *.bmp" matching *.bmp (first, selected) and "Picture *.png"
// matching *.png; the selected filter's suffix is added to a confirmed name
// without one; no question before overwriting. It opens in the proposed name's
// folder when the name has one, else in initialDir(); a folder whose name is
// no UTF-8 cannot be opened (Qt reaches folders by UTF-8 names only), and the
// dialog opens where it was last. File names are bytes: bytes that are no
// UTF-8 show as Latin-1, and a name confirmed as shown goes back as its own
// bytes. A proposed name longer than the system's limit on paths (PATH_MAX -
// 1 bytes) or holding a NUL character cannot be shown.
class QtSaveDialog : public SaveDialog {
public:
    explicit QtSaveDialog(QWidget* owner) : owner_(owner) { }
    bool execute() override;

private:
    // The folder the dialog opens in, as bytes.
    std::filesystem::path proposedFolder() const;

    QWidget* owner_;
};

}  // namespace platform
