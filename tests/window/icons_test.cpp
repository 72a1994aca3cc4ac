#include "window/icons.h"

#include <QColor>
#include <QImage>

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

class GearChecklistImageTest : public ::testing::TestWithParam<int> {};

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

}  // namespace
