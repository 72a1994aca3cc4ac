#include "rdm/ola_module.h"

#include "rdm/error.h"
#include "rdm/ola_bus.h"

#include <dlfcn.h>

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
    if (std::filesystem::is_regular_file(beside, error))
        return beside;
    return (folder / TESSARUND_OLA_MODULE_FROM_BINDIR / kModuleName).lexically_normal();
}

// Loaded once, on first use, and never unloaded: the buses it makes run its code.
void* module()
{
    static void* const handle = [] {
        const std::filesystem::path path = findModule();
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

std::unique_ptr<Bus> connectToOlad(std::chrono::milliseconds timeout, std::uint16_t port)
{
    return std::unique_ptr<Bus>(entry<decltype(tessarund_ola_connect)>("tessarund_ola_connect")(timeout.count(), port));
}

std::optional<std::string> canonicalUid(const std::string& text)
{
    std::string canonical;
    if (!entry<decltype(tessarund_ola_canonical_uid)>("tessarund_ola_canonical_uid")(&text, &canonical))
        return std::nullopt;
    return canonical;
}

}  // namespace rdm
