/*
 * Tests rig::readMvrBytes, which unpacks an MVR zip archive, reads fixtures at any depth of
 * GeneralSceneDescription.xml and looks up each footprint in the GDTF archive its GDTFSpec names
 * inside the same MVR. Archives are built in memory with tests::zipArchive, and gdtf() wraps a
 * description into a GDTF archive. A problem with the scene itself refuses the whole import. A
 * missing or unreadable GDTF file, or an unknown mode, keeps the fixtures with footprint unknown
 * and adds one note per file that counts its fixtures. Limits on unpacked size per entry, in all,
 * and on entry count guard the unpacking.
 */
#include "imports/mvr_scene.h"

#include "support/zip_writer.h"

#include "support/rig_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using rig::Fixture;
using tests::fromSource;
using tests::patchFixture;
using tests::zipArchive;

// Fixtures on a layer, on a truss in a group, and on another fixture; each
// way of writing an address; a GDTF file named without its extension, one
// missing from the archive, a mode missing from its file; an unpatched
// fixture and a patched object that is no fixture.
constexpr const char* kScene = R"(<?xml version="1.0" encoding="UTF-8" standalone="no" ?>
<GeneralSceneDescription verMajor="1" verMinor="6" provider="hand" providerVersion="1">
 <UserData/>
 <Scene>
  <AUXData>
   <Position uuid="0A1B2C3D-0000-0000-0000-000000000001" name="Truss 1"/>
   <Symdef uuid="0A1B2C3D-0000-0000-0000-000000000002" name="Box">
    <ChildList><Geometry3D fileName="box.3ds"/></ChildList>
   </Symdef>
  </AUXData>
  <Layers>
   <Layer uuid="0A1B2C3D-0000-0000-0000-000000000003" name="Lights">
    <ChildList>
     <Fixture uuid="0A1B2C3D-0000-0000-0000-000000000004" name="Spot 1">
      <Matrix>{1,0,0}{0,1,0}{0,0,1}{0,0,5000}</Matrix>
      <GDTFSpec>Maker@Spot.gdtf</GDTFSpec>
      <GDTFMode>Standard</GDTFMode>
      <Position>0A1B2C3D-0000-0000-0000-000000000001</Position>
      <Function>Key light</Function>
      <FixtureID>101</FixtureID>
      <FixtureIDNumeric>101</FixtureIDNumeric>
      <UnitNumber>1</UnitNumber>
      <Addresses><Address break="0">1025</Address></Addresses>
     </Fixture>
     <GroupObject uuid="0A1B2C3D-0000-0000-0000-000000000005" name="Group">
      <ChildList>
       <Truss uuid="0A1B2C3D-0000-0000-0000-000000000006" name="Truss 1">
        <ChildList>
         <Fixture uuid="0A1B2C3D-0000-0000-0000-000000000007" name="Spot 2">
          <GDTFSpec>Maker@Spot</GDTFSpec>
          <GDTFMode>Standard</GDTFMode>
          <FixtureID></FixtureID>
          <FixtureIDNumeric>0</FixtureIDNumeric>
          <UnitNumber>7</UnitNumber>
          <Addresses><Address>2.10</Address></Addresses>
          <ChildList>
           <Fixture uuid="0A1B2C3D-0000-0000-0000-000000000008" name="Par">
            <GDTFSpec>Maker@Par.gdtf</GDTFSpec>
            <GDTFMode>Dimmer and scroller</GDTFMode>
            <FixtureIDNumeric>300</FixtureIDNumeric>
            <Addresses>
             <Address break="0">1.010</Address>
             <Address break="1">3.1</Address>
            </Addresses>
           </Fixture>
          </ChildList>
         </Fixture>
        </ChildList>
       </Truss>
      </ChildList>
     </GroupObject>
     <Fixture uuid="0A1B2C3D-0000-0000-0000-000000000009" name="Missing type">
      <GDTFSpec>Gone.gdtf</GDTFSpec>
      <GDTFMode>Mode 1</GDTFMode>
      <FixtureID>5</FixtureID>
      <Addresses><Address>4.1</Address></Addresses>
     </Fixture>
     <Fixture uuid="0A1B2C3D-0000-0000-0000-00000000000A" name="Unknown mode">
      <GDTFSpec>Maker@Spot.gdtf</GDTFSpec>
      <GDTFMode>Compact</GDTFMode>
      <Addresses><Address>4.100</Address></Addresses>
     </Fixture>
     <Fixture uuid="0A1B2C3D-0000-0000-0000-00000000000B" name="Spare">
      <GDTFSpec>Maker@Spot.gdtf</GDTFSpec>
      <GDTFMode>Standard</GDTFMode>
      <Addresses><Address>0</Address></Addresses>
     </Fixture>
     <SceneObject uuid="0A1B2C3D-0000-0000-0000-00000000000C" name="Motor">
      <GDTFSpec>Hoist.gdtf</GDTFSpec>
      <Addresses><Address>5.1</Address></Addresses>
     </SceneObject>
     <FocusPoint uuid="0A1B2C3D-0000-0000-0000-00000000000D" name="DSC"/>
    </ChildList>
   </Layer>
  </Layers>
 </Scene>
