#pragma once

#include "imports/patch_import.h"

#include <string_view>

// A QLC+ workspace (.qxw): the Fixture elements of Workspace/Engine (and of
// Workspace, where very old files put them). ID becomes the fixture number,
// Model the type, Mode the mode, Channels the footprint; Universe and Address
// count from 0 in the file and from 1 in the rig. A fixture without a
// universe or address, or with one that is no number, is skipped.

namespace formats {
class XmlScan;
}

namespace rig {

inline constexpr const char* kQlcWorkspaceFormat = "QLC+ workspace";

PatchImport readQlcWorkspace(std::string_view bytes);
// The same from a scan that stands on the root element, into an import of
// the format. Throws ImportRefused.
void readQlcWorkspace(formats::XmlScan& xml, PatchImport& import);

}  // namespace rig
