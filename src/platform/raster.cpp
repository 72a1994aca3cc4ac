#include "platform/raster.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace platform {

namespace {

constexpr int kDefaultFontPoints = 8;
constexpr int kDotsPerInch = 96;
constexpr int kPointsPerInch = 72;
constexpr int kShortRow = 32;  // pixels

QRgb toQRgb(types::Rgb color)
{
    return qRgb(color.red, color.green, color.blue);
}

int pixelsForPoints(int points)
{
    return (points * kDotsPerInch + kPointsPerInch / 2) / kPointsPerInch;
}

}  // namespace

Raster::Raster(int width, int height)
    : image_(width, height, QImage::Format_RGB32),
      fontPixelSize_(pixelsForPoints(kDefaultFontPoints)),
      viewport_(0, 0, width, height)
{
    if (image_.isNull())
        throw std::runtime_error("Out of system resources");
    image_.fill(toQRgb(types::kWhite));
}

void Raster::setFontSize(int points)
{
    fontPixelSize_ = pixelsForPoints(points);
}

void Raster::setFontBold(bool bold)
{
    fontBold_ = bold;
}

// The face is made when a text first needs it, so that setting the size and
// then the boldness makes no face for the size with the old boldness.
RasterFont& Raster::font()
{
    for (RasterFont& face : fonts_) {
        if (face.pixelSize() == fontPixelSize_ && face.bold() == fontBold_)
            return face;
    }
    return fonts_.emplace_back(fontPixelSize_, fontBold_);
}

void Raster::setViewport(int left, int top, int width, int height)
{
    viewport_ = QRect(left, top, width, height);
}

void Raster::resetViewport()
{
    viewport_ = image_.rect();
}

// Right and bottom edges excluded; an empty or inverted rectangle fills nothing.
void Raster::fill(int left, int top, int right, int bottom, types::Rgb color)
{
    const QRect clip = viewport_ & image_.rect();
    left = std::max(left + viewport_.left(), clip.left());
    top = std::max(top + viewport_.top(), clip.top());
    right = std::min(right + viewport_.left(), clip.right() + 1);
    bottom = std::min(bottom + viewport_.top(), clip.bottom() + 1);
    if (left >= right || top >= bottom)
        return;
    uchar* bits = image_.bits();
    const qsizetype stride = image_.bytesPerLine();
    auto* first = reinterpret_cast<QRgb*>(bits + top * stride) + left;
    std::fill(first, first + (right - left), toQRgb(color));
    // A long row is copied from the first faster than it is filled; a short
    // one is filled faster than a copy call is made.
    const bool shortRows = right - left <= kShortRow;
    const std::size_t rowBytes = static_cast<std::size_t>(right - left) * sizeof(QRgb);
    for (int y = top + 1; y < bottom; ++y) {
        auto* row = reinterpret_cast<QRgb*>(bits + y * stride) + left;
        if (shortRows)
            std::fill(row, row + (right - left), toQRgb(color));
        else
            std::memcpy(row, first, rowBytes);
    }
}

void Raster::fillRect(int left, int top, int right, int bottom)
{
    fill(left, top, right, bottom, brushColor_);
    textBackground_ = TextBackground::Opaque;
}

void Raster::drawText(int x, int y, std::string_view text)
{
    if (textBackground_ == TextBackground::Opaque)
        fill(x, y, x + font().advance(text), y + font().height(), brushColor_);
    font().draw(image_, viewport_.left() + x, viewport_.top() + y, toQRgb(fontColor_), text, viewport_ & image_.rect());
}

void Raster::copyFrom(const Raster& source, int x, int y)
{
    // A shallow copy: when source is this raster, writing below detaches the
    // destination and the copy keeps the pixels as they were.
    const QImage from = source.image_;
    const int fromLeft = std::max(0, -x);
    const int fromTop = std::max(0, -y);
    const int columns = std::min(from.width() - fromLeft, width() - (x + fromLeft));
    const int rows = std::min(from.height() - fromTop, height() - (y + fromTop));
    if (columns <= 0 || rows <= 0)
        return;
    const qsizetype inStride = from.bytesPerLine();
    const qsizetype outStride = image_.bytesPerLine();
    const uchar* in = from.constBits() + fromTop * inStride + fromLeft * sizeof(QRgb);
    uchar* out = image_.bits() + (y + fromTop) * outStride + (x + fromLeft) * sizeof(QRgb);
    for (int row = 0; row < rows; ++row) {
        std::memcpy(out, in, static_cast<std::size_t>(columns) * sizeof(QRgb));
        in += inStride;
        out += outStride;
    }
}

}  // namespace platform
