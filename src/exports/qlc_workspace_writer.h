#pragma once

#include "exports/definition_lookup.h"
#include "exports/save_report.h"
#include "rig/fixture.h"

#include <string>
#include <string_view>
#include <vector>

// QLC+ workspaces written from a rig. Universes and addresses count from 0 in
// the file and from 1 in the rig; a fixture's ID is its fixture number where
// that is a whole number not taken, the next free ID otherwise. A fixture the
// definition lookup knows is written with its maker, model and mode, any
// other as a generic dimmer ("Generic") of its channels.

namespace exports {

inline constexpr const char* kQlcNamespace = "http://www.qlcplus.org/Workspace";

struct SavedPatch {
    std::string bytes;  // the file's new content
    SaveReport report;
    // For each fixture of the rig, where it now stands in the file: the
    // fixtures added there get their new ID or uuid.
    std::vector<rig::SourceRef> refs;
};

// The workspace with the rig's patch saved into it. Each Fixture of Engine
// (or of Workspace, in very old files) whose ID a rig fixture came from gets
// that fixture's universe, address and name; a rig fixture from nowhere in
// the file becomes a new Fixture after the last one. A fixture of `read` that
// is no longer in the rig is removed, and so are the fixture group heads,
// scene values and EFX fixtures that name it, each in the report. Where a
// fixture moved to or was added on a universe Engine/InputOutputMap does not
// list, the universes up to it are added there.
// Every other byte stays as it was. Throws formats::Refused where the bytes
// are no workspace.
SavedPatch saveIntoWorkspace(std::string_view bytes, const rig::Rig& rig, const std::vector<rig::SourceRef>& read,
    const DefinitionLookup& definitions = {});

// A new workspace holding the rig's fixtures, in rig order, and a universe
// named "Universe N" for each from 1 to the highest the rig uses.
SavedPatch newWorkspace(const rig::Rig& rig, const DefinitionLookup& definitions = {});

}  // namespace exports
