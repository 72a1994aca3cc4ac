/*
 * Overloads PrintTo in namespace rdm, where GoogleTest's argument-dependent lookup finds them, so
 * the values these tests compare print through the library's own text functions or field by field.
 */
#pragma once

#include "rdm/bus.h"
#include "rdm/line_plan.h"
#include "rdm/texts.h"

#include <ostream>

// Names for GoogleTest's failure messages in place of raw bytes.

namespace rdm {

inline void PrintTo(Outcome outcome, std::ostream* out)
{
    *out << outcomeName(outcome);
}

inline void PrintTo(const Reply& reply, std::ostream* out)
{
    *out << replyText(reply);
}

inline void PrintTo(const Personality& personality, std::ostream* out)
{
    *out << '{' << personality.number << ", " << personality.footprint << ", \"" << personality.description << "\"}";
}

inline void PrintTo(Warning warning, std::ostream* out)
{
    // Indexed by the enumerator's integer value, so these names must stay in the order the Warning
    // enumerators are declared and cover each of them.
    constexpr const char* kNames[] = {"OverlapsNext", "PastLastChannel", "NoLabel"};
    *out << kNames[static_cast<int>(warning)];
}

inline void PrintTo(const PlanRow& row, std::ostream* out)
{
    *out << "{slot " << (row.slot ? std::to_string(*row.slot) : "none") << ", address " << row.address << ",";
    for (const Warning warning : row.warnings) {
        *out << ' ';
        PrintTo(warning, out);
    }
    *out << '}';
}

}  // namespace rdm
