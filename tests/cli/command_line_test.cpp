/*
 * Table-driven tests of the command line: cli::parseCommandLine, cli::helpText and
 * cli::hasDisplay. Each accepted case starts from a default Request, lets its lambda change that
 * into the expected request, and compares the parser's result with it field by field. Each refused
 * case must give a Refusal with exactly its message. The help tests look for each option and its
 * range, for one sentence however the text is wrapped, and for each exit code's meaning in lines
 * of at most 80 columns. The display test runs a table of platform and display settings through
 * hasDisplay.
 */
#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using cli::ExportFormat;
using cli::Mode;
using cli::Request;

// The views borrow from arguments, which the caller keeps alive for the whole call.
std::variant<Request, cli::Refusal> parse(const std::vector<std::string>& arguments)
{
    const std::vector<std::string_view> views(arguments.begin(), arguments.end());
    return cli::parseCommandLine(views);
}

struct AcceptedCase {
    std::string name;
    std::vector<std::string> arguments;
    // Because expect only changes what differs, each case lists just the fields its arguments
    // should set.
    std::function<void(Request&)> expect;  // changes a default request into the expected one
};

// gtest prints a parameter through this overload, which it finds next to the struct, so failures
// show the case's name and not its raw bytes.
void PrintTo(const AcceptedCase& c, std::ostream* out)
{
    *out << c.name;
}

// A request in Export mode for the file and format, with all other fields left at their defaults.
Request exportTo(const char* file, ExportFormat format)
{
    Request request;
    request.mode = Mode::Export;
    request.exportFile = file;
    request.format = format;
    return request;
}

