/*
 * Tests stock::loadCatalogue, which reads a folder of template files plus paper-sizes.xml into a
 * Catalogue of label stocks sorted by brand and part regardless of case. It records each
 * unreadable or malformed file as a "path: reason" problem and keeps whatever else loads. A
 * missing folder, a file in its place or a folder with nothing usable gives the three built-in
 * stocks with complete false; installed is false only in the missing case shown. Hostile folders
 * are loaded in a child process through tests::runInChild. findStock and defaultStock are checked
 * for lookup by whole name and for the Letter or A4 default.
 */
#include "stock/catalogue.h"

#include "stock_expect.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using stock::Catalogue;
using stock::LabelStock;

// Holds paper-sizes.xml, a-good-templates.xml, b-broken-templates.xml and the other files the
// first test names.
const fs::path kMixedFixture = fs::path(STOCK_FIXTURE_DIR) / "mixed";

// The stocks of the mixed fixture in catalogue order, worked out by hand
// (1 mm = 72 / 25.4 pt).
std::vector<LabelStock> mixedFixtureStocks()
{
    // Conversions run through 72 / 25.4: 100 mm is 283.46 pt and 5 mm is 14.17 pt. Here dx equals
    // labelWidth, so columns touch, while dy is 5 mm more than labelHeight, leaving a gap between
    // rows.
    const LabelStock acme100{.brand = "Acme",
        .part = "100",
        .description = "Hundred",
        .paperName = "A4",
        .paperWidth = tests::kA4Width,
        .paperHeight = tests::kA4Height,
        .labelWidth = 283.46456692913387,
        .labelHeight = 141.73228346456693,  // 100 x 50 mm
        .cornerRadius = 5.669291338582678,
        .markupMargin = 8.503937007874017,  // 2 mm, 3 mm
        .columns = 2,
        .rows = 5,
        .x0 = 14.173228346456694,
        .y0 = 28.34645669291339,
        .dx = 283.46456692913387,
        .dy = 155.90551181102364};  // 5, 10, 100, 55 mm
    // Same geometry as acme100, so its place in the list rests only on the part compared as text.
    LabelStock acme20 = acme100;
    acme20.part = "20";
    // Sorting ignores case, which puts "apple" between Acme and Beta. Fields left out stay at
    // LabelStock's member defaults.
    return {
        acme100,
        acme20,  // "100" comes before "20" as text
        {.brand = "apple",
            .part = "X",
            .description = "Lower case brand",
            .paperName = "Other",
            .paperWidth = 283.46456692913387,
            .paperHeight = 170.07874015748033,  // 100 x 60 mm
            .labelWidth = 255.11811023622047,
            .labelHeight = 141.73228346456693,  // 90 x 50 mm
            .columns = 1,
            .rows = 1,
            .x0 = 14.173228346456694,
            .y0 = 14.173228346456694},
        {.brand = "Beta",
            .part = "8",
            .description = "Beta eight",
            .paperName = "A4",
            .paperWidth = tests::kA4Width,
            .paperHeight = tests::kA4Height,
            .labelWidth = 72,
            .labelHeight = 72,
            .columns = 1,
            .rows = 1},
        {.brand = "Zeta",
            .part = "1",
            .description = "Zeta one",
            .paperName = "US-Letter",
            .paperWidth = tests::kLetterWidth,
            .paperHeight = tests::kLetterHeight,
            .labelWidth = 288,
            .labelHeight = 144,
            .cornerRadius = 7.2,
            .columns = 2,
            .rows = 5,
            .x0 = 18,
            .y0 = 36,
            .dx = 288,
            .dy = 144},
    };
}

void expectStocks(const Catalogue& catalogue, const std::vector<LabelStock>& want)
{
    // ASSERT ends the helper on a size mismatch, before the loop could index past
    // catalogue.stocks.
    ASSERT_EQ(catalogue.stocks.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i)
        tests::expectSameStock(catalogue.stocks[i], want[i]);
}

void expectProblemStartsWith(const std::string& problem, const std::string& start)
{
    // A parse error carries a parser message whose wording is not pinned, so only the
    // path-and-line prefix is matched, and at least one more character must follow it.
    EXPECT_EQ(problem.substr(0, start.size()), start) << problem;
    EXPECT_GT(problem.size(), start.size()) << "no reason given";
}

