/*
 * Tests parseTemplates and parsePaperSizes on XML written in place. parseTemplates reads against a
 * paper-size table and returns three things: stocks, an optional problem, and a list of refused
 * templates. A problem empties the whole result; a refused template is skipped while the rest of
 * the file is still read. The cases cover mixed units and equiv chains, shapes and layouts passed
 * over silently, faults that report their line and reason, sizes outside sensible bounds, and the
 * stock::kMaxNesting limit. The paper-size reader gets its own checks for units, duplicate ids and
 * refusals.
 */
#include "stock/template_file.h"

#include "stock_expect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using stock::LabelStock;
using stock::PaperSizes;
using stock::parsePaperSizes;
using stock::parseTemplates;

// A table unlike any real one, so that a size found elsewhere shows.
const PaperSizes kPapers = {{"A4", {1000, 2000}}, {"US-Letter", {3000, 4000}}};

// The units mixed on purpose; every number worked out by hand below.
constexpr const char* kMixedFile = R"(<?xml version="1.0"?>
<Glabels-templates xmlns="http://glabels.org/xmlns/3.0/">
  <!-- a comment -->
  <Template brand="Acme" part="M1" size="A4" _description="Mixed units">
    <Meta category="label"/>
    <Label-rectangle id="0" width="2in" height="3cm" round="1mm" x_waste="0mm" y_waste="0mm">
      <Markup-margin size="4pt"/>
      <Markup-line x1="0" y1="0" x2="1" y2="1"/>
      <Markup-margin size="9pt"/>
      <Layout nx="2" ny="5" x0="10mm" y0="0.5in" dx="3in" dy="36"/>
    </Label-rectangle>
  </Template>
  <Template brand="Acme" part="M2" equiv="M1">
    <Meta product_url="http://example.com/m2"/>
  </Template>
  <Template brand="Acme" part="M3" equiv="M2"/>
  <Unknown-element><Template brand="Acme" part="Hidden" equiv="M1"/></Unknown-element>
  <Template brand="Acme" part="Roll" size="Other" width="62mm" height="1in" description="Plain attribute">
    <Label-rectangle id="0" width="62mm" height="1in">
      <Layout nx="1" ny="1" x0="" dx="0" dy="0"/>
    </Label-rectangle>
  </Template>
  <Template brand="Acme" part="Letter" size="US-Letter">
    <Label-rectangle id="0" width="1in" height="1in" round="">
      <Layout nx="1000" ny="1"/>
    </Label-rectangle>
  </Template>
</Glabels-templates>
)";

// What kMixedFile's M1 must yield in points. Height 30 mm = 30 x 72 / 25.4 = 85.04, round 1 mm =
// 2.835, and x0 10 mm = 28.35; dy "36" is a bare number, so points. The paper is 1000 x 2000 from
// kPapers, not real A4.
LabelStock acmeM1()
{
    return {.brand = "Acme",
        .part = "M1",
        .description = "Mixed units",
        .paperName = "A4",
        .paperWidth = 1000,
        .paperHeight = 2000,
        .labelWidth = 144,
        .labelHeight = 85.03937007874016,  // 2 in, 30 mm
        .cornerRadius = 2.834645669291339,
        .markupMargin = 4,  // 1 mm; the first margin
        .columns = 2,
        .rows = 5,
        .x0 = 28.34645669291339,
        .y0 = 36,
        .dx = 216,
        .dy = 36};  // 10 mm, 0.5 in, 3 in
}

