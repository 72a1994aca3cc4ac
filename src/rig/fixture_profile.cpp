/*
 * Loads the DIP switch profiles in force and picks one for each fixture. loadProfiles puts the
 * built-in profiles first and appends those of the profiles file. ProfileResolver indexes that
 * vector by lowered name and type and keeps pointers into it, so the vector must stay unchanged
 * while a resolver is used.
 */
#include "rig/fixture_profile.h"

#include "platform/ini_syntax.h"
#include "platform/regular_file.h"
#include "profiles/profile_file.h"
#include "types/text.h"

#include <algorithm>
#include <string_view>
#include <variant>

namespace rig {

namespace {

constexpr std::size_t kMaxProfilesFileSize = 1 << 20;  // bytes; far more than any hand-written file

std::string lowered(std::string_view text)
{
    return types::asciiLowered(types::trimmed(text));
}

}  // namespace

std::filesystem::path profilesFileBeside(const std::filesystem::path& settingsFile)
{
    return settingsFile.parent_path() / kProfilesFileName;
}

ProfilesInForce loadProfiles(const std::filesystem::path& profilesFile)
{
    ProfilesInForce loaded{builtInProfiles(), {}};
    std::error_code error;
    // exists also returns false when it cannot check the path, so that case adds no problem, just
    // like a missing file.
    if (!std::filesystem::exists(profilesFile, error))
        return loaded;
    auto read = platform::readRegularFile(profilesFile, kMaxProfilesFileSize);
    if (const auto* failure = std::get_if<platform::FileReadFailure>(&read)) {
        loaded.problems.push_back("Cannot read the profiles file \"" + profilesFile.string() + "\". " + failure->why);
        return loaded;
    }
    ProfilesFile file = parseProfiles(std::get<std::string>(read));
    loaded.profiles.insert(loaded.profiles.end(), std::make_move_iterator(file.profiles.begin()),
        std::make_move_iterator(file.profiles.end()));
    // Assigning is enough here, because loaded.problems is still empty at this point.
    loaded.problems = std::move(file.problems);
    return loaded;
}

ProfileResolver::ProfileResolver(const std::vector<DipProfile>& profiles)
{
    for (const DipProfile& profile : profiles) {
        // try_emplace keeps the first entry, so for a repeated name or type the earlier profile
        // wins. In loadProfiles' order, a built-in profile wins over one from the file.
        byName_.try_emplace(lowered(profile.name), &profile);
        for (const std::string& type : profile.types)
            byType_.try_emplace(lowered(type), &profile);
    }
}

FixtureProfile ProfileResolver::operator()(const Fixture& fixture) const
{
    // A profile field holding only blanks counts as none and falls through to the type lookup.
    if (!types::trimmed(fixture.profile).empty()) {
        const auto named = byName_.find(lowered(fixture.profile));
        if (named == byName_.end())
            return {nullptr, "profile \"" + std::string(types::trimmed(fixture.profile)) + "\" is unknown"};
        return {named->second, {}};
    }
    const auto typed = byType_.find(lowered(fixture.type));
    return {typed == byType_.end() ? &defaultProfile() : typed->second, {}};
}

}  // namespace rig
