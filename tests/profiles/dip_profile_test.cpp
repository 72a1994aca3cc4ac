/*
 * Checks how a DIP profile turns a DMX address into switch positions or a refusal, and how
 * profiles are validated. Each Case holds a profile, an address, a mode and the expected text;
 * pattern and outcome reduce a SwitchSetting to one string, so a single comparison covers both a
 * switch row and a refusal. Every case first asserts that profileProblem finds nothing and then
 * runs switchesFor twice, on the profile and on its ModeIndex, which must agree. Further tests
 * cover the ON word, case-blind mode matching, the order and lookup of built-in profiles,
 * fixed-switch notes and every profileProblem message.
 */
#include "profiles/dip_profile.h"

#include "support/built_in_profile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A switch row written switch 1 first: 'x' address ON, '.' address OFF,
// 'N' fixed ON, 'f' fixed OFF, '-' free.
std::string pattern(const types::SwitchRow& row)
{
    // One character is added per switch in row order, so character i of the text stands for switch
    // i + 1.
    std::string text;
    for (const types::SwitchState& s : row.switches) {
        // A free switch left ON would show as '?', which no expected pattern contains, so such a
        // row fails whichever case produced it.
        switch (s.role) {
        case types::SwitchRole::Address:
            text += s.on ? 'x' : '.';
            break;
        case types::SwitchRole::Fixed:
            text += s.on ? 'N' : 'f';
            break;
        case types::SwitchRole::Free:
            text += s.on ? '?' : '-';
            break;
        }
    }
    return text;
}

// What switchesFor gave, as a pattern or "refused: " and the refusal.
std::string outcome(const rig::SwitchSetting& setting)
{
    // A sound result has exactly one of the two set: a row with an empty refusal, or no row with a
    // refusal text.
    if (setting.row && setting.refusal.empty())
        return pattern(*setting.row);
    if (!setting.row && !setting.refusal.empty())
        return "refused: " + setting.refusal;
    // Both set or both empty gives a text that no case expects, so the comparison reports it
    // instead of picking one side.
    return "row and refusal both set or both empty";
}

using tests::builtIn;

// An empty mode means no mode is passed; expected is either a switch pattern or "refused: "
// followed by the refusal text.
struct Case {
    const char* name;
    rig::DipProfile profile;
    int address;
    const char* mode;
    const char* expected;
};

// A profile of count switches, the address on switches first .. last, as
// change leaves it.
template <typename Change>
rig::DipProfile custom(int count, int first, int last, Change change)
{
    // Only the name, the count and the ascending run of address switches are set here; every other
    // field keeps the DipProfile default until change edits the profile in place.
    rig::DipProfile profile;
    profile.name = "custom";
    profile.switchCount = count;
    for (int number = first; number <= last; ++number)
        profile.addressSwitches.push_back(number);
    change(profile);
    return profile;
}

// The same profile with no further change, used where only the defaults matter.
rig::DipProfile custom(int count, int first, int last)
{
    return custom(count, first, last, [](rig::DipProfile&) {});
}

// Seven switches counting (address - offset) / step: address 5 gives (5 - 1) / 4 = 1, switch 1
// alone, and 509 gives 127, all seven ON.
const rig::DipProfile kStepFour = custom(7, 1, 7, [](rig::DipProfile& p) {
    p.step = 4;
    p.offset = 1;
});
// Five switches hold at most 31, so the highest address is 4 x 31 + 1 = 125 and 129 is refused
// with that range.
const rig::DipProfile kStepFourOnFive = custom(5, 1, 5, [](rig::DipProfile& p) {
    p.step = 4;
    p.offset = 1;
});
// The switches show address - 1 - offset, so 11 is all OFF and seven switches reach 127 + 11 =
// 138.
const rig::DipProfile kOffsetTenFromZero = custom(7, 1, 7, [](rig::DipProfile& p) {
    p.base = rig::Base::AddressLessOne;
    p.offset = 10;
});
// Switch 1 carries bit 7, so 130 = 128 + 2 sets switches 1 and 7; eight switches stop at 255.
const rig::DipProfile kHighestFirst
    = custom(8, 1, 8, [](rig::DipProfile& p) { p.order = rig::BitOrder::FirstSwitchHighest; });
