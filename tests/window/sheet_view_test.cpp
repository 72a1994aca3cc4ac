/*
 * Tests that SheetView shows a given image unchanged, keeps its own copy of it, and paints the
 * palette's window colour wherever the image is missing, smaller than the view or transparent.
 * Each test passes an image to showSheet, then compares both shownSheet and the view's own grabbed
 * paint against the expected pixels.
 */
#include "window/main/sheet_view.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

constexpr QSize kViewSize{40, 30};

// Four quarters in four colours, so that a shifted or mirrored picture shows.
QImage quarters(QSize size, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(size, format);
    // Integer halves, so for an odd size the right and bottom quarters take the extra column or
    // row.
    const int w = size.width() / 2;
    const int h = size.height() / 2;
    QPainter painter(&image);
    // Source mode makes each fill replace the image's uninitialised pixels outright, alpha
    // included, instead of blending over them.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(0, 0, w, h, QColor(200, 0, 0));
    painter.fillRect(w, 0, size.width() - w, h, QColor(0, 150, 0));
    painter.fillRect(0, h, w, size.height() - h, QColor(0, 0, 160));
    painter.fillRect(w, h, size.width() - w, size.height() - h, QColor(250, 250, 0));
    return image;
}

// What the view puts on screen, through its own paint.
QImage onScreen(window::SheetView& view)
{
    // Converting to RGB32 lets the result compare equal to RGB32 sheets whatever format grab
    // returns.
    return view.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

class SheetViewTest : public ::testing::Test {
protected:
    SheetViewTest() { view.resize(kViewSize); }

    QRgb windowColour() const { return view.palette().window().color().rgb(); }

    window::SheetView view{nullptr};
};

TEST_F(SheetViewTest, showsTheSheetPixelForPixel)
{
    const QImage sheet = quarters(kViewSize);
    view.showSheet(sheet, {});
    EXPECT_EQ(view.shownSheet(), sheet);
    EXPECT_EQ(onScreen(view), sheet);
}

TEST_F(SheetViewTest, keepsShowingTheSheetAsGivenWhenTheCallerWritesItLater)
{
    QImage sheet = quarters(kViewSize);
    // The expectation is copied before the later write, so it cannot change with it.
    const QImage given = sheet.copy();
    view.showSheet(sheet, {});
    sheet.fill(Qt::black);
    EXPECT_EQ(view.shownSheet(), given);
    EXPECT_EQ(onScreen(view), given);
}

TEST_F(SheetViewTest, whatTheSheetLeavesUncoveredShowsTheWindowColour)
{
    struct Row {
        const char* name;
        QImage sheet;
        QRect opaque;  // where the sheet's own pixels show
    };
    // Clearing x 0 to 19 leaves only the right half opaque, which is the {20, 0, 20, 30} rectangle
    // below.
    QImage halfClear = quarters(kViewSize, QImage::Format_ARGB32);
    for (int y = 0; y < kViewSize.height(); ++y)
        for (int x = 0; x < kViewSize.width() / 2; ++x)
            halfClear.setPixel(x, y, qRgba(0, 0, 0, 0));
    const Row rows[] = {
        {"smaller sheet", quarters({30, 20}), {0, 0, 30, 20}},
        {"no sheet", QImage(), {}},
        {"left half transparent", halfClear, {20, 0, 20, 30}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        view.showSheet(row.sheet, {});
        const QImage screen = onScreen(view);
        ASSERT_EQ(screen.size(), kViewSize);
        for (int y = 0; y < kViewSize.height(); ++y) {
            for (int x = 0; x < kViewSize.width(); ++x) {
                // The sheet's pixel is forced to full alpha to match the RGB32 screen. An empty
                // opaque rectangle, as for "no sheet", contains no point, so the null image is
                // never read.
                const QRgb want = row.opaque.contains(x, y) ? row.sheet.pixel(x, y) | 0xFF000000u : windowColour();
                ASSERT_EQ(screen.pixel(x, y), want) << "at " << x << ", " << y;
            }
        }
    }
}

}  // namespace
