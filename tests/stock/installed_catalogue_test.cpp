// The catalogue read from the templates Debian's glabels-data package
// installs (scripts/install-deps.sh installs it). Expected numbers are read by
// hand from the package's files and converted to points by hand.
#include "stock/catalogue.h"

#include "stock_expect.h"

#include <gtest/gtest.h>

#include <cctype>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using stock::Catalogue;
using stock::LabelStock;

class InstalledCatalogue : public ::testing::Test {
protected:
    static void SetUpTestSuite() { catalogue_ = new Catalogue(stock::loadCatalogue()); }
    static void TearDownTestSuite()
    {
        delete catalogue_;
        catalogue_ = nullptr;
    }

    static const Catalogue& catalogue() { return *catalogue_; }

    static const LabelStock& stock(const std::string& name)
    {
        const LabelStock* found = stock::findStock(*catalogue_, name);
        if (found == nullptr)
            throw std::runtime_error(name + " is not in the installed catalogue");
        return *found;
    }

private:
    static inline Catalogue* catalogue_ = nullptr;
};

TEST_F(InstalledCatalogue, isCompleteAndReadsEveryFileOfThePackage)
{
    EXPECT_TRUE(catalogue().complete);
    EXPECT_TRUE(catalogue().installed);
    // Nine of the package's templates put labels off their paper, worked out
    // by hand from their files: Endisch B200147A5 is 10 mm + 148 mm across A5
    // (148 mm); Hisago ELM024 is 23.5 + 3 x 130 + 120 mm down A4 (297 mm),
    // GB865 6 x 42.83333 mm across B4 (250 mm), OP3005 21.5 + 7 x 42.3 mm down
    // A4, OP3010 19.3 + 3 x 87.6 + 83.8 mm across A4 (210 mm); JAC 10542 is
    // 1.5 + 7 x 42.4 mm down A4; Connect KF10647 11.3386 + 8 x 104.882 pt down
    // A4 (841.89 pt); PEARL VM-5217 4.5 + 107 + 100 mm across A4; Rayfilm 7001
    // 12 + 12 x 210 + 21 mm down A4.
    std::vector<std::string> offThePaper = {
        "endisch-templates.xml: line 747: Endisch B200147A5: the labels reach 10 mm past the paper's right edge",
        "hisago-templates.xml: line 184: Hisago ELM024: the labels reach 236.5 mm past the paper's bottom edge",
        "hisago-templates.xml: line 390: Hisago GB865: the labels reach 7 mm past the paper's right edge",
        "hisago-templates.xml: line 416: Hisago OP3005: the labels reach 20.6 mm past the paper's bottom edge",
        "hisago-templates.xml: line 490: Hisago OP3010: the labels reach 155.9 mm past the paper's right edge",
        "jac-iso-templates.xml: line 350: JAC 10542: the labels reach 1.3 mm past the paper's bottom edge",
        "misc-iso-templates.xml: line 191: Connect KF10647: the labels reach 3 mm past the paper's bottom edge",
        "pearl-iso-templates.xml: line 134: PEARL VM-5217: the labels reach 1.5 mm past the paper's right edge",
        "rayfilm-templates.xml: line 435: Rayfilm 7001: the labels reach 2256 mm past the paper's bottom edge",
    };
    for (std::string& problem : offThePaper)
        problem = std::string(stock::kTemplateDir) + "/" + problem;
    EXPECT_EQ(catalogue().problems, offThePaper);
    // Of the package's 1756 templates, many hundreds are rectangles on one grid.
    EXPECT_GT(catalogue().stocks.size(), 900u);
}

TEST_F(InstalledCatalogue, avery5160IsExactlyItsTemplate)
{
    // avery-us-templates.xml: width="2.625in" height="1in" round="0.0625in",
    // Markup-margin 0.0625in, Layout nx="3" ny="10" x0="0.15625in" y0="0.5in"
    // dx="2.78125in" dy="1in" on US-Letter (8.5 x 11 in).
    tests::expectSameStock(stock("Avery 5160"), tests::avery5160());
}

TEST_F(InstalledCatalogue, equivalentsAreTheirOwnEntriesWithTheOriginalsGeometry)
{
    for (const std::string part : {"5260", "8160", "18160"}) {
        LabelStock want = tests::avery5160();
        want.part = part;
        tests::expectSameStock(stock("Avery " + part), want);
    }

    // Herma 10801 is an equiv of 4608, itself an equiv of 4102: width="136.913"
    // height="72" round="0", margin 5, nx="4" ny="11" x0="24.0945"
    // y0="24.0945" dx="136.913" dy="72", in points, on A4.
    for (const std::string part : {"4102", "4608", "10801"}) {
        tests::expectSameStock(stock("Herma " + part),
            {.brand = "Herma",
                .part = part,
                .description = "Allround Labels",
                .paperName = "A4",
                .paperWidth = tests::kA4Width,
                .paperHeight = tests::kA4Height,
                .labelWidth = 136.913,
                .labelHeight = 72,
                .cornerRadius = 0,
                .markupMargin = 5,
                .columns = 4,
                .rows = 11,
                .x0 = 24.0945,
                .y0 = 24.0945,
                .dx = 136.913,
                .dy = 72});
    }
}

