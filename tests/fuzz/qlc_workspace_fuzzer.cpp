// libFuzzer target for the QLC+ workspace reader: arbitrary bytes, checked
// for what every import must satisfy, and a workspace of one fixture built
// from fuzzed universe, address and channel texts, checked against a plain
// reference of the numbers; a workspace read is saved back unchanged.
#include "patch_import_checks.h"

#include "exports/qlc_workspace_writer.h"
#include "imports/patch_file.h"
#include "imports/qlc_workspace.h"

#include <cstdint>
#include <limits>
#include <string_view>

namespace {

void checkBuiltWorkspace(FuzzedDataProvider& input)
{
    const std::string universe = fuzz::fuzzedNumberText(input);
    const std::string address = fuzz::fuzzedNumberText(input);
    const std::string channels = fuzz::fuzzedNumberText(input);
    const rig::PatchImport import = rig::readQlcWorkspace("<!DOCTYPE Workspace><Workspace><Engine><Fixture><ID>1</ID>"
                                                          "<Universe>"
        + universe + "</Universe><Address>" + address + "</Address><Channels>" + channels
        + "</Channels></Fixture></Engine></Workspace>");
    fuzz::check(!import.refusal, "a well-formed workspace is read");
    const auto u = fuzz::referenceInteger(universe);
    const auto a = fuzz::referenceInteger(address);
    constexpr int kLargest = std::numeric_limits<int>::max();  // one more than it is no number
    if (!u || !a || *u == kLargest || *a == kLargest) {
        fuzz::check(import.rig.fixtures.empty() && import.skipped.size() == 1, "a fixture without numbers is skipped");
        return;
    }
    fuzz::check(import.rig.fixtures.size() == 1, "a fixture with numbers is read");
    const rig::Fixture& fixture = import.rig.fixtures[0];
    fuzz::check(fixture.universe == *u + 1 && fixture.address == *a + 1, "universe and address count from 1");
    const auto c = fuzz::referenceInteger(channels);
    const bool footprint = c && *c >= 0 && *c <= rig::kMaxFootprint;
    fuzz::check(fixture.footprint == (footprint ? c : std::nullopt), "the channel count is the footprint");
    fuzz::check(import.notes.size() == (footprint ? 0u : 1u), "a note for a footprint not read");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const rig::PatchImport workspace = rig::readQlcWorkspace(bytes);
    fuzz::checkImport(workspace);
    fuzz::checkSavedBackUnchanged(workspace, bytes, [&](const rig::Rig& rig, const std::vector<rig::SourceRef>& read) {
        return exports::saveIntoWorkspace(bytes, rig, read).bytes;
    });
    fuzz::checkImport(rig::readPatchBytes(bytes));
    FuzzedDataProvider input(data, size);
    checkBuiltWorkspace(input);
    return 0;
}
