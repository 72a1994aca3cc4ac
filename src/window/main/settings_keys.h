#pragma once

#include "platform/settings_location.h"

// The settings file's section and keys, in the order they are written.
// They are a stored format: users' files hold exactly these spellings, so
// none of them is ever corrected or renamed.

namespace window::settings_keys {

inline constexpr const char* kFileName = platform::kSettingsFileName;
inline constexpr const char* kSection = "Data";

inline constexpr const char* kTypeIndex = "rgTypeDMX";
inline constexpr const char* kLeft = "Left";
inline constexpr const char* kTop = "Top";
inline constexpr const char* kStart = "StartDmx";
inline constexpr const char* kLength = "LengDMX";
inline constexpr const char* kCount = "Nombers";
inline constexpr const char* kFirstNumber = "Prefics";
inline constexpr const char* kPictureFileName = "FileName";
inline constexpr const char* kNameText = "EditNameBox";

// The "Print labels" dialog's choices, in a section of their own.
inline constexpr const char* kPrintSection = "Print";
inline constexpr const char* kPrintStock = "Stock";            // "Avery 5160"
inline constexpr const char* kPrintSheets = "Sheets";          // "this", "next" or "all"
inline constexpr const char* kPrintNextSheets = "NextSheets";  // K for "this sheet and the next K"
inline constexpr const char* kPrintStartLabel = "StartLabel";
inline constexpr const char* kPrintOffsetX = "OffsetX";  // tenths of a millimetre
inline constexpr const char* kPrintOffsetY = "OffsetY";
inline constexpr const char* kPrintOutlines = "Outlines";  // 0 or 1
inline constexpr const char* kPrintOrder = "Order";        // a rig's labels: "rig", "address" or "fixture"
// The rig's "Print labels" choices: the keys of kPrintSection and kPrintOrder.
inline constexpr const char* kRigPrintSection = "Rig Print";

// The rig window's last rig file, in a section of its own.
inline constexpr const char* kRigSection = "Rig";
inline constexpr const char* kRigLastFile = "LastFile";  // the path's bytes
inline constexpr const char* kRigTypePages = "TypePages";  // "Page per type": 0 or 1

}  // namespace window::settings_keys
