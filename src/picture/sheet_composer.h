#pragma once

#include "platform/raster.h"
#include "sheet/sheet_params.h"
#include "types/rgb.h"

#include <QSize>

#include <string>

class QPainter;

// The whole sheet: every tile of the label plan and the footer line.

namespace picture {

// The sheet's size in pixels at the design scale: the window's picture area,
// the BMP and the PNG are all this size.
inline constexpr int kSheetWidth = 473;
inline constexpr int kSheetHeight = 609;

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

// The same sheet drawn as vectors into (0, 0)-sheetSize of the painter's
// coordinates, for screens whose pixels are finer than the raster's: white,
// every tile of the label plan as a vector label at its place, and the footer
// line in 10 point bold black on white cells. Nothing is drawn outside the sheet.
void paintVectorSheet(QPainter& painter, const SheetRequest& request, QSize sheetSize);

}  // namespace picture
