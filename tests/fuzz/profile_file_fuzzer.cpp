// libFuzzer target for the profiles file: arbitrary bytes read as a file; each
// profile read must be sound, must read back the same when written out again,
// must set every address as a plain reference of the address formula says, or
// refuse exactly the addresses the reference cannot reach, and must refuse a
// mode it lacks naming only a few of its modes.
#include "profiles/dip_profile.h"
#include "profiles/profile_file.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

constexpr std::size_t kMaxFileSize = 4096;

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "check failed: %s\n", what);
        std::abort();
    }
}

// The address the address switches of row set, by the profile's formula.
int addressOf(const rig::DipProfile& p, const types::SwitchRow& row)
{
    int value = 0;
    const int bits = static_cast<int>(p.addressSwitches.size());
    for (int i = 0; i < bits; ++i) {
        // In bit order, lowest first.
        const int number
            = p.order == rig::BitOrder::FirstSwitchLowest ? p.addressSwitches[i] : p.addressSwitches[bits - 1 - i];
        if (row.switches[number - 1].on)
            value |= 1 << i;
    }
    return p.step * value + p.offset + (p.base == rig::Base::AddressLessOne ? 1 : 0);
}

// Whether address = step x value + offset (+ 1 counting from 0) for a value
// the address switches show.
bool reachable(const rig::DipProfile& p, int address)
{
    const int shown = address - p.offset - (p.base == rig::Base::AddressLessOne ? 1 : 0);
    const long long values = 1LL << p.addressSwitches.size();
    return shown >= 0 && shown % p.step == 0 && shown / p.step < values;
}

void checkProfile(const rig::DipProfile& p)
{
    check(!rig::profileProblem(p), "a profile read is sound");
    check(!rig::findProfile(rig::builtInProfiles(), p.name), "no profile read has a built-in profile's name");

    const rig::ProfilesFile again = rig::parseProfiles(rig::profileSection(p));
    check(again.problems.empty() && again.profiles.size() == 1 && again.profiles[0] == p,
        "a profile written out reads back the same");

    if (!p.modes.empty()) {
        // No mode holds a control character, so this one is never the profile's.
        const rig::SwitchSetting unknown = rig::switchesFor(p, 1, "\x7F");
        check(!unknown.row, "a mode the profile lacks is refused");
        std::size_t named = 0;
        for (std::size_t i = 0; i < p.modes.size() && i < 4; ++i)
            named += p.modes[i].mode.size();
        check(unknown.refusal.size() <= named + 100, "a refusal names a few of the modes, not every one");
    }

    const std::string mode = p.modes.empty() ? "" : p.modes.back().mode;
    for (int address = 0; address <= 513; ++address) {
        const rig::SwitchSetting setting = rig::switchesFor(p, address, mode);
        check(setting.row.has_value() != !setting.refusal.empty(), "a row or a refusal");
        check(setting.row.has_value() == (address >= 1 && address <= 512 && reachable(p, address)),
            "refused exactly when the address switches cannot show the address");
        if (!setting.row) {
            check(
                setting.refusal.starts_with("address " + std::to_string(address) + " "), "a refusal names its address");
            continue;
        }
        const types::SwitchRow& row = *setting.row;
        check(row.switches.size() == static_cast<std::size_t>(p.switchCount), "a position for every switch");
        check(row.onWord == p.onWord, "the profile's ON word");
        check(addressOf(p, row) == address, "the switches read back as the address");
        for (int number = 1; number <= p.switchCount; ++number) {
            const types::SwitchState state = row.switches[number - 1];
            const bool address = std::ranges::find(p.addressSwitches, number) != p.addressSwitches.end();
            check(address == (state.role == types::SwitchRole::Address), "the address switches carry the address");
            check(state.role != types::SwitchRole::Free || !state.on, "a free switch stands OFF");
        }
        for (const rig::FixedSwitch& s : p.fixed)
            check(row.switches[s.number - 1] == types::SwitchState{types::SwitchRole::Fixed, s.on},
                "a fixed switch at its position");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > kMaxFileSize)
        return 0;
    const rig::ProfilesFile file = rig::parseProfiles(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const std::string& problem : file.problems)
        check(problem.starts_with("line "), "a problem says its line");
    for (const rig::DipProfile& profile : file.profiles)
        checkProfile(profile);
    return 0;
}
