#pragma once

#include "rig/patch_check.h"
#include "sheet/sheet_params.h"
#include "types/rgb.h"

#include <compare>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// A rig: the patch of a whole show, fixtures of many types on many universes.

namespace rig {

inline constexpr int kFirstUniverse = 1;
inline constexpr int kLastUniverse = 63999;
inline constexpr int kFirstAddress = 1;
inline constexpr int kLastAddress = sheet::kLastChannel;
inline constexpr int kMaxFootprint = sheet::kLastChannel;

// A fixture's place in the QLC+ workspace or MVR scene it was read from.
struct SourceRef {
    std::string id;    // the workspace fixture's ID or the scene fixture's uuid; empty: from no such file
    int dmxBreak = 0;  // the scene's DMX break (from 0) the row patches
    friend auto operator<=>(const SourceRef&, const SourceRef&) = default;
};

struct Fixture {
    std::string number;  // fixture number (unit number or fixture ID) as written; empty when none
    std::string name;
    std::string maker;  // who makes it, where the patch names it apart from the type; empty otherwise
    std::string type;   // free text: the model or device type
    // Universes count from 1 and addresses from 1 within their universe. Both
    // are kept as read, out of range or not, so that the checks can name them.
    int universe = kFirstUniverse;
    int address = kFirstAddress;
    std::optional<int> footprint;  // channels, 0 .. 512; empty when not known
    std::string mode;
    std::string position;
    std::optional<types::Rgb> colour;  // empty: the colour of its type
    std::string rdmUid;                // "MMMM:DDDDDDDD" where known, empty otherwise
    std::string profile;               // its DIP switch profile's name as written; empty: its type's
    FixtureCheck check;                // what the live patch check found

    // Where the fixture was read from a rig file: that row's fields as written
    // (quotes included) and the row itself with its line end. Saving writes
    // back every field the program does not know, and the row byte for byte
    // while the fixture is as read. Empty for a fixture from anywhere else.
    std::vector<std::string> fileFields;
    std::string fileRow;
    // Where the fixture was read from a QLC+ workspace or an MVR scene, so
    // that the rig can be saved back into it.
    SourceRef source;

    friend bool operator==(const Fixture&, const Fixture&) = default;
};

// A row of a rig file that holds no fixture (a blank line or a row that could
// not be read), kept so that saving writes it back where it stood.
struct KeptRow {
    std::size_t beforeFixture;  // written before this fixture of the rig; at the end when past the last
    std::string text;           // the row as read, line end included
    std::size_t line = 0;       // the line it starts on in the file as read, one based
    std::string why;            // why it could not be read; empty for a blank line
    friend bool operator==(const KeptRow&, const KeptRow&) = default;
};

// The shape of the rig file a rig was read from, so that saving keeps it.
// A rig not read from a file has no header and is written with the fixed columns.
struct RigFileForm {
    std::vector<std::string> header;  // the header's fields as written, quotes included
    std::string headerRow;            // the bytes before the first row: byte order mark, header, line end
    char separator = ',';
    std::string lineEnd = "\r\n";  // for rows written anew
    std::vector<KeptRow> keptRows;
    friend bool operator==(const RigFileForm&, const RigFileForm&) = default;
};

// The QLC+ workspace or MVR scene a rig was read from.
struct PatchSource {
    std::filesystem::path path;
    std::string format;            // the reader's name of the format ("QLC+ workspace", "MVR scene")
    std::string digest;            // of the file's bytes as read, to tell a file changed since
    std::vector<SourceRef> read;   // the fixtures read from it: one that is gone from the rig was removed
    friend bool operator==(const PatchSource&, const PatchSource&) = default;
};

// Fixtures in the order of the rig.
struct Rig {
    std::vector<Fixture> fixtures;
    RigFileForm file;
    std::optional<PatchSource> source;  // none for a rig from anywhere else

    friend bool operator==(const Rig&, const Rig&) = default;
};

}  // namespace rig
