#include "platform/save_dialog.h"

#include "platform/byte_text.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

#include <climits>
#include <filesystem>
#include <stdexcept>

namespace platform {

namespace {

constexpr std::size_t kMaxProposedName = PATH_MAX - 1;  // PATH_MAX counts the terminating NUL

// Why fileName cannot be proposed; empty when it can.
std::string reasonNotToPropose(const std::string& fileName)
{
    if (fileName.size() > kMaxProposedName)
        return "the proposed file name is longer than " + std::to_string(kMaxProposedName) + " bytes";
    if (fileName.find('\0') != std::string::npos)
        return "the proposed file name holds a NUL character";
    return {};
}

}  // namespace

bool QtSaveDialog::execute()
{
    if (const std::string reason = reasonNotToPropose(fileName()); !reason.empty())
        throw std::runtime_error("Cannot show the save dialog: " + reason);

    QFileDialog dialog(owner_);
    dialog.setOptions(
        QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite | QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The details in parentheses are what Qt matches; the dialog shows the text before them.
    dialog.setNameFilter(QStringLiteral("Picture *.bmp (*.bmp)"));
    dialog.setDefaultSuffix(QStringLiteral("bmp"));
    // Qt finds a folder under its name's UTF-8 bytes, so a folder whose name
    // is other bytes cannot be shown: the dialog then opens where it was last.
    const std::filesystem::path proposed(fileName());
    const QString folder = textFromBytes(proposedFolder().string());
    if (QFile::encodeName(folder).toStdString() == proposedFolder().string())
        dialog.setDirectory(folder);
    dialog.selectFile(textFromBytes(proposed.filename().string()));

    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    const QFileInfo chosen(dialog.selectedFiles().constFirst());
    const std::filesystem::path chosenFolder = QFile::encodeName(chosen.path()).toStdString();
    setFileName((chosenFolder / bytesFromText(chosen.fileName(), proposed.filename().string())).string());
    return true;
}

std::filesystem::path QtSaveDialog::proposedFolder() const
{
    // A name without a folder, or a relative one, is taken in initialDir().
    return (std::filesystem::path(initialDir()) / fileName()).parent_path().lexically_normal();
}

}  // namespace platform
