/*
 * Turns a report's four counts into one line in a fixed order, skipping any that are 0, with the
 * noun only on the first.
 */
#include "exports/save_report.h"

#include "types/counted.h"

namespace exports {

std::string changeSummary(const SaveReport& report)
{
    std::string text;
    const auto add = [&](int n, const char* word) {
        if (n == 0)
            return;
        // Moved 2 and added 1 give "2 fixtures moved, 1 added".
        text += text.empty() ? types::counted(static_cast<std::size_t>(n), "fixture", "fixtures") + ' ' + word
                             : ", " + std::to_string(n) + ' ' + word;
    };
    add(report.moved, "moved");
    add(report.renamed, "renamed");
    add(report.added, "added");
    add(report.removed, "removed");
    return text.empty() ? "no fixture changed" : text;
}

}  // namespace exports