TEST_F(InstalledCatalogue, theA4StocksOfTheBuiltInListAreTheirTemplates)
{
    // jac-iso-templates.xml: width="70mm" height="29.7mm" round="0mm",
    // Markup-margin 2mm, nx="3" ny="10" x0="0mm" y0="0mm" dx="70mm" dy="29.7mm".
    tests::expectSameStock(stock("JAC 7029"), tests::jac7029());
    // avery-iso-templates.xml: L7160 is an equiv of 7160.
    tests::expectSameStock(stock("Avery L7160"), tests::averyL7160());
    tests::expectSameStock(stock::defaultStock(catalogue(), false), tests::jac7029());
    tests::expectSameStock(stock::defaultStock(catalogue(), true), tests::avery5160());
    EXPECT_EQ(&stock::defaultStock(catalogue(), false), &stock("JAC 7029"));

    for (const LabelStock& builtIn : stock::builtInCatalogue().stocks)
        tests::expectSameStock(stock(builtIn.name()), builtIn);
}

TEST_F(InstalledCatalogue, readsCustomPaperAndAnEmptyOffset)
{
    // avery-other-templates.xml: size="Other" width="207pt" height="351pt".
    tests::expectSameStock(stock("Avery 6141"),
        {.brand = "Avery",
            .part = "6141",
            .description = "File Folder Labels",
            .paperName = "Other",
            .paperWidth = 207,
            .paperHeight = 351,
            .labelWidth = 198,
            .labelHeight = 45,
            .cornerRadius = 4.5,
            .markupMargin = 4.5,
            .columns = 1,
            .rows = 7,
            .x0 = 4.5,
            .y0 = 4.5,
            .dx = 198,
            .dy = 49.5});
    // zweckform-iso-templates.xml leaves x0 of its 3490 empty: the three
    // labels of 198.425 pt fill the A4 width exactly.
    tests::expectSameStock(stock("Zweckform 3490"),
        {.brand = "Zweckform",
            .part = "3490",
            .description = "Rectangular Copier Labels",
            .paperName = "A4",
            .paperWidth = tests::kA4Width,
            .paperHeight = tests::kA4Height,
            .labelWidth = 198.425,
            .labelHeight = 102.047,
            .cornerRadius = 0,
            .markupMargin = 5,
            .columns = 3,
            .rows = 8,
            .x0 = 0,
            .y0 = 12.557,
            .dx = 198.425,
            .dy = 102.047});
}

TEST_F(InstalledCatalogue, readsAFileWhoseSkippedTemplateHasAnUnreadableValue)
{
    // online-templates.xml: OL320 (rectangle) has round="in" on two layouts.
    EXPECT_EQ(stock::findStock(catalogue(), "Online Labels OL320 (rectangle)"), nullptr);
    // width="0.75in" height="1in" round="0.125in", no margin, nx="9" ny="10"
    // x0="0.4026in" y0="0.5in" dx="0.8681in" dy="1in".
    tests::expectSameStock(stock("Online Labels OL28"),
        {.brand = "Online Labels",
            .part = "OL28",
            .description = "SD Card labels, library book labels, classification labels",
            .paperName = "US-Letter",
            .paperWidth = tests::kLetterWidth,
            .paperHeight = tests::kLetterHeight,
            .labelWidth = 54,
            .labelHeight = 72,
            .cornerRadius = 9,
            .markupMargin = 0,
            .columns = 9,
            .rows = 10,
            .x0 = 28.9872,
            .y0 = 36,
            .dx = 62.5032,
            .dy = 72});
}

TEST_F(InstalledCatalogue, leavesOutOtherShapesAndSeveralLayouts)
{
    const std::vector<std::string> absent = {
        "Avery 5195",           // Label-round
        "Avery 5294",           // equiv of the round 5194
        "Canon Type J Tray",    // Label-cd
        "Canon MX920 CD Tray",  // equiv of it
        "JAC 987349-2",         // a rectangle on three layouts
    };
    for (const std::string& name : absent)
        EXPECT_EQ(stock::findStock(catalogue(), name), nullptr) << name;
}

TEST_F(InstalledCatalogue, isSortedWithoutDuplicatesAndEveryStockHasSizes)
{
    const auto& stocks = catalogue().stocks;
    const auto lower = [](std::string text) {
        for (char& c : text)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    for (std::size_t i = 0; i < stocks.size(); ++i) {
        const LabelStock& s = stocks[i];
        SCOPED_TRACE(s.name());
        if (i > 0) {
            const LabelStock& before = stocks[i - 1];
            const auto beforeKey = std::pair(lower(before.brand), lower(before.part));
            EXPECT_LT(beforeKey, std::pair(lower(s.brand), lower(s.part)));
        }
        EXPECT_GT(s.paperWidth, 0);
        EXPECT_GT(s.paperHeight, 0);
        EXPECT_GT(s.labelWidth, 0);
        EXPECT_GT(s.labelHeight, 0);
        EXPECT_GE(s.columns, 1);
        EXPECT_GE(s.rows, 1);
    }
}

}  // namespace
