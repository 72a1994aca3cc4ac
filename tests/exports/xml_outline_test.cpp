/*
 * Tests XmlOutline and ByteEdits. XmlOutline indexes an XML text's elements by byte offset (start,
 * content span, end, parent, next sibling) and reads attributes and text from those offsets.
 * ByteEdits collects replacements and insertions at offsets of the original bytes and applies them
 * all in one pass. Together they let a file be changed in place while every other byte is kept.
 * The tests cover markup that hides '<' or '>', the inputs refused, overlapping edits,
 * removeElement taking its line along, and xmlEscaped.
 */
#include "exports/xml_outline.h"

#include "formats/refused.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using exports::ByteEdits;
using exports::XmlElement;
using exports::XmlOutline;

// Every kind of markup that may stand between tags, each holding a '<' or a
// '>' that is no tag; the spans are counted by hand.
TEST(XmlOutline, findsEachElementsBytesPastCommentsSectionsAndQuotedValues)
{
    const std::string xml = "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n"
                            "<!DOCTYPE a [ <!ENTITY x \">\"> ]>\r\n"
                            "<p:a k='1>2'><!-- <b> --><b x=\"&quot;\"/><c><![CDATA[<d>]]>t&amp;&#65;<e/>u</c></p:a >";
    const XmlOutline outline(xml);
    // The four elements are a, b, c and e, numbered 0 to 3 in document order. Names drop their
    // prefix, so "p:a" reads as "a".
    ASSERT_EQ(outline.elements().size(), 4u);
    const XmlElement& a = outline[0];
    EXPECT_EQ(a.name, "a");
    EXPECT_EQ(xml.substr(a.begin, a.contentBegin - a.begin), "<p:a k='1>2'>");
    EXPECT_EQ(xml.substr(a.contentEnd, a.end - a.contentEnd), "</p:a >");
    // end points one past the last byte of the end tag, here the end of the text.
    EXPECT_EQ(a.end, xml.size());
    EXPECT_EQ(outline.attribute(0, "k"), "1>2");

    const XmlElement& b = outline[1];
    EXPECT_TRUE(b.selfClosing);
    EXPECT_EQ(xml.substr(b.begin, b.end - b.begin), "<b x=\"&quot;\"/>");
    EXPECT_EQ(outline.attribute(1, "x"), "\"");
    EXPECT_EQ(b.parent, 0u);
    EXPECT_EQ(b.nextSibling, 2u);

    EXPECT_EQ(outline[2].name, "c");
    EXPECT_EQ(outline.text(2), "<d>t&Au");  // CDATA unwrapped, references replaced, the child left out
    EXPECT_EQ(outline[3].parent, 2u);
    EXPECT_EQ(outline.children(0, "c"), std::vector<std::size_t>{2});
    EXPECT_EQ(outline.child(0, "e"), XmlElement::kNone);  // a grandchild is no child
    EXPECT_EQ(outline.lineEnd(), "\r\n");
}

TEST(XmlOutline, refusesWhatItCannotFindTheTagsOf)
{
    std::string deep;
    // 300 nested open tags, deeper than the outline accepts.
    for (int i = 0; i < 300; ++i)
        deep += "<a>";
    const struct {
        const char* name;
        std::string xml;
    } cases[] = {
        {"no element", "<!-- only -->"},
        {"unclosed element", "<a><b></b>"},
        {"end tag of another element", "<a><b></a></b>"},
        {"unclosed comment", "<a><!-- </a>"},
        {"unquoted value", "<a k=1/>"},
        {"second root", "<a/><b/>"},
        {"too deep", deep},
        {"UTF-16", std::string("\xFF\xFE<\0a\0/\0>\0", 10)},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_THROW(XmlOutline{row.xml}, formats::Refused);
    }
}

TEST(ByteEdits, appliesReplacementsAndInsertionsTogetherAndRefusesOverlaps)
{
    ByteEdits edits;
    // The offsets index "hello world", so 6 to 11 is "world". Insertions at 0, 6 and 11 land
    // before, at the start of, and after the replacement, giving ">hello out there!".
    edits.replace(6, 11, "there");
    edits.insert(0, ">");
    edits.insert(11, "!");
    edits.insert(6, "out ");  // before the replacement that starts there
    EXPECT_EQ(edits.applyTo("hello world"), ">hello out there!");

    // The span 8 to 9 lies inside the span 6 to 11 already replaced, so applyTo throws.
    edits.replace(8, 9, "x");
    EXPECT_THROW(edits.applyTo("hello world"), std::logic_error);
}

TEST(XmlOutline, removingAnElementTakesItsLineAlong)
{
    const std::string xml = "<a>\r\n <b/>\r\n <c>x</c>\r\n</a>";
    const XmlOutline outline(xml);
    ByteEdits edits;
    // Removes the indent " <b/>" together with its "\r\n", so no blank line is left.
    exports::removeElement(outline, outline.child(0, "b"), edits);
    EXPECT_EQ(edits.applyTo(xml), "<a>\r\n <c>x</c>\r\n</a>");
    // The control character \x01 is dropped, and with true the double quotes become &quot; as
    // well.
    EXPECT_EQ(exports::xmlEscaped("a<b>&\"c\"\x01", true), "a&lt;b&gt;&amp;&quot;c&quot;");
}

}  // namespace
