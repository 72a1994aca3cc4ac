#include "rdm/ola_module.h"

#include "rdm/error.h"
#include "rdm/module_file.h"
#include "rdm/ola_bus.h"

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace rdm {
namespace {

constexpr const char* kModuleName = "tessarund-ola.so";

// Beside the executable in a build folder; where it is installed, relative to
// the executable's folder. Never relative to the working folder.
std::filesystem::path findModule()
{
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || !executable.is_absolute())
        throw Error("RDM cannot find its OLA module: the program's own path is unknown");
    const std::filesystem::path folder = executable.parent_path();
    const std::filesystem::path beside = folder / kModuleName;
    if (std::filesystem::exists(std::filesystem::symlink_status(beside, error)))
        return beside;
    return (folder / TESSARUND_OLA_MODULE_FROM_BINDIR / kModuleName).lexically_normal();
}

// Loaded once, on first use, and never unloaded: the buses it makes run its code.
void* module()
{
    static void* const handle = [] {
        const std::filesystem::path path = findModule();
        std::error_code missing;
        const bool present = std::filesystem::exists(path, missing);
        if (const auto problem = present ? moduleProblem(path, ::geteuid()) : std::nullopt)
            throw Error("RDM cannot start: the module " + path.string() + " is damaged (" + *problem + ")");
        void* loaded = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!loaded)
            throw Error("RDM needs " + path.string() + ", which cannot be loaded: " + dlerror());
        return loaded;
    }();
    return handle;
}

template <typename Function>
Function* entry(const char* name)
{
    void* found = dlsym(module(), name);
    if (!found)
        throw Error(std::string("The OLA module has no entry ") + name);
    return reinterpret_cast<Function*>(found);
}

}  // namespace

namespace {

// A connection made by the module's entry, or its reason thrown.
template <typename Made, typename Entry>
std::unique_ptr<Made> connectThrough(const char* name, std::chrono::milliseconds timeout, std::uint16_t port)
{
    std::string error;
    Made* const made = entry<Entry>(name)(timeout.count(), port, &error);
    if (!made)
        throw Error(error);
    return std::unique_ptr<Made>(made);
}

}  // namespace

std::unique_ptr<Bus> connectToOlad(std::chrono::milliseconds timeout, std::uint16_t port)
{
    return connectThrough<Bus, decltype(tessarund_ola_connect)>("tessarund_ola_connect", timeout, port);
}

std::unique_ptr<DmxOutput> connectDmxToOlad(std::chrono::milliseconds timeout, std::uint16_t port)
{
    return connectThrough<DmxOutput, decltype(tessarund_ola_connect_dmx)>("tessarund_ola_connect_dmx", timeout, port);
}

}  // namespace rdm
