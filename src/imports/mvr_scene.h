#pragma once

#include "formats/zip_archive.h"
#include "imports/patch_import.h"
#include "platform/file_descriptor.h"

#include <string>
#include <string_view>

// An MVR scene: every Fixture of GeneralSceneDescription.xml, at whatever
// depth its child lists put it, one row per patched DMX break (MVR break n is
// GDTF break n + 1). FixtureID becomes the fixture number (FixtureIDNumeric,
// then UnitNumber where it is empty), name the name, the GDTF fixture type's
// Name the type, GDTFMode the mode, the named AUXData Position the position.
// An address is absolute or "universe.address"; 0 is unpatched. The
// footprint is the highest channel offset of the break in the mode of the
// fixture's GDTF file in the archive; where that file or mode is missing or
// unreadable the row stays, its footprint unknown, and a note says why.

namespace rig {

inline constexpr const char* kMvrSceneFormat = "MVR scene";

// The .mvr archive open at file (platform::openRegularFile), read in place.
PatchImport readMvrFile(platform::FileDescriptor file, const formats::UnpackLimits& limits = {});
// The bytes of an .mvr archive.
PatchImport readMvrBytes(std::string_view bytes, const formats::UnpackLimits& limits = {});

}  // namespace rig
