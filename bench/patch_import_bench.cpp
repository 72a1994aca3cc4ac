// Reading the patch of a big rig, 10,000 fixtures, from each format: a QLC+
// workspace, a Vectorworks data exchange file, and an MVR archive of fixtures
// of 20 GDTF types. The files are made once, in memory, in the shape their
// programs write them; each iteration reads one through the entry that picks
// the reader by content. Then a rig file of 100,000 fixtures and one of 4
// million rows read from disk, with the peak memory each read takes. Saving
// the rig back into a workspace or scene file should take at most twice as
// long as reading that file.
#include "exports/save_back.h"
#include "imports/patch_file.h"

#include "big_rig.h"
#include "rig/rig_file.h"
#include "support/zip_writer.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

constexpr int kFixtures = 10'000;
constexpr int kGdtfTypes = 20;

std::string qlcWorkspace()
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE Workspace>\n"
                      "<Workspace xmlns=\"http://www.qlcplus.org/Workspace\" CurrentWindow=\"FixtureManager\">\n"
                      " <Creator>\n  <Name>Q Light Controller Plus</Name>\n  <Version>4.12.7</Version>\n </Creator>\n"
                      " <Engine>\n";
    for (int i = 0; i < kFixtures; ++i) {
        const int universe = i / 32;
        const int address = (i % 32) * 16;
        xml += "  <Fixture>\n   <Manufacturer>Maker</Manufacturer>\n   <Model>Spot " + std::to_string(i % 20)
            + "</Model>\n   <Mode>Standard 16</Mode>\n   <ID>" + std::to_string(i) + "</ID>\n   <Name>Spot "
            + std::to_string(i + 1) + "</Name>\n   <Universe>" + std::to_string(universe) + "</Universe>\n   <Address>"
            + std::to_string(address) + "</Address>\n   <Channels>16</Channels>\n  </Fixture>\n";
    }
    for (int f = 0; f < 50; ++f) {
        xml += "  <Function ID=\"" + std::to_string(f) + "\" Type=\"Scene\" Name=\"Look " + std::to_string(f)
            + "\">\n   <Speed FadeIn=\"0\" FadeOut=\"0\" Duration=\"0\"/>\n";
        for (int i = 0; i < 100; ++i)
            xml += "   <FixtureVal ID=\"" + std::to_string(i) + "\">0,255,1,128</FixtureVal>\n";
        xml += "  </Function>\n";
    }
    return xml + " </Engine>\n</Workspace>\n";
}

std::string vectorworksXml()
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<SLData>\n <ExportFieldList>\n"
                      "  <AppStamp>Vectorworks</AppStamp>\n  <TimeStamp>20261201120000</TimeStamp>\n"
                      " </ExportFieldList>\n <InstrumentData>\n  <Action>Entire Plot</Action>\n"
                      "  <AppStamp>Vectorworks</AppStamp>\n  <VWVersion>2800</VWVersion>\n  <VWBuild>3140</VWBuild>\n";
    for (int i = 0; i < kFixtures; ++i) {
        const std::string uid = "1001." + std::to_string(i / 100) + ".1.0." + std::to_string(i % 100);
        std::string tag = "UID_" + uid;
        for (char& c : tag) {
            if (c == '.')
                c = '_';
        }
        const int absolute = i * 12 + 1;
        xml += "  <" + tag + ">\n   <Action>Update</Action>\n   <UID>" + uid
            + "</UID>\n   <Device_Type>Moving Light</Device_Type>\n   <Channel>" + std::to_string(1001 + i)
            + "</Channel>\n   <Unit_Number>" + std::to_string(i % 100 + 1)
            + "</Unit_Number>\n   <Inst_Type>Spot 700</Inst_Type>\n   <Position>Electric " + std::to_string(i / 100)
            + "</Position>\n   <Purpose>Specials</Purpose>\n   <Color>R02</Color>\n   <Wattage>700 W</Wattage>\n"
              "   <Universe>"
            + std::to_string((absolute - 1) / 512 + 1) + "</Universe>\n   <DMX_Address>"
            + std::to_string((absolute - 1) % 512 + 1) + "</DMX_Address>\n   <Num_Channels>12</Num_Channels>\n"
            + "   <Fixture_Mode>Standard</Fixture_Mode>\n   <Circuit_Number>" + std::to_string(i)
            + "</Circuit_Number>\n   <Dimmer>" + std::to_string(i) + "</Dimmer>\n  </" + tag + ">\n";
    }
    return xml + " </InstrumentData>\n <UniverseSettings/>\n</SLData>\n";
}

