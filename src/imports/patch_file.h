#pragma once

#include "imports/patch_import.h"

#include <filesystem>
#include <string>
#include <string_view>

// Reads a patch file of any known format, told apart by its content: a zip
// archive is an MVR scene; XML with a <Workspace> root a QLC+ workspace, with
// an <SLData> root a Vectorworks data exchange file; anything else a rig file
// or a console's CSV export (rig/rig_file.h), whose unreadable rows are the
// import's skipped elements ("Line 7: why") and whose columns not read are
// its one note (unreadColumnsText). Text in UTF-16 with a byte order mark is
// read as XML, or refused naming its encoding. The file is only read, through
// platform::openRegularFile, never changed; one of more than
// kMaxPatchFileBytes is refused (an MVR archive is read in place, so only
// what it unpacks is limited). A rig read from a QLC+ workspace or an MVR
// scene keeps its source (rig::PatchSource) for saving back, unless a fixture
// has no ID or uuid or shares it (a note then says the rig cannot be saved
// back).

namespace rig {

inline constexpr const char* kCsvFormat = "CSV file";

PatchImport readPatchFile(const std::filesystem::path& path);
// The same for the bytes of a file.
PatchImport readPatchBytes(std::string_view bytes);

// The digest of a file's bytes that PatchSource keeps.
std::string fileDigest(std::string_view bytes);

// How a refused file is named to the user: "Cannot read the rig file
// "path". why".
std::string refusalText(const std::string& path, const std::string& why);

}  // namespace rig
