// libFuzzer target for the settings file: arbitrary bytes read as a file,
// keys read and written, the edited bytes saved through the atomic writer and
// read again; and the integer grammar against a plain reference.
#include "platform/ini_file.h"
#include "platform/profile_int.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <stdlib.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace {

// Caps the fuzzed file text that checkSettingsFile hands to the scratch file, so each run reads
// and rewrites at most 8 KiB.
constexpr std::size_t kMaxFileSize = 8192;
constexpr std::size_t kMaxIntegerTextSize = 64;  // keeps the reference's regex shallow
constexpr std::size_t kMaxNameSize = 16;
// Passed as the default to readInteger, so the check expects exactly this number back whenever the
// key is missing or its text fails the grammar.
constexpr std::int32_t kDefault = -424242;
// Passed as the default to readString, so a missing key can be told apart from a key that holds
// empty text.
constexpr const char* kMissing = "\n";  // no value read from a file holds a line feed

// Prints what failed before aborting, so the crash libFuzzer records carries the broken rule.
void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "check failed: %s\n", what);
        std::abort();
    }
}

// The grammar written out as a regular expression.
std::optional<std::int32_t> referenceProfileInt(const std::string& text)
{
    // Optional blanks or tabs, an optional sign, then either a hex prefix ($, 0x or a bare x) with
    // one to eight hex digits, or decimal digits; regex_match needs the whole text to match, so
    // trailing text refuses it.
    static const std::regex grammar("[ \\t]*([+-]?)(?:(\\$|0[xX]|[xX])([0-9a-fA-F]{1,8})|([0-9]+))");
    std::smatch match;
    if (!std::regex_match(text, match, grammar))
        return std::nullopt;
    const bool negative = match[1] == "-";
    // A hex pattern is taken as 32 bits and a minus negates it modulo 2^32: "$FFFFFFFF" and "-x1"
    // both give -1.
    if (match[2].matched) {
        const auto pattern = static_cast<std::uint32_t>(std::stoul(match[3], nullptr, 16));
        return static_cast<std::int32_t>(negative ? 0u - pattern : pattern);
    }
    // Strips leading zeros but keeps at least one digit: "0012" becomes "12", and "000" becomes
    // "0" because npos is capped at size - 1.
    std::string digits = match[4];
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
    // Eleven or more significant digits cannot fit in 32 bits, and refusing them here keeps stoll
    // from overflowing.
    if (digits.size() > 10)
        return std::nullopt;
    const long long value = negative ? -std::stoll(digits) : std::stoll(digits);
    // "-2147483648" is accepted and "2147483648" is refused.
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

void checkIntegerGrammar(FuzzedDataProvider& input)
{
    const std::string text = input.ConsumeRandomLengthString(kMaxIntegerTextSize);
    check(platform::parseProfileInt(text) == referenceProfileInt(text), "the grammar matches its reference");

    // Round trip of any 32-bit value through decimal text and through $ hex of its unsigned
    // pattern; for example, -1 is written as "$FFFFFFFF" and reads back as -1 through the wrap
    // above.
    const auto value = input.ConsumeIntegral<std::int32_t>();
    check(platform::parseProfileInt(std::to_string(value)) == value, "decimal text reads back");
    char hex[16];
    std::snprintf(hex, sizeof hex, "$%" PRIX32, static_cast<std::uint32_t>(value));
    check(platform::parseProfileInt(hex) == value, "hex pattern reads back");
}

// A file in a scratch folder of its own (in memory where /dev/shm is there),
// removed with the folder when the fuzzer ends.
class ScratchFile {
public:
    // mkdtemp fills the XXXXXX in place, which is why the pattern is a mutable string; the
    // error_code overload keeps a missing /dev/shm from throwing.
    ScratchFile()
    {
        std::error_code error;
        const auto base = std::filesystem::is_directory("/dev/shm", error) ? std::filesystem::path("/dev/shm")
                                                                           : std::filesystem::temp_directory_path();
        std::string pattern = (base / "settings-fuzz-XXXXXX").string();
        check(::mkdtemp(pattern.data()) != nullptr, "mkdtemp");
        folder_ = pattern;
        path_ = folder_ / "Tessarund.ini";
    }
    // Copies are deleted because a copy's destructor would remove the folder that the other copy
    // still uses.
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    ~ScratchFile()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    // Truncates and rewrites the file on each call and returns its path for IniFile to open.
    const std::filesystem::path& holding(std::string_view bytes)
    {
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        check(out.good(), "scratch file written");
        return path_;
    }

    std::string bytes() const
    {
        std::ifstream in(path_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Nothing but the file: no temporary file is left.
    bool alone() const
    {
        // A count of one means only the settings file is there, so the atomic save left no
        // temporary file beside it.
        auto entries = std::filesystem::directory_iterator(folder_);
        return std::distance(entries, std::filesystem::directory_iterator()) == 1;
    }

private:
    std::filesystem::path folder_;
    std::filesystem::path path_;
};

// A function-local static, so one folder serves every run in the process and is removed when the
// process exits.
ScratchFile& scratchFile()
{
    static ScratchFile file;
    return file;
}

// Half of the names come from a fixed list that holds case variants of the same names and an empty
// name; the rest are random text.
std::string name(FuzzedDataProvider& input)
{
    static const char* const known[] = {"Data", "data", "StartDmx", "STARTDMX", "EditNameBox", "Other", ""};
    if (input.ConsumeBool())
        return known[input.ConsumeIntegralInRange<std::size_t>(0, std::size(known) - 1)];
    return input.ConsumeRandomLengthString(kMaxNameSize);
}

// Folds only ASCII letters; all other bytes must match exactly.
bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return (x >= 'A' && x <= 'Z' ? x - 'A' + 'a' : x) == (y >= 'A' && y <= 'Z' ? y - 'A' + 'a' : y);
    });
}

