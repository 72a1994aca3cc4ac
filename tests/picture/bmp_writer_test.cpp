/*
 * Checks picture::encodeBmp and picture::writeBmp, first byte by byte and then through Qt's own
 * reader. The first test decodes the 54 header bytes with field and walks every pixel row. That
 * pins down each header offset, the bottom-up row order, the blue-green-red byte order and the
 * zero padding. The second test writes a full composed sheet to a temporary file and compares what
 * QImageReader returns with the raster's image.
 */
#include "picture/bmp_writer.h"

#include "picture/sheet_composer.h"
#include "sheet/device_type.h"
#include "support/pixels.h"
#include "support/temp_dir.h"

#include <QImageReader>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using platform::Raster;

// BMP fields are little-endian.
std::uint32_t field(const std::string& bytes, std::size_t at, int size)
{
    // Bytes are read from the highest offset down, so four bytes 36 00 00 00 give 0x36 = 54.
    // bytes.at throws on a short string instead of reading past its end.
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | static_cast<std::uint8_t>(bytes.at(at + static_cast<std::size_t>(i)));
    return value;
}

// A raster whose every pixel differs from its neighbours.
Raster patterned(int width, int height)
{
    // Each pixel is painted as a 1 × 1 rectangle. Red differs by 7 between neighbours in x and
    // green by 50 between neighbours in y. Both steps stay non-zero after the uint8_t wrap, so a
    // swapped or shifted pixel shows.
    Raster raster(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            raster.setBrushColor({static_cast<std::uint8_t>(x * 7 + 1), static_cast<std::uint8_t>(y * 50 + 3),
                static_cast<std::uint8_t>(x * 3 + y * 11)});
            raster.fillRect(x, y, x + 1, y + 1);
        }
    }
    return raster;
}

TEST(BmpWriter, headersThenBottomUpRowsPaddedToFourBytes)
{
    struct Row {
        int width, height;
        std::uint32_t rowSize;  // three bytes a pixel, padded to a multiple of 4
    };
    // The row size is width × 3 rounded up to a multiple of 4. For example, 5 pixels take 15 bytes
    // and pad to 16, and 473 pixels take 1419 bytes and pad to 1420.
    const Row rows[] = {{1, 3, 4}, {2, 2, 8}, {3, 1, 12}, {4, 2, 12}, {5, 3, 16}, {473, 2, 1420}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.width) + " x " + std::to_string(row.height));
        const Raster raster = patterned(row.width, row.height);
        const std::string bytes = picture::encodeBmp(raster);
        const std::uint32_t imageSize = row.rowSize * static_cast<std::uint32_t>(row.height);

        ASSERT_EQ(bytes.size(), 54 + imageSize);
        EXPECT_EQ(bytes.substr(0, 2), "BM");
        EXPECT_EQ(field(bytes, 2, 4), bytes.size()) << "file size";
        EXPECT_EQ(field(bytes, 6, 2), 0u) << "reserved";
        EXPECT_EQ(field(bytes, 8, 2), 0u) << "reserved";
        EXPECT_EQ(field(bytes, 10, 4), 54u) << "pixel offset";
        EXPECT_EQ(field(bytes, 14, 4), 40u) << "info header size";
        EXPECT_EQ(field(bytes, 18, 4), static_cast<std::uint32_t>(row.width));
        EXPECT_EQ(field(bytes, 22, 4), static_cast<std::uint32_t>(row.height)) << "positive: bottom up";
        EXPECT_EQ(field(bytes, 26, 2), 1u) << "planes";
        EXPECT_EQ(field(bytes, 28, 2), 24u) << "bits per pixel";
        EXPECT_EQ(field(bytes, 30, 4), 0u) << "compression";
        EXPECT_EQ(field(bytes, 34, 4), imageSize);
        // 3780 pixels per metre, since 96 / 0.0254 ≈ 3779.5.
        EXPECT_EQ(field(bytes, 38, 4), 3780u) << "96 dpi across";
        EXPECT_EQ(field(bytes, 42, 4), 3780u) << "96 dpi down";
        EXPECT_EQ(field(bytes, 46, 4), 0u) << "no colour table";
        EXPECT_EQ(field(bytes, 50, 4), 0u) << "every colour important";

        for (int fileRow = 0; fileRow < row.height; ++fileRow) {
            const std::size_t start = 54 + static_cast<std::size_t>(fileRow) * row.rowSize;
            // Because the height is stored as positive, the first row in the file is the bottom
            // row of the raster, so y counts down from height − 1.
            const int y = row.height - 1 - fileRow;
            for (int x = 0; x < row.width; ++x) {
                const types::Rgb want = tests::pixel(raster, x, y);
                const std::size_t at = start + 3 * static_cast<std::size_t>(x);
                // Within a pixel the bytes run blue, green, red, the reverse of the Rgb fields.
                ASSERT_EQ(field(bytes, at, 1), want.blue) << "pixel " << x << ", " << y;
                ASSERT_EQ(field(bytes, at + 1, 1), want.green) << "pixel " << x << ", " << y;
                ASSERT_EQ(field(bytes, at + 2, 1), want.red) << "pixel " << x << ", " << y;
            }
            for (std::size_t pad = start + 3 * static_cast<std::size_t>(row.width); pad < start + row.rowSize; ++pad)
                ASSERT_EQ(bytes[pad], '\0') << "padding of file row " << fileRow;
        }
    }
}

TEST(BmpWriter, qtReadsTheWrittenSheetBackPixelForPixel)
{
    Raster BmpAdrDMX(150, 55);
    Raster BmpFull(473, 609);
    // composeSheet fills both rasters, but only the 473 × 609 one is written and read back.
    picture::composeSheet({.params = {.start = 1, .length = 1, .count = 30, .rows = 10, .firstNumber = 10},
                              .nameText = "AD",
                              .typeColor = sheet::kDeviceTypes[0].tileColor,
                              .footer = true},
        BmpAdrDMX, BmpFull);
    tests::TempDir dir;
    const std::filesystem::path path = dir.path() / "sheet.bmp";

    picture::writeBmp(path, BmpFull);

    QImageReader reader(QString::fromStdString(path.string()), "bmp");
    const QImage read = reader.read();
    ASSERT_FALSE(read.isNull()) << reader.errorString().toStdString();
    // The read image is converted to RGB32 before it is compared with BmpFull.image().
    EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32), BmpFull.image());
}

}  // namespace
