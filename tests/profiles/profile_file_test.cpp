/*
 * Covers the text format for user profiles: parseProfiles turns a file into a ProfilesFile of
 * profiles plus problem texts, profileSection writes one profile as a section, and
 * replaceProfileSection puts such a section into a file's text. Key names are matched without
 * regard to case, and each problem text begins with the line number and section and, where there
 * is one, the key. A section with a problem gives no profile, yet the sections after it are still
 * read. A section written by profileSection must parse back into an equal profile.
 */
#include "profiles/profile_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ProfileFile, readsEveryKey)
{
    // Uses every key once: blanks around '=' and after commas are allowed, "2-5" expands to a
    // range, a fixed value is ON or OFF with an optional ": meaning", and the quotes around the On
    // value are removed.
    const rig::ProfilesFile file = rig::parseProfiles("; my fixtures\n"
                                                      "[Scanner 250]\n"
                                                      "Switches = 12\n"
                                                      "addressswitches=2-5, 7,8-9\n"
                                                      "FirstSwitch=HighestBit\n"
                                                      "Base=AddressLessOne\n"
                                                      "Step=4\n"
                                                      "Offset=2\n"
                                                      "Fixed.1=ON: test\n"
                                                      "fixed.6=off\n"
                                                      "Mode.16ch=10 ON, 11 off\n"
                                                      "Mode.8ch=10 OFF,11 OFF\n"
                                                      "On=\"EIN\"\n");
    EXPECT_EQ(file.problems, std::vector<std::string>{});
    rig::DipProfile expected;
    expected.name = "Scanner 250";
    expected.switchCount = 12;
    expected.addressSwitches = {2, 3, 4, 5, 7, 8, 9};
    expected.order = rig::BitOrder::FirstSwitchHighest;
    expected.base = rig::Base::AddressLessOne;
    expected.step = 4;
    expected.offset = 2;
    // A fixed switch without a meaning keeps an empty one, while every switch a mode sets gets the
    // meaning "mode <name>".
    expected.fixed = {{1, true, "test"}, {6, false, ""}};
    expected.modes = {{"16ch", {{10, true, "mode 16ch"}, {11, false, "mode 16ch"}}},
        {"8ch", {{10, false, "mode 8ch"}, {11, false, "mode 8ch"}}}};
    expected.onWord = "EIN";
    ASSERT_EQ(file.profiles.size(), 1u);
    EXPECT_EQ(file.profiles[0], expected);
}

TEST(ProfileFile, takesDefaultsAndTheAddressOnEverySwitchNeitherFixedNorSetByAMode)
{
    // A leading UTF-8 byte order mark, CR LF line ends and a blank line between sections are all
    // accepted.
    const rig::ProfilesFile file = rig::parseProfiles("\xEF\xBB\xBF[Par]\r\n"
                                                      "Switches=10\r\n"
                                                      "\r\n"
                                                      "[Dimmer]\r\n"
                                                      "Switches=8\r\n"
                                                      "Fixed.3=ON\r\n"
                                                      "Mode.A=1 ON\r\n");
    EXPECT_EQ(file.problems, std::vector<std::string>{});
    ASSERT_EQ(file.profiles.size(), 2u);
    rig::DipProfile par;
    par.name = "Par";
    // A section holding only Switches gives a profile equal to the defaults with the address on
    // every switch.
    par.addressSwitches = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    EXPECT_EQ(file.profiles[0], par);
    // Switch 3 is fixed and switch 1 is set by mode A, so both are left out of the address, which
    // runs 2, 4 to 8.
    EXPECT_EQ(file.profiles[1].addressSwitches, (std::vector<int>{2, 4, 5, 6, 7, 8}));
    EXPECT_EQ(file.profiles[1].order, rig::BitOrder::FirstSwitchLowest);
    EXPECT_EQ(file.profiles[1].base, rig::Base::Address);
    EXPECT_EQ(file.profiles[1].step, 1);
    EXPECT_EQ(file.profiles[1].offset, 0);
    EXPECT_EQ(file.profiles[1].onWord, "ON");
}

