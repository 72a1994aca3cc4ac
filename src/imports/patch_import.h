#pragma once

#include "formats/refused.h"
#include "imports/gdtf_type.h"
#include "rig/fixture.h"

#include <optional>
#include <string>
#include <vector>

// What reading a patch file gave: the fixtures, and every element passed over
// or read in part, with the reason, in the order of the file.

namespace rig {

struct PatchImport {
    std::string format;                  // "QLC+ workspace", "MVR scene", ...; empty when not known
    Rig rig;                             // empty when the file is refused
    std::vector<std::string> skipped;    // elements not read as fixtures: "line 12: fixture 4 "Spot": no address"
    std::vector<std::string> notes;      // fixtures read in part: "... footprint unknown"
    std::optional<std::string> refusal;  // why the whole file is refused; the rig is then empty
    // Objects that can never be patched (no address, and no DMX footprint or
    // no type: clamps, template holders), counted rather than listed.
    std::size_t neverPatchable = 0;
    std::vector<GdtfType> fixtureTypes;  // the GDTF fixture types an MVR scene holds, where readable
};

// The distinct universes of the rig's fixtures, in increasing order.
std::vector<int> universesOf(const Rig& rig);

// A text for the user, one statement a line: the format, the number of
// fixtures and their universes, the objects that can never be patched in one
// line, then every skipped element and every note; or why the file was refused.
std::string importReport(const PatchImport& import);

// Thrown inside the readers where a file turns out unreadable; every reader
// returns it as the import's refusal, so it never leaves them.
using ImportRefused = formats::Refused;

// Runs read(import) on an import of the format; a refusal it throws becomes
// the import's refusal, with nothing else read.
template <typename Read>
PatchImport readGuarded(std::string format, Read read)
{
    PatchImport import;
    import.format = std::move(format);
    try {
        read(import);
    } catch (const ImportRefused& refused) {
        return {std::move(import.format), {}, {}, {}, refused.why, 0, {}};
    }
    return import;
}

}  // namespace rig
