// A rig of 10,000 fixtures on 40 universes (250 a universe, 2 channels each,
// four types): reading its rig file, all checks (with the built-in DIP switch
// profiles, and with every fixture taking a user's profile by name or by
// type), its labels on 334 US Letter pages (Avery 5160, 30 a page) beside a
// plain QPdfWriter drawing the same shapes and texts (the labels should take
// within 1.15 times the floor), and its patch sheet, each as PDF in memory;
// the patch sheet's time by the rig's size (linear), and the patch sheet of
// 63,999 universes written to a file with the peak memory. And rigs whose
// fixtures all take one channel: the checks and the patch sheet grow
// linearly with them.
#include "big_rig.h"
#include "picture/filled_label.h"
#include "picture/label_pages.h"
#include "picture/patch_sheet.h"
#include "picture/rig_label_job.h"
#include "profiles/profile_file.h"
#include "rig/rig_view.h"
#include "rig/rig_file.h"
#include "stock/catalogue.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <time.h>

#include <filesystem>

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

const picture::TileJob& bigRigLabels()
{
    static const stock::Catalogue catalogue = stock::loadCatalogue();
    const stock::LabelStock* avery = stock::findStock(catalogue, "Avery 5160");
    static const picture::TileJob job = picture::rigLabelJob(bigRig(), rig::viewFixtures(bigRig()),
        rig::LabelOrder::Address, avery ? *avery : stock::defaultStock(catalogue, true), {});
    return job;
}

// The labels that fill the label, as the program writes them.
void BM_RigLabelsPdf(benchmark::State& state)
{
    const picture::TileJob& job = bigRigLabels();
    QByteArray bytes;
    for (auto _ : state)
        benchmark::DoNotOptimize(bytes = picture::tilesPdf(job));
    state.counters["pages"] = static_cast<double>(picture::layoutTiles(job).size());
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_RigLabelsPdf)->Unit(benchmark::kMillisecond);

// The labels' layout alone, the program's own share of the time above.
void BM_FillRigLabels(benchmark::State& state)
{
    const picture::TileJob& job = bigRigLabels();
    const std::vector<picture::TilePage> pages = picture::layoutTiles(job);
    for (auto _ : state)
        for (const picture::TilePage& page : pages)
            for (const picture::PlacedTile& placed : page.tiles) {
                const picture::TileLabel& label = job.labels[placed.label];
                benchmark::DoNotOptimize(picture::fillLabel(picture::labelRoom(job.stock, placed.cell),
                    {.address = label.addressText, .number = label.number, .name = label.name}, *label.switches));
            }
}
BENCHMARK(BM_FillRigLabels)->Unit(benchmark::kMillisecond);

// The floor beside it: the same shapes and texts, listed beforehand, drawn
// on a plain QPdfWriter with nothing of the program in the loop.
struct FloorText {
    QString text;
    QPointF at;
    double scaleX, scaleY;
    bool bold;
};
struct FloorLabel {
    QRectF band;
    QColor colour;
    QRectF frame;
    std::vector<QRectF> switchSlots, knobs, hatched;
    std::vector<FloorText> texts;
};

std::vector<std::vector<FloorLabel>> floorPages(const picture::TileJob& job)
{
    std::vector<std::vector<FloorLabel>> pages;
    for (const picture::TilePage& page : picture::layoutTiles(job)) {
        auto& labels = pages.emplace_back();
        for (const picture::PlacedTile& placed : page.tiles) {
            const picture::TileLabel& label = job.labels[placed.label];
            const picture::FilledLabel filled = picture::fillLabel(picture::labelRoom(job.stock, placed.cell),
                {.address = label.addressText, .number = label.number, .name = label.name}, *label.switches);
            FloorLabel floor{filled.band, QColor(label.colour.red, label.colour.green, label.colour.blue),
                filled.numberFrame, filled.switchSlots, filled.knobs, filled.hatched, {}};
            for (const picture::PlacedText& text : filled.texts)
                floor.texts.push_back(
                    {text.text, text.baseline, text.squeeze * text.size / 100, text.size / 100, text.bold});
            labels.push_back(std::move(floor));
        }
    }
    return pages;
}

