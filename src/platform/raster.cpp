#include "platform/raster.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace platform {

namespace {

constexpr int kDefaultFontPoints = 8;
constexpr int kDotsPerInch = 96;
constexpr int kPointsPerInch = 72;

QRgb toQRgb(types::Rgb color)
{
    return qRgb(color.red, color.green, color.blue);
}

int pixelsForPoints(int points)
{
    return (points * kDotsPerInch + kPointsPerInch / 2) / kPointsPerInch;
}

// Right and bottom edges excluded; an empty or inverted rectangle fills nothing.
void fill(QImage& image, int left, int top, int right, int bottom, types::Rgb color)
{
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, image.width());
    bottom = std::min(bottom, image.height());
    if (left >= right || top >= bottom)
        return;
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    auto* first = reinterpret_cast<QRgb*>(bits + top * stride) + left;
    std::fill(first, first + (right - left), toQRgb(color));
    const std::size_t rowBytes = static_cast<std::size_t>(right - left) * sizeof(QRgb);
    for (int y = top + 1; y < bottom; ++y)
        std::memcpy(reinterpret_cast<QRgb*>(bits + y * stride) + left, first, rowBytes);
}

}  // namespace

Raster::Raster(int width, int height)
    : image_(width, height, QImage::Format_RGB32), font_(pixelsForPoints(kDefaultFontPoints), false)
{
    if (image_.isNull())
        throw std::runtime_error("Out of system resources");
    image_.fill(toQRgb(types::kWhite));
}

void Raster::setFontSize(int points)
{
    if (pixelsForPoints(points) != font_.pixelSize())
        font_ = RasterFont(pixelsForPoints(points), font_.bold());
}

void Raster::setFontBold(bool bold)
{
    if (bold != font_.bold())
        font_ = RasterFont(font_.pixelSize(), bold);
}

void Raster::fillRect(int left, int top, int right, int bottom)
{
    fill(image_, left, top, right, bottom, brushColor_);
    textBackground_ = TextBackground::Opaque;
}

void Raster::drawText(int x, int y, std::string_view text)
{
    if (textBackground_ == TextBackground::Opaque)
        fill(image_, x, y, x + font_.advance(text), y + font_.height(), brushColor_);
    font_.draw(image_, x, y, toQRgb(fontColor_), text);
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
    const uchar* in = from.constBits() + fromTop * from.bytesPerLine() + fromLeft * sizeof(QRgb);
    uchar* out = image_.bits() + (y + fromTop) * image_.bytesPerLine() + (x + fromLeft) * sizeof(QRgb);
    for (int row = 0; row < rows; ++row) {
        std::memcpy(out, in, static_cast<std::size_t>(columns) * sizeof(QRgb));
        in += from.bytesPerLine();
        out += image_.bytesPerLine();
    }
}

}  // namespace platform