</GeneralSceneDescription>
)";

// Standard's highest offset is 18, the footprint expected for Spot 1 and Spot 2.
constexpr const char* kSpot = R"(<?xml version="1.0" encoding="UTF-8"?>
<GDTF DataVersion="1.2"><FixtureType Name="Spot 700" Manufacturer="Maker">
 <DMXModes><DMXMode Name="Standard" Geometry="Base"><DMXChannels>
  <DMXChannel Offset="1" Geometry="Head"/>
  <DMXChannel Offset="2,3" Geometry="Yoke"/>
  <DMXChannel Offset="None" Geometry="Head"/>
  <DMXChannel Offset="18" Geometry="Head"/>
 </DMXChannels></DMXMode></DMXModes>
</FixtureType></GDTF>
)";

// Break 1 reaches channel 1 and break 2 channel 2, the footprints of Par's two entries.
constexpr const char* kPar = R"(<?xml version="1.0" encoding="UTF-8"?>
<GDTF DataVersion="1.2"><FixtureType Name="Par" Manufacturer="Maker">
 <DMXModes><DMXMode Name="Dimmer and scroller" Geometry="Body"><DMXChannels>
  <DMXChannel Offset="1" Geometry="Body"/>
  <DMXChannel DMXBreak="2" Offset="1,2" Geometry="Body"/>
 </DMXChannels></DMXMode></DMXModes>
</FixtureType></GDTF>
)";

// The description must be named description.xml; the thumbnail shows other entries are passed
// over.
std::string gdtf(const char* description)
{
    return zipArchive({{"description.xml", description}, {"thumbnail.png", "not looked at"}});
}

TEST(MvrScene, readsEveryFixtureAtAnyDepthWithItsFootprintFromItsGdtfFile)
{
    const std::string mvr = zipArchive({{"GeneralSceneDescription.xml", kScene}, {"Maker@Spot.gdtf", gdtf(kSpot), true},
        {"Maker@Par.gdtf", gdtf(kPar)}});
    const rig::PatchImport import = rig::readMvrBytes(mvr);
    ASSERT_FALSE(import.refusal) << *import.refusal;
    // Arguments to patchFixture run number, name, type, mode, position, universe, address,
    // footprint. Per the expected values, the number is FixtureID, else a non-zero
    // FixtureIDNumeric (300), else UnitNumber (7 for Spot 2). Position comes from the Position
    // reference, so Spot 2 on the truss gets "". The Address break="1" of Par becomes a second
    // fixture on DMX break 2, marked with source index 1. "1.010" reads as universe 1, address 10.
    std::vector<Fixture> expected = {
        fromSource(patchFixture("101", "Spot 1", "Spot 700", "Standard", "Truss 1", 3, 1, 18),  // 1025 = 2 × 512 + 1
            "0A1B2C3D-0000-0000-0000-000000000004"),
        fromSource(patchFixture("7", "Spot 2", "Spot 700", "Standard", "", 2, 10, 18),
            "0A1B2C3D-0000-0000-0000-000000000007"),
        fromSource(patchFixture("300", "Par", "Par", "Dimmer and scroller", "", 1, 10, 1),
            "0A1B2C3D-0000-0000-0000-000000000008"),
        fromSource(patchFixture("300", "Par (DMX break 2)", "Par", "Dimmer and scroller", "", 3, 1, 2),
            "0A1B2C3D-0000-0000-0000-000000000008", 1),
        fromSource(patchFixture("5", "Missing type", "Gone.gdtf", "Mode 1", "", 4, 1, std::nullopt),
            "0A1B2C3D-0000-0000-0000-000000000009"),
        fromSource(patchFixture("", "Unknown mode", "Spot 700", "Compact", "", 4, 100, std::nullopt),
            "0A1B2C3D-0000-0000-0000-00000000000A"),
    };
    // The maker comes from the GDTF file, where there is one.
    for (const std::size_t i : {0, 1, 2, 3, 5})
        expected[i].maker = "Maker";
    EXPECT_EQ(import.rig.fixtures, expected);
    std::vector<std::string> types;
    for (const rig::GdtfType& type : import.fixtureTypes)
        types.push_back(type.manufacturer + " " + type.name);
    // Par is listed before Spot 700 although the scene names Spot first.
    EXPECT_EQ(types, (std::vector<std::string>{"Maker Par", "Maker Spot 700"}));
    // Spare's address 0 counts as not patched, and a SceneObject with an address is skipped as not
    // a fixture. Both carry the scene's file name and line.
    EXPECT_EQ(import.skipped,
        (std::vector<std::string>{
            "GeneralSceneDescription.xml, line 68: SceneObject \"Motor\": patched, but not a fixture",
            "GeneralSceneDescription.xml, line 63: fixture \"Spare\": not patched"}));
    // An unknown mode yields a note per fixture with its line. A missing file yields one note for
    // the file, with the fixture count.
    EXPECT_EQ(import.notes,
        (std::vector<std::string>{
            "GeneralSceneDescription.xml, line 58: fixture \"Unknown mode\": mode \"Compact\" is not in "
            "Maker@Spot.gdtf: footprint unknown",
            "GDTF file \"Gone.gdtf\" is missing from the archive: footprint unknown for 1 fixture"}));
}

