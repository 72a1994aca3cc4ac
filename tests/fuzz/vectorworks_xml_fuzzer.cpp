// libFuzzer target for the Vectorworks data exchange reader: arbitrary bytes,
// checked for what every import must satisfy, and an object built from a
// fuzzed universe and DMX address, checked against a plain reference.
#include "patch_import_checks.h"

#include "imports/vectorworks_xml.h"

#include <cstdint>
#include <string_view>

namespace {

void checkBuiltObject(FuzzedDataProvider& input)
{
    const std::string universe = fuzz::fuzzedNumberText(input);
    const std::string address = fuzz::fuzzedNumberText(input);
    const rig::PatchImport import = rig::readVectorworksXml("<SLData><InstrumentData><UID_1><UID>1</UID><Universe>"
        + universe + "</Universe><DMX_Address>" + address + "</DMX_Address></UID_1></InstrumentData></SLData>");
    fuzz::check(!import.refusal, "a well-formed file is read");
    const bool noUniverse = universe.find_first_not_of(' ') == std::string::npos;
    const bool noAddress = address.find_first_not_of(' ') == std::string::npos;
    if (noAddress) {
        fuzz::check(import.rig.fixtures.empty(), "no DMX address: nothing read");
        return;
    }
    const auto u = fuzz::referenceInteger(universe);
    const auto a = fuzz::referenceInteger(address);
    std::optional<std::pair<int, int>> expected;
    if (noUniverse && a && *a > 0)
        expected = std::pair((*a - 1) / 512 + 1, (*a - 1) % 512 + 1);
    else if (!noUniverse && u && a && *a != 0)
        expected = std::pair(*u, *a);
    if (!expected) {
        // An object without a type or channels is counted as one that can never
        // be patched rather than listed.
        fuzz::check(import.rig.fixtures.empty() && import.skipped.size() + import.neverPatchable == 1,
            "an unread address is skipped");
        return;
    }
    fuzz::check(import.rig.fixtures.size() == 1, "an object with an address is read");
    fuzz::check(
        import.rig.fixtures[0].universe == expected->first && import.rig.fixtures[0].address == expected->second,
        "universe and address");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    fuzz::checkImport(rig::readVectorworksXml(bytes));
    FuzzedDataProvider input(data, size);
    checkBuiltObject(input);
    return 0;
}