// Switch 1 fixed ON, switches 2 to 5 the four address bits, switch 6 free: 3 sets switches 2 and
// 3, and the top address is 15.
const rig::DipProfile kInner = custom(6, 2, 5, [](rig::DipProfile& p) { p.fixed = {{1, true, "test"}}; });
// With the highest bit first, a fifth bit for address 16 would land on switch 1, so the refusal
// names that fixed switch instead of a range.
const rig::DipProfile kInnerHighestFirst = custom(6, 2, 5, [](rig::DipProfile& p) {
    p.fixed = {{1, true, "test"}};
    p.order = rig::BitOrder::FirstSwitchHighest;
});
// Six modes on switch 8; a refusal names three of them and counts the rest.
const rig::DipProfile kSixModes = custom(8, 1, 7, [](rig::DipProfile& p) {
    // Every mode sets switch 8 ON with the meaning "mode <name>"; the modes differ only by name,
    // so the refusal text has six names to shorten.
    for (const char* mode : {"a", "b", "c", "d", "e", "f"})
        p.modes.push_back({mode, {{8, true, std::string("mode ") + mode}}});
});
// Address 2 needs bit 1, which falls on the fixed switch 2, so the refusal shows the profile's ON
// word in place of ON.
const rig::DipProfile kOnWordEin = custom(2, 1, 1, [](rig::DipProfile& p) {
    p.fixed = {{2, true, ""}};
    p.onWord = "EIN";
});

// Built-in cases take their profiles by name through builtIn; the refusals show that an unknown
// mode is quoted with control characters escaped, and that a list of more than four modes shows
// three and counts the rest.
const Case kCases[] = {
    // The program's own 10-way profile: switch 1 = 1 ... switch 10 = 512.
    {"10-way 1", builtIn("10-way"), 1, "", "x........."},
    {"10-way 255", builtIn("10-way"), 255, "", "xxxxxxxx.."},
    {"10-way 256", builtIn("10-way"), 256, "", "........x."},
    {"10-way 300 = 256 + 32 + 8 + 4", builtIn("10-way"), 300, "", "..xx.x..x."},
    {"10-way 511", builtIn("10-way"), 511, "", "xxxxxxxxx."},
    {"10-way 512", builtIn("10-way"), 512, "", ".........x"},
    {"10-way 0", builtIn("10-way"), 0, "", "refused: address 0 is outside 1 to 512"},
    {"10-way 513", builtIn("10-way"), 513, "", "refused: address 513 is outside 1 to 512"},
    {"10-way takes no mode", builtIn("10-way"), 3, "Standard", "xx........"},

    {"9 + 10 OFF 1", builtIn("9-way 10 OFF"), 1, "", "x........f"},
    {"9 + 10 OFF 511", builtIn("9-way 10 OFF"), 511, "", "xxxxxxxxxf"},
    {"9 + 10 OFF 512", builtIn("9-way 10 OFF"), 512, "", "refused: address 512 needs switch 10, which is fixed OFF"},
    {"9 + 10 ON 1", builtIn("9-way 10 ON"), 1, "", "x........N"},
    {"9 + 10 ON 256", builtIn("9-way 10 ON"), 256, "", "........xN"},
    {"9 + 10 ON 511", builtIn("9-way 10 ON"), 511, "", "xxxxxxxxxN"},
    {"9 + 10 ON 512", builtIn("9-way 10 ON"), 512, "", "refused: address 512 needs switch 10, which is fixed ON"},

    // Counting from 0: the switches show the address less one.
    {"from 0: 1 is all OFF", builtIn("10-way from 0"), 1, "", ".........."},
    {"from 0: 2", builtIn("10-way from 0"), 2, "", "x........."},
    {"from 0: 257", builtIn("10-way from 0"), 257, "", "........x."},
    {"from 0: 512", builtIn("10-way from 0"), 512, "", "xxxxxxxxx."},

    // 12-way: 10 and 11 by mode 1 to 4, 12 held OFF.
    {"12-way mode 1, 1", builtIn("12-way by mode"), 1, "1", "x........fff"},
    {"12-way mode 2, 2", builtIn("12-way by mode"), 2, "2", ".x.......Nff"},
    {"12-way mode 3, 256", builtIn("12-way by mode"), 256, "3", "........xfNf"},
    {"12-way mode 4, 511", builtIn("12-way by mode"), 511, "4", "xxxxxxxxxNNf"},
    {"12-way 512 in mode 3", builtIn("12-way by mode"), 512, "3",
        "refused: address 512 needs switch 10, which is fixed OFF"},
    {"12-way 512 in mode 2", builtIn("12-way by mode"), 512, "2",
        "refused: address 512 needs switch 10, which is fixed ON"},
    {"12-way without a mode", builtIn("12-way by mode"), 1, "",
        "refused: the profile \"12-way by mode\" needs a mode: 1, 2, 3, 4"},
    {"12-way in an unknown mode", builtIn("12-way by mode"), 1, "16ch",
        "refused: mode \"16ch\" is not one of the profile's modes: 1, 2, 3, 4"},
    {"six modes, an unknown one", kSixModes, 1, "g", "refused: mode \"g\" is not one of the profile's modes: a, b, c and 3 more"},
    {"six modes, none given", kSixModes, 1, "", "refused: the profile \"custom\" needs a mode: a, b, c and 3 more"},
    {"a mode with an escape sequence", builtIn("12-way by mode"), 1, "\x1b[2J",
        "refused: mode \"\\x1B[2J\" is not one of the profile's modes: 1, 2, 3, 4"},

    // Blocks of four from 1 on seven switches: 1, 5, 9 ... 509.
    {"step 4: 1", kStepFour, 1, "", "......."},
    {"step 4: 5", kStepFour, 5, "", "x......"},
    {"step 4: 509 = 4 x 127 + 1", kStepFour, 509, "", "xxxxxxx"},
    {"step 4: 6", kStepFour, 6, "", "refused: address 6 cannot be set: the switches count in steps of 4 from 1"},
    {"step 4 on five switches: 129 past 4 x 31 + 1", kStepFourOnFive, 129, "",
        "refused: address 129 is out of range of the address switches (1 to 125)"},
    {"offset 10, from 0: below 11", kOffsetTenFromZero, 10, "",
        "refused: address 10 is out of range of the address switches (11 to 138)"},
    {"offset 10, from 0: 11", kOffsetTenFromZero, 11, "", "......."},

    // Switch 1 the highest bit.
    {"first switch highest: 1", kHighestFirst, 1, "", ".......x"},
    {"first switch highest: 128 + 2", kHighestFirst, 130, "", "x.....x."},
    {"first switch highest: 256", kHighestFirst, 256, "",
        "refused: address 256 is out of range of the address switches (1 to 255)"},

    // Address switches 2 to 5 between a fixed and a free switch.
    {"inner switches: 3", kInner, 3, "", "Nxx..-"},
    {"inner switches: 16 would need free switch 6", kInner, 16, "",
        "refused: address 16 is out of range of the address switches (1 to 15)"},
    {"inner switches, highest first: 16 would need fixed switch 1", kInnerHighestFirst, 16, "",
        "refused: address 16 needs switch 1, which is fixed ON"},
    {"the ON word in a refusal", kOnWordEin, 2, "", "refused: address 2 needs switch 2, which is fixed EIN"},
};

