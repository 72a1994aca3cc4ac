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

struct FileType {
    const char* shown;
    const char* suffix;
};

// The first is the one selected when the dialog opens.
constexpr FileType kFileTypes[] = {{"Picture *.bmp", "bmp"}, {"Picture *.png", "png"}};

// The details in parentheses are what Qt matches; the dialog shows the text before them.
QStringList nameFilters()
{
    QStringList filters;
    for (const FileType& type : kFileTypes)
        filters << QStringLiteral("%1 (*.%2)").arg(QString::fromUtf8(type.shown), QString::fromUtf8(type.suffix));
    return filters;
}

// The suffix of the file type the dialog shows as shownFilter; the first type's for any other.
QString suffixOf(const QString& shownFilter)
{
    for (const FileType& type : kFileTypes)
        if (shownFilter == QString::fromUtf8(type.shown))
            return QString::fromUtf8(type.suffix);
    return QString::fromUtf8(kFileTypes[0].suffix);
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
    dialog.setNameFilters(nameFilters());
    // Qt finds a folder under its name's UTF-8 bytes, so a folder whose name
    // is other bytes cannot be shown: the dialog then opens where it was last.
    const std::filesystem::path proposed(fileName());
    const QString folder = textFromBytes(proposedFolder().string());
    if (QFile::encodeName(folder).toStdString() == proposedFolder().string())
        dialog.setDirectory(folder);
    dialog.selectFile(textFromBytes(proposed.filename().string()));

    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    // A name without a suffix gets the selected file type's. (Qt's default
    // suffix is fixed before the user picks a type.)
    QFileInfo chosen(dialog.selectedFiles().constFirst());
    if (chosen.suffix().isEmpty())
        chosen.setFile(chosen.filePath() + '.' + suffixOf(dialog.selectedNameFilter()));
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
