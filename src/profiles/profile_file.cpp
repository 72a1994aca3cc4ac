/*
 * Reads and writes a text file of DIP switch profiles in an INI-like form. parseProfiles splits
 * the bytes into lines and groups "Key=Value" lines under "[name]" headers. A SectionReader then
 * turns each section into a DipProfile, which profileProblem checks. A section is refused whole if
 * it reuses a built-in or earlier name, or claims a fixture type that an accepted profile already
 * took. Every refusal becomes one problem text, and these are sorted by line. profileSection
 * writes a profile back as section text, and replaceProfileSection splices that text into a file
 * in place of the section with the same name, or appends it.
 */
#include "profiles/profile_file.h"

#include "platform/ini_syntax.h"
#include "types/quoted.h"
#include "types/text.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>

namespace rig {

namespace {

namespace ini = platform::ini;

// Skipped at the start of a file, both when reading it and when finding a section to replace.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kFixedPrefix = "Fixed.";
constexpr std::string_view kModePrefix = "Mode.";

// line is the 1-based line in the file, used in every problem text.
struct Entry {
    std::string key;
    std::string value;  // unquoted; the whole line when it is no entry
    int line;
    bool stray = false;  // a line neither "Key=Value", blank nor a comment
};

struct Section {
    std::string name;
    int line;
    std::vector<Entry> entries;
};

// A value that cannot be read, or a profile problem, as the text after "Key: ".
struct Refusal {
    int line;
    std::string key;  // empty: the section as a whole
    std::string text;
};

using types::quoted;

// Plain decimal digits, no sign, worth min .. max.
std::optional<int> number(std::string_view text, int min, int max)
{
    // A sign is refused before parsing, so "+5" or "-0" never reads as a number here.
    if (const std::string_view digits = types::trimmed(text); digits.starts_with('+') || digits.starts_with('-'))
        return std::nullopt;
    const std::optional<int> value = types::parseWholeNumber(text);
    if (!value || *value < min || *value > max)
        return std::nullopt;
    return value;
}

// Always yields at least one item. Empty text gives one empty item, and "1,2," ends with an empty
// item. Each item is trimmed.
std::vector<std::string_view> splitAtCommas(std::string_view text)
{
    std::vector<std::string_view> items;
    for (;;) {
        const auto comma = text.find(',');
        items.push_back(types::trimmed(text.substr(0, comma)));
        if (comma == std::string_view::npos)
            return items;
        text.remove_prefix(comma + 1);
    }
}

// "1-4, 6, 8-9": the switches in ascending order, a switch given twice kept twice.
std::optional<std::vector<int>> switchList(std::string_view text)
{
    std::vector<int> switches;
    for (const std::string_view item : splitAtCommas(text)) {
        const auto dash = item.find('-');
        // Any number up to 9999 is read here, and profileProblem judges it against the switch
        // count. "3-5" gives 3, 4 and 5, while "5-3" is refused. A span of twelve or more is also
        // refused: "1-13" has 13 - 1 = 12.
        const auto first = number(item.substr(0, dash), 0, 9999);
        const auto last = dash == std::string_view::npos ? first : number(item.substr(dash + 1), 0, 9999);
        if (!first || !last || *first > *last || *last - *first >= kMaxSwitches)
            return std::nullopt;
        for (int s = *first; s <= *last; ++s)
            switches.push_back(s);
    }
    // Sorted so that addressSwitches is ascending as DipProfile requires. Duplicates stay for
    // profileProblem to judge.
    std::ranges::sort(switches);
    return switches;
}

std::optional<bool> onOrOff(std::string_view text)
{
    text = types::trimmed(text);
    if (types::equalsIgnoringCase(text, "ON"))
        return true;
    if (types::equalsIgnoringCase(text, "OFF"))
        return false;
    return std::nullopt;
}

// "ON: DMX mode", "OFF" or "OFF:".
std::optional<FixedSwitch> fixedSwitch(int number, std::string_view text)
{
    // Without a colon the whole text is the position and the meaning is empty. "ON: DMX mode"
    // gives on with meaning "DMX mode", and "OFF:" gives off with no meaning.
    const auto colon = text.find(':');
    const auto on = onOrOff(text.substr(0, colon));
    if (!on)
        return std::nullopt;
    const std::string meaning
        = colon == std::string_view::npos ? std::string() : std::string(types::trimmed(text.substr(colon + 1)));
    return FixedSwitch{number, *on, meaning};
}

// "10 OFF, 11 ON".
std::optional<std::vector<FixedSwitch>> modeSwitches(std::string_view mode, std::string_view text)
{
    std::vector<FixedSwitch> switches;
    for (const std::string_view item : splitAtCommas(text)) {
        // Each item splits at its first blank: "10 ON" gives switch 10, and onOrOff trims the
        // blank it is given. An item with no blank is refused, so an empty value is refused too.
        // Every switch gets the meaning "mode " and the mode name, e.g. "mode 3".
        const auto blank = item.find_first_of(" \t");
        if (blank == std::string_view::npos)
            return std::nullopt;
        const auto switchNumber = number(item.substr(0, blank), 0, 9999);
        const auto on = onOrOff(item.substr(blank));
        if (!switchNumber || !on)
            return std::nullopt;
        switches.push_back({*switchNumber, *on, "mode " + std::string(mode)});
    }
    return switches;
}

// The key a profile problem belongs to.
std::string keyOf(const ProfileProblem& problem)
{
    // Name gives an empty key, so its refusal points at the section header. The other keys are
    // rebuilt from the field, e.g. switch 10 gives "Fixed.10". lineOfKey falls back to the header
    // when the file spells the key differently.
    switch (problem.field) {
    case ProfileField::Name:
        return {};
    case ProfileField::Switches:
        return "Switches";
    case ProfileField::AddressSwitches:
        return "AddressSwitches";
    case ProfileField::Step:
        return "Step";
    case ProfileField::Offset:
        return "Offset";
    case ProfileField::Fixed:
        return std::string(kFixedPrefix) + std::to_string(problem.switchNumber);
    case ProfileField::Mode:
        return std::string(kModePrefix) + problem.mode;
    case ProfileField::OnWord:
        return "On";
    case ProfileField::Types:
        return "Types";
    }
    return {};
}

// The line of key in section, or of the header when the key is not in it.
int lineOfKey(const Section& section, std::string_view key)
{
    // The first matching entry wins. Stray entries have empty keys and never match a named key.
    const auto entry = std::ranges::find_if(
        section.entries, [&](const Entry& e) { return types::equalsIgnoringCase(types::trimmed(e.key), key); });
    return entry == section.entries.end() ? section.line : entry->line;
}

class SectionReader {
public:
    // Records the first line of each key, ignoring ASCII case, so that readEntry can tell a
    // repeat. The section is held by reference and must outlive the reader.
    explicit SectionReader(const Section& section) : section_(section)
    {
        profile_.name = section.name;
        for (const Entry& entry : section.entries)
            if (!entry.stray)
                firstLines_.try_emplace(types::asciiLowered(entry.key), entry.line);
    }

