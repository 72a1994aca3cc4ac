#include "picture/label_pages.h"
#include "picture/patch_sheet.h"
#include "picture/rig_label_job.h"
#include "rig/rig_view.h"

#include "stock/catalogue.h"
#include "support/label_sheet_reading.h"
#include "support/temp_dir.h"

#include "support/rig_fixture.h"
#include <QImage>

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <sstream>

// A rig's labels and its patch sheet as PDF, read back through poppler.

namespace {

using tests::kPixelsPerPoint;

rig::Fixture fixture(std::string number, std::string name, std::string type, int universe, int address, int footprint)
{
    return tests::makeFixture(std::move(number), universe, address, footprint, std::move(name), std::move(type));
}

// Each type's colour by its name: FNV-1a of the name in lower case, modulo 8,
// picks one of the colours after the sheet's four (worked out apart from the program).
const types::Rgb kMac{160, 80, 0};     // 3970106408 % 8 = 0
const types::Rgb kAura{160, 0, 72};    // 2016440350 % 8 = 6
const types::Rgb kDimmer{112, 96, 0};  // 794270539 % 8 = 3
const types::Rgb kSensor{112, 96, 0};  // 2209756795 % 8 = 3

rig::Rig mixedRig()
{
    rig::Rig rig;
    rig.fixtures = {
        fixture("12", "Spot", "Mac", 2, 45, 16), fixture("7", "Wash", "Aura", 1, 512, 1),
        fixture("3", "", "Dimmer", 1, 1, 12), fixture("4", "Pump", "Mac", 1, 10, 4),  // shares 10 .. 12 with the dimmer
        fixture("9", "", "Sensor", 1, 100, 0),  // no channels, but an address: it takes it, and has a label
    };
    return rig;
}

bool near(QRgb p, types::Rgb c, int tolerance = 12)
{
    return std::abs(qRed(p) - c.red) <= tolerance && std::abs(qGreen(p) - c.green) <= tolerance
        && std::abs(qBlue(p) - c.blue) <= tolerance;
}

QRgb pixelAtPoints(const QImage& page, double x, double y)
{
    return page.pixel(static_cast<int>(x * kPixelsPerPoint), static_cast<int>(y * kPixelsPerPoint));
}

TEST(RigLabelPages, everyFixtureWithAnAddressHasItsLabelColourSwitchesAndCaption)
{
    const stock::Catalogue catalogue = stock::loadCatalogue();
    const stock::LabelStock* avery = stock::findStock(catalogue, "Avery 5160");
    ASSERT_NE(avery, nullptr);
    const rig::Rig rig = mixedRig();
    const picture::TileJob job = picture::rigLabelJob(rig, rig::viewFixtures(rig), rig::LabelOrder::Address, *avery,
        {.sheets = 1, .startLabel = 3}, rig::LabelLayout::Tile);
    tests::TempDir dir;
    const std::filesystem::path pdf = dir.path() / "rig.pdf";
    picture::writeTilesPdf(pdf, job);
    const tests::RenderedPdf rendered = tests::readPdf(pdf, true);
    ASSERT_EQ(tests::pdfPageCount(rendered.info), 1);
    ASSERT_EQ(rendered.pages.size(), 1u);

    struct Label {
        const char* caption;
        int address;
        types::Rgb colour;
    };
    const Label expected[] = {
        {"ADR=1.001 Dimmer 003", 1, kDimmer},
        {"ADR=1.010 Pump 004", 10, kMac},
        {"ADR=1.100 Sensor 009", 100, kSensor},
        {"ADR=1.512 Wash 007", 512, kAura},
        {"ADR=2.045 Spot 012", 45, kMac},
    };
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].caption);
        const QRectF tile = tests::expectedTile(tests::kAvery5160, static_cast<int>(i) + 2);
        EXPECT_NE(rendered.text.find(expected[i].caption), std::string::npos) << rendered.text;
        EXPECT_EQ(tests::readKnobs(rendered.pages[0], tile), expected[i].address);
        const double unit = tile.width() / 150;
        EXPECT_TRUE(near(
            pixelAtPoints(rendered.pages[0], tile.left() + 146 * unit, tile.top() + 8 * unit), expected[i].colour));
    }
    // The first two cells stay free.
    const QRectF free = tests::expectedTile(tests::kAvery5160, 1);
    EXPECT_EQ(pixelAtPoints(rendered.pages[0], free.center().x(), free.center().y()), qRgb(255, 255, 255));
}

// Dark pixels within a rectangle of a tile's 150 x 55 units.
int darkPixels(const QImage& page, const QRectF& tile, const QRectF& units)
{
    const double unit = tile.width() / 150;
    int dark = 0;
    for (double v = units.top(); v < units.bottom(); v += 0.25)
        for (double u = units.left(); u < units.right(); u += 0.25) {
            const QRgb p = pixelAtPoints(page, tile.left() + u * unit, tile.top() + v * unit);
            dark += qRed(p) < 80 && qGreen(p) < 80 && qBlue(p) < 80 ? 1 : 0;
        }
    return dark;
}

