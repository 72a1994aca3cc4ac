#pragma once

#include "picture/sheet_composer.h"
#include "sheet/sheet_params.h"
#include "sheet/texts.h"
#include "window/main/form_main.h"
#include "window/main/icons.h"

#include <QIcon>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <string_view>

// TFormMain's controls as data: where each stands in the client area, its
// design state, its hint and its handler. The window builds itself from these
// tables, and tests read them instead of repeating the numbers.
//
// Captions, hints and names keep the program's own spellings ("Nombers",
// "Prefics", "Lenght", "Avto", "Wiev", "Change Prefics"): users know the
// window by them and the settings keys carry the same words, so they are kept
// on purpose and never corrected.

namespace window::layout {

using Handler = void (TFormMain::*)();

// The client area that a 615 x 658 window has inside the standard frame.
inline constexpr QSize kClientSize{599, 619};
inline constexpr int kHintDurationMs = 2500;

struct Button {
    const char* name;
    QToolButton* TFormMain::*control;
    QRect geometry;
    QIcon (*icon)();      // nullptr for a button with a caption
    int iconSize;         // square, in pixels
    const char* caption;  // nullptr for a picture button
    const char* hint;     // nullptr: no hint
    const char* keys;  // the key that clicks the button from anywhere in the window, named in the hint; nullptr: none
    Handler onClick;
};

// Buttons take no keyboard focus.
inline constexpr Button kButtons[] = {
    {"save", &TFormMain::SpeedButtonSaveDMXtoBMP, {6, 8, 23, 23}, &floppyDiskIcon, 16, nullptr, "Save DMX to Picture",
        "Ctrl+S", &TFormMain::SpeedButtonSaveDMXtoBMPClick},
    {"redraw", &TFormMain::SpeedButtonRepaint, {32, 8, 23, 23}, &labelCardsIcon, 17, nullptr, "ReDraw", nullptr,
        &TFormMain::SpeedButtonRepaintClick},
    {"printLabels", &TFormMain::SpeedButtonPrintLabels, {58, 8, 23, 23}, &printerIcon, 16, nullptr, "Print labels",
        "Ctrl+P", &TFormMain::SpeedButtonPrintLabelsClick},
    {"rdm", &TFormMain::SpeedButtonRdm, {84, 8, 23, 23}, &plugAndWaveIcon, 16, nullptr, "Address by RDM", nullptr,
        &TFormMain::SpeedButtonRdmClick},
    // The row at the top is full up to the sheet: the rig's button starts a
    // second row in the gap above "Follow Start".
    {"rig", &TFormMain::SpeedButtonRig, {6, 87, 23, 23}, &rigIcon, 16, nullptr, "Rig", nullptr,
        &TFormMain::SpeedButtonRigClick},
    {"follow", &TFormMain::SpeedButtonPage1, {5, 112, 110, 22}, nullptr, 0, "F", nullptr, nullptr,
        &TFormMain::SpeedButtonPage1Click},
};

struct Bar {
    const char* name;
    platform::ScrollBar* TFormMain::*control;
    QLabel* TFormMain::*label;  // the caption above the bar
    std::string_view designCaption;
    QPoint labelPlace;
    QRect geometry;
    types::Range range;
    int position;
    int largeChange;
    const char* hint;  // nullptr: no hint
    Handler onChange;
};

inline constexpr Bar kBars[] = {
    {"start", &TFormMain::ScrollBarStartDmx, &TFormMain::LabelStartinADDR, sheet::kDesignStartCaption, {5, 136},
        {5, 152, 110, 17}, sheet::kStartRange, 1, 10, "Set Starting ADDR", &TFormMain::ScrollBarStartDmxChange},
    {"length", &TFormMain::ScrollBarLengDMX, &TFormMain::LabelLengDMX, sheet::kDesignLengthCaption, {5, 176},
        {5, 192, 110, 17}, sheet::kLengthRange, 1, 10, "Set Lenght of ADDR of Devices",
        &TFormMain::ScrollBarLengDMXChange},
    {"count", &TFormMain::ScrollBarNombers, &TFormMain::LabelNombers, sheet::kDesignCountCaption, {5, 216},
        {5, 232, 110, 17}, sheet::kCountRange, 10, 10, "Set Max Nombers", &TFormMain::ScrollBarNombersChange},
    {"lines", &TFormMain::ScrollBarLines, &TFormMain::LabelLines, sheet::kLinesCaption, {8, 264}, {8, 280, 105, 17},
        sheet::kRowsRange, 10, 1, nullptr, &TFormMain::ScrollBarLinesChange},
    {"first", &TFormMain::ScrollBarPrefics, &TFormMain::LabelPrefics, sheet::kDesignFirstNumberCaption, {5, 352},
        {5, 368, 110, 17}, sheet::kFirstNumberRange, 10, 10, "Set First Prefics", &TFormMain::ScrollBarPreficsChange},
};

// Check boxes show the pointing hand.
struct Check {
    const char* name;
    platform::CheckBox* TFormMain::*control;
    const char* text;
    bool checked;
    QRect geometry;
    Handler onClick;  // nullptr: the box is only read
};

inline constexpr Check kChecks[] = {
    {"nameAvto", &TFormMain::CheckBoxNameAvto, "Name Avto", true, {8, 40, 97, 17}, &TFormMain::CheckBoxNameAvtoClick},
    {"change", &TFormMain::CheckBoxChange, "Change Prefics", true, {8, 416, 105, 17}, nullptr},
    {"printAddr", &TFormMain::CheckBoxPrintADDR, "Wiev ADDR", true, {8, 600, 81, 17},
        &TFormMain::CheckBoxPrintADDRClick},
};

struct EditRow {
    const char* name;
    platform::Edit* TFormMain::*control;
    const char* text;
    int typingLimit;  // characters the user may type
    QRect geometry;
    Handler onChange;  // nullptr: the edit is only written and read
};

inline constexpr int kNoTypingLimit = 32767;  // what a line edit holds anyway

inline constexpr EditRow kEdits[] = {
    {"nameAvto", &TFormMain::EditNameAvto, "Name", kNoTypingLimit, {8, 64, 105, 21}, nullptr},
    {"nameBox", &TFormMain::EditNameBox, "AD", sheet::kNameLimit, {5, 328, 110, 21}, &TFormMain::EditNameBoxChange},
};

struct TypeGroup {
    const char* caption;
    int itemIndex;
    QRect geometry;
    const char* hint;
};

// The items are the device types' texts; the hand shows over the frame and
// caption only, the arrow over the items.
inline constexpr TypeGroup kTypeGroup{"Type ", 0, {5, 440, 110, 105}, "Set Color Picture"};

inline constexpr QRect kPaintBoxGeometry{120, 8, picture::kSheetWidth, picture::kSheetHeight};

}  // namespace window::layout
