/*
 * Tests textFromBytes and bytesFromText. Bytes that are valid UTF-8 are shown as UTF-8, and
 * anything else as Latin-1, one character per byte. bytesFromText gives back the original bytes
 * when the text equals what those bytes showed, and UTF-8 otherwise.
 */
#include "platform/byte_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A single bad sequence, whether cut short, a stray byte, an encoded surrogate or an overlong
// form, makes the whole string Latin-1, valid parts included. A byte order mark and a NUL stay as
// characters; the NUL row gives its length so the zero byte is kept.
TEST(ByteText, showsUtf8AsItIsAndAnyOtherBytesAsLatin1)
{
    const struct {
        const char* name;
        std::string bytes;
        QString shown;
    } rows[] = {
        {"ASCII", "Spot 12", u"Spot 12"_qs},
        {"UTF-8", "Caf\xC3\xA9 \xE2\x82\xAC", u"Caf\u00E9 \u20AC"_qs},
        {"Latin-1", "Caf\xE9", u"Caf\u00E9"_qs},
        {"UTF-8 cut short", "Caf\xC3", u"Caf\u00C3"_qs},
        {"UTF-8 and a stray byte", "\xC3\xA9\xFF", u"\u00C3\u00A9\u00FF"_qs},
        {"encoded surrogate is no UTF-8", "\xED\xA0\x80", u"\u00ED\u00A0\u0080"_qs},
        {"overlong slash is no UTF-8", "\xC0\xAF", u"\u00C0\u00AF"_qs},
        {"byte order mark kept", "\xEF\xBB\xBFx", u"\uFEFFx"_qs},
        {"NUL kept", std::string("a\0b", 3), QStringView(u"a\0b", 3).toString()},
        {"empty", "", u""_qs},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(platform::textFromBytes(row.bytes), row.shown);
        // The round trip must reproduce even Latin-1 and invalid input exactly.
        EXPECT_EQ(platform::bytesFromText(platform::textFromBytes(row.bytes), row.bytes), row.bytes)
            << "an unchanged text goes back byte for byte";
    }
}

TEST(ByteText, aChangedTextIsWrittenAsUtf8)
{
    const struct {
        const char* name;
        QString text;
        std::string shownFrom;
        std::string bytes;
    } rows[] = {
        {"Latin-1 text changed", u"Caf\u00E9!"_qs, "Caf\xE9", "Caf\xC3\xA9!"},
        {"same characters, other bytes", u"Caf\u00E9"_qs, "Caf\xC3\xA9", "Caf\xC3\xA9"},
        {"nothing shown before", u"\u00E9"_qs, "", "\xC3\xA9"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(platform::bytesFromText(row.text, row.shownFrom), row.bytes);
    }
}

}  // namespace
