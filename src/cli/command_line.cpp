/*
 * Turns the program's arguments into a Request, or into a Refusal holding the first problem found.
 * Each option is a row of kOptions with its name, whether it takes a value, its group and a setter
 * that checks the value and writes it into the Request. parseCommandLine walks the arguments,
 * looks each one up, refuses repeats, takes its value and runs its setter. It then settles the
 * mode for --rig and lets checkCombination refuse options that the chosen mode does not take.
 * helpText assembles the usage text from the same ranges and defaults the setters use, and
 * hasDisplay decides whether the window can open at all.
 */
#include "cli/command_line.h"

#include "sheet/device_type.h"
#include "types/quoted.h"
#include "types/text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>
#include <vector>

namespace cli {

namespace {

namespace fs = std::filesystem;

// The --type value that clears the device type; it is compared ignoring case and stores typeIndex
// -1.
constexpr std::string_view kNoType = "none";

// Tried in this order, ignoring case, so "Sheet.PNG" gives ExportFormat::Png.
constexpr std::pair<std::string_view, ExportFormat> kExportExtensions[] = {
    {".bmp", ExportFormat::Bmp},
    {".png", ExportFormat::Png},
    {".pdf", ExportFormat::Pdf},
};

// Which options go together: each group is allowed only with certain modes.
enum class Group { General, Mode, Sheet, Stock, Rdm, Rig };

using Setter = std::optional<std::string> (*)(Request&, std::string_view value);

// Whether an option takes a value; an optional one is the next argument
// unless that is an option.
enum class Value { None, Required, Optional };

// One row of kOptions. The name is matched exactly against the text before any "=". Only --help
// and --version have no setter, and parseCommandLine returns for those two before it would call
// set.
struct Option {
    std::string_view name;
    Value value;
    Group group;
    Setter set;  // returns why the value was refused
};

// A whole decimal number with an optional minus sign and nothing else, no blanks around it.
std::optional<long long> wholeNumber(std::string_view text)
{
    // Blanks around the text fail the trimmed comparison, and a leading plus is refused here, so "
    // 5" and "+5" are refused while "-5" goes on to the parse.
    if (text != types::trimmed(text) || text.starts_with('+'))
        return std::nullopt;
    return types::parseWholeNumber<long long>(text);
}

// Compares against min and max as long long before narrowing, so the cast below stays in range as
// long as the bounds fit Integer. On refusal the target is left as it was, and the message names
// the option, the range text and the quoted value.
template <typename Integer>
std::optional<std::string> setInRange(Integer& target, std::string_view value, long long min, long long max,
    std::string_view option, std::string_view range)
{
    const std::optional<long long> number = wholeNumber(value);
    if (!number || *number < min || *number > max)
        return std::string(option) + " takes a whole number " + std::string(range) + ", not " + types::quoted(value);
    target = static_cast<Integer>(*number);
    return std::nullopt;
}

// text after lead, wrapped at blanks into lines of up to kHelpWidth
// characters, the lines after the first indented as far as lead.
std::string wrapped(const std::string& lead, std::string_view text)
{
    constexpr std::size_t kHelpWidth = 80;
    std::string out;
    std::string line = lead;
    while (!text.empty()) {
        // find gives npos for the last word; the min turns that into the text's size, so the last
        // word runs to the end.
        const std::size_t blank = std::min(text.find(' '), text.size());
        const std::string_view word = text.substr(0, blank);
        // A line is only broken when it already holds a word after the lead, so a word longer than
        // the width still goes out on a line of its own. For example, lead "  0  " and text "a b"
        // give "  0  a b" followed by a newline.
        if (line.size() > lead.size() && line.size() + 1 + word.size() > kHelpWidth) {
            out += line + '\n';
            line = std::string(lead.size(), ' ');
        }
        // The first word goes straight after the lead; each later word gets one blank before it.
        line += (line.size() > lead.size() ? " " : "") + std::string(word);
        // The min keeps remove_prefix within the text for the last word, which has no blank after
        // it.
        text.remove_prefix(std::min(blank + 1, text.size()));
    }
    return out + line + '\n';
}

// For example, a Range with min 1 and max 512 gives "from 1 to 512".
std::string rangeText(types::Range range)
{
    return "from " + std::to_string(range.min) + " to " + std::to_string(range.max);
}

// The range and the member pointer are template arguments, so the lambdas in kOptions need no
// captures and still convert to the Setter function pointer.
template <types::Range range, int sheet::SheetParams::*field>
std::optional<std::string> setSheetParam(Request& request, std::string_view value, std::string_view option)
{
    return setInRange(request.sheet.params.*field, value, range.min, range.max, option, rangeText(range));
}

// The length of a UTF-8 text in UTF-16 units, as the name box counts its
// characters; none when the text is not UTF-8 or holds a control character.
std::optional<int> nameLength(std::string_view text)
{
    // Counts UTF-16 units while decoding the UTF-8; an empty text gives 0.
    int units = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        char32_t codePoint = 0;
        // Lead bytes 0x80 to 0xC1 fall to the else and are refused. These are stray continuation
        // bytes and the leads of overlong two-byte forms.
        if (lead < 0x80) {
            codePoint = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1;
            codePoint = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2;
            codePoint = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3;
            codePoint = lead & 0x07;
        } else {
            return std::nullopt;
        }
        // The last continuation byte sits at i + extra, so a sequence cut off by the end of the
        // text is refused.
        if (i + extra >= text.size())
            return std::nullopt;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return std::nullopt;
            // For example, "é" as 0xC3 0xA9: the lead leaves 0x03, then (0x03 << 6) | 0x29 gives
            // 0xE9, which counts one unit.
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        // Two-byte overlong forms are already excluded by the 0xC2 lower bound on their lead, so
        // only three- and four-byte forms are checked here.
        const bool overlong = (extra == 2 && codePoint < 0x800) || (extra == 3 && codePoint < 0x10000);
        const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
        // Refuses the C0 controls, DEL and the C1 controls 0x80 to 0x9F.
        const bool control = codePoint < 0x20 || (codePoint >= 0x7F && codePoint < 0xA0);
        if (overlong || surrogate || codePoint > 0x10FFFF || control)
            return std::nullopt;
        // A code point above the Basic Multilingual Plane takes a surrogate pair in UTF-16, so
        // U+1F600 counts 2.
        units += codePoint >= 0x10000 ? 2 : 1;
        i += extra + 1;
    }
    return units;
}

// Only an empty value is refused; any other text becomes the path as given.
std::optional<std::string> setFileName(std::optional<fs::path>& target, std::string_view value, std::string_view option)
{
    if (value.empty())
        return std::string(option) + " takes a file name, not \"\"";
    target = fs::path(std::string(value));
    return std::nullopt;
}

// std::from_chars ignores the locale, so the decimal mark is always a dot. The whole text must be
// consumed, and "inf" or "nan" are refused by the isfinite test.
std::optional<double> millimetres(std::string_view text)
{
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// findOption searches this table linearly, so each name must appear once. All setters are
// captureless lambdas or null, as Setter requires.
const Option kOptions[] = {
    {"--help", Value::None, Group::General, nullptr},
    {"--version", Value::None, Group::General, nullptr},
    {"--settings", Value::Required, Group::General,
        [](Request& r, std::string_view v) { return setFileName(r.settingsFile, v, "--settings"); }},
    {"--export", Value::Required, Group::Mode,
        [](Request& r, std::string_view v) -> std::optional<std::string> {
            const fs::path file{std::string(v)};
            for (const auto& [extension, format] : kExportExtensions) {
                // ".pdf" alone is a hidden file's name without an extension, not a PDF without a name.
                if (types::equalsIgnoringCase(file.filename().string(), extension))
                    return "--export takes a file name before " + std::string(extension) + ", not " + types::quoted(v);
                // extension() is everything from the last dot on, so "a.tar.png" is a PNG. The
                // mode set here is replaced later when --rig is given.
                if (types::equalsIgnoringCase(file.extension().string(), extension)) {
                    r.mode = Mode::Export;
                    r.format = format;
                    r.exportFile = file;
                    return std::nullopt;
                }
            }
            return "--export takes a file name ending in .bmp, .png or .pdf, not " + types::quoted(v);
        }},
    {"--list-stock", Value::None, Group::Mode,
        [](Request& r, std::string_view) -> std::optional<std::string> {
            r.mode = Mode::ListStock;
            return std::nullopt;
        }},
    {"--list-fixtures", Value::Optional, Group::Mode,
        [](Request& r, std::string_view v) -> std::optional<std::string> {
            r.mode = Mode::ListFixtures;
            // Without a value the search text stays empty, which lists every definition.
            r.fixtureSearch = std::string(v);
            return std::nullopt;
        }},
    {"--rdm-discover", Value::None, Group::Mode,
        [](Request& r, std::string_view) -> std::optional<std::string> {
            r.mode = Mode::RdmDiscover;
            return std::nullopt;
        }},
    {"--rdm-assign", Value::None, Group::Mode,
        [](Request& r, std::string_view) -> std::optional<std::string> {
            r.mode = Mode::RdmAssign;
            return std::nullopt;
        }},
    {"--start", Value::Required, Group::Sheet,
        [](Request& r, std::string_view v) {
            return setSheetParam<sheet::kStartRange, &sheet::SheetParams::start>(r, v, "--start");
        }},
    {"--channels", Value::Required, Group::Sheet,
        [](Request& r, std::string_view v) {
            return setSheetParam<sheet::kLengthRange, &sheet::SheetParams::length>(r, v, "--channels");
        }},
    {"--count", Value::Required, Group::Sheet,
        [](Request& r, std::string_view v) {
            return setSheetParam<sheet::kCountRange, &sheet::SheetParams::count>(r, v, "--count");
        }},
    {"--first", Value::Required, Group::Sheet,
        [](Request& r, std::string_view v) {
            return setSheetParam<sheet::kFirstNumberRange, &sheet::SheetParams::firstNumber>(r, v, "--first");
        }},
    {"--rows", Value::Required, Group::Sheet,
        [](Request& r, std::string_view v) {
            return setSheetParam<sheet::kRowsRange, &sheet::SheetParams::rows>(r, v, "--rows");
        }},
    {"--type", Value::Required, Group::Sheet,
        [](Request& r, std::string_view v) -> std::optional<std::string> {
            if (types::equalsIgnoringCase(v, kNoType)) {
                r.sheet.typeIndex = -1;
                return std::nullopt;
            }
            // Stores the position in sheet::kDeviceTypes of the entry whose itemText matches,
            // ignoring case.
            for (std::size_t i = 0; i < sheet::kDeviceTypes.size(); ++i) {
                if (types::equalsIgnoringCase(v, sheet::kDeviceTypes[i].itemText)) {
                    r.sheet.typeIndex = static_cast<int>(i);
                    return std::nullopt;
                }
            }
            return "--type takes spot, pump, valve or none, not " + types::quoted(v);
        }},
    {"--name", Value::Required, Group::Sheet,
        [](Request& r, std::string_view v) -> std::optional<std::string> {
            const std::optional<int> length = nameLength(v);
            // The length is measured in UTF-16 units so the limit agrees with the name box. An
            // empty name passes with length 0.
            if (!length || *length > sheet::kNameLimit)
                return "--name takes up to " + std::to_string(sheet::kNameLimit)
                    + " characters of UTF-8 text without control characters, not " + types::quoted(v);
            r.sheet.nameText = std::string(v);
            return std::nullopt;
        }},
    {"--no-footer", Value::None, Group::Sheet,
        [](Request& r, std::string_view) -> std::optional<std::string> {
            r.sheet.footer = false;
            return std::nullopt;
        }},
    {"--stock", Value::Required, Group::Stock,
        [](Request& r, std::string_view v) -> std::optional<std::string> {
            // Refuses only an empty value or one made of blanks; the stock itself is not looked up
            // here.
            if (v.find_first_not_of(' ') == std::string_view::npos)
                return "--stock takes a label stock as \"BRAND PART\", such as \"Avery 5160\", not " + types::quoted(v);
            r.stock.stock = std::string(v);
            return std::nullopt;
        }},
    {"--sheets", Value::Required, Group::Stock,
        [](Request& r, std::string_view v) -> std::optional<std::string> {
            // Only the exact lowercase word "all" clears the count, leaving sheets empty.
            if (v == "all") {
                r.stock.sheets.reset();
                return std::nullopt;
            }
            int sheets = 0;
            // Parses into a local first, so stock.sheets changes only when the value is valid.
            if (auto refused
                = setInRange(sheets, v, 1, std::numeric_limits<int>::max(), "--sheets", "from 1 up or all"))
                return refused;
            r.stock.sheets = sheets;
            return std::nullopt;
        }},
    {"--start-label", Value::Required, Group::Stock,
        [](Request& r, std::string_view v) {
            return setInRange(r.stock.startLabel, v, 1, std::numeric_limits<int>::max(), "--start-label", "from 1 up");
        }},
    {"--offset", Value::Required, Group::Stock,
        [](Request& r, std::string_view v) -> std::optional<std::string> {
            // Splits at the first comma. A second comma stays in Y's text, where from_chars stops
            // at it, so "1,2,3" is refused while "1.5,-2" gives X 1.5 and Y -2.
            const std::size_t comma = v.find(',');
            const std::optional<double> x
                = comma == std::string_view::npos ? std::nullopt : millimetres(v.substr(0, comma));
            const std::optional<double> y
                = comma == std::string_view::npos ? std::nullopt : millimetres(v.substr(comma + 1));
            // The bound is inclusive, and a missing or unparsable part fails it.
            const auto inRange = [](std::optional<double> mm) { return mm && std::abs(*mm) <= kMaxOffsetMm; };
            if (!inRange(x) || !inRange(y))
                return "--offset takes two numbers of millimetres from -10 to 10 as X,Y, such as 1.5,-2, not "
                    + types::quoted(v);
            // Both optionals hold values here, because inRange refuses an empty one.
            r.stock.offsetX = *x;
            r.stock.offsetY = *y;
            return std::nullopt;
        }},
    {"--rdm-universe", Value::Required, Group::Rdm,
        [](Request& r, std::string_view v) {
            // The upper bound is taken as long long so it fits the range check without wrapping.
            constexpr long long kLastUniverse = std::numeric_limits<std::uint32_t>::max();
            return setInRange(
                r.rdm.universe, v, 0, kLastUniverse, "--rdm-universe", "from 0 to " + std::to_string(kLastUniverse));
        }},
    {"--rdm-order", Value::Required, Group::Rdm,
        [](Request& r, std::string_view v) { return setFileName(r.rdm.orderFile, v, "--rdm-order"); }},
    {"--rdm-report", Value::Required, Group::Rdm,
        [](Request& r, std::string_view v) -> std::optional<std::string> {
            if (!types::equalsIgnoringCase(fs::path(std::string(v)).extension().string(), ".csv"))
                return "--rdm-report takes a file name ending in .csv, not " + types::quoted(v);
            // Stored in the rig part of the Request even though the option belongs to the Rdm
            // group.
            r.rig.rdmReport = std::string(v);
            return std::nullopt;
        }},
    {"--ola-port", Value::Required, Group::Rdm,
        [](Request& r, std::string_view v) {
            constexpr long long kLastPort = std::numeric_limits<std::uint16_t>::max();
            // Port 0 is refused because the range starts at 1.
            return setInRange(r.rdm.olaPort, v, 1, kLastPort, "--ola-port", "from 1 to " + std::to_string(kLastPort));
        }},
    {"--rig", Value::Required, Group::Mode,
        [](Request& r, std::string_view v) -> std::optional<std::string> {
            // The path goes into a local first, so the mode changes only after the file name is
            // accepted.
            std::optional<fs::path> file;
            if (auto refused = setFileName(file, v, "--rig"))
                return refused;
            r.mode = Mode::Rig;
            r.rig.file = *file;
            return std::nullopt;
        }},
    {"--check", Value::None, Group::Rig,
        [](Request& r, std::string_view) -> std::optional<std::string> {
            r.rig.check = true;
            return std::nullopt;
        }},
    {"--patch-sheet", Value::Required, Group::Rig,
        [](Request& r, std::string_view v) -> std::optional<std::string> {
            if (!types::equalsIgnoringCase(fs::path(std::string(v)).extension().string(), ".pdf"))
                return "--patch-sheet takes a file name ending in .pdf, not " + types::quoted(v);
            r.rig.patchSheet = std::string(v);
            return std::nullopt;
        }},
    {"--patch-sheet-types", Value::None, Group::Rig,
        [](Request& r, std::string_view) -> std::optional<std::string> {
            r.rig.patchSheetTypes = true;
            return std::nullopt;
        }},
    {"--save-rig", Value::Required, Group::Rig,
        [](Request& r, std::string_view v) { return setFileName(r.rig.savedRig, v, "--save-rig"); }},
    {"--highlight", Value::Required, Group::Rig,
        [](Request& r, std::string_view v) -> std::optional<std::string> {
            std::vector<std::string> numbers;
            for (std::string_view rest = v;;) {
                const std::size_t comma = std::min(rest.find(','), rest.size());
                // Each piece is trimmed, so " 1, 7" gives "1" and "7". An empty piece, such as a
                // trailing comma in "1,2," or an empty value, refuses the whole option. The pieces
                // stay text and are not checked to be numbers here.
                const std::string_view number = types::trimmed(rest.substr(0, comma));
                if (number.empty())
                    return "--highlight takes fixture numbers separated by commas, such as 1,2,7, not "
                        + types::quoted(v);
                numbers.emplace_back(number);
                // comma equals the rest's size only when no comma is left.
                if (comma == rest.size())
                    break;
                rest.remove_prefix(comma + 1);
            }
            r.rig.highlight = std::move(numbers);
            return std::nullopt;
        }},
    {"--sort", Value::Required, Group::Rig,
        [](Request& r, std::string_view v) -> std::optional<std::string> {
            const std::optional<rig::LabelOrder> order = rig::labelOrderNamed(v);
            if (!order)
                return "--sort takes rig, address or fixture, not " + types::quoted(v);
            r.rig.order = *order;
            return std::nullopt;
        }},
    {"--label-layout", Value::Required, Group::Rig,
        [](Request& r, std::string_view v) -> std::optional<std::string> {
            const std::optional<rig::LabelLayout> layout = rig::labelLayoutNamed(v);
            if (!layout)
                return "--label-layout takes fill or tile, not " + types::quoted(v);
            r.rig.layout = *layout;
            return std::nullopt;
        }},
};

// Exact, case-sensitive match; none for any other name.
const Option* findOption(std::string_view name)
{
    for (const Option& option : kOptions)
        if (option.name == name)
            return &option;
    return nullptr;
}

// The given option of a group that the mode does not take; none when all fit.
std::optional<std::string> checkCombination(const Request& request, const std::vector<const Option*>& given)
{
    const auto named = [&](std::string_view name) {
        return std::any_of(given.begin(), given.end(), [&](const Option* o) { return o->name == name; });
    };
    std::string modeOption;
    // With --rig given, the Mode loop below skips --export and --rdm-assign because they are the
    // rig's actions, so modeOption ends up "--rig".
    const bool rig = named("--rig");
    // At most one other Mode option may be given. For example, "--export a.png --list-stock" is
    // refused as "--export and --list-stock cannot be used together". modeOption stays empty in
    // window mode.
    for (const Option* option : given) {
        // With --rig, --export writes the rig's labels and --rdm-assign addresses its fixtures.
        if (option->group != Group::Mode || (rig && (option->name == "--export" || option->name == "--rdm-assign")))
            continue;
        if (!modeOption.empty())
            return modeOption + " and " + std::string(option->name) + " cannot be used together";
        modeOption = option->name;
    }

    if (rig) {
        // format was set by the --export setter, which accepts .bmp and .png too; with a rig only
        // PDF labels are written.
        if (named("--export") && request.format != ExportFormat::Pdf)
            return "--export with --rig takes a file name ending in .pdf";
        if (!named("--check") && !named("--export") && !named("--patch-sheet") && !named("--save-rig")
            && !named("--rdm-assign") && !named("--highlight"))
            return "--rig needs --check, --export, --patch-sheet, --save-rig, --rdm-assign or --highlight";
        if (named("--patch-sheet-types") && !named("--patch-sheet"))
            return "--patch-sheet-types is used only with --patch-sheet";
        // --highlight drives fixtures live, so it refuses every option that writes or checks the
        // rig.
        if (named("--highlight"))
            for (const char* other :
                {"--check", "--export", "--patch-sheet", "--save-rig", "--rdm-assign", "--sort", "--label-layout"})
                if (named(other))
                    return std::string("--highlight and ") + other + " cannot be used together";
    }
    // The mode was already replaced with Rig or Highlight when --rig is given, so rdmAction is
    // true only without a rig.
    const bool rdmAction = request.mode == Mode::RdmDiscover || request.mode == Mode::RdmAssign;
    if (rdmAction && !named("--rdm-universe"))
        return modeOption + " needs --rdm-universe U";
    for (const Option* option : given) {
        const std::string name(option->name);
        switch (option->group) {
        case Group::General:
            // --settings is allowed only in the modes that read settings: the window, a rig,
            // highlighting and listing fixtures.
            if (option->name == "--settings" && request.mode != Mode::Window && request.mode != Mode::Rig
                && request.mode != Mode::Highlight && request.mode != Mode::ListFixtures)
                return "--settings cannot be used with " + modeOption + ": it names the window's settings file";
            break;
        case Group::Mode:
            break;
        case Group::Sheet:
            if (rig)
                return name + " is not used with --rig: the rig file gives every fixture's values";
            if (request.mode != Mode::Export && request.mode != Mode::RdmAssign)
                return name + " is used only with --export or --rdm-assign";
            break;
        case Group::Stock:
            // With a rig, stock options need --export, and --sheets is always refused because the
            // fixture count fixes the number of labels.
            if (rig && (!named("--export") || option->name == "--sheets"))
                return name == "--sheets" ? "--sheets is not used with --rig: a rig has one label per fixture"
                                          : name + " is used with --rig only together with --export";
            if (!rig && (request.mode != Mode::Export || request.format != ExportFormat::Pdf))
                return name + " is used only with --export to a .pdf file";
            break;
        case Group::Rig:
            if (!rig)
                return name + " is used only with --rig";
            break;
        case Group::Rdm:
            if (rig && option->name == "--rdm-universe")
                return "--rdm-universe is not used with --rig: the rig file gives every fixture's universe";
            // --rdm-report needs the rig form of --rdm-assign, while --rdm-order takes either
            // form.
            if (option->name == "--rdm-report" && !(rig && named("--rdm-assign")))
                return "--rdm-report is used only with --rig and --rdm-assign";
            if (option->name == "--rdm-order" && !named("--rdm-assign"))
                return "--rdm-order is used only with --rdm-assign";
            // The remaining Rdm options, such as --ola-port, need an RDM action or a rig that
            // assigns or highlights. For example, "--ola-port 9010" alone is refused.
            if (!rdmAction && !(rig && (named("--rdm-assign") || named("--highlight"))))
                return name + " is used only with --rdm-discover, --rdm-assign or --highlight";
            break;
        }
    }
    return std::nullopt;
}

}  // namespace

// Stops at the first problem and returns only that Refusal. The setters run in argument order
// while parsing, and the combination check runs only once all arguments are read.
std::variant<Request, Refusal> parseCommandLine(std::span<const std::string_view> arguments)
{
    Request request;
    std::vector<const Option*> given;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        // There are no positional arguments, and a short form such as "-x" is refused the same
        // way.
        if (!argument.starts_with("--"))
            return Refusal{"unexpected argument " + types::quoted(argument)};
        // Only the first "=" splits, so "--name=a=b" gives the value "a=b" and "--name=" gives an
        // empty one.
        const std::size_t equals = argument.find('=');
        const std::string_view name = argument.substr(0, equals);
        const Option* option = findOption(name);
        if (!option)
            return Refusal{"unknown option " + types::quoted(name)};
        // The check compares table rows, so "--count=1 --count 2" is refused as a repeat even
        // though the two are written differently.
        if (std::find(given.begin(), given.end(), option) != given.end())
            return Refusal{std::string(name) + " is given twice"};
        given.push_back(option);

        // --help and --version return at once. Arguments after them are never examined, and values
        // parsed before are dropped, so "--count 5 --help" prints help. An unknown option before
        // them is still refused first.
        if (name == "--help" || name == "--version") {
            Request alone;
            alone.mode = name == "--help" ? Mode::Help : Mode::Version;
            return alone;
        }

        std::string_view value;
        if (equals != std::string_view::npos) {
            if (option->value == Value::None)
                return Refusal{std::string(name) + " takes no value"};
            value = argument.substr(equals + 1);
        } else if (option->value == Value::Required) {
            // A required value is taken from the next argument even when it looks like an option,
            // so "--name --count" sets the name "--count".
            if (i + 1 == arguments.size())
                return Refusal{std::string(name) + " needs a value"};
            value = arguments[++i];
        } else if (option->value == Value::Optional && i + 1 < arguments.size()
            && !arguments[i + 1].starts_with("--")) {
            value = arguments[++i];
        }
        // Options without a value get an empty string_view, which their setters ignore.
        if (std::optional<std::string> refused = option->set(request, value))
            return Refusal{*refused};
    }
    const auto isGiven = [&](std::string_view name) {
        return std::any_of(given.begin(), given.end(), [&](const Option* o) { return o->name == name; });
    };
    // Replaces whatever mode the --export or --rdm-assign setter chose. RDM assignment is kept as
    // a flag of the rig, and --highlight turns the mode into Highlight.
    if (isGiven("--rig")) {
        request.mode = Mode::Rig;  // whatever --export or --rdm-assign set
        request.rig.rdmAssign = isGiven("--rdm-assign");
        if (isGiven("--highlight"))
            request.mode = Mode::Highlight;
    }
    // Runs after the mode is settled, since the checks depend on the final mode.
    if (std::optional<std::string> refused = checkCombination(request, given))
        return Refusal{*refused};
    // For a rig, the --export file is the labels PDF, so it moves into the rig part and exportFile
    // is left empty.
    if (request.mode == Mode::Rig && !request.exportFile.empty()) {
        request.rig.labelsPdf = request.exportFile;
        request.exportFile.clear();
    }
    return request;
}

