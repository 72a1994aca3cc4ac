#pragma once

#include "profiles/dip_profile.h"
#include "rig/fixture.h"

#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

// The DIP switch profiles in force, and the one each fixture of a rig takes.

namespace rig {

struct ProfilesInForce {
    std::vector<DipProfile> profiles;   // the built-in profiles, then the profiles file's
    std::vector<std::string> problems;  // the profiles file's, or why it could not be read
};

// The profiles file of the settings folder: kProfilesFileName beside settingsFile.
std::filesystem::path profilesFileBeside(const std::filesystem::path& settingsFile);

// The built-in profiles followed by those the profiles file at path holds. A
// missing file adds none and no problem; a file that cannot be read adds
// none and the problem "Cannot read the profiles file "<path>". <why>".
// Throws nothing but std::bad_alloc.
ProfilesInForce loadProfiles(const std::filesystem::path& profilesFile);

// Where a fixture's profile comes from.
enum class ProfileFrom {
    Fixture,  // its own profile field
    Type,     // a profile whose types hold the fixture's type
    Default,  // the program's own "10-way"
};

struct FixtureProfile {
    const DipProfile* profile = nullptr;  // nullptr when problem says why there is none
    std::string problem;                  // "profile "X" is unknown"
    ProfileFrom from = ProfileFrom::Fixture;
};

// Which profile a fixture takes: the one its profile field names (ASCII case
// ignored, blanks around dropped); where it names none, the first profile
// whose types hold the fixture's type, else the program's own "10-way". The
// names and types are indexed once, so that one resolver serves a whole rig.
// profiles must outlive the resolver.
class ProfileResolver {
public:
    explicit ProfileResolver(const std::vector<DipProfile>& profiles);

    FixtureProfile operator()(const Fixture& fixture) const;

private:
    std::unordered_map<std::string, const DipProfile*> byName_;  // keys in ASCII lower case
    std::unordered_map<std::string, const DipProfile*> byType_;
};

}  // namespace rig
