#pragma once

#include "formats/refused.h"
#include "imports/patch_import.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What every patch import must satisfy, for the patch reader fuzz targets,
// and a plain reference for the integers they read.

namespace fuzz {

inline void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "check failed: %s\n", what);
        std::abort();
    }
}

inline void checkImport(const rig::PatchImport& import)
{
    if (import.refusal) {
        check(!import.refusal->empty(), "a refusal says why");
        check(import.rig.fixtures.empty() && import.skipped.empty() && import.notes.empty(),
            "a refused file gives nothing");
    }
    for (const rig::Fixture& fixture : import.rig.fixtures)
        check(!fixture.footprint || (*fixture.footprint >= 0 && *fixture.footprint <= rig::kMaxFootprint),
            "a footprint is 0 to 512 or unknown");
    const std::vector<int> universes = rig::universesOf(import.rig);
    check(std::adjacent_find(universes.begin(), universes.end(), std::greater_equal<>()) == universes.end(),
        "universes rise");
    check(!rig::importReport(import).empty(), "a report");
}

// Decimal digits with one optional sign and blanks or line ends around,
// within int's range.
inline std::optional<int> referenceInteger(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return std::nullopt;
    std::string digits = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
    bool negative = false;
    if (digits[0] == '+' || digits[0] == '-') {
        negative = digits[0] == '-';
        digits.erase(0, 1);
    }
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
    if (digits.size() > 10)
        return std::nullopt;
    const long long value = negative ? -std::stoll(digits) : std::stoll(digits);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

// A sample that means something to a number reader, or printable fuzzed text
// escaped for XML.
inline std::string fuzzedNumberText(FuzzedDataProvider& input)
{
    static const std::vector<std::string> samples = {"0", "1", " 7 ", "511", "512", "-1", "+3", "+-3", "2147483647",
        "2147483648", "-2147483648", "99999999999", "1.5", "", "x"};
    if (input.ConsumeBool())
        return samples[input.ConsumeIntegralInRange<std::size_t>(0, samples.size() - 1)];
    std::string text = input.ConsumeRandomLengthString(16);
    for (char& c : text) {
        c = static_cast<char>(' ' + static_cast<unsigned char>(c) % 95);
        // Markup, and "]]>" which text may not hold, would make the file unreadable.
        if (c == '<' || c == '&' || c == '>')
            c = ' ';
    }
    return text;
}

// Where every fixture can be found again by an ID or uuid (and break) of its
// own, saving the rig back unchanged into the bytes it was read from,
// through save(rig, read), gives those bytes.
template <typename Save>
void checkSavedBackUnchanged(const rig::PatchImport& import, std::string_view bytes, Save save)
{
    if (import.refusal)
        return;
    std::vector<rig::SourceRef> read;
    for (const rig::Fixture& fixture : import.rig.fixtures) {
        if (fixture.source.id.empty())
            return;
        read.push_back(fixture.source);
    }
    std::vector<rig::SourceRef> sorted = read;
    std::sort(sorted.begin(), sorted.end());
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end())
        return;
    try {
        check(save(import.rig, read) == bytes, "an unchanged rig saved back keeps every byte");
    } catch (const formats::Refused&) {
        check(false, "a file read can be saved into");
    }
}

}  // namespace fuzz
