#pragma once

#include <string>
#include <vector>

// What saving a rig into another program's file changed there, for the user
// to read before and after it is written.

namespace exports {

struct SaveReport {
    int moved = 0;    // fixtures whose universe or address changed
    int renamed = 0;  // fixtures whose name or number changed
    int added = 0;    // fixtures the file did not hold
    int removed = 0;  // fixtures taken out of the file's patch
    // Every fixture or reference removed or unpatched, and every fixture
    // written with less than the rig knows of it, one statement each.
    std::vector<std::string> notes;

    bool changesNothing() const { return moved == 0 && renamed == 0 && added == 0 && removed == 0; }
};

// "2 fixtures moved, 1 renamed, 1 added, 3 removed" (the counts that are
// not 0), or "no fixture changed".
std::string changeSummary(const SaveReport& report);

}  // namespace exports
