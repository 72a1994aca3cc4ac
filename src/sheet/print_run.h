#pragma once

#include "sheet/label_plan.h"
#include "sheet/sheet_params.h"

#include <optional>
#include <vector>

// A run: the current sheet and the sheets that follow it on the same line,
// each starting at the address "Follow Start" would give after the one before.
// The running numbers go on from sheet to sheet: a sheet's first number is
// the one after the last of the sheet before, so no two labels of a run share
// a number (the window's own "Follow Start" adds 30 and stops at 250 instead).

namespace sheet {

// The sheets of a run, the given one first. Each next sheet starts at
// followStart(...).start of the one before, and its firstNumber is the one
// before's firstNumber + count, which may pass kFirstNumberRange. The run
// ends after maxSheets sheets (nullopt: no limit), or earlier where the start
// address can go no further: where the next start would not move on or the
// next sheet would hold no label.
std::vector<SheetParams> runSheets(const SheetParams& first, std::optional<int> maxSheets);

// The labels of every sheet of the run, sheet after sheet, each sheet's in index order.
std::vector<LabelEntry> runLabels(const SheetParams& first, std::optional<int> maxSheets);

}  // namespace sheet
