// A rig of 10,000 fixtures on 40 universes (250 a universe, 2 channels each,
// four types): reading its rig file, all checks (with the built-in DIP switch
// profiles, and with every fixture taking a user's profile by name or by
// type), its labels on 334 US Letter pages (Avery 5160, 30 a page) and its
// patch sheet, each as PDF in memory. And rigs whose fixtures all take one
// channel: the checks and the patch sheet grow linearly with them.
#include "big_rig.h"
#include "picture/label_pages.h"
#include "picture/patch_sheet.h"
#include "picture/rig_label_job.h"
#include "profiles/profile_file.h"
#include "rig/rig_view.h"
#include "rig/rig_file.h"
#include "stock/catalogue.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kUniverses = 40;
constexpr int kPerUniverse = 250;

const rig::Rig& bigRig()
{
    static const rig::Rig rig = bench::makeBigRig(kUniverses, kPerUniverse);
    return rig;
}

void BM_ReadRigFile(benchmark::State& state)
{
    const std::string bytes = rig::formatRigFile(bigRig());
    for (auto _ : state)
        benchmark::DoNotOptimize(rig::parseRigFile(bytes));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ReadRigFile)->Unit(benchmark::kMillisecond);

void BM_WriteRigFile(benchmark::State& state)
{
    const rig::Rig read = rig::parseRigFile(rig::formatRigFile(bigRig())).rig;
    for (auto _ : state)
        benchmark::DoNotOptimize(rig::formatRigFile(read));
}
BENCHMARK(BM_WriteRigFile)->Unit(benchmark::kMillisecond);

void BM_CheckRig(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(rig::viewRig(bigRig()));
}
BENCHMARK(BM_CheckRig)->Unit(benchmark::kMillisecond);

// Half the fixtures name one of four user profiles, the others take one by their type.
void BM_CheckRigWithProfiles(benchmark::State& state)
{
    std::vector<rig::DipProfile> profiles = rig::builtInProfiles();
    std::string file;
    for (int p = 0; p < 4; ++p)
        file += "[User " + std::to_string(p) + "]\nSwitches=10\nFixed.10=ON: DMX mode\n";
    file += "[By type]\nSwitches=12\nTypes=Mac Aura; Viper Profile; Dimmer; Fogger\n";
    const rig::ProfilesFile read = rig::parseProfiles(file);
    profiles.insert(profiles.end(), read.profiles.begin(), read.profiles.end());
    rig::Rig rig = bigRig();
    for (std::size_t i = 0; i < rig.fixtures.size(); i += 2)
        rig.fixtures[i].profile = "user " + std::to_string(i / 2 % 4);
    for (auto _ : state)
        benchmark::DoNotOptimize(rig::viewRig(rig, profiles));
}
BENCHMARK(BM_CheckRigWithProfiles)->Unit(benchmark::kMillisecond);

void BM_RigLabelsPdf(benchmark::State& state)
{
    static const stock::Catalogue catalogue = stock::loadCatalogue();
    const stock::LabelStock* avery = stock::findStock(catalogue, "Avery 5160");
    const picture::TileJob job = picture::rigLabelJob(bigRig(), rig::viewFixtures(bigRig()), rig::LabelOrder::Address,
        avery ? *avery : stock::defaultStock(catalogue, true), {});
    for (auto _ : state)
        benchmark::DoNotOptimize(picture::tilesPdf(job));
    state.counters["pages"] = static_cast<double>(picture::layoutTiles(job).size());
}
BENCHMARK(BM_RigLabelsPdf)->Unit(benchmark::kMillisecond);

void BM_PatchSheetPdf(benchmark::State& state)
{
    const rig::RigView view = rig::viewRig(bigRig());
    for (auto _ : state)
        benchmark::DoNotOptimize(picture::patchSheetPdf(bigRig(), view, picture::PatchPaper::Letter));
}
BENCHMARK(BM_PatchSheetPdf)->Unit(benchmark::kMillisecond);

// n fixtures numbered 1 .. n, all at universe 1, address 1, one channel: one
// problem names every one of them, and every row of the patch sheet carries it.
rig::Rig oneChannelRig(std::int64_t n)
{
    rig::Rig rig;
    rig.fixtures.resize(static_cast<std::size_t>(n));
    for (std::size_t i = 0; i < rig.fixtures.size(); ++i) {
        rig.fixtures[i].number = std::to_string(i + 1);
        rig.fixtures[i].footprint = 1;
    }
    return rig;
}

void BM_CheckOneChannelRig(benchmark::State& state)
{
    const rig::Rig rig = oneChannelRig(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(rig::viewRig(rig));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CheckOneChannelRig)->Arg(4000)->Arg(20000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

void BM_OneChannelRigPatchSheet(benchmark::State& state)
{
    const rig::Rig rig = oneChannelRig(state.range(0));
    const rig::RigView view = rig::viewRig(rig);
    for (auto _ : state)
        benchmark::DoNotOptimize(picture::patchSheetPdf(rig, view, picture::PatchPaper::A4));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_OneChannelRigPatchSheet)
    ->Arg(4000)
    ->Arg(20000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace
