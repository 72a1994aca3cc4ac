/*
 * Checks how DIP switch profiles are loaded. The profiles file sits beside the given settings
 * file, and the built-in profiles always come first. Profiles read from the file follow them, and
 * every problem is reported as text instead of stopping the load.
 */
#include "rig/fixture_profile.h"

#include "profiles/profile_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

// Collects the profile names in order so whole lists can be compared.
std::vector<std::string> names(const std::vector<rig::DipProfile>& profiles)
{
    std::vector<std::string> list;
    for (const rig::DipProfile& profile : profiles)
        list.push_back(profile.name);
    return list;
}

const std::vector<std::string> kBuiltIn{"10-way", "9-way 10 OFF", "9-way 10 ON", "10-way from 0", "12-way by mode"};

TEST(LoadProfiles, builtInProfilesThenTheFilesWithItsProblems)
{
    tests::TempDir dir;
    const std::filesystem::path file = rig::profilesFileBeside(dir.path() / "Tessarund.ini");
    EXPECT_EQ(file, dir.path() / "DipProfiles.ini");

    rig::ProfilesInForce missing = rig::loadProfiles(file);
    EXPECT_EQ(names(missing.profiles), kBuiltIn);
    EXPECT_EQ(missing.problems, std::vector<std::string>{});

    ASSERT_TRUE(tests::writeFile(file, "[Spot]\nSwitches=10\n[Bad]\nSwitches=13\n"));
    const rig::ProfilesInForce loaded = rig::loadProfiles(file);
    std::vector<std::string> expected = kBuiltIn;
    expected.push_back("Spot");
    EXPECT_EQ(names(loaded.profiles), expected);
    EXPECT_EQ(loaded.problems, std::vector<std::string>{"line 4, [Bad] Switches: \"13\" is not a number from 1 to 12"});

    // A folder cannot be read as a file: the built-ins still load and one problem names the path.
    const rig::ProfilesInForce folder = rig::loadProfiles(dir.path());
    EXPECT_EQ(names(folder.profiles), kBuiltIn);
    ASSERT_EQ(folder.problems.size(), 1u);
    EXPECT_TRUE(folder.problems[0].starts_with("Cannot read the profiles file \"" + dir.path().string() + "\". "))
        << folder.problems[0];
}

}  // namespace
