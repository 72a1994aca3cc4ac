#include "window/rig/universe_bars.h"

#include "rig/rig_view.h"
#include "support/rig_fixture.h"

#include <QImage>
#include <QPalette>
#include <gtest/gtest.h>

// The universe bars drawn off screen: hairlines, the mark past 512, the scale
// and the hint under the mouse.

namespace {

// 80 pixels of labels, a gap of 3 and a mark of 8 leave 1024 pixels: 2 per channel.
constexpr int kWidth = 80 + 3 + 8 + 1024;

int channelX(int channel)
{
    return 80 + (channel - 1) * 2;
}

constexpr int kFirstBarMiddle = 3 + 6;
constexpr int kSecondBarMiddle = kFirstBarMiddle + 12 + 3;

rig::Rig barsRig()
{
    rig::Rig rig;
    rig.fixtures = {tests::makeFixture("1", 1, 1, 4, "A"), tests::makeFixture("2", 1, 5, 4, "B"),
        tests::makeFixture("3", 1, 510, 8, "C"), tests::makeFixture("4", 2, 1, 1, "")};
    for (rig::Fixture& f : rig.fixtures)
        f.colour = types::Rgb{0x10, 0x20, 0x30};
    return rig;
}

class UniverseBarsTest : public ::testing::Test {
protected:
    UniverseBarsTest()
    {
        const rig::Rig rig = barsRig();
        const rig::RigView view = rig::viewRig(rig);
        bars.showPlan(rig::patchPlan(rig, view), rig, view);
        bars.resize(kWidth, bars.sizeHint().height());
        image = QImage(bars.size(), QImage::Format_RGB32);
        bars.render(&image);
    }
    QColor at(int x, int y) const { return image.pixelColor(x, y); }

    window::UniverseBars bars;
    QImage image;
};

TEST_F(UniverseBarsTest, aHairlineSeparatesNeighboursAndAMarkShowsChannelsPast512)
{
    const QColor fixture(0x10, 0x20, 0x30);
    EXPECT_EQ(at(channelX(4) + 1, kFirstBarMiddle), fixture);
    EXPECT_EQ(at(channelX(5), kFirstBarMiddle), QColor(Qt::white));  // B starts right after A
    EXPECT_EQ(at(channelX(5) + 1, kFirstBarMiddle), fixture);
    EXPECT_EQ(at(channelX(510), kFirstBarMiddle), fixture);  // after free channels: no hairline

    const int mark = channelX(513) + 2;
    EXPECT_EQ(at(mark, kFirstBarMiddle), QColor(220, 0, 0));  // C runs to 517
    EXPECT_EQ(at(mark, kSecondBarMiddle), bars.palette().color(QPalette::Window));
}

TEST_F(UniverseBarsTest, aScaleStandsUnderTheBars)
{
    // Two bars, then 14 pixels of scale whose ticks rise into the gap under the last bar.
    EXPECT_EQ(bars.sizeHint().height(), 2 * (12 + 3) + 3 + 14);
    const int tickY = 2 * (12 + 3) + 1;
    const QColor ink = bars.palette().color(QPalette::WindowText);
    for (const int channel : {1, 128, 256, 384, 512}) {
        SCOPED_TRACE(channel);
        EXPECT_EQ(at(channelX(channel) + 1, tickY), ink);
    }
    EXPECT_EQ(at(channelX(200) + 1, tickY), bars.palette().color(QPalette::Window));
}

TEST_F(UniverseBarsTest, theHintNamesTheChannelAndItsFixtures)
{
    struct Case {
        QPoint point;
        const char* hint;
    };
    const Case cases[] = {
        {{channelX(6) + 1, kFirstBarMiddle}, "Universe 1, channel 6: fixture 2 \"B\" (1.005 to 1.008)"},
        {{channelX(511), kFirstBarMiddle}, "Universe 1, channel 511: fixture 3 \"C\" (1.510 to 1.517)"},
        {{channelX(300), kFirstBarMiddle}, "Universe 1, channel 300: free"},
        {{channelX(1), kSecondBarMiddle}, "Universe 2, channel 1: fixture 4 (2.001 to 2.001)"},
        {{10, kFirstBarMiddle}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hint);
        EXPECT_EQ(bars.hintAt(c.point).toStdString(), c.hint);
    }
}

}  // namespace
