/*
 * Checks that writePng stores a composed sheet so that Qt reads it back unchanged, with no alpha
 * channel and at 96 dpi, and that the file's bytes equal encodePng's output. It also checks that
 * the BMP and PNG writers fail on a missing folder with the same message, and that neither writer
 * creates that folder.
 */
#include "picture/png_writer.h"

#include "picture/bmp_writer.h"
#include "picture/sheet_composer.h"
#include "sheet/device_type.h"
#include "support/temp_dir.h"

#include <QImageReader>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

namespace fs = std::filesystem;

TEST(PngWriter, qtReadsTheWrittenSheetBackPixelForPixelAt96Dpi)
{
    platform::Raster BmpAdrDMX(150, 55);
    platform::Raster BmpFull(473, 609);
    // The whole sheet lands in BmpFull, and BmpAdrDMX is handed over as the tile raster.
    picture::composeSheet({.params = {.start = 500, .length = 3, .count = 30, .rows = 4, .firstNumber = 0},
                              .nameText = "Zürich",
                              .typeColor = sheet::kDeviceTypes[2].tileColor,
                              .footer = true},
        BmpAdrDMX, BmpFull);
    tests::TempDir dir;
    const fs::path path = dir.path() / "sheet.png";

    picture::writePng(path, BmpFull);

    QImageReader reader(QString::fromStdString(path.string()), "png");
    const QImage read = reader.read();
    ASSERT_FALSE(read.isNull()) << reader.errorString().toStdString();
    EXPECT_FALSE(read.hasAlphaChannel());
    // Converting to RGB32 keeps the comparison from depending on which format Qt chose while
    // reading.
    EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32), BmpFull.image());
    // 96 dpi is 96 / 0.0254 ≈ 3779.5 dots per metre, rounded to 3780.
    EXPECT_EQ(read.dotsPerMeterX(), 3780);
    EXPECT_EQ(read.dotsPerMeterY(), 3780);
    EXPECT_EQ(tests::readFile(path), picture::encodePng(BmpFull));
}

TEST(PngWriter, failsWithTheBmpWritersTexts)
{
    struct Row {
        const char* name;
        std::function<void(const fs::path&, const platform::Raster&)> write;
    };
    const Row rows[] = {{"bmp", picture::writeBmp}, {"png", picture::writePng}};
    const platform::Raster raster(4, 3);
    tests::TempDir dir;
    // The "missing" folder is never made, so creating the file has to fail.
    const fs::path path = dir.path() / "missing" / "sheet";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        try {
            row.write(path, raster);
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(
                std::string(error.what()), "Cannot create file \"" + path.string() + "\". No such file or directory");
        }
        EXPECT_FALSE(fs::exists(path.parent_path()));
    }
}

}  // namespace
