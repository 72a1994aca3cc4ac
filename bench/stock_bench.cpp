// The label template reader on a chain of equivs: 100,000 templates, each
// the equiv of the one before. Timed as the parse alone and as the whole
// catalogue load of a folder holding the file (reading, parsing, sorting).
#include "stock/catalogue.h"
#include "stock/template_file.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The chain holds kLinks templates that name an equiv, plus part 0, so every full read yields
// kLinks + 1 templates.
constexpr int kLinks = 100'000;

// Only part 0 carries a rectangle and layout of its own; each part n names part n - 1 as its
// equiv, so the last part stands 100,000 links from a template with a shape.
std::string chainOfEquivs(int links)
{
    std::string xml = "<Glabels-templates>\n<Template brand=\"Chain\" part=\"0\" size=\"A4\"><Label-rectangle "
                      "width=\"1in\" height=\"1in\"><Layout nx=\"1\" ny=\"1\"/></Label-rectangle></Template>\n";
    for (int part = 1; part <= links; ++part)
        xml += "<Template brand=\"Chain\" part=\"" + std::to_string(part) + "\" equiv=\"" + std::to_string(part - 1)
            + "\"/>\n";
    return xml + "</Glabels-templates>\n";
}

// A4 in points: 210 mm / 25.4 * 72 = 595.28 wide, and 297 mm gives 841.89 high.
const stock::PaperSizes kPapers = {{"A4", {595.2755905511812, 841.8897637795276}}};

void BM_ParseChainOfEquivs(benchmark::State& state)
{
    const std::string xml = chainOfEquivs(kLinks);
    for (auto _ : state) {
        const stock::TemplateFile file = stock::parseTemplates(xml, kPapers);
        // A single dropped link, wherever it falls in the chain, fails the count.
        if (file.stocks.size() != kLinks + 1)
            state.SkipWithError("the chain was not read whole");
        benchmark::DoNotOptimize(file.stocks.data());
    }
    state.counters["templates"] = kLinks + 1;
}
BENCHMARK(BM_ParseChainOfEquivs)->Unit(benchmark::kMillisecond);

void BM_LoadFolderWithChainOfEquivs(benchmark::State& state)
{
    // mkdtemp overwrites the XXXXXX in place, so the pattern string becomes the folder's path.
    std::string pattern = (std::filesystem::temp_directory_path() / "stock-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::filesystem::path folder(pattern);
    // A4 is given here in millimetres, the same size kPapers holds in points.
    std::ofstream(folder / "paper-sizes.xml")
        << "<Glabels-paper-sizes><Paper-size id=\"A4\" width=\"210mm\" height=\"297mm\"/></Glabels-paper-sizes>";
    // Both files are written once before the loop, so only the load is timed.
    std::ofstream(folder / "chain-templates.xml") << chainOfEquivs(kLinks);
    for (auto _ : state) {
        const stock::Catalogue catalogue = stock::loadCatalogue(folder);
        if (catalogue.stocks.size() != kLinks + 1)
            state.SkipWithError("the chain was not read whole");
        benchmark::DoNotOptimize(catalogue.stocks.data());
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LoadFolderWithChainOfEquivs)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
