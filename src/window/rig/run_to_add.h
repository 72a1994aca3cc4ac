#pragma once

#include "sheet/sheet_params.h"
#include "types/rgb.h"

#include <string>

namespace window {

// The main window's current run, for "Add this run".
struct RunToAdd {
    sheet::SheetParams params;
    std::string typeText;  // the type's item text; empty with no type
    std::string nameText;  // UTF-8
    types::Rgb typeColor;
};

}  // namespace window
