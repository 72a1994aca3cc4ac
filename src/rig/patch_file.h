#pragma once

#include "rig/patch_import.h"

#include <string>
#include <string_view>

// Reads a patch file of any known format, told apart by its content: a zip
// archive is an MVR scene; XML with a <Workspace> root a QLC+ workspace, with
// an <SLData> root a Vectorworks data exchange file. The file is only read,
// never changed; one of more than kMaxPatchFileBytes is refused (an MVR
// archive is read in place, so only what it unpacks is limited).

namespace rig {

PatchImport readPatchFile(const std::string& path);
// The same for the bytes of a file.
PatchImport readPatchBytes(std::string_view bytes);

}  // namespace rig
