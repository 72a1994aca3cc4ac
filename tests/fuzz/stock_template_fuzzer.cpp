// libFuzzer target for the label template reader: arbitrary bytes read as a
// template file and as a paper size table, checked for what every stock and
// every refusal must satisfy; a template built from fuzzed values, checked
// against what a plain reference expects of each value; and, for a short
// input, the length grammar against that reference.
#include "stock/length.h"
#include "stock/template_file.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t kMaxLengthText = 48;  // keeps the reference's regex shallow
constexpr std::size_t kMaxValueSize = 24;

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "check failed: %s\n", what);
        std::abort();
    }
}

// The length grammar written out as a regular expression, the number read by
// strtod.
std::optional<double> referenceLength(const std::string& text)
{
    static const std::regex grammar("(-?([0-9]+\\.?[0-9]*|\\.[0-9]+))([eE][+-]?[0-9]+)?(mm|cm|in|pt)?");
    std::smatch match;
    if (!std::regex_match(text, match, grammar))
        return std::nullopt;
    const std::string number = match[1].str() + match[3].str();
    const double value = std::strtod(number.c_str(), nullptr);
    const bool nonZeroDigits = match[2].str().find_first_of("123456789") != std::string::npos;
    if (value == 0 && nonZeroDigits)
        return std::nullopt;  // too near zero for a double
    const std::string unit = match[4];
    const double points = unit == "in" ? value * 72
        : unit == "mm"                 ? value * (72 / 25.4)
        : unit == "cm"                 ? value * (720 / 25.4)
                                       : value;
    if (!std::isfinite(points))
        return std::nullopt;
    return points;
}

void checkLength(const std::string& text)
{
    const auto length = stock::parseLength(text);
    const auto reference = referenceLength(text);
    check(length.has_value() == reference.has_value(), "a length is read where its reference reads one");
    if (length)
        check(std::fabs(*length - *reference) <= 1e-12 * std::fabs(*reference), "a length has its reference's value");
}

bool blank(const std::string& text)
{
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

bool positive(double length)
{
    return std::isfinite(length) && length > 0;
}

bool notNegative(double length)
{
    return std::isfinite(length) && length >= 0;
}

const stock::PaperSizes& papers()
{
    static const stock::PaperSizes table = {{"A4", {595.2755905511812, 841.8897637795276}}, {"US-Letter", {612, 792}}};
    return table;
}

void checkProblem(const std::optional<std::string>& problem)
{
    check(!problem || problem->starts_with("line "), "a problem says its line");
}

void checkTemplates(std::string_view bytes)
{
    const stock::TemplateFile file = stock::parseTemplates(bytes, papers());
    checkProblem(file.problem);
    check(!file.problem || file.stocks.empty(), "a refused file gives no stock");
    for (const stock::LabelStock& s : file.stocks) {
        check(!blank(s.brand) && !blank(s.part), "a stock has a brand and a part");
        check(positive(s.paperWidth) && positive(s.paperHeight), "the paper has a size");
        check(positive(s.labelWidth) && positive(s.labelHeight), "the label has a size");
        check(notNegative(s.cornerRadius) && notNegative(s.markupMargin), "round corner and margin");
        check(notNegative(s.x0) && notNegative(s.y0) && notNegative(s.dx) && notNegative(s.dy), "the grid's lengths");
        check(s.columns >= 1 && s.columns <= stock::kMaxGridCount, "columns");
        check(s.rows >= 1 && s.rows <= stock::kMaxGridCount, "rows");
        check(s.labelsPerPage() == s.columns * s.rows, "labels per page");
        if (s.paperName != "Other") {
            const auto paper = papers().find(s.paperName);
            check(paper != papers().end(), "a named paper is from the table");
            check(s.paperWidth == paper->second.width && s.paperHeight == paper->second.height,
                "a named paper has the table's size");
        }
    }
}

void checkPaperSizes(std::string_view bytes)
{
    const stock::PaperSizesFile file = stock::parsePaperSizes(bytes);
    checkProblem(file.problem);
    check(!file.problem || file.sizes.empty(), "a refused table gives no size");
    for (const auto& [id, size] : file.sizes) {
        check(!blank(id), "a paper size has an id");
        check(positive(size.width) && positive(size.height), "a paper size is above zero");
    }
}

// The grid count grammar: decimal digits worth 1 to kMaxGridCount.
std::optional<int> referenceCount(const std::string& text)
{
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const int count = std::stoi(text);
    if (count < 1 || count > stock::kMaxGridCount)
        return std::nullopt;
    return count;
}

std::optional<double> referenceSize(const std::string& text)
{
    const auto length = referenceLength(text);
    return length && *length > 0 ? length : std::nullopt;
}

// Missing or empty reads as 0.
std::optional<double> referenceOffset(const std::string& text)
{
    if (text.empty())
        return 0.0;
    const auto length = referenceLength(text);
    return length && *length >= 0 ? length : std::nullopt;
}

// A sample that means something to the grammar, or printable fuzzed text.
std::string value(FuzzedDataProvider& input, const std::vector<std::string>& samples)
{
    if (input.ConsumeBool())
        return samples[input.ConsumeIntegralInRange<std::size_t>(0, samples.size() - 1)];
    std::string text = input.ConsumeRandomLengthString(kMaxValueSize);
    for (char& c : text)
        c = static_cast<char>(' ' + static_cast<unsigned char>(c) % 95);
    return text;
}

std::string attribute(const std::string& name, const std::string& text)
{
    std::string escaped;
    for (const char c : text) {
        if (c == '&')
            escaped += "&amp;";
        else if (c == '<')
            escaped += "&lt;";
        else if (c == '"')
            escaped += "&quot;";
        else
            escaped += c;
    }
    return " " + name + "=\"" + escaped + "\"";
}

bool near(double value, double reference)
{
    return std::fabs(value - reference) <= 1e-12 * std::fabs(reference);
}

void checkBuiltTemplate(FuzzedDataProvider& input)
{
    static const std::vector<std::string> lengths
        = {"", "0", "5", "1in", "2.625in", "70mm", "2.97cm", "12pt", "-1mm", "1e308in", "1e-400", "5 mm", "in"};
    static const std::vector<std::string> counts = {"", "0", "1", "3", "10", "0010", "1000", "1001", "-1", "3.5"};
    static const std::vector<std::string> paperNames = {"A4", "US-Letter", "Other", "B5"};

    const std::string paperName = paperNames[input.ConsumeIntegralInRange<std::size_t>(0, paperNames.size() - 1)];
    const std::string paperWidth = value(input, lengths);
    const std::string paperHeight = value(input, lengths);
    const std::string width = value(input, lengths);
    const std::string height = value(input, lengths);
    const std::string round = value(input, lengths);
    const std::string margin = value(input, lengths);
    const std::string nx = value(input, counts);
    const std::string ny = value(input, counts);
    const std::string x0 = value(input, lengths);
    const std::string y0 = value(input, lengths);
    const std::string dx = value(input, lengths);
    const std::string dy = value(input, lengths);
    const bool twoLayouts = input.ConsumeBool();
    const bool equiv = input.ConsumeBool();

    const std::string layout = "<Layout" + attribute("nx", nx) + attribute("ny", ny) + attribute("x0", x0)
        + attribute("y0", y0) + attribute("dx", dx) + attribute("dy", dy) + "/>\n";
    const std::string xml = "<Glabels-templates>\n<Template brand=\"B\" part=\"1\"" + attribute("size", paperName)
        + attribute("width", paperWidth) + attribute("height", paperHeight) + ">\n" + "<Label-rectangle"
        + attribute("width", width) + attribute("height", height) + attribute("round", round) + ">\n<Markup-margin"
        + attribute("size", margin) + "/>\n" + layout + (twoLayouts ? layout : "") + "</Label-rectangle>\n</Template>\n"
        + (equiv ? "<Template brand=\"B\" part=\"2\" equiv=\"1\"/>\n" : "") + "</Glabels-templates>\n";
    const stock::TemplateFile file = stock::parseTemplates(xml, papers());

    if (twoLayouts) {
        // Passed over without its values being read.
        check(!file.problem && file.stocks.empty(), "a template on two layouts is passed over");
        return;
    }

    std::optional<stock::PaperSize> paper;
    if (paperName == "Other") {
        const auto w = referenceSize(paperWidth);
        const auto h = referenceSize(paperHeight);
        if (w && h)
            paper = stock::PaperSize{*w, *h};
    } else if (const auto known = papers().find(paperName); known != papers().end()) {
        paper = known->second;
    }
    const auto labelWidth = referenceSize(width);
    const auto labelHeight = referenceSize(height);
    const auto cornerRadius = referenceOffset(round);
    const auto markupMargin = referenceOffset(margin);
    const auto columns = referenceCount(nx);
    const auto rows = referenceCount(ny);
    const auto left = referenceOffset(x0);
    const auto top = referenceOffset(y0);
    const auto across = referenceOffset(dx);
    const auto down = referenceOffset(dy);
    const bool readable = paper && labelWidth && labelHeight && cornerRadius && markupMargin && columns && rows && left
        && top && across && down;
    if (!readable) {
        check(file.problem && file.stocks.empty(), "a template with a value its reference refuses is refused");
        return;
    }
    check(!file.problem, "a template of good values is read");
    check(file.stocks.size() == (equiv ? 2u : 1u), "a stock for the template and one for its equiv");
    for (const stock::LabelStock& s : file.stocks) {
        check(s.brand == "B" && s.part == (&s == &file.stocks[0] ? "1" : "2"), "brand and part");
        check(s.paperName == paperName, "the paper's name");
        check(near(s.paperWidth, paper->width) && near(s.paperHeight, paper->height), "the paper's size");
        check(near(s.labelWidth, *labelWidth) && near(s.labelHeight, *labelHeight), "the label's size");
        check(near(s.cornerRadius, *cornerRadius) && near(s.markupMargin, *markupMargin), "round corner and margin");
        check(s.columns == *columns && s.rows == *rows, "columns and rows");
        check(near(s.x0, *left) && near(s.y0, *top) && near(s.dx, *across) && near(s.dy, *down), "the grid");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (size <= kMaxLengthText)
        checkLength(std::string(bytes));
    checkTemplates(bytes);
    checkPaperSizes(bytes);
    FuzzedDataProvider input(data, size);
    checkBuiltTemplate(input);
    return 0;
}
