#include "platform/application.h"

#include <QApplication>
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
    QMessageBox box(
        QMessageBox::Critical, QString::fromStdString(title), QString::fromStdString(text), QMessageBox::Ok);
    box.exec();
}

}  // namespace

std::string applicationTitle(std::string_view executableFileName)
{
    std::string title(executableFileName.substr(0, executableFileName.find('.')));
    for (std::size_t i = 1; i < title.size(); ++i)
        title[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(title[i])));
    return title;
}

std::string errorBoxText(std::string_view message)
{
    std::string text(message);
    if (!text.empty() && static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.'))
        text += '.';
    return text;
}

void showErrorBox(std::string_view message)
{
    const std::string title = QApplication::applicationName().toStdString();
    const std::string text = errorBoxText(message);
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