    // The profile, or the first reason the section does not give one.
    std::variant<DipProfile, Refusal> read()
    {
        // Entries are read in file order, and the first one that fails decides the refusal.
        for (const Entry& entry : section_.entries)
            if (auto refusal = readEntry(entry))
                return *refusal;
        // Switches is the one required key; other keys absent keep DipProfile's defaults.
        if (!switchesGiven_)
            return Refusal{section_.line, "Switches", "missing"};
        // Runs after every entry, so the switch count, fixed switches and modes are all known
        // whatever order the keys came in. Switches=10 with Fixed.10 gives address switches 1 to
        // 9.
        if (!addressSwitchesGiven_)
            addAllFreeSwitches();
        // The whole profile is checked only here, and the problem's field is mapped back to its
        // key and the line of that key.
        if (const auto problem = profileProblem(profile_)) {
            const std::string key = keyOf(*problem);
            return Refusal{key.empty() ? section_.line : lineOfKey(section_, key), key, problem->text};
        }
        return profile_;
    }

private:
    std::optional<Refusal> readEntry(const Entry& entry)
    {
        const auto refuse = [&](std::string text) { return Refusal{entry.line, entry.key, std::move(text)}; };
        if (entry.stray)
            return refuse(quoted(entry.value) + " is neither \"Key=Value\" nor a \";\" comment");
        const std::string_view key = entry.key;
        const std::string_view value = entry.value;
        // at() finds every non-stray key, since the constructor stored each one. An entry whose
        // line is not the first for its lowered key is a repeat, so "Step" and "step" count as the
        // same key.
        if (const int first = firstLines_.at(types::asciiLowered(key)); first != entry.line)
            return refuse("given twice (first in line " + std::to_string(first) + ")");

        if (types::equalsIgnoringCase(key, "Switches")) {
            const auto count = number(value, kMinSwitches, kMaxSwitches);
            if (!count)
                return refuse(quoted(value) + " is not a number from 1 to 12");
            profile_.switchCount = *count;
            switchesGiven_ = true;
        } else if (types::equalsIgnoringCase(key, "AddressSwitches")) {
            const auto switches = switchList(value);
            if (!switches)
                return refuse(quoted(value) + " is not a list of switches such as \"1-9\" or \"1-4, 6\"");
            profile_.addressSwitches = *switches;
            addressSwitchesGiven_ = true;
        } else if (types::equalsIgnoringCase(key, "FirstSwitch")) {
            if (types::equalsIgnoringCase(value, "LowestBit"))
                profile_.order = BitOrder::FirstSwitchLowest;
            else if (types::equalsIgnoringCase(value, "HighestBit"))
                profile_.order = BitOrder::FirstSwitchHighest;
            else
                return refuse(quoted(value) + " is neither LowestBit nor HighestBit");
        } else if (types::equalsIgnoringCase(key, "Base")) {
            if (types::equalsIgnoringCase(value, "Address"))
                profile_.base = Base::Address;
            else if (types::equalsIgnoringCase(value, "AddressLessOne"))
                profile_.base = Base::AddressLessOne;
            else
                return refuse(quoted(value) + " is neither Address nor AddressLessOne");
        } else if (types::equalsIgnoringCase(key, "Step")) {
            const auto step = number(value, 1, kMaxStep);
            if (!step)
                return refuse(quoted(value) + " is not a number from 1 to 512");
            profile_.step = *step;
        } else if (types::equalsIgnoringCase(key, "Offset")) {
            const auto offset = number(value, 0, kMaxOffset);
            if (!offset)
                return refuse(quoted(value) + " is not a number from 0 to 511");
            profile_.offset = *offset;
        } else if (types::equalsIgnoringCase(key, "On")) {
            // Taken as given; its length and characters are left to profileProblem.
            profile_.onWord = value;
        } else if (types::equalsIgnoringCase(key, "Types")) {
            // typeList drops empty items, so "Types=" gives no types.
            profile_.types = typeList(value);
        } else if (types::startsWithIgnoringCase(key, kFixedPrefix)) {
            // "Fixed.10" names switch 10; "Fixed." or "Fixed.x" names none.
            const auto switchNumber = number(key.substr(kFixedPrefix.size()), 0, 9999);
            if (!switchNumber)
                return refuse("the key names no switch, as \"Fixed.10\" does");
            const auto fixed = fixedSwitch(*switchNumber, value);
            if (!fixed)
                return refuse(quoted(value) + " is not ON or OFF with an optional \": meaning\"");
            profile_.fixed.push_back(*fixed);
        } else if (types::startsWithIgnoringCase(key, kModePrefix)) {
            // The mode name is trimmed, so "Mode. 3" names mode "3". Such a key is not a repeat of
            // "Mode.3" for firstLines_, and the once-each rule is left to profileProblem.
            const std::string_view mode = types::trimmed(key.substr(kModePrefix.size()));
            const auto switches = modeSwitches(mode, value);
            if (!switches)
                return refuse(quoted(value) + " is not a list of switch positions such as \"10 ON, 11 OFF\"");
            profile_.modes.push_back({std::string(mode), *switches});
        } else {
            return refuse("unknown key");
        }
        return std::nullopt;
    }

