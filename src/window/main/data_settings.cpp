/*
 * Maps each DataSettings field to one key of the settings file's "Data" section, read as an
 * integer or a string and written back the same way.
 */
#include "window/main/data_settings.h"

#include "platform/ini_file.h"
#include "sheet/sheet_params.h"
#include "types/range.h"
#include "window/main/settings_keys.h"

namespace window {

namespace keys = settings_keys;

DataSettings readDataSettings(const platform::IniFile& settings, const std::string& defaultPictureFileName)
{
    DataSettings data;
    // Each integer falls back to the field's own default from a freshly built DataSettings, passed
    // in as defaultValue.
    const auto integer
        = [&](const char* key, int defaultValue) { return settings.readInteger(keys::kSection, key, defaultValue); };
    // Only the type index is clamped here, into sheet::kTypeIndexRange; the other integers are
    // kept exactly as read.
    data.typeIndex = types::clampToRange(integer(keys::kTypeIndex, data.typeIndex), sheet::kTypeIndexRange);
    data.left = integer(keys::kLeft, data.left);
    data.top = integer(keys::kTop, data.top);
    data.start = integer(keys::kStart, data.start);
    data.length = integer(keys::kLength, data.length);
    data.count = integer(keys::kCount, data.count);
    data.firstNumber = integer(keys::kFirstNumber, data.firstNumber);
    // The picture's file name takes its default from the caller, not from DataSettings, whose own
    // default is empty.
    data.pictureFileName = settings.readString(keys::kSection, keys::kPictureFileName, defaultPictureFileName);
    data.nameText = settings.readString(keys::kSection, keys::kNameText, data.nameText);
    return data;
}

// Values go out unclamped: a typeIndex out of range is stored as it is and only clamped on the
// next read.
void writeDataSettings(platform::IniFile& settings, const DataSettings& data)
{
    settings.writeInteger(keys::kSection, keys::kTypeIndex, data.typeIndex);
    settings.writeInteger(keys::kSection, keys::kLeft, data.left);
    settings.writeInteger(keys::kSection, keys::kTop, data.top);
    settings.writeInteger(keys::kSection, keys::kStart, data.start);
    settings.writeInteger(keys::kSection, keys::kLength, data.length);
    settings.writeInteger(keys::kSection, keys::kCount, data.count);
    settings.writeInteger(keys::kSection, keys::kFirstNumber, data.firstNumber);
    settings.writeString(keys::kSection, keys::kPictureFileName, data.pictureFileName);
    settings.writeString(keys::kSection, keys::kNameText, data.nameText);
}

}  // namespace window
