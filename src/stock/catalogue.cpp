/*
 * Builds the label stock catalogue from a template folder. It lists the template files, reads
 * paper-sizes.xml once and hands those sizes to every template parse, keeps the first stock of
 * each case-folded name, and sorts what is kept. Each read goes through a size-capped reader, and
 * each failure becomes a line in problems rather than an exception. Where the folder is missing or
 * yields no stock, the built-in list provides the stocks. defaultStock falls back on that list as
 * well, so a default stock can always be found.
 */
#include "stock/catalogue.h"

#include "platform/regular_file.h"
#include "stock/length.h"
#include "stock/template_file.h"
#include "types/text.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

namespace stock {

namespace {

constexpr std::string_view kPaperSizesFile = "paper-sizes.xml";
constexpr std::string_view kTemplateSuffix = "-templates.xml";
constexpr std::string_view kLetterDefault = "Avery 5160";
constexpr std::string_view kA4Default = "JAC 7029";
// The package's largest file is under 100 KiB; this bounds what a stray file
// in the folder can cost.
constexpr std::size_t kMaxFileSize = 16 * 1024 * 1024;

// Sorts by brand, then part, without regard to case; the exact texts settle
// what case alone tells apart, keeping the order total. Each stock's key is
// made once: a folder may hold a hundred thousand templates.
void sortStocks(std::vector<LabelStock>& stocks)
{
    using Key = std::tuple<std::string, std::string, std::string_view, std::string_view>;
    // Sorting (key, index) pairs lowers each name once; comparing stocks directly would lower both
    // names on every comparison.
    std::vector<std::pair<Key, std::size_t>> order;
    order.reserve(stocks.size());
    for (std::size_t i = 0; i < stocks.size(); ++i) {
        const LabelStock& s = stocks[i];
        // The string_views point into the stocks' own strings, so they are only read while
        // sorting, before the moves below empty those strings.
        order.emplace_back(Key(types::asciiLowered(s.brand), types::asciiLowered(s.part), s.brand, s.part), i);
    }
    // Where lowered and exact texts all tie, the index decides, so equal stocks keep the order
    // they were read in.
    std::sort(order.begin(), order.end());
    std::vector<LabelStock> sorted;
    sorted.reserve(stocks.size());
    for (const auto& [key, index] : order)
        sorted.push_back(std::move(stocks[index]));
    stocks = std::move(sorted);
}

// The bytes of a template folder's file, or nullopt with the file named in problems.
std::optional<std::string> readFolderFile(const std::filesystem::path& path, std::vector<std::string>& problems)
{
    // The result holds either the bytes or a failure with its reason; the size cap keeps a stray
    // large file from being read whole.
    auto read = platform::readRegularFile(path, kMaxFileSize);
    if (const auto* failure = std::get_if<platform::FileReadFailure>(&read)) {
        problems.push_back(path.string() + ": " + failure->why);
        return std::nullopt;
    }
    // Moving the bytes out of the variant avoids copying a file of up to 16 MiB.
    return std::move(std::get<std::string>(read));
}

PaperSizes readPaperSizes(const std::filesystem::path& path, std::vector<std::string>& problems)
{
    const auto bytes = readFolderFile(path, problems);
    // An unreadable paper sizes file gives empty sizes, and the template files are still parsed
    // against them.
    if (!bytes)
        return {};
    PaperSizesFile file = parsePaperSizes(*bytes);
    // A parse problem is recorded, but the sizes that did parse are still returned and used.
    if (file.problem)
        problems.push_back(path.string() + ": " + *file.problem);
    return std::move(file.sizes);
}

// The template files of the folder in name order, or nullopt when the folder
// cannot be listed.
std::optional<std::vector<std::filesystem::path>> templateFiles(
    const std::filesystem::path& dir, std::error_code& error)
{
    std::vector<std::filesystem::path> files;
    // The error_code forms of the iterator and increment report failure through error instead of
    // throwing, and the loop stops at the first failure.
    for (auto it = std::filesystem::directory_iterator(dir, error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        // The test is on the end of the file name, with case as written, so "a-Templates.xml" is
        // passed over.
        if (it->path().filename().string().ends_with(kTemplateSuffix))
            files.push_back(it->path());
    }
    // A failure partway through drops the partial list, so the catalogue never mixes some of the
    // folder's files with the built-in list.
    if (error)
        return std::nullopt;
    // directory_iterator's order is unspecified; sorting makes the same duplicate win on every
    // run.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

Catalogue loadCatalogue(const std::filesystem::path& templateDir)
{
    Catalogue catalogue;
    std::error_code error;
    const auto files = templateFiles(templateDir, error);
    // A missing folder gets no problem line and leaves installed false; any other listing failure
    // marks the folder installed and names it with the system's message.
    if (!files) {
        Catalogue builtIn = builtInCatalogue();
        if (error != std::errc::no_such_file_or_directory) {
            builtIn.installed = true;
            builtIn.problems.push_back(templateDir.string() + ": " + error.message());
        }
        return builtIn;
    }
    catalogue.installed = true;

    const PaperSizes papers = readPaperSizes(templateDir / kPaperSizesFile, catalogue.problems);
    // Holds the lowercase names already kept, so among stocks that differ only in case the one
    // read first, in file name order, stays.
    std::set<std::string> names;
    for (const std::filesystem::path& path : *files) {
        const auto bytes = readFolderFile(path, catalogue.problems);
        if (!bytes)
            continue;
        TemplateFile file = parseTemplates(*bytes, papers);
        // A file-level problem drops the whole file; a refused template, listed below, drops only
        // itself.
        if (file.problem) {
            catalogue.problems.push_back(path.string() + ": " + *file.problem);
            continue;
        }
        for (const std::string& refused : file.refusedTemplates)
            catalogue.problems.push_back(path.string() + ": " + refused);
        for (LabelStock& stock : file.stocks) {
            // insert gives false for a name already seen, and that stock is dropped without a
            // problem line.
            if (names.insert(types::asciiLowered(stock.name())).second)
                catalogue.stocks.push_back(std::move(stock));
        }
    }

    // installed and problems stay as read and complete stays false. No sort is needed, because the
    // built-in stocks are already in brand, then part order.
    if (catalogue.stocks.empty()) {
        catalogue.stocks = builtInCatalogue().stocks;
        return catalogue;
    }
    sortStocks(catalogue.stocks);
    catalogue.complete = true;
    return catalogue;
}

Catalogue builtInCatalogue()
{
    // Letter is 8.5 x 11 in and A4 is 210 x 297 mm, both turned into points.
    constexpr PaperSize kLetter{8.5 * kPointsPerInch, 11 * kPointsPerInch};
    constexpr PaperSize kA4{210 * kPointsPerMm, 297 * kPointsPerMm};
    // Each is its template as the package writes it, in the template's units.
    Catalogue catalogue;
    catalogue.stocks = {
        {.brand = "Avery",
            .part = "5160",
            .description = "Address Labels",
            .paperName = "US-Letter",
            .paperWidth = kLetter.width,
            .paperHeight = kLetter.height,
            .labelWidth = 2.625 * kPointsPerInch,
            .labelHeight = 1 * kPointsPerInch,
            .cornerRadius = 0.0625 * kPointsPerInch,
            .markupMargin = 0.0625 * kPointsPerInch,
            .columns = 3,
            .rows = 10,
            .x0 = 0.15625 * kPointsPerInch,
            .y0 = 0.5 * kPointsPerInch,
            .dx = 2.78125 * kPointsPerInch,
            .dy = 1 * kPointsPerInch},
        // L7160 is the package's equiv of its 7160, written in points.
        {.brand = "Avery",
            .part = "L7160",
            .description = "Mailing labels",
            .paperName = "A4",
            .paperWidth = kA4.width,
            .paperHeight = kA4.height,
            .labelWidth = 181.4,
            .labelHeight = 108.0,
            .cornerRadius = 5,
            .markupMargin = 5,
            .columns = 3,
            .rows = 7,
            .x0 = 21.2,
            .y0 = 43.9,
            .dx = 187.2,
            .dy = 108.0},
        {.brand = "JAC",
            .part = "7029",
            .description = "Rectangular labels",
            .paperName = "A4",
            .paperWidth = kA4.width,
            .paperHeight = kA4.height,
            .labelWidth = 70 * kPointsPerMm,
            .labelHeight = 29.7 * kPointsPerMm,
            .cornerRadius = 0,
            .markupMargin = 2 * kPointsPerMm,
            .columns = 3,
            .rows = 10,
            .x0 = 0,
            .y0 = 0,
            .dx = 70 * kPointsPerMm,
            .dy = 29.7 * kPointsPerMm},
    };
    return catalogue;
}

const LabelStock* findStock(const Catalogue& catalogue, std::string_view name)
{
    // The wanted name is lowered once, but each stock's name is built and lowered on every
    // comparison, so a lookup takes time linear in the number of stocks.
    const std::string wanted = types::asciiLowered(name);
    for (const LabelStock& stock : catalogue.stocks) {
        if (types::asciiLowered(stock.name()) == wanted)
            return &stock;
    }
    return nullptr;
}

const LabelStock& defaultStock(const Catalogue& catalogue, bool letter)
{
    // Built on the first call and kept for the life of the program, so a reference returned from
    // it never dangles.
    static const Catalogue builtIn = builtInCatalogue();
    const std::string_view name = letter ? kLetterDefault : kA4Default;
    if (const LabelStock* stock = findStock(catalogue, name))
        return *stock;
    // Both default names are in builtInCatalogue, which is why this result is dereferenced without
    // a null check.
    return *findStock(builtIn, name);
}

}  // namespace stock
