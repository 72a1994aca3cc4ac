// libFuzzer target for the fixture definition reader: arbitrary bytes are
// refused or read, and a definition read whole agrees with its summary: the
// same maker, model and modes, each mode with as many channels as its
// footprint, placed one after another from 1.
#include "fixtures/qxf_file.h"
#include "formats/refused.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

void check(bool holds)
{
    if (!holds)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        const fixtures::Definition whole = fixtures::readQxf(bytes, fixtures::Detail::Channels);
        const fixtures::Definition summary = fixtures::readQxf(bytes, fixtures::Detail::Summary);
        check(!whole.model.empty() && whole.maker == summary.maker && whole.model == summary.model);
        check(whole.modes.size() == summary.modes.size());
        for (std::size_t m = 0; m < whole.modes.size(); ++m) {
            const fixtures::Mode& mode = whole.modes[m];
            check(mode.name == summary.modes[m].name && mode.footprint == summary.modes[m].footprint);
            check(
                summary.modes[m].channels.empty() && mode.channels.size() == static_cast<std::size_t>(mode.footprint));
            for (std::size_t c = 0; c < mode.channels.size(); ++c)
                check(mode.channels[c].offsets == std::vector<int>{static_cast<int>(c + 1)});
        }
    } catch (const formats::Refused& refused) {
        check(!refused.why.empty());
    }
    return 0;
}
