/*
 * Paints one device label tile onto a platform::Raster in two stages. paintTileCard lays down the
 * card in the type colour, the white switch slots, the switch numbers and "ON". paintTileAddress
 * then writes the caption and draws one black knob per switch, placed by whether tile::switchOn
 * reports that switch on for the address. Each stage sets its own font and text background, so
 * either can be called alone. Every position comes from tile_geometry.
 */
#include "picture/label_tile.h"

#include "picture/tile_geometry.h"
#include "sheet/texts.h"

namespace picture {

namespace {

constexpr int kTextPoints = 8;

// Passes the rectangle's four edges as left, top, right, bottom.
void fill(platform::Raster& raster, tile::Rect rect)
{
    raster.fillRect(rect.left, rect.top, rect.right, rect.bottom);
}

void drawText(platform::Raster& raster, tile::TextAnchor at, std::string_view text)
{
    raster.drawText(at.x, at.y, text);
}

}  // namespace

void RepaintBmpAdrDMX(
    platform::Raster& BmpAdrDMX, int address, int number, std::string_view nameText, types::Rgb typeColor)
{
    // The order matters: the card fills the whole background, so painting the address first would
    // leave it hidden.
    paintTileCard(BmpAdrDMX, typeColor);
    paintTileAddress(BmpAdrDMX, address, number, nameText);
}

void paintTileCard(platform::Raster& raster, types::Rgb typeColor)
{
    raster.setFontSize(kTextPoints);
    raster.setFontBold(false);
    raster.setBrushColor(typeColor);
    fill(raster, tile::kBackgroundFill);

    raster.setBrushColor(types::kWhite);
    // Switches are numbered from 1 through tile::kSwitches inclusive.
    for (int j = 1; j <= tile::kSwitches; ++j)
        fill(raster, tile::slot(j));

    raster.setTextBackground(platform::TextBackground::Transparent);
    raster.setFontColor(types::kYellow);
    drawText(raster, tile::kSwitchNumbersAt, tile::kSwitchNumbers);
    drawText(raster, tile::kOnAt, tile::kOn);
}

void paintTileAddress(platform::Raster& raster, int address, int number, std::string_view nameText)
{
    raster.setFontSize(kTextPoints);
    raster.setFontBold(false);
    raster.setTextBackground(platform::TextBackground::Transparent);
    raster.setFontColor(types::kWhite);
    drawText(raster, tile::kCaptionAt, sheet::tileCaption(address, nameText, number));

    raster.setBrushColor(types::kBlack);
    // The knob's place in slot j depends on the address's bit for switch j.
    for (int j = 1; j <= tile::kSwitches; ++j)
        fill(raster, tile::knob(j, tile::switchOn(address, j)));
}

}  // namespace picture
