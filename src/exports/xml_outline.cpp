/*
 * Scans a UTF-8 XML document once into a flat list of elements in document order, each holding the
 * byte offsets of its tags and attribute values and linked to its parent, first child and next
 * sibling by index. Scanner keeps a stack of open elements, each with its last child, so a start
 * tag links the new element in and an end tag closes the innermost one. XmlOutline answers lookups
 * by following those links and decodes text only when asked. ByteEdits gathers replacements by
 * offset into the same bytes and applies them in one pass, copying every other byte unchanged.
 */
#include "exports/xml_outline.h"

#include "formats/refused.h"
#include "formats/xml_scan.h"

#include <algorithm>
#include <stdexcept>

namespace exports {

namespace {

// Only XML's four white space characters; other Unicode spaces count as part of a name or text.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A name runs until one of these, so "<a/>" gives "a" and "x=" gives "x".
bool endsName(char c)
{
    return isBlank(c) || c == '>' || c == '/' || c == '=';
}

// "qlc:Fixture" gives "Fixture"; elements and attributes are matched by local name, whatever their
// prefix.
std::string_view localName(std::string_view name)
{
    const std::size_t colon = name.rfind(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// The offset counts from the first byte of the buffer, a byte order mark included.
[[noreturn]] void malformed(std::size_t at, const char* why)
{
    throw formats::Refused{"the XML is malformed at byte " + std::to_string(at) + ": " + why};
}

// Appends the UTF-8 bytes of a code point.
void appendUtf8(std::string& out, unsigned long code)
{
    // One to four bytes by the code point's size: 0xE9 is 11 bits, so it becomes 0xC0|3 and
    // 0x80|0x29, the bytes C3 A9.
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Text as written, with its line ends read as XML reads them: "\r\n" and
// "\r" as "\n", and in an attribute value every line end and tab as a blank.
void appendNormalized(std::string& out, std::string_view raw, bool attribute)
{
    for (std::size_t i = 0; i < raw.size(); ++i) {
        char c = raw[i];
        if (c == '\r') {
            // "\r\n" yields one "\n": the '\n' is passed over and the '\r' stands for both; a lone
            // '\r' becomes "\n" too.
            if (i + 1 < raw.size() && raw[i + 1] == '\n')
                ++i;
            c = '\n';
        }
        // In an attribute "a\r\nb" therefore reads as "a b".
        out += attribute && (c == '\n' || c == '\t') ? ' ' : c;
    }
}

// Character data with its references replaced; an unknown reference stays as written.
void appendDecoded(std::string& out, std::string_view raw, bool attribute = false)
{
    std::size_t i = 0;
    while (i < raw.size()) {
        // Copies the plain run up to the next '&', then decodes the reference that starts there.
        const std::size_t amp = raw.find('&', i);
        appendNormalized(out, raw.substr(i, amp == std::string_view::npos ? std::string_view::npos : amp - i), attribute);
        if (amp == std::string_view::npos)
            break;
        const std::size_t semicolon = raw.find(';', amp);
        // An '&' with no ';' after it is copied with the rest of the text as written.
        if (semicolon == std::string_view::npos) {
            appendNormalized(out, raw.substr(amp), attribute);
            break;
        }
        // Everything between '&' and the next ';'; a name not listed below is copied back whole,
        // from '&' to ';'.
        const std::string_view entity = raw.substr(amp + 1, semicolon - amp - 1);
        if (entity == "amp")
            out += '&';
        else if (entity == "lt")
            out += '<';
        else if (entity == "gt")
            out += '>';
        else if (entity == "quot")
            out += '"';
        else if (entity == "apos")
            out += '\'';
        else if (entity.size() > 1 && entity[0] == '#') {
            // "&#x41;" reads "41" in base 16 and "&#65;" reads "65" in base 10, both giving 'A'.
            const bool hex = entity[1] == 'x';
            const std::string digits(entity.substr(hex ? 2 : 1));
            try {
                appendUtf8(out, std::stoul(digits, nullptr, hex ? 16 : 10));
            } catch (const std::exception&) {
                // std::stoul throws on no digits or a value too large, and the reference then
                // stays as written.
                out.append(raw.substr(amp, semicolon - amp + 1));
            }
        } else {
            out.append(raw.substr(amp, semicolon - amp + 1));
        }
        i = semicolon + 1;
    }
}

// Fills the outline's element list; open_ holds the elements whose end tag is still to come,
// innermost last.
class Scanner {
public:
    Scanner(std::string_view bytes, std::vector<XmlElement>& elements) : bytes_(bytes), elements_(elements) { }

    void run()
    {
        // A UTF-16 byte order mark, in either byte order, is refused; a UTF-8 one is passed over
        // by starting at byte 3.
        if (bytes_.starts_with("\xFF\xFE") || bytes_.starts_with("\xFE\xFF"))
            throw formats::Refused{"the file is UTF-16; only a UTF-8 file can be saved into"};
        std::size_t at = bytes_.starts_with("\xEF\xBB\xBF") ? 3 : 0;
        // Only '<' matters: text between tags is passed over, and each branch returns the offset
        // just after what it read.
        while ((at = bytes_.find('<', at)) != std::string_view::npos) {
            const std::string_view rest = bytes_.substr(at);
            // "<!--" and "<![CDATA[" must be tried before the general "<!", which is read as a
            // declaration.
            if (rest.starts_with("<!--"))
                at = past(at, "-->");
            else if (rest.starts_with("<![CDATA["))
                at = past(at, "]]>");
            else if (rest.starts_with("<?"))
                at = past(at, "?>");
            else if (rest.starts_with("<!"))
                at = pastDeclaration(at);
            else if (rest.starts_with("</"))
                at = endTag(at);
            else
                at = startTag(at);
        }
        // An element still on the stack at the end lacks its end tag.
        if (!open_.empty())
            malformed(bytes_.size(), "an element is not closed");
        if (elements_.empty())
            malformed(bytes_.size(), "there is no element");
    }

private:
    std::size_t past(std::size_t at, std::string_view close) const
    {
        // Searching from after "<?" keeps "<?>" from being closed by its own '?'.
        const std::size_t found = bytes_.find(close, at + 2);
        if (found == std::string_view::npos)
            malformed(at, "a comment, section or instruction is not closed");
        return found + close.size();
    }

    // <!DOCTYPE ...> with quoted texts and an internal subset in brackets.
    std::size_t pastDeclaration(std::size_t at) const
    {
        // Quoted text is passed over whole and '>' ends the declaration only outside brackets, so
        // in "<!DOCTYPE a [<!ENTITY b '>'>]>" only the last '>' ends it.
        int brackets = 0;
        for (std::size_t i = at + 2; i < bytes_.size(); ++i) {
            const char c = bytes_[i];
            if (c == '"' || c == '\'') {
                i = bytes_.find(c, i + 1);
                // A quote never closed ends the loop and the declaration is malformed.
                if (i == std::string_view::npos)
                    break;
            } else if (c == '[') {
                ++brackets;
            } else if (c == ']') {
                --brackets;
            } else if (c == '>' && brackets <= 0) {
                return i + 1;
            }
        }
        malformed(at, "a declaration is not closed");
    }

    std::size_t nameEnd(std::size_t at) const
    {
        std::size_t i = at;
        while (i < bytes_.size() && !endsName(bytes_[i]))
            ++i;
        // A name that runs to the end of the bytes is malformed as well, since its tag cannot
        // close.
        if (i == at || i == bytes_.size())
            malformed(at, "a name is missing");
        return i;
    }

    std::size_t skipBlanks(std::size_t i) const
    {
        while (i < bytes_.size() && isBlank(bytes_[i]))
            ++i;
        return i;
    }

    std::size_t startTag(std::size_t at)
    {
        // The depth check comes first, so a deeply nested document is refused before any more is
        // built.
        if (open_.size() >= static_cast<std::size_t>(formats::kMaxXmlDepth))
            malformed(at, "elements are nested too deep");
        // No element open while one has been read means the root is already closed.
        if (open_.empty() && !elements_.empty())
            malformed(at, "a second root element");
        XmlElement element;
        const std::size_t nameStop = nameEnd(at + 1);
        element.name = localName(bytes_.substr(at + 1, nameStop - at - 1));
        element.begin = at;
        std::size_t i = nameStop;
        // Reads name="value" pairs until '>' or "/>"; blanks may stand around the '='.
        for (;;) {
            i = skipBlanks(i);
            if (i >= bytes_.size())
                malformed(at, "a start tag is not closed");
            if (bytes_[i] == '>') {
                ++i;
                break;
            }
            if (bytes_[i] == '/') {
                if (i + 1 >= bytes_.size() || bytes_[i + 1] != '>')
                    malformed(i, "'/' not followed by '>'");
                element.selfClosing = true;
                i += 2;
                break;
            }
            const std::size_t attributeStop = nameEnd(i);
            XmlAttribute attribute;
            attribute.name = localName(bytes_.substr(i, attributeStop - i));
            i = skipBlanks(attributeStop);
            if (i >= bytes_.size() || bytes_[i] != '=')
                malformed(i, "an attribute has no value");
            i = skipBlanks(i + 1);
            if (i >= bytes_.size() || (bytes_[i] != '"' && bytes_[i] != '\''))
                malformed(i, "an attribute value is not quoted");
            // The value ends at the same quote it opened with, so it may hold the other quote or a
            // '>'.
            const std::size_t close = bytes_.find(bytes_[i], i + 1);
            if (close == std::string_view::npos)
                malformed(i, "an attribute value is not closed");
            // Offsets only; the value is decoded when attribute() asks for it.
            attribute.valueBegin = i + 1;
            attribute.valueEnd = close;
            element.attributes.push_back(attribute);
            i = close + 1;
        }
        // Right for a self-closing element, whose content is empty; endTag moves contentEnd and
        // end for any other.
        element.contentBegin = element.contentEnd = element.end = i;
        const std::size_t index = elements_.size();
        // Links are indices, which stay valid when push_back moves elements_.
        link(element, index);
        elements_.push_back(std::move(element));
        // Only an element with content is opened, with no child yet.
        if (!elements_[index].selfClosing)
            open_.push_back({index, XmlElement::kNone});
        return i;
    }

    void link(XmlElement& element, std::size_t index)
    {
        if (open_.empty())
            return;
        // The new element is appended after the parent's last child, so children keep document
        // order without walking the list.
        Open& parent = open_.back();
        element.parent = parent.index;
        if (parent.lastChild == XmlElement::kNone)
            elements_[parent.index].firstChild = index;
        else
            elements_[parent.lastChild].nextSibling = index;
        parent.lastChild = index;
    }

    std::size_t endTag(std::size_t at)
    {
        const std::size_t nameStop = nameEnd(at + 2);
        // Blanks may stand between the end tag's name and its '>'.
        const std::size_t close = skipBlanks(nameStop);
        if (close >= bytes_.size() || bytes_[close] != '>')
            malformed(at, "an end tag is not closed");
        if (open_.empty())
            malformed(at, "an end tag without its start");
        XmlElement& element = elements_[open_.back().index];
        // The end tag must close the innermost open element, compared by local name.
        if (localName(bytes_.substr(at + 2, nameStop - at - 2)) != element.name)
            malformed(at, "an end tag does not match its start");
        element.contentEnd = at;
        element.end = close + 1;
        open_.pop_back();
        return close + 1;
    }

    std::string_view bytes_;
    std::vector<XmlElement>& elements_;
    struct Open {
        std::size_t index, lastChild;
    };
    std::vector<Open> open_;
};

}  // namespace

// The Scanner fills elements_ while the outline is built; a Refused thrown there leaves no
// outline.
XmlOutline::XmlOutline(std::string_view bytes) : bytes_(bytes)
{
    Scanner(bytes_, elements_).run();
}

std::vector<std::size_t> XmlOutline::children(std::size_t element, std::string_view name) const
{
    std::vector<std::size_t> found;
    // Walks the sibling chain from the first child, so only direct children are looked at.
    for (std::size_t c = elements_[element].firstChild; c != XmlElement::kNone; c = elements_[c].nextSibling) {
        if (elements_[c].name == name)
            found.push_back(c);
    }
    return found;
}

std::size_t XmlOutline::child(std::size_t element, std::string_view name) const
{
    for (std::size_t c = elements_[element].firstChild; c != XmlElement::kNone; c = elements_[c].nextSibling) {
        if (elements_[c].name == name)
            return c;
    }
    return XmlElement::kNone;
}

// "<a>x<b>y</b>&amp;z</a>" gives "x&z": plain runs are decoded, CDATA copied with its line ends
// normalized, and comments, instructions and children are skipped.
std::string XmlOutline::text(std::size_t index) const
{
    const XmlElement& element = elements_[index];
    std::string out;
    std::size_t at = element.contentBegin;
    std::size_t nextChild = element.firstChild;
    while (at < element.contentEnd) {
        const std::size_t lt = std::min(bytes_.find('<', at), element.contentEnd);
        appendDecoded(out, bytes_.substr(at, lt - at));
        if (lt >= element.contentEnd)
            break;
        const std::string_view rest = bytes_.substr(lt);
        if (rest.starts_with("<![CDATA[")) {
            // The scanner found each of these constructs closed, so these searches find its end.
            const std::size_t close = bytes_.find("]]>", lt);
            appendNormalized(out, bytes_.substr(lt + 9, close - lt - 9), false);
            at = close + 3;
        } else if (rest.starts_with("<!--")) {
            at = bytes_.find("-->", lt) + 3;
        } else if (rest.starts_with("<?")) {
            at = bytes_.find("?>", lt) + 2;
        } else {
            // A child element: its text is left out.
            while (nextChild != XmlElement::kNone && elements_[nextChild].begin < lt)
                nextChild = elements_[nextChild].nextSibling;
            // A '<' where no child begins is passed over by one byte.
            at = nextChild != XmlElement::kNone && elements_[nextChild].begin == lt ? elements_[nextChild].end : lt + 1;
        }
    }
    return out;
}

const XmlAttribute* XmlOutline::findAttribute(std::size_t element, std::string_view name) const
{
    for (const XmlAttribute& attribute : elements_[element].attributes) {
        if (attribute.name == name)
            return &attribute;
    }
    return nullptr;
}

// A missing attribute and an empty value both give ""; findAttribute tells them apart.
std::string XmlOutline::attribute(std::size_t element, std::string_view name) const
{
    std::string out;
    if (const XmlAttribute* found = findAttribute(element, name))
        appendDecoded(out, bytes_.substr(found->valueBegin, found->valueEnd - found->valueBegin), true);
    return out;
}

std::string_view XmlOutline::indentation(std::size_t element) const
{
    const std::size_t begin = elements_[element].begin;
    std::size_t start = begin;
    // "\n  <a>" gives "  ", and so does "  <a>" at the very start of the bytes; "x <a>" gives ""
    // because a non-blank comes first.
    while (start > 0 && (bytes_[start - 1] == ' ' || bytes_[start - 1] == '\t'))
        --start;
    if (start > 0 && bytes_[start - 1] != '\n')
        return {};
    return bytes_.substr(start, begin - start);
}

std::string_view XmlOutline::lineEnd() const
{
    const std::size_t newline = bytes_.find('\n');
    // Decided by the first '\n' alone; a document without one gets "\n".
    return newline != std::string_view::npos && newline > 0 && bytes_[newline - 1] == '\r' ? "\r\n" : "\n";
}

std::string trimmedText(std::string_view text)
{
    // QString::trimmed removes Unicode white space from both ends, which the byte-level isBlank
    // would miss.
    return formats::utf8(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).trimmed());
}

std::optional<int> numberText(std::string_view text)
{
    return formats::wholeNumber(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

std::string xmlEscaped(std::string_view text, bool quoted)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (quoted && c == '"')
            out += "&quot;";
        else if (quoted && (c == '\n' || c == '\r' || c == '\t'))
            out += "&#" + std::to_string(byte) + ";";
        else if (byte >= 0x20 || c == '\n' || c == '\r' || c == '\t')
            out += c;
    }
    return out;
}

void ByteEdits::replace(std::size_t begin, std::size_t end, std::string text)
{
    // Offsets refer to the text as it was before any edit; nothing changes until applyTo.
    edits_.push_back({begin, end, std::move(text)});
}

std::string ByteEdits::applyTo(std::string_view text) const
{
    // Sorts pointers, so edits_ is left as it was and applyTo may be called again.
    std::vector<const Edit*> sorted;
    sorted.reserve(edits_.size());
    std::size_t added = 0;
    for (const Edit& edit : edits_) {
        sorted.push_back(&edit);
        added += edit.text.size();
    }
    // Stable: insertions at one place keep the order they were made in, before
    // a replacement that starts there.
    std::stable_sort(sorted.begin(), sorted.end(),
        [](const Edit* a, const Edit* b) { return a->begin < b->begin || (a->begin == b->begin && a->end < b->end); });
    std::string out;
    // The original size plus all new text is enough, since replaced ranges only make the result
    // shorter.
    out.reserve(text.size() + added);
    std::size_t at = 0;
    for (const Edit* edit : sorted) {
        // Replacing [2,5) and then [4,6) fails here, since 4 lies before 5; two insertions at one
        // offset pass, since begin equal to at is allowed.
        if (edit->begin < at || edit->end < edit->begin || edit->end > text.size())
            throw std::logic_error("overlapping edits");
        out.append(text.substr(at, edit->begin - at));
        out += edit->text;
        at = edit->end;
    }
    out.append(text.substr(at));
    return out;
}

void removeElement(const XmlOutline& xml, std::size_t element, ByteEdits& edits)
{
    const std::string_view bytes = xml.bytes();
    std::size_t begin = xml[element].begin;
    while (begin > 0 && (bytes[begin - 1] == ' ' || bytes[begin - 1] == '\t'))
        --begin;
    if (begin > 0 && bytes[begin - 1] == '\n') {
        --begin;
        if (begin > 0 && bytes[begin - 1] == '\r')
            --begin;
    } else {
        // Not at the start of a line, or at the first byte: only the element goes, and "x <b/>"
        // leaves "x ".
        begin = xml[element].begin;
    }
    edits.replace(begin, xml[element].end, {});
}

}  // namespace exports
