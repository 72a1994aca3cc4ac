// The fixture library on Debian's qlcplus-data package (1,358 definitions):
// the first search, which reads every file; a later search on the index; and
// matching a rig of 10,000 fixtures of 40 types, which reads only the files
// the package's map names. The times to read are the CPU columns: the first
// search is to stay within 300 ms of CPU, a later one within 10 ms.
#include "fixtures/matching.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void BM_FirstSearch(benchmark::State& state)
{
    for (auto _ : state) {
        fixtures::Library library;
        if (!library.installed()) {
            state.SkipWithError("qlcplus-data is not installed");
            break;
        }
        const std::vector<fixtures::Hit> hits = library.search("aura");
        if (hits.empty())
            state.SkipWithError("no MAC Aura in the package");
        benchmark::DoNotOptimize(hits.data());
    }
}
BENCHMARK(BM_FirstSearch)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LaterSearch(benchmark::State& state)
{
    fixtures::Library library;
    library.search("");
    const char* texts[] = {"aura", "mac aura standard", "par", "robe spot", "zz"};
    std::size_t next = 0;
    for (auto _ : state) {
        const std::vector<fixtures::Hit> hits = library.search(texts[next++ % std::size(texts)]);
        benchmark::DoNotOptimize(hits.data());
    }
}
BENCHMARK(BM_LaterSearch)->Unit(benchmark::kMillisecond);

// 40 real types in two modes each, in the rig as a console names them.
rig::Rig bigRig()
{
    fixtures::Library library;
    const std::vector<fixtures::Hit> all = library.search("");
    rig::Rig rig;
    for (int i = 0; i < 10'000; ++i) {
        const fixtures::Hit& hit = all.at(static_cast<std::size_t>(i % 40) * all.size() / 40);
        rig::Fixture fixture;
        fixture.maker = hit.definition->maker;
        fixture.type = hit.definition->model;
        fixture.mode = hit.definition->modes.at(hit.mode).name;
        rig.fixtures.push_back(std::move(fixture));
    }
    return rig;
}

void BM_MatchBigRig(benchmark::State& state)
{
    const rig::Rig rig = bigRig();
    for (auto _ : state) {
        fixtures::Library library;
        const std::vector<fixtures::Match> matches = fixtures::matchRig(library, rig);
        if (!matches.front().mode)
            state.SkipWithError(matches.front().why.c_str());
        benchmark::DoNotOptimize(matches.data());
    }
}
BENCHMARK(BM_MatchBigRig)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