// Each name becomes a test name through the INSTANTIATE lambda, so names must be unique and hold
// only letters, digits and underscores.
const AcceptedCase kAccepted[] = {
    {"nothingOpensTheWindow", {}, [](Request&) {}},
    {"settingsFile", {"--settings", "/tmp/a b.ini"}, [](Request& r) { r.settingsFile = "/tmp/a b.ini"; }},
    {"settingsFileAfterEquals", {"--settings=x=y.ini"}, [](Request& r) { r.settingsFile = "x=y.ini"; }},
    {"help", {"--help"}, [](Request& r) { r.mode = Mode::Help; }},
    {"helpEndsTheReading", {"--export", "a.bmp", "--help", "--bogus"}, [](Request& r) { r.mode = Mode::Help; }},
    {"version", {"--version"}, [](Request& r) { r.mode = Mode::Version; }},
    {"exportWithTheDesignValues", {"--export", "labels.bmp"},
        [](Request& r) {
            // Spelling out every sheet value pins the defaults the other cases rely on when they
            // change only a few fields.
            r = exportTo("labels.bmp", ExportFormat::Bmp);
            r.sheet.params = {.start = 1, .length = 1, .count = 10, .rows = 10, .firstNumber = 10};
            r.sheet.typeIndex = 0;
            r.sheet.nameText = "AD";
            r.sheet.footer = true;
        }},
    {"exportEveryValueAtItsLowEnd",
        {"--export", "a.png", "--start", "1", "--channels", "1", "--count", "1", "--first", "0", "--rows", "1",
            "--type", "none", "--name", "", "--no-footer"},
        [](Request& r) {
            // Each value at the bottom of its range: --type none gives index -1, --name may be
            // empty, and --no-footer turns the footer off.
            r = exportTo("a.png", ExportFormat::Png);
            r.sheet.params = {.start = 1, .length = 1, .count = 1, .rows = 1, .firstNumber = 0};
            r.sheet.typeIndex = -1;
            r.sheet.nameText = "";
            r.sheet.footer = false;
        }},
    {"exportEveryValueAtItsHighEnd",
        {"--start=512", "--channels=32", "--count=30", "--first=250", "--rows=10", "--type=valve", "--name=Zürich 1",
            "--export=/x/Labels.PNG"},
        [](Request& r) {
            // Every option in its --option=value form, with --export last and an upper-case .PNG
            // still read as PNG; the eight-character name is the longest allowed, and the footer
            // stays on.
            r = exportTo("/x/Labels.PNG", ExportFormat::Png);
            r.sheet.params = {.start = 512, .length = 32, .count = 30, .rows = 10, .firstNumber = 250};
            r.sheet.typeIndex = 2;
            r.sheet.nameText = "Zürich 1";
        }},
    {"typeInAnyCase", {"--export", "a.BMP", "--type", "PUMP"},
        [](Request& r) {
            // The type word is matched in any case, so PUMP gives index 1, and .BMP is still read
            // as BMP.
            r = exportTo("a.BMP", ExportFormat::Bmp);
            r.sheet.typeIndex = 1;
        }},
    {"valuesThatLookLikeOptions", {"--export", "--x.bmp", "--name", "--start"},
        [](Request& r) {
            // A value is taken as given even when it starts with --, so --start here is the name
            // and not a second option.
            r = exportTo("--x.bmp", ExportFormat::Bmp);
            r.sheet.nameText = "--start";
        }},
    {"pdfWithItsStockOptions",
        {"--export", "labels.pdf", "--stock", "Avery 5160", "--sheets", "all", "--start-label", "7", "--offset",
            "-10,10", "--count", "30"},
        [](Request& r) {
            // --sheets all leaves the number of sheets empty, and the offset -10,10 splits into X
            // and Y at both ends of their range.
            r = exportTo("labels.pdf", ExportFormat::Pdf);
            r.sheet.params.count = 30;
            r.stock.stock = "Avery 5160";
            r.stock.sheets = std::nullopt;
            r.stock.startLabel = 7;
            r.stock.offsetX = -10;
            r.stock.offsetY = 10;
        }},
    {"pdfWithANumberOfSheets", {"--export", "l.pdf", "--sheets", "3"},
        [](Request& r) {
            r = exportTo("l.pdf", ExportFormat::Pdf);
            r.stock.sheets = 3;
        }},
    {"listStock", {"--list-stock"}, [](Request& r) { r.mode = Mode::ListStock; }},
    {"listEveryFixture", {"--list-fixtures"}, [](Request& r) { r.mode = Mode::ListFixtures; }},
    {"listFixturesMatchingAText", {"--list-fixtures", "mac aura"},
        [](Request& r) {
            // The optional text after --list-fixtures is kept as given, blank included.
            r.mode = Mode::ListFixtures;
            r.fixtureSearch = "mac aura";
        }},
    {"listFixturesTextAfterEquals", {"--list-fixtures=--odd"},
        [](Request& r) {
            // In the --option=value form even text that looks like an option is the search text.
            r.mode = Mode::ListFixtures;
            r.fixtureSearch = "--odd";
        }},
    // An option after it is no text; the user's own definitions stand beside the settings file.
    {"listFixturesThenSettings", {"--list-fixtures", "--settings", "s.ini"},
        [](Request& r) {
            r.mode = Mode::ListFixtures;
            r.settingsFile = "s.ini";
        }},
    {"rdmDiscover", {"--rdm-universe", "0", "--rdm-discover"}, [](Request& r) { r.mode = Mode::RdmDiscover; }},
    // A second daemon beside a user's own, on a port of its own.
    {"rdmDiscoverOnAnotherPort", {"--rdm-universe", "0", "--rdm-discover", "--ola-port", "9110"},
        [](Request& r) {
            // Without --ola-port the request keeps its default port, 9010 by the help text.
            r.mode = Mode::RdmDiscover;
            r.rdm.olaPort = 9110;
        }},
    {"rigWithEveryOutput",
        {"--rig", "show.csv", "--check", "--export", "labels.PDF", "--stock", "Avery 5160", "--start-label", "4",
            "--offset", "1,-1", "--sort", "fixture", "--label-layout", "tile", "--patch-sheet", "patch.pdf",
            "--patch-sheet-types", "--save-rig", "again.csv"},
        [](Request& r) {
            // With --rig, --export goes into rig.labelsPdf and leaves exportFile at its default,
            // while the format still records PDF; --sort fixture and --label-layout tile become
            // the rig's order and layout.
            r.mode = Mode::Rig;
            r.format = ExportFormat::Pdf;
            r.stock.stock = "Avery 5160";
            r.stock.startLabel = 4;
            r.stock.offsetX = 1;
            r.stock.offsetY = -1;
            r.rig = {.file = "show.csv",
                .check = true,
                .labelsPdf = "labels.PDF",
                .patchSheet = "patch.pdf",
                .patchSheetTypes = true,
                .savedRig = "again.csv",
                .order = rig::LabelOrder::FixtureNumber,
                .layout = rig::LabelLayout::Tile};
        }},
    {"rigExportBeforeRig", {"--export", "l.pdf", "--rig", "r.csv"},
        [](Request& r) {
            // The order of --export and --rig makes no difference to the request.
            r.mode = Mode::Rig;
            r.format = ExportFormat::Pdf;
            r.rig.file = "r.csv";
            r.rig.labelsPdf = "l.pdf";
        }},
    {"rigWithSettings", {"--rig=r.csv", "--check", "--settings", "s.ini"},
        [](Request& r) {
            r.mode = Mode::Rig;
            r.rig.file = "r.csv";
            r.rig.check = true;
            r.settingsFile = "s.ini";
        }},
    {"rigCheckOnly", {"--rig=r.csv", "--check"},
        [](Request& r) {
            r.mode = Mode::Rig;
            r.rig.file = "r.csv";
            r.rig.check = true;
        }},
    {"rigAddressedByRdm",
        {"--rig", "r.csv", "--rdm-assign", "--rdm-order", "uids.txt", "--rdm-report", "done.CSV", "--ola-port", "9110",
            "--save-rig", "r.csv"},
        [](Request& r) {
            // --rdm-order still fills rdm.orderFile in rig mode, and --save-rig may name the file
            // --rig reads.
            r.mode = Mode::Rig;
            r.rig.file = "r.csv";
            r.rig.savedRig = "r.csv";
            r.rig.rdmAssign = true;
            r.rig.rdmReport = "done.CSV";
            r.rdm.orderFile = "uids.txt";
            r.rdm.olaPort = 9110;
        }},
    {"rigHighlighted", {"--rig", "r.csv", "--highlight", " 12, 7a ,3", "--ola-port=9110", "--settings", "s.ini"},
        [](Request& r) {
            // --highlight switches the mode to Highlight and splits its list at commas with blanks
            // trimmed, so " 12, 7a ,3" gives 12, 7a and 3; the numbers stay text, so 7a is
            // accepted.
            r.mode = Mode::Highlight;
            r.rig.file = "r.csv";
            r.rig.highlight = {"12", "7a", "3"};
            r.rdm.olaPort = 9110;
            r.settingsFile = "s.ini";
        }},
    {"rdmAssignWithOrderAndSheet",
        {"--rdm-assign", "--rdm-universe", "4294967295", "--rdm-order", "uids.txt", "--start", "100", "--channels",
            "4"},
        [](Request& r) {
            // The universe may be the largest unsigned 32-bit value, and sheet options are allowed
            // with --rdm-assign as well as --export.
            r.mode = Mode::RdmAssign;
            r.rdm.universe = 4294967295u;
            r.rdm.orderFile = "uids.txt";
            r.sheet.params.start = 100;
            r.sheet.params.length = 4;
        }},
};

