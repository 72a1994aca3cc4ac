#include "platform/save_dialog.h"

#include <QFileDialog>

namespace platform {

namespace {

constexpr std::size_t kMaxProposedName = 260;

bool canPropose(const std::string& fileName)
{
    return fileName.size() <= kMaxProposedName && fileName.find('\0') == std::string::npos;
}

}  // namespace

bool QtSaveDialog::execute()
{
    if (!canPropose(fileName()))
        return false;

    QFileDialog dialog(owner_);
    dialog.setOptions(
        QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite | QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The details in parentheses are what Qt matches; the dialog shows the text before them.
    dialog.setNameFilter(QStringLiteral("Picture *.bmp (*.bmp)"));
    dialog.setDefaultSuffix(QStringLiteral("bmp"));
    dialog.setDirectory(QString::fromStdString(initialDir()));
    dialog.selectFile(QString::fromStdString(fileName()));

    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    setFileName(dialog.selectedFiles().constFirst().toStdString());
    return true;
}

}  // namespace platform
