#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

#include <optional>
#include <string>
#include <string_view>

// A pull reader over the XML of an untrusted file (a patch file, a label
// template). It reads UTF-8 only (or UTF-16 with a byte order mark), never
// fetches or expands a declared entity, and refuses elements nested deeper
// than its depth limit. Every refusal throws formats::Refused with a
// "line N: " text.

namespace formats {

inline constexpr int kMaxXmlDepth = 256;

class XmlScan {
public:
    // The bytes are read in place and must outlive the scan; elements deeper
    // than maxDepth are refused ("elements nested more than 256 deep").
    explicit XmlScan(std::string_view bytes, int maxDepth = kMaxXmlDepth);
    XmlScan(const XmlScan&) = delete;
    XmlScan& operator=(const XmlScan&) = delete;

    // Moves to the root element; refused when there is none.
    void root();
    // Refused unless the current element, the root, is named name ("the
    // root is <Show>, not <Workspace>").
    void requireRoot(QLatin1StringView name) const;
    // Moves to the next child element of the current element (the root, the
    // first time): true on its start, false at the end of the current one.
    bool nextChild();
    // The current start element's local name (namespaces are not compared).
    QStringView name() const { return reader_.name(); }
    QString attribute(QLatin1StringView name) const { return reader_.attributes().value(name).toString(); }
    bool hasAttribute(QLatin1StringView name) const { return reader_.attributes().hasAttribute(name); }
    QXmlStreamAttributes attributes() const { return reader_.attributes(); }
    // The text of the current element, its children's text left out; ends on
    // the element's end.
    QString text();
    // Moves past the current element's end.
    void skip();
    // Reads to the document's end and refuses what is malformed there.
    void finish();
    // The line of the current token, from 1.
    qint64 line() const { return reader_.lineNumber(); }
    [[noreturn]] void refuse(const std::string& why) const;

private:
    // The next token, refused where it is malformed or unsafe.
    QXmlStreamReader::TokenType next();

    QByteArray bytes_;
    QBuffer buffer_;  // read through a device, Qt decodes the text piece by piece
    QXmlStreamReader reader_;
    int maxDepth_;
    int depth_ = 0;
};

// The UTF-8 text of a Qt string.
std::string utf8(QStringView text);

// A whole number of int's range written with blanks or line ends around it,
// as types::parseWholeNumber reads it.
std::optional<int> wholeNumber(QStringView text);

}  // namespace formats
