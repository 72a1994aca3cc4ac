/*
 * Checks reading and writing rig files, which are spreadsheet text files with one header and one
 * row per fixture. parseRigFile finds columns by header names and synonyms in any order. It
 * accepts commas or semicolons, a byte order mark and quoted fields, and reads addresses in plain,
 * absolute, dotted or slashed form. It returns the fixtures plus each unreadable row's problem by
 * line. formatRigFile gives an unchanged file back byte for byte, writes a changed field in its
 * row's own notation, and keeps unknown columns and unreadable rows. A rig not read from a file
 * gets fixed columns. Further tests cover disk saves, formula guards and mending kept rows.
 */
#include "rig/rig_file.h"

#include "support/rig_fixture.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace {

using rig::Fixture;

// The fields a test states; the rest as a fixture is made.
struct Expected {
    std::string number;
    std::string name;
    std::string type;
    int universe;
    int address;
    std::optional<int> footprint;
};

// The size is asserted first so the loop never reads past either list, and the trace names the
// fixture that differs.
void expectFixtures(const rig::Rig& read, const std::vector<Expected>& expected)
{
    ASSERT_EQ(read.fixtures.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("fixture " + std::to_string(i));
        const Fixture& f = read.fixtures[i];
        EXPECT_EQ(f.number, expected[i].number);
        EXPECT_EQ(f.name, expected[i].name);
        EXPECT_EQ(f.type, expected[i].type);
        EXPECT_EQ(f.universe, expected[i].universe);
        EXPECT_EQ(f.address, expected[i].address);
        EXPECT_EQ(f.footprint, expected[i].footprint);
    }
}

// Problems are pairs of line and text. PrintTo shows only the case name in failure output instead
// of the bytes.
struct ReadCase {
    const char* name;
    std::string bytes;
    std::vector<Expected> fixtures;
    std::vector<rig::RowProblem> problems;
    friend void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }
};

// The UTF-8 byte order mark.
const std::string kBom = "\xEF\xBB\xBF";