// The archive does hold an entry of exactly this name, yet a parent step, an absolute path or a
// subfolder is never looked up. The fixture is kept with footprint unknown.
TEST(MvrScene, readsAFileNotAtTheArchivesRootAsMissing)
{
    for (const char* name : {"../Spot.gdtf", "/tmp/Spot.gdtf", "sub/Spot.gdtf"}) {
        SCOPED_TRACE(name);
        const std::string scene = std::string("<GeneralSceneDescription><Scene><Layers><Layer><ChildList>"
                                              "<Fixture name=\"A\"><GDTFSpec>")
            + name + "</GDTFSpec><GDTFMode>Standard</GDTFMode><Addresses><Address>1</Address></Addresses></Fixture>"
            + "</ChildList></Layer></Layers></Scene></GeneralSceneDescription>";
        const rig::PatchImport import
            = rig::readMvrBytes(zipArchive({{"GeneralSceneDescription.xml", scene}, {name, gdtf(kSpot)}}));
        ASSERT_FALSE(import.refusal) << *import.refusal;
        ASSERT_EQ(import.rig.fixtures.size(), 1u);
        EXPECT_EQ(import.rig.fixtures[0].footprint, std::nullopt);
        EXPECT_EQ(import.notes,
            (std::vector<std::string>{std::string("GDTF file \"") + name
                + "\" is not a file at the archive's root: footprint unknown for 1 fixture"}));
    }
}

