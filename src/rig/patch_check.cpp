/*
 * Turns a fixture's live check result into the rig file's Check text, reads such text back, and
 * counts the results across a rig. checkText and parseCheckText share the words "seen" and "fault"
 * and a fixed 16-character time, so parseCheckText reads what checkText writes.
 */
#include "rig/patch_check.h"

#include "rig/fixture.h"
#include "types/text.h"

#include <algorithm>

namespace rig {
namespace {

constexpr std::string_view kSeen = "seen";
constexpr std::string_view kFault = "fault";
// "YYYY-MM-DD HH:MM"
constexpr std::size_t kTimeLength = 16;

// Checks the time's shape only, not its values: dashes at 4 and 7, a space at 10, a colon at 13,
// and digits elsewhere. "2026-99-99 99:99" passes.
bool isTime(std::string_view text)
{
    if (text.size() != kTimeLength)
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool digit = c >= '0' && c <= '9';
        if (i == 4 || i == 7 ? c != '-' : i == 10 ? c != ' ' : i == 13 ? c != ':' : !digit)
            return false;
    }
    return true;
}

}  // namespace

std::string checkText(const FixtureCheck& check)
{
    switch (check.result) {
    case CheckResult::NotChecked:
        return {};
    case CheckResult::Seen:
        return std::string(kSeen) + ' ' + check.time;
    case CheckResult::Fault:
        return std::string(kFault) + ' ' + check.time + (check.note.empty() ? "" : ": " + check.note);
    }
    // Reached only by a result outside the three named values.
    return {};
}

std::optional<FixtureCheck> parseCheckText(std::string_view text)
{
    text = types::trimmed(text);
    // A blank cell is a fixture not checked, not a refusal.
    if (text.empty())
        return FixtureCheck{};
    FixtureCheck check;
    std::string_view rest;
    if (types::startsWithIgnoringCase(text, kSeen)) {
        check.result = CheckResult::Seen;
        rest = text.substr(kSeen.size());
    } else if (types::startsWithIgnoringCase(text, kFault)) {
        check.result = CheckResult::Fault;
        rest = text.substr(kFault.size());
    } else {
        return std::nullopt;
    }
    // The word must be followed by a single space. "seen" alone, or "seen" with no space after it,
    // is refused. After a double space, the time test fails.
    if (rest.empty() || rest.front() != ' ')
        return std::nullopt;
    rest.remove_prefix(1);
    // Where fewer than 16 characters remain, substr returns them all and isTime refuses them for
    // their length.
    if (!isTime(rest.substr(0, kTimeLength)))
        return std::nullopt;
    check.time = rest.substr(0, kTimeLength);
    rest.remove_prefix(kTimeLength);
    // Only a fault may go on with ": note", trimmed, so "fault T:" gives an empty note. Anything
    // else after the time makes the text unreadable for either result.
    if (check.result == CheckResult::Fault && rest.starts_with(':'))
        check.note = types::trimmed(rest.substr(1));
    else if (!rest.empty())
        return std::nullopt;
    return check;
}

std::string checkSummary(const std::vector<Fixture>& fixtures)
{
    const auto count = [&](CheckResult result) {
        return std::count_if(
            fixtures.begin(), fixtures.end(), [result](const Fixture& f) { return f.check.result == result; });
    };
    const auto faults = count(CheckResult::Fault);
    // Only the fault count changes its word with the number, as in "1 fault" and "2 faults".
    // "seen" and "not checked" read the same for any count.
    return std::to_string(count(CheckResult::Seen)) + " seen, " + std::to_string(faults)
        + (faults == 1 ? " fault, " : " faults, ") + std::to_string(count(CheckResult::NotChecked)) + " not checked";
}

}  // namespace rig