// Without a Universe column, a plain address over 512 is absolute: 557 = 512 + 45 reads as 2.045,
// 513 as 2.001 and 1024 as 2.512, while 512 stays 1.512. With a Universe column, 557 stays as it
// is, and an empty universe is 1. Lines count from 1 at the header and include breaks inside
// quotes. An address of 2.5 disagrees with universe 3. Out-of-range values that can be read are
// kept for later checks. Values too large to read are problems, and 1.99999999999 fails on its
// address part.
const ReadCase kReadCases[] = {
    {"fixedColumns", "Fixture,Name,Type,Universe,Address,Channels\r\n101,Spot,Mac,2,45,16\r\n102,Wash,Aura,1,1,14\r\n",
        {{"101", "Spot", "Mac", 2, 45, 16}, {"102", "Wash", "Aura", 1, 1, 14}}, {}},
    {"synonymsInAnyCaseAndOrder", "dmx,LABEL, univ ,FOOTPRINT,fid\n45,Spot,3,16,7\n", {{"7", "Spot", "", 3, 45, 16}},
        {}},
    {"unitAndChannelsSynonyms", "Unit;Channels;DMX\n12;2;100\n", {{"12", "", "", 1, 100, 2}}, {}},
    {"dottedAndSlashedAddresses", "Name,Address\nA,2.045\nB,2/45\nC,10.1\n",
        {{"", "A", "", 2, 45, std::nullopt}, {"", "B", "", 2, 45, std::nullopt}, {"", "C", "", 10, 1, std::nullopt}},
        {}},
    {"absoluteWithoutUniverseColumn", "Name,Address\nA,557\nB,512\nC,513\nD,1024\n",
        {{"", "A", "", 2, 45, std::nullopt}, {"", "B", "", 1, 512, std::nullopt}, {"", "C", "", 2, 1, std::nullopt},
            {"", "D", "", 2, 512, std::nullopt}},
        {}},
    {"plainAddressWithUniverseColumnIsNotAbsolute", "Universe,Address\n2,557\n,7\n",
        {{"", "", "", 2, 557, std::nullopt}, {"", "", "", 1, 7, std::nullopt}}, {}},
    {"semicolonsAndByteOrderMark", kBom + "Name;Universe;Address\n\"Spot; left\";1;5\n",
        {{"", "Spot; left", "", 1, 5, std::nullopt}}, {}},
    {"quoteInsideAFieldIsText", "Size 12\";Address\n1\";5\n", {{"", "", "", 1, 5, std::nullopt}}, {}},
    {"byteOrderMarkWithCommas", kBom + "Address,Name\n7,X\n", {{"", "X", "", 1, 7, std::nullopt}}, {}},
    {"quotedFieldsWithBreaksAndQuotes", "Name,Address\n\"Two\nlines\",1\n\"Say \"\"hi\"\"\",2\n",
        {{"", "Two\nlines", "", 1, 1, std::nullopt}, {"", "Say \"hi\"", "", 1, 2, std::nullopt}}, {}},
    {"brokenRowsNamedTheOthersKept",
        "Fixture,Universe,Address,Channels\n1,1,1,4\n2,1,x9,4\n3,one,9,4\n4,1,,4\n5,1,13,four\n6,3,2.5,1\n7,1,20,2\n",
        {{"1", "", "", 1, 1, 4}, {"7", "", "", 1, 20, 2}},
        {{3, "address \"x9\" is not a DMX address (45, 2.045 or 2/45)"}, {4, "universe \"one\" is not a number"},
            {5, "no address"}, {6, "channels \"four\" is not a number"}, {7, "universe 3 and address 2.5 disagree"}}},
    {"lineNumbersCountBreaksInsideQuotes", "Name,Address\n\"a\nb\",1\nc,zz\n", {{"", "a\nb", "", 1, 1, std::nullopt}},
        {{4, "address \"zz\" is not a DMX address (45, 2.045 or 2/45)"}}},
    {"unclosedQuote", "Name,Address\nA,1\n\"B,2\n", {{"", "A", "", 1, 1, std::nullopt}},
        {{3, "a quoted field is not closed"}}},
    {"blankLinesSkipped", "\nName,Address\n\nA,1\n\n", {{"", "A", "", 1, 1, std::nullopt}}, {}},
    {"outOfRangeKeptForTheChecks", "Universe,Address,Channels\n0,600,-1\n", {{"", "", "", 0, 600, -1}}, {}},
    {"numbersTooLargeToReadAreOutOfRange",
        "Fixture,Universe,Address,Channels\n1,99999999999,1,1\n2,1,2147483648,1\n3,1,1.99999999999,1\n"
        "4,1,1,-99999999999\n5,1,2147483647,2147483647\n",
        {{"5", "", "", 1, 2147483647, 2147483647}},
        {{2, "universe \"99999999999\" is out of range (1 to 63999)"},
            {3, "address \"2147483648\" is out of range (1 to 512)"},
            {4, "address \"1.99999999999\" is out of range (1 to 512)"},
            {5, "channels \"-99999999999\" is out of range (0 to 512)"}}},
    {"badColour", "Address,Colour\n1,#12345\n2,#A0b1C2\n", {{"", "", "", 1, 2, std::nullopt}},
        {{2, "colour \"#12345\" is not #RRGGBB"}}},
};

class RigFileRead : public testing::TestWithParam<ReadCase> { };

// Each case is read, and its fixtures and problems are compared in full.
TEST_P(RigFileRead, readsFixturesAndNamesBrokenRows)
{
    const ReadCase& row = GetParam();
    const rig::ReadRig read = rig::parseRigFile(row.bytes);
    expectFixtures(read.rig, row.fixtures);
    EXPECT_EQ(read.problems, row.problems);
}

