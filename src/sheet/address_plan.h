#pragma once

#include "sheet/sheet_params.h"

// The address plan of a sheet: the start address of each device in line
// order, which of them get a label, and the first address after the run.
// Devices are numbered from 0; addresses are DMX512 channels, one based.

namespace sheet {

// A label whose address reaches this limit gets no tile (510, 511 and 512 included).
inline constexpr int kAddressLimit = 510;

// A = S + index * L, the start address of device index. Not clamped.
int deviceAddress(const SheetParams& params, int index);

// True when the sheet draws a label for device index: index is below the
// number of labels N and its address is below kAddressLimit.
bool hasLabel(const SheetParams& params, int index);

// F = S + N * L: the first address after the run, not clamped.
int finishAddress(const SheetParams& params);

}  // namespace sheet
