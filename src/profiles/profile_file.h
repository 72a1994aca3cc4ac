#pragma once

#include "profiles/dip_profile.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The profiles file: the user's own DIP switch profiles, an INI file in the
// settings folder with one section per profile, named after the profile. The
// line grammar is the settings file's (platform/ini_syntax.h); keys match
// without regard to case, numbers are plain decimal digits.
//
//   [Spot 575]                 the profile's name, unique among all profiles
//   Switches=10                1 to 12; required
//   AddressSwitches=1-9        switches and ranges of switches, e.g. "1-4, 6-9";
//                              default: every switch neither fixed nor set by a mode
//   FirstSwitch=LowestBit      LowestBit: the lowest-numbered address switch is worth 1;
//                              HighestBit: it carries the highest bit. Default LowestBit
//   Base=Address               Address: the switches show the address;
//                              AddressLessOne: the address less one (counting from 0)
//   Step=1                     1 to 512, default 1: address = Step x value + Offset
//   Offset=0                   0 to 511, default 0 (+ 1 with Base=AddressLessOne)
//   Fixed.10=ON: DMX mode      switch 10 held ON (or OFF), with an optional meaning;
//                              one key per switch
//   Mode.Standard=10 OFF, 11 ON   the switches the fixture's mode "Standard" holds;
//                              one key per mode
//   On=ON                      the word printed at the ON end, 1 to 6 characters
//   Types=Spot 575; Wash 300   the fixture types that take the profile where a
//                              fixture names none: ";" between types, blanks
//                              around each dropped, ASCII case ignored. Default none
//
// A profile with a problem is left out, the other profiles are read. A type
// a profile earlier in the file takes is a problem of the later profile.

namespace rig {

inline constexpr std::string_view kProfilesFileName = "DipProfiles.ini";

struct ProfilesFile {
    std::vector<DipProfile> profiles;  // in the order of the file, each sound
    // One text a problem, each naming its line, its section and its key:
    // "line 4, [Spot 575] Switches: \"13\" is not a number from 1 to 12".
    std::vector<std::string> problems;
};

// Reads the file's bytes. A profile named as a built-in profile, or as an
// earlier one of the file, is refused. Throws nothing but std::bad_alloc.
ProfilesFile parseProfiles(std::string_view bytes);

// The values the file writes: "1-4,6" (ascending switches, runs of three or
// more as ranges), "ON: DMX mode" for a fixed switch, "10 ON, 11 OFF" for a
// mode's switches, "Spot 575; Wash 300" for the types.
std::string switchListText(const std::vector<int>& switches);
std::string fixedSwitchText(const FixedSwitch& fixed);
std::string modeSwitchesText(const ModeSwitches& mode);
std::string typeListText(const std::vector<std::string>& types);

// "Spot 575; Wash 300" as its types, blanks around each dropped, empty ones left out.
std::vector<std::string> typeList(std::string_view text);

// The first of profile's types that one of others takes (ASCII case
// ignored), as the problem's text: "type "Spot 575" takes the profile "A"
// already"; nullopt when none does.
std::optional<std::string> typeTaken(const DipProfile& profile, const std::vector<DipProfile>& others);

// The profile's section, whole lines ending in "\n", every key written: it
// reads back as the same profile.
std::string profileSection(const DipProfile& profile);

// fileText with the section of the profile named name (ASCII case ignored)
// replaced by sectionText, from its header to the next section's header; a
// missing section is added at the end after a blank line. Every other line
// stays as it was. sectionText is whole lines ending in "\n"; it takes the
// file's "\r\n" when the file uses them.
std::string replaceProfileSection(std::string_view fileText, std::string_view name, std::string_view sectionText);

}  // namespace rig