class AcceptedTest : public ::testing::TestWithParam<AcceptedCase> { };

TEST_P(AcceptedTest, givesTheRequest)
{
    const AcceptedCase& c = GetParam();
    Request expected;
    c.expect(expected);
    const auto parsed = parse(c.arguments);
    // gtest evaluates the streamed message only when the assertion fails, so std::get on the
    // refusal runs only when there is one.
    ASSERT_TRUE(std::holds_alternative<Request>(parsed)) << std::get<cli::Refusal>(parsed).message;
    const Request& got = std::get<Request>(parsed);
    // Comparing field by field makes a failure name the field that differs; this needs == on the
    // sheet, stock, RDM and rig parts.
    EXPECT_EQ(got.mode, expected.mode);
    EXPECT_EQ(got.settingsFile, expected.settingsFile);
    EXPECT_EQ(got.exportFile, expected.exportFile);
    EXPECT_EQ(got.format, expected.format);
    EXPECT_EQ(got.sheet, expected.sheet);
    EXPECT_EQ(got.stock, expected.stock);
    EXPECT_EQ(got.rdm, expected.rdm);
    EXPECT_EQ(got.rig, expected.rig);
    EXPECT_EQ(got.fixtureSearch, expected.fixtureSearch);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, AcceptedTest, ::testing::ValuesIn(kAccepted), [](const auto& info) { return info.param.name; });