rig::Fixture profiled(std::string number, int address, std::string profile, std::string mode = {})
{
    rig::Fixture f = fixture(std::move(number), "F" + number, "", 1, address, 1);
    f.profile = std::move(profile);
    f.mode = std::move(mode);
    return f;
}

TEST(RigLabelPages, eachTileDrawsItsProfilesSwitchesAndNoSettingWhereTheProfileCannotShowTheAddress)
{
    const stock::Catalogue catalogue = stock::loadCatalogue();
    const stock::LabelStock* avery = stock::findStock(catalogue, "Avery 5160");
    ASSERT_NE(avery, nullptr);
    rig::Rig rig;
    rig.fixtures = {profiled("1", 5, "9-way 10 ON"), profiled("2", 512, "9-way 10 on"), profiled("3", 3, "")};
    tests::TempDir dir;
    const std::filesystem::path pdf = dir.path() / "rig.pdf";
    picture::writeTilesPdf(pdf,
        picture::rigLabelJob(rig, rig::viewFixtures(rig), rig::LabelOrder::Rig, *avery, {.sheets = 1},
            rig::LabelLayout::Tile));
    const tests::RenderedPdf rendered = tests::readPdf(pdf, true);
    ASSERT_EQ(rendered.pages.size(), 1u);
    const QImage& page = rendered.pages[0];

    // A knob fills its rectangle; a hatched slot's lines leave most of it light.
    const auto knobAt = [&](const QRectF& tile, int j, bool on) {
        const double top = on ? 29 : 17;
        return darkPixels(page, tile, QRectF(12 * j + 1.5, top + 0.5, 4, 3)) >= 0.9 * 16 * 12;
    };
    // Between the OFF and the ON knob, where only a hatched slot is dark.
    const auto hatched
        = [&](const QRectF& tile, int j) { return darkPixels(page, tile, QRectF(12 * j + 0.5, 22, 6, 6)) > 0; };
    struct Tile {
        const char* name;
        int address;    // what switches 1 to 9 show
        bool tenOn;     // switch 10's knob at its ON end
        bool tenFixed;  // switch 10 hatched
    };
    const Tile tiles[] = {
        {"9-way, switch 10 fixed ON", 5, true, true},
        {"10-way", 3, false, false},
    };
    for (int t = 0; t < 2; ++t) {
        const Tile& want = tiles[t];
        SCOPED_TRACE(want.name);
        const QRectF tile = tests::expectedTile(tests::kAvery5160, t == 0 ? 0 : 2);
        EXPECT_EQ(knobAt(tile, 1, true), want.tenOn);
        EXPECT_EQ(knobAt(tile, 1, false), !want.tenOn);
        EXPECT_EQ(hatched(tile, 1), want.tenFixed);
        for (int j = 2; j <= 10; ++j) {
            const bool on = ((want.address >> (10 - j)) & 1) != 0;
            EXPECT_TRUE(knobAt(tile, j, on) && !knobAt(tile, j, !on)) << "slot " << j;
            EXPECT_FALSE(hatched(tile, j)) << "slot " << j;
        }
    }
    // The tile of an address its profile cannot show has no knob in any slot.
    const QRectF refused = tests::expectedTile(tests::kAvery5160, 1);
    for (int j = 1; j <= 10; ++j)
        EXPECT_EQ(darkPixels(page, refused, QRectF(12 * j + 1.5, 17.5, 4, 15)), 0) << "slot " << j;
}

const picture::PatchSheetTitle kTitle{.title = "show.csv", .date = QDate(2026, 12, 17)};

// The text poppler finds within a rectangle of page 1, in points.
std::string textWithin(const std::filesystem::path& pdf, const QRectF& area)
{
    const QRect box = area.toAlignedRect();
    return tests::runCommand("pdftotext -f 1 -l 1 -x " + std::to_string(box.x()) + " -y " + std::to_string(box.y())
        + " -W " + std::to_string(box.width()) + " -H " + std::to_string(box.height()) + " -layout '" + pdf.string()
        + "' -")
        .output;
}

std::string withoutBlanks(std::string text)
{
    std::erase_if(text, [](char c) { return c == ' ' || c == '\n' || c == '\f'; });
    return text;
}

std::string wordsOf(const std::string& text)
{
    std::string words = std::regex_replace(text, std::regex("[ \n\f]+"), " ");
    return std::regex_replace(words, std::regex("^ | $"), "");
}

const std::string kEllipsis = "\xE2\x80\xA6";

