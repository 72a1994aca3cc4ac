/*
 * Checks the vector label painter against the raster tile painter and against stored pictures.
 * vectorTile paints one label onto a magenta image, and rowOf turns a built-in DIP profile and an
 * address into the switch row the painter takes. The tests compare slots pixel by pixel with
 * RepaintBmpAdrDMX and compare the 10-way profile with fixture PNGs. They probe each switch's
 * knobs and hatch through sets of colours, check fitTile's placement arithmetic, and compare the
 * whole vector sheet with composeSheet's raster outside the bands where texts stand.
 */
#include "picture/label_tile.h"
#include "picture/sheet_composer.h"
#include "picture/tile_geometry.h"
#include "picture/vector_label.h"
#include "profiles/dip_profile.h"
#include "sheet/label_plan.h"
#include "support/pixels.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Tile colour given as typeColor to every label here; the tests expect it on the tile's corners
// and in the ring around each slot.
constexpr types::Rgb kValve{0, 96, 0};

// The label at scale times the tile's size, with the sheet's 10-way switches
// or with switches.
QImage vectorTile(int address, int scale = 1, const types::SwitchRow* switches = nullptr)
{
    // 150 by 55 is the size the raster tile is drawn at in these tests; scale multiplies both
    // sides so the same label can be drawn larger.
    QImage image(150 * scale, 55 * scale, QImage::Format_RGB32);
    // The image is filled before painting, so any pixel the painter leaves alone keeps a known
    // colour.
    image.fill(Qt::magenta);
    QPainter painter(&image);
    const QRectF area(0, 0, 150 * scale, 55 * scale);
    // Only the address changes between calls; number, name text and colour stay fixed.
    const picture::VectorLabel label{.address = address, .number = 10, .nameText = "AD", .typeColor = kValve};
    // The ten-way test relies on both branches giving the same pixels for a 10-way row.
    if (switches)
        picture::paintVectorLabel(painter, area, 0, label, *switches);
    else
        picture::paintVectorLabel(painter, area, 0, label);
    return image;
}

// The profile name must be one of the built-in profiles. A setting without a row is a refusal, and
// throwing its text makes the test fail with that reason instead of reading an empty row.
types::SwitchRow rowOf(const char* profile, int address, const char* mode = "")
{
    const rig::SwitchSetting setting
        = rig::switchesFor(*rig::findProfile(rig::builtInProfiles(), profile), address, mode);
    if (!setting.row)
        throw std::runtime_error(setting.refusal);
    return *setting.row;
}

// Only the ten slot rectangles with their surrounding ring and two corners are compared, so the
// texts of the two painters are left out.
TEST(VectorLabel, atTileSizeItsSlotsAndKnobsMatchTheRasterTile)
{
    // SCOPED_TRACE tags each failure with the address whose tile differed.
    for (const int address : {1, 255, 300, 509}) {
        SCOPED_TRACE("address " + std::to_string(address));
        platform::Raster raster(150, 55);
        picture::RepaintBmpAdrDMX(raster, address, 10, "AD", kValve);
        const QImage vector = vectorTile(address);
        // Slot j with a ring of background around it: (12j - 1, 14) .. (12j + 7, 35).
        for (int j = 1; j <= 10; ++j)
            for (int y = 14; y <= 35; ++y)
                for (int x = 12 * j - 1; x <= 12 * j + 7; ++x)
                    ASSERT_EQ(tests::pixel(vector, x, y), tests::pixel(raster, x, y)) << "at " << x << ", " << y;
        // (0, 0) and (149, 54) are the first and last pixels of the 150 by 55 tile; both must take
        // the type colour. For slot 1, as an example, the ring spans x 11 to 19 and y 14 to 35.
        EXPECT_EQ(tests::pixel(vector, 0, 0), kValve);
        EXPECT_EQ(tests::pixel(vector, 149, 54), kValve);
    }
}

