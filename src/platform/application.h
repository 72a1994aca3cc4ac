#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

// The application title and the error box every failure ends in.

namespace platform {

// The executable's file name up to its first dot, every letter after the
// first in lower case: "TESSARUND.exe" gives "Tessarund".
std::string applicationTitle(std::string_view executableFileName);

// The running executable's path as the system names it, byte for byte
// (a folder whose name is no UTF-8 stays that folder).
std::filesystem::path executablePath();

// The error box's text: the message with a full stop added when it is not
// empty and its last character comes after "." in character order.
std::string errorBoxText(std::string_view message);

// Shows a critical message box with one OK button, titled with the
// application's name, holding errorBoxText(message); bytes of it that are no
// UTF-8 (a file name) show as Latin-1. Tests replace the box.
void showErrorBox(std::string_view message);
using ErrorBoxPresenter = std::function<void(const std::string& title, const std::string& text)>;
void setErrorBoxPresenter(ErrorBoxPresenter presenter);  // empty restores the real box

// Runs an entry from Qt into the program's code. Exceptions must not cross
// Qt's event dispatch, so any exception ends the action here and is shown in
// the error box.
template <typename Action>
void guarded(Action&& action) noexcept
{
    try {
        action();
    } catch (const std::exception& error) {
        showErrorBox(error.what());
    } catch (...) {
        showErrorBox("Unknown error");
    }
}

}  // namespace platform
