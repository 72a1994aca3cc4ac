#pragma once

#include "exports/definition_lookup.h"
#include "exports/qlc_workspace_writer.h"
#include "exports/save_report.h"
#include "rig/fixture.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

// Saving a rig into the QLC+ workspace or MVR scene it was read from, and
// writing any rig as a new workspace or scene.

namespace exports {

// Why a rig cannot be saved into its file, for the user.
class SaveBackError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// True when the rig was read from a QLC+ workspace or an MVR scene.
bool canSaveBack(const rig::Rig& rig);

struct SaveBackPlan {
    std::filesystem::path path;
    std::string bytes;  // the file's new content
    SaveReport report;
    std::vector<rig::SourceRef> refs;  // by rig fixture: where it stands in the new file
    bool changedOnDisk = false;        // the file is no longer the one the rig was read from
    std::string digest;                // of the file's bytes the plan worked on
};

// Reads the rig's file again and works out its content with the rig saved
// into it. A file changed since it was read is worked on as it is now and
// marked changedOnDisk. Throws SaveBackError where the file cannot be read or
// holds no workspace or scene now ("Cannot save into "show.qxw". why").
SaveBackPlan planSaveBack(const rig::Rig& rig, const DefinitionLookup& definitions = {});

// Replaces the file with the plan's content as a whole (never written in
// place: a folder that may not be written is refused) and makes the rig's
// source the file as written. A file changed since the plan read it (while
// the user was asked) is left as it is. Throws SaveBackError ("Cannot save
// into "show.qxw". Permission denied").
void commitSaveBack(const SaveBackPlan& plan, rig::Rig& rig);

enum class PatchFormat { RigFile, QlcWorkspace, MvrScene };

// By the path's extension, without regard to case: .qxw, .mvr, anything else a rig file.
PatchFormat patchFormatOf(const std::filesystem::path& path);

// The rig as a new QLC+ workspace or MVR scene: the file's bytes and what
// it holds with less than the rig knows. An MVR scene takes the GDTF files of
// the scene the rig was read from. Throws SaveBackError where the format is
// RigFile.
SavedPatch newPatchFile(const rig::Rig& rig, PatchFormat format, const DefinitionLookup& definitions = {});

// Writes the rig as a new QLC+ workspace or MVR scene at path, replaced as a
// whole, and says what it wrote with less than the rig knows. An MVR scene
// takes the GDTF files of the scene the rig was read from. Throws
// SaveBackError where the file cannot be written or the format is RigFile.
SaveReport exportRig(const std::filesystem::path& path, const rig::Rig& rig, PatchFormat format,
    const DefinitionLookup& definitions = {});

// "Saved into "show.qxw": 2 fixtures moved, 1 added." then each note on a line of its own.
std::string saveReportText(const std::filesystem::path& path, const SaveReport& report);

}  // namespace exports
