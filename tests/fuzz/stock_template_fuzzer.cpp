// libFuzzer target for the label template reader: arbitrary bytes read as a
// template file and as a paper size table, checked for what every stock and
// every refusal must satisfy; the same bytes loaded as a catalogue from a
// folder that also holds a FIFO, which must never be waited on; a template
// built from fuzzed values, checked against what a plain reference expects of
// each value and of the sizes together; a chain of equivs with fuzzed links
// and a template under fuzzed nesting, each against a reference; and, for a
// short input, the length grammar against that reference.
#include "stock/catalogue.h"
#include "stock/length.h"
#include "stock/template_file.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace {

// checkLength runs only on inputs no longer than this.
constexpr std::size_t kMaxLengthText = 48;  // keeps the reference's regex shallow
// Caps the fuzzed text for one attribute in value().
constexpr std::size_t kMaxValueSize = 24;

// Prints the broken rule before aborting, so the crash report names it.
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
    // An optional minus (never a plus), digits with an optional point and fraction or a point
    // followed by digits, an optional exponent, and an optional unit with no blank before it:
    // ".5in" and "5." are accepted, while "5 mm" and "in" are refused.
    static const std::regex grammar("(-?([0-9]+\\.?[0-9]*|\\.[0-9]+))([eE][+-]?[0-9]+)?(mm|cm|in|pt)?");
    std::smatch match;
    if (!std::regex_match(text, match, grammar))
        return std::nullopt;
    // The mantissa and exponent are rejoined without the unit, so strtod reads the bare number.
    const std::string number = match[1].str() + match[3].str();
    const double value = std::strtod(number.c_str(), nullptr);
    // strtod underflows "1e-400" to 0; a mantissa with a non-zero digit that reads as 0 is
    // refused, while "0e5" stays 0.
    const bool nonZeroDigits = match[2].str().find_first_of("123456789") != std::string::npos;
    if (value == 0 && nonZeroDigits)
        return std::nullopt;  // too near zero for a double
    const std::string unit = match[4];
    // Converts to points: 72 per inch, 72/25.4 per millimetre and ten times that per centimetre;
    // pt or no unit is already in points. For example, "1in" and "25.4mm" both give 72.
    const double points = unit == "in" ? value * 72
        : unit == "mm"                 ? value * (72 / 25.4)
        : unit == "cm"                 ? value * (720 / 25.4)
                                       : value;
    // "1e308in" overflows to infinity once multiplied by 72 and is refused.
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

// isfinite also refuses NaN and infinity, which a plain comparison with 0 would handle
// differently.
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
    // The same sizes as the paper-sizes file in catalogueFolder: 210 by 297 mm and 8.5 by 11 in,
    // converted to points.
    static const stock::PaperSizes table = {{"A4", {595.2755905511812, 841.8897637795276}}, {"US-Letter", {612, 792}}};
    return table;
}

void checkProblem(const std::optional<std::string>& problem)
{
    check(!problem || problem->starts_with("line "), "a problem says its line");
}

constexpr double kPointsPerMillimetre = 72 / 25.4;

// The size limits written out plainly in millimetres: paper sides 5 to 2000
// mm, label sides at least 1 mm, the grid's far edges within 1 mm of the paper's.
bool referenceSensible(const stock::LabelStock& s)
{
    // Example: paper 210 mm wide with three columns of 70 mm labels, x0 0 and dx 70 gives right
    // 210, within 211, so the stock is sensible.
    const double paperWidth = s.paperWidth / kPointsPerMillimetre;
    const double paperHeight = s.paperHeight / kPointsPerMillimetre;
    if (paperWidth < 5 || paperWidth > 2000 || paperHeight < 5 || paperHeight > 2000)
        return false;
    if (s.labelWidth / kPointsPerMillimetre < 1 || s.labelHeight / kPointsPerMillimetre < 1)
        return false;
    const double right = (s.x0 + (s.columns - 1) * s.dx + s.labelWidth) / kPointsPerMillimetre;
    const double bottom = (s.y0 + (s.rows - 1) * s.dy + s.labelHeight) / kPointsPerMillimetre;
    return right <= paperWidth + 1 && bottom <= paperHeight + 1;
}

// Within rounding of the limits the reference and the reader may differ.
bool nearALimit(const stock::LabelStock& s)
{
    // Relative tolerance of 1e-9, with at least 1e-9 absolute for small limits through fmax, so
    // rounding in the conversion between points and millimetres cannot flip a verdict.
    const auto near = [](double mm, double limit) { return std::fabs(mm - limit) <= 1e-9 * std::fmax(1, limit); };
    const double paperWidth = s.paperWidth / kPointsPerMillimetre;
    const double paperHeight = s.paperHeight / kPointsPerMillimetre;
    const double right = (s.x0 + (s.columns - 1) * s.dx + s.labelWidth) / kPointsPerMillimetre;
    const double bottom = (s.y0 + (s.rows - 1) * s.dy + s.labelHeight) / kPointsPerMillimetre;
    return near(paperWidth, 5) || near(paperWidth, 2000) || near(paperHeight, 5) || near(paperHeight, 2000)
        || near(s.labelWidth / kPointsPerMillimetre, 1) || near(s.labelHeight / kPointsPerMillimetre, 1)
        || near(right, paperWidth + 1) || near(bottom, paperHeight + 1);
}

