#pragma once

#include "picture/label_job.h"
#include "rig/rig_labels.h"
#include "window/main/settings_keys.h"

#include <string>

namespace platform {
class IniFile;
}

// What the "Print labels" dialog lets a person choose, kept between runs in
// the settings file's "Print" section.

namespace window {

enum class SheetsChoice {
    ThisSheet,
    ThisAndNext,  // this sheet and the next nextSheets
    ToTheEnd,     // every sheet to the end of the line
};

struct PrintChoices {
    std::string stock = {};  // a stock's name; empty or unknown: the default stock
    SheetsChoice sheets = SheetsChoice::ThisSheet;
    int nextSheets = 1;       // 1 .. kMaxNextSheets
    int startLabel = 1;       // one based
    int offsetXTenthsMm = 0;  // -100 .. 100: the printer offset in tenths of a millimetre
    int offsetYTenthsMm = 0;
    bool outlines = false;
    rig::LabelOrder rigOrder = rig::LabelOrder::Rig;  // a rig's labels only

    friend bool operator==(const PrintChoices&, const PrintChoices&) = default;
};

inline constexpr int kMaxNextSheets = 99;

// The layout options the choices stand for.
picture::PrintOptions printOptions(const PrintChoices& choices);

// Reads the "Print" section (the sheet's; a rig's labels have their own):
// each missing or malformed key keeps its default, numbers are clamped into
// their ranges.
PrintChoices readPrintChoices(const platform::IniFile& settings, const char* section = settings_keys::kPrintSection);
// Writes every key of the section; nothing else of the file changes. The
// rig's order is written to a rig's section only.
void writePrintChoices(
    platform::IniFile& settings, const PrintChoices& choices, const char* section = settings_keys::kPrintSection);

}  // namespace window