// Both fixtures name the same file, one with and one without .gdtf, so one note reports 2
// fixtures. Each case fails at a different stage: not a zip, no description.xml, broken XML, wrong
// root.
TEST(MvrScene, keepsTheFixturesOfAnUnreadableGdtfFileWithTheirFootprintUnknown)
{
    struct Case {
        const char* name;
        std::string gdtf;
        const char* why;
    };
    const Case cases[] = {
        {"no archive", "<GDTF/>", "the GDTF file is not a readable zip archive: Not a zip archive"},
        {"no description", zipArchive({{"thumbnail.png", "x"}}), "\"description.xml\" in the GDTF file is missing"},
        {"broken XML", zipArchive({{"description.xml", "<GDTF><FixtureType>"}}),
            "description.xml, line 1: Premature end of document."},
        {"another root", zipArchive({{"description.xml", "<FixtureType/>"}}),
            "description.xml, line 1: the root is <FixtureType>, not <GDTF>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string scene = "<GeneralSceneDescription><Scene><Layers><Layer><ChildList>"
                                  "<Fixture name=\"A\"><GDTFSpec>Spot.gdtf</GDTFSpec><GDTFMode>Standard</GDTFMode>"
                                  "<Addresses><Address>1.1</Address></Addresses></Fixture>"
                                  "<Fixture name=\"B\"><GDTFSpec>Spot</GDTFSpec><GDTFMode>Standard</GDTFMode>"
                                  "<Addresses><Address>1.20</Address></Addresses></Fixture>"
                                  "</ChildList></Layer></Layers></Scene></GeneralSceneDescription>";
        const rig::PatchImport import
            = rig::readMvrBytes(zipArchive({{"GeneralSceneDescription.xml", scene}, {"Spot.gdtf", c.gdtf}}));
        ASSERT_FALSE(import.refusal) << *import.refusal;
        ASSERT_EQ(import.rig.fixtures.size(), 2u);
        // B keeps its address from "1.20" even though its type could not be read.
        EXPECT_EQ(import.rig.fixtures[1].address, 20);
        EXPECT_EQ(import.rig.fixtures[1].footprint, std::nullopt);
        EXPECT_EQ(import.notes,
            (std::vector<std::string>{std::string("GDTF file \"Spot.gdtf\" cannot be read: ") + c.why
                + ": footprint unknown for 2 fixtures"}));
    }
}

// The limits argument is per entry, in all, then a count left at 100 here. The total is shared by
// the MVR and the GDTF archives unpacked inside it.
TEST(MvrScene, limitsWhatTheArchiveUnpacksPerEntryAndInAll)
{
    const std::string padding(1'500'000, ' ');
    const std::string scene = std::string("<GeneralSceneDescription><Scene><Layers><Layer><ChildList>"
                                          "<Fixture name=\"A\"><GDTFSpec>Spot</GDTFSpec><GDTFMode>Standard</GDTFMode>"
                                          "<Addresses><Address>1</Address></Addresses></Fixture>"
                                          "</ChildList></Layer></Layers></Scene></GeneralSceneDescription>")
        + padding;
    // Padding the description pushes the GDTF entry past 1.5 MB too.
    const std::string paddedSpot = std::string(kSpot) + padding;
    const std::string mvr
        = zipArchive({{"GeneralSceneDescription.xml", scene}, {"Spot.gdtf", gdtf(paddedSpot.c_str())}});
    // 1 << 20 is 1,048,576 bytes, so each 1,500,000-byte entry is above one megabyte and below
    // two.
    constexpr std::int64_t kMegabyte = 1 << 20;

    // The scene itself is over 1 MB, so the whole import is refused, not just noted.
    const rig::PatchImport small = rig::readMvrBytes(mvr, {kMegabyte, 100 * kMegabyte, 100});
    EXPECT_EQ(small.refusal, "\"GeneralSceneDescription.xml\" in the MVR file unpacks to more than 1 MB");

    // Each entry fits 2 MB, but about 1.5 MB of scene plus about 1.5 MB of description exceeds 2
    // MB in all. Only the GDTF file fails, leaving its fixture without footprint.
    const rig::PatchImport total = rig::readMvrBytes(mvr, {2 * kMegabyte, 2 * kMegabyte, 100});
    ASSERT_FALSE(total.refusal) << *total.refusal;
    ASSERT_EQ(total.rig.fixtures.size(), 1u);
    EXPECT_EQ(total.rig.fixtures[0].footprint, std::nullopt);
    EXPECT_EQ(total.notes,
        (std::vector<std::string>{
            "GDTF file \"Spot.gdtf\" cannot be read: the archive unpacks to more than 2 MB in all: "
            "footprint unknown for 1 fixture"}));

    // With 4 MB in all, both fit and the footprint is read as 18.
    const rig::PatchImport enough = rig::readMvrBytes(mvr, {2 * kMegabyte, 4 * kMegabyte, 100});
    ASSERT_EQ(enough.rig.fixtures.size(), 1u);
    EXPECT_EQ(enough.rig.fixtures[0].footprint, 18);
}

// The limit must hold against the bytes actually inflated. Otherwise a header claiming 100 bytes
// would let 3 MB through.
TEST(MvrScene, countsWhatAnEntryUnpacksToWhateverSizeTheArchiveClaims)
{
    std::string mvr = zipArchive({{"GeneralSceneDescription.xml", std::string(3 << 20, ' ')}});
    // The first entry's size as its local header and the central directory write it: 100 bytes.
    const auto claim100 = [&](std::size_t at) {
        ASSERT_EQ(mvr.substr(at, 4), std::string("\0\0\x30\0", 4));  // 3 << 20, least significant byte first
        mvr.replace(at, 4, std::string("\x64\0\0\0", 4));
    };
    // Offset 22 of a zip local file header is the uncompressed size. The entry starts at byte 0.
    claim100(22);
    // In a central directory header, the uncompressed size sits 24 bytes after its signature.
    claim100(mvr.find("PK\x01\x02") + 24);
    const rig::PatchImport import = rig::readMvrBytes(mvr, {1 << 20, 100 << 20, 100});
    EXPECT_EQ(import.refusal, "\"GeneralSceneDescription.xml\" in the MVR file unpacks to more than 1 MB");
}

// Without a limits argument the default allows at most 10,000 entries. The scene plus 10,000 empty
// ones makes 10,001.
TEST(MvrScene, refusesAnArchiveOfThousandsOfEntries)
{
    std::vector<tests::ZipEntry> entries = {{"GeneralSceneDescription.xml", "<GeneralSceneDescription/>"}};
    for (int i = 0; i < 10'000; ++i)
        entries.push_back({"e" + std::to_string(i), "", true});
    const rig::PatchImport import = rig::readMvrBytes(zipArchive(entries));
    EXPECT_EQ(import.refusal, "the MVR file holds 10001 entries; at most 10000 are read");
}

}  // namespace