TEST(ProfileFile, namesTheLineSectionAndKeyOfEachProblemAndReadsTheOtherProfiles)
{
    struct Row {
        const char* name;
        const char* text;
        const char* problem;
    };
    // A missing key is reported at the section's header line; switches past the count are judged
    // after the whole section is read, so AddressSwitches before Switches still fails; a repeated
    // key reports the second line and names the first.
    const Row rows[] = {
        {"13 switches", "[A]\nSwitches=13\n", "line 2, [A] Switches: \"13\" is not a number from 1 to 12"},
        {"switches not a number", "[A]\nSwitches=+9\n", "line 2, [A] Switches: \"+9\" is not a number from 1 to 12"},
        {"no switch count", "[A]\nStep=1\n", "line 1, [A] Switches: missing"},
        {"address switch list", "[A]\nSwitches=10\nAddressSwitches=1-x\n",
            "line 3, [A] AddressSwitches: \"1-x\" is not a list of switches such as \"1-9\" or \"1-4, 6\""},
        {"address switch range backwards", "[A]\nSwitches=10\nAddressSwitches=9-1\n",
            "line 3, [A] AddressSwitches: \"9-1\" is not a list of switches such as \"1-9\" or \"1-4, 6\""},
        {"address switch past the count", "[A]\nAddressSwitches=1-11\nSwitches=10\n",
            "line 2, [A] AddressSwitches: switch 11 is not one of the 10 switches"},
        {"bit order", "[A]\nSwitches=10\nFirstSwitch=Left\n",
            "line 3, [A] FirstSwitch: \"Left\" is neither LowestBit nor HighestBit"},
        {"base", "[A]\nSwitches=10\nBase=0\n", "line 3, [A] Base: \"0\" is neither Address nor AddressLessOne"},
        {"step 0", "[A]\nSwitches=10\nStep=0\n", "line 3, [A] Step: \"0\" is not a number from 1 to 512"},
        {"offset 512", "[A]\nSwitches=10\nOffset=512\n", "line 3, [A] Offset: \"512\" is not a number from 0 to 511"},
        {"fixed key without a switch", "[A]\nSwitches=10\nFixed.x=ON\n",
            "line 3, [A] Fixed.x: the key names no switch, as \"Fixed.10\" does"},
        {"fixed position", "[A]\nSwitches=10\nFixed.10=UP: DMX\n",
            "line 3, [A] Fixed.10: \"UP: DMX\" is not ON or OFF with an optional \": meaning\""},
        {"fixed address switch", "[A]\nSwitches=10\nAddressSwitches=1-9\nFixed.9=ON\n",
            "line 4, [A] Fixed.9: switch 9 is given two parts"},
        {"fixed switch 11 of 10", "[A]\nSwitches=10\nfixed.11=ON\n",
            "line 3, [A] Fixed.11: switch 11 is not one of the 10 switches"},
        {"mode without a position", "[A]\nSwitches=12\nMode.8ch=10\n",
            "line 3, [A] Mode.8ch: \"10\" is not a list of switch positions such as \"10 ON, 11 OFF\""},
        {"mode setting a fixed switch", "[A]\nSwitches=12\nFixed.10=OFF\nMode.8ch=10 ON\n",
            "line 4, [A] Mode.8ch: switch 10 is given two parts"},
        {"mode without a name", "[A]\nSwitches=12\nMode.=10 ON\n",
            "line 3, [A] Mode.: a mode needs a name without control characters"},
        {"long ON word", "[A]\nSwitches=10\nOn=ONWARDS\n", "line 3, [A] On: the word for ON is 1 to 6 characters"},
        {"a type with a control character", "[A]\nSwitches=10\nTypes=Mac; Spot\x01 575\n",
            "line 3, [A] Types: a fixture type needs a name without blanks around it, \";\" or control characters"},
        {"unknown key", "[A]\nSwitches=10\nColour=red\n", "line 3, [A] Colour: unknown key"},
        {"key twice", "[A]\nStep=1\nSwitches=10\nstep=2\n", "line 4, [A] step: given twice (first in line 2)"},
        {"a built-in profile's name", "[10-WAY]\nSwitches=10\n", "line 1, [10-WAY]: a built-in profile has that name"},
        {"a name given earlier", "[B]\nSwitches=10\n[b]\nSwitches=10\n",
            "line 3, [b]: a profile of that name is given earlier"},
        {"no name", "[]\nSwitches=10\n", "line 1, []: a profile needs a name without control characters"},
        {"a line of neither kind", "[A]\nSwitches=10\nswitch 10 on\n",
            "line 3, [A]: \"switch 10 on\" is neither \"Key=Value\" nor a \";\" comment"},
        {"an entry before the first section", "Switches=10\n",
            "line 1: \"Switches=10\" stands before the first [profile] section"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A sound profile after the faulty one is still read.
        const std::string text = std::string(row.text) + "[Good]\nSwitches=4\n";
        const rig::ProfilesFile file = rig::parseProfiles(text);
        EXPECT_EQ(file.problems, std::vector<std::string>{row.problem});
        std::vector<std::string> names;
        for (const rig::DipProfile& profile : file.profiles)
            names.push_back(profile.name);
        EXPECT_EQ(names.back(), "Good");
        // Only the first section of a name read twice gives a profile.
        EXPECT_EQ(names.size(), std::string(row.name) == "a name given earlier" ? 2u : 1u);
    }
}

TEST(ProfileFile, listsTheFirstProblemOfEachProfileInTheOrderOfTheFile)
{
    // Section A has two faults and B three, yet only the first of each is listed, with the entry
    // before any section listed first; no section yields a profile.
    const rig::ProfilesFile file
        = rig::parseProfiles("Before=the first\n[A]\nSwitches=0\nnonsense\n[B]\nnonsense\nSwitches=3\nStep=x\n");
    EXPECT_TRUE(file.profiles.empty());
    EXPECT_EQ(file.problems,
        (std::vector<std::string>{"line 1: \"Before=the first\" stands before the first [profile] section",
            "line 3, [A] Switches: \"0\" is not a number from 1 to 12",
            "line 6, [B]: \"nonsense\" is neither \"Key=Value\" nor a \";\" comment"}));
}

TEST(ProfileFile, typesAreSplitAtSemicolonsAndATypeOfAnEarlierProfileIsAProblem)
{
    // Types are split at ';', the blanks around each are trimmed and empty pieces dropped; "wash
    // 300" clashes with A's "Wash 300" regardless of case, so all of C is dropped while "Mac" and
    // "Mac 2" are distinct.
    const rig::ProfilesFile file = rig::parseProfiles("[A]\nSwitches=10\ntypes= Spot 575 ;;Wash 300; \n"
                                                      "[B]\nSwitches=10\nTypes=Mac\n"
                                                      "[C]\nSwitches=10\nTypes=Mac 2; wash 300\n");
    EXPECT_EQ(file.problems,
        std::vector<std::string>{"line 9, [C] Types: type \"wash 300\" takes the profile \"A\" already"});
    ASSERT_EQ(file.profiles.size(), 2u);
    EXPECT_EQ(file.profiles[0].types, (std::vector<std::string>{"Spot 575", "Wash 300"}));
    EXPECT_EQ(file.profiles[1].types, std::vector<std::string>{"Mac"});
}

TEST(ProfileSection, writesEveryKeyAndReadsBackTheSameProfile)
{
    rig::DipProfile profile;
    profile.name = "Scanner";
    profile.switchCount = 12;
    profile.addressSwitches = {1, 2, 4, 5, 6, 8};
    profile.order = rig::BitOrder::FirstSwitchHighest;
    profile.base = rig::Base::AddressLessOne;
    profile.step = 4;
    profile.offset = 1;
    profile.fixed = {{3, true, "test"}, {7, false, ""}};
    profile.modes = {{"8ch", {{10, false, "mode 8ch"}, {11, true, "mode 8ch"}}}};
    // Quotes inside the ON word and the types test that quoting survives the round trip.
    profile.onWord = "\"AN\"";
    profile.types = {"\"Scan\" 250", "Scan 300"};
    const std::string section = rig::profileSection(profile);
    // Two adjacent address switches are written as "1,2" and three as the range "4-6"; a value
    // starting with a quote is wrapped in one extra pair of quotes, which reading removes again,
    // and types are joined with "; ".
    EXPECT_EQ(section,
        "[Scanner]\nSwitches=12\nAddressSwitches=1,2,4-6,8\nFirstSwitch=HighestBit\nBase=AddressLessOne\nStep=4\n"
        "Offset=1\nFixed.3=ON: test\nFixed.7=OFF\nMode.8ch=10 OFF, 11 ON\nTypes=\"\"Scan\" 250; Scan 300\"\n"
        "On=\"\"AN\"\"\n");
    const rig::ProfilesFile file = rig::parseProfiles(section);
    EXPECT_EQ(file.problems, std::vector<std::string>{});
    ASSERT_EQ(file.profiles.size(), 1u);
    // The parsed profile must equal the written one field for field, including the types and the
    // quoted ON word.
    EXPECT_EQ(file.profiles[0], profile);
}

TEST(ReplaceProfileSection, replacesTheSectionAndKeepsEveryOtherLine)
{
    struct Row {
        const char* name;
        std::string file;
        const char* profile;
        std::string expected;
    };
    // Every row swaps in or adds this same two-line section written with plain line feeds.
    const std::string section = "[Par]\nSwitches=9\n";
    // The name is matched regardless of case, and the header is rewritten as given; blank and
    // comment lines before the next section survive; a new section follows a blank line, takes the
    // file's line end and first ends an unterminated last line.
    const Row rows[] = {
        {"between two sections, the comment before the next kept",
            "; mine\n[A]\nSwitches=1\n[par]\nSwitches=10\nFixed.10=ON\n\n; the next one\n[B]\nSwitches=2\n", "Par",
            "; mine\n[A]\nSwitches=1\n[Par]\nSwitches=9\n\n; the next one\n[B]\nSwitches=2\n"},
        {"the last section, without a line feed", "[A]\nSwitches=1\n[Par]\nSwitches=10", "PAR",
            "[A]\nSwitches=1\n[Par]\nSwitches=9\n"},
        {"a section without entries", "[Par]\n[A]\nSwitches=1\n", "Par", "[Par]\nSwitches=9\n[A]\nSwitches=1\n"},
        {"the first section after a byte order mark", "\xEF\xBB\xBF[Par]\r\nSwitches=10\r\n\r\n[A]\r\n", "Par",
            "\xEF\xBB\xBF[Par]\r\nSwitches=9\r\n\r\n[A]\r\n"},
        {"added after a last line without a line feed", "[A]\nSwitches=1", "Par",
            "[A]\nSwitches=1\n\n[Par]\nSwitches=9\n"},
        {"added to a file using CR LF", "[A]\r\nSwitches=1\r\n", "Par",
            "[A]\r\nSwitches=1\r\n\r\n[Par]\r\nSwitches=9\r\n"},
        {"added to an empty file", "", "Par", "[Par]\nSwitches=9\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // replaceProfileSection works on whole file text and returns the new text, so each row
        // compares strings only.
        EXPECT_EQ(rig::replaceProfileSection(row.file, row.profile, section), row.expected);
    }
}

}  // namespace
