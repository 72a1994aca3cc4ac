#include "window/main/program_style.h"

#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionSlider>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr QSize kBarSize{110, 17};
constexpr QPoint kBarAt{7, 3};  // where the bar stands in a larger picture, as in a window

// One palette for every bar, whose colour groups differ, so that a groove
// drawn for one group and shown for another shows.
const QPalette& groupedPalette()
{
    static const QPalette palette = [] {
        QPalette grouped;
        for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Button, QPalette::Dark, QPalette::Light}) {
            grouped.setColor(QPalette::Active, role, QColor(40, 120, 200));
            grouped.setColor(QPalette::Inactive, role, QColor(200, 120, 40));
            grouped.setColor(QPalette::Disabled, role, QColor(120, 200, 40));
        }
        return grouped;
    }();
    return palette;
}

// A scroll bar that hands out the option Qt paints it from.
class OptionBar : public QScrollBar {
public:
    OptionBar() : QScrollBar(Qt::Horizontal)
    {
        resize(kBarSize);
        setRange(1, 512);
        setPageStep(0);
    }

    QStyleOptionSlider option() const
    {
        QStyleOptionSlider option;
        initStyleOption(&option);
        option.subControls = QStyle::SC_All;
        option.palette = groupedPalette();
        return option;
    }
};

QImage drawn(const QStyle& style, const QStyleOptionSlider& option, const QWidget& bar)
{
    QImage picture(kBarSize + QSize(2 * kBarAt.x(), 2 * kBarAt.y()), QImage::Format_ARGB32_Premultiplied);
    picture.fill(option.palette.window().color());
    QPainter painter(&picture);
    painter.translate(kBarAt);
    style.drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, &bar);
    return picture;
}

struct BarCase {
    std::string name;
    int value;
    QStyle::State add;     // state flags set on top of the bar's own
    QStyle::State remove;  // and taken away
    QStyle::SubControl active;
    QPalette::ColorGroup colours = QPalette::Active;  // as the widget's palette gives them for its state
};

const std::vector<BarCase> kBarCases = {
    {"atTheStart", 1, {}, {}, QStyle::SC_None},
    {"inTheMiddle", 200, {}, {}, QStyle::SC_None},
    {"atTheEnd", 512, {}, {}, QStyle::SC_None},
    {"pointerOverTheLeftArrow", 200, QStyle::State_MouseOver, {}, QStyle::SC_ScrollBarSubLine},
    {"pointerOverTheRightArrow", 200, QStyle::State_MouseOver, {}, QStyle::SC_ScrollBarAddLine},
    {"pointerOverTheThumb", 200, QStyle::State_MouseOver, {}, QStyle::SC_ScrollBarSlider},
    {"pointerOverTheGroove", 200, QStyle::State_MouseOver, {}, QStyle::SC_ScrollBarAddPage},
    {"leftArrowPressed", 200, QStyle::State_Sunken, {}, QStyle::SC_ScrollBarSubLine},
    {"rightArrowPressedAtTheEnd", 512, QStyle::State_Sunken, {}, QStyle::SC_ScrollBarAddLine},
    {"thumbDragged", 300, QStyle::State_Sunken, {}, QStyle::SC_ScrollBarSlider},
    {"withFocus", 200, QStyle::State_HasFocus, {}, QStyle::SC_None},
    {"inAnInactiveWindow", 200, {}, QStyle::State_Active, QStyle::SC_None, QPalette::Inactive},
    {"disabled", 200, {}, QStyle::State_Enabled, QStyle::SC_None, QPalette::Disabled},
};

void PrintTo(const BarCase& row, std::ostream* out)
{
    *out << row.name;
}

class ProgramStyleBarTest : public ::testing::TestWithParam<BarCase> { };

// The cached groove and arrows with the thumb drawn over them must be the
// base style's bar pixel for pixel, when the pixmap is drawn and when it is
// taken from the cache.
TEST_P(ProgramStyleBarTest, looksAsTheBaseStyleDrawsIt)
{
    const BarCase& row = GetParam();
    window::ProgramStyle style;
    OptionBar bar;
    bar.setValue(row.value);
    QStyleOptionSlider option = bar.option();
    option.state = (option.state | row.add) & ~row.remove;
    option.activeSubControls = row.active;
    option.palette.setCurrentColorGroup(row.colours);

    const QImage expected = drawn(*style.baseStyle(), option, bar);
    EXPECT_EQ(drawn(style, option, bar), expected) << "first drawing";
    EXPECT_EQ(drawn(style, option, bar), expected) << "from the cache";
}

INSTANTIATE_TEST_SUITE_P(
    Bars, ProgramStyleBarTest, ::testing::ValuesIn(kBarCases), [](const auto& info) { return info.param.name; });

// One cached pixmap serves bars whose thumbs stand at different places.
TEST(ProgramStyle, barsThatDifferOnlyInTheirThumbShareTheGrooveAndKeepTheirOwnThumb)
{
    window::ProgramStyle style;
    OptionBar bar;
    for (const int value : {100, 101, 350, 100}) {
        bar.setValue(value);
        const QStyleOptionSlider option = bar.option();
        EXPECT_EQ(drawn(style, option, bar), drawn(*style.baseStyle(), option, bar)) << "value " << value;
    }
}

}  // namespace