// Five stocks come out in file order. M2 and M3 copy M1 through a chain of equiv, with only the
// part changed; M2's Meta changes nothing. Hidden sits inside an unknown element and is not read
// as a template.
TEST(TemplateFile, readsGeometryInEveryUnitAndResolvesEquivalents)
{
    const auto file = parseTemplates(kMixedFile, kPapers);
    ASSERT_FALSE(file.problem.has_value()) << *file.problem;
    ASSERT_EQ(file.stocks.size(), 5u);

    // The file lists M1 first, so it comes first and the equivs follow it.
    tests::expectSameStock(file.stocks[0], acmeM1());
    LabelStock m2 = acmeM1();
    m2.part = "M2";
    tests::expectSameStock(file.stocks[1], m2);
    LabelStock m3 = acmeM1();
    m3.part = "M3";
    tests::expectSameStock(file.stocks[2], m3);
    // Roll's paper is Other, so the paper takes the template's own width and height. The empty x0,
    // the absent y0, round and markup margin all read as 0. Its description comes from the plain
    // description attribute.
    tests::expectSameStock(file.stocks[3],
        {.brand = "Acme",
            .part = "Roll",
            .description = "Plain attribute",
            .paperName = "Other",
            .paperWidth = 175.748031496063,
            .paperHeight = 72,  // 62 mm, 1 in
            .labelWidth = 175.748031496063,
            .labelHeight = 72,
            .cornerRadius = 0,
            .markupMargin = 0,
            .columns = 1,
            .rows = 1,
            .x0 = 0,
            .y0 = 0,
            .dx = 0,
            .dy = 0});
    // An absent description reads as empty and an empty round reads as 0. 1000 columns is the
    // upper bound that the nx refusals below state.
    tests::expectSameStock(file.stocks[4],
        {.brand = "Acme",
            .part = "Letter",
            .description = "",
            .paperName = "US-Letter",
            .paperWidth = 3000,
            .paperHeight = 4000,
            .labelWidth = 72,
            .labelHeight = 72,
            .cornerRadius = 0,
            .markupMargin = 0,
            .columns = 1000,
            .rows = 1,
            .x0 = 0,
            .y0 = 0,
            .dx = 0,
            .dy = 0});
}

// A fragment that must leave the file without a problem and with only the Acme Good stock read.
struct SkippedCase {
    std::string name;
    std::string templates;  // inside the root, after a good template "Acme Good"
};

// Round, ellipse and CD labels are passed over, and so are two layouts, no layout, two label
// shapes or no label at all. An equiv of a skipped template goes with it. The two cases full of
// bad values (unknown paper, unreadable widths, zero counts) raise no problem either, so such a
// template is dropped before its values are checked.
const std::vector<SkippedCase> kSkipped = {
    {"round", R"(<Template brand="Acme" part="R" size="A4"><Label-round id="0" radius="1in">
                   <Layout nx="2" ny="2" x0="0" y0="0" dx="1in" dy="1in"/></Label-round></Template>)"},
    {"equivOfRound", R"(<Template brand="Acme" part="R" size="A4"><Label-round id="0" radius="1in">
                          <Layout nx="2" ny="2"/></Label-round></Template>
                        <Template brand="Acme" part="R2" equiv="R"/>)"},
    {"ellipse", R"(<Template brand="Acme" part="E" size="A4"><Label-ellipse id="0" width="2in" height="1in">
                     <Layout nx="2" ny="2"/></Label-ellipse></Template>)"},
    {"cd", R"(<Template brand="Acme" part="CD" size="Other" width="135mm" height="295mm">
                <Label-cd id="0" radius="59mm" hole="11mm"><Layout nx="1" ny="1"/></Label-cd></Template>)"},
    {"twoLayouts", R"(<Template brand="Acme" part="T" size="A4"><Label-rectangle id="0" width="1in" height="1in">
                        <Layout nx="1" ny="2" x0="1in" y0="1in" dx="1in" dy="1in"/>
                        <Layout nx="1" ny="1" x0="3in" y0="1in" dx="1in" dy="1in"/></Label-rectangle></Template>)"},
    {"noLayout", R"(<Template brand="Acme" part="N" size="A4">
                      <Label-rectangle id="0" width="1in" height="1in"/></Template>)"},
    {"rectangleAndRound", R"(<Template brand="Acme" part="RR" size="A4">
                               <Label-rectangle id="0" width="1in" height="1in"><Layout nx="1" ny="1"/></Label-rectangle>
                               <Label-round id="1" radius="1in"><Layout nx="1" ny="1"/></Label-round></Template>)"},
    {"twoLayoutsWithUnreadableValues",
        R"(<Template brand="Acme" part="T" size="A5"><Label-rectangle id="0" width="wide" height="1in" round="in">
          <Layout nx="1" ny="0"/><Layout nx="x" ny="1" x0="-1in"/></Label-rectangle></Template>)"},
    {"roundOnUnknownPaper", R"(<Template brand="Acme" part="R" size="B9"><Label-round id="0" radius="-1in">
                                 <Layout nx="0" ny="2"/></Label-round></Template>)"},
    {"noLabel", R"(<Template brand="Acme" part="Empty" size="A4"><Meta category="label"/></Template>)"},
};