QFont floorFont(bool bold)
{
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    font.setPixelSize(100);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// The floor's pages on a plain QPdfWriter, as the program sets it up.
QByteArray floorPdf(const std::vector<std::vector<FloorLabel>>& pages, const QFont& regular, const QFont& bold)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(1200);
    writer.setPageSize(QPageSize(QSizeF(612, 792), QPageSize::Point));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    {
        QPainter painter(&writer);
        painter.scale(writer.logicalDpiX() / 72.0, writer.logicalDpiY() / 72.0);
        for (std::size_t p = 0; p < pages.size(); ++p) {
            if (p > 0)
                writer.newPage();
            for (const FloorLabel& label : pages[p]) {
                painter.fillRect(label.band, label.colour);
                painter.setPen(QPen(Qt::black, 0.5));
                painter.setBrush(Qt::white);
                painter.drawRects(label.switchSlots.data(), static_cast<int>(label.switchSlots.size()));
                painter.setPen(QPen(Qt::black, 0.35));
                for (const QRectF& slot : label.hatched) {
                    painter.save();
                    painter.setClipRect(slot, Qt::IntersectClip);
                    for (double x = slot.left() - slot.height(); x < slot.right(); x += 0.3 * slot.width())
                        painter.drawLine(QPointF(x, slot.bottom()), QPointF(x + slot.height(), slot.top()));
                    painter.restore();
                }
                for (const QRectF& knob : label.knobs)
                    painter.fillRect(knob, Qt::black);
                painter.setPen(QPen(Qt::black, 0.75));
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(label.frame);
                painter.setPen(Qt::black);
                for (const FloorText& text : label.texts) {
                    painter.setFont(text.bold ? bold : regular);
                    painter.save();
                    painter.translate(text.at);
                    painter.scale(text.scaleX, text.scaleY);
                    painter.drawText(QPointF(0, 0), text.text);
                    painter.restore();
                }
            }
        }
    }
    return bytes;
}

void BM_RigLabelsPdfFloor(benchmark::State& state)
{
    const std::vector<std::vector<FloorLabel>> pages = floorPages(bigRigLabels());
    const QFont regular = floorFont(false);
    const QFont bold = floorFont(true);
    QByteArray bytes;
    for (auto _ : state)
        benchmark::DoNotOptimize(bytes = floorPdf(pages, regular, bold));
    state.counters["pages"] = static_cast<double>(pages.size());
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_RigLabelsPdfFloor)->Unit(benchmark::kMillisecond);

double processSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The labels and the floor in turn in each iteration, their processor times
// summed apart: "ratio" is the labels' time over the floor's, and holds when
// other work on the machine slows both alike.
void BM_RigLabelsPdfOverFloor(benchmark::State& state)
{
    const picture::TileJob& job = bigRigLabels();
    const std::vector<std::vector<FloorLabel>> pages = floorPages(job);
    const QFont regular = floorFont(false);
    const QFont bold = floorFont(true);
    double labels = 0;
    double floor = 0;
    for (auto _ : state) {
        const double start = processSeconds();
        benchmark::DoNotOptimize(picture::tilesPdf(job));
        const double between = processSeconds();
        benchmark::DoNotOptimize(floorPdf(pages, regular, bold));
        labels += between - start;
        floor += processSeconds() - between;
    }
    state.counters["labels_ms"] = 1000 * labels / static_cast<double>(state.iterations());
    state.counters["floor_ms"] = 1000 * floor / static_cast<double>(state.iterations());
    state.counters["ratio"] = labels / floor;
}
BENCHMARK(BM_RigLabelsPdfOverFloor)->Unit(benchmark::kMillisecond)->MinTime(10);

const picture::PatchSheetTitle kTitle{.title = "show.csv"};

void BM_PatchSheetPdf(benchmark::State& state)
{
    const rig::RigView view = rig::viewRig(bigRig());
    for (auto _ : state)
        benchmark::DoNotOptimize(picture::patchSheetPdf(bigRig(), view, picture::PatchPaper::Letter, kTitle));
}
BENCHMARK(BM_PatchSheetPdf)->Unit(benchmark::kMillisecond);

// The big rig's patch sheet with the pages of 25 types, each of 30 channels
// of 20 ranges, the rig's fixtures shared among them.
void BM_PatchSheetPdfWithTypePages(benchmark::State& state)
{
    constexpr std::size_t kTypes = 25;
    fixtures::TypesUsed types;
    for (std::size_t t = 0; t < kTypes; ++t) {
        auto definition = std::make_shared<fixtures::Definition>();
        definition->maker = "Maker";
        definition->model = "Model " + std::to_string(t);
        fixtures::Mode& mode = definition->modes.emplace_back(fixtures::Mode{"Standard", 30, {}});
        for (int c = 1; c <= 30; ++c) {
            fixtures::Channel& channel = mode.channels.emplace_back();
            channel.name = "Channel " + std::to_string(c);
            channel.group = "Effect";
            channel.offsets = {c};
            for (int r = 0; r < 20; ++r)
                channel.capabilities.push_back(
                    {r * 12, r * 12 + 11, "", "", "Effect " + std::to_string(r) + " slow to fast"});
        }
        types.types.push_back({definition, &definition->modes[0], {}});
    }
    for (std::size_t i = 0; i < bigRig().fixtures.size(); ++i)
        types.types[i % kTypes].fixtures.push_back(i);
    const rig::RigView view = rig::viewRig(bigRig());
    for (auto _ : state)
        benchmark::DoNotOptimize(picture::patchSheetPdf(bigRig(), view, picture::PatchPaper::A4, kTitle, &types));
}
BENCHMARK(BM_PatchSheetPdfWithTypePages)->Unit(benchmark::kMillisecond);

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

