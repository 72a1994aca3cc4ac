#pragma once

#include "rdm/address_plan.h"
#include "rdm/bus.h"

#include <ostream>

// Names for GoogleTest's failure messages in place of raw bytes.

namespace rdm {

inline void PrintTo(Outcome outcome, std::ostream* out)
{
    constexpr const char* kNames[] = {"Verified", "Refused", "NoAnswer", "Mismatch"};
    *out << kNames[static_cast<int>(outcome)];
}

inline void PrintTo(Warning warning, std::ostream* out)
{
    constexpr const char* kNames[] = {"OverlapsNext", "PastLastChannel", "NoLabel"};
    *out << kNames[static_cast<int>(warning)];
}

}  // namespace rdm