TEST(TemplateFile, passesOverOtherShapesAndLayoutsWithoutComplaint)
{
    for (const SkippedCase& c : kSkipped) {
        SCOPED_TRACE(c.name);
        // Each fragment follows a known good template, so a count of one shows the fragment added
        // no stock.
        const std::string xml = R"(<Glabels-templates>
            <Template brand="Acme" part="Good" size="A4"><Label-rectangle id="0" width="1in" height="1in">
              <Layout nx="1" ny="1"/></Label-rectangle></Template>)"
            + c.templates + "</Glabels-templates>";
        const auto file = parseTemplates(xml, kPapers);
        EXPECT_FALSE(file.problem.has_value()) << file.problem.value_or("");
        ASSERT_EQ(file.stocks.size(), 1u);
        EXPECT_EQ(file.stocks[0].name(), "Acme Good");
    }
}

// Shared by both refusal tests. Only the start of the problem is compared, so a case can fix just
// the line prefix when the rest of the message is not its point.
struct RefusedCase {
    std::string name;
    std::string xml;
    std::string problem;  // the start of the problem text
};

// Line 1 is the root; the template starts on line 2, its rectangle on line 3,
// its layout on line 5; what comes after it starts on line 8.
std::string oneTemplate(const std::string& templateAttributes, const std::string& rectangleAttributes,
    const std::string& layoutAttributes, const std::string& after = "")
{
    return "<Glabels-templates>\n"
           "<Template brand=\"Acme\" part=\"X\" "
        + templateAttributes
        + ">\n"
          "<Label-rectangle id=\"0\" "
        + rectangleAttributes
        + ">\n"
          "<Markup-margin size=\"1mm\"/>\n"
          "<Layout "
        + layoutAttributes
        + "/>\n"
          "</Label-rectangle>\n"
          "</Template>\n"
        + after + "</Glabels-templates>\n";
}

// Attributes that read without fault, so that each case below breaks exactly one element.
const std::string kGoodTemplate = R"(size="A4")";
const std::string kGoodRectangle = R"(width="1in" height="1in" round="1mm")";
const std::string kGoodLayout = R"(nx="3" ny="10" x0="1mm" y0="2mm" dx="1in" dy="1in")";

