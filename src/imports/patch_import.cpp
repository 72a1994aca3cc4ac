/*
 * Turns a PatchImport into what the user reads. universesOf gathers the fixtures' universes by
 * sorting them and dropping repeats. importReport builds the report text from the format, the rig,
 * the never-patchable count and the skipped and note lines that the readers kept.
 */
#include "imports/patch_import.h"
#include "types/counted.h"

#include <algorithm>

namespace rig {

std::vector<int> universesOf(const Rig& rig)
{
    std::vector<int> universes;
    universes.reserve(rig.fixtures.size());
    for (const Fixture& fixture : rig.fixtures)
        universes.push_back(fixture.universe);
    std::sort(universes.begin(), universes.end());
    // std::unique only drops equal neighbours, so the sort must come first: universes 3, 1, 3 sort
    // to 1, 3, 3 and then become 1, 3.
    universes.erase(std::unique(universes.begin(), universes.end()), universes.end());
    return universes;
}

std::string importReport(const PatchImport& import)
{
    const std::string format = import.format.empty() ? "The file" : "The " + import.format;
    // A refusal ends the report: nothing after it is listed.
    if (import.refusal)
        return format + " was not read: " + *import.refusal + "\n";
    const std::vector<int> universes = universesOf(import.rig);
    const std::size_t count = import.rig.fixtures.size();
    std::string text = format + ": " + types::counted(count, "fixture", "fixtures");
    // With no fixtures, no universe clause is added; universes 1 and 3 give " on universes 1, 3".
    if (!universes.empty()) {
        text += universes.size() == 1 ? " on universe " : " on universes ";
        for (std::size_t i = 0; i < universes.size(); ++i)
            text += (i == 0 ? "" : ", ") + std::to_string(universes[i]);
    }
    text += "\n";
    if (import.neverPatchable > 0)
        text += types::counted(import.neverPatchable, "object", "objects")
            + " without an address and without a DMX footprint or a type can never be patched: "
            + (import.neverPatchable == 1 ? "it was" : "they were") + " passed over.\n";
    if (!import.skipped.empty())
        text += std::to_string(import.skipped.size()) + " skipped:\n";
    for (const std::string& line : import.skipped)
        text += "  " + line + "\n";
    for (const std::string& line : import.notes)
        text += line + "\n";
    return text;
}

}  // namespace rig