struct RefusedCase {
    std::string name;
    std::vector<std::string> arguments;
    std::string message;
};

void PrintTo(const RefusedCase& c, std::ostream* out)
{
    *out << c.name;
}

// Each message names the option and what it takes, and echoes the rejected value inside quotes.
const RefusedCase kRefused[] = {
    {"unknownOption", {"--colour", "red"}, "unknown option \"--colour\""},
    {"singleDash", {"-h"}, "unexpected argument \"-h\""},
    {"looseArgument", {"labels.bmp"}, "unexpected argument \"labels.bmp\""},
    {"missingValue", {"--export"}, "--export needs a value"},
    {"flagWithAValue", {"--export", "a.bmp", "--no-footer=yes"}, "--no-footer takes no value"},
    {"givenTwice", {"--export", "a.bmp", "--start", "2", "--start", "3"}, "--start is given twice"},
    {"startBelow", {"--export", "a.bmp", "--start", "0"}, "--start takes a whole number from 1 to 512, not \"0\""},
    {"startAbove", {"--export", "a.bmp", "--start", "513"}, "--start takes a whole number from 1 to 512, not \"513\""},
    {"startHuge", {"--export", "a.bmp", "--start", "99999999999999999999"},
        "--start takes a whole number from 1 to 512, not \"99999999999999999999\""},
    {"startNotANumber", {"--export", "a.bmp", "--start", "0x19"},
        "--start takes a whole number from 1 to 512, not \"0x19\""},
    {"startWithBlanks", {"--export", "a.bmp", "--start", " 5"},
        "--start takes a whole number from 1 to 512, not \" 5\""},
    {"startEmpty", {"--export", "a.bmp", "--start="}, "--start takes a whole number from 1 to 512, not \"\""},
    {"channelsAbove", {"--export", "a.bmp", "--channels", "33"},
        "--channels takes a whole number from 1 to 32, not \"33\""},
    {"countZero", {"--export", "a.bmp", "--count", "0"}, "--count takes a whole number from 1 to 30, not \"0\""},
    {"countAbove", {"--export", "a.bmp", "--count", "31"}, "--count takes a whole number from 1 to 30, not \"31\""},
    {"firstNegative", {"--export", "a.bmp", "--first", "-1"}, "--first takes a whole number from 0 to 250, not \"-1\""},
    {"firstFraction", {"--export", "a.bmp", "--first", "2.5"},
        "--first takes a whole number from 0 to 250, not \"2.5\""},
    {"rowsAbove", {"--export", "a.bmp", "--rows", "11"}, "--rows takes a whole number from 1 to 10, not \"11\""},
    {"unknownType", {"--export", "a.bmp", "--type", "dimmer"},
        "--type takes spot, pump, valve or none, not \"dimmer\""},
    {"nameTooLong", {"--export", "a.bmp", "--name", "ABCDEFGHI"},
        "--name takes up to 8 characters of UTF-8 text without control characters, not \"ABCDEFGHI\""},
    {"nameTooLongInUtf16",
        {"--export", "a.bmp", "--name",
            "\xF0\x9F\x92\xA1\xF0\x9F\x92\xA1\xF0\x9F\x92\xA1"
            "\xF0\x9F\x92\xA1x"},
        "--name takes up to 8 characters of UTF-8 text without control characters, not \""
        "\xF0\x9F\x92\xA1\xF0\x9F\x92\xA1\xF0\x9F\x92\xA1\xF0\x9F\x92\xA1x\""},
    {"nameNotUtf8", {"--export", "a.bmp", "--name", "Caf\xe9"},
        "--name takes up to 8 characters of UTF-8 text without control characters, not \"Caf\xe9\""},
    {"nameWithALineBreak", {"--export", "a.bmp", "--name", "a\nb"},
        "--name takes up to 8 characters of UTF-8 text without control characters, not \"a\\x0Ab\""},
    {"exportWithoutExtension", {"--export", "labels"},
        "--export takes a file name ending in .bmp, .png or .pdf, not \"labels\""},
    {"exportOtherExtension", {"--export", "labels.jpg"},
        "--export takes a file name ending in .bmp, .png or .pdf, not \"labels.jpg\""},
    {"exportEmpty", {"--export", ""}, "--export takes a file name ending in .bmp, .png or .pdf, not \"\""},
    {"settingsEmpty", {"--settings", ""}, "--settings takes a file name, not \"\""},
    {"sheetOptionWithoutExport", {"--start", "5"}, "--start is used only with --export or --rdm-assign"},
    {"footerWithDiscover", {"--rdm-universe", "1", "--rdm-discover", "--no-footer"},
        "--no-footer is used only with --export or --rdm-assign"},
    {"settingsWithExport", {"--settings", "a.ini", "--export", "a.bmp"},
        "--settings cannot be used with --export: it names the window's settings file"},
    {"twoModes", {"--export", "a.pdf", "--list-stock"}, "--export and --list-stock cannot be used together"},
    {"discoverAndAssign", {"--rdm-universe", "1", "--rdm-discover", "--rdm-assign"},
        "--rdm-discover and --rdm-assign cannot be used together"},
    {"stockWithABmp", {"--export", "a.bmp", "--stock", "Avery 5160"},
        "--stock is used only with --export to a .pdf file"},
    {"sheetsWithoutExport", {"--sheets", "2"}, "--sheets is used only with --export to a .pdf file"},
    {"stockEmpty", {"--export", "a.pdf", "--stock", " "},
        "--stock takes a label stock as \"BRAND PART\", such as \"Avery 5160\", not \" \""},
    {"sheetsZero", {"--export", "a.pdf", "--sheets", "0"}, "--sheets takes a whole number from 1 up or all, not \"0\""},
    {"sheetsWord", {"--export", "a.pdf", "--sheets", "ALL"},
        "--sheets takes a whole number from 1 up or all, not \"ALL\""},
    {"startLabelZero", {"--export", "a.pdf", "--start-label", "0"},
        "--start-label takes a whole number from 1 up, not \"0\""},
    {"offsetOneNumber", {"--export", "a.pdf", "--offset", "1.5"},
        "--offset takes two numbers of millimetres from -10 to 10 as X,Y, such as 1.5,-2, not \"1.5\""},
    {"offsetNotFinite", {"--export", "a.pdf", "--offset", "inf,0"},
        "--offset takes two numbers of millimetres from -10 to 10 as X,Y, such as 1.5,-2, not \"inf,0\""},
    {"offsetBeyondTen", {"--export", "a.pdf", "--offset", "0,-10.5"},
        "--offset takes two numbers of millimetres from -10 to 10 as X,Y, such as 1.5,-2, not \"0,-10.5\""},
    {"offsetThreeNumbers", {"--export", "a.pdf", "--offset", "1,2,3"},
        "--offset takes two numbers of millimetres from -10 to 10 as X,Y, such as 1.5,-2, not \"1,2,3\""},
    {"discoverWithoutUniverse", {"--rdm-discover"}, "--rdm-discover needs --rdm-universe U"},
    {"universeAlone", {"--rdm-universe", "1"}, "--rdm-universe is used only with --rdm-discover, --rdm-assign or --highlight"},
    {"universeNegative", {"--rdm-universe", "-1", "--rdm-discover"},
        "--rdm-universe takes a whole number from 0 to 4294967295, not \"-1\""},
    {"universeAbove", {"--rdm-universe", "4294967296", "--rdm-discover"},
        "--rdm-universe takes a whole number from 0 to 4294967295, not \"4294967296\""},
    {"olaPortZero", {"--rdm-universe", "1", "--rdm-discover", "--ola-port", "0"},
        "--ola-port takes a whole number from 1 to 65535, not \"0\""},
    {"olaPortAbove", {"--rdm-universe", "1", "--rdm-discover", "--ola-port", "65536"},
        "--ola-port takes a whole number from 1 to 65535, not \"65536\""},
    {"olaPortWithExport", {"--export", "a.bmp", "--ola-port", "9010"},
        "--ola-port is used only with --rdm-discover, --rdm-assign or --highlight"},
    {"orderWithDiscover", {"--rdm-universe", "1", "--rdm-discover", "--rdm-order", "u.txt"},
        "--rdm-order is used only with --rdm-assign"},
    {"highlightWithoutRig", {"--highlight", "1"}, "--highlight is used only with --rig"},
    {"highlightEmptyNumber", {"--rig", "r.csv", "--highlight", "1,,2"},
        "--highlight takes fixture numbers separated by commas, such as 1,2,7, not \"1,,2\""},
    {"highlightTrailingComma", {"--rig", "r.csv", "--highlight", "1, "},
        "--highlight takes fixture numbers separated by commas, such as 1,2,7, not \"1, \""},
    {"highlightWithCheck", {"--rig", "r.csv", "--check", "--highlight", "1"},
        "--highlight and --check cannot be used together"},
    {"highlightWithRdmAssign", {"--rig", "r.csv", "--highlight", "1", "--rdm-assign"},
        "--highlight and --rdm-assign cannot be used together"},
    {"rigAlone", {"--rig", "r.csv"}, "--rig needs --check, --export, --patch-sheet, --save-rig, --rdm-assign or --highlight"},
    {"rigWithRdmUniverse", {"--rig", "r.csv", "--rdm-assign", "--rdm-universe", "3"},
        "--rdm-universe is not used with --rig: the rig file gives every fixture's universe"},
    {"rdmReportWithoutRig", {"--rdm-universe", "3", "--rdm-assign", "--rdm-report", "r.csv"},
        "--rdm-report is used only with --rig and --rdm-assign"},
    {"rdmReportWithoutAssign", {"--rig", "r.csv", "--check", "--rdm-report", "r.csv"},
        "--rdm-report is used only with --rig and --rdm-assign"},
    {"rdmReportNotCsv", {"--rig", "r.csv", "--rdm-assign", "--rdm-report", "r.txt"},
        "--rdm-report takes a file name ending in .csv, not \"r.txt\""},
    {"rigOrderWithoutAssign", {"--rig", "r.csv", "--check", "--rdm-order", "u.txt"},
        "--rdm-order is used only with --rdm-assign"},
    {"rigExportNotPdf", {"--rig", "r.csv", "--export", "l.png"},
        "--export with --rig takes a file name ending in .pdf"},
    {"rigWithSheets", {"--rig", "r.csv", "--export", "l.pdf", "--sheets", "2"},
        "--sheets is not used with --rig: a rig has one label per fixture"},
    {"rigStockWithoutExport", {"--rig", "r.csv", "--check", "--stock", "Avery 5160"},
        "--stock is used with --rig only together with --export"},
    {"rigWithSheetOption", {"--rig", "r.csv", "--check", "--start", "5"},
        "--start is not used with --rig: the rig file gives every fixture's values"},
    {"rigSortUnknown", {"--rig", "r.csv", "--export", "l.pdf", "--sort", "name"},
        "--sort takes rig, address or fixture, not \"name\""},
    {"rigLabelLayoutUnknown", {"--rig", "r.csv", "--export", "l.pdf", "--label-layout", "big"},
        "--label-layout takes fill or tile, not \"big\""},
    {"labelLayoutWithoutRig", {"--export", "l.pdf", "--label-layout", "tile"},
        "--label-layout is used only with --rig"},
    {"rigPatchSheetNotPdf", {"--rig", "r.csv", "--patch-sheet", "p.csv"},
        "--patch-sheet takes a file name ending in .pdf, not \"p.csv\""},
    {"patchSheetTypesWithoutPatchSheet", {"--rig", "r.csv", "--check", "--patch-sheet-types"},
        "--patch-sheet-types is used only with --patch-sheet"},
    {"patchSheetTypesWithoutRig", {"--export", "l.pdf", "--patch-sheet-types"},
        "--patch-sheet-types is used only with --rig"},
    {"checkWithoutRig", {"--check"}, "--check is used only with --rig"},
    {"rigWithListStock", {"--rig", "r.csv", "--list-stock"}, "--rig and --list-stock cannot be used together"},
    {"listFixturesWithListStock", {"--list-fixtures", "aura", "--list-stock"},
        "--list-fixtures and --list-stock cannot be used together"},
    {"listFixturesWithTwoTexts", {"--list-fixtures", "mac", "aura"}, "unexpected argument \"aura\""},
    {"stockWithListStock", {"--list-stock", "--stock", "Avery 5160"},
        "--stock is used only with --export to a .pdf file"},
};

