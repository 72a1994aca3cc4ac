#include "platform/save_dialog.h"

#include <QFileDialog>
#include <QFileInfo>

namespace platform {

namespace {

constexpr std::size_t kMaxProposedName = 260;

bool canPropose(const std::string& fileName)
{
    return fileName.size() <= kMaxProposedName && fileName.find('\0') == std::string::npos;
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
    if (!canPropose(fileName()))
        return false;

    QFileDialog dialog(owner_);
    dialog.setOptions(
        QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite | QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(nameFilters());
    dialog.setDirectory(QString::fromStdString(initialDir()));
    dialog.selectFile(QString::fromStdString(fileName()));

    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    // A name without a suffix gets the selected file type's. (Qt's default
    // suffix is fixed before the user picks a type.)
    QString chosen = dialog.selectedFiles().constFirst();
    if (QFileInfo(chosen).suffix().isEmpty())
        chosen += '.' + suffixOf(dialog.selectedNameFilter());
    setFileName(chosen.toStdString());
    return true;
}

}  // namespace platform
