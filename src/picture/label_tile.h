#pragma once

#include "platform/raster.h"
#include "sheet/device_type.h"

#include <string_view>

// One device label: a card in the type colour with a ten-way DIP switch set to
// the address, the switch numbers, "ON" and the tile caption. Tiles are
// painted in the raster's viewport, at its top-left corner.

namespace picture {

// Draws the label tile for address A (1 .. 509) and running number K into
// BmpAdrDMX (150 x 55), painting the whole tile afresh: paintTileCard, then
// paintTileAddress. Leaves a black brush, a white font colour and the 8 point
// regular font on BmpAdrDMX.
void RepaintBmpAdrDMX(
    platform::Raster& BmpAdrDMX, int address, int number, std::string_view nameText, types::Rgb typeColor);

// The part every tile of one type colour shares: paints the whole 150 x 55
// tile with the card in the type colour, the empty switch slots, the switch
// numbers and "ON".
void paintTileCard(platform::Raster& raster, types::Rgb typeColor);

// The part that is the label's own, over a card that paintTileCard painted:
// the caption for address A and running number K, and each switch's knob.
// Leaves a black brush, a white font colour and the 8 point regular font.
void paintTileAddress(platform::Raster& raster, int address, int number, std::string_view nameText);

}  // namespace picture
