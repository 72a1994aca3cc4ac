/*
 * Derives the application title and the executable's path, and sends every error message either to
 * a replaceable presenter or to a modal critical box.
 */
#include "platform/application.h"

#include "platform/byte_text.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>

#include <cctype>

namespace platform {

namespace {

ErrorBoxPresenter& presenter()
{
    static ErrorBoxPresenter instance;
    return instance;
}

void showCriticalBox(const std::string& title, const std::string& text)
{
    QMessageBox box(QMessageBox::Critical, textFromBytes(title), textFromBytes(text), QMessageBox::Ok);
    box.exec();
}

}  // namespace

std::string applicationTitle(std::string_view executableFileName)
{
    // find gives npos for a name without a dot, so the whole name is kept; lowering starts at
    // index 1, so the first letter keeps its case.
    std::string title(executableFileName.substr(0, executableFileName.find('.')));
    for (std::size_t i = 1; i < title.size(); ++i)
        title[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(title[i])));
    return title;
}

std::filesystem::path executablePath()
{
    // Qt's own path is a text, which would turn bytes that are no UTF-8 into replacement characters.
    std::error_code noProc;
    // The /proc link gives the path as raw bytes; where it cannot be read, Qt's path is turned
    // back into bytes with the file-name encoding.
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", noProc);
    if (!noProc)
        return path;
    return QFile::encodeName(QApplication::applicationFilePath()).toStdString();
}

std::string errorBoxText(std::string_view message)
{
    std::string text(message);
    // Compared as unsigned bytes, so "Disk full" becomes "Disk full." while an ending of '.', '!'
    // or ')' sorts at or below '.' and is left alone.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.'))
        text += '.';
    return text;
}

void showErrorBox(std::string_view message)
{
    const std::string title = QApplication::applicationName().toStdString();
    const std::string text = errorBoxText(message);
    // An empty std::function tests false, so the real box is shown until a presenter is set.
    if (presenter())
        presenter()(title, text);
    else
        showCriticalBox(title, text);
}

void setErrorBoxPresenter(ErrorBoxPresenter newPresenter)
{
    presenter() = std::move(newPresenter);
}

}  // namespace platform