TEST(Catalogue, loadsTheGoodFilesSortedAndNamesTheMalformedOne)
{
    const Catalogue catalogue = stock::loadCatalogue(kMixedFixture);
    EXPECT_TRUE(catalogue.complete);
    EXPECT_TRUE(catalogue.installed);
    // The first of two stocks with one name counts, whatever their case: ACME
    // 100 of the later file has 4 rows. Beta 9 is round, and categories.xml
    // and template-notes.txt are no template files.
    expectStocks(catalogue, mixedFixtureStocks());
    // The duplicate ACME 100 and the round Beta 9 are dropped without a problem; only the broken
    // file is named.
    ASSERT_EQ(catalogue.problems.size(), 1u);
    expectProblemStartsWith(catalogue.problems[0], (kMixedFixture / "b-broken-templates.xml").string() + ": line 6: ");
}

TEST(Catalogue, namesFilesThatCannotBeReadAndLoadsTheRest)
{
    const tests::TempDir dir;
    fs::copy(kMixedFixture, dir.path());
    // The link points at a file never made, so reading through it fails with "No such file or
    // directory".
    fs::create_symlink(dir.path() / "nowhere.xml", dir.path() / "d-gone-templates.xml");
    // A folder with a template file's name is reported as not a regular file, not skipped
    // silently.
    fs::create_directory(dir.path() / "e-folder-templates.xml");
    // Sparse: past the size the loader reads, without taking the space.
    tests::writeFile(dir.path() / "f-huge-templates.xml", "");
    // 16 * 1024 * 1024 + 1 = 16,777,217 bytes, one past the 16,777,216 the problem text names.
    fs::resize_file(dir.path() / "f-huge-templates.xml", 16 * 1024 * 1024 + 1);

    const Catalogue catalogue = stock::loadCatalogue(dir.path());
    EXPECT_TRUE(catalogue.complete);
    expectStocks(catalogue, mixedFixtureStocks());
    // The problems follow file-name order: b, then the planted d, e and f.
    ASSERT_EQ(catalogue.problems.size(), 4u);
    expectProblemStartsWith(catalogue.problems[0], (dir.path() / "b-broken-templates.xml").string() + ": line 6: ");
    EXPECT_EQ(catalogue.problems[1], (dir.path() / "d-gone-templates.xml").string() + ": No such file or directory");
    EXPECT_EQ(catalogue.problems[2], (dir.path() / "e-folder-templates.xml").string() + ": not a regular file");
    EXPECT_EQ(catalogue.problems[3], (dir.path() / "f-huge-templates.xml").string() + ": larger than 16777216 bytes");
}

