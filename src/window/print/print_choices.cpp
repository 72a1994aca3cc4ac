/*
 * Turns the print dialog's choices into layout options and keeps them in the settings file.
 * readPrintChoices starts from PrintChoices' defaults and replaces each one from the named
 * section, clamping the numbers. writePrintChoices writes the same keys back, storing the sheets
 * choice as a word rather than a number.
 */
#include "window/print/print_choices.h"

#include "platform/ini_file.h"
#include "types/range.h"
#include "window/main/settings_keys.h"

#include <array>
#include <string_view>

namespace window {

namespace {

namespace keys = settings_keys;

// NextSheets is clamped to the same 1 .. kMaxNextSheets that the dialog's spin box allows.
constexpr types::Range kNextSheetsRange{1, kMaxNextSheets};
constexpr types::Range kStartLabelRange{1, 10000};
constexpr types::Range kOffsetRange{-100, 100};  // tenths of a millimetre: +-10 mm
// These are the stored words for SheetsChoice, indexed by the enumerator's value, so their order
// must follow the enum's.
constexpr std::array<std::string_view, 3> kSheetsValues{"this", "next", "all"};

}  // namespace

picture::PrintOptions printOptions(const PrintChoices& choices)
{
    // ToTheEnd leaves sheets empty. ThisAndNext counts this sheet too, so "the next 3" gives 4.
    std::optional<int> sheets;
    if (choices.sheets == SheetsChoice::ThisSheet)
        sheets = 1;
    else if (choices.sheets == SheetsChoice::ThisAndNext)
        sheets = 1 + choices.nextSheets;
    return {.sheets = sheets,
        .startLabel = choices.startLabel,
        .offsetXMm = choices.offsetXTenthsMm / 10.0,
        .offsetYMm = choices.offsetYTenthsMm / 10.0,
        .outlines = choices.outlines};
}

PrintChoices readPrintChoices(const platform::IniFile& settings, const char* section)
{
    PrintChoices choices;
    const auto integer = [&](const char* key, int defaultValue, types::Range range) {
        return types::clampToRange(settings.readInteger(section, key, defaultValue), range);
    };
    choices.stock = settings.readString(section, keys::kPrintStock, "");
    // A word that matches none of the values leaves sheets at the default, ThisSheet.
    const std::string sheets = settings.readString(section, keys::kPrintSheets, kSheetsValues[0]);
    for (std::size_t i = 0; i < kSheetsValues.size(); ++i)
        if (sheets == kSheetsValues[i])
            choices.sheets = static_cast<SheetsChoice>(i);
    // Each number falls back to the struct's own default and is then clamped: a stored StartLabel
    // of 0 becomes 1, and an OffsetX of 250 becomes 100.
    choices.nextSheets = integer(keys::kPrintNextSheets, choices.nextSheets, kNextSheetsRange);
    choices.startLabel = integer(keys::kPrintStartLabel, choices.startLabel, kStartLabelRange);
    choices.offsetXTenthsMm = integer(keys::kPrintOffsetX, 0, kOffsetRange);
    choices.offsetYTenthsMm = integer(keys::kPrintOffsetY, 0, kOffsetRange);
    // Any non-zero value turns outlines on.
    choices.outlines = settings.readInteger(section, keys::kPrintOutlines, 0) != 0;
    // A missing or unknown order name keeps the default, LabelOrder::Rig.
    choices.rigOrder
        = rig::labelOrderNamed(settings.readString(section, keys::kPrintOrder, "")).value_or(choices.rigOrder);
    return choices;
}

void writePrintChoices(platform::IniFile& settings, const PrintChoices& choices, const char* section)
{
    settings.writeString(section, keys::kPrintStock, choices.stock);
    // The enum value indexes kSheetsValues, so each choice is written as its word.
    settings.writeString(section, keys::kPrintSheets, kSheetsValues[static_cast<std::size_t>(choices.sheets)]);
    settings.writeInteger(section, keys::kPrintNextSheets, choices.nextSheets);
    settings.writeInteger(section, keys::kPrintStartLabel, choices.startLabel);
    settings.writeInteger(section, keys::kPrintOffsetX, choices.offsetXTenthsMm);
    settings.writeInteger(section, keys::kPrintOffsetY, choices.offsetYTenthsMm);
    settings.writeInteger(section, keys::kPrintOutlines, choices.outlines ? 1 : 0);
    // The comparison is by text, so the sheet's Print section never gets an Order key and every
    // other section, such as the rig's, does.
    if (std::string_view(section) != keys::kPrintSection)
        settings.writeString(section, keys::kPrintOrder, std::string(rig::labelOrderName(choices.rigOrder)));
}

}  // namespace window
