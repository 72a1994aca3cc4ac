#pragma once

#include <array>
#include <optional>
#include <string_view>

// The columns of a rig file and the header names each is found by. Header
// names are compared without regard to case, blanks around them dropped.
// Where a header holds two names of one column, the one listed first is
// read. Add a console's or a spreadsheet's own names for a column to its
// list here.

namespace rig {

enum class Column {
    Number,     // fixture number: text as written
    Name,       // text
    Type,       // text
    Universe,   // 1 .. 63999; empty: 1
    Address,    // "45", "2.045", "2/45"; "557" (absolute) where there is no universe column
    Footprint,  // channels 0 .. 512; empty: not known
    Mode,       // text
    Position,   // text
    Colour,     // "#RRGGBB"; empty: the colour of its type
    RdmUid,     // text
    Profile,    // a DIP switch profile's name; empty: the profile of the fixture's type
    Maker,      // text: who makes the fixture
    Check,      // the live check: "seen 2026-12-18 01:23", "fault 2026-12-18 01:23: note"; else not checked
};

inline constexpr std::size_t kColumnCount = 13;

struct ColumnNames {
    Column column;
    std::array<std::string_view, 10> names;  // empty entries end the list
    std::size_t written = 0;                // the name written, by its place in names
};

// In the order the columns are written.
inline constexpr std::array<ColumnNames, kColumnCount> kColumnNames{{
    // A console's channel number ("Chan", "Channel") is its fixture number
    // where no other column gives one.
    {Column::Number,
        {"Fixture", "FID", "Unit", "Fixture ID", "Fixture number", "Unit number", "Number", "FixtureID", "Chan",
            "Channel"}},
    {Column::Name, {"Name", "Label", "Fixture name", "fixtureName"}},
    // A console's "type" may be its ID type (grandMA3 patch2pdf: "Fixture"
    // or "Channel") beside a "fixtureType": that one is read.
    {Column::Type, {"Fixture type", "fixtureType", "Type", "Model", "Device type"}, 2},
    {Column::Universe, {"Universe", "Univ", "DMX universe"}},
    {Column::Address, {"Address", "DMX", "DMX address", "Start address", "Patch"}},
    {Column::Footprint, {"Channels", "Footprint"}},
    {Column::Mode, {"Mode", "Personality", "Fixture mode", "fixtureMode", "DMX mode"}},
    {Column::Position, {"Position", "Location"}},
    {Column::Colour, {"Colour", "Color"}},
    {Column::RdmUid, {"RDM UID", "UID"}},
    {Column::Profile, {"Profile", "DIP profile", "Switch profile"}},
    {Column::Maker, {"Maker", "Manufacturer", "Fixture maker"}},
    {Column::Check, {"Check", "Patch check"}},
}};

struct NamedColumn {
    Column column;
    std::size_t rank;  // the name's place in the column's list: 0 is read first
};

// The column a header field names, or nullopt for a column the program does not know.
std::optional<NamedColumn> columnNamed(std::string_view headerName);

// The name a column is written with.
std::string_view columnName(Column column);

}  // namespace rig