// Empty fixture; each instance receives one Case through GetParam.
class SwitchesFor : public testing::TestWithParam<Case> { };

TEST_P(SwitchesFor, givesTheSwitchesOrTheRefusal)
{
    const Case& c = GetParam();
    // A case whose profile is unsound stops here, so switchesFor is never judged on a profile that
    // validation would reject.
    ASSERT_EQ(rig::profileProblem(c.profile), std::nullopt);
    EXPECT_EQ(outcome(rig::switchesFor(c.profile, c.address, c.mode)), c.expected);
    // The same through the index of the profile's modes, which a rig's view uses.
    EXPECT_EQ(outcome(rig::switchesFor(rig::ModeIndex(c.profile), c.address, c.mode)), c.expected);
}

// Test names may hold only letters, digits and underscores, so every other character becomes '_',
// e.g. "10-way 1" gives "10_way_1"; the cast keeps isalnum away from negative char values.
INSTANTIATE_TEST_SUITE_P(Profiles, SwitchesFor, testing::ValuesIn(kCases), [](const auto& info) {
    std::string name;
    for (const char c : std::string(info.param.name))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
});

TEST(SwitchesFor, carriesTheOnWordAndMatchesModesWithoutRegardToCase)
{
    // Copy of the built-in, so changing its ON word and mode names leaves the shared built-in list
    // untouched.
    rig::DipProfile profile = builtIn("12-way by mode");
    profile.onWord = "AN";
    const rig::SwitchSetting setting = rig::switchesFor(profile, 1, "1");
    ASSERT_TRUE(setting.row);
    EXPECT_EQ(setting.row->onWord, "AN");

    // Mode 1 of this profile sets switches 10 and 11 OFF; renamed, it must still match "STANDARD"
    // and "sTaNdArD" through both overloads.
    profile.modes[0].mode = "Standard";
    EXPECT_EQ(outcome(rig::switchesFor(profile, 2, "STANDARD")), ".x.......fff");
    EXPECT_EQ(outcome(rig::switchesFor(rig::ModeIndex(profile), 2, "sTaNdArD")), ".x.......fff");
}