// A missing attribute is quoted as an empty string, as missingLabelHeight and missingRows show.
// Sizes must be above zero; round, margins, offsets and pitches must be zero or more; nx and ny
// must be whole, unsigned and from 1 to 1000. An equiv must name an earlier template of the same
// brand.
const std::vector<RefusedCase> kRefused = {
    {"empty", "", "line 1: "},
    {"notXml", "label stock", "line 1: "},
    {"otherRoot", "<Glabels-paper-sizes/>", "line 1: the root is <Glabels-paper-sizes>, not <Glabels-templates>"},
    {"unclosedElement", "<Glabels-templates>\n<Template brand=\"A\" part=\"B\" size=\"A4\">\n</Glabels-templates>",
        "line 3: "},
    {"cutShort", "<Glabels-templates>\n<Template brand=\"Acme\" part=\"X\" size=\"A4\">\n<Label-rectangle hei",
        "line 3: "},
    {"contentAfterRoot", "<Glabels-templates/>\n<Glabels-templates/>", "line 2: "},
    {"missingBrand", "<Glabels-templates>\n<Template part=\"X\" size=\"A4\"/></Glabels-templates>",
        "line 2: <Template> brand is missing or empty"},
    {"blankPart", "<Glabels-templates>\n<Template brand=\"Acme\" part=\" \" size=\"A4\"/></Glabels-templates>",
        "line 2: <Template> part is missing or empty"},
    {"missingPaper", oneTemplate("", kGoodRectangle, kGoodLayout), "line 2: <Template> size is missing or empty"},
    {"unknownPaper", oneTemplate(R"(size="A5")", kGoodRectangle, kGoodLayout), "line 2: paper size \"A5\" is unknown"},
    {"otherPaperWithoutHeight", oneTemplate(R"(size="Other" width="4in")", kGoodRectangle, kGoodLayout),
        "line 2: <Template> height \"\" is no length above zero"},
    {"badLabelWidth", oneTemplate(kGoodTemplate, R"(width="12furlongs" height="1in")", kGoodLayout),
        "line 3: <Label-rectangle> width \"12furlongs\" is no length above zero"},
    {"zeroLabelHeight", oneTemplate(kGoodTemplate, R"(width="1in" height="0mm")", kGoodLayout),
        "line 3: <Label-rectangle> height \"0mm\" is no length above zero"},
    {"missingLabelHeight", oneTemplate(kGoodTemplate, R"(width="1in")", kGoodLayout),
        "line 3: <Label-rectangle> height \"\" is no length above zero"},
    {"negativeRound", oneTemplate(kGoodTemplate, R"(width="1in" height="1in" round="-1mm")", kGoodLayout),
        "line 3: <Label-rectangle> round \"-1mm\" is no length of zero or more"},
    {"negativeX0", oneTemplate(kGoodTemplate, kGoodRectangle, R"(nx="1" ny="1" x0="-0.5in")"),
        "line 5: <Layout> x0 \"-0.5in\" is no length of zero or more"},
    {"badPitch", oneTemplate(kGoodTemplate, kGoodRectangle, R"(nx="1" ny="1" dy="1 in")"),
        "line 5: <Layout> dy \"1 in\" is no length of zero or more"},
    {"noColumns", oneTemplate(kGoodTemplate, kGoodRectangle, R"(nx="0" ny="1")"),
        "line 5: <Layout> nx \"0\" is no whole number from 1 to 1000"},
    {"fractionOfRows", oneTemplate(kGoodTemplate, kGoodRectangle, R"(nx="3" ny="3.5")"),
        "line 5: <Layout> ny \"3.5\" is no whole number from 1 to 1000"},
    {"signedRows", oneTemplate(kGoodTemplate, kGoodRectangle, R"(nx="3" ny="+3")"),
        "line 5: <Layout> ny \"+3\" is no whole number from 1 to 1000"},
    {"tooManyColumns", oneTemplate(kGoodTemplate, kGoodRectangle, R"(nx="1001" ny="1")"),
        "line 5: <Layout> nx \"1001\" is no whole number from 1 to 1000"},
    {"hugeRows", oneTemplate(kGoodTemplate, kGoodRectangle, R"(nx="1" ny="99999999999999999999")"),
        "line 5: <Layout> ny \"99999999999999999999\" is no whole number from 1 to 1000"},
    {"missingRows", oneTemplate(kGoodTemplate, kGoodRectangle, R"(nx="1")"),
        "line 5: <Layout> ny \"\" is no whole number from 1 to 1000"},
    {"badMarkupMargin",
        "<Glabels-templates>\n<Template brand=\"A\" part=\"B\" size=\"A4\">\n"
        "<Label-rectangle width=\"1in\" height=\"1in\">\n<Markup-margin size=\"wide\"/>\n<Layout nx=\"1\" ny=\"1\"/>\n"
        "</Label-rectangle>\n</Template>\n</Glabels-templates>",
        "line 4: <Markup-margin> size \"wide\" is no length of zero or more"},
    {"equivOfNothing", "<Glabels-templates>\n<Template brand=\"Acme\" part=\"B\" equiv=\"A\"/></Glabels-templates>",
        "line 2: Acme B: equiv \"A\" names no earlier template"},
    {"equivOfLater",
        "<Glabels-templates>\n<Template brand=\"Acme\" part=\"B\" equiv=\"A\"/>\n"
        "<Template brand=\"Acme\" part=\"A\" size=\"A4\"><Label-rectangle width=\"1in\" height=\"1in\">"
        "<Layout nx=\"1\" ny=\"1\"/></Label-rectangle></Template>\n</Glabels-templates>",
        "line 2: Acme B: equiv \"A\" names no earlier template"},
    {"equivOfOtherBrand",
        oneTemplate(kGoodTemplate, kGoodRectangle, kGoodLayout, "<Template brand=\"Other\" part=\"X\" equiv=\"X\"/>\n"),
        "line 8: Other X: equiv \"X\" names no earlier template"},
    // The good template before it does not make the file half good.
    {"brokenAfterGood",
        oneTemplate(kGoodTemplate, kGoodRectangle, kGoodLayout,
            "<Template brand=\"Acme\" part=\"Y\" size=\"B5\"><Label-rectangle width=\"1in\" height=\"1in\">"
            "<Layout nx=\"1\" ny=\"1\"/></Label-rectangle></Template>\n"),
        "line 8: paper size \"B5\" is unknown"},
};

