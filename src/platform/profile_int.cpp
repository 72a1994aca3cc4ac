/*
 * Parses the settings file's integers: after blanks and a sign, text with a hex prefix goes to a
 * pattern parser of at most eight digits and any other text to a decimal parser bounded by the
 * sign's range. The magnitude is then negated in unsigned arithmetic and taken as a 32-bit signed
 * value.
 */
#include "platform/profile_int.h"

#include <cstddef>

namespace platform {

namespace {

constexpr std::size_t kMaxHexDigits = 8;

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::optional<std::uint32_t> parseHexPattern(std::string_view digits)
{
    // Eight hex digits fill 32 bits exactly, so the shifts below never lose a digit; "1A" gives 1
    // << 4 | 10 = 26.
    if (digits.empty() || digits.size() > kMaxHexDigits)
        return std::nullopt;
    std::uint32_t pattern = 0;
    for (const char c : digits) {
        const int digit = hexDigit(c);
        if (digit < 0)
            return std::nullopt;
        pattern = pattern << 4 | static_cast<std::uint32_t>(digit);
    }
    return pattern;
}

// The magnitude of a decimal number, as long as it stays within limit.
std::optional<std::uint32_t> parseDecimal(std::string_view digits, std::uint32_t limit)
{
    if (digits.empty())
        return std::nullopt;
    // Checking after each digit keeps the 64-bit sum at most limit * 10 + 9, so it never
    // overflows.
    std::uint64_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        if (value > limit)
            return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

// The digits after a hex prefix; nullopt when the text has no such prefix.
std::optional<std::string_view> digitsAfterHexPrefix(std::string_view text)
{
    for (const std::string_view prefix : {"$", "0x", "0X", "x", "X"}) {
        if (text.starts_with(prefix))
            return text.substr(prefix.size());
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::int32_t> parseProfileInt(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+'))
        text.remove_prefix(1);

    const auto hexDigits = digitsAfterHexPrefix(text);
    const auto magnitude
        = hexDigits ? parseHexPattern(*hexDigits) : parseDecimal(text, negative ? 2147483648u : 2147483647u);
    if (!magnitude)
        return std::nullopt;
    // Unsigned negation wraps, so "-$80000000" and "-2147483648" both give the lowest value.
    return static_cast<std::int32_t>(negative ? 0u - *magnitude : *magnitude);
}

}  // namespace platform