// The pictures were drawn by the vector painter as it stood before it drew
// DIP switch profiles: the 10-way profile must leave every pixel as it was.
TEST(VectorLabel, drawsTheTenWayProfileAsTheLabelWasDrawnBefore)
{
    // One fixture: the address and scale to draw and the file name under PICTURE_FIXTURE_DIR.
    struct Row {
        int address;
        int scale;
        const char* picture;
    };
    const Row rows[] = {{300, 1, "ten-way-300-x1.png"}, {300, 4, "ten-way-300-x4.png"}, {509, 1, "ten-way-509-x1.png"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.picture);
        // The fixture is converted to RGB32 so its pixels read in the same format as vectorTile's
        // image.
        const QImage before = QImage(QStringLiteral(PICTURE_FIXTURE_DIR "/") + QString::fromUtf8(row.picture))
                                  .convertToFormat(QImage::Format_RGB32);
        // A null image means the fixture could not be loaded; ASSERT ends the row before sizes are
        // compared.
        ASSERT_FALSE(before.isNull());
        const types::SwitchRow tenWay = rowOf("10-way", row.address);
        // The default overload and an explicit 10-way row must both reproduce the fixture.
        for (const QImage& drawn : {vectorTile(row.address, row.scale), vectorTile(row.address, row.scale, &tenWay)}) {
            // Sizes are checked first so the pixel loop stays inside both images; at scale 4 that
            // is 600 by 220.
            ASSERT_EQ(drawn.size(), before.size());
            for (int y = 0; y < before.height(); ++y)
                for (int x = 0; x < before.width(); ++x)
                    ASSERT_EQ(tests::pixel(drawn, x, y), tests::pixel(before, x, y)) << "at " << x << ", " << y;
        }
    }
}

// The colours in rect of the tile picture.
std::set<types::Rgb> colorsIn(const QImage& image, picture::tile::Rect rect)
{
    // A set keeps each distinct colour once, so a region can be compared against a one-colour set
    // such as white.
    std::set<types::Rgb> colors;
    // rect is half-open, right and bottom excluded: {left + 1, 17, left + 6, 21} covers 5 by 4
    // pixels.
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            colors.insert(tests::pixel(image, x, y));
    return colors;
}

// Each row is drawn at address 1 with its own switch row, and its pattern says what every slot
// must show.
TEST(VectorLabel, drawsEachSwitchOfAProfileInItsSlotFixedSwitchesHatchedFreeOnesWithoutAKnob)
{
    // 'x' address ON, '.' address OFF, 'N' fixed ON, 'f' fixed OFF, '-' free;
    // switch 1 first, as the profile numbers them.
    struct Row {
        // Name printed by SCOPED_TRACE for the row.
        const char* name;
        // Switch row handed to the painter; its size must equal the pattern's length.
        types::SwitchRow switches;
        // One mark per switch, as the legend above explains.
        const char* pattern;
        // Slot j's left edge, worked out from the pitch: 12j up to ten
        // switches, 10j - 2 for eleven and twelve.
        int firstLeft;
        // Distance between neighbouring slots. Switch number's left edge is firstLeft + pitch *
        // (count - number), so the highest number sits leftmost at firstLeft. With ten switches
        // switch 1 is at 12 + 12 * 9 = 120; with eleven, switch 1 is at 8 + 10 * 10 = 108.
        int pitch;
    };
    // The real 9-way row at address 3 is taken, switch 5 is reset to a default state that the
    // pattern marks as free, and the row is cut to seven switches.
    types::SwitchRow withFree = rowOf("9-way 10 OFF", 3);
    withFree.switches[4] = {};
    withFree.switches.resize(7);
    // A single address switch that is on, with "ON" as the row's second field.
    const types::SwitchRow one{{{types::SwitchRole::Address, true}}, "ON"};
    // Eleven address switches, all off except switch 11, so a count above ten switches to the
    // 10-pixel pitch.
    types::SwitchRow eleven{std::vector<types::SwitchState>(11, {types::SwitchRole::Address, false}), "ON"};
    eleven.switches[10].on = true;
    const Row rows[] = {
        {"one switch", one, "x", 12, 12},
        {"eleven switches", eleven, "..........x", 8, 10},
        {"9-way 10 ON at 1", rowOf("9-way 10 ON", 1), "x........N", 12, 12},
        {"12-way mode 2 at 258", rowOf("12-way by mode", 258, "2"), ".x......xNff", 8, 10},
        {"12-way mode 4 at 511", rowOf("12-way by mode", 511, "4"), "xxxxxxxxxNNf", 8, 10},
        {"seven switches, 5 free", withFree, "xx..-..", 12, 12},
    };
    // One-colour sets that knob and background regions are compared against.
    const std::set<types::Rgb> white{types::kWhite};
    const std::set<types::Rgb> black{types::kBlack};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QImage image = vectorTile(1, 1, &row.switches);
        // count comes from the pattern, and the next assertion checks that the row has exactly
        // that many switches so marks and switches stay aligned.
        const int count = static_cast<int>(std::string_view(row.pattern).size());
        ASSERT_EQ(row.switches.switches.size(), static_cast<std::size_t>(count));
        for (int number = 1; number <= count; ++number) {
            SCOPED_TRACE("switch " + std::to_string(number));
            const char mark = row.pattern[number - 1];
            // Example: "9-way 10 ON at 1" has ten switches, so switch 1 lands at 12 + 12 * 9 = 120
            // and switch 10 at 12.
            const int left = row.firstLeft + row.pitch * (count - number);
            // Upper knob covers x left + 1 to left + 5 and y 17 to 20; the lower knob is the same
            // width at y 29 to 32.
            const picture::tile::Rect upperKnob{left + 1, 17, left + 6, 21};
            const picture::tile::Rect lowerKnob{left + 1, 29, left + 6, 33};
            // The band between the knobs, x left to left + 6 and y 22 to 27, where fixed switches
            // carry their hatch.
            const picture::tile::Rect between{left, 22, left + 7, 28};
            // An on switch is drawn with its black knob at the lower position and an off switch at
            // the upper one.
            const bool on = mark == 'x' || mark == 'N';
            // A free switch has no knob: the whole slot interior, y 15 to 34, is white.
            if (mark == '-') {
                EXPECT_EQ(colorsIn(image, {left, 15, left + 7, 35}), white);
                continue;
            }
            EXPECT_EQ(colorsIn(image, on ? lowerKnob : upperKnob), black);
            // Address switches leave the other knob position and the middle band plain white.
            if (mark == 'x' || mark == '.') {
                EXPECT_EQ(colorsIn(image, on ? upperKnob : lowerKnob), white);
                EXPECT_EQ(colorsIn(image, between), white);
            } else {
                // The hatch: white with lines in black, grey where they cover part of a pixel.
                const std::set<types::Rgb> hatch = colorsIn(image, between);
                // White must remain and at least one further colour must appear, so the band is
                // neither plain white nor filled.
                EXPECT_TRUE(hatch.contains(types::kWhite));
                EXPECT_GT(hatch.size(), 1u);
                // Every hatch colour is a grey: equal red, green and blue.
                for (const types::Rgb& color : hatch)
                    EXPECT_TRUE(color.red == color.green && color.green == color.blue);
            }
            // The slot's ring of background stays the tile's colour.
            EXPECT_EQ(tests::pixel(image, left - 1, 25), kValve);
            EXPECT_EQ(tests::pixel(image, left + 7, 25), kValve);
        }
    }
}