bool hasBlankAtEnds(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    return !text.empty() && (blank(text.front()) || blank(text.back()));
}

bool breaksALine(std::string_view text)
{
    // The explicit length of 3 puts the NUL into the set; a view built from the literal alone
    // would stop at that NUL.
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// Names and values that the file must give back as they were written.
bool readsBack(std::string_view section, std::string_view key, std::string_view value)
{
    // A value wrapped in a matching pair of quotes, such as 'x', is left out of the read-back
    // check.
    const bool quoted
        = value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front();
    for (const auto text : {section, key, value}) {
        if (breaksALine(text) || hasBlankAtEnds(text))
            return false;
    }
    return section.find(']') == std::string_view::npos && key.find('=') == std::string_view::npos
        && !key.starts_with(';') && !key.starts_with('[') && !quoted
        && value.size() <= platform::IniFile::kMaxValueLength;
}

// A write changed at most the text of one line and added the written line
// (with a line feed to end the last line, and a section header, at most):
// every other byte of the file is where it was.
bool changesOnlyItsLine(const std::string& before, const std::string& after, const std::string& line)
{
    // Finds the common prefix, then the common suffix, limited so that the suffix never overlaps
    // the prefix. With "a=1\n" before and "a=22\n" after, head is 2, tail is 1, and the removed
    // span is "1", which holds no line feed, so the check passes.
    const auto limit = std::min(before.size(), after.size());
    std::size_t head = 0;
    while (head < limit && before[head] == after[head])
        ++head;
    std::size_t tail = 0;
    while (tail < limit - head && before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    const std::string_view removed = std::string_view(before).substr(head, before.size() - tail - head);
    const auto lineFeeds = [](std::string_view text) { return std::count(text.begin(), text.end(), '\n'); };
    const auto added = lineFeeds(after) - lineFeeds(before);
    // At most three line feeds may be added: one for the new line, one to end a last line that had
    // none, and one for a new section header.
    return removed.find('\n') == std::string_view::npos && added >= 0 && added <= 3
        && after.find(line) != std::string::npos;
}

void checkSettingsFile(FuzzedDataProvider& input)
{
    const std::string original = input.ConsumeRandomLengthString(kMaxFileSize);
    platform::IniFile ini(scratchFile().holding(original));
    // Constructing the object reads the file; before any write, its content must equal the bytes
    // given.
    check(ini.content() == original, "an untouched file keeps every byte");

    // Every name pair looked up is remembered, so the saved file can be compared against the
    // edited object at the end.
    std::vector<std::pair<std::string, std::string>> names;
    while (input.remaining_bytes() > 0) {
        const std::string section = name(input);
        const std::string key = name(input);
        names.emplace_back(section, key);
        const std::string text = ini.readString(section, key, kMissing);
        check(text.size() <= platform::IniFile::kMaxValueLength, "values are cut");
        const auto integer = ini.readInteger(section, key, kDefault);
        // readInteger must equal parseProfileInt applied to the text readString gives, with
        // kDefault on a missing key or an unreadable text.
        check(integer == (text == kMissing ? kDefault : platform::parseProfileInt(text).value_or(kDefault)),
            "an integer is its text read by the grammar");

        if (!input.ConsumeBool())
            continue;
        // A second key is read before the write, so the check below can see that the write left it
        // alone.
        const std::string otherSection = name(input);
        const std::string otherKey = name(input);
        const std::string otherBefore = ini.readString(otherSection, otherKey, kMissing);
        std::optional<std::int32_t> number;
        if (input.ConsumeBool())
            number = input.ConsumeIntegral<std::int32_t>();
        // Up to 3000 random bytes, which can exceed kMaxValueLength and contain line breaks.
        const std::string value = number ? std::to_string(*number) : input.ConsumeRandomLengthString(3000);
        const std::string before = ini.content();
        if (number)
            ini.writeInteger(section, key, *number);
        else
            ini.writeString(section, key, value);
        if (breaksALine(section) || breaksALine(key) || breaksALine(value))
            check(ini.content() == before, "a write that would break a line is refused");
        else
            check(changesOnlyItsLine(before, ini.content(), key + "=" + value), "a write changes only its line");
        if (readsBack(section, key, value)) {
            check(ini.readString(section, key, kMissing) == value, "a written value reads back");
            check(!number || ini.readInteger(section, key, kDefault) == *number, "a written integer reads back");
            // The other key is skipped when it equals the written key ignoring case, since the
            // write may rightly have changed it.
            if (!equalsIgnoringCase(section, otherSection) || !equalsIgnoringCase(key, otherKey))
                check(ini.readString(otherSection, otherKey, kMissing) == otherBefore, "other keys stay");
        }
    }

    // Through the atomic writer and back.
    ini.save();
    check(scratchFile().bytes() == ini.content(), "the saved file holds the edited bytes");
    check(scratchFile().alone(), "no temporary file is left");
    // A fresh object reads from the saved path, so nothing held in memory is reused.
    const platform::IniFile reread(ini.path());
    check(reread.content() == ini.content(), "the saved bytes read again as they were");
    for (const auto& [section, key] : names)
        check(reread.readString(section, key, kMissing) == ini.readString(section, key, kMissing),
            "the saved file reads as the edited object");
}

}  // namespace

// Both checks draw from one provider: the grammar check takes its bytes first, and the settings
// check loops until the remaining bytes run out.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    checkIntegerGrammar(input);
    checkSettingsFile(input);
    return 0;
}
