#include "picture/label_tile.h"
#include "picture/sheet_composer.h"
#include "picture/vector_label.h"
#include "sheet/label_plan.h"
#include "support/pixels.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr types::Rgb kValve{0, 96, 0};

QImage vectorTile(int address)
{
    QImage image(150, 55, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    picture::paintVectorLabel(
        painter, QRectF(0, 0, 150, 55), 0, {.address = address, .number = 10, .nameText = "AD", .typeColor = kValve});
    return image;
}

TEST(VectorLabel, atTileSizeItsSlotsAndKnobsMatchTheRasterTile)
{
    for (const int address : {1, 255, 300, 509}) {
        SCOPED_TRACE("address " + std::to_string(address));
        platform::Raster raster(150, 55);
        picture::RepaintBmpAdrDMX(raster, address, 10, "AD", kValve);
        const QImage vector = vectorTile(address);
        // Slot j with a ring of background around it: (12j - 1, 14) .. (12j + 7, 35).
        for (int j = 1; j <= 10; ++j)
            for (int y = 14; y <= 35; ++y)
                for (int x = 12 * j - 1; x <= 12 * j + 7; ++x)
                    ASSERT_EQ(tests::pixel(vector, x, y), tests::pixel(raster, x, y)) << "at " << x << ", " << y;
        EXPECT_EQ(tests::pixel(vector, 0, 0), kValve);
        EXPECT_EQ(tests::pixel(vector, 149, 54), kValve);
    }
}

TEST(VectorLabel, fitsTheTileIntoTheLabelLessItsMarginCentred)
{
    struct Row {
        const char* name;
        QRectF area;
        double margin;
        QRectF placed;
    };
    const Row rows[] = {
        {"tile size", {0, 0, 150, 55}, 0, {0, 0, 150, 55}},
        {"twice as wide: height bounds, centred across", {10, 20, 600, 110}, 0, {160, 20, 300, 110}},
        {"margin all round", {0, 0, 310, 120}, 5, {5, 5, 300, 110}},
        {"taller label: width bounds, centred down", {0, 0, 150, 100}, 0, {0, 22.5, 150, 55}},
        {"no room", {0, 0, 8, 8}, 4, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QRectF placed = picture::fitTile(row.area, row.margin);
        EXPECT_NEAR(placed.left(), row.placed.left(), 1e-9);
        EXPECT_NEAR(placed.top(), row.placed.top(), 1e-9);
        EXPECT_NEAR(placed.width(), row.placed.width(), 1e-9);
        EXPECT_NEAR(placed.height(), row.placed.height(), 1e-9);
    }
}

// Whether (x, y) of the sheet lies where a text may stand: the switch numbers,
// "ON" and the caption of a tile, or the footer line.
bool inTextBand(const std::vector<sheet::LabelEntry>& plan, int x, int y)
{
    if (y >= 588)
        return true;
    for (const sheet::LabelEntry& label : plan) {
        const int u = x - label.x;
        const int v = y - label.y;
        if (u < 0 || u >= 150 || v < 0 || v >= 55)
            continue;
        return v < 15 || v >= 36 || u >= 128;
    }
    return false;
}

TEST(VectorSheet, matchesTheRasterSheetOutsideItsTextsAtOneAndTwoDevicePixelsPerPixel)
{
    const picture::SheetRequest request{
        .params = {.start = 1, .length = 17, .count = 30, .rows = 9, .firstNumber = 10},
        .nameText = "AD",
        .typeColor = kValve,
        .footer = true,
    };
    platform::Raster BmpAdrDMX(150, 55);
    platform::Raster BmpFull(473, 609);
    picture::composeSheet(request, BmpAdrDMX, BmpFull);
    const std::vector<sheet::LabelEntry> plan = sheet::labelPlan(request.params);
    for (const int ratio : {1, 2}) {
        SCOPED_TRACE("ratio " + std::to_string(ratio));
        QImage vector(473 * ratio, 609 * ratio, QImage::Format_RGB32);
        vector.fill(Qt::magenta);
        QPainter painter(&vector);
        painter.scale(ratio, ratio);
        picture::paintVectorSheet(painter, request, {473, 609});
        painter.end();
        int compared = 0;
        for (int y = 0; y < 609; ++y)
            for (int x = 0; x < 473; ++x) {
                if (inTextBand(plan, x, y))
                    continue;
                ASSERT_EQ(tests::pixel(vector, x * ratio, y * ratio), tests::pixel(BmpFull, x, y))
                    << "at " << x << ", " << y;
                ++compared;
            }
        EXPECT_GT(compared, 100000);  // most of the sheet: its white, the tiles and their switches
    }
}

}  // namespace
