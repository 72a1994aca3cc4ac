// Composing a full sheet against its floor: the white clear and the copies
// of a ready tile that any composition of 30 tiles must do anyway. Encoding
// the sheet as BMP against its floor: writing as many bytes as the file holds.
#include "picture/bmp_writer.h"
#include "picture/label_tile.h"
#include "picture/sheet_composer.h"
#include "sheet/label_plan.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

namespace {

using picture::kSheetHeight;
using picture::kSheetWidth;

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

void BM_EncodeBmp(benchmark::State& state)
{
    platform::Raster BmpAdrDMX(sheet::kTileWidth, sheet::kTileHeight);
    platform::Raster BmpFull(kSheetWidth, kSheetHeight);
    picture::composeSheet(fullSheet(), BmpAdrDMX, BmpFull);
    for (auto _ : state) {
        const std::string bmp = picture::encodeBmp(BmpFull);
        benchmark::DoNotOptimize(bmp.data());
    }
}
BENCHMARK(BM_EncodeBmp)->Unit(benchmark::kMicrosecond);

// A string of the file's size filled from the sheet's rows: the bytes any
// encoder must write, without reordering a pixel.
void BM_CopyFileSizedBytes(benchmark::State& state)
{
    platform::Raster BmpFull(kSheetWidth, kSheetHeight);
    const std::size_t fileSize = picture::encodeBmp(BmpFull).size();
    const auto rowBytes = static_cast<std::size_t>(kSheetWidth) * 3;
    for (auto _ : state) {
        std::string bytes;
        bytes.resize(fileSize);
        for (int y = 0; y < kSheetHeight; ++y)
            std::memcpy(bytes.data() + static_cast<std::size_t>(y) * rowBytes, BmpFull.row(y).data(), rowBytes);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_CopyFileSizedBytes)->Unit(benchmark::kMicrosecond);

}  // namespace
