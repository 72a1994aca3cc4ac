#include "picture/label_pages.h"

#include "stock/catalogue.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <regex>
#include <string>
#include <vector>

// Label pages as PDF, rasterised at 300 dpi by poppler and read back: where
// each label lands, which knobs it shows, and that its caption is real text.

namespace {

constexpr double kDpi = 300;
constexpr double kPixelsPerPoint = kDpi / 72;
constexpr double kPointsPerMm = 72 / 25.4;
constexpr double kToleranceMm = 0.25;
constexpr types::Rgb kSpot{96, 0, 0};

// The stock's geometry as its template file gives it, in points.
struct Template {
    const char* name;
    double paperWidth, paperHeight;
    double labelWidth, labelHeight, markupMargin;
    int rows;
    double x0, y0, dx, dy;
};

const Template kAvery5160{.name = "Avery 5160",
    .paperWidth = 612,
    .paperHeight = 792,
    .labelWidth = 2.625 * 72,
    .labelHeight = 1 * 72,
    .markupMargin = 0.0625 * 72,
    .rows = 10,
    .x0 = 0.15625 * 72,
    .y0 = 0.5 * 72,
    .dx = 2.78125 * 72,
    .dy = 1 * 72};
const Template kJac7029{.name = "JAC 7029",
    .paperWidth = 210 * kPointsPerMm,
    .paperHeight = 297 * kPointsPerMm,
    .labelWidth = 70 * kPointsPerMm,
    .labelHeight = 29.7 * kPointsPerMm,
    .markupMargin = 2 * kPointsPerMm,
    .rows = 10,
    .x0 = 0,
    .y0 = 0,
    .dx = 70 * kPointsPerMm,
    .dy = 29.7 * kPointsPerMm};

const stock::Catalogue& installedCatalogue()
{
    static const stock::Catalogue catalogue = stock::loadCatalogue();
    return catalogue;
}

picture::LabelJob job(const char* stockName, sheet::SheetParams params, picture::PrintOptions options)
{
    const stock::LabelStock* found = stock::findStock(installedCatalogue(), stockName);
    EXPECT_NE(found, nullptr) << stockName;
    return {.stock = found ? *found : stock::LabelStock{},
        .params = params,
        .nameText = "AD",
        .typeColor = kSpot,
        .options = options};
}

struct Rendered {
    std::string info;  // pdfinfo's report
    std::string text;  // pdftotext's, blanks collapsed
    std::vector<QImage> pages;
};

Rendered render(const picture::LabelJob& job, bool rasterise = true)
{
    tests::TempDir dir;
    const std::string pdf = (dir.path() / "labels.pdf").string();
    picture::writeLabelsPdf(pdf, job);
    Rendered rendered;
    rendered.info = tests::runCommand("pdfinfo '" + pdf + "'").output;
    rendered.text
        = std::regex_replace(tests::runCommand("pdftotext -layout '" + pdf + "' -").output, std::regex("[ \t]+"), " ");
    if (rasterise) {
        const auto ppm
            = tests::runCommand("pdftoppm -r 300 -png '" + pdf + "' '" + (dir.path() / "page").string() + "'");
        EXPECT_EQ(ppm.exitCode, 0);
        const QDir folder(QString::fromStdString(dir.path().string()));
        for (const QString& name : folder.entryList({"page-*.png"}, QDir::Files, QDir::Name))
            rendered.pages.push_back(QImage(folder.filePath(name)).convertToFormat(QImage::Format_RGB32));
    }
    return rendered;
}

int pageCount(const std::string& info)
{
    std::smatch match;
    return std::regex_search(info, match, std::regex("Pages:\\s+(\\d+)")) ? std::stoi(match[1]) : -1;
}

// Where the tile of cell `cell` must stand, in points: the label less its
// markup margin, the 150 x 55 tile scaled to fit and centred.
QRectF expectedTile(const Template& t, int cell, double offsetXMm, double offsetYMm)
{
    const double left = t.x0 + (cell / t.rows) * t.dx + offsetXMm * kPointsPerMm + t.markupMargin;
    const double top = t.y0 + (cell % t.rows) * t.dy + offsetYMm * kPointsPerMm + t.markupMargin;
    const double roomWidth = t.labelWidth - 2 * t.markupMargin;
    const double roomHeight = t.labelHeight - 2 * t.markupMargin;
    const double scale = std::min(roomWidth / 150, roomHeight / 55);
    return {left + (roomWidth - 150 * scale) / 2, top + (roomHeight - 55 * scale) / 2, 150 * scale, 55 * scale};
}

bool isSpot(QRgb p)
{
    return std::abs(qRed(p) - kSpot.red) <= 40 && qGreen(p) <= 40 && qBlue(p) <= 40;
}

// The bounding box, in pixels, of the tile colour found within 2 mm around `around`.
QRect spotBox(const QImage& page, const QRectF& around)
{
    const QRect search = QRectF(around.topLeft() * kPixelsPerPoint, around.size() * kPixelsPerPoint)
                             .adjusted(-24, -24, 24, 24)
                             .toRect()
                             .intersected(page.rect());
    QRect box;
    for (int y = search.top(); y <= search.bottom(); ++y)
        for (int x = search.left(); x <= search.right(); ++x)
            if (isSpot(page.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

// The address the ten knobs show: a knob at the lower end of slot j is switch value 2^(10 - j).
std::optional<int> readKnobs(const QImage& page, const QRectF& tile)
{
    const double unit = tile.width() / 150 * kPixelsPerPoint;
    const auto dark = [&](double u, double v) {
        const QRgb p = page.pixel(static_cast<int>(tile.left() * kPixelsPerPoint + u * unit),
            static_cast<int>(tile.top() * kPixelsPerPoint + v * unit));
        return qRed(p) < 60 && qGreen(p) < 60 && qBlue(p) < 60;
    };
    int address = 0;
    for (int j = 1; j <= 10; ++j) {
        const bool on = dark(12 * j + 3.5, 31);
        const bool off = dark(12 * j + 3.5, 19);
        if (on == off)
            return std::nullopt;  // no knob, or two
        if (on)
            address |= 1 << (10 - j);
    }
    return address;
}

struct PlacementCase {
    const char* name;
    const Template* stock;
    int startLabel;
    double offsetXMm = 0;
    double offsetYMm = 0;
    std::vector<int> cellsPerPage;  // how many labels each page holds
};

const PlacementCase kPlacements[] = {
    {.name = "letterFullSheet", .stock = &kAvery5160, .startLabel = 1, .cellsPerPage = {30}},
    {.name = "letterStartAtLabelFiveWithOffset",
        .stock = &kAvery5160,
        .startLabel = 5,
        .offsetXMm = 3,
        .offsetYMm = -2,
        .cellsPerPage = {26, 4}},
    {.name = "a4FullSheetWithOffset",
        .stock = &kJac7029,
        .startLabel = 1,
        .offsetXMm = 1.5,
        .offsetYMm = 2.5,
        .cellsPerPage = {30}},
};

TEST(LabelPages, everyLabelLandsOnItsCellWithItsAddressAndCaption)
{
    for (const PlacementCase& c : kPlacements) {
        SCOPED_TRACE(c.name);
        const Rendered rendered
            = render(job(c.stock->name, {.start = 1, .length = 1, .count = 30, .rows = 10, .firstNumber = 10},
                {.sheets = 1, .startLabel = c.startLabel, .offsetXMm = c.offsetXMm, .offsetYMm = c.offsetYMm}));
        ASSERT_EQ(pageCount(rendered.info), static_cast<int>(c.cellsPerPage.size()));
        ASSERT_EQ(rendered.pages.size(), c.cellsPerPage.size());
        int address = 1;
        for (std::size_t pageIndex = 0; pageIndex < rendered.pages.size(); ++pageIndex) {
            const QImage& page = rendered.pages[pageIndex];
            // PDF page sizes are whole points: A4 is 595 x 842.
            EXPECT_NEAR(page.width(), c.stock->paperWidth * kPixelsPerPoint, kPixelsPerPoint);
            EXPECT_NEAR(page.height(), c.stock->paperHeight * kPixelsPerPoint, kPixelsPerPoint);
            const int firstCell = pageIndex == 0 ? c.startLabel - 1 : 0;
            for (int n = 0; n < c.cellsPerPage[pageIndex]; ++n, ++address) {
                const int cell = firstCell + n;
                SCOPED_TRACE("page " + std::to_string(pageIndex + 1) + ", cell " + std::to_string(cell));
                const QRectF want = expectedTile(*c.stock, cell, c.offsetXMm, c.offsetYMm);
                const QRect got = spotBox(page, want);
                const double tolerance = kToleranceMm * kPointsPerMm * kPixelsPerPoint;
                EXPECT_NEAR(got.left(), want.left() * kPixelsPerPoint, tolerance);
                EXPECT_NEAR(got.top(), want.top() * kPixelsPerPoint, tolerance);
                EXPECT_NEAR(got.right() + 1, want.right() * kPixelsPerPoint, tolerance);
                EXPECT_NEAR(got.bottom() + 1, want.bottom() * kPixelsPerPoint, tolerance);
                EXPECT_EQ(readKnobs(page, want), address);
                char caption[32];
                std::snprintf(caption, sizeof caption, "ADR=%03d AD %03d", address, address + 9);
                EXPECT_NE(rendered.text.find(caption), std::string::npos) << caption;
            }
        }
        EXPECT_EQ(address, 31);
    }
}

TEST(LabelPages, wholeLineFillsSeventeenLetterPages)
{
    const Rendered rendered
        = render(job("Avery 5160", {.start = 1, .length = 1, .count = 30, .rows = 10, .firstNumber = 10},
                     {.sheets = std::nullopt}),
            false);
    EXPECT_EQ(pageCount(rendered.info), 17);
    EXPECT_TRUE(std::regex_search(rendered.info, std::regex("Page size:\\s+612 x 792 pts"))) << rendered.info;
    EXPECT_TRUE(std::regex_search(rendered.info, std::regex("Creator:\\s+Tessarund\n"))) << rendered.info;
    EXPECT_TRUE(std::regex_search(rendered.info, std::regex("Title:\\s+Labels on Avery 5160\n"))) << rendered.info;
    // The last sheet starts at 481; the running numbers go on, address a carrying 10 + a - 1.
    EXPECT_NE(rendered.text.find("ADR=481 AD 490"), std::string::npos);
    EXPECT_NE(rendered.text.find("ADR=509 AD 518"), std::string::npos);
    EXPECT_NE(rendered.text.find("ADR=241 AD 250"), std::string::npos);
    EXPECT_EQ(rendered.text.find(" AD 250"), rendered.text.rfind(" AD 250")) << "250 once only";
    EXPECT_EQ(rendered.text.find("ADR=510"), std::string::npos);
}

TEST(LabelPages, outlinesMarkEveryCellForTrialPrints)
{
    // Cell 0 stays free (the run starts at label 2): only an outline may show there.
    const QRectF freeCell(kAvery5160.x0, kAvery5160.y0, kAvery5160.labelWidth, kAvery5160.labelHeight);
    for (const bool outlines : {false, true}) {
        SCOPED_TRACE(outlines ? "with outlines" : "without outlines");
        const Rendered rendered
            = render(job("Avery 5160", {.start = 1, .length = 1, .count = 3, .rows = 10, .firstNumber = 10},
                {.sheets = 1, .startLabel = 2, .outlines = outlines}));
        ASSERT_EQ(rendered.pages.size(), 1u);
        const QImage& page = rendered.pages[0];
        const QRect cell = QRectF(freeCell.topLeft() * kPixelsPerPoint, freeCell.size() * kPixelsPerPoint).toRect();
        int grey = 0, other = 0;
        for (int y = cell.top() - 3; y <= cell.bottom() + 3; ++y)
            for (int x = cell.left() - 3; x <= cell.right() + 3; ++x) {
                const QRgb p = page.pixel(x, y);
                if (p == qRgb(255, 255, 255))
                    continue;
                const bool neutral = qRed(p) == qGreen(p) && qGreen(p) == qBlue(p);
                (neutral ? grey : other) += 1;
            }
        EXPECT_EQ(other, 0);
        EXPECT_EQ(grey > 0, outlines);
    }
}

TEST(LabelPages, unwritableFolderGivesTheCreateFileError)
{
    tests::TempDir dir;
    const std::filesystem::path target = dir.path() / "missing" / "labels.pdf";
    try {
        picture::writeLabelsPdf(target, job("Avery 5160", {}, {}));
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(
            std::string(error.what()), "Cannot create file \"" + target.string() + "\". No such file or directory");
    }
    EXPECT_FALSE(std::filesystem::exists(target));
}

}  // namespace