// Any problem leaves stocks empty, even when good templates came before the fault.
TEST(TemplateFile, refusesTheWholeFileAndSaysWhereAndWhy)
{
    for (const RefusedCase& c : kRefused) {
        SCOPED_TRACE(c.name);
        const auto file = parseTemplates(c.xml, kPapers);
        EXPECT_TRUE(file.stocks.empty());
        ASSERT_TRUE(file.problem.has_value());
        EXPECT_EQ(file.problem->substr(0, c.problem.size()), c.problem) << *file.problem;
        // The message must carry more than a bare "line N: " prefix, so a malformed-XML case
        // cannot pass with an empty reason.
        EXPECT_GT(file.problem->size(), std::string("line 1: ").size());
    }
}

// These limits hold: paper from 5 to 2000 mm a side inclusive, labels at least 1 mm a side, and
// labels may run up to a millimetre past the paper. Messages give millimetres to four significant
// figures. For example, 1e-300 pt x 25.4 / 72 = 3.528e-301 mm, and a 1100 pt label on 1000 pt
// paper is 100 pt = 35.28 mm over.
struct SizeCase {
    std::string name;
    std::string paper;      // the template's paper attributes
    std::string rectangle;  // the rectangle's attributes
    std::string layout;     // the layout's attributes
    std::string refused;    // why the template is refused; empty when it is read
};

