#include "window/main/icons.h"

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

#include <string>

namespace {

// The gear and checklist are laid out on 32 units: the gear's hub hole is
// centred at (11, 20) with radius 3, its solid body reaches from about 3.5 to
// 6.9 units out, and the checklist sheet is white inside (14, 3)-(29, 28).
// Each point below lies clear of every outline by at least one 16-pixel
// icon's pixel (two units), so its colour is exact at every size.
constexpr double kDesignUnits = 32;

struct Sample {
    const char* name;
    double x, y;  // in design units
    QColor expected;
};

const Sample kSamples[] = {
    {"topLeftCorner", 0, 0, Qt::transparent},
    {"bottomRightCorner", 31.9, 31.9, Qt::transparent},
    {"hubHole", 11, 20, Qt::transparent},
    {"gearBody", 15, 23, QColor(150, 150, 150)},
    {"sheetAboveTheTicks", 25, 5, Qt::white},
};

class GearChecklistImageTest : public ::testing::TestWithParam<int> { };

TEST_P(GearChecklistImageTest, drawsTheWholeIconAtItsSize)
{
    const int size = GetParam();
    const QImage image = window::gearChecklistImage(size);
    ASSERT_EQ(image.size(), QSize(size, size));
    for (const Sample& sample : kSamples) {
        SCOPED_TRACE(sample.name);
        const int x = static_cast<int>(sample.x * size / kDesignUnits);
        const int y = static_cast<int>(sample.y * size / kDesignUnits);
        const QColor actual = image.pixelColor(x, y);
        EXPECT_EQ(actual.alpha(), sample.expected.alpha());
        if (sample.expected.alpha() != 0) {
            EXPECT_EQ(actual.rgb(), sample.expected.rgb()) << actual.name().toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ThemeSizes, GearChecklistImageTest, ::testing::Values(16, 32, 48, 64, 128, 256),
    [](const ::testing::TestParamInfo<int>& info) { return "px" + std::to_string(info.param); });

// The RDM button's plug is filled on whole units of its 16: body (3, 8)-(9, 15)
// with a lighter top row, pins (9, 9)-(14, 11) and (9, 12)-(14, 14), cable
// (0, 11)-(3, 13); the wave stays above y 6.5. Each pair of samples straddles
// an edge, a quarter unit either side, so a blurred or resampled icon fails.
const Sample kPlugSamples[] = {
    {"insideLeftEdge", 3.25, 10, QColor(72, 72, 80)},
    {"outsideLeftEdge", 2.75, 10, Qt::transparent},
    {"insideTopEdge", 5, 8.25, QColor(128, 128, 140)},
    {"outsideTopEdge", 5, 7.75, Qt::transparent},
    {"insideBottomEdge", 5, 14.75, QColor(72, 72, 80)},
    {"outsideBottomEdge", 5, 15.25, Qt::transparent},
    {"upperPinEnd", 13.75, 10, QColor(150, 150, 160)},
    {"pastThePins", 14.25, 10, Qt::transparent},
    {"betweenThePins", 11, 11.5, Qt::transparent},
    {"cable", 1, 12, QColor(24, 24, 24)},
};

TEST(PlugAndWaveIconTest, crispAtOneAndTwoTimes)
{
    const QIcon icon = window::plugAndWaveIcon();
    for (const double ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        const QImage image = icon.pixmap(QSize(16, 16), ratio).toImage();
        ASSERT_EQ(image.size(), QSize(16, 16) * ratio);
        for (const Sample& sample : kPlugSamples) {
            SCOPED_TRACE(sample.name);
            const QColor actual
                = image.pixelColor(static_cast<int>(sample.x * ratio), static_cast<int>(sample.y * ratio));
            EXPECT_EQ(actual.alpha(), sample.expected.alpha());
            if (sample.expected.alpha() != 0) {
                EXPECT_EQ(actual.rgb(), sample.expected.rgb()) << actual.name().toStdString();
            }
        }
    }
}

}  // namespace
