/*
 * Wraps QXmlStreamReader so that XML from a file is read under fixed rules and every problem
 * becomes a Refused with a line number. The constructor checks the encoding before any token is
 * read. After that, every move (root, nextChild, text, skip, finish) goes through the private
 * next, which refuses reader errors, declared entities and entity references, and nesting past the
 * limit, while keeping depth_ in step. Callers call root, may check it with requireRoot, walk
 * children with nextChild, read or skip each one, and end with finish so that malformed trailing
 * content is still refused.
 */
#include "formats/xml_scan.h"

#include "formats/refused.h"
#include "types/text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace formats {

namespace {

// Predefined entities and character references are not counted; a declared
// entity is refused before it could be used, so this only backs that up.
constexpr int kEntityExpansionLimit = 1024;

bool hasUtf16ByteOrderMark(std::string_view bytes)
{
    return bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
}

// The offset of the first byte that is not part of well-formed UTF-8, or
// npos when all of them are.
std::size_t firstNonUtf8Byte(std::string_view bytes)
{
    // The lead byte gives the sequence length and the smallest code point that length may encode,
    // so overlong forms, values past 0x10FFFF and surrogates are all rejected.
    std::size_t i = 0;
    while (i < bytes.size()) {
        // Eight bytes at a time while they are ASCII.
        std::uint64_t eight = 0;
        // The fast path needs eight whole bytes left; the tail, and any word with a high bit set,
        // go through the byte-by-byte check.
        if (i + sizeof eight <= bytes.size()) {
            std::memcpy(&eight, bytes.data() + i, sizeof eight);
            // The mask tests the top bit of each of the eight bytes at once.
            if ((eight & 0x8080808080808080ULL) == 0) {
                i += sizeof eight;
                continue;
            }
        }
        const auto lead = static_cast<unsigned char>(bytes[i]);
        std::size_t length = 0;
        unsigned min = 0;
        unsigned code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            // C0 80 decodes to 0, below the minimum of 0x80, and is refused as overlong.
            length = 2, min = 0x80, code = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, min = 0x800, code = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, min = 0x10000, code = lead & 0x07;
        } else {
            // A continuation byte, or a byte of F8 or above, cannot start a sequence.
            return i;
        }
        // A sequence cut off by the end of the bytes is refused at its lead byte.
        if (i + length > bytes.size())
            return i;
        for (std::size_t k = 1; k < length; ++k) {
            const auto follow = static_cast<unsigned char>(bytes[i + k]);
            if ((follow & 0xC0) != 0x80)
                return i;
            code = (code << 6) | (follow & 0x3F);
        }
        // ED A0 80 decodes to 0xD800, a surrogate, and is refused.
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return i;
        i += length;
    }
    return std::string_view::npos;
}

}  // namespace

std::string utf8(QStringView text)
{
    // The size is exact while the text is ASCII, one byte per code unit.
    std::string bytes(static_cast<std::size_t>(text.size()), '\0');
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x80) {
            // At the first unit of 0x80 or above the partial copy is dropped, and the whole string
            // is encoded by Qt instead.
            const QByteArray encoded = text.toUtf8();
            return {encoded.constData(), static_cast<std::size_t>(encoded.size())};
        }
        bytes[static_cast<std::size_t>(i)] = static_cast<char>(c);
    }
    return bytes;
}

std::optional<int> wholeNumber(QStringView text)
{
    // Qt's trimmed removes the blanks and line ends around the number before parsing.
    return types::parseWholeNumber(utf8(text.trimmed()));
}

XmlScan::XmlScan(std::string_view bytes, int maxDepth)
    : bytes_(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()))), buffer_(&bytes_),
      maxDepth_(maxDepth)
{
    buffer_.open(QIODevice::ReadOnly);
    reader_.setDevice(&buffer_);
    reader_.setNamespaceProcessing(false);
    reader_.setEntityExpansionLimit(kEntityExpansionLimit);
    // With a UTF-16 byte order mark the UTF-8 check is skipped and decoding is left to Qt.
    if (hasUtf16ByteOrderMark(bytes))
        return;
    const std::size_t bad = firstNonUtf8Byte(bytes);
    if (bad != std::string_view::npos) {
        const auto line = std::count(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bad), '\n') + 1;
        throw Refused{"line " + std::to_string(line) + ": the text is not UTF-8 (byte " + std::to_string(bad + 1)
            + " of the file)"};
    }
}

void XmlScan::refuse(const std::string& why) const
{
    // The line is that of the token just read.
    throw Refused{"line " + std::to_string(reader_.lineNumber()) + ": " + why};
}

QXmlStreamReader::TokenType XmlScan::next()
{
    // Every token passes through here, so depth_ always equals the number of elements open so far.
    const QXmlStreamReader::TokenType token = reader_.readNext();
    switch (token) {
    case QXmlStreamReader::Invalid:
        refuse(utf8(reader_.errorString()));
    case QXmlStreamReader::DTD:
        // A declaration is refused by its first name, whether or not the entity is ever used.
        if (!reader_.entityDeclarations().isEmpty()) {
            refuse("the file declares the XML entity \"" + utf8(reader_.entityDeclarations().front().name())
                + "\"; entity declarations are not read");
        }
        break;
    case QXmlStreamReader::EntityReference:
        refuse("the entity &" + utf8(reader_.name()) + "; is defined outside the file and is not read");
    case QXmlStreamReader::StartElement:
        // depth_ counts this element too: with the default limit, the 257th nested start is
        // refused.
        if (++depth_ > maxDepth_)
            refuse("elements nested more than " + std::to_string(maxDepth_) + " deep");
        break;
    case QXmlStreamReader::EndElement:
        --depth_;
        break;
    default:
        break;
    }
    return token;
}

void XmlScan::root()
{
    // Comments, processing instructions and a DTD before the root are passed over by nextChild.
    if (!nextChild())
        refuse("the file holds no XML element");
}

void XmlScan::requireRoot(QLatin1StringView name) const
{
    if (reader_.name() != name)
        refuse("the root is <" + utf8(reader_.name()) + ">, not <" + std::string(name.data(), name.size()) + ">");
}

bool XmlScan::nextChild()
{
    // After a child's start, the caller must end that child with text, skip or its own nextChild
    // loop first; otherwise the next start found here is a grandchild.
    for (;;) {
        switch (next()) {
        case QXmlStreamReader::StartElement:
            return true;
        case QXmlStreamReader::EndElement:
        case QXmlStreamReader::EndDocument:
            // An end element here closes the current element, so after false the scan is already
            // past it.
            return false;
        default:
            break;
        }
    }
}

QString XmlScan::text()
{
    QString text;
    for (;;) {
        switch (next()) {
        case QXmlStreamReader::Characters:
            text += reader_.text();
            break;
        case QXmlStreamReader::StartElement:
            // Nested elements are skipped whole: <a>x<b>y</b>z</a> gives xz.
            skip();
            break;
        case QXmlStreamReader::EndElement:
        case QXmlStreamReader::EndDocument:
            return text;
        default:
            break;
        }
    }
}

void XmlScan::skip()
{
    // Called right after a start, this is that element's depth; the loop stops once its end
    // element takes depth_ below it.
    const int depth = depth_;
    while (depth_ >= depth && !reader_.atEnd())
        next();
}

void XmlScan::finish()
{
    // Every remaining token still goes through next, so an error after the root's end is refused
    // too.
    while (!reader_.atEnd())
        next();
}

}  // namespace formats