// Worked out by hand with 1 mm = 72 / 25.4 pt; A4 of kPapers is 1000 x 2000 pt.
const std::vector<SizeCase> kSizeCases = {
    {"paperNearZero", R"(size="Other" width="1e-300pt" height="1in")", R"(width="1e-300pt" height="1in")",
        R"(nx="1" ny="1")", "the paper is 3.528e-301 x 25.4 mm, outside 5 to 2000 mm a side"},
    {"paperNearTheLargestDouble", R"(size="Other" width="1e308pt" height="1in")", R"(width="1in" height="1in")",
        R"(nx="1" ny="1")", "the paper is 3.528e+307 x 25.4 mm, outside 5 to 2000 mm a side"},
    {"paperNarrowerThanTheLeast", R"(size="Other" width="4.9mm" height="1in")", R"(width="4mm" height="1in")",
        R"(nx="1" ny="1")", "the paper is 4.9 x 25.4 mm, outside 5 to 2000 mm a side"},
    {"paperLongerThanTheMost", R"(size="Other" width="62mm" height="2001mm")", R"(width="62mm" height="1in")",
        R"(nx="1" ny="1")", "the paper is 62 x 2001 mm, outside 5 to 2000 mm a side"},
    {"paperOfTheLeastAndTheMost", R"(size="Other" width="5mm" height="2000mm")", R"(width="5mm" height="1in")",
        R"(nx="1" ny="1")", ""},
    {"labelBelowAMillimetre", R"(size="A4")", R"(width="0.5mm" height="1in")", R"(nx="1" ny="1")",
        "the label is 0.5 x 25.4 mm, below 1 mm a side"},
    // 14 labels of 72 pt end at 1008 pt, 8 pt past the paper.
    {"labelsPastTheRightEdge", R"(size="A4")", R"(width="1in" height="1in")", R"(nx="14" ny="1" dx="1in")",
        "the labels reach 2.822 mm past the paper's right edge"},
    // 28 rows of 72 pt end at 2016 pt, 16 pt past the paper.
    {"labelsPastTheBottomEdge", R"(size="A4")", R"(width="1in" height="1in")", R"(nx="1" ny="28" dy="1in")",
        "the labels reach 5.644 mm past the paper's bottom edge"},
    {"oneLabelWiderThanThePaper", R"(size="A4")", R"(width="1100pt" height="1in")", R"(nx="1" ny="1")",
        "the labels reach 35.28 mm past the paper's right edge"},
    // 2 pt (0.71 mm) over: within the millimetre that templates round by.
    {"labelsJustOverTheEdge", R"(size="A4")", R"(width="1000pt" height="1998pt")", R"(nx="1" ny="1" x0="2" y0="4")",
        ""},
};

TEST(TemplateFile, passesOverATemplateOfSenselessSizesAndNamesIt)
{
    for (const SizeCase& c : kSizeCases) {
        SCOPED_TRACE(c.name);
        const std::string xml
            = "<Glabels-templates>\n"
              "<Template brand=\"Acme\" part=\"Before\" size=\"A4\"><Label-rectangle "
              "width=\"1in\" height=\"1in\"><Layout nx=\"1\" ny=\"1\"/></Label-rectangle></Template>\n"
              "<Template brand=\"Acme\" part=\"X\" "
            + c.paper + "><Label-rectangle " + c.rectangle + "><Layout " + c.layout
            + "/></Label-rectangle></Template>\n"
              "<Template brand=\"Acme\" part=\"X2\" equiv=\"X\"/>\n"
              "<Template brand=\"Acme\" part=\"After\" equiv=\"Before\"/>\n"
              "</Glabels-templates>\n";
        const auto file = parseTemplates(xml, kPapers);
        // A refused template never becomes a problem: the file as a whole is still read.
        ASSERT_FALSE(file.problem.has_value()) << *file.problem;
        std::vector<std::string> names;
        for (const LabelStock& s : file.stocks)
            names.push_back(s.name());
        if (c.refused.empty()) {
            EXPECT_EQ(names, (std::vector<std::string>{"Acme Before", "Acme X", "Acme X2", "Acme After"}));
            EXPECT_EQ(file.refusedTemplates, std::vector<std::string>{});
        } else {
            // Its equiv goes with it, unnamed; the rest of the file is read.
            EXPECT_EQ(names, (std::vector<std::string>{"Acme Before", "Acme After"}));
            // Each entry joins the line, the stock name and the reason.
            EXPECT_EQ(file.refusedTemplates, std::vector<std::string>{"line 3: Acme X: " + c.refused});
        }
    }
}

TEST(TemplateFile, refusesElementsNestedPastTheLimit)
{
    // The root and 31 elements inside it: 32 deep, read; one more is refused
    // on the line it opens.
    std::string deepest = "<Glabels-templates>\n";
    // Starting at depth 2 adds kMaxNesting - 1 elements below the root, so the deepest one sits
    // exactly at the limit.
    for (int depth = 2; depth <= stock::kMaxNesting; ++depth)
        deepest += "<a>\n";
    std::string closing;
    for (int depth = 2; depth <= stock::kMaxNesting; ++depth)
        closing += "</a>";
    closing += "</Glabels-templates>\n";

    const auto atLimit = parseTemplates(deepest + closing, kPapers);
    EXPECT_FALSE(atLimit.problem.has_value()) << *atLimit.problem;
    const auto pastLimit = parseTemplates(deepest + "<a>\n</a>" + closing, kPapers);
    EXPECT_EQ(pastLimit.problem, "line 33: elements nested more than 32 deep");
    const auto paperSizes = parsePaperSizes("<Glabels-paper-sizes>" + std::string(40, '\n') + "<a><a><a><a><a><a><a><a>"
        + "<a><a><a><a><a><a><a><a><a><a><a><a><a><a><a><a><a><a><a><a><a><a><a><a>");
    EXPECT_EQ(paperSizes.problem, "line 41: elements nested more than 32 deep");
}

// Width and height read in any unit; Card's bare 400 is points. Elements other than Paper-size are
// skipped, and a second A4 leaves the first in place, so three sizes result.
TEST(PaperSizes, readsEveryUnitAndKeepsTheFirstOfAnId)
{
    const auto file = parsePaperSizes(R"(<?xml version="1.0"?>
<Glabels-paper-sizes>
  <!-- Most popular -->
  <Paper-size id="A4" _name="A4" pwg_size="iso_a4" width="210mm" height="297mm"/>
  <Paper-size id="US-Letter" _name="US Letter" width="8.5in" height="11in"/>
  <Something-else id="B0"/>
  <Paper-size id="A4" width="1in" height="1in"/>
  <Paper-size id="Card" width="400" height="2.5cm"/>
</Glabels-paper-sizes>
)");
    ASSERT_FALSE(file.problem.has_value()) << *file.problem;
    ASSERT_EQ(file.sizes.size(), 3u);
    EXPECT_DOUBLE_EQ(file.sizes.at("A4").width, tests::kA4Width);
    EXPECT_DOUBLE_EQ(file.sizes.at("A4").height, tests::kA4Height);
    EXPECT_DOUBLE_EQ(file.sizes.at("US-Letter").width, 612);
    EXPECT_DOUBLE_EQ(file.sizes.at("US-Letter").height, 792);
    EXPECT_DOUBLE_EQ(file.sizes.at("Card").width, 400);
    EXPECT_DOUBLE_EQ(file.sizes.at("Card").height, 70.86614173228347);  // 25 mm
}

// As with templates, one fault empties the whole table, as zeroWidth shows after a good A4.
TEST(PaperSizes, refusesTheWholeFile)
{
    const std::vector<RefusedCase> cases = {
        {"otherRoot", "<Glabels-templates/>", "line 1: the root is <Glabels-templates>, not <Glabels-paper-sizes>"},
        {"missingId", "<Glabels-paper-sizes>\n<Paper-size width=\"1in\" height=\"1in\"/>\n</Glabels-paper-sizes>",
            "line 2: <Paper-size> id is missing or empty"},
        {"zeroWidth",
            "<Glabels-paper-sizes>\n<Paper-size id=\"A4\" width=\"210mm\" height=\"297mm\"/>\n"
            "<Paper-size id=\"Z\" width=\"0in\" height=\"1in\"/>\n</Glabels-paper-sizes>",
            "line 3: <Paper-size> width \"0in\" is no length above zero"},
        {"cutShort", "<Glabels-paper-sizes>\n<Paper-size id=\"A4\" width=\"210mm\" height=\"297mm\"/>\n", "line 3: "},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = parsePaperSizes(c.xml);
        EXPECT_TRUE(file.sizes.empty());
        ASSERT_TRUE(file.problem.has_value());
        // Only the line prefix is fixed for cutShort, whose XML error text comes from the XML
        // reader.
        EXPECT_EQ(file.problem->substr(0, c.problem.size()), c.problem) << *file.problem;
    }
}

}  // namespace
