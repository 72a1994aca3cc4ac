/*
 * Checks the caption texts of sheet/texts.h. intToThreeCifra pads 0 to 999 to three digits and
 * gives an empty string for anything else. Start, first-number, tile, follow, footer and
 * automatic-name captions take their numbers through that rule, so a value past 999 leaves its
 * part empty while the fixed words stay. Length and count captions print plain decimals. The
 * design captions are fixed texts that no composition reproduces.
 */
#include "sheet/texts.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

TEST(IntToThreeCifra, padsToThreeDigitsBelowAThousand)
{
    // The edges 0 and 999, the values just past them, and INT_MIN and INT_MAX all give the
    // expected text, empty outside the range.
    const std::pair<int, const char*> rows[] = {
        {0, "000"},
        {7, "007"},
        {9, "009"},
        {10, "010"},
        {42, "042"},
        {99, "099"},
        {100, "100"},
        {512, "512"},
        {999, "999"},
        {1000, ""},
        {1472, ""},
        {-1, ""},
        {INT_MIN, ""},
        {INT_MAX, ""},
    };
    for (const auto& [value, want] : rows) {
        SCOPED_TRACE(value);
        EXPECT_EQ(sheet::intToThreeCifra(value), want);
    }
}

TEST(Texts, compositionsMatchTheirPiecesExactly)
{
    // An empty name in tileCaption still keeps its two spaces before and one after, three blanks
    // in a row. 1460 is past 999, so the follow, footer and automatic-name texts end right after
    // their fixed words. automaticName's first argument picks the prefix: 0, 1 and 2 give Spot,
    // Pump and Valve, and -1 gives none.
    const std::pair<std::string, std::string> rows[] = {
        {sheet::startCaption(25), "Start ADR DMX 025"},
        {sheet::lengthCaption(12), "Leng DMX 12"},
        {sheet::countCaption(1), "Nombers 1"},
        {sheet::firstNumberCaption(0), "First 000"},
        {sheet::tileCaption(1, "AD", 10), "ADR=001  AD 010"},
        {sheet::tileCaption(1, "", 10), "ADR=001   010"},
        {sheet::tileCaption(509, "LongerThan8", 279), "ADR=509  LongerThan8 279"},
        {sheet::followCaption(35), "Follow Start >> 035"},
        {sheet::followCaption(1460), "Follow Start >> "},
        {sheet::footerLine("AD", 25, 35), "AD  START ADR 025        FINISH ADR 035"},
        {sheet::footerLine("", 1, 11), "  START ADR 001        FINISH ADR 011"},
        {sheet::footerLine("AD", 500, 1460), "AD  START ADR 500        FINISH ADR "},
        {sheet::automaticName(0, 1, 25, 35), "Spot-1Ch=Adr-025-035"},
        {sheet::automaticName(1, 1, 1, 11), "Pump-1Ch=Adr-001-011"},
        {sheet::automaticName(2, 12, 101, 221), "Valve-12Ch=Adr-101-221"},
        {sheet::automaticName(-1, 3, 7, 37), "3Ch=Adr-007-037"},
        {sheet::automaticName(0, 32, 500, 1460), "Spot-32Ch=Adr-500-"},
    };
    for (const auto& [got, want] : rows) {
        SCOPED_TRACE(want);
        EXPECT_EQ(got, want);
    }
}

TEST(Texts, designCaptionsDifferFromTheComposedOnes)
{
    // The labels keep these until their bar first changes; "First 1" does not
    // follow the three-digit rule although the first-number bar starts at 10.
    EXPECT_EQ(sheet::kDesignStartCaption, "Start A001");
    EXPECT_EQ(sheet::kDesignLengthCaption, "Leng DMX 1");
    EXPECT_EQ(sheet::kDesignCountCaption, "Nombers 10");
    EXPECT_EQ(sheet::kDesignFirstNumberCaption, "First 1");
    EXPECT_EQ(sheet::kLinesCaption, "Lines 10");
    // The composed form pads 10 to "First 010", unlike the design text.
    EXPECT_NE(sheet::firstNumberCaption(10), sheet::kDesignFirstNumberCaption);
}

}  // namespace
