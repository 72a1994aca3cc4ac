#pragma once

#include <string>

namespace platform {
class IniFile;
}

// The window's values kept between runs in the settings file's "Data" section.

namespace window {

struct DataSettings {
    int typeIndex = 0;  // the type group's item, clamped into the type index range
    int left = 100;     // the window's place on the screen
    int top = 100;
    int start = 0;  // bar positions as stored; the bars clamp them into their ranges
    int length = 0;
    int count = 0;
    int firstNumber = 0;
    std::string pictureFileName = {};  // the save dialog's file name, as bytes
    std::string nameText = "Empty";    // the name box's text, as bytes

    friend bool operator==(const DataSettings&, const DataSettings&) = default;
};

// Reads the "Data" section: each missing or malformed key keeps its default;
// the picture's file name defaults to defaultPictureFileName.
DataSettings readDataSettings(const platform::IniFile& settings, const std::string& defaultPictureFileName);
// Writes every key of the "Data" section, in the settings file's order; nothing else of the file changes.
void writeDataSettings(platform::IniFile& settings, const DataSettings& data);

}  // namespace window