TEST(Catalogue, namesAFileTheUserMayNotRead)
{
    const tests::TempDir dir;
    // Others get read and search rights on the folder, so the child can list it and open the good
    // files.
    fs::permissions(dir.path(), fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
    fs::copy_file(kMixedFixture / "paper-sizes.xml", dir.path() / "paper-sizes.xml");
    fs::copy_file(kMixedFixture / "a-good-templates.xml", dir.path() / "a-good-templates.xml");
    fs::copy_file(kMixedFixture / "a-good-templates.xml", dir.path() / "secret-templates.xml");
    // With every permission bit cleared, the child's open fails and its problem reads "Permission
    // denied".
    fs::permissions(dir.path() / "secret-templates.xml", fs::perms::none);

    const std::string loaded = tests::runInChild(tests::becomeUnprivileged, [&] {
        const Catalogue catalogue = stock::loadCatalogue(dir.path());
        std::string text = std::to_string(catalogue.stocks.size()) + (catalogue.complete ? " complete\n" : "\n");
        for (const std::string& problem : catalogue.problems)
            text += problem + "\n";
        return text;
    });
    // The good file's three stocks load, and the unreadable copy adds only its problem.
    EXPECT_EQ(loaded, "3 complete\n" + (dir.path() / "secret-templates.xml").string() + ": Permission denied\n");
}

TEST(Catalogue, withoutPaperSizesOnlyCustomSizedStocksLoad)
{
    const tests::TempDir dir;
    fs::copy_file(kMixedFixture / "a-good-templates.xml", dir.path() / "a-good-templates.xml");
    // size="Other" with its own width and height needs no paper-sizes entry, unlike a-good's A4
    // stocks.
    tests::writeFile(dir.path() / "custom-templates.xml", R"(<Glabels-templates>
  <Template brand="apple" part="X" size="Other" width="100mm" height="60mm" _description="Lower case brand">
    <Label-rectangle id="0" width="90mm" height="50mm">
      <Layout nx="1" ny="1" x0="5mm" y0="5mm" dx="0" dy="0"/>
    </Label-rectangle>
  </Template>
</Glabels-templates>)");

    const Catalogue catalogue = stock::loadCatalogue(dir.path());
    EXPECT_TRUE(catalogue.complete);
    // Index 2 of the fixture list is the apple X stock this file defines.
    expectStocks(catalogue, {mixedFixtureStocks()[2]});
    // The missing paper-sizes.xml is itself a problem, listed before the template file whose A4 it
    // leaves unknown.
    EXPECT_EQ(catalogue.problems,
        (std::vector<std::string>{
            (dir.path() / "paper-sizes.xml").string() + ": No such file or directory",
            (dir.path() / "a-good-templates.xml").string() + ": line 3: paper size \"A4\" is unknown",
        }));
}

TEST(Catalogue, missingFolderGivesTheBuiltInListWithoutProblems)
{
    const tests::TempDir dir;
    // A folder that does not exist reports no problems, unlike one that exists but cannot be used.
    const Catalogue catalogue = stock::loadCatalogue(dir.path() / "not-installed");
    EXPECT_FALSE(catalogue.complete);
    EXPECT_FALSE(catalogue.installed);
    EXPECT_TRUE(catalogue.problems.empty());
    expectStocks(catalogue, {tests::avery5160(), tests::averyL7160(), tests::jac7029()});
}

TEST(Catalogue, unusableFolderGivesTheBuiltInListAndSaysWhy)
{
    const tests::TempDir dir;
    tests::writeFile(dir.path() / "file", "not a folder");
    // A plain file where the folder should be counts as installed, and its failure is named.
    const Catalogue notAFolder = stock::loadCatalogue(dir.path() / "file");
    EXPECT_FALSE(notAFolder.complete);
    EXPECT_TRUE(notAFolder.installed);
    EXPECT_EQ(notAFolder.problems, std::vector<std::string>{(dir.path() / "file").string() + ": Not a directory"});
    expectStocks(notAFolder, {tests::avery5160(), tests::averyL7160(), tests::jac7029()});

    // Nothing usable in it: the problems stay, the built-in list stands in.
    fs::copy_file(kMixedFixture / "b-broken-templates.xml", dir.path() / "b-broken-templates.xml");
    fs::copy_file(kMixedFixture / "paper-sizes.xml", dir.path() / "paper-sizes.xml");
    // The broken file's parse error leaves no stock, so the built-in list takes over while its
    // problem is kept.
    const Catalogue nothingUsable = stock::loadCatalogue(dir.path());
    EXPECT_FALSE(nothingUsable.complete);
    EXPECT_TRUE(nothingUsable.installed);
    ASSERT_EQ(nothingUsable.problems.size(), 1u);
    expectProblemStartsWith(nothingUsable.problems[0], (dir.path() / "b-broken-templates.xml").string() + ": line 6: ");
    expectStocks(nothingUsable, {tests::avery5160(), tests::averyL7160(), tests::jac7029()});
}

// A folder made hostile: the good fixture's paper sizes and its file of three
// stocks, with what plant adds. The catalogue is read in a child process with
// a time limit, so a hang fails the row instead of stopping the suite.
struct HostileFolder {
    const char* name;
    std::function<void(const fs::path& folder)> plant;
    std::string loaded;  // the stock count, then each problem with the folder's path left out
};

void makeFifo(const fs::path& path)
{
    // A FIFO has a template file's name but is not a regular file; the expected "not a regular
    // file" problem shows the loader returns instead of waiting on it.
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0) << path;
}

