// Composing a full sheet against its floor: the white clear and the copies
// of a ready tile that any composition of 30 tiles must do anyway.
#include "picture/label_tile.h"
#include "picture/sheet_composer.h"
#include "sheet/label_plan.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kSheetWidth = 473;
constexpr int kSheetHeight = 609;

picture::SheetRequest fullSheet()
{
    picture::SheetRequest request;
    request.params = {.start = 1, .length = 1, .count = 30, .rows = 10, .firstNumber = 10};
    request.nameText = "AD";
    request.typeColor = sheet::kDeviceTypes[0].tileColor;
    request.footer = true;
    return request;
}

void BM_FullSheet(benchmark::State& state)
{
    const picture::SheetRequest request = fullSheet();
    platform::Raster BmpAdrDMX(sheet::kTileWidth, sheet::kTileHeight);
    platform::Raster BmpFull(kSheetWidth, kSheetHeight);
    for (auto _ : state) {
        picture::composeSheet(request, BmpAdrDMX, BmpFull);
        benchmark::DoNotOptimize(BmpFull.image().constBits());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FullSheet)->Unit(benchmark::kMicrosecond);

void BM_ClearAndCopyReadyTile(benchmark::State& state)
{
    const picture::SheetRequest request = fullSheet();
    platform::Raster BmpAdrDMX(sheet::kTileWidth, sheet::kTileHeight);
    platform::Raster BmpFull(kSheetWidth, kSheetHeight);
    picture::RepaintBmpAdrDMX(BmpAdrDMX, 1, 10, request.nameText, request.typeColor);
    const std::vector<sheet::LabelEntry> plan = sheet::labelPlan(request.params);
    for (auto _ : state) {
        BmpFull.setBrushColor(types::kWhite);
        BmpFull.fillRect(0, 0, kSheetWidth, kSheetHeight);
        for (const sheet::LabelEntry& label : plan)
            BmpFull.copyFrom(BmpAdrDMX, label.x, label.y);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ClearAndCopyReadyTile)->Unit(benchmark::kMicrosecond);

}  // namespace