void checkTemplates(std::string_view bytes)
{
    const stock::TemplateFile file = stock::parseTemplates(bytes, papers());
    checkProblem(file.problem);
    // A problem with the whole file gives no stock and no named refusal at all.
    check(!file.problem || (file.stocks.empty() && file.refusedTemplates.empty()), "a refused file gives no stock");
    for (const std::string& refused : file.refusedTemplates)
        check(refused.starts_with("line "), "a refused template says its line");
    for (const stock::LabelStock& s : file.stocks) {
        check(referenceSensible(s) || nearALimit(s), "a stock keeps to the size limits");
        check(!blank(s.brand) && !blank(s.part), "a stock has a brand and a part");
        check(positive(s.paperWidth) && positive(s.paperHeight), "the paper has a size");
        check(positive(s.labelWidth) && positive(s.labelHeight), "the label has a size");
        check(notNegative(s.cornerRadius) && notNegative(s.markupMargin), "round corner and margin");
        check(notNegative(s.x0) && notNegative(s.y0) && notNegative(s.dx) && notNegative(s.dy), "the grid's lengths");
        check(s.columns >= 1 && s.columns <= stock::kMaxGridCount, "columns");
        check(s.rows >= 1 && s.rows <= stock::kMaxGridCount, "rows");
        check(s.labelsPerPage() == s.columns * s.rows, "labels per page");
        // Any paper except "Other" must take its size from the table exactly, not through
        // rounding.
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
    // A refused table gives no sizes at all, not just some of them.
    check(!file.problem || file.sizes.empty(), "a refused table gives no size");
    for (const auto& [id, size] : file.sizes) {
        check(!blank(id), "a paper size has an id");
        check(positive(size.width) && positive(size.height), "a paper size is above zero");
    }
}

// The grid count grammar: decimal digits worth 1 to kMaxGridCount.
std::optional<int> referenceCount(const std::string& text)
{
    // Text of more than nine digits is refused before stoi, so stoi cannot overflow; "0010" reads
    // as 10, while "-1" and "3.5" fail the digit test.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const int count = std::stoi(text);
    if (count < 1 || count > stock::kMaxGridCount)
        return std::nullopt;
    return count;
}

// Sizes must be above zero, so "0" and "-1mm" are refused here even though they are lengths.
std::optional<double> referenceSize(const std::string& text)
{
    const auto length = referenceLength(text);
    return length && *length > 0 ? length : std::nullopt;
}

// Missing or empty reads as 0.
std::optional<double> referenceOffset(const std::string& text)
{
    // Only offsets treat empty text as 0; referenceSize refuses an empty width.
    if (text.empty())
        return 0.0;
    const auto length = referenceLength(text);
    return length && *length >= 0 ? length : std::nullopt;
}

// A sample that means something to the grammar, or printable fuzzed text.
std::string value(FuzzedDataProvider& input, const std::vector<std::string>& samples)
{
    // Either a sample or fuzzed text mapped byte by byte into printable ASCII (space to tilde) by
    // modulo 95, so the text holds no control bytes or line feeds.
    if (input.ConsumeBool())
        return samples[input.ConsumeIntegralInRange<std::size_t>(0, samples.size() - 1)];
    std::string text = input.ConsumeRandomLengthString(kMaxValueSize);
    for (char& c : text)
        c = static_cast<char>(' ' + static_cast<unsigned char>(c) % 95);
    return text;
}

std::string attribute(const std::string& name, const std::string& text)
{
    // Escaping &, < and " is enough inside a double-quoted attribute; > and apostrophes stay as
    // they are.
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
    // The samples cover the edges of the grammar: empty, zero, each unit, a negative value,
    // "1e308in" that overflows, "1e-400" that underflows, a blank before the unit, and a bare
    // unit.
    static const std::vector<std::string> lengths
        = {"", "0", "5", "1in", "2.625in", "70mm", "2.97cm", "12pt", "-1mm", "1e308in", "1e-400", "5 mm", "in"};
    // Count samples with leading zeros, a sign and a fraction, and values on both sides of a
    // limit.
    static const std::vector<std::string> counts = {"", "0", "1", "3", "10", "0010", "1000", "1001", "-1", "3.5"};
    // "B5" is not in papers(), so a template using it must be refused.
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

    // The layout text is built once, so twoLayouts repeats exactly the same element.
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
    // "Other" takes its own width and height, which must both be sizes above zero; a name not in
    // the table leaves paper empty.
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
    // The template is readable only when every value passes its reference grammar.
    const bool readable = paper && labelWidth && labelHeight && cornerRadius && markupMargin && columns && rows && left
        && top && across && down;
    if (!readable) {
        check(file.problem && file.stocks.empty(), "a template with a value its reference refuses is refused");
        return;
    }
    check(!file.problem, "a template of good values is read");
    // Holds only the fields that referenceSensible and nearALimit use, taken from the reference
    // values.
    const stock::LabelStock asRead{.paperWidth = paper->width,
        .paperHeight = paper->height,
        .labelWidth = *labelWidth,
        .labelHeight = *labelHeight,
        .columns = *columns,
        .rows = *rows,
        .x0 = *left,
        .y0 = *top,
        .dx = *across,
        .dy = *down};
    // Near a limit, the reader and the reference may disagree through rounding, so nothing more is
    // checked.
    if (nearALimit(asRead))
        return;
    if (!referenceSensible(asRead)) {
        check(file.stocks.empty() && file.refusedTemplates.size() == 1, "a template of senseless sizes is named");
        check(file.refusedTemplates[0].starts_with("line 2: B 1: "), "the refused template's line and name");
        return;
    }
    check(file.refusedTemplates.empty(), "a template of sensible sizes is not refused");
    // The equiv's stock copies every value of part 1 and differs only in its part.
    check(file.stocks.size() == (equiv ? 2u : 1u), "a stock for the template and one for its equiv");
    for (const stock::LabelStock& s : file.stocks) {
        // The first stock is picked by address, so it must have part "1" and the equiv's stock
        // part "2".
        check(s.brand == "B" && s.part == (&s == &file.stocks[0] ? "1" : "2"), "brand and part");
        check(s.paperName == paperName, "the paper's name");
        check(near(s.paperWidth, paper->width) && near(s.paperHeight, paper->height), "the paper's size");
        check(near(s.labelWidth, *labelWidth) && near(s.labelHeight, *labelHeight), "the label's size");
        check(near(s.cornerRadius, *cornerRadius) && near(s.markupMargin, *markupMargin), "round corner and margin");
        check(s.columns == *columns && s.rows == *rows, "columns and rows");
        check(near(s.x0, *left) && near(s.y0, *top) && near(s.dx, *across) && near(s.dy, *down), "the grid");
    }
}

// Templates of brand "C" whose parts are numbers; each after the first is an
// equiv of a fuzzed part, earlier, later or missing. The reference resolves
// each equiv by a plain search from the start of the file.
void checkEquivChain(FuzzedDataProvider& input)
{
    // count is at least 1, so the first template with part 0 is always written and no equiv
    // targets exist when count is 1.
    const int count = input.ConsumeIntegralInRange<int>(1, 300);
    std::vector<int> targets;  // for each template after the first, the part its equiv names
    std::string xml = "<Glabels-templates>\n<Template brand=\"C\" part=\"0\" size=\"A4\"><Label-rectangle "
                      "width=\"1in\" height=\"1in\"><Layout nx=\"1\" ny=\"1\"/></Label-rectangle></Template>\n";
    std::vector<int> parts = {0};
    for (int i = 1; i < count; ++i) {
        // Parts and targets range from 0 to count, so they can repeat, name the template itself,
        // name a later part or name a part never written.
        const int part = input.ConsumeIntegralInRange<int>(0, count);  // repeats allowed
        const int target = input.ConsumeIntegralInRange<int>(0, count);
        parts.push_back(part);
        targets.push_back(target);
        xml += "<Template brand=\"C\" part=\"" + std::to_string(part) + "\" equiv=\"" + std::to_string(target)
            + "\"/>\n";
    }
    xml += "</Glabels-templates>\n";
    const stock::TemplateFile file = stock::parseTemplates(xml, papers());

    bool refused = false;
    // targets has one entry fewer than parts, so targets[i - 1] belongs to template i. Example:
    // parts {0, 2} with target 2 searches only parts[0] = 0, so a template naming itself refuses
    // the file.
    for (std::size_t i = 1; i < parts.size() && !refused; ++i) {
        bool earlier = false;
        for (std::size_t j = 0; j < i && !earlier; ++j)
            earlier = parts[j] == targets[i - 1];
        refused = !earlier;
    }
    if (refused) {
        check(file.problem.has_value() && file.stocks.empty(), "an equiv of no earlier template refuses the file");
        return;
    }
    check(!file.problem, "a chain of equivs of earlier templates is read");
    check(file.stocks.size() == parts.size(), "every template of the chain is a stock");
    // Every link resolves back to part 0, whose layout has one column.
    for (std::size_t i = 0; i < parts.size(); ++i)
        check(file.stocks[i].part == std::to_string(parts[i]) && file.stocks[i].columns == 1, "each link's stock");
}

// A good template inside a fuzzed depth of unknown elements, beside the root's
// own: refused exactly when an element lies deeper than kMaxNesting.
void checkNesting(FuzzedDataProvider& input)
{
    // Both depths range up to three times the limit, so values above and below it are both drawn.
    const int wrappers = input.ConsumeIntegralInRange<int>(0, 3 * stock::kMaxNesting);
    const int inside = input.ConsumeIntegralInRange<int>(0, 3 * stock::kMaxNesting);
    std::string xml = "<Glabels-templates>";
    // The wrappers are closed before the template begins, so they add depth only while they are
    // open.
    for (int i = 0; i < wrappers; ++i)
        xml += "<w>";
    for (int i = 0; i < wrappers; ++i)
        xml += "</w>";
    xml += "<Template brand=\"N\" part=\"1\" size=\"A4\"><Label-rectangle width=\"1in\" height=\"1in\">"
           "<Layout nx=\"1\" ny=\"1\">";
    for (int i = 0; i < inside; ++i)
        xml += "<i>";
    for (int i = 0; i < inside; ++i)
        xml += "</i>";
    xml += "</Layout></Label-rectangle></Template></Glabels-templates>";
    const stock::TemplateFile file = stock::parseTemplates(xml, papers());
    // The root is 1 deep, the wrappers 2 on; the layout is 4 deep, its insides 5 on.
    const int deepest = std::max(1 + wrappers, 4 + inside);
    // With no wrappers and nothing inside, the deepest element is the layout at depth 4.
    if (deepest > stock::kMaxNesting) {
        // The problem must end with this wording, not merely exist.
        check(file.problem.has_value()
                && file.problem->ends_with("elements nested more than " + std::to_string(stock::kMaxNesting) + " deep"),
            "too deep a nesting refuses the file");
    } else {
        check(!file.problem && file.stocks.size() == 1, "a nesting within the limit is read");
    }
}

// A folder of its own with the paper sizes, a FIFO named as a template file,
// and the fuzzed bytes as a template file.
const std::filesystem::path& catalogueFolder()
{
    // The lambda runs once, so the folder, its paper sizes and the FIFO are made once per process.
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "stock-fuzz-XXXXXX").string();
        check(::mkdtemp(pattern.data()) != nullptr, "a folder to load from");
        const std::filesystem::path made(pattern);
        std::ofstream(made / "paper-sizes.xml")
            << "<Glabels-paper-sizes><Paper-size id=\"A4\" width=\"210mm\" height=\"297mm\"/>"
               "<Paper-size id=\"US-Letter\" width=\"8.5in\" height=\"11in\"/></Glabels-paper-sizes>";
        // Opening a FIFO for reading with no writer blocks under POSIX, so the loader must refuse
        // it by its file type rather than open it.
        check(::mkfifo((made / "b-fifo-templates.xml").c_str(), 0600) == 0, "a FIFO in the folder");
        return made;
    }();
    return folder;
}

