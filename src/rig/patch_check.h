#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the crew saw when each fixture was brought up alone: the result of the
// live patch check, kept in the rig.

namespace rig {

struct Fixture;

enum class CheckResult { NotChecked, Seen, Fault };

struct FixtureCheck {
    CheckResult result = CheckResult::NotChecked;
    std::string time;  // when it was marked, "2026-12-18 01:23"; empty when not checked
    std::string note;  // a fault's note, one line; empty when none
    friend bool operator==(const FixtureCheck&, const FixtureCheck&) = default;
};

// How the rig file's Check column writes it: "seen 2026-12-18 01:23",
// "fault 2026-12-18 01:23", "fault 2026-12-18 01:23: no beam"; empty when
// not checked.
std::string checkText(const FixtureCheck& check);

// checkText's texts read back (ASCII case ignored in "seen" and "fault",
// blanks around them dropped); nullopt for any other text.
std::optional<FixtureCheck> parseCheckText(std::string_view text);

// The results counted: "212 seen, 3 faults, 5 not checked".
std::string checkSummary(const std::vector<Fixture>& fixtures);

}  // namespace rig
