#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The elements of a UTF-8 XML document with the byte offsets of their tags,
// so that a writer can change one element's text or attribute and keep every
// other byte. It reads what a well-formed document may hold (comments,
// CDATA, processing instructions, a document type declaration) and checks
// only what it needs to find the tags: a malformed document, one in UTF-16,
// or elements nested deeper than formats::kMaxXmlDepth, throws
// formats::Refused.

namespace exports {

struct XmlAttribute {
    std::string_view name;  // the local name, without a prefix
    std::size_t valueBegin = 0, valueEnd = 0;  // between the quotes, as written
};

struct XmlElement {
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::string_view name;  // the local name, without a prefix
    std::size_t begin = 0;         // the start tag's '<'
    std::size_t contentBegin = 0;  // after the start tag's '>'
    std::size_t contentEnd = 0;    // the end tag's '<'; contentBegin for an empty element
    std::size_t end = 0;           // after the end tag's '>' (or after "/>")
    bool selfClosing = false;      // <name/>
    std::size_t parent = kNone;
    std::size_t firstChild = kNone;
    std::size_t nextSibling = kNone;
    std::vector<XmlAttribute> attributes;
};

class XmlOutline {
public:
    // The bytes are read in place and must outlive the outline. A UTF-8 byte
    // order mark is passed over.
    explicit XmlOutline(std::string_view bytes);

    std::string_view bytes() const { return bytes_; }
    // Elements in document order; the root is element 0.
    const std::vector<XmlElement>& elements() const { return elements_; }
    const XmlElement& operator[](std::size_t index) const { return elements_[index]; }

    // The children of an element named name, in order.
    std::vector<std::size_t> children(std::size_t element, std::string_view name) const;
    // The first child named name, or XmlElement::kNone.
    std::size_t child(std::size_t element, std::string_view name) const;
    // The decoded text of an element as an XML reader gives it (line ends
    // as "\n", character and entity references replaced, CDATA unwrapped,
    // comments and child elements left out).
    std::string text(std::size_t element) const;
    // The decoded value of an attribute (line ends and tabs as blanks); empty
    // when there is none.
    std::string attribute(std::size_t element, std::string_view name) const;
    const XmlAttribute* findAttribute(std::size_t element, std::string_view name) const;
    // The blanks before the element's start tag on its line ("" when it does
    // not start a line).
    std::string_view indentation(std::size_t element) const;
    // "\r\n" where the document's first line ends so, "\n" otherwise.
    std::string_view lineEnd() const;

private:
    std::string_view bytes_;
    std::vector<XmlElement> elements_;
};

// Text as the readers take an ID or number: without the white space around
// it (Unicode's, as QString::trimmed sees it), and read as a whole number.
std::string trimmedText(std::string_view text);
std::optional<int> numberText(std::string_view text);

// Text made safe for element content (quoted = false) or a double-quoted
// attribute value: &, <, > (and " in a value) as references; control
// characters XML 1.0 cannot hold are left out.
std::string xmlEscaped(std::string_view text, bool quoted = false);

// Replacements of byte ranges of a text, applied together.
class ByteEdits {
public:
    // Ranges must not overlap; an insertion is an empty range.
    void replace(std::size_t begin, std::size_t end, std::string text);
    void insert(std::size_t at, std::string text) { replace(at, at, std::move(text)); }
    bool empty() const { return edits_.empty(); }
    // The text with every replacement made; throws std::logic_error where two overlap.
    std::string applyTo(std::string_view text) const;

private:
    struct Edit {
        std::size_t begin, end;
        std::string text;
    };
    std::vector<Edit> edits_;
};

// Removes an element together with the blanks and line end before it, so
// that no empty line is left where it stood.
void removeElement(const XmlOutline& xml, std::size_t element, ByteEdits& edits);

}  // namespace exports