// fitTile keeps the tile's 150:55 shape, scales it to the largest size that fits the area less
// margin on every side, and centres it. In the second row a height of 110 gives twice the tile,
// 300 by 110, so 600 - 300 leaves 150 on each side and left = 10 + 150 = 160. In the taller row
// the width bounds at scale 1, and (100 - 55) / 2 = 22.5. With an 8 by 8 area and a margin of 4
// nothing is left, and an empty rectangle is expected.
TEST(VectorLabel, fitsTheTileIntoTheLabelLessItsMarginCentred)
{
    struct Row {
        const char* name;
        QRectF area;
        double margin;
        QRectF placed;
    };
    const Row rows[] = {
        {"tile size", {0, 0, 150, 55}, 0, {0, 0, 150, 55}},
        {"twice as wide: height bounds, centred across", {10, 20, 600, 110}, 0, {160, 20, 300, 110}},
        {"margin all round", {0, 0, 310, 120}, 5, {5, 5, 300, 110}},
        {"taller label: width bounds, centred down", {0, 0, 150, 100}, 0, {0, 22.5, 150, 55}},
        {"no room", {0, 0, 8, 8}, 4, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QRectF placed = picture::fitTile(row.area, row.margin);
        // Each edge is compared with a tolerance, since the placement is computed in floating
        // point.
        EXPECT_NEAR(placed.left(), row.placed.left(), 1e-9);
        EXPECT_NEAR(placed.top(), row.placed.top(), 1e-9);
        EXPECT_NEAR(placed.width(), row.placed.width(), 1e-9);
        EXPECT_NEAR(placed.height(), row.placed.height(), 1e-9);
    }
}

// Whether (x, y) of the sheet lies where a text may stand: the switch numbers,
// "ON" and the caption of a tile, or the footer line.
bool inTextBand(const std::vector<sheet::LabelEntry>& plan, int x, int y)
{
    // Rows from 588 down belong to the footer line and are skipped whatever their x.
    if (y >= 588)
        return true;
    // Each label of the plan is a 150 by 55 tile at (label.x, label.y); the first one that
    // contains the point decides.
    for (const sheet::LabelEntry& label : plan) {
        const int u = x - label.x;
        const int v = y - label.y;
        if (u < 0 || u >= 150 || v < 0 || v >= 55)
            continue;
        // Within a tile, rows above 15, rows from 36 down and columns from 128 right hold texts;
        // the slot area is compared.
        return v < 15 || v >= 36 || u >= 128;
    }
    // Points outside every tile and above the footer are sheet background and are compared.
    return false;
}

TEST(VectorSheet, matchesTheRasterSheetOutsideItsTextsAtOneAndTwoDevicePixelsPerPixel)
{
    // A sheet of 30 labels in 9 rows with the footer switched on; the same request drives both
    // painters.
    const picture::SheetRequest request{
        .params = {.start = 1, .length = 17, .count = 30, .rows = 9, .firstNumber = 10},
        .nameText = "AD",
        .typeColor = kValve,
        .footer = true,
    };
    platform::Raster BmpAdrDMX(150, 55);
    platform::Raster BmpFull(473, 609);
    // composeSheet draws the raster sheet into BmpFull, 473 by 609, and is also given the tile
    // raster.
    picture::composeSheet(request, BmpAdrDMX, BmpFull);
    // Label positions from the same parameters, used only to mask the text bands.
    const std::vector<sheet::LabelEntry> plan = sheet::labelPlan(request.params);
    // Ratio 2 stands for a display with two device pixels per logical pixel: the painter is
    // scaled, and each logical pixel is read at its top-left device pixel (x * ratio, y * ratio).
    for (const int ratio : {1, 2}) {
        SCOPED_TRACE("ratio " + std::to_string(ratio));
        QImage vector(473 * ratio, 609 * ratio, QImage::Format_RGB32);
        vector.fill(Qt::magenta);
        QPainter painter(&vector);
        painter.scale(ratio, ratio);
        picture::paintVectorSheet(painter, request, {473, 609});
        // Painting is ended before any pixel is read.
        painter.end();
        int compared = 0;
        for (int y = 0; y < 609; ++y)
            for (int x = 0; x < 473; ++x) {
                if (inTextBand(plan, x, y))
                    continue;
                ASSERT_EQ(tests::pixel(vector, x * ratio, y * ratio), tests::pixel(BmpFull, x, y))
                    << "at " << x << ", " << y;
                // The count guards against a mask that skips so much that the comparison checks
                // nothing.
                ++compared;
            }
        EXPECT_GT(compared, 100000);  // most of the sheet: its white, the tiles and their switches
    }
}

}  // namespace