void checkCatalogue(std::string_view bytes)
{
    const std::filesystem::path& folder = catalogueFolder();
    // Truncating rewrites the fuzzed file for each run, so no bytes from an earlier input remain.
    std::ofstream(folder / "a-fuzzed-templates.xml", std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    const stock::Catalogue catalogue = stock::loadCatalogue(folder);
    check(catalogue.installed, "the folder is there");
    // The FIFO's problem must be the last one, naming it as not a regular file.
    check(!catalogue.problems.empty()
            && catalogue.problems.back() == (folder / "b-fifo-templates.xml").string() + ": not a regular file",
        "the FIFO is named, last, and never read");
    // Every problem starts with the folder's path, so it names the file it concerns.
    for (const std::string& problem : catalogue.problems)
        check(problem.starts_with(folder.string() + "/"), "a problem names its file");
    for (const stock::LabelStock& s : catalogue.stocks)
        check(referenceSensible(s) || nearALimit(s), "a loaded stock keeps to the size limits");
}

}  // namespace

// Raw bytes go to the three readers first; then one provider drives the built template, the equiv
// chain and the nesting in turn. Once its bytes run out, FuzzedDataProvider gives the low end of
// each range and false, so an empty input still builds a one-template chain.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (size <= kMaxLengthText)
        checkLength(std::string(bytes));
    checkTemplates(bytes);
    checkPaperSizes(bytes);
    checkCatalogue(bytes);
    FuzzedDataProvider input(data, size);
    checkBuiltTemplate(input);
    checkEquivChain(input);
    checkNesting(input);
    return 0;
}