// The ranges and defaults come from the same constants and SheetOptions the parser uses, so the
// help follows any change to them.
std::string helpText()
{
    std::string text
        = "Usage: Tessarund [--settings FILE]\n"
          "       Tessarund --export FILE [sheet options] [label stock options]\n"
          "       Tessarund --list-stock\n"
          "       Tessarund --list-fixtures [TEXT] [--settings FILE]\n"
          "       Tessarund --rig FILE [--check] [--export FILE.pdf [label stock options] [--sort ORDER]\n"
          "                 [--label-layout LAYOUT]]\n"
          "                 [--patch-sheet FILE.pdf] [--save-rig FILE] [--settings FILE]\n"
          "                 [--rdm-assign [--rdm-order FILE] [--rdm-report FILE.csv] [--ola-port PORT]]\n"
          "       Tessarund --rig FILE --highlight FIXTURE[,FIXTURE...] [--ola-port PORT]\n"
          "                 [--settings FILE]\n"
          "       Tessarund --rdm-universe U --rdm-discover [--ola-port PORT]\n"
          "       Tessarund --rdm-universe U --rdm-assign [--rdm-order FILE] [--ola-port PORT]\n"
          "                 [sheet options]\n"
          "       Tessarund --help | --version\n"
          "\n"
          "Without arguments Tessarund opens its window, which needs a desktop session.\n"
          "\n"
          "  --help                print this help and exit\n"
          "  --version             print the version and exit\n"
          "  --settings FILE       keep the window's settings in FILE; with --rig, the DIP\n"
          "                        switch profiles are read from DipProfiles.ini beside it;\n"
          "                        with --rig and --list-fixtures, your own fixture\n"
          "                        definitions from the folder Fixtures beside it\n"
          "\n"
          "Making a sheet without a window (no display needed, no settings read or written):\n"
          "  --export FILE         write the sheet to FILE: .bmp or .png is the exact sheet,\n"
          "                        .pdf the labels on label stock\n";
    const SheetOptions defaults;
    // Pads the option to the description column. A line longer than the 160-byte buffer is cut
    // short by snprintf.
    const auto bar = [&](const char* option, const char* what, types::Range range, int value) {
        char line[160];
        std::snprintf(
            line, sizeof line, "  %-21s %s, %s (default %d)\n", option, what, rangeText(range).c_str(), value);
        text += line;
    };
    bar("--start S", "start address", sheet::kStartRange, defaults.params.start);
    bar("--channels L", "channels per device", sheet::kLengthRange, defaults.params.length);
    bar("--count N", "number of labels", sheet::kCountRange, defaults.params.count);
    bar("--first P", "running number of the first label", sheet::kFirstNumberRange, defaults.params.firstNumber);
    bar("--rows R", "rows value", sheet::kRowsRange, defaults.params.rows);
    text += "  --type TYPE           spot, pump, valve or none: the tiles' colour (default spot)\n"
            "  --name TEXT           the name on every tile, up to "
        + std::to_string(sheet::kNameLimit) + " characters (default " + defaults.nameText
        + ")\n"
          "  --no-footer           leave out the line with the start and finish addresses\n"
          "\n"
          "Label stock, for a .pdf export:\n"
          "  --stock \"BRAND PART\"  the label stock, such as \"Avery 5160\"\n"
          "  --sheets N|all        number of sheets, each following on from the one before\n"
          "                        (default 1)\n"
          "  --start-label K       begin at label K of the first page (default 1)\n"
          "  --offset X,Y          move everything on the page by X and Y millimetres,\n"
          "                        each from -10 to 10\n"
          "  --list-stock          print the label stock catalogue and exit\n"
          "\n"
          "Fixture definitions (Debian's qlcplus-data package, and .qxf and .gdtf files in\n"
          "the folder Fixtures beside the settings file):\n"
          "  --list-fixtures [TEXT]  print the definitions whose maker, model and mode hold\n"
          "                        every word of TEXT (all without TEXT): maker, model and\n"
          "                        each mode with its channel count, and exit\n"
          "\n"
          "A whole rig from its rig file (CSV), without a window:\n"
          "  --rig FILE            read the rig from FILE: a rig CSV, a console's CSV, a\n"
          "                        QLC+ workspace, an MVR scene or a Vectorworks exchange\n"
          "                        file\n"
          "  --check               print every problem of the rig, one a line; exit 1 when\n"
          "                        there is one\n"
          "  --export FILE.pdf     write one label per fixture on label stock (--stock,\n"
          "                        --start-label, --offset as above)\n"
          "  --sort ORDER          the labels' order: rig, address (universe and address) or\n"
          "                        fixture (fixture number) (default rig)\n"
          "  --label-layout LAYOUT  fill: made for the label, the address and switches\n"
          "                        large, the fixture number whole, the name on as many\n"
          "                        lines as fit; tile: the sheet's tile scaled to the\n"
          "                        label (default fill)\n"
          "  --patch-sheet FILE.pdf  write the patch sheet, on the locale's A4 or Letter\n"
          "  --patch-sheet-types   add a page per fixture type to the patch sheet: its\n"
          "                        mode's channels in order and what each does\n"
          "  --save-rig FILE.csv   write the rig file again, with the RDM UIDs --rdm-assign\n"
          "                        found; FILE.qxw or FILE.mvr writes a QLC+ workspace or\n"
          "                        an MVR scene, into the one --rig read when it is that\n"
          "                        file (every other byte kept; not when it changed since)\n"
          "  --rdm-assign          address the rig's fixtures by RDM on all its universes:\n"
          "                        pair each with its device by its RDM UID, or else by\n"
          "                        the order of its type's devices (UID order, or that\n"
          "                        of --rdm-order), then set the personality of its\n"
          "                        footprint, its address and its name as device label,\n"
          "                        each read back\n"
          "  --rdm-report FILE.csv  write what --rdm-assign did, one row per fixture and\n"
          "                        per device without a fixture\n"
          "  --highlight FIXTURE[,FIXTURE...]\n"
          "                        bring up the fixtures with these numbers (such as 1,2,7)\n"
          "                        alone through OLA: their channels at their highlight\n"
          "                        values, every other channel the rig patches on their\n"
          "                        universes at 0, until the input ends or Ctrl+C; then\n"
          "                        each universe gets back what it held\n"
          "The checks, labels and patch sheet take each fixture's DIP switch profile from\n"
          "the built-in ones and DipProfiles.ini in the settings folder.\n"
          "\n"
          "Addressing devices by RDM through OLA:\n"
          "  --rdm-universe U      the OLA universe, from 0 to 4294967295\n"
          "  --rdm-discover        list the RDM devices on the universe\n"
          "  --rdm-assign          give the devices the start addresses of the sheet options\n"
          "  --rdm-order FILE      assign in the order of the UIDs listed in FILE\n"
          "  --ola-port PORT       the RPC port of the OLA daemon olad on 127.0.0.1, from 1 to\n"
          "                        65535 (default "
        + std::to_string(rdm::kOlaDefaultPort)
        + ")\n"
          "\n"
          "Exit status:\n";
    // Each exit code is listed with its meaning wrapped after a lead such as "  1  ".
    for (const ExitCode& exit : kExitCodes)
        text += wrapped("  " + std::to_string(exit.code) + "  ", exit.meaning);
    return text;
}