INSTANTIATE_TEST_SUITE_P(Files, RigFileRead, testing::ValuesIn(kReadCases),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST(RigFileRead, colourAndTextColumns)
{
    // Color, Location, UID and Model are read as colour, position, RDM UID and type, and hex
    // digits may be in either case.
    const rig::ReadRig read = rig::parseRigFile("Address,Color,Mode,Location,UID,Model\n1,#A0b1C2,Std,FOH,"
                                                "4C55:00000001,MAC 700\n");
    ASSERT_EQ(read.rig.fixtures.size(), 1u);
    const Fixture& f = read.rig.fixtures[0];
    EXPECT_EQ(f.colour, (types::Rgb{0xA0, 0xB1, 0xC2}));
    EXPECT_EQ(f.mode, "Std");
    EXPECT_EQ(f.position, "FOH");
    EXPECT_EQ(f.rdmUid, "4C55:00000001");
    EXPECT_EQ(f.type, "MAC 700");
}

// A console's channel number is the fixture number only where no other
// column gives one; every column no value comes from is named.
TEST(RigFileRead, channelColumnIsTheFixtureNumberWhereNoneOtherAndUnreadColumnsAreNamed)
{
    struct Case {
        const char* name;
        const char* bytes;
        Expected fixture;
        // The header names of the columns no value is read from, in file order.
        std::vector<std::string> unread;
    };
    // In the console export, Chan is the number, and Device Type, Footprint and Label are the
    // type, channels and name. Beside a Fixture column, Channel is read from nothing. Channels is
    // the footprint, a column with a blank name is not listed, and a second name column stays
    // unread.
    const Case cases[] = {
        {"console patch export", "Chan,Address,Universe,Device Type,Mode,Footprint,Label\n101,45,2,Mac,Std,16,Spot L\n",
            {"101", "Spot L", "Mac", 2, 45, 16}, {}},
        {"Channel beside Fixture", "Channel,Fixture,Address,Notes\n7,12,3,hung\n", {"12", "", "", 1, 3, {}},
            {"Channel", "Notes"}},
        {"Channels is the footprint", "Channels,Address,Gel, \n4,9,L201,\n", {"", "", "", 1, 9, 4}, {"Gel"}},
        {"second name of a column", "Name,Label,Address\nA,B,1\n", {"", "A", "", 1, 1, {}}, {"Label"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const rig::ReadRig read = rig::parseRigFile(c.bytes);
        expectFixtures(read.rig, {c.fixture});
        EXPECT_EQ(read.unreadColumns, c.unread);
        // Unread columns are kept, so each file is written back unchanged.
        EXPECT_EQ(rig::formatRigFile(read.rig), c.bytes);
    }
    EXPECT_EQ(rig::unreadColumnsText({"Notes"}), "Column not read (kept on save): \"Notes\"");
    // One column takes the singular wording and several take the plural; a control character in a
    // name is shown as \xHH.
    EXPECT_EQ(rig::unreadColumnsText({"Chan", "Gel\x1b"}), "Columns not read (kept on save): \"Chan\", \"Gel\\x1B\"");
}

TEST(RigFileRead, refusesAFileWithoutHeaderOrAddressColumn)
{
    // A file without a header, or without an address column, is refused with an exception instead
    // of a list of problems.
    EXPECT_THROW(rig::parseRigFile(""), rig::RigFileError);
    EXPECT_THROW(rig::parseRigFile("\r\n\n"), rig::RigFileError);
    EXPECT_THROW(rig::parseRigFile("Name,Universe\nA,1\n"), rig::RigFileError);
}

// Files read and written again without a change come back byte for byte.
const char* const kRoundTrips[] = {
    "Fixture,Name,Type,Universe,Address,Channels\r\n101,Spot,Mac,2,45,16\r\n",
    "\xEF\xBB\xBF"
    "Name;Notes;Address;Weight\n\"Spot; left\";keep \"this\";2.045;12 kg\nB;;2/45;\n",
    "Unit,Address,Gel\nA1,557,L201\nA2,0009,\n",          // absolute, leading zeros
    "Name,Address,Extra\n  padded  ,\"1\",x,y,z\n",       // quotes, blanks, extra fields
    "\nName,Address\n\nA,1\nbroken,zz\n\"unclosed,3\n",   // blank and unreadable rows
    "Name,Address\rA,1\rB,2",                             // CR line ends, no final line end
    "Address\n1\n",                                       // header only has the address
    "Name,Address,DIP profile\nA,1,9-way 10 ON\nB,2,\n",  // a profile column
};

TEST(RigFileWrite, fileReadAndWrittenWithoutChangeKeepsEveryByte)
{
    for (const char* bytes : kRoundTrips) {
        SCOPED_TRACE(bytes);
        // Reading and then writing must give back the same bytes: notation, separator, line ends,
        // quoting, and blank and broken rows.
        EXPECT_EQ(rig::formatRigFile(rig::parseRigFile(bytes).rig), bytes);
    }
}

TEST(RigFileWrite, changedFieldIsRewrittenInTheRowsNotation)
{
    const std::string bytes = "Name,Notes,Address\nA,keep \"q\",2.045\nB,x,557\n\"C, c\",y,1\n";
    rig::Rig rig = rig::parseRigFile(bytes).rig;
    rig.fixtures[0].address = 46;
    rig.fixtures[1].universe = 3;
    rig.fixtures[2].name = "C";
    // 2.045 moved to 46 stays dotted as 2.046, and the absolute 557 in universe 3 becomes (3 - 1)
    // * 512 + 45 = 1069. "C" needs no quotes, so the old quoting is dropped, while Notes stay as
    // read.
    EXPECT_EQ(rig::formatRigFile(rig), "Name,Notes,Address\nA,keep \"q\",2.046\nB,x,1069\nC,y,1\n");
}

TEST(RigFileWrite, universeColumnWithDottedAddressFollowsTheUniverse)
{
    rig::Rig rig = rig::parseRigFile("Universe,Address\n,2.045\n2,45\n").rig;
    rig.fixtures[0].universe = 3;
    rig.fixtures[1].universe = 3;
    // The empty universe cell is filled and the dotted address takes the new universe. The plain
    // 45 keeps its notation beside the new 3.
    EXPECT_EQ(rig::formatRigFile(rig), "Universe,Address\n3,3.045\n3,45\n");
}

TEST(RigFileWrite, reorderedRemovedAndAddedRowsKeepUnknownColumns)
{
    rig::Rig rig = rig::parseRigFile("Gel;Address;Notes\nL201;1;front\nL202;2;back\nL203;3;side\n").rig;
    std::swap(rig.fixtures[0], rig.fixtures[2]);
    rig.fixtures.erase(rig.fixtures.begin() + 1);
    Fixture added;
    added.address = 9;
    added.name = "New; one";
    rig.fixtures.push_back(added);
    // The added fixture's name needs a column the file lacks: it goes at the end.
    EXPECT_EQ(rig::formatRigFile(rig), "Gel;Address;Notes;Name\nL203;3;side;\nL201;1;front;\n;1.009;;\"New; one\"\n");
}

TEST(RigFileWrite, rowAfterALoneCarriageReturnKeepsItsBlankLine)
{
    // Removing 2 puts the lone CR after 1 before the blank line's LF.
    rig::Rig rig = rig::parseRigFile("Address\r1\r2\n\n").rig;
    ASSERT_EQ(rig.fixtures.size(), 2u);
    rig.fixtures.erase(rig.fixtures.begin() + 1);
    const std::string written = rig::formatRigFile(rig);
    const rig::ReadRig again = rig::parseRigFile(written);
    EXPECT_EQ(again.rig.fixtures.size(), 1u);
    // The number of kept rows must not change, so the blank line stays a line of its own after the
    // lone CR.
    EXPECT_EQ(again.rig.file.keptRows.size(), rig.file.keptRows.size()) << written;
}

TEST(RigFileWrite, rigFromElsewhereHasTheFixedColumns)
{
    rig::Rig rig;
    Fixture spot;
    spot.number = "12";
    spot.name = "Spot, left";
    spot.type = "Mac";
    spot.universe = 2;
    spot.address = 45;
    spot.footprint = 16;
    spot.mode = "Ext";
    spot.position = "FOH";
    spot.colour = types::Rgb{96, 0, 0};
    spot.rdmUid = "4C55:00000001";
    // A default Fixture is written as universe 1 and address 1, with every other cell empty.
    rig.fixtures = {spot, Fixture{}};
    const std::string written = rig::formatRigFile(rig);
    // A rig built in code gets the fixed columns in this order, with commas and CRLF ends, and
    // colour 96, 0, 0 is written as #600000.
    EXPECT_EQ(written,
        "Fixture,Name,Type,Universe,Address,Channels,Mode,Position,Colour,RDM UID\r\n"
        "12,\"Spot, left\",Mac,2,45,16,Ext,FOH,#600000,4C55:00000001\r\n"
        ",,,1,1,,,,,\r\n");
    const rig::Rig again = rig::parseRigFile(written).rig;
    ASSERT_EQ(again.fixtures.size(), 2u);
    EXPECT_EQ(again.fixtures[0].colour, spot.colour);
    EXPECT_EQ(again.fixtures[0].name, spot.name);
    EXPECT_EQ(again.fixtures[0].rdmUid, spot.rdmUid);
    EXPECT_EQ(rig::formatRigFile(again), written);
}

TEST(RigFileWrite, profileAndMakerColumnsAreWrittenWhereAFixtureHasOne)
{
    // Each row sets one text field through a member pointer so profile and maker share the loop. A
    // null bytes means a rig made in code.
    struct Row {
        const char* name;
        std::string Fixture::*field;  // set to value on the first fixture
        const char* value;
        const char* bytes;
        const char* written;
    };
    const Row rows[] = {
        {"no profile column", &Fixture::profile, "9-way 10 ON", "Name,Address\nA,1\nB,2\n",
            "Name,Address,Profile\nA,1,9-way 10 ON\nB,2,\n"},
        {"a profile column of another name", &Fixture::profile, "9-way 10 ON", "Switch profile;Address\n;1\nX;2\n",
            "Switch profile;Address\n9-way 10 ON;1\nX;2\n"},
        {"fixed columns with a profile", &Fixture::profile, "9-way 10 ON", nullptr,
            "Fixture,Name,Type,Universe,Address,Channels,Mode,Position,Colour,RDM UID,Profile\r\n"
            ",,,1,1,,,,,,9-way 10 ON\r\n"},
        {"no maker column", &Fixture::maker, "Acme", "Type,Address\nBeam 7,1\n", "Type,Address,Maker\nBeam 7,1,Acme\n"},
        {"a maker column of another name", &Fixture::maker, "Acme", "Manufacturer;Model;Address\n;Beam 7;1\n",
            "Manufacturer;Model;Address\nAcme;Beam 7;1\n"},
        {"fixed columns with a maker", &Fixture::maker, "Acme", nullptr,
            "Fixture,Name,Type,Universe,Address,Channels,Mode,Position,Colour,RDM UID,Maker\r\n"
            ",,,1,1,,,,,,Acme\r\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // With no bytes, the rig holds one default fixture and nothing read from a file, so fixed
        // columns are written.
        rig::Rig rig = row.bytes ? rig::parseRigFile(row.bytes).rig : rig::Rig{{Fixture{}}, {}, {}};
        rig.fixtures[0].*row.field = row.value;
        const std::string written = rig::formatRigFile(rig);
        // A Profile or Maker column is appended only when a fixture has a value and the file has
        // no such column. A column of another name with the same meaning, such as Switch profile
        // or Manufacturer, is filled instead.
        EXPECT_EQ(written, row.written);
        EXPECT_EQ(rig::parseRigFile(written).rig.fixtures[0].*row.field, row.value);
    }
}

TEST(RigFileDisk, writesAtomicallyAndReadsBack)
{
    tests::TempDir dir;
    const std::filesystem::path path = dir.path() / "show.csv";
    const std::string bytes = "Name,Address,Gel\nA,1,L201\n";
    // writeRigFile writes the formatted bytes, which read back as the same rig.
    rig::writeRigFile(path, rig::parseRigFile(bytes).rig);
    EXPECT_EQ(tests::readFile(path), bytes);
    EXPECT_EQ(rig::parseRigFile(tests::readFile(path)).rig.fixtures.size(), 1u);
}

TEST(RigFileDisk, failedSaveNamesTheFileAndLeavesNothing)
{
    tests::TempDir dir;
    // The folder does not exist, so the save must fail with the path and the system's error text,
    // and no file may appear at the target.
    const std::filesystem::path target = dir.path() / "missing" / "show.csv";
    try {
        rig::writeRigFile(target, rig::Rig{});
        FAIL() << "no error";
    } catch (const rig::RigFileError& error) {
        EXPECT_EQ(std::string(error.what()),
            "Cannot save the rig file \"" + target.string() + "\". No such file or directory");
    }
    EXPECT_FALSE(std::filesystem::exists(target));
}

TEST(RigFileText, rowProblemNamesItsLine)
{
    // The line number is shown as "Line N: " before the text.
    EXPECT_EQ(rig::rowProblemText({7, "no address"}), "Line 7: no address");
}

}  // namespace

namespace {

// A text that a spreadsheet would take for a formula goes into a new rig file
// after a "'", and comes back without it; the rows below were worked out by
// hand from the rule: a guard before = + - @ (and before a "'" that would
// otherwise be read off).
TEST(RigFileCells, textsAreGuardedAgainstFormulasAndReadBackWhole)
{
    const struct {
        const char* name;
        std::string text;
        std::string cell;  // the Name cell as written
    } rows[] = {
        {"a formula", "=HYPERLINK(1)", "'=HYPERLINK(1)"},
        {"a plus", "+49 Spot", "'+49 Spot"},
        {"a minus alone", "-", "'-"},
        {"an at sign", "@SUM(A1)", "'@SUM(A1)"},
        {"a guard of its own", "'=x", "''=x"},
        {"a quote before a letter", "'plain", "'plain"},
        {"plain text", "Spot 1", "Spot 1"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        rig::Rig made;
        made.fixtures.push_back(tests::makeFixture("1", 1, 1, 1, row.text, row.text));
        const std::string written = rig::formatRigFile(made);
        // The first "\r\n" ends the header, so what follows is the fixture's row.
        const std::string firstRow = written.substr(written.find("\r\n") + 2);
        // Number 1, then Name and Type both guarded, then universe, address and channels 1, then
        // empty Mode, Position, Colour and RDM UID.
        EXPECT_EQ(firstRow, "1," + row.cell + "," + row.cell + ",1,1,1,,,,\r\n");
        const rig::Rig read = rig::parseRigFile(written).rig;
        ASSERT_EQ(read.fixtures.size(), 1u);
        // Reading drops the guard again.
        EXPECT_EQ(read.fixtures[0].name, row.text);
        EXPECT_EQ(read.fixtures[0].type, row.text);
    }
}

// Cells read from a rig file go back as they stood, guarded or not, also in a
// row whose other fields changed.
TEST(RigFileCells, cellsReadFromARigFileAreWrittenBackAsRead)
{
    // "=SUM(1)" was not guarded in the file and is written back without a guard. "'=SUM(2)" reads
    // as "=SUM(2)" yet keeps its guard on writing, even after the address of each row changes.
    const std::string bytes = "Name,Address\n=SUM(1),1\n'=SUM(2),2\n";
    rig::Rig read = rig::parseRigFile(bytes).rig;
    ASSERT_EQ(read.fixtures.size(), 2u);
    EXPECT_EQ(read.fixtures[0].name, "=SUM(1)");
    EXPECT_EQ(read.fixtures[1].name, "=SUM(2)");
    EXPECT_EQ(rig::formatRigFile(read), bytes);
    read.fixtures[0].address = 5;
    read.fixtures[1].address = 6;
    EXPECT_EQ(rig::formatRigFile(read), "Name,Address\n=SUM(1),5\n'=SUM(2),6\n");
}

}  // namespace

namespace {

// The last row of each file cannot be read; one field of it is set and the
// row read again. The rows expected were written by hand.
TEST(RigFileKeptRows, anUnreadRowIsMendedFieldByFieldAsTheFileWouldHoldIt)
{
    // The short row B gains empty cells up to its Address column. "=1, 2" is guarded and, since it
    // holds a comma, quoted. An unclosed quote shows the rest of the file, "2\n", as its field. A
    // column the header lacks shows empty and changes nothing.
    const struct {
        const char* name;
        std::string bytes;
        rig::Column column;
        std::string typed;
        std::string shownBefore;  // keptRowField of column before the edit
        std::string row;          // the row after the edit: the fixture's or the kept one's
        std::string why;          // empty where the row now holds a fixture
    } rows[] = {
        {"address mended", "Name;Address;Gel\nA;1;x\nB;zz;R02\n", rig::Column::Address, "7", "zz", "B;7;R02\n", ""},
        {"universe column follows a dotted address", "Name,Universe,Address\nB,1,zz\r\n", rig::Column::Address,
            "2.045", "zz", "B,2,2.045\r\n", ""},
        {"short row grows to the field", "Name,Gel,Address\nB\n", rig::Column::Address, "9", "", "B,,9\n", ""},
        {"text guarded and quoted, still no address", "Name,Address,Gel\n\"old\",,keep\n", rig::Column::Name,
            "=1, 2", "old", "\"'=1, 2\",,keep\n", "no address"},
        {"unclosed quote replaced", "Name,Address\nA,1\nB,\"2\n", rig::Column::Address, "2", "2\n", "B,2", ""},
        {"a column the header lacks changes nothing", "Name,Address\nB,zz\n", rig::Column::Universe, "2", "",
            "B,zz\n", "address \"zz\" is not a DMX address (45, 2.045 or 2/45)"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const rig::ReadRig read = rig::parseRigFile(row.bytes);
        ASSERT_FALSE(read.rig.file.keptRows.empty());
        const rig::KeptRow& kept = read.rig.file.keptRows.back();
        ASSERT_FALSE(kept.why.empty());
        // The last kept row must carry a reason and be the row of the last problem.
        EXPECT_EQ(kept.line, read.problems.back().line);
        EXPECT_EQ(rig::keptRowField(read.rig.file, kept, row.column), row.shownBefore);

        // mendKeptRow returns either a kept row that still cannot be read or, when the edit makes
        // the row readable, a fixture.
        const auto mended = rig::mendKeptRow(read.rig.file, kept, row.column, row.typed);
        if (const auto* still = std::get_if<rig::KeptRow>(&mended)) {
            EXPECT_EQ(still->text, row.row);
            EXPECT_EQ(still->why, row.why);
            // The mended kept row stays at its line and its place among the fixtures.
            EXPECT_EQ(std::pair(still->line, still->beforeFixture), std::pair(kept.line, kept.beforeFixture));
            // The edited field shows the typed text only where the file has that column.
            EXPECT_EQ(rig::keptRowField(read.rig.file, *still, row.column),
                rig::fileHasColumn(read.rig.file, row.column) ? row.typed : "");
        } else {
            EXPECT_EQ(row.why, "");
            // The fixture carries the mended row's text; for the unclosed quote it is "B,2", with
            // no line end.
            EXPECT_EQ(std::get<rig::Fixture>(mended).fileRow, row.row);
        }
    }
}

}  // namespace