TEST(BuiltInProfiles, areSoundAndStartWithTheTenWayProfile)
{
    // The order matters: index 0 must be the default and index 2 the "9-way 10 ON" profile.
    const std::vector<std::string> names{"10-way", "9-way 10 OFF", "9-way 10 ON", "10-way from 0", "12-way by mode"};
    ASSERT_EQ(rig::builtInProfiles().size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(rig::builtInProfiles()[i].name, names[i]);
        EXPECT_EQ(rig::profileProblem(rig::builtInProfiles()[i]), std::nullopt);
    }
    // Comparing addresses shows that defaultProfile refers to the element in the list itself, not
    // to an equal copy.
    EXPECT_EQ(&rig::defaultProfile(), &rig::builtInProfiles()[0]);
    // Lookup ignores case but needs the whole name, so the prefix "9-way" finds nothing.
    EXPECT_EQ(rig::findProfile(rig::builtInProfiles(), "9-WAY 10 on"), &rig::builtInProfiles()[2]);
    EXPECT_EQ(rig::findProfile(rig::builtInProfiles(), "9-way"), nullptr);
}

TEST(FixedSwitchNotes, listTheHeldSwitchesByNumberWithTheirMeaning)
{
    // Each note reads "<switch> <ON word or OFF>: <meaning>", listed by switch number; a fixed
    // switch with an empty meaning gives no colon, as in "2 EIN".
    EXPECT_EQ(rig::fixedSwitchNotes(builtIn("9-way 10 ON"), ""), std::vector<std::string>{"10 ON: DMX mode"});
    EXPECT_EQ(rig::fixedSwitchNotes(builtIn("12-way by mode"), "2"),
        (std::vector<std::string>{"10 ON: mode 2", "11 OFF: mode 2", "12 OFF: not used"}));
    // An unknown mode adds no mode switches and is not refused; only the switches the profile
    // itself holds fixed are listed.
    EXPECT_EQ(rig::fixedSwitchNotes(builtIn("12-way by mode"), "none"), std::vector<std::string>{"12 OFF: not used"});
    EXPECT_EQ(rig::fixedSwitchNotes(kOnWordEin, ""), std::vector<std::string>{"2 EIN"});
    EXPECT_TRUE(rig::fixedSwitchNotes(builtIn("10-way"), "").empty());
    EXPECT_EQ(rig::fixedSwitchNotes(rig::ModeIndex(builtIn("12-way by mode")), "2"),
        (std::vector<std::string>{"10 ON: mode 2", "11 OFF: mode 2", "12 OFF: not used"}));
}

