/*
 * Tests rig address text. parseAddress reads plain, dotted (universe.address) and slashed
 * (universe/address) notations, and keeps out-of-range numbers for the checks to report.
 * fromAbsolute and toAbsolute convert between absolute channel numbers and universe and address,
 * in universes of 512 channels. universeAddressText and addressText write addresses back in a
 * chosen notation.
 */
#include "rig/address_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using rig::AddressNotation;
using rig::WrittenAddress;

// expected is empty where the text must be refused.
struct WrittenCase {
    const char* text;
    std::optional<WrittenAddress> expected;
};

TEST(AddressText, readsTheNotationsPeopleWrite)
{
    // Blanks around the numbers and around the separator are allowed, as is a single leading sign.
    // The part after the dot is an integer, so 1.010 gives address 10. Empty, blank, half-written,
    // doubly separated or non-digit texts, and numbers past int, give nullopt.
    const WrittenCase cases[] = {
        {"45", WrittenAddress{std::nullopt, 45, AddressNotation::Plain}},
        {" 45\t", WrittenAddress{std::nullopt, 45, AddressNotation::Plain}},
        {"+45", WrittenAddress{std::nullopt, 45, AddressNotation::Plain}},
        {"-5", WrittenAddress{std::nullopt, -5, AddressNotation::Plain}},  // kept, for the checks to name
        {"513", WrittenAddress{std::nullopt, 513, AddressNotation::Plain}},
        {"1024", WrittenAddress{std::nullopt, 1024, AddressNotation::Plain}},
        {"2.045", WrittenAddress{2, 45, AddressNotation::Dotted}},
        {"1.010", WrittenAddress{1, 10, AddressNotation::Dotted}},  // leading zeros, not a decimal fraction
        {"0.1", WrittenAddress{0, 1, AddressNotation::Dotted}},     // universe 0 is read, the checks refuse it
        {" 2 . 045 ", WrittenAddress{2, 45, AddressNotation::Dotted}},
        {"2/45", WrittenAddress{2, 45, AddressNotation::Slashed}},
        {"63999/512", WrittenAddress{63999, 512, AddressNotation::Slashed}},
        {"+-5", std::nullopt},
        {"--5", std::nullopt},
        {"2.", std::nullopt},
        {".45", std::nullopt},
        {"2/", std::nullopt},
        {"1.2.3", std::nullopt},
        {"2.0x2", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"4 5", std::nullopt},
        {"2147483648", std::nullopt},  // past int
        {"1.2147483648", std::nullopt},
    };
    for (const WrittenCase& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        EXPECT_EQ(rig::parseAddress(c.text), c.expected);
    }
}

// 557 is 512 + 45, so it maps to universe 2, address 45. 1025 is 2 × 512 + 1, so it maps to
// universe 3, address 1.
TEST(AddressText, absoluteAddressesRunOverUniversesOf512)
{
    const struct {
        int absolute;
        rig::UniverseAddress expected;
    } cases[] = {
        {1, {1, 1}},
        {512, {1, 512}},
        {513, {2, 1}},
        {557, {2, 45}},
        {1024, {2, 512}},
        {1025, {3, 1}},
        {0, {1, 0}},    // below 1 stays in universe 1 for the checks to name
        {-7, {1, -7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.absolute);
        EXPECT_EQ(rig::fromAbsolute(c.absolute), c.expected);
        // Only absolute numbers from 1 round-trip; 0 and below map to universe 1 but are not
        // converted back.
        if (c.absolute >= 1) {
            EXPECT_EQ(rig::toAbsolute(c.expected.universe, c.expected.address), c.absolute);
        }
    }
    EXPECT_EQ(rig::toAbsolute(63999, 512), 32'767'488LL);  // 63,999 x 512: past no int on the way
}

TEST(AddressText, writesEachNotation)
{
    // The dotted form pads the address to three digits, so 45 is written 045.
    EXPECT_EQ(rig::universeAddressText(2, 45), "2.045");
    EXPECT_EQ(rig::universeAddressText(12, 512), "12.512");
    EXPECT_EQ(rig::universeAddressText(1, 1000), "1.1000");  // more digits where it has more
    EXPECT_EQ(rig::addressText(2, 45, AddressNotation::Plain), "45");
    EXPECT_EQ(rig::addressText(2, 45, AddressNotation::Dotted), "2.045");
    EXPECT_EQ(rig::addressText(2, 45, AddressNotation::Slashed), "2/45");
}

}  // namespace
