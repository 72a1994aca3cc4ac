#include "picture/label_tile.h"

#include "sheet/texts.h"

namespace picture {

namespace {

constexpr int kSwitches = 10;
constexpr int kSlotPitch = 12;
constexpr int kSlotTop = 15;
constexpr int kSlotWidth = 7;
constexpr int kSlotHeight = 20;
constexpr int kKnobInset = 1;
constexpr int kKnobWidth = 5;
constexpr int kKnobHeight = 4;
constexpr int kKnobOffTop = 17;
constexpr int kKnobOnTop = 29;
// Three pixels wider than the tile: the fill covers it whatever its edge.
constexpr int kBackgroundWidth = 153;
constexpr int kBackgroundHeight = 55;

}  // namespace

void RepaintBmpAdrDMX(
    platform::Raster& BmpAdrDMX, int address, int number, std::string_view nameText, types::Rgb typeColor)
{
    BmpAdrDMX.setBrushColor(typeColor);
    BmpAdrDMX.fillRect(0, 0, kBackgroundWidth, kBackgroundHeight);

    BmpAdrDMX.setBrushColor(types::kWhite);
    for (int j = 1; j <= kSwitches; ++j) {
        const int left = kSlotPitch * j;
        BmpAdrDMX.fillRect(left, kSlotTop, left + kSlotWidth, kSlotTop + kSlotHeight);
    }

    // Every solid fill makes text opaque again, so no fill may come between
    // this and the last text below.
    BmpAdrDMX.setTextBackground(platform::TextBackground::Transparent);
    BmpAdrDMX.setFontColor(types::kYellow);
    BmpAdrDMX.drawText(7, 1, "10  9  8  7  6  5  4  3  2  1");
    BmpAdrDMX.drawText(130, 25, "ON");
    BmpAdrDMX.setFontColor(types::kWhite);
    BmpAdrDMX.drawText(10, 39, sheet::tileCaption(address, nameText, number));

    // Slot j shows bit 10 - j: the leftmost switch is worth 512, the rightmost 1.
    BmpAdrDMX.setBrushColor(types::kBlack);
    for (int j = 1; j <= kSwitches; ++j) {
        const bool on = (address >> (kSwitches - j)) & 1;
        const int left = kSlotPitch * j + kKnobInset;
        const int top = on ? kKnobOnTop : kKnobOffTop;
        BmpAdrDMX.fillRect(left, top, left + kKnobWidth, top + kKnobHeight);
    }
}

}  // namespace picture
