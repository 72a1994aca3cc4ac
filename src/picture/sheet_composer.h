#pragma once

#include "platform/raster.h"
#include "sheet/device_type.h"
#include "sheet/sheet_params.h"

#include <string>

// The whole sheet: every tile of the label plan and the footer line, composed
// from scratch at every call; and the texts that follow from the parameters.

namespace picture {

struct SheetRequest {
    sheet::SheetParams params;
    std::string nameText;   // UTF-8, taken whole
    int typeIndex = 0;      // -1 .. 2, for the automatic name's prefix
    sheet::Rgb typeColor;   // the current TypeColor
    bool footer = true;     // "Wiev ADDR" checked
};

struct SheetTexts {
    std::string followCaption;  // for the "Follow Start" button
    std::string automaticName;  // for the automatic name and the proposed file name
};

// Clears BmpFull to white, draws every tile of the label plan into BmpAdrDMX
// and copies it to its place on BmpFull, then draws the footer line at
// (10, 590) in 10 point bold black on white cells when asked. Positions are
// fixed pixels, whatever the size of BmpFull.
SheetTexts composeSheet(const SheetRequest& request, platform::Raster& BmpAdrDMX, platform::Raster& BmpFull);

}  // namespace picture
