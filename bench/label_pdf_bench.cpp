// Label PDFs written to memory: one sheet of 30 labels, and the whole line of
// one-channel devices (509 labels on 17 US Letter pages). The whole line
// should cost about 17 times one sheet: linear in labels.
#include "picture/label_pages.h"
#include "stock/catalogue.h"

#include <benchmark/benchmark.h>

namespace {

picture::LabelJob letterJob(std::optional<int> sheets)
{
    static const stock::Catalogue catalogue = stock::loadCatalogue();
    return {.stock = stock::defaultStock(catalogue, true),
        .params = {.start = 1, .length = 1, .count = 30, .rows = 10, .firstNumber = 10},
        .nameText = "AD",
        .typeColor = {96, 0, 0},
        .options = {.sheets = sheets}};
}

void BM_PdfOneSheet(benchmark::State& state)
{
    const picture::LabelJob job = letterJob(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(picture::labelsPdf(job));
}
BENCHMARK(BM_PdfOneSheet)->Unit(benchmark::kMillisecond);

void BM_PdfWholeLine(benchmark::State& state)
{
    const picture::LabelJob job = letterJob(std::nullopt);
    for (auto _ : state)
        benchmark::DoNotOptimize(picture::labelsPdf(job));
}
BENCHMARK(BM_PdfWholeLine)->Unit(benchmark::kMillisecond);

}  // namespace
