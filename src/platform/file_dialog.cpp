/*
 * Shows Qt's non-native file dialog and converts the proposed and chosen paths between bytes and
 * display text, so names that are not UTF-8 survive.
 */
#include "platform/file_dialog.h"

#include "platform/byte_text.h"

#include <QFileDialog>

namespace platform {

std::optional<std::filesystem::path> chooseFile(
    QWidget* parent, const FileChoice& choice, const std::filesystem::path& proposed)
{
    QFileDialog dialog(parent, QString::fromUtf8(choice.title));
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(choice.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(choice.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    const QString filter = QString::fromUtf8(choice.nameFilter);
    dialog.setNameFilter(filter);
    if (choice.save)
        dialog.setDefaultSuffix(filter.section('.', -1).remove(')'));
    const std::filesystem::path shown = proposed.empty() ? proposed : std::filesystem::absolute(proposed);
    dialog.selectFile(textFromBytes(shown.string()));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // bytesFromText compares against the shown name, so an unedited selection returns the
    // proposal's own bytes.
    return std::filesystem::path(bytesFromText(dialog.selectedFiles().constFirst(), shown.string()));
}

}  // namespace platform
