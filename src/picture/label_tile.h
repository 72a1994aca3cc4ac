#pragma once

#include "platform/raster.h"
#include "sheet/device_type.h"

#include <string_view>

// One device label: a card in the type colour with a ten-way DIP switch set to
// the address, the switch numbers, "ON" and the tile caption.

namespace picture {

// Draws the label tile for address A (1 .. 509) and running number K into
// BmpAdrDMX (150 x 55), painting the whole tile afresh. Leaves a black brush
// and a white font colour on BmpAdrDMX.
void RepaintBmpAdrDMX(
    platform::Raster& BmpAdrDMX, int address, int number, std::string_view nameText, types::Rgb typeColor);

}  // namespace picture