// n fixtures, each in a mode of its own of one profile of n modes: finding
// each fixture's mode among the profile's grows linearly with them.
void BM_ViewRigOfAProfileOfManyModes(benchmark::State& state)
{
    const auto n = static_cast<std::size_t>(state.range(0));
    std::vector<rig::DipProfile> profiles = rig::builtInProfiles();
    rig::DipProfile many = *rig::findProfile(profiles, "12-way by mode");
    many.name = "Many";
    many.modes.clear();
    rig::Rig rig;
    rig.fixtures.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::string mode = "Mode " + std::to_string(i);
        many.modes.push_back({mode, {{10, i % 2 == 0, {}}, {11, i % 4 < 2, {}}}});
        rig::Fixture& fixture = rig.fixtures[i];
        fixture.number = std::to_string(i + 1);
        fixture.universe = static_cast<int>(i / 512) + 1;
        fixture.address = static_cast<int>(i % 512) + 1;
        fixture.footprint = 1;
        fixture.profile = "Many";
        fixture.mode = mode;
    }
    profiles.push_back(std::move(many));
    for (auto _ : state)
        benchmark::DoNotOptimize(rig::viewRig(rig, profiles));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ViewRigOfAProfileOfManyModes)
    ->Arg(5000)
    ->Arg(50000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

// A profiles file of n section lines, each a profile name of its own with
// no closing bracket: each is refused in time that does not grow with the
// others.
void BM_ReadProfilesFileOfManyBrokenSections(benchmark::State& state)
{
    std::string file;
    for (std::int64_t i = 0; i < state.range(0); ++i)
        file += "[abc" + std::to_string(i) + "\n";
    for (auto _ : state)
        benchmark::DoNotOptimize(rig::parseProfiles(file));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadProfilesFileOfManyBrokenSections)
    ->Arg(10000)
    ->Arg(100000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

// One profile of n modes, each its own key: read in time linear in n.
void BM_ReadProfileOfManyModes(benchmark::State& state)
{
    std::string file = "[Many]\nSwitches=12\n";
    for (std::int64_t i = 0; i < state.range(0); ++i)
        file += "Mode.m" + std::to_string(i) + "=10 " + (i % 2 == 0 ? "ON" : "OFF") + ", 11 ON\n";
    for (auto _ : state)
        benchmark::DoNotOptimize(rig::parseProfiles(file));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadProfileOfManyModes)->Arg(7500)->Arg(75000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

void BM_OneChannelRigPatchSheet(benchmark::State& state)
{
    const rig::Rig rig = oneChannelRig(state.range(0));
    const rig::RigView view = rig::viewRig(rig);
    for (auto _ : state)
        benchmark::DoNotOptimize(picture::patchSheetPdf(rig, view, picture::PatchPaper::A4, kTitle));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_OneChannelRigPatchSheet)
    ->Arg(4000)
    ->Arg(20000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

// The patch sheet of 10 to 80 universes of 250 fixtures: its time grows
// with the rig, linearly.
void BM_PatchSheetPdfBySize(benchmark::State& state)
{
    const rig::Rig rig = bench::makeBigRig(static_cast<int>(state.range(0)), kPerUniverse);
    const rig::RigView view = rig::viewRig(rig);
    for (auto _ : state)
        benchmark::DoNotOptimize(picture::patchSheetPdf(rig, view, picture::PatchPaper::Letter, kTitle));
    state.SetComplexityN(static_cast<std::int64_t>(rig.fixtures.size()));
}
BENCHMARK(BM_PatchSheetPdfBySize)
    ->RangeMultiplier(2)
    ->Range(10, 80)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

double peakMegabytes()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024;
}

// One fixture on each of N universes, the patch sheet written to a file page
// by page: the process's peak memory stays where it was for 8,000 universes
// when it writes 63,999.
void BM_PatchSheetFileOfManyUniverses(benchmark::State& state)
{
    const rig::Rig rig = bench::makeBigRig(static_cast<int>(state.range(0)), 1);
    const rig::RigView view = rig::viewRig(rig);
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "tessarund-bench-patch.pdf";
    for (auto _ : state)
        picture::writePatchSheetPdf(file, rig, view, picture::PatchPaper::A4, kTitle);
    state.counters["file MB"] = static_cast<double>(std::filesystem::file_size(file)) / (1 << 20);
    state.counters["peak MB"] = peakMegabytes();
    std::filesystem::remove(file);
}
BENCHMARK(BM_PatchSheetFileOfManyUniverses)->Arg(8000)->Arg(63999)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
