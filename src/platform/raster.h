#pragma once

#include "platform/raster_font.h"
#include "types/rgb.h"

#include <QImage>

#include <cstdint>
#include <span>
#include <string_view>

// A raster of RGB32 pixels with the canvas the program draws through: a brush
// colour for fills and opaque text boxes, a font colour, a font, and a text
// background mode.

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
    void setFontSize(int points);
    void setFontBold(bool bold);

    // Fills (left, top)-(right, bottom) with the brush colour, right and bottom
    // edges excluded, clipped to the raster. Sets the text background back to opaque.
    void fillRect(int left, int top, int right, int bottom);

    // Draws UTF-8 text with the top-left corner of its cell at (x, y), glyphs in
    // the font colour, clipped to the raster. With an opaque background the cell
    // (the text's advance by the font's height) is filled with the brush colour first.
    void drawText(int x, int y, std::string_view text);

    // Replaces the pixels under source placed with its top-left corner at (x, y);
    // whatever falls outside this raster is cut off.
    void copyFrom(const Raster& source, int x, int y);

private:
    QImage image_;
    RasterFont font_;
    types::Rgb brushColor_ = types::kWhite;
    types::Rgb fontColor_ = types::kBlack;
    TextBackground textBackground_ = TextBackground::Opaque;
};

}  // namespace platform