    // Adds switches 1 up to switchCount that are neither fixed nor set by any mode, in ascending
    // order.
    void addAllFreeSwitches()
    {
        for (int s = 1; s <= profile_.switchCount; ++s) {
            const bool fixed = std::ranges::find(profile_.fixed, s, &FixedSwitch::number) != profile_.fixed.end();
            const bool byMode = std::ranges::any_of(profile_.modes, [&](const ModeSwitches& m) {
                return std::ranges::find(m.switches, s, &FixedSwitch::number) != m.switches.end();
            });
            if (!fixed && !byMode)
                profile_.addressSwitches.push_back(s);
        }
    }

    const Section& section_;
    std::unordered_map<std::string, int> firstLines_;  // each key, in ASCII lower case, and the line it is first given on
    DipProfile profile_;
    // Set only by a Switches entry that reads as a number in range.
    bool switchesGiven_ = false;
    bool addressSwitchesGiven_ = false;
};

std::string typeTakenText(std::string_view type, std::string_view owner)
{
    return "type " + quoted(type) + " takes the profile " + quoted(owner) + " already";
}

std::string problemText(const Refusal& refusal, std::string_view section)
{
    std::string text = "line " + std::to_string(refusal.line) + ", [" + std::string(section) + "]";
    if (!refusal.key.empty())
        text += " " + refusal.key;
    return text + ": " + refusal.text;
}

}  // namespace

ProfilesFile parseProfiles(std::string_view bytes)
{
    // Stripped so that a header on the first line is still recognised.
    if (bytes.starts_with(kByteOrderMark))
        bytes.remove_prefix(kByteOrderMark.size());

    std::vector<Section> sections;
    std::vector<std::pair<int, std::string>> problems;  // by line
    // Lines end at LF and a trailing CR is removed, so CRLF files read the same. A last line
    // without LF is still read, and a final LF adds no empty line.
    for (int lineNumber = 1; !bytes.empty(); ++lineNumber) {
        const auto lineFeed = bytes.find('\n');
        std::string_view line = bytes.substr(0, lineFeed);
        bytes.remove_prefix(lineFeed == std::string_view::npos ? bytes.size() : lineFeed + 1);
        if (line.ends_with('\r'))
            line.remove_suffix(1);

        // Headers are tried first. A "Key=Value" line before any header is not taken as an entry
        // and falls through to the problem for lines before the first section.
        if (const auto name = ini::sectionName(line)) {
            sections.push_back({std::string(*name), lineNumber, {}});
        } else if (const auto entry = ini::entryOf(line); entry && !sections.empty()) {
            sections.back().entries.push_back(
                {std::string(entry->key), std::string(ini::unquoted(entry->value)), lineNumber});
        } else if (ini::isBlankOrComment(line)) {
            continue;
        } else if (sections.empty()) {
            problems.emplace_back(lineNumber,
                "line " + std::to_string(lineNumber) + ": " + quoted(types::trimmed(line))
                    + " stands before the first [profile] section");
        } else {
            // Any other line inside a section is kept as a stray entry, so readEntry reports it in
            // file order with the section's other faults.
            sections.back().entries.push_back({{}, std::string(types::trimmed(line)), lineNumber, true});
        }
    }

    ProfilesFile file;
    std::unordered_set<std::string> names;                    // every section's so far, in ASCII lower case
    std::unordered_map<std::string, std::string> typeOwners;  // each type taken, in ASCII lower case, and its profile
    for (const Section& section : sections) {
        // The name checks come before reading. Every section's name goes into names, refused or
        // not, so a second section of the same name is refused even when the first one failed.
        const bool builtIn = findProfile(builtInProfiles(), section.name) != nullptr;
        const bool earlier = !names.insert(types::asciiLowered(section.name)).second;
        std::variant<DipProfile, Refusal> result = builtIn
            ? Refusal{section.line, {}, "a built-in profile has that name"}
            : earlier ? Refusal{section.line, {}, "a profile of that name is given earlier"}
                      : SectionReader(section).read();
        // Types are checked only against profiles already accepted, and the first clash is
        // reported on the line of the Types key.
        if (const auto* profile = std::get_if<DipProfile>(&result)) {
            for (const std::string& type : profile->types)
                if (const auto owner = typeOwners.find(types::asciiLowered(type)); owner != typeOwners.end()) {
                    result = Refusal{lineOfKey(section, "Types"), "Types", typeTakenText(type, owner->second)};
                    break;
                }
        }
        // A refused section gives exactly one problem, and its types are not claimed.
        if (const auto* refusal = std::get_if<Refusal>(&result)) {
            problems.emplace_back(refusal->line, problemText(*refusal, section.name));
            continue;
        }
        DipProfile& profile = std::get<DipProfile>(result);
        for (const std::string& type : profile.types)
            typeOwners.try_emplace(types::asciiLowered(type), profile.name);
        file.profiles.push_back(std::move(profile));
    }
    // A stable sort by line puts problems before the first section and section refusals in file
    // order, and keeps equal lines in the order they were found.
    std::ranges::stable_sort(problems, {}, &std::pair<int, std::string>::first);
    for (auto& problem : problems)
        file.problems.push_back(std::move(problem.second));
    return file;
}

// Runs of three or more become "first-last", and shorter runs are written singly. {1,2,3,5,6}: i=0
// reaches last=2, giving "1-3"; i=3 reaches last=4, but 4 < 3+2, so ",5" is written; then ",6".
// The result is "1-3,5,6", which switchList reads back.
std::string switchListText(const std::vector<int>& switches)
{
    std::string text;
    for (std::size_t i = 0; i < switches.size();) {
        std::size_t last = i;
        while (last + 1 < switches.size() && switches[last + 1] == switches[last] + 1)
            ++last;
        text += (text.empty() ? "" : ",") + std::to_string(switches[i]);
        if (last >= i + 2) {
            text += "-" + std::to_string(switches[last]);
            i = last + 1;
        } else {
            ++i;
        }
    }
    return text;
}

// Writes "ON" or "OFF" rather than the profile's ON word, as fixedSwitch reads only those.
std::string fixedSwitchText(const FixedSwitch& fixed)
{
    return std::string(fixed.on ? "ON" : "OFF") + (fixed.meaning.empty() ? "" : ": " + fixed.meaning);
}

// Only the positions are written, as modeSwitches rebuilds each meaning from the mode name when
// reading.
std::string modeSwitchesText(const ModeSwitches& mode)
{
    std::string text;
    for (const FixedSwitch& s : mode.switches)
        text += (text.empty() ? "" : ", ") + std::to_string(s.number) + (s.on ? " ON" : " OFF");
    return text;
}

// Each of the profile's types is compared, ignoring ASCII case, with every type of every profile
// in others. The first clash gives the same text that parseProfiles reports.
std::optional<std::string> typeTaken(const DipProfile& profile, const std::vector<DipProfile>& others)
{
    for (const std::string& type : profile.types)
        for (const DipProfile& other : others)
            if (std::ranges::any_of(
                    other.types, [&](const std::string& t) { return types::equalsIgnoringCase(t, type); }))
                return typeTakenText(type, other.name);
    return std::nullopt;
}

// Joined with "; ", which typeList splits and trims back into the same list.
std::string typeListText(const std::vector<std::string>& types)
{
    std::string text;
    for (const std::string& type : types)
        text += (text.empty() ? "" : "; ") + type;
    return text;
}

// Empty items are dropped, so "a; ;b" gives "a" and "b", and empty text gives no types.
std::vector<std::string> typeList(std::string_view text)
{
    std::vector<std::string> types;
    for (;;) {
        const auto semicolon = text.find(';');
        if (const std::string_view type = types::trimmed(text.substr(0, semicolon)); !type.empty())
            types.emplace_back(type);
        if (semicolon == std::string_view::npos)
            return types;
        text.remove_prefix(semicolon + 1);
    }
}

// AddressSwitches is always written, so reading the section back never falls to
// addAllFreeSwitches. Lines end in "\n", which replaceProfileSection turns into the file's own
// line ending.
std::string profileSection(const DipProfile& profile)
{
    std::string text = "[" + profile.name + "]\nSwitches=" + std::to_string(profile.switchCount)
        + "\nAddressSwitches=" + switchListText(profile.addressSwitches)
        + "\nFirstSwitch=" + (profile.order == BitOrder::FirstSwitchLowest ? "LowestBit" : "HighestBit")
        + "\nBase=" + (profile.base == Base::Address ? "Address" : "AddressLessOne")
        + "\nStep=" + std::to_string(profile.step) + "\nOffset=" + std::to_string(profile.offset) + "\n";
    for (const FixedSwitch& s : profile.fixed)
        text += std::string(kFixedPrefix) + std::to_string(s.number) + "=" + fixedSwitchText(s) + "\n";
    for (const ModeSwitches& m : profile.modes)
        text += std::string(kModePrefix) + m.mode + "=" + modeSwitchesText(m) + "\n";
    if (!profile.types.empty())
        text += "Types=\"" + typeListText(profile.types) + "\"\n";
    // Quoted, so that a word with quotes of its own reads back whole.
    return text + "On=\"" + profile.onWord + "\"\n";
}

// A single CRLF anywhere in the file makes CRLF the line ending used for the new section.
std::string replaceProfileSection(std::string_view fileText, std::string_view name, std::string_view sectionText)
{
    const std::string_view newline = fileText.find("\r\n") != std::string_view::npos ? "\r\n" : "\n";
    std::string section;
    for (const char c : sectionText)
        section += c == '\n' ? std::string(newline) : std::string(1, c);

    // The section runs from its header to the next header, less the blank
    // lines and comments just before that header, which stay with it.
    std::size_t begin = std::string_view::npos;
    std::size_t end = 0;
    // The first header matching name, ignoring ASCII case, begins the section, and the next header
    // ends the scan. end moves only past lines that are neither blank nor comments. So in "[A]",
    // "Step=1", "", ";note", "[B]" only the first two lines are replaced.
    for (std::size_t at = fileText.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0; at < fileText.size();) {
        const std::size_t lineFeed = fileText.find('\n', at);
        const std::size_t next = lineFeed == std::string_view::npos ? fileText.size() : lineFeed + 1;
        const std::string_view full = fileText.substr(at, next - at);
        const std::string_view line = full.substr(0, full.find_first_of("\r\n"));
        if (const auto header = ini::sectionName(line)) {
            if (begin != std::string_view::npos)
                break;
            if (types::equalsIgnoringCase(*header, name)) {
                begin = at;
                end = next;
            }
        } else if (begin != std::string_view::npos && !ini::isBlankOrComment(line)) {
            end = next;
        }
        at = next;
    }
    // The new section text ends in a newline, so the text after it still starts on its own line.
    if (begin != std::string_view::npos)
        return std::string(fileText.substr(0, begin)) + section + std::string(fileText.substr(end));

    // With no such section the text is appended after a blank line, with a missing final newline
    // added first. "[A]\nX=1" becomes "[A]\nX=1\n\n" followed by the section, and an empty file
    // becomes the section alone.
    std::string text(fileText);
    if (!text.empty() && !text.ends_with('\n'))
        text += newline;
    if (!text.empty())
        text += newline;
    return text + section;
}

}  // namespace rig
