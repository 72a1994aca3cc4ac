#pragma once

#include "rig/fixture.h"
#include "sheet/sheet_params.h"
#include "types/rgb.h"

#include <string_view>
#include <vector>

// The window's run (one device type, one line) as fixtures of a rig.

namespace rig {

// Device i of the run (i = 0 .. N - 1) at start address S + i * L as a
// fixture on universe: fixture number P + i, the type and name given, L
// channels, the colour given. Devices whose address would pass 512 are left
// out: a rig has no place for them.
std::vector<Fixture> runFixtures(
    const sheet::SheetParams& params, std::string_view type, std::string_view name, types::Rgb colour, int universe);

}  // namespace rig