// A GDTF description of three modes of 40 channels, each channel with its
// logical channel, channel function and channel sets, and an 8-pixel mode
// through geometry references.
std::string gdtfDescription(int type)
{
    std::string xml
        = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GDTF DataVersion=\"1.2\">\n <FixtureType Name=\"Type "
        + std::to_string(type) + "\" ShortName=\"T\" LongName=\"Type\" Manufacturer=\"Maker\">\n  <Geometries>\n"
        + "   <Geometry Name=\"Pixel\" Model=\"Pixel\"><Beam Name=\"Beam\"/></Geometry>\n"
        + "   <Geometry Name=\"Body\" Model=\"Body\">\n";
    for (int p = 0; p < 8; ++p)
        xml += "    <GeometryReference Name=\"P" + std::to_string(p) + "\" Geometry=\"Pixel\"><Break DMXOffset=\""
            + std::to_string(p * 3 + 1) + "\"/></GeometryReference>\n";
    xml += "   </Geometry>\n  </Geometries>\n  <DMXModes>\n";
    for (int mode = 0; mode < 3; ++mode) {
        xml += "   <DMXMode Name=\"Mode " + std::to_string(mode) + "\" Geometry=\"Body\">\n    <DMXChannels>\n";
        for (int c = 0; c < 40; ++c) {
            const bool pixel = mode == 2 && c < 3;
            xml += "     <DMXChannel Offset=\"" + std::to_string(pixel ? c + 1 : 30 + c) + "\" Geometry=\""
                + (pixel ? "Pixel" : "Body") + "\">\n      <LogicalChannel Attribute=\"A" + std::to_string(c)
                + "\">\n       <ChannelFunction Attribute=\"A" + std::to_string(c)
                + "\" DMXFrom=\"0/1\" PhysicalFrom=\"0\" PhysicalTo=\"1\">\n";
            for (int s = 0; s < 5; ++s)
                xml += "        <ChannelSet Name=\"S" + std::to_string(s) + "\" DMXFrom=\"" + std::to_string(s * 50)
                    + "/1\"/>\n";
            xml += "       </ChannelFunction>\n      </LogicalChannel>\n     </DMXChannel>\n";
        }
        xml += "    </DMXChannels>\n   </DMXMode>\n";
    }
    return xml + "  </DMXModes>\n </FixtureType>\n</GDTF>\n";
}