// Labels that fill the label, read back: Avery 5160's labels are 189 x 72 pt
// with a 4.5 pt margin, so each label's room is 180 x 63 pt (H = 63) at
// (11.25 + 4.5 + 200.25 column, 36 + 4.5 + 72 row). By the layout's rules
// the content starts 0.12 H + 0.05 H = 10.71 pt right of the room's left;
// the top line takes 0.32 H, the switches 0.35 H to 0.69 H (the slots under
// the numbers' 30 %: from 28.48 pt, 14.99 pt tall), the name 0.72 H to H.
// Ten switches are capped at a pitch of the slots' height.
TEST(RigLabelPages, fillTheLabelPrintsEveryNumberWholeShortensNamesOnlyWithAnEllipsisAndDrawsTheSwitches)
{
    const stock::Catalogue catalogue = stock::loadCatalogue();
    const stock::LabelStock* avery = stock::findStock(catalogue, "Avery 5160");
    ASSERT_NE(avery, nullptr);
    std::string endless;
    for (int i = 1; i <= 12; ++i)
        endless += "Stairville Led Par Group " + std::to_string(i) + " ";
    rig::Rig rig;
    rig.fixtures = {fixture("101", "Moving Head Stage Left", "Mac", 2, 45, 16),
        fixture("FOH-LEFT-0042-SPARE", "Fog", "Fogger", 1, 500, 2), fixture("7", endless, "Par", 1, 1, 7),
        profiled("12", 5, "9-way 10 ON")};
    rig.fixtures[3].type = "Dimmer";
    rig.fixtures[3].name.clear();
    tests::TempDir dir;
    const std::filesystem::path pdf = dir.path() / "rig.pdf";
    const picture::TileJob job = picture::rigLabelJob(rig, rig::viewFixtures(rig), rig::LabelOrder::Rig, *avery, {.sheets = 1});
    picture::writeTilesPdf(pdf, job);
    EXPECT_EQ(picture::shortenedNames(job), std::vector<std::size_t>{2});
    const tests::RenderedPdf rendered = tests::readPdf(pdf, true);
    ASSERT_EQ(rendered.pages.size(), 1u);
    const QImage& page = rendered.pages[0];

    struct Label {
        const char* address;
        const char* number;
        std::string name;
        bool shortened;
        std::optional<int> switches;  // what switches 1 to 9 show, where the test reads them
        bool tenFixedOn;
    };
    const Label labels[] = {
        {"2.045", "101", "Moving Head Stage Left", false, 45, false},
        {"1.500", "FOH-LEFT-0042-SPARE", "Fog", false, {}, false},
        {"1.001", "7", endless, true, {}, false},
        {"1.005", "12", "Dimmer", false, 5, true},
    };
    for (int cell = 0; cell < 4; ++cell) {
        const Label& want = labels[cell];
        SCOPED_TRACE(want.number);
        const QRectF room(11.25 + 4.5, 36 + 4.5 + 72 * cell, 180, 63);
        const double left = room.left() + 10.71;
        const std::string top = withoutBlanks(textWithin(pdf, QRectF(left, room.top(), 170, 0.32 * 63)));
        EXPECT_EQ(top, std::string(want.address) + want.number);
        const std::string name = wordsOf(textWithin(pdf, QRectF(left, room.top() + 0.72 * 63, 170, 0.28 * 63)));
        if (want.shortened) {
            ASSERT_TRUE(name.ends_with(kEllipsis)) << name;
            const std::string kept = name.substr(0, name.size() - kEllipsis.size());
            EXPECT_GT(kept.size(), 40u) << "two lines at least";
            EXPECT_TRUE(want.name.starts_with(kept)) << name;
        } else {
            EXPECT_EQ(name, want.name);
        }

        // Black on white right of the colour band: nothing else in colour.
        int coloured = 0;
        for (double y = room.top(); y < room.bottom(); y += 0.5)
            for (double x = room.left() + 8; x < room.right(); x += 0.5) {
                const QRgb p = pixelAtPoints(page, x, y);
                coloured += std::abs(qRed(p) - qGreen(p)) > 12 || std::abs(qGreen(p) - qBlue(p)) > 12 ? 1 : 0;
            }
        EXPECT_EQ(coloured, 0);

        if (!want.switches)
            continue;
        const double slotTop = room.top() + 0.35 * 63 + 0.3 * 0.34 * 63;
        const double slotHeight = 0.7 * 0.34 * 63;
        const auto darkShare = [&](int j, double at) {
            const double x = left + (j - 0.5) * slotHeight;
            int dark = 0, all = 0;
            for (double v = -1.5; v <= 1.5; v += 0.25)
                for (double u = -1.5; u <= 1.5; u += 0.25, ++all) {
                    const QRgb p = pixelAtPoints(page, x + u, slotTop + at * slotHeight + v);
                    dark += qGray(p) < 100 ? 1 : 0;
                }
            return static_cast<double>(dark) / all;
        };
        const auto knobOn = [&](int j) { return darkShare(j, 0.73) > 0.9; };
        const auto knobOff = [&](int j) { return darkShare(j, 0.27) > 0.9; };
        for (int j = 2; j <= 10; ++j) {
            const bool on = ((*want.switches >> (10 - j)) & 1) != 0;
            EXPECT_EQ(knobOn(j), on) << "slot " << j;
            EXPECT_EQ(knobOff(j), !on) << "slot " << j;
        }
        // Slot 1 is switch 10: free on a 10-way label set to 45 (512 is not
        // in it), fixed ON and hatched on the 9-way one.
        EXPECT_EQ(knobOn(1), want.tenFixedOn);
        EXPECT_EQ(knobOff(1), !want.tenFixedOn);
        const double hatch = darkShare(1, 0.27);
        if (want.tenFixedOn) {
            EXPECT_TRUE(hatch > 0.05 && hatch < 0.7) << hatch;
        }
    }
    // The band in the type's colour: the moving head's Mac is the rig's first type.
    EXPECT_TRUE(near(pixelAtPoints(page, 11.25 + 4.5 + 3.5, 36 + 4.5 + 30), kMac));
}

