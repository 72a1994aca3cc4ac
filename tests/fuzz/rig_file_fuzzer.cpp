// libFuzzer target for the rig file: arbitrary bytes read as a rig file.
// Whatever reads must write back byte for byte; each fixture then gets a
// fuzzed name, universe and address, and the file written from that must
// read back with those values, every fixture and every kept row.
#include "rig/rig_file.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr std::size_t kMaxName = 24;

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "check failed: %s\n", what);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider provider(data, size);
    const std::string edits = provider.ConsumeBytesAsString(provider.ConsumeIntegralInRange<std::size_t>(0, 64));
    const std::string bytes = provider.ConsumeRemainingBytesAsString();
    rig::ReadRig read;
    try {
        read = rig::parseRigFile(bytes);
    } catch (const rig::RigFileError&) {
        return 0;
    }
    check(read.problems.size() <= read.rig.file.keptRows.size(), "every unreadable row is kept");
    check(rig::formatRigFile(read.rig) == bytes, "a rig written unchanged keeps every byte");

    FuzzedDataProvider editor(reinterpret_cast<const std::uint8_t*>(edits.data()), edits.size());
    rig::Rig edited = read.rig;
    for (rig::Fixture& fixture : edited.fixtures) {
        fixture.name = editor.ConsumeRandomLengthString(kMaxName);
        fixture.universe = editor.ConsumeIntegralInRange(rig::kFirstUniverse, rig::kLastUniverse);
        fixture.address = editor.ConsumeIntegralInRange(rig::kFirstAddress, rig::kLastAddress);
    }
    const std::string written = rig::formatRigFile(edited);
    const rig::ReadRig again = rig::parseRigFile(written);
    check(again.rig.fixtures.size() == edited.fixtures.size(), "every fixture reads back");
    check(again.rig.file.keptRows.size() == edited.file.keptRows.size(), "every kept row stays");
    for (std::size_t i = 0; i < edited.fixtures.size(); ++i) {
        const rig::Fixture& want = edited.fixtures[i];
        const rig::Fixture& got = again.rig.fixtures[i];
        check(got.universe == want.universe && got.address == want.address, "the address reads back");
        check(got.number == want.number, "the number reads back");
        // Blanks around an unquoted name are dropped; a name is quoted when it has them.
        check(got.name == want.name, "the name reads back");
    }
    return 0;
}
