#pragma once

#include "platform/raster_font.h"
#include "types/rgb.h"

#include <QImage>
#include <QRect>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// A raster of RGB32 pixels with the canvas the program draws through: a brush
// colour for fills and opaque text boxes, a font colour, a font, a text
// background mode, and a viewport that places and clips fills and texts.

namespace platform {

enum class TextBackground {
    Opaque,       // a text's cell is first filled with the brush colour
    Transparent,  // only the glyphs are drawn
};

class Raster {
public:
    // A white raster of positive size with a white brush, a black font colour,
    // opaque text and the default font (8 point, regular). Throws
    // std::runtime_error("Out of system resources") when the pixels cannot be allocated.
    Raster(int width, int height);

    int width() const { return image_.width(); }
    int height() const { return image_.height(); }
    const QImage& image() const { return image_; }
    // Row y (0 at the top) as 0xffRRGGBB pixels, left to right.
    std::span<const std::uint32_t> row(int y) const
    {
        return {reinterpret_cast<const std::uint32_t*>(image_.constScanLine(y)), static_cast<std::size_t>(width())};
    }

    void setBrushColor(types::Rgb color) { brushColor_ = color; }
    types::Rgb brushColor() const { return brushColor_; }
    void setFontColor(types::Rgb color) { fontColor_ = color; }
    types::Rgb fontColor() const { return fontColor_; }
    void setTextBackground(TextBackground mode) { textBackground_ = mode; }
    TextBackground textBackground() const { return textBackground_; }

    // Font size in points at 96 dpi, rounded to whole pixels (8 pt is 11 px, 10 pt is 13 px).
    // Every face a raster has used keeps its rendered glyphs, so going back to it costs nothing.
    void setFontSize(int points);
    void setFontBold(bool bold);

    // Fills and texts take their coordinates from the viewport's top-left
    // corner and are clipped to the viewport and the raster. A new raster's
    // viewport is the whole raster; copyFrom ignores it.
    void setViewport(int left, int top, int width, int height);
    void resetViewport();

    // Fills (left, top)-(right, bottom) with the brush colour, right and bottom
    // edges excluded, clipped. Sets the text background back to opaque.
    void fillRect(int left, int top, int right, int bottom);

    // Draws UTF-8 text with the top-left corner of its cell at (x, y), glyphs in
    // the font colour, clipped. With an opaque background the cell (the text's
    // advance by the font's height) is filled with the brush colour first.
    void drawText(int x, int y, std::string_view text);

    // Replaces the pixels under source placed with its top-left corner at (x, y);
    // whatever falls outside this raster is cut off.
    void copyFrom(const Raster& source, int x, int y);

private:
    RasterFont& font();
    void fill(int left, int top, int right, int bottom, types::Rgb color);

    QImage image_;
    std::vector<RasterFont> fonts_;  // every face used so far
    int fontPixelSize_;
    bool fontBold_ = false;
    QRect viewport_;  // in raster pixels, possibly reaching outside the raster
    types::Rgb brushColor_ = types::kWhite;
    types::Rgb fontColor_ = types::kBlack;
    TextBackground textBackground_ = TextBackground::Opaque;
};

}  // namespace platform