std::vector<std::string> pagesOf(const std::string& text)
{
    std::vector<std::string> pages;
    std::stringstream in(text);
    for (std::string page; std::getline(in, page, '\f');)
        pages.push_back(page);
    return pages;
}

bool hasLine(const std::string& page, const std::string& pattern)
{
    return std::regex_search(page, std::regex("(^|\n) ?" + pattern + " ?(\n|$)"));
}

// Red pixels within the box of the first word `word` pdftotext -bbox finds on page 1.
int redPixelsOfWord(const std::filesystem::path& pdf, const QImage& page, const std::string& word)
{
    const std::string boxes = tests::runCommand("pdftotext -f 1 -l 1 -bbox '" + pdf.string() + "' -").output;
    std::smatch match;
    const std::regex wordBox(
        "xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">" + word + "</word>");
    if (!std::regex_search(boxes, match, wordBox))
        return -1;
    const QRectF box(
        QPointF(std::stod(match[1]), std::stod(match[2])), QPointF(std::stod(match[3]), std::stod(match[4])));
    int red = 0;
    for (double y = box.top(); y < box.bottom(); y += 1 / kPixelsPerPoint)
        for (double x = box.left(); x < box.right(); x += 1 / kPixelsPerPoint) {
            const QRgb p = pixelAtPoints(page, x, y);
            red += qRed(p) > 120 && qGreen(p) < 90 && qBlue(p) < 90 ? 1 : 0;
        }
    return red;
}

void writePatchSheet(const std::filesystem::path& pdf, const rig::Rig& rig, picture::PatchPaper paper)
{
    picture::writePatchSheetPdf(pdf, rig, rig::viewRig(rig), paper, kTitle);
}

TEST(PatchSheet, rowsUnderTheirUniverseProblemsInRedAndTheChannelBar)
{
    tests::TempDir dir;
    const std::filesystem::path pdf = dir.path() / "patch.pdf";
    writePatchSheet(pdf, mixedRig(), picture::PatchPaper::A4);
    const tests::RenderedPdf rendered = tests::readPdf(pdf, true);
    EXPECT_TRUE(std::regex_search(rendered.info, std::regex("Page size:\\s+595 x 842 pts"))) << rendered.info;
    // Both universes fit on one page: the second follows the first.
    ASSERT_EQ(tests::pdfPageCount(rendered.info), 1);

    const std::vector<std::string> pages = pagesOf(rendered.text);
    ASSERT_GE(pages.size(), 1u);
    const std::string& page = pages[0];
    for (const char* head : {"show.csv", "2026-12-17", "page 1 of 1", "Universes 1 and 2"})
        EXPECT_NE(page.find(head), std::string::npos) << head << '\n' << page;
    const std::size_t second = page.find("Universe 2 ");
    ASSERT_NE(second, std::string::npos) << page;
    const std::string one = page.substr(0, second);
    const std::string two = page.substr(second);
    EXPECT_NE(one.find("Universe 1 "), std::string::npos);
    EXPECT_NE(one.find("4 fixtures, 15 of 512 channels taken"), std::string::npos) << one;
    EXPECT_NE(two.find("1 fixture, 16 of 512 channels taken"), std::string::npos) << two;
    // Address, last channel, number, name, type, mode, channels, position, switches ON.
    EXPECT_TRUE(hasLine(one, "001 012 3 Dimmer 12 1")) << one;
    EXPECT_TRUE(hasLine(one, "010 013 4 Pump Mac 4 2 4")) << one;
    EXPECT_TRUE(hasLine(one, "100 100 9 Sensor 0 3 6 7")) << one;
    EXPECT_TRUE(hasLine(one, "512 512 7 Wash Aura 1 10")) << one;
    EXPECT_TRUE(hasLine(two, "045 060 12 Spot Mac 16 1 3 4 6")) << two;
    EXPECT_EQ(one.find("Spot"), std::string::npos);
    EXPECT_EQ(two.find("Dimmer"), std::string::npos);
    // Rows by address: the dimmer before the pump before the sensor before the wash.
    EXPECT_LT(one.find("Dimmer"), one.find("Pump"));
    EXPECT_LT(one.find("Pump"), one.find("Sensor"));
    EXPECT_LT(one.find("Sensor"), one.find("Wash"));
    // A problem stands under each row it names.
    const std::string shared = "Fixtures 3 and 4 \"Pump\" share channels 1.010 to 1.012";
    const std::size_t first = one.find(shared);
    ASSERT_NE(first, std::string::npos) << one;
    EXPECT_NE(one.find(shared, first + 1), std::string::npos);
    EXPECT_GT(first, one.find("Dimmer"));
    EXPECT_EQ(one.find("needs no address"), std::string::npos);
    EXPECT_GT(redPixelsOfWord(pdf, rendered.pages[0], "share"), 20);
    EXPECT_EQ(redPixelsOfWord(pdf, rendered.pages[0], "Wash"), 0);

    // The bar: 64 cells a row from x = 54 pt, 8 rows of 11 pt from y = 98 pt
    // (the 36 pt margin, the page's 38 pt head, the universe's 24 pt heading).
    const double cellWidth = (595 - 72 - 18) / 64.0;
    const auto cellCentre = [&](int channel) {
        return pixelAtPoints(
            rendered.pages[0], 54 + ((channel - 1) % 64 + 0.5) * cellWidth, 98 + ((channel - 1) / 64 + 0.5) * 11);
    };
    const types::Rgb kWhite{255, 255, 255};
    const types::Rgb kRed{200, 0, 0};
    struct Cell {
        int channel;
        types::Rgb colour;
    };
    const Cell cells[] = {{1, kDimmer}, {9, kDimmer}, {10, kRed}, {12, kRed}, {13, kMac}, {14, kWhite}, {99, kWhite}, {100, kSensor}, {101, kWhite},
        {511, kWhite}, {512, kAura}};
    for (const Cell& cell : cells) {
        SCOPED_TRACE(cell.channel);
        EXPECT_TRUE(near(cellCentre(cell.channel), cell.colour, 40)) << std::hex << cellCentre(cell.channel);
    }
}

// Fixture types made for the tests: a definition file's four channels (a
// preset; a group with its ranges of values; a group's fine byte; a group
// with a colour and a default), a GDTF type's 16-bit channel, and a fixture
// without a definition.
struct TypedRig {
    rig::Rig rig;
    fixtures::TypesUsed types;
};

fixtures::Channel channel(int offset, std::string name)
{
    fixtures::Channel c;
    c.name = std::move(name);
    c.offsets = {offset};
    return c;
}

TypedRig typedRig()
{
    TypedRig typed;
    rig::Fixture spot = fixture("11", "Spot", "Beam 7", 1, 1, 4);
    spot.maker = "Acme";
    rig::Fixture other = spot;
    other.number = "13";
    other.address = 20;
    typed.rig.fixtures
        = {spot, fixture("12", "Wash", "Spiider", 1, 10, 2), other, fixture("14", "", "Aura", 1, 30, 14)};

    auto beam = std::make_shared<fixtures::Definition>();
    beam->maker = "Acme";
    beam->model = "Beam 7";
    beam->source = "/defs/Acme-Beam-7.qxf";
    fixtures::Mode& standard = beam->modes.emplace_back(fixtures::Mode{"Standard", 4, {}});
    standard.channels = {channel(1, "Dimmer"), channel(2, "Shutter"), channel(3, "Tilt fine"), channel(4, "Red")};
    standard.channels[0].preset = "IntensityDimmer";
    standard.channels[1].group = "Shutter";
    standard.channels[1].capabilities = {{0, 9, "ShutterClose", "", "Closed"}, {10, 19, "ShutterOpen", "", "Open"},
        {20, 255, "StrobeSlowToFast", "", ""}};
    standard.channels[2].group = "Tilt";
    standard.channels[2].fine = true;
    standard.channels[3].group = "Intensity";
    standard.channels[3].colour = "Red";
    standard.channels[3].defaultValue = 0;

    auto spiider = std::make_shared<fixtures::Definition>();
    spiider->maker = "Robe";
    spiider->model = "Spiider";
    spiider->source = "show.mvr";
    fixtures::Mode& first = spiider->modes.emplace_back(fixtures::Mode{"Mode 1", 2, {}});
    first.channels = {channel(1, "Pan")};
    first.channels[0].attribute = "Pan";
    first.channels[0].offsets = {1, 2};
    first.channels[0].defaultValue = 32768;
    first.channels[0].highlight = 65535;

    typed.types.types = {{beam, &beam->modes[0], {0, 2}}, {spiider, &spiider->modes[0], {1}}};
    typed.types.without = {{3, "no definition of \"Aura\""}};
    return typed;
}

// Every word on the page, heads, bar numbers, rows, notes and problems, is
// set at 9 pt at least: poppler's box of a word is the face's ascent and
// descent (1.117 of its size for Liberation Sans), 10.05 pt at 9 pt.
TEST(PatchSheet, eachCheckedFixturesResultUnderItsRowAndTheirCountInTheHead)
{
    tests::TempDir dir;
    const std::filesystem::path pdf = dir.path() / "patch.pdf";
    rig::Rig rig = mixedRig();
    writePatchSheet(pdf, rig, picture::PatchPaper::A4);
    EXPECT_EQ(tests::readPdf(pdf, false).text.find("Check"), std::string::npos);  // nothing checked: nothing said

    rig.fixtures[2].check = {rig::CheckResult::Seen, "2026-12-18 01:23", ""};
    rig.fixtures[1].check = {rig::CheckResult::Fault, "2026-12-18 01:24", "no beam"};
    writePatchSheet(pdf, rig, picture::PatchPaper::A4);
    const tests::RenderedPdf rendered = tests::readPdf(pdf, true);
    const std::string page = pagesOf(rendered.text).at(0);
    EXPECT_NE(page.find("Check: 1 seen, 1 fault, 3 not checked"), std::string::npos) << page;
    const std::size_t seen = page.find("Check: seen 2026-12-18 01:23");
    const std::size_t fault = page.find("Check: fault 2026-12-18 01:24: no beam");
    ASSERT_NE(seen, std::string::npos) << page;
    ASSERT_NE(fault, std::string::npos) << page;
    // Each under its own row: the dimmer's before the pump's, the wash's after it.
    EXPECT_GT(seen, page.find("Dimmer"));
    EXPECT_LT(seen, page.find("Pump"));
    EXPECT_GT(fault, page.find("Wash"));
    EXPECT_GT(redPixelsOfWord(pdf, rendered.pages[0], "beam"), 20);
    EXPECT_EQ(redPixelsOfWord(pdf, rendered.pages[0], "seen"), 0);
}

TEST(PatchSheet, noTextIsSmallerThanNinePoints)
{
    tests::TempDir dir;
    const std::filesystem::path pdf = dir.path() / "patch.pdf";
    rig::Rig rig = mixedRig();
    rig.fixtures.push_back(profiled("20", 300, "9-way 10 ON"));  // a profile note under its row
    const TypedRig typed = typedRig();  // and the pages of types: their fixtures are among the first four
    picture::writePatchSheetPdf(pdf, rig, rig::viewRig(rig), picture::PatchPaper::A4, kTitle, &typed.types);
    const std::string boxes = tests::runCommand("pdftotext -bbox '" + pdf.string() + "' -").output;
    const std::regex wordBox("yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"([0-9.]+)\">([^<]*)</word>");
    int words = 0;
    for (auto it = std::sregex_iterator(boxes.begin(), boxes.end(), wordBox); it != std::sregex_iterator(); ++it) {
        const double height = std::stod((*it)[2]) - std::stod((*it)[1]);
        EXPECT_GE(height, 9.9) << (*it)[3];
        ++words;
    }
    EXPECT_GT(words, 100);
}

// 53 universes of two fixtures each: a universe takes its 24 pt heading, the
// bar's 88 pt, 10 pt below it, and 13 pt for the table's heading and each
// row, 161 pt; with 16 pt between universes, four fit on the 732 pt under an
// A4 page's head (161 + 3 x 177 = 692), so 14 pages where each universe
// once took a page of its own.
TEST(PatchSheet, aUniverseStartsAPageOnlyWhereItDoesNotFitOnTheRest)
{
    rig::Rig rig;
    for (int u = 1; u <= 53; ++u)
        for (int a : {1, 100})
            rig.fixtures.push_back(fixture(std::to_string(u * 1000 + a), "Unit", "Par", u, a, 4));
    tests::TempDir dir;
    const std::filesystem::path pdf = dir.path() / "patch.pdf";
    writePatchSheet(pdf, rig, picture::PatchPaper::A4);
    const tests::RenderedPdf rendered = tests::readPdf(pdf);
    ASSERT_EQ(tests::pdfPageCount(rendered.info), 14);
    const std::vector<std::string> pages = pagesOf(rendered.text);
    ASSERT_GE(pages.size(), 14u);
    for (int n = 1; n <= 14; ++n) {
        SCOPED_TRACE(n);
        const std::string& page = pages[static_cast<std::size_t>(n - 1)];
        const int first = 4 * n - 3;
        const std::string shown = n == 14 ? "Universe 53"
                                          : "Universes " + std::to_string(first) + ", " + std::to_string(first + 1)
                + ", " + std::to_string(first + 2) + " and " + std::to_string(first + 3);
        for (const std::string& head : {std::string("show.csv"), std::string("2026-12-17"),
                 "page " + std::to_string(n) + " of 14", shown})
            EXPECT_NE(page.find(head), std::string::npos) << head << '\n' << page;
    }
}

TEST(PatchSheet, switchesOnFollowTheProfileWithItsFixedSwitchesUnderTheRow)
{
    rig::Rig rig;
    rig.fixtures = {profiled("1", 5, "9-way 10 ON"), profiled("2", 512, "9-way 10 ON"),
        profiled("3", 9, "12-way by mode", "2"), profiled("4", 17, "")};
    tests::TempDir dir;
    const std::filesystem::path pdf = dir.path() / "patch.pdf";
    writePatchSheet(pdf, rig, picture::PatchPaper::A4);
    const std::string page = tests::readPdf(pdf).text;
    // Address, last channel, number, name, mode, channels, switches ON; the
    // note under a row; the program's own profile needs none.
    const char* const lines[] = {
        "005 005 1 F1 1 1 3 10",
        "Profile \"9-way 10 ON\": 10 ON: DMX mode",
        "512 512 2 F2 1",
        "Fixture 2 \"F2\": address 512 needs switch 10, which is fixed ON",
        "009 009 3 F3 2 1 1 4 10",
        "Profile \"12-way by mode\": 10 ON: mode 2; 11 OFF: mode 2; 12 OFF: not used",
        "017 017 4 F4 1 1 5",
    };
    for (const char* line : lines)
        EXPECT_TRUE(hasLine(page, line)) << line << '\n' << page;
    EXPECT_EQ(page.find("Profile \"10-way\""), std::string::npos);
}

TEST(PatchSheet, theLastChannelOfAFixtureNotPlacedIsNoneAndNothingOverflows)
{
    rig::Rig rig;
    rig.fixtures = {fixture("1", "Far", "", 1, 2147483647, 512), fixture("2", "Wide", "", 1, 500, 2147483647),
        fixture("3", "Haze", "", 1, 0, 0), fixture("4", "Edge", "", 1, 510, 4)};
    tests::TempDir dir;
    const std::filesystem::path pdf = dir.path() / "patch.pdf";
    writePatchSheet(pdf, rig, picture::PatchPaper::A4);
    const std::string page = tests::readPdf(pdf).text;
    // Address, last channel, number, name, channels (cut to its cell), switches ON.
    const char* const lines[] = {
        "000 - 3 Haze 0",
        "500 - 2 Wide 21\\S*",
        "510 513 4 Edge 4 2 3 4 5 6 7 8 9",
        "214\\S* - 1 Far 512",
    };
    for (const char* line : lines)
        EXPECT_TRUE(hasLine(page, line)) << line << '\n' << page;
    EXPECT_EQ(page.find("-2147"), std::string::npos) << page;
}

struct SheetPages {
    int count;                       // as pdfinfo says
    std::vector<std::string> pages;  // as pdftotext reads them
};

// The patch sheet of a rig with its types' pages, on A4.
SheetPages typedSheet(const TypedRig& typed)
{
    tests::TempDir dir;
    const std::filesystem::path pdf = dir.path() / "patch.pdf";
    picture::writePatchSheetPdf(pdf, typed.rig, rig::viewRig(typed.rig), picture::PatchPaper::A4, kTitle, &typed.types);
    const tests::RenderedPdf rendered = tests::readPdf(pdf);
    return {tests::pdfPageCount(rendered.info), pagesOf(rendered.text)};
}

TEST(PatchSheet, aPagePerTypeWithItsChannelsThenTheFixturesWithoutOne)
{
    const SheetPages sheet = typedSheet(typedRig());
    ASSERT_EQ(sheet.count, 4);
    const std::vector<std::string>& pages = sheet.pages;
    ASSERT_GE(pages.size(), 4u);
    struct Page {
        std::vector<std::string> lines;  // patterns of whole lines, in order
    };
    const Page want[] = {
        {{"show.csv page 1 of 4", "2026-12-17 Universe 1", "001 004 11 Spot Beam 7 4 .*"}},
        {{"show.csv page 2 of 4", "2026-12-17 Acme Beam 7", "Acme Beam 7, Standard \\(4 ch\\)",
            "Definition: /defs/Acme-Beam-7.qxf", "2 fixtures: 11 \"Spot\", 13 \"Spot\"", "Ch Channel Does Values",
            "1 Dimmer IntensityDimmer", "2 Shutter Shutter 0–9 Closed; 10–19 Open; 20–255 StrobeSlowToFast",
            "3 Tilt fine Tilt \\(fine\\)", "4 Red Intensity, Red default 0"}},
        {{"show.csv page 3 of 4", "2026-12-17 Robe Spiider", "Robe Spiider, Mode 1 \\(2 ch\\)", "Definition: show.mvr",
            "1 fixture: 12 \"Wash\"", "1/2 Pan Pan default 32768; highlight 65535"}},
        {{"show.csv page 4 of 4", "2026-12-17 Fixtures without a definition", "Fixtures without a definition",
            "1 fixture has no definition", "Fixture Type Why", "14 Aura no definition of \"Aura\""}},
    };
    for (std::size_t n = 0; n < std::size(want); ++n) {
        SCOPED_TRACE(n + 1);
        std::size_t after = 0;
        for (const std::string& line : want[n].lines) {
            std::smatch found;
            const std::string rest = pages[n].substr(after);
            ASSERT_TRUE(std::regex_search(rest, found, std::regex("(^|\n) ?" + line + " ?(\n|$)"))) << line << '\n'
                                                                                                    << pages[n];
            after += static_cast<std::size_t>(found.position(0) + found.length(0)) - 1;
        }
    }
}

// Acme's model with one mode of channels named "prefix 1", "prefix 2", ...
std::shared_ptr<fixtures::Definition> oneModeDefinition(
    std::string model, std::string modeName, int channels, const std::string& prefix)
{
    auto definition = std::make_shared<fixtures::Definition>();
    definition->maker = "Acme";
    definition->model = std::move(model);
    fixtures::Mode& mode = definition->modes.emplace_back(fixtures::Mode{std::move(modeName), channels, {}});
    for (int n = 1; n <= channels; ++n)
        mode.channels.push_back(channel(n, prefix + ' ' + std::to_string(n)));
    return definition;
}

// A mode of 70 channels: 50 rows of 13 pt fit under the page's head, the
// type's 24 pt heading, its definition's line (10.3 pt and 10 below), the
// row of its fixtures (13 pt and 10 below) and the table's heading (732 -
// 24 - 20.3 - 23 - 13 = 651.7 pt); the rest go on over the next page under
// the heading again.
TEST(PatchSheet, aTypeLongerThanAPageGoesOnOverTheNext)
{
    TypedRig typed = typedRig();
    const auto big = oneModeDefinition("Big", "All", 70, "Part");
    typed.types = {{{big, &big->modes[0], {0}}}, {}};
    const SheetPages sheet = typedSheet(typed);
    ASSERT_EQ(sheet.count, 3);
    const std::vector<std::string>& pages = sheet.pages;
    ASSERT_GE(pages.size(), 3u);
    for (int n = 1; n <= 70; ++n) {
        SCOPED_TRACE(n);
        const std::string row = std::to_string(n) + " Part " + std::to_string(n);
        EXPECT_EQ(hasLine(pages[1], row), n <= 50);
        EXPECT_EQ(hasLine(pages[2], row), n > 50);
    }
    EXPECT_TRUE(hasLine(pages[2], "Acme Big, All \\(70 ch\\) \\(continued\\)")) << pages[2];
    EXPECT_TRUE(hasLine(pages[2], "Ch Channel Does Values")) << pages[2];
    EXPECT_TRUE(hasLine(pages[2], "2026-12-17 Acme Big")) << pages[2];
    EXPECT_NE(pages[2].find("page 3 of 3"), std::string::npos) << pages[2];
}

// A type of 200 fixtures with long names and a channel of 100 ranges, each
// list longer than a page: its fixtures and ranges are split into rows that
// each fit on a page, and every one is printed within the bottom margin.
TEST(PatchSheet, aLongListOfFixturesOrRangesTakesRowsThatStayOnThePage)
{
    TypedRig typed;
    const auto wheel = oneModeDefinition("Wheel", "Slots", 4, "Wheel");
    fixtures::Mode& mode = wheel->modes[0];
    for (int slot = 0; slot < 100; ++slot)
        mode.channels[1].capabilities.push_back({2 * slot, 2 * slot + 1, "", "",
            "Slot S" + std::to_string(slot) + " of a long wheel of colours and gobos"});
    fixtures::TypeUsed used{wheel, &mode, {}};
    for (int i = 0; i < 200; ++i) {
        typed.rig.fixtures.push_back(
            fixture("N" + std::to_string(i), "Moving head on the upstage left truss", "Wheel", 1, 1 + 2 * i, 2));
        used.fixtures.push_back(static_cast<std::size_t>(i));
    }
    typed.types.types = {used};
    tests::TempDir dir;
    const std::filesystem::path pdf = dir.path() / "patch.pdf";
    picture::writePatchSheetPdf(pdf, typed.rig, rig::viewRig(typed.rig), picture::PatchPaper::A4, kTitle, &typed.types);
    const std::string boxes = tests::runCommand("pdftotext -bbox '" + pdf.string() + "' -").output;
    const std::regex wordBox("yMax=\"([0-9.]+)\">([^<]*)</word>");
    std::map<std::string, int> fixturesSeen;
    std::set<std::string> slotsSeen;
    for (auto it = std::sregex_iterator(boxes.begin(), boxes.end(), wordBox); it != std::sregex_iterator(); ++it) {
        const std::string word = (*it)[2];
        EXPECT_LE(std::stod((*it)[1]), 842 - 36 + 0.5) << word;
        std::smatch numbered;
        if (std::regex_match(word, std::regex("N[0-9]+")))
            ++fixturesSeen[word];
        if (std::regex_match(word, numbered, std::regex("S[0-9]+")))
            slotsSeen.insert(word);
    }
    EXPECT_EQ(fixturesSeen.size(), 200u);
    for (const auto& [number, times] : fixturesSeen)
        EXPECT_EQ(times, 2) << number;  // in the table of universe 1 and in the type's list
    EXPECT_EQ(slotsSeen.size(), 100u);
    EXPECT_GT(tests::pdfPageCount(tests::readPdf(pdf).info), 2);
}

TEST(PatchSheet, letterPaper)
{
    tests::TempDir dir;
    const std::filesystem::path pdf = dir.path() / "patch.pdf";
    writePatchSheet(pdf, mixedRig(), picture::PatchPaper::Letter);
    const tests::RenderedPdf rendered = tests::readPdf(pdf);
    EXPECT_TRUE(std::regex_search(rendered.info, std::regex("Page size:\\s+612 x 792 pts"))) << rendered.info;
}

}  // namespace