std::string mvrArchive()
{
    std::string scene = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\n"
                        "<GeneralSceneDescription verMajor=\"1\" verMinor=\"6\" provider=\"bench\">\n <Scene>\n"
                        "  <AUXData><Position uuid=\"P\" name=\"Truss\"/></AUXData>\n  <Layers>\n";
    for (int layer = 0; layer < 10; ++layer) {
        scene += "   <Layer uuid=\"L" + std::to_string(layer) + "\" name=\"Layer\">\n    <ChildList>\n";
        for (int i = layer * kFixtures / 10; i < (layer + 1) * kFixtures / 10; ++i) {
            const int type = i % kGdtfTypes;
            scene += "     <Fixture uuid=\"F" + std::to_string(i) + "\" name=\"Fixture " + std::to_string(i)
                + "\">\n      <Matrix>{1,0,0}{0,1,0}{0,0,1}{1000,2000,5000}</Matrix>\n      <GDTFSpec>Maker@Type"
                + std::to_string(type) + ".gdtf</GDTFSpec>\n      <GDTFMode>Mode " + std::to_string(i % 3)
                + "</GDTFMode>\n      <Position>P</Position>\n      <FixtureID>" + std::to_string(i + 1)
                + "</FixtureID>\n      <UnitNumber>0</UnitNumber>\n      <Addresses><Address break=\"0\">"
                + std::to_string(i * 70 + 1) + "</Address></Addresses>\n      <Color>0.3127,0.3290,100.0</Color>\n"
                + "     </Fixture>\n";
        }
        scene += "    </ChildList>\n   </Layer>\n";
    }
    scene += "  </Layers>\n </Scene>\n</GeneralSceneDescription>\n";
    std::vector<tests::ZipEntry> entries = {{"GeneralSceneDescription.xml", scene}};
    std::mt19937 random(7);
    for (int type = 0; type < kGdtfTypes; ++type) {
        std::string model(512 << 10, '\0');  // a 3D model the reader passes over
        for (char& byte : model)
            byte = static_cast<char>(random());
        const std::string gdtf
            = tests::zipArchive({{"description.xml", gdtfDescription(type)}, {"models/gltf/body.glb", model, true}});
        entries.push_back({"Maker@Type" + std::to_string(type) + ".gdtf", gdtf, true});
    }
    return tests::zipArchive(entries);
}

void readRig(benchmark::State& state, const std::string& bytes)
{
    for (auto _ : state) {
        const rig::PatchImport import = rig::readPatchBytes(bytes);
        if (import.refusal || import.rig.fixtures.size() != kFixtures || !import.rig.fixtures.back().footprint) {
            state.SkipWithError("the rig was not read whole");
            return;
        }
        benchmark::DoNotOptimize(import);
    }
    state.counters["MB"] = static_cast<double>(bytes.size()) / (1 << 20);
}

void BM_QlcWorkspace10000(benchmark::State& state)
{
    static const std::string bytes = qlcWorkspace();
    readRig(state, bytes);
}
BENCHMARK(BM_QlcWorkspace10000)->Unit(benchmark::kMillisecond);

void BM_VectorworksXml10000(benchmark::State& state)
{
    static const std::string bytes = vectorworksXml();
    readRig(state, bytes);
}
BENCHMARK(BM_VectorworksXml10000)->Unit(benchmark::kMillisecond);

void BM_Mvr10000Of20GdtfTypes(benchmark::State& state)
{
    static const std::string bytes = mvrArchive();
    readRig(state, bytes);
}
BENCHMARK(BM_Mvr10000Of20GdtfTypes)->Unit(benchmark::kMillisecond);

// Saving a rig back into the file it was read from, every fixture moved,
// beside reading that file: the save reads the file again, writes the new
// patch into it and replaces it through a flushed temporary file. Each
// iteration moves every fixture by one channel and back on the next, so each
// one changes all 10,000.
class SavedFile {
public:
    explicit SavedFile(const std::string& bytes)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tessarund-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            folder_ = pattern;
        path_ = folder_ / "show";
        std::FILE* file = std::fopen(path_.c_str(), "wb");
        if (file) {
            std::fwrite(bytes.data(), 1, bytes.size(), file);
            std::fclose(file);
        }
    }
    ~SavedFile()
    {
        std::error_code error;
        std::filesystem::remove_all(folder_, error);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path folder_;
    std::filesystem::path path_;
};

void readFile(benchmark::State& state, const std::string& bytes)
{
    const SavedFile file(bytes);
    for (auto _ : state) {
        const rig::PatchImport import = rig::readPatchFile(file.path());
        if (import.refusal || import.rig.fixtures.size() != kFixtures) {
            state.SkipWithError("the rig was not read whole");
            return;
        }
        benchmark::DoNotOptimize(import);
    }
}

