#pragma once

#include <string>
#include <vector>

// A row of DIP switches as a label draws it: what each switch is for and
// where it stands.

namespace types {

enum class SwitchRole {
    Address,  // carries a bit of the address
    Fixed,    // held at one position (a mode or a setting the fixture needs)
    Free,     // its position does not matter
};

struct SwitchState {
    SwitchRole role = SwitchRole::Free;
    bool on = false;  // always false for a free switch

    friend bool operator==(const SwitchState&, const SwitchState&) = default;
};

struct SwitchRow {
    std::vector<SwitchState> switches;  // switches[0] is switch 1
    std::string onWord = "ON";          // UTF-8, printed at the switches' ON end

    friend bool operator==(const SwitchRow&, const SwitchRow&) = default;
};

}  // namespace types
