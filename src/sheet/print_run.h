#pragma once

#include "sheet/label_plan.h"
#include "sheet/sheet_params.h"

#include <optional>
#include <vector>

// A print run: the current sheet and the sheets that follow it, each the one
// that "Follow Start" would produce from the one before.

namespace sheet {

// The sheets of a run, the given one first. Each next sheet is followStart of
// the one before; the run ends after maxSheets sheets (nullopt: no limit), or
// earlier where the start address can go no further: where the next start
// would not move on or the next sheet would hold no label.
std::vector<SheetParams> runSheets(const SheetParams& first, std::optional<int> maxSheets);

// The labels of every sheet of the run, sheet after sheet, each sheet's in index order.
std::vector<LabelEntry> runLabels(const SheetParams& first, std::optional<int> maxSheets);

}  // namespace sheet