void saveBack(benchmark::State& state, const std::string& bytes)
{
    const SavedFile file(bytes);
    rig::Rig rig = rig::readPatchFile(file.path()).rig;
    int step = 1;
    for (auto _ : state) {
        for (rig::Fixture& fixture : rig.fixtures)
            fixture.address += step;
        step = -step;
        const exports::SaveBackPlan plan = exports::planSaveBack(rig);
        if (plan.changedOnDisk || plan.report.moved != kFixtures) {
            state.SkipWithError("not every fixture was moved");
            return;
        }
        exports::commitSaveBack(plan, rig);
    }
}

void BM_ReadQlcWorkspaceFile10000(benchmark::State& state)
{
    readFile(state, qlcWorkspace());
}
BENCHMARK(BM_ReadQlcWorkspaceFile10000)->Unit(benchmark::kMillisecond);

void BM_SaveBackQlcWorkspaceFile10000(benchmark::State& state)
{
    saveBack(state, qlcWorkspace());
}
BENCHMARK(BM_SaveBackQlcWorkspaceFile10000)->Unit(benchmark::kMillisecond);

void BM_ReadMvrFile10000(benchmark::State& state)
{
    static const std::string bytes = mvrArchive();
    readFile(state, bytes);
}
BENCHMARK(BM_ReadMvrFile10000)->Unit(benchmark::kMillisecond);

void BM_SaveBackMvrFile10000(benchmark::State& state)
{
    static const std::string bytes = mvrArchive();
    saveBack(state, bytes);
}
BENCHMARK(BM_SaveBackMvrFile10000)->Unit(benchmark::kMillisecond);

// The kB of one line of /proc/self/status ("VmRSS:", "VmHWM:").
long statusKb(std::string_view field)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(field))
            return std::stol(line.substr(field.size()));
    return 0;
}

// A rig file of fixtures rows on disk, read as the program reads it: time,
// and the memory it holds at its peak above what the process held before
// (the peak reset before each read).
void readRigCsvFile(benchmark::State& state, const std::string& bytes, std::size_t fixtures)
{
    char folder[] = "/tmp/tessarund-bench-XXXXXX";
    if (!::mkdtemp(folder)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::filesystem::path path = std::filesystem::path(folder) / "rig.csv";
    std::ofstream(path, std::ios::binary) << bytes;
    long peakKb = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::ofstream("/proc/self/clear_refs") << "5";  // resets the peak to what is resident now
        const long before = statusKb("VmRSS:");
        state.ResumeTiming();
        {
            const rig::PatchImport import = rig::readPatchFile(path);
            if (import.rig.fixtures.size() != fixtures) {
                state.SkipWithError("the rig was not read as expected");
                break;
            }
            benchmark::DoNotOptimize(import);
        }
        state.PauseTiming();
        peakKb = std::max(peakKb, statusKb("VmHWM:") - before);
        state.ResumeTiming();
    }
    std::filesystem::remove_all(folder);
    state.counters["file_MB"] = static_cast<double>(bytes.size()) / (1 << 20);
    state.counters["peak_MB"] = static_cast<double>(peakKb) / 1024;
}

// 100,000 fixtures, the most a rig may have, as the program writes a new rig file.
void BM_RigCsv100000(benchmark::State& state)
{
    static const std::string bytes = rig::formatRigFile(bench::makeBigRig(400, 250));
    readRigCsvFile(state, bytes, 100'000);
}
BENCHMARK(BM_RigCsv100000)->Unit(benchmark::kMillisecond);

// 4,000,000 lines of "1" under "Address" (8 MB): refused at the cap, at little cost.
void BM_RigCsvPastTheCap(benchmark::State& state)
{
    std::string bytes = "Address\n";
    for (int i = 0; i < 4'000'000; ++i)
        bytes += "1\n";
    readRigCsvFile(state, bytes, 0);
}
BENCHMARK(BM_RigCsvPastTheCap)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
