/*
 * Checks platform::parseProfileInt against a table of texts, each mapped to a 32-bit integer or to
 * nullopt when the text is rejected.
 */
#include "platform/profile_int.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>

namespace {

TEST(ParseProfileInt, acceptsOnlyTheSettingsGrammar)
{
    // Per the rows: leading blanks and one sign are allowed, as is decimal or hex with a $, x, X,
    // 0x or 0X prefix and at most eight hex digits. Hex wraps to 32 bits, so $FFFFFFFF is -1 and
    // -$FFFFFFFF is 1. Decimal outside the int32 range, trailing blanks and any other character
    // are rejected.
    const struct {
        const char* text;
        std::optional<std::int32_t> want;
    } rows[] = {
        {"$1E", 30},
        {"x1e", 30},
        {"X1e", 30},
        {"0x1E", 30},
        {"0X1E", 30},
        {"-0x1E", -30},
        {"+$A", 10},
        {"+7", 7},
        {"  7", 7},
        {"\t-12", -12},
        {"00012", 12},
        {"-0", 0},
        {"0x0", 0},
        {"-$1", -1},
        {"$FFFFFFFF", -1},
        {"-$FFFFFFFF", 1},
        {"$80000000", INT_MIN},
        {"-$80000000", INT_MIN},
        {"X00000001", 1},
        {"2147483647", INT_MAX},
        {"000000000002147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"$123456789", std::nullopt},
        {"0x000000001", std::nullopt},
        {"FFFFFFFF", std::nullopt},
        {"7 x", std::nullopt},
        {"7 ", std::nullopt},
        {"1e3", std::nullopt},
        {"0x1G", std::nullopt},
        {"-", std::nullopt},
        {"+", std::nullopt},
        {"+-7", std::nullopt},
        {"- 7", std::nullopt},
        {"0x", std::nullopt},
        {"$", std::nullopt},
        {"$ 1", std::nullopt},
        {"x-1", std::nullopt},
        {"0$1", std::nullopt},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"abc", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(platform::parseProfileInt(row.text), row.want);
    }
}

}  // namespace
