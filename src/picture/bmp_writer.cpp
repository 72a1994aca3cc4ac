/*
 * Encodes a raster as an uncompressed 24-bit BMP in memory and hands the bytes to
 * writePictureFile. encodeBmp writes the file header, then the information header, then the pixel
 * rows from the raster's last row up, each built in one reused buffer; put16 and put32 emit every
 * field low byte first.
 */
#include "picture/bmp_writer.h"

#include "picture/picture_file.h"

#include <cstdint>

namespace picture {

namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint16_t kBitsPerPixel = 24;
constexpr std::uint32_t kBytesPerPixel = kBitsPerPixel / 8;

// BMP fields are little-endian whatever the machine.
void put16(std::string& out, std::uint16_t value)
{
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8);
}

void put32(std::string& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

}  // namespace

std::string encodeBmp(const platform::Raster& raster)
{
    const auto width = static_cast<std::uint32_t>(raster.width());
    const auto height = static_cast<std::uint32_t>(raster.height());
    // Rows are rounded up to a multiple of 4 bytes: a width of 5 gives 15 pixel bytes and a
    // rowSize of (15 + 3) / 4 * 4 = 16, one byte of padding.
    const std::uint32_t rowSize = (width * kBytesPerPixel + 3) / 4 * 4;
    const std::uint32_t imageSize = rowSize * height;
    const std::uint32_t pixelOffset = kFileHeaderSize + kInfoHeaderSize;

    std::string out;
    out.reserve(pixelOffset + imageSize);
    out += "BM";
    put32(out, pixelOffset + imageSize);
    put16(out, 0);
    put16(out, 0);
    put32(out, pixelOffset);

    put32(out, kInfoHeaderSize);
    put32(out, width);
    put32(out, height);  // positive: rows stored bottom up
    put16(out, 1);       // planes
    put16(out, kBitsPerPixel);
    put32(out, 0);  // no compression
    put32(out, imageSize);
    put32(out, kPixelsPerMeter);
    put32(out, kPixelsPerMeter);
    put32(out, 0);  // colours used: no table
    put32(out, 0);  // important colours: all

    // One row buffer, padding included, appended whole for every row.
    std::string row(rowSize, '\0');
    // Rows run from the raster's last row to row 0, matching the positive height written above;
    // the padding bytes past the pixels stay zero from the buffer's construction.
    for (int y = raster.height() - 1; y >= 0; --y) {
        char* pixel = row.data();
        // Each pixel is read as 0xAARRGGBB and written blue, green, red; alpha is dropped.
        for (const std::uint32_t argb : raster.row(y)) {
            *pixel++ = static_cast<char>(argb & 0xFF);          // blue
            *pixel++ = static_cast<char>((argb >> 8) & 0xFF);   // green
            *pixel++ = static_cast<char>((argb >> 16) & 0xFF);  // red
        }
        out += row;
    }
    return out;
}

void writeBmp(const std::filesystem::path& path, const platform::Raster& raster)
{
    writePictureFile(path, encodeBmp(raster));
}

}  // namespace picture