std::string versionText()
{
    return std::string("Tessarund ") + TESSARUND_VERSION;
}

// Without QT_QPA_PLATFORM either display variable is enough. Otherwise each entry is tried in
// turn: xcb needs DISPLAY, any wayland name needs WAYLAND_DISPLAY, and any other non-empty name
// counts as a display. For example, "wayland;xcb" with only DISPLAY set fails on wayland and
// succeeds on xcb.
bool hasDisplay(std::string_view qtPlatform, std::string_view display, std::string_view waylandDisplay)
{
    if (qtPlatform.empty())
        return !display.empty() || !waylandDisplay.empty();
    // Qt tries a list "a;b" in turn; options follow a platform's name after ":".
    while (!qtPlatform.empty()) {
        const std::size_t end = std::min(qtPlatform.find(';'), qtPlatform.size());
        const std::string_view entry = qtPlatform.substr(0, end);
        // find gives npos without a ":", and substr then keeps the whole entry, so "xcb:opts" and
        // "xcb" both give "xcb".
        const std::string_view platform = entry.substr(0, entry.find(':'));
        if (platform == "xcb") {
            if (!display.empty())
                return true;
        } else if (platform.starts_with("wayland")) {
            if (!waylandDisplay.empty())
                return true;
        } else if (!platform.empty()) {
            return true;
        }
        // The min keeps remove_prefix within the text after the last entry, which has no ";" after
        // it.
        qtPlatform.remove_prefix(std::min(end + 1, qtPlatform.size()));
    }
    return false;
}

std::string noDisplayMessage()
{
    return "Tessarund needs a desktop session (an X11 or Wayland display) to open its window; "
           "without one it makes a sheet with --export FILE (see Tessarund --help).";
}

}  // namespace cli
