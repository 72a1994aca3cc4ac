#pragma once

#include "formats/zip_archive.h"
#include "imports/patch_import.h"
#include "rig/address_text.h"
#include "platform/file_descriptor.h"

#include <optional>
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

// Each rig fixture's source is the scene fixture's uuid and the row's break.
// The .mvr archive open at file (platform::openRegularFile), read in place.
PatchImport readMvrFile(platform::FileDescriptor file, const formats::UnpackLimits& limits = {});
// The bytes of an .mvr archive.
PatchImport readMvrBytes(std::string_view bytes, const formats::UnpackLimits& limits = {});

// An Address's text: absolute or "universe.address"; nullopt for 0 (unpatched) or what is no address.
std::optional<UniverseAddress> mvrAddress(std::string_view text);
// A fixture's number: FixtureID, else FixtureIDNumeric, else UnitNumber (0 in either is none).
std::string mvrFixtureNumber(std::string_view fixtureId, std::string_view fixtureIdNumeric, std::string_view unitNumber);
// The name of the rig fixture that patches a scene fixture's DMX break (from
// 0): the name itself for break 0, "Name (DMX break 2)" for break 1, and back.
std::string mvrRowName(const std::string& name, int mvrBreak);
std::string mvrFixtureName(const std::string& rowName, int mvrBreak);
// The scene element in which a fixture names its GDTF file, as the MVR
// format spells it.
inline constexpr char kGdtfFileElement[] = "GDTFSpec";

// The archive entry a fixture's GDTF file name points at: ".gdtf" added where it is missing.
std::string gdtfEntryName(const std::string& named);

}  // namespace rig