// The parser must refuse, and its message must match the case's exactly.
class RefusedTest : public ::testing::TestWithParam<RefusedCase> { };

TEST_P(RefusedTest, namesTheOptionAndWhatItTakes)
{
    const RefusedCase& c = GetParam();
    const auto parsed = parse(c.arguments);
    ASSERT_TRUE(std::holds_alternative<cli::Refusal>(parsed));
    EXPECT_EQ(std::get<cli::Refusal>(parsed).message, c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, RefusedTest, ::testing::ValuesIn(kRefused), [](const auto& info) { return info.param.name; });

// Each piece only has to appear somewhere in the help; their order and line breaks are not
// checked.
TEST(HelpText, namesEveryOptionWithItsRange)
{
    const std::string help = cli::helpText();
    for (const char* shown : {"--help", "--version", "--settings FILE", "--export FILE", "--start S",
             "from 1 to 512 (default 1)", "--channels L", "from 1 to 32 (default 1)", "--count N",
             "from 1 to 30 (default 10)", "--first P", "from 0 to 250 (default 10)", "--rows R",
             "from 1 to 10 (default 10)", "--type TYPE", "spot, pump, valve or none", "--name TEXT",
             "up to 8 characters (default AD)", "--no-footer", "--stock \"BRAND PART\"", "--sheets N|all",
             "--start-label K", "--offset X,Y", "each from -10 to 10", "--list-stock", "--list-fixtures [TEXT]",
             "--rdm-universe U", "--rdm-discover", "--rdm-assign", "--rdm-order FILE", "--ola-port PORT",
             "65535 (default 9010)", "--rig FILE", "--check", "--sort ORDER", "--label-layout LAYOUT",
             "--patch-sheet FILE.pdf", "--patch-sheet-types", "--save-rig FILE.csv", "--rdm-report FILE.csv",
             "--highlight FIXTURE[,FIXTURE...]"})
        EXPECT_NE(help.find(shown), std::string::npos) << shown;
}

// Runs of blanks and line breaks become single blanks, so the sentence is found however the help
// wraps it: "a\n  b" gives "a b".
TEST(HelpText, saysWhatTheRigOptionReads)
{
    // The help's words joined by single blanks, whatever its lines.
    std::string words;
    for (const char c : cli::helpText())
        if (c != ' ' && c != '\n')
            words += c;
        else if (!words.empty() && words.back() != ' ')
            words += ' ';
    EXPECT_NE(words.find("--rig FILE read the rig from FILE: a rig CSV, a console's CSV, a QLC+ workspace, an MVR "
                         "scene or a Vectorworks exchange file"),
        std::string::npos)
        << words;
}

// Lines from "Exit status:" on must fit in 80 columns, and their meanings are checked on the
// joined text.
TEST(HelpText, statesEveryExitCodeInLinesOfEightyColumns)
{
    const std::string help = cli::helpText();
    std::string joined;  // the exit codes' lines, blanks collapsed
    bool exitStatus = false;
    for (std::size_t start = 0; start < help.size();) {
        const std::size_t end = help.find('\n', start);
        const std::string line = help.substr(start, end - start);
        // Once the heading is seen, every later line counts as part of the exit codes.
        exitStatus = exitStatus || line == "Exit status:";
        if (exitStatus) {
            EXPECT_LE(line.size(), 80u) << line;
        }
        // Each exit line joins with one leading blank and runs of blanks collapse, so a meaning
        // wrapped over several lines still matches. The blank before each code keeps " 1" from
        // matching inside a longer number.
        for (const char c : exitStatus ? " " + line : std::string())
            if (c != ' ' || (!joined.empty() && joined.back() != ' '))
                joined += c;
        start = end + 1;
    }
    for (const char* meaning : {" 0 success; for --rdm-assign, every address was set and read back, and with --rig "
                                "every fixture was paired with a device and every request to it verified",
             " 1 a file could not be read or written, no display for the window, a rig that --check found a "
             "problem in, the OLA daemon could not be reached or stopped answering, an RDM address was not "
             "verified, or with --rig --rdm-assign a fixture was not paired or a request to its device not verified",
             " 2 bad arguments: an unknown option, a value out of range or malformed, a label stock the catalogue "
             "does not list, a start label past the page, an order file that cannot be read, or a fixture "
             "--highlight names that the rig does not have once or that has nothing to raise; nothing is written or "
             "sent"})
        EXPECT_NE(joined.find(meaning), std::string::npos) << meaning << "\nin:" << joined;
}

// Rows give a platform name, an X11 display and a Wayland display. With no platform named, either
// display will do; a named platform needs its own display; a list separated by ; tries each name;
// options after a colon are ignored; offscreen and vnc need no display.
TEST(Display, windowOpensOnlyWhereQtFindsADisplay)
{
    const struct {
        const char* name;
        const char* platform;
        const char* display;
        const char* wayland;
        bool has;
    } rows[] = {
        {"nothing set", "", "", "", false},
        {"X11", "", ":0", "", true},
        {"Wayland", "", "", "wayland-0", true},
        {"xcb asked, no X11", "xcb", "", "wayland-0", false},
        {"xcb asked, X11 there", "xcb", ":1", "", true},
        {"wayland asked, no Wayland", "wayland", ":0", "", false},
        {"wayland-egl asked, Wayland there", "wayland-egl", "", "w", true},
        {"list falls back to xcb", "wayland;xcb", ":0", "", true},
        {"list finds neither", "wayland;xcb", "", "", false},
        {"platform with options", "xcb:nograb", ":0", "", true},
        {"offscreen needs no display", "offscreen", "", "", true},
        {"vnc needs no display", "vnc:size=800x600", "", "", true},
    };
    for (const auto& row : rows) {
        // Labels any failure with the row's name, since every row runs in one test.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(cli::hasDisplay(row.platform, row.display, row.wayland), row.has);
    }
}

}  // namespace
