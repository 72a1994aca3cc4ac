/*
 * Checks DIP-switch profiles and turns an address into the switch positions that set it.
 * profileProblem checks a profile field by field and returns only the first problem. switchesFor
 * looks the mode up by name and builds a SwitchRow from the address switches and the held
 * switches, that is, the fixed ones plus the mode's. It indexes switches by number without
 * checking them, so it relies on a profile that passed profileProblem. fixedSwitchNotes describes
 * the held switches as text. ModeIndex keys the modes by lowered name so repeated lookups need no
 * linear search; it points into the profile's modes, which must outlive it unchanged.
 */
#include "profiles/dip_profile.h"

#include "sheet/address_plan.h"
#include "types/quoted.h"
#include "types/text.h"

#include <algorithm>
#include <set>
#include <unordered_set>

namespace rig {

namespace {

// Names of profiles and modes match as the profiles file's keys do.
bool sameName(std::string_view a, std::string_view b)
{
    return types::equalsIgnoringCase(a, b);
}

// UTF-8 characters: every byte but a continuation byte starts one.
std::size_t characters(std::string_view text)
{
    // For example "AUS" counts 3, and a two-byte character such as "é" counts once.
    return static_cast<std::size_t>(
        std::ranges::count_if(text, [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

bool hasControl(std::string_view text)
{
    // Control means bytes below 0x20 and DEL; every byte of a multibyte UTF-8 character is 0x80 or
    // above and passes.
    return std::ranges::any_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

const ModeSwitches* findMode(const DipProfile& profile, std::string_view mode)
{
    // The first matching mode wins; profileProblem refuses duplicate names, so a valid profile has
    // at most one match.
    const auto found
        = std::ranges::find_if(profile.modes, [&](const ModeSwitches& m) { return sameName(m.mode, mode); });
    return found == profile.modes.end() ? nullptr : &*found;
}

std::string position(const DipProfile& profile, bool on)
{
    // OFF is always spelled the same; only the word for ON comes from the profile.
    return on ? profile.onWord : "OFF";
}

// The switches held in mode: the profile's fixed ones and the mode's own.
std::vector<FixedSwitch> heldSwitches(const DipProfile& profile, const ModeSwitches* mode)
{
    std::vector<FixedSwitch> held = profile.fixed;
    if (mode)
        held.insert(held.end(), mode->switches.begin(), mode->switches.end());
    // Sorted by switch number so the notes read in switch order.
    std::ranges::sort(held, {}, &FixedSwitch::number);
    return held;
}

// The profile's modes, "1, 2, 3, 4"; past four, the first three and how
// many more: "1, 2, 3 and 1997 more".
std::string modeList(const DipProfile& profile)
{
    constexpr std::size_t kModesNamed = 3;
    // With exactly four modes all four are named, because "1, 2, 3 and 1 more" would be no
    // shorter. With five modes, three are named followed by "and 2 more".
    const std::size_t named = profile.modes.size() > kModesNamed + 1 ? kModesNamed : profile.modes.size();
    std::string list;
    for (std::size_t i = 0; i < named; ++i)
        list += (i == 0 ? "" : ", ") + profile.modes[i].mode;
    if (named < profile.modes.size())
        list += " and " + std::to_string(profile.modes.size() - named) + " more";
    return list;
}

// The switch that carries bit (0 = worth 1); past the address switches, the
// switch the row would continue with, which may not exist.
int switchOfBit(const DipProfile& profile, int bit)
{
    // Example with address switches 1 to 9: with FirstSwitchLowest, bit 0 is switch 1 and bit 9
    // the would-be switch 10. In the other order, bit 0 is switch 9 and bit 9 the would-be switch
    // 0.
    const auto& s = profile.addressSwitches;
    const int count = static_cast<int>(s.size());
    if (profile.order == BitOrder::FirstSwitchLowest)
        return bit < count ? s[bit] : s.back() + (bit - count + 1);
    return bit < count ? s[count - 1 - bit] : s.front() - (bit - count + 1);
}

std::optional<ProfileProblem> switchProblem(
    const DipProfile& profile, int number, std::set<int>& used, ProfileField field, std::string_view mode)
{
    // Only a fixed-switch problem puts the switch in the problem's number; a mode problem carries
    // the mode's name instead.
    const auto problem = [&](std::string text) {
        return ProfileProblem{field, field == ProfileField::Fixed ? number : 0, std::string(mode), std::move(text)};
    };
    if (number < 1 || number > profile.switchCount)
        return problem("switch " + std::to_string(number) + " is not one of the " + std::to_string(profile.switchCount)
            + " switches");
    // used is shared across one check, so a number taken by an earlier part of the profile is
    // refused here.
    if (!used.insert(number).second)
        return problem("switch " + std::to_string(number) + " is given two parts");
    return std::nullopt;
}

}  // namespace

std::optional<ProfileProblem> profileProblem(const DipProfile& profile)
{
    // Fields are checked in order and the first failure is returned.
    if (profile.name.empty() || hasControl(profile.name))
        return ProfileProblem{ProfileField::Name, 0, {}, "a profile needs a name without control characters"};
    if (profile.switchCount < kMinSwitches || profile.switchCount > kMaxSwitches)
        return ProfileProblem{ProfileField::Switches, 0, {}, "the number of switches is 1 to 12"};
    if (profile.addressSwitches.empty())
        return ProfileProblem{ProfileField::AddressSwitches, 0, {}, "no switch carries the address"};
    std::set<int> addressUsed;
    for (const int number : profile.addressSwitches)
        if (auto problem = switchProblem(profile, number, addressUsed, ProfileField::AddressSwitches, {}))
            return problem;
    // Order is checked after range and duplicates, so 3, 3 is reported as a switch given two
    // parts.
    if (!std::ranges::is_sorted(profile.addressSwitches))
        return ProfileProblem{ProfileField::AddressSwitches, 0, {}, "the address switches are not in ascending order"};
    if (profile.step < 1 || profile.step > kMaxStep)
        return ProfileProblem{ProfileField::Step, 0, {}, "the step is 1 to 512"};
    if (profile.offset < 0 || profile.offset > kMaxOffset)
        return ProfileProblem{ProfileField::Offset, 0, {}, "the offset is 0 to 511"};
    // The fixed switches start from the address set, and each mode starts from the fixed set. Two
    // modes may therefore share a switch, but a mode cannot reuse an address or fixed switch.
    std::set<int> fixedUsed = addressUsed;
    for (const FixedSwitch& s : profile.fixed) {
        if (auto problem = switchProblem(profile, s.number, fixedUsed, ProfileField::Fixed, {}))
            return problem;
        if (hasControl(s.meaning))
            return ProfileProblem{ProfileField::Fixed, s.number, {}, "the meaning holds a control character"};
    }
    std::unordered_set<std::string> modeNames;
    for (auto m = profile.modes.begin(); m != profile.modes.end(); ++m) {
        if (m->mode.empty() || hasControl(m->mode))
            return ProfileProblem{ProfileField::Mode, 0, m->mode, "a mode needs a name without control characters"};
        // Keyed the same way as ModeIndex, so names differing only in case count as the same mode.
        if (!modeNames.insert(types::asciiLowered(m->mode)).second)
            return ProfileProblem{ProfileField::Mode, 0, m->mode, "the mode is given twice"};
        if (m->switches.empty())
            return ProfileProblem{ProfileField::Mode, 0, m->mode, "the mode sets no switch"};
        std::set<int> modeUsed = fixedUsed;
        for (const FixedSwitch& s : m->switches)
            if (auto problem = switchProblem(profile, s.number, modeUsed, ProfileField::Mode, m->mode))
                return problem;
    }
    // Counted in characters, not bytes, so a six-letter word with accented UTF-8 letters still
    // passes.
    const std::size_t onLength = characters(profile.onWord);
    if (onLength < 1 || onLength > kMaxOnWordLength || hasControl(profile.onWord))
        return ProfileProblem{ProfileField::OnWord, 0, {}, "the word for ON is 1 to 6 characters"};
    for (const std::string& type : profile.types)
        if (type.empty() || type != types::trimmed(type) || hasControl(type)
            || type.find(';') != std::string::npos)
            return ProfileProblem{ProfileField::Types, 0, {},
                "a fixture type needs a name without blanks around it, \";\" or control characters"};
    return std::nullopt;
}

const std::vector<DipProfile>& builtInProfiles()
{
    // Built on the first call and kept for the program's life.
    static const std::vector<DipProfile> profiles = [] {
        const auto profile = [](std::string name, int switchCount, int addressSwitchCount) {
            DipProfile p;
            p.name = std::move(name);
            p.switchCount = switchCount;
            // Address switches take numbers 1 to addressSwitchCount, so fixed and mode switches
            // take the numbers above.
            for (int number = 1; number <= addressSwitchCount; ++number)
                p.addressSwitches.push_back(number);
            return p;
        };
        DipProfile nineOff = profile("9-way 10 OFF", 10, 9);
        nineOff.fixed = {{10, false, "DMX mode"}};
        DipProfile nineOn = profile("9-way 10 ON", 10, 9);
        nineOn.fixed = {{10, true, "DMX mode"}};
        DipProfile fromZero = profile("10-way from 0", 10, 10);
        fromZero.base = Base::AddressLessOne;
        DipProfile byMode = profile("12-way by mode", 12, 9);
        byMode.fixed = {{12, false, "not used"}};
        // Switches 10 and 11 form a two-bit pattern per mode: mode 1 both OFF, mode 2 only 10 ON,
        // mode 3 only 11 ON, mode 4 both ON.
        for (int mode = 1; mode <= 4; ++mode) {
            const std::string name = std::to_string(mode);
            const bool tenOn = mode == 2 || mode == 4;
            const bool elevenOn = mode >= 3;
            byMode.modes.push_back({name, {{10, tenOn, "mode " + name}, {11, elevenOn, "mode " + name}}});
        }
        // "10-way" comes first, and so it is what defaultProfile returns.
        return std::vector<DipProfile>{profile("10-way", 10, 10), nineOff, nineOn, fromZero, byMode};
    }();
    return profiles;
}

const DipProfile& defaultProfile()
{
    return builtInProfiles().front();
}

const DipProfile* findProfile(const std::vector<DipProfile>& profiles, std::string_view name)
{
    const auto found = std::ranges::find_if(profiles, [&](const DipProfile& p) { return sameName(p.name, name); });
    return found == profiles.end() ? nullptr : &*found;
}

namespace {

// switchesFor with mode already looked up: modeSwitches is the profile's
// entry for it, nullptr where it has none.
SwitchSetting switchesForMode(
    const DipProfile& profile, int address, std::string_view mode, const ModeSwitches* modeSwitches)
{
    const auto refuse = [](std::string text) { return SwitchSetting{std::nullopt, std::move(text)}; };
    const std::string addressText = "address " + std::to_string(address);
    if (address < 1 || address > sheet::kLastChannel)
        return refuse(addressText + " is outside 1 to 512");

    if (profile.modes.empty()) {
        // A profile without modes ignores any mode given.
        modeSwitches = nullptr;
    } else {
        // A missing mode and an unknown mode get different messages, each listing the profile's
        // modes.
        if (!modeSwitches && mode.empty())
            return refuse("the profile " + types::quoted(profile.name) + " needs a mode: " + modeList(profile));
        if (!modeSwitches)
            return refuse("mode " + types::quoted(mode) + " is not one of the profile's modes: " + modeList(profile));
    }
    const std::vector<FixedSwitch> held = heldSwitches(profile, modeSwitches);

    const int bits = static_cast<int>(profile.addressSwitches.size());
    const long long largestValue = (1LL << bits) - 1;
    // The address all switches OFF would give, which is 0 when the switches
    // show the address itself.
    const int lowest = profile.offset + (profile.base == Base::AddressLessOne ? 1 : 0);
    // Address 0 cannot be set, so with lowest 0 the first settable address is one step up.
    // "10-way" has lowest 0 and first address 1; "10-way from 0" has lowest 1 and first address 1
    // as well.
    const int firstAddress = lowest > 0 ? lowest : lowest + profile.step;
    // Bounded both by what the switches can show and by the last channel. With 9 switches the
    // largest value is 511 and lowest is 0, so steps is 511 and lastAddress 511; with 10 switches
    // steps is 512.
    const long long steps = std::min(largestValue, static_cast<long long>((sheet::kLastChannel - lowest) / profile.step));
    const long long lastAddress = lowest + steps * profile.step;
    const std::string outOfRange = addressText + " is out of range of the address switches ("
        + std::to_string(firstAddress) + " to " + std::to_string(lastAddress) + ")";

    const int shown = address - lowest;
    if (shown < 0)
        return refuse(outOfRange);
    // Example: step 4 and offset 1 give lowest 1. Address 9 shows 8, which is value 2; address 10
    // is refused.
    if (shown % profile.step != 0)
        return refuse(addressText + " cannot be set: the switches count in steps of " + std::to_string(profile.step)
            + " from " + std::to_string(lowest));
    const int value = shown / profile.step;
    // Before giving the plain out-of-range refusal, each set bit above the address switches is
    // mapped to the switch that would carry it, and a held switch there is named. In "9-way 10
    // OFF", address 512 is value 512; bit 9 maps to switch 10, so the refusal says switch 10 is
    // fixed OFF.
    if (value > largestValue) {
        for (int bit = bits; (value >> bit) != 0; ++bit) {
            if (((value >> bit) & 1) == 0)
                continue;
            const int number = switchOfBit(profile, bit);
            const auto fixed = std::ranges::find(held, number, &FixedSwitch::number);
            if (fixed != held.end())
                return refuse(addressText + " needs switch " + std::to_string(number) + ", which is fixed "
                    + position(profile, fixed->on));
        }
        return refuse(outOfRange);
    }

    // Switches that are neither address nor held keep their default-constructed state; numbers are
    // 1-based, hence the minus one.
    types::SwitchRow row{std::vector<types::SwitchState>(profile.switchCount), profile.onWord};
    for (int bit = 0; bit < bits; ++bit)
        row.switches[switchOfBit(profile, bit) - 1] = {types::SwitchRole::Address, ((value >> bit) & 1) != 0};
    // Held switches are written after the address switches; profileProblem keeps the two sets
    // apart.
    for (const FixedSwitch& s : held)
        row.switches[s.number - 1] = {types::SwitchRole::Fixed, s.on};
    return {std::move(row), {}};
}

std::vector<std::string> notesOf(const DipProfile& profile, const ModeSwitches* modeSwitches)
{
    std::vector<std::string> notes;
    // Each note reads like "10 OFF: DMX mode", and has no colon part when the meaning is empty.
    for (const FixedSwitch& s : heldSwitches(profile, modeSwitches))
        notes.push_back(
            std::to_string(s.number) + " " + position(profile, s.on) + (s.meaning.empty() ? "" : ": " + s.meaning));
    return notes;
}

}  // namespace

SwitchSetting switchesFor(const DipProfile& profile, int address, std::string_view mode)
{
    // findMode searches linearly on every call; the ModeIndex overloads below use its map instead.
    return switchesForMode(profile, address, mode, findMode(profile, mode));
}

std::vector<std::string> fixedSwitchNotes(const DipProfile& profile, std::string_view mode)
{
    return notesOf(profile, findMode(profile, mode));
}

ModeIndex::ModeIndex(const DipProfile& profile) : profile_(profile)
{
    byName_.reserve(profile.modes.size());
    // try_emplace keeps the first mode among names that lower to the same key, and stores pointers
    // into profile.modes.
    for (const ModeSwitches& m : profile.modes)
        byName_.try_emplace(types::asciiLowered(m.mode), &m);
}

const ModeSwitches* ModeIndex::find(std::string_view mode) const
{
    const auto found = byName_.find(types::asciiLowered(mode));
    return found == byName_.end() ? nullptr : found->second;
}

SwitchSetting switchesFor(const ModeIndex& modes, int address, std::string_view mode)
{
    // Same path as the overload above, with the mode found through the index.
    return switchesForMode(modes.profile(), address, mode, modes.find(mode));
}

std::vector<std::string> fixedSwitchNotes(const ModeIndex& modes, std::string_view mode)
{
    return notesOf(modes.profile(), modes.find(mode));
}

}  // namespace rig
