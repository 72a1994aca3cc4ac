#pragma once

#include "exports/qlc_workspace_writer.h"
#include "rig/fixture.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// MVR scenes written from a rig. A scene fixture is the rig fixtures that
// came from one scene fixture (one row per DMX break) or a rig fixture of its
// own; its name is the rows' name without the break they add, its FixtureID
// the fixture number, GDTFMode the mode.

namespace exports {

inline constexpr const char* kSceneDescription = "GeneralSceneDescription.xml";

// A GDTF file for a rig fixture that came from no scene fixture with one.
struct GdtfOf {
    std::string entry;  // the entry's name
    std::string mode;   // GDTFMode: the file's name of the fixture's mode
};

// The scene description (GeneralSceneDescription.xml) with the rig's patch
// saved into it. Each Fixture, at any depth, whose uuid rig fixtures came
// from gets their name, FixtureID and one Address per DMX break, absolute or
// "universe.address" as the file wrote that break (as its first address
// where it had none). A fixture or break of `read` no longer in the rig is
// unpatched (its address 0): the scene keeps the object. A rig fixture from
// nowhere in the scene becomes a new Fixture with a new uuid on the first
// layer, its GDTF file taken from a scene fixture of the same type where there
// is one, else from `otherwise` (by rig fixture), else its type. Every other
// byte stays as it was. Throws formats::Refused where the bytes are no scene
// description.
SavedPatch saveIntoScene(std::string_view bytes, const rig::Rig& rig, const std::vector<rig::SourceRef>& read,
    const std::vector<std::optional<GdtfOf>>& otherwise = {});

// The GDTF files a new scene can include: those of the scene the rig was read
// from, and those of the fixture library.
struct GdtfFiles {
    std::map<std::string, std::string, std::less<>> gdtfFileOf;  // by scene fixture uuid: its GDTF entry's name
    // Per rig fixture that gdtfFileOf gives none: the file of another scene
    // fixture of its type, or the library's; nullopt where there is none.
    std::vector<std::optional<GdtfOf>> otherwise;
    std::map<std::string, std::string, std::less<>> bytes;  // by entry name
    std::string missing;  // why a fixture without one has none, e.g. "the rig was not read from an MVR scene"
    std::vector<std::string> notes;  // library files that could not be read
};

// A new MVR archive (scene 1.6, one layer) of the rig's fixtures with new
// uuids, holding each GDTF file `gdtf` has for them; a fixture without one is
// written with its type in place of its GDTF file and named in the report with the reason.
SavedPatch newScene(const rig::Rig& rig, const GdtfFiles& gdtf);

}  // namespace exports
