/*
 * Renders text in a bitmap font without antialiasing by turning each character, the first time it
 * is needed, into horizontal runs of ink drawn once with QPainter, then filling those runs in one
 * colour straight into RGB32 pixels. glyph serves the cache, ASCII characters from a slot array
 * and others from a map, and both advance and draw go through it, so measuring text also renders
 * its glyphs.
 */
#include "platform/raster_font.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <stdexcept>

namespace platform {

namespace {

// Calls visit for each code point of a UTF-8 text; invalid sequences give U+FFFD.
template <typename Visit>
void forEachCodePoint(std::string_view text, Visit&& visit)
{
    // Pure ASCII text maps byte to code point without building a QString.
    const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
    if (ascii) {
        for (const char c : text)
            visit(static_cast<char32_t>(c));
        return;
    }
    for (const uint codePoint : QString::fromUtf8(text).toUcs4())
        visit(static_cast<char32_t>(codePoint));
}

}  // namespace

RasterFont::RasterFont(int pixelSize, bool bold)
{
    font_.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    font_.setPixelSize(pixelSize);
    font_.setBold(bold);
    // Without antialiasing every rendered pixel is paper or ink, so the runs render keeps need no
    // colour of their own.
    font_.setStyleStrategy(QFont::NoAntialias);
    font_.setHintingPreference(QFont::PreferFullHinting);
    const QFontMetrics metrics(font_);
    ascent_ = metrics.ascent();
    height_ = metrics.height();
    // Addresses and running numbers change with every action: their digits are
    // rendered with the face rather than the first time a number shows each.
    for (char32_t digit = U'0'; digit <= U'9'; ++digit)
        glyph(digit);
}

int RasterFont::advance(std::string_view text)
{
    int width = 0;
    forEachCodePoint(text, [&](char32_t character) { width += glyph(character).advance; });
    return width;
}

void RasterFont::draw(QImage& image, int x, int y, QRgb color, std::string_view text, const QRect& clip)
{
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    forEachCodePoint(text, [&](char32_t character) {
        const Glyph& g = glyph(character);
        for (const Run& run : g.runs) {
            const int row = y + run.dy;
            // clip.right() is the last column inside, hence the + 1 for the excluded end; the
            // caller's clip must lie inside image, as the row and columns are indexed with no
            // other check.
            const int left = std::max(x + run.dx, clip.left());
            const int right = std::min(x + run.dx + run.length, clip.right() + 1);
            if (row < clip.top() || row > clip.bottom() || left >= right)
                continue;
            auto* pixels = reinterpret_cast<QRgb*>(bits + row * stride);
            std::fill(pixels + left, pixels + right, color);
        }
        x += g.advance;
    });
}

const RasterFont::Glyph& RasterFont::glyph(char32_t character)
{
    if (character < asciiGlyphs_.size()) {
        auto& slot = asciiGlyphs_[character];
        if (!slot)
            slot = render(character);
        return *slot;
    }
    auto found = glyphs_.find(character);
    if (found == glyphs_.end())
        found = glyphs_.emplace(character, render(character)).first;
    return found->second;
}

// Draws the character alone on a white square with room on every side for
// glyphs that reach outside their cell, and keeps the runs of its ink.
RasterFont::Glyph RasterFont::render(char32_t character) const
{
    const QString string = QString::fromUcs4(&character, 1);
    const QFontMetrics metrics(font_);
    const int margin = height_;
    const int advance = metrics.horizontalAdvance(string);
    // std::max keeps a negative advance from shrinking the canvas below its margins.
    QImage canvas(std::max(advance, 0) + 2 * margin, height_ + 2 * margin, QImage::Format_RGB32);
    if (canvas.isNull())
        throw std::runtime_error("Out of system resources");
    canvas.fill(Qt::white);
    {
        // The painter's scope ends before the pixels are read, so painting is finished by then.
        QPainter painter(&canvas);
        if (!painter.isActive())
            throw std::runtime_error("Canvas does not allow drawing");
        painter.setFont(font_);
        painter.setPen(Qt::black);
        // The baseline at margin + ascent_ puts the cell's top-left corner at (margin, margin).
        painter.drawText(margin, margin + ascent_, string);
    }

    Glyph glyph{advance, {}};
    const QRgb paper = qRgb(255, 255, 255);
    for (int row = 0; row < canvas.height(); ++row) {
        const auto* pixels = reinterpret_cast<const QRgb*>(canvas.constScanLine(row));
        for (int column = 0; column < canvas.width();) {
            if (pixels[column] == paper) {
                ++column;
                continue;
            }
            const int start = column;
            while (column < canvas.width() && pixels[column] != paper)
                ++column;
            // Offsets are from the cell's top-left and may be negative; with margin 13, ink in
            // canvas row 15 from column 12 to 14 becomes row 2, column -1, length 3.
            glyph.runs.push_back({row - margin, start - margin, column - start});
        }
    }
    return glyph;
}

}  // namespace platform
