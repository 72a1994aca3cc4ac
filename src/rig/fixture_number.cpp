/*
 * Orders fixture numbers naturally and finds the next free whole number. compareFixtureNumbers
 * walks both texts together, taking a whole digit run at once through takeDigits and single
 * characters otherwise. nextFixtureNumber scans the rig for numbers made only of digits.
 */
#include "rig/fixture_number.h"

#include <algorithm>
#include <charconv>

namespace rig {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

char lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The run of digits at the start of text, without its leading zeros; text moves past the run.
std::string_view takeDigits(std::string_view& text)
{
    std::size_t end = 0;
    while (end < text.size() && isDigit(text[end]))
        ++end;
    std::string_view run = text.substr(0, end);
    text.remove_prefix(end);
    // Leading zeros are dropped but one digit stays, so "000" becomes "0" and still compares as a
    // number.
    while (run.size() > 1 && run.front() == '0')
        run.remove_prefix(1);
    return run;
}

}  // namespace

std::weak_ordering compareFixtureNumbers(std::string_view a, std::string_view b)
{
    // An empty a compares greater than a non-empty b because true > false; two empty numbers are
    // equivalent.
    if (a.empty() || b.empty())
        return a.empty() <=> b.empty();  // the empty one last
    while (!a.empty() && !b.empty()) {
        const bool digitA = isDigit(a.front());
        const bool digitB = isDigit(b.front());
        if (digitA && digitB) {
            const std::string_view runA = takeDigits(a);
            const std::string_view runB = takeDigits(b);
            // Without leading zeros, the longer run is the larger number.
            if (const auto bySize = runA.size() <=> runB.size(); bySize != 0)
                return bySize;
            if (const auto byDigits = runA.compare(runB); byDigits != 0)
                return byDigits <=> 0;
            continue;
        }
        if (digitA != digitB)
            return digitA ? std::weak_ordering::less : std::weak_ordering::greater;
        if (const auto byChar = lower(a.front()) <=> lower(b.front()); byChar != 0)
            return byChar;
        a.remove_prefix(1);
        b.remove_prefix(1);
    }
    // One text ran out first. "10" against "10a" ends here as 0 against 1, so "10" comes first.
    return a.size() <=> b.size();
}

std::optional<long long> nextFixtureNumber(const Rig& rig)
{
    std::optional<long long> highest;
    for (const Fixture& fixture : rig.fixtures) {
        const std::string& number = fixture.number;
        if (number.empty() || !std::all_of(number.begin(), number.end(), isDigit))
            continue;
        long long value = 0;
        const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
        // from_chars reports an error for a value too large for long long, so that number is
        // skipped. "007" reads as 7.
        if (error == std::errc{} && end == number.data() + number.size())
            highest = std::max(highest.value_or(value), value);
    }
    if (!highest)
        return std::nullopt;
    return *highest + 1;
}

}  // namespace rig
