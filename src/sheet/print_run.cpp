/*
 * Builds a run by copying the last sheet and moving its start and first number to what followStart
 * gives; runLabels then joins each sheet's labelPlan in order.
 */
#include "sheet/print_run.h"

#include "sheet/address_plan.h"

namespace sheet {

std::vector<SheetParams> runSheets(const SheetParams& first, std::optional<int> maxSheets)
{
    std::vector<SheetParams> sheets{first};
    while (!maxSheets || static_cast<int>(sheets.size()) < *maxSheets) {
        const SheetParams& last = sheets.back();
        const FollowStart advance = followStart(last);
        SheetParams next = last;
        next.start = advance.start;
        next.firstNumber = advance.firstNumber;
        // Clamping can hold the start where it is, or put it at or past kAddressLimit (S=500, L=8,
        // N=2 gives 516, clamped to 512); either way the run stops, which is what ends a run with
        // no maxSheets.
        if (next.start == last.start || !hasLabel(next, 0))
            break;
        sheets.push_back(next);
    }
    return sheets;
}

std::vector<LabelEntry> runLabels(const SheetParams& first, std::optional<int> maxSheets)
{
    std::vector<LabelEntry> labels;
    for (const SheetParams& sheet : runSheets(first, maxSheets)) {
        const std::vector<LabelEntry> plan = labelPlan(sheet);
        labels.insert(labels.end(), plan.begin(), plan.end());
    }
    return labels;
}

}  // namespace sheet
