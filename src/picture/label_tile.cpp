#include "picture/label_tile.h"

#include "picture/tile_geometry.h"
#include "sheet/texts.h"

namespace picture {

namespace {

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
    BmpAdrDMX.setBrushColor(typeColor);
    fill(BmpAdrDMX, tile::kBackgroundFill);

    BmpAdrDMX.setBrushColor(types::kWhite);
    for (int j = 1; j <= tile::kSwitches; ++j)
        fill(BmpAdrDMX, tile::slot(j));

    // Every solid fill makes text opaque again, so no fill may come between
    // this and the last text below.
    BmpAdrDMX.setTextBackground(platform::TextBackground::Transparent);
    BmpAdrDMX.setFontColor(types::kYellow);
    drawText(BmpAdrDMX, tile::kSwitchNumbersAt, tile::kSwitchNumbers);
    drawText(BmpAdrDMX, tile::kOnAt, tile::kOn);
    BmpAdrDMX.setFontColor(types::kWhite);
    drawText(BmpAdrDMX, tile::kCaptionAt, sheet::tileCaption(address, nameText, number));

    BmpAdrDMX.setBrushColor(types::kBlack);
    for (int j = 1; j <= tile::kSwitches; ++j)
        fill(BmpAdrDMX, tile::knob(j, tile::switchOn(address, j)));
}

}  // namespace picture
