/*
 * Checks stock::parseLength against hand-worked tables: each readable text must give the listed
 * number of points, and each refused text must give an empty optional. A third test checks that a
 * string_view is read only within its own bounds. SCOPED_TRACE names the case and its text on any
 * failure.
 */
#include "stock/length.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct LengthCase {
    std::string name;
    std::string text;
    // For example, 70 mm is 70 x 72 / 25.4 = 198.425 pt, and 1e2mm is 100 mm = 283.465 pt.
    double points;  // worked out by hand: 1 in = 72 pt, 1 mm = 72 / 25.4 pt
};

const std::vector<LengthCase> kReadable = {
    {"inches", "2.625in", 189},
    {"halfInch", "0.5in", 36},
    {"millimetres", "70mm", 198.42519685039372},
    {"inchInMillimetres", "25.4mm", 72},
    {"centimetres", "2.97cm", 84.18897637795277},
    {"points", "12.024pt", 12.024},
    {"bareNumberIsPoints", "181.4", 181.4},
    {"wholeBareNumber", "5", 5},
    {"zero", "0mm", 0},
    {"exponent", "3.93386e-16pt", 3.93386e-16},
    {"exponentWithUnit", "1e2mm", 283.46456692913387},
    {"leadingPoint", ".5in", 36},
    {"trailingPoint", "5.pt", 5},
    {"negative", "-3mm", -8.503937007874017},
    {"leadingZeros", "007in", 504},
};

struct RefusedCase {
    std::string name;
    std::string text;
};

// A value is refused when the written number leaves the double range (1e400, 1e-400pt) and also
// when only the conversion does: 1e308 in times 72 is past the largest double.
const std::vector<RefusedCase> kRefused = {
    {"empty", ""},
    {"unitAlone", "mm"},
    {"blankBeforeUnit", "5 mm"},
    {"leadingBlank", " 5mm"},
    {"trailingBlank", "5mm "},
    {"plusSign", "+5mm"},
    {"upperCaseUnit", "5MM"},
    {"unknownUnit", "5ft"},
    {"metres", "5m"},
    {"unitTwice", "5mmmm"},
    {"commaDecimal", "5,5mm"},
    {"bareExponent", "5e"},
    {"hex", "0x10"},
    {"infinity", "inf"},
    {"infinityWithUnit", "infmm"},
    {"notANumber", "nan"},
    {"tooLarge", "1e400"},
    {"tooNearZero", "1e-400pt"},
    {"overflowsInPoints", "1e308in"},
};

TEST(Length, readsEveryUnitIntoPoints)
{
    for (const LengthCase& c : kReadable) {
        SCOPED_TRACE(c.name + " \"" + c.text + "\"");
        const auto length = stock::parseLength(c.text);
        ASSERT_TRUE(length.has_value());
        EXPECT_DOUBLE_EQ(*length, c.points);
    }
}

TEST(Length, refusesAnythingElse)
{
    for (const RefusedCase& c : kRefused) {
        SCOPED_TRACE(c.name + " \"" + c.text + "\"");
        EXPECT_FALSE(stock::parseLength(c.text).has_value());
    }
}

TEST(Length, readsOnlyTheGivenCharacters)
{
    // A view into a longer text: the characters after it are no part of it.
    const std::string text = "5mm6";
    // The view "5" is a bare number and so 5 pt; the view "5mm" is 5 x 72 / 25.4 = 14.173 pt, with
    // the "6" after it left unread.
    EXPECT_DOUBLE_EQ(stock::parseLength(std::string_view(text).substr(0, 1)).value(), 5);
    EXPECT_DOUBLE_EQ(stock::parseLength(std::string_view(text).substr(0, 3)).value(), 14.173228346456694);
}

}  // namespace