TEST(ProfileProblem, namesTheFieldAndWhatIsWrong)
{
    struct Row {
        const char* name;
        rig::DipProfile profile;
        rig::ProfileProblem problem;
    };
    using F = rig::ProfileField;
    // Four switches with the address on 1 to 3 and switch 4 free, sound as it stands, so each row
    // breaks exactly one field.
    const rig::DipProfile good = custom(4, 1, 3);
    // Copies good, applies the row's change to the copy and returns it, leaving good unchanged for
    // the next row.
    const auto with = [&](auto change) {
        rig::DipProfile p = good;
        change(p);
        return p;
    };
    // switchNumber is filled only for Fixed problems and mode only for Mode problems; every other
    // row expects 0 and an empty mode.
    const Row rows[] = {
        {"no name", with([](auto& p) { p.name.clear(); }),
            {F::Name, 0, {}, "a profile needs a name without control characters"}},
        {"tab in the name", with([](auto& p) { p.name = "a\tb"; }),
            {F::Name, 0, {}, "a profile needs a name without control characters"}},
        {"no switches", with([](auto& p) { p.switchCount = 0; }),
            {F::Switches, 0, {}, "the number of switches is 1 to 12"}},
        {"13 switches", with([](auto& p) { p.switchCount = 13; }),
            {F::Switches, 0, {}, "the number of switches is 1 to 12"}},
        {"no address switch", with([](auto& p) { p.addressSwitches.clear(); }),
            {F::AddressSwitches, 0, {}, "no switch carries the address"}},
        {"address switch past the count", with([](auto& p) {
             p.addressSwitches = {1, 5};
         }),
            {F::AddressSwitches, 0, {}, "switch 5 is not one of the 4 switches"}},
        {"address switch 0", with([](auto& p) {
             p.addressSwitches = {0, 1};
         }),
            {F::AddressSwitches, 0, {}, "switch 0 is not one of the 4 switches"}},
        {"address switch twice", with([](auto& p) {
             p.addressSwitches = {1, 2, 2};
         }),
            {F::AddressSwitches, 0, {}, "switch 2 is given two parts"}},
        {"address switches out of order", with([](auto& p) {
             p.addressSwitches = {2, 1};
         }),
            {F::AddressSwitches, 0, {}, "the address switches are not in ascending order"}},
        {"step 0", with([](auto& p) { p.step = 0; }), {F::Step, 0, {}, "the step is 1 to 512"}},
        {"step 513", with([](auto& p) { p.step = 513; }), {F::Step, 0, {}, "the step is 1 to 512"}},
        {"offset -1", with([](auto& p) { p.offset = -1; }), {F::Offset, 0, {}, "the offset is 0 to 511"}},
        {"offset 512", with([](auto& p) { p.offset = 512; }), {F::Offset, 0, {}, "the offset is 0 to 511"}},
        {"fixed address switch", with([](auto& p) {
             // Switch 3 already carries the address, so fixing it gives it a second part.
             p.fixed = {{3, true, ""}};
         }),
            {F::Fixed, 3, {}, "switch 3 is given two parts"}},
        {"fixed past the count", with([](auto& p) {
             p.fixed = {{5, true, ""}};
         }),
            {F::Fixed, 5, {}, "switch 5 is not one of the 4 switches"}},
        {"fixed switch meaning with a tab", with([](auto& p) {
             p.fixed = {{4, true, "a\tb"}};
         }),
            {F::Fixed, 4, {}, "the meaning holds a control character"}},
        {"mode sets a fixed switch", with([](auto& p) {
             p.fixed = {{4, true, ""}};
             // A mode may not set a switch the profile holds fixed; the problem names the mode,
             // not the switch number.
             p.modes = {{"A", {{4, false, ""}}}};
         }),
            {F::Mode, 0, "A", "switch 4 is given two parts"}},
        {"mode twice", with([](auto& p) {
             // "A" and "a" count as the same mode, and the later one is the one reported.
             p.modes = {{"A", {{4, false, ""}}}, {"a", {{4, true, ""}}}};
         }),
            {F::Mode, 0, "a", "the mode is given twice"}},
        {"mode without a name", with([](auto& p) {
             p.modes = {{"", {{4, false, ""}}}};
         }),
            {F::Mode, 0, "", "a mode needs a name without control characters"}},
        {"mode setting nothing", with([](auto& p) {
             p.modes = {{"A", {}}};
         }),
            {F::Mode, 0, "A", "the mode sets no switch"}},
        {"empty ON word", with([](auto& p) { p.onWord.clear(); }),
            {F::OnWord, 0, {}, "the word for ON is 1 to 6 characters"}},
        {"seven-letter ON word", with([](auto& p) { p.onWord = "ONONONO"; }),
            {F::OnWord, 0, {}, "the word for ON is 1 to 6 characters"}},
    };
    // Each field is compared on its own so that a failing row shows which part of the problem
    // differs.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto problem = rig::profileProblem(row.profile);
        ASSERT_TRUE(problem);
        EXPECT_EQ(problem->field, row.problem.field);
        EXPECT_EQ(problem->switchNumber, row.problem.switchNumber);
        EXPECT_EQ(problem->mode, row.problem.mode);
        EXPECT_EQ(problem->text, row.problem.text);
    }
    // Six characters of two bytes each are within the limit; a mode may share
    // switches with another mode.
    EXPECT_EQ(rig::profileProblem(with([](auto& p) {
        // Each "Ä" is two bytes in UTF-8, so this word is twelve bytes but six characters; the
        // limit counts characters, and two modes may set switch 4 to opposite positions.
        p.onWord = "ÄÄÄÄÄÄ";
        p.modes = {{"A", {{4, false, ""}}}, {"B", {{4, true, ""}}}};
    })),
        std::nullopt);
}

}  // namespace
