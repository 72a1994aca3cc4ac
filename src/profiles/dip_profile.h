#pragma once

#include "sheet/sheet_params.h"
#include "types/switch_row.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// DIP switch profiles: how a fixture sets its DMX address on its switches.
// Switches are numbered from 1 as printed on the fixture. The address
// switches, taken in bit order, show a value; the address is
//     address = step x value + offset            (base Address)
//     address = step x value + offset + 1        (base AddressLessOne)
// so that a fixture counting from 0 (its switches show the address less one)
// has base AddressLessOne, and one that steps in blocks of four from 1 has
// step 4 and offset 1.

namespace rig {

inline constexpr int kMinSwitches = 1;
inline constexpr int kMaxSwitches = 12;
inline constexpr int kMaxStep = sheet::kLastChannel;
inline constexpr int kMaxOffset = 511;
inline constexpr std::size_t kMaxOnWordLength = 6;  // characters

enum class BitOrder {
    FirstSwitchLowest,   // the lowest-numbered address switch is worth 1
    FirstSwitchHighest,  // the highest-numbered address switch is worth 1
};

enum class Base {
    Address,         // the switches show the address
    AddressLessOne,  // the switches show the address less one (counting from 0)
};

// A switch held at one position, with what that position means ("DMX mode").
struct FixedSwitch {
    int number = 1;
    bool on = false;
    std::string meaning;

    friend bool operator==(const FixedSwitch&, const FixedSwitch&) = default;
};

// The switches one channel mode of the fixture holds.
struct ModeSwitches {
    std::string mode;
    std::vector<FixedSwitch> switches;

    friend bool operator==(const ModeSwitches&, const ModeSwitches&) = default;
};

struct DipProfile {
    std::string name;
    int switchCount = 10;              // kMinSwitches .. kMaxSwitches
    std::vector<int> addressSwitches;  // switch numbers, ascending
    BitOrder order = BitOrder::FirstSwitchLowest;
    Base base = Base::Address;
    int step = 1;                     // 1 .. kMaxStep
    int offset = 0;                   // 0 .. kMaxOffset
    std::vector<FixedSwitch> fixed;   // held whatever the mode
    std::vector<ModeSwitches> modes;  // empty: no switch depends on the mode
    std::string onWord = "ON";        // UTF-8, 1 .. kMaxOnWordLength characters
    // The fixture types (matched with ASCII case ignored) that take this
    // profile where a fixture names none; each without blanks around it.
    std::vector<std::string> types;

    friend bool operator==(const DipProfile&, const DipProfile&) = default;
};

// The part of a profile a problem is about.
enum class ProfileField { Name, Switches, AddressSwitches, Step, Offset, Fixed, Mode, OnWord, Types };

struct ProfileProblem {
    ProfileField field;
    int switchNumber = 0;  // the switch of a Fixed problem, else 0
    std::string mode;      // the mode of a Mode problem, else empty
    std::string text;

    friend bool operator==(const ProfileProblem&, const ProfileProblem&) = default;
};

// The first reason the profile cannot be used, or nullopt when it is sound:
// a name, 1 to 12 switches, at least one address switch, every switch in
// range and given one part only (address, fixed, or within one mode), mode
// names given once each, step and offset in range, meanings without control
// characters, an ON word of 1 to 6 characters, fixture types that are not
// empty and hold no ";" and no control character.
std::optional<ProfileProblem> profileProblem(const DipProfile& profile);

// The built-in profiles, the program's own 10-way profile first:
//   "10-way"         switch 1 = 1 ... switch 10 = 512, as the sheet's tile
//   "9-way 10 OFF"   switches 1 to 9, switch 10 held OFF for DMX mode
//   "9-way 10 ON"    switches 1 to 9, switch 10 held ON for DMX mode
//   "10-way from 0"  switch 1 = 1 ... switch 10 = 512, showing the address less one
//   "12-way by mode" switches 1 to 9; 10 and 11 set by mode "1" to "4"
//                    (OFF OFF, ON OFF, OFF ON, ON ON); 12 held OFF
const std::vector<DipProfile>& builtInProfiles();
const DipProfile& defaultProfile();

// The profile named name (ASCII case ignored) among profiles; nullptr when none.
const DipProfile* findProfile(const std::vector<DipProfile>& profiles, std::string_view name);

// A profile's switches for one address, or why it cannot show it.
struct SwitchSetting {
    std::optional<types::SwitchRow> row;  // empty when refused
    std::string refusal;                  // empty when row is set
};

// The switch positions that set address (1 .. 512) on a fixture in mode
// (matched with ASCII case ignored; not looked at when the profile has no
// modes). profile must be sound (profileProblem gives nullopt). Refused: an
// address outside 1 .. 512, a mode the profile does not have, an address
// below or past what the address switches show, one the step cannot reach,
// and one that needs a switch held fixed ("address 512 needs switch 10,
// which is fixed OFF").
SwitchSetting switchesFor(const DipProfile& profile, int address, std::string_view mode);

// The fixed switches in mode, by switch number, each as "10 ON: DMX mode"
// (the profile's ON word, "OFF", and the meaning when there is one).
std::vector<std::string> fixedSwitchNotes(const DipProfile& profile, std::string_view mode);

// A profile's modes by name, matched as switchesFor matches them, so that
// the modes of many fixtures are each found at once rather than by reading
// through the list. The profile must outlive the index and stay unchanged.
class ModeIndex {
public:
    explicit ModeIndex(const DipProfile& profile);
    const DipProfile& profile() const { return profile_; }
    const ModeSwitches* find(std::string_view mode) const;

private:
    const DipProfile& profile_;
    std::unordered_map<std::string, const ModeSwitches*> byName_;  // by ASCII-lowered name
};

// switchesFor and fixedSwitchNotes of the index's profile, the mode found through the index.
SwitchSetting switchesFor(const ModeIndex& modes, int address, std::string_view mode);
std::vector<std::string> fixedSwitchNotes(const ModeIndex& modes, std::string_view mode);

}  // namespace rig
