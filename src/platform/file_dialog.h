#pragma once

#include <filesystem>
#include <optional>

class QWidget;

// Asking the user for one file in Qt's own (non-native) dialog, for the
// dialogs that save a PDF, a rig or a report and open a rig. File names are
// bytes: the proposed name shows as platform::textFromBytes shows it, and a
// name confirmed as shown goes back as its own bytes (platform::bytesFromText),
// so that a name that is no UTF-8 is not lost.

namespace platform {

struct FileChoice {
    const char* title;       // UTF-8
    const char* nameFilter;  // "PDF *.pdf (*.pdf)"; a saved name without a suffix gets the filter's
    bool save;               // a file to write, any name; else an existing file to open
};

// The file the user chose, or nullopt when they cancelled.
std::optional<std::filesystem::path> chooseFile(
    QWidget* parent, const FileChoice& choice, const std::filesystem::path& proposed);

}  // namespace platform
