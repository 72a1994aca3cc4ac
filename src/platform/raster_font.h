#pragma once

#include <QFont>
#include <QImage>
#include <QRect>

#include <array>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

// The text face of a raster: Liberation Sans (Arial where it is missing) at a
// whole pixel size, hinted and without antialiasing, so that every glyph pixel
// is exactly the text colour. Each character is rendered once through Qt and
// kept as pixel runs with its advance in whole pixels; a text is its
// characters' runs placed one after the other, without kerning.

namespace platform {

class RasterFont {
public:
    RasterFont(int pixelSize, bool bold);

    int pixelSize() const { return font_.pixelSize(); }
    bool bold() const { return font_.bold(); }
    int height() const { return height_; }  // ascent plus descent: the height of a text's cell

    // The width of a UTF-8 text's cell: the sum of its characters' advances.
    int advance(std::string_view text);

    // Draws a UTF-8 text with the top-left corner of its cell at (x, y),
    // clipped to clip, which lies inside the image.
    void draw(QImage& image, int x, int y, QRgb color, std::string_view text, const QRect& clip);

private:
    struct Run {
        int dy;  // from the cell's top
        int dx;  // from the pen position
        int length;
    };
    struct Glyph {
        int advance;
        std::vector<Run> runs;
    };

    const Glyph& glyph(char32_t character);
    Glyph render(char32_t character) const;

    QFont font_;
    int ascent_;
    int height_;
    std::array<std::optional<Glyph>, 128> asciiGlyphs_;  // the common case, found without hashing
    std::unordered_map<char32_t, Glyph> glyphs_;
};

}  // namespace platform