// Builds one real 1 in template, part 0, then templates 1 to links, each an equiv of the one
// before. With 100,000 links the file holds 100,001 Chain stocks, and the good file's three make
// 100004.
std::string chainOfEquivs(int links)
{
    std::string xml = R"(<Glabels-templates>
<Template brand="Chain" part="0" size="A4"><Label-rectangle width="1in" height="1in"><Layout nx="1" ny="1"/></Label-rectangle></Template>
)";
    for (int part = 1; part <= links; ++part)
        xml += R"(<Template brand="Chain" part=")" + std::to_string(part) + R"(" equiv=")" + std::to_string(part - 1)
            + "\"/>\n";
    return xml + "</Glabels-templates>\n";
}

const HostileFolder kHostileFolders[] = {
    {"fifoAsTemplateFile", [](const fs::path& folder) { makeFifo(folder / "z-fifo-templates.xml"); },
        "3 stocks\n/z-fifo-templates.xml: not a regular file\n"},
    {"fifoAsPaperSizes",
        [](const fs::path& folder) {
            // A FIFO in place of paper-sizes.xml leaves A4 unknown, so the good file yields
            // nothing and the built-in three stand in.
            fs::remove(folder / "paper-sizes.xml");
            makeFifo(folder / "paper-sizes.xml");
        },
        "3 built-in stocks\n/paper-sizes.xml: not a regular file\n"
        "/a-good-templates.xml: line 3: paper size \"A4\" is unknown\n"},
    // Each of 100,000 templates names the one before.
    {"chainOfEquivs",
        [](const fs::path& folder) { tests::writeFile(folder / "chain-templates.xml", chainOfEquivs(100'000)); },
        "100004 stocks\n"},
    // 6 MB of elements that open and never close.
    {"deepNesting",
        [](const fs::path& folder) {
            std::string xml = "<Glabels-templates>";
            for (int i = 0; i < 2'000'000; ++i)
                xml += "<a>";
            tests::writeFile(folder / "deep-templates.xml", xml);
        },
        "3 stocks\n/deep-templates.xml: line 1: elements nested more than 32 deep\n"},
    // 12 rows of 1 in from the top end at 864 pt, 304.8 mm: 7.8 mm past A4.
    {"labelsPastThePaper",
        [](const fs::path& folder) {
            // Acme On's 11 rows end at 792 pt, 279.4 mm, inside A4's 297 mm, so it loads and the
            // count rises to 4.
            tests::writeFile(folder / "off-templates.xml", R"(<Glabels-templates>
<Template brand="Acme" part="Off" size="A4"><Label-rectangle width="1in" height="1in"><Layout nx="1" ny="12" dy="1in"/></Label-rectangle></Template>
<Template brand="Acme" part="On" size="A4"><Label-rectangle width="1in" height="1in"><Layout nx="1" ny="11" dy="1in"/></Label-rectangle></Template>
</Glabels-templates>)");
        },
        "4 stocks\n/off-templates.xml: line 2: Acme Off: the labels reach 7.8 mm past the paper's bottom edge\n"},
    {"paperNearZero",
        [](const fs::path& folder) {
            // 1e-300 pt × 25.4 / 72 ≈ 3.528e-301 mm, far under the 5 mm lower bound the problem
            // names.
            tests::writeFile(folder / "tiny-templates.xml", R"(<Glabels-templates>
<Template brand="Acme" part="Tiny" size="Other" width="1e-300pt" height="1e-300pt"><Label-rectangle width="1e-300pt" height="1e-300pt"><Layout nx="1" ny="1"/></Label-rectangle></Template>
</Glabels-templates>)");
        },
        "3 stocks\n/tiny-templates.xml: line 2: Acme Tiny: the paper is 3.528e-301 x 3.528e-301 mm, outside 5 to "
        "2000 mm a side\n"},
};

class CatalogueInHostileFolder : public ::testing::TestWithParam<HostileFolder> { };

TEST_P(CatalogueInHostileFolder, loadsWhatItCanAtOnceAndNamesTheRest)
{
    const tests::TempDir dir;
    fs::copy_file(kMixedFixture / "paper-sizes.xml", dir.path() / "paper-sizes.xml");
    fs::copy_file(kMixedFixture / "a-good-templates.xml", dir.path() / "a-good-templates.xml");
    // plant runs here, before the child starts, so the folder is complete when loadCatalogue reads
    // it.
    GetParam().plant(dir.path());

    // The empty first lambda gives the child no setup; the row's text is built inside the child
    // and returned as a string.
    const std::string loaded = tests::runInChild([] {},
        [&] {
            const Catalogue catalogue = stock::loadCatalogue(dir.path());
            std::string text
                = std::to_string(catalogue.stocks.size()) + (catalogue.complete ? " stocks\n" : " built-in stocks\n");
            for (const std::string& problem : catalogue.problems)
                text
                    += (problem.starts_with(dir.path().string()) ? problem.substr(dir.path().string().size()) : problem)
                    + "\n";
            return text;
        });
    EXPECT_EQ(loaded, GetParam().loaded);
}

INSTANTIATE_TEST_SUITE_P(Cases, CatalogueInHostileFolder, ::testing::ValuesIn(kHostileFolders),
    [](const ::testing::TestParamInfo<HostileFolder>& info) { return std::string(info.param.name); });

TEST(Catalogue, builtInListIsTheThreeStocksInOrder)
{
    const Catalogue catalogue = stock::builtInCatalogue();
    EXPECT_FALSE(catalogue.complete);
    EXPECT_TRUE(catalogue.problems.empty());
    expectStocks(catalogue, {tests::avery5160(), tests::averyL7160(), tests::jac7029()});
    EXPECT_EQ(catalogue.stocks[0].labelsPerPage(), 30);
    EXPECT_EQ(catalogue.stocks[1].labelsPerPage(), 21);
    EXPECT_EQ(catalogue.stocks[2].labelsPerPage(), 30);
}

TEST(Catalogue, findsAStockByItsWholeNameInAnyCase)
{
    const Catalogue catalogue = stock::builtInCatalogue();
    struct FindCase {
        std::string name;
        std::string query;
        const LabelStock* found;
    };
    // A match needs brand, one space and part, compared whole and regardless of case; partial
    // names, extra or missing blanks and the empty string find nothing.
    const std::vector<FindCase> cases = {
        {"exact", "Avery 5160", &catalogue.stocks[0]},
        {"lowerCase", "avery l7160", &catalogue.stocks[1]},
        {"upperCase", "JAC 7029", &catalogue.stocks[2]},
        {"brandAlone", "Avery", nullptr},
        {"partAlone", "5160", nullptr},
        {"shorterPart", "Avery 516", nullptr},
        {"longerPart", "Avery 51600", nullptr},
        {"leadingBlank", " Avery 5160", nullptr},
        {"noSpace", "Avery5160", nullptr},
        {"empty", "", nullptr},
    };
    for (const FindCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(stock::findStock(catalogue, c.query), c.found);
    }
}

TEST(Catalogue, defaultStockIsLetterOrA4FromTheCatalogueOrTheBuiltInList)
{
    const Catalogue builtIn = stock::builtInCatalogue();
    // true picks the Letter stock Avery 5160 and false the A4 stock JAC 7029. The address check
    // shows the result refers into the given catalogue.
    tests::expectSameStock(stock::defaultStock(builtIn, true), tests::avery5160());
    tests::expectSameStock(stock::defaultStock(builtIn, false), tests::jac7029());
    EXPECT_EQ(&stock::defaultStock(builtIn, true), &builtIn.stocks[0]);

    // A catalogue's own entry wins over the built-in one, found in any case.
    Catalogue own;
    LabelStock wider = tests::jac7029();
    wider.brand = "jac";
    // Four columns set this entry apart from the built-in JAC 7029, so the address check shows the
    // catalogue's own entry came back despite its lower-case brand.
    wider.columns = 4;
    own.stocks = {wider};
    EXPECT_EQ(&stock::defaultStock(own, false), &own.stocks[0]);
    // And where it lacks one, the built-in one stands in.
    tests::expectSameStock(stock::defaultStock(own, true), tests::avery5160());
    const Catalogue empty;
    // An empty catalogue still yields a stock, taken from the built-in list.
    tests::expectSameStock(stock::defaultStock(empty, false), tests::jac7029());
}

}  // namespace
