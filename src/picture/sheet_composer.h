#pragma once

#include "platform/raster.h"
#include "sheet/sheet_params.h"
#include "types/rgb.h"

#include <string>

// The whole sheet: every tile of the label plan and the footer line, composed
// from scratch at every call.

namespace picture {

// Everything a sheet is drawn from: equal requests give equal pictures.
struct SheetRequest {
    sheet::SheetParams params;
    std::string nameText;  // UTF-8, taken whole
    types::Rgb typeColor;  // the current TypeColor
    bool footer = true;    // "Wiev ADDR" checked

    friend bool operator==(const SheetRequest&, const SheetRequest&) = default;
};

// Clears BmpFull to white, puts every tile of the label plan at its place on
// it, each exactly as RepaintBmpAdrDMX draws it, then draws the footer line at
// (10, 590) in 10 point bold black on white cells when asked. Positions are
// fixed pixels, whatever the size of BmpFull. BmpAdrDMX (150 x 55) is the
// scratch tile: afterwards it holds the card the tiles share (paintTileCard).
// BmpFull's viewport is reset to the whole raster.
void composeSheet(const SheetRequest& request, platform::Raster& BmpAdrDMX, platform::Raster& BmpFull);

}  // namespace picture
