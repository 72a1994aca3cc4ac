/*
 * Tests type colours. Sheet types keep fixed colours, other type names get a colour from a hashed
 * palette, and a chosen-colour map can override both. Chosen colours are saved to and loaded from
 * a `TypeColours.ini` file that sits beside another file.
 */
#include "rig/type_colour.h"
#include "rig/type_colour_file.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Names are trimmed and lower-cased before lookup, so " valve " matches Valve and " MAC\t" matches
// Mac. An empty name gives black.
TEST(TypeColour, theSheetTypesKeepTheirColoursAndOtherNamesTakeTheirOwn)
{
    struct Row {
        const char* type;
        types::Rgb colour;
    };
    // Other names: FNV-1a (32 bits) of the name in lower case, modulo 8, past the four sheet colours.
    const Row rows[] = {
        {"Spot", {96, 0, 0}},
        {"Pump", {0, 0, 128}},
        {" valve ", {0, 96, 0}},
        {"", {0, 0, 0}},
        {"Mac", {160, 80, 0}},     // 3970106408 % 8 = 0
        {" MAC\t", {160, 80, 0}},  // the same type
        {"Aura", {160, 0, 72}},    // 2016440350 % 8 = 6
        {"Dimmer", {112, 96, 0}},  // 794270539 % 8 = 3
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        EXPECT_EQ(rig::typeColour(row.type), row.colour);
    }
    // Chosen colours are keyed by the lower-case name and override the built-in colour. An entry
    // for another type leaves Mac's hashed colour alone.
    EXPECT_EQ(rig::typeColour("Spot", {{"spot", types::Rgb{1, 2, 3}}}), (types::Rgb{1, 2, 3}));
    EXPECT_EQ(rig::typeColour("Mac", {{"spot", types::Rgb{1, 2, 3}}}), (types::Rgb{160, 80, 0}));
}

// The file name is fixed and only the directory is taken from the given path. Loading a file that
// does not exist gives no colours and no problems.
TEST(TypeColoursFile, savedColoursReadBackAndProblemsNameTheirLine)
{
    tests::TempDir dir;
    const std::filesystem::path file = rig::typeColoursFileBeside(dir.path() / "Tessarund.ini");
    EXPECT_EQ(file, dir.path() / "TypeColours.ini");
    EXPECT_TRUE(rig::loadTypeColours(file).colours.empty());
    EXPECT_TRUE(rig::loadTypeColours(file).problems.empty());

    // "mac aura" trims and lower-cases to the same key as " Mac Aura ", so the third save replaces
    // the first colour.
    rig::saveTypeColour(file, " Mac Aura ", {0x12, 0xAB, 0x00});
    rig::saveTypeColour(file, "Dimmer", {1, 2, 3});
    rig::saveTypeColour(file, "mac aura", {4, 5, 6});
    rig::TypeColoursFile read = rig::loadTypeColours(file);
    EXPECT_EQ(read.colours, (rig::ChosenColours{{"mac aura", {4, 5, 6}}, {"dimmer", {1, 2, 3}}}));
    EXPECT_TRUE(read.problems.empty());

    // Only the `[type COLOURS]` section is read, matched without regard to case. Spaces and quotes
    // around the value are allowed, and hex digits may be either case. The later `Mac=#FFFFFF`
    // neither replaces the first value nor is reported. The short `#abc` is reported with its
    // 1-based line number.
    tests::writeFile(file, "; chosen\n[Other]\nMac=#000000\n[type COLOURS]\nMac = \"#0a0B0c\"\nHaze=#abc\nMac=#FFFFFF\n");
    read = rig::loadTypeColours(file);
    EXPECT_EQ(read.colours, (rig::ChosenColours{{"mac", {10, 11, 12}}}));
    EXPECT_EQ(read.problems, std::vector<std::string>{"line 6: \"#abc\" is not a colour #RRGGBB"});

    // A type that is empty, contains `=` or a newline, or starts with `;` or `[` is refused with
    // `runtime_error`.
    for (const char* type : {"", "a=b", ";x", "[x", "a\nb"}) {
        SCOPED_TRACE(type);
        EXPECT_THROW(rig::saveTypeColour(file, type, {}), std::runtime_error);
    }
}

}  // namespace
