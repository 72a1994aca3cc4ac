// A shut-down pass over a big settings file: read it, write the program's
// keys, save it through the atomic writer. Reports the pass's peak memory
// (the growth of the resident set's high-water mark) against the file's size.
#include "platform/ini_file.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr double kMegabyte = 1024.0 * 1024.0;

// A line of /proc/self/status in kB, such as "VmHWM" or "VmRSS".
long statusKilobytes(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(field + ":"))
            return std::stol(line.substr(field.size() + 1));
    }
    return -1;
}

// Sets the high-water mark of the resident set back to the set as it stands.
bool resetPeakMemory()
{
    std::ofstream clearRefs("/proc/self/clear_refs");
    clearRefs << "5";
    return clearRefs.good();
}

// A settings file of about megabytes MB: the program's own section, then
// other sections of short keys, as a file that has grown by other hands.
std::filesystem::path bigSettingsFile(int megabytes)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "settings-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        return {};
    const std::filesystem::path path = std::filesystem::path(pattern) / "Tessarund.ini";
    std::ofstream out(path, std::ios::binary);
    out << "[Data]\nrgTypeDMX=0\nStartDmx=1\nEditNameBox=Spot\n";
    const std::size_t size = static_cast<std::size_t>(megabytes) * 1024 * 1024;
    for (std::size_t section = 0; static_cast<std::size_t>(out.tellp()) < size; ++section) {
        out << "[Other" << section << "]\n";
        for (int key = 0; key < 100; ++key)
            out << "Key" << key << "=a value of some length, " << section << "\n";
    }
    return path;
}

void BM_ShutDownPassOverABigFile(benchmark::State& state)
{
    const std::filesystem::path path = bigSettingsFile(static_cast<int>(state.range(0)));
    const auto fileSize = static_cast<double>(std::filesystem::file_size(path));
    long peakGrowth = 0;
    for (auto _ : state) {
        const long before = statusKilobytes("VmRSS");
        if (!resetPeakMemory()) {
            state.SkipWithError("the peak memory cannot be reset here");
            break;
        }
        {
            platform::IniFile settings(path);
            settings.writeInteger("Data", "rgTypeDMX", 1);
            settings.writeInteger("Data", "Left", 100);
            settings.writeInteger("Data", "Top", 100);
            settings.writeInteger("Data", "StartDmx", 25);
            settings.writeInteger("Data", "LengDMX", 2);
            settings.writeInteger("Data", "Nombers", 12);
            settings.writeInteger("Data", "Prefics", 7);
            settings.writeString("Data", "FileName", "/opt/labels/Pump-2Ch=Adr-025-049");
            settings.writeString("Data", "EditNameBox", "Pump");
            settings.save();
        }
        peakGrowth = std::max(peakGrowth, statusKilobytes("VmHWM") - before);
    }
    state.counters["file_MB"] = fileSize / kMegabyte;
    state.counters["peak_MB"] = static_cast<double>(peakGrowth) * 1024.0 / kMegabyte;
    state.counters["peak_per_file_size"] = static_cast<double>(peakGrowth) * 1024.0 / fileSize;
    std::filesystem::remove_all(path.parent_path());
}
BENCHMARK(BM_ShutDownPassOverABigFile)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
