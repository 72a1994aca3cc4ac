/*
 * Feeds transfer XML to rig::readVectorworksXml and checks the PatchImport it returns. Each child
 * of InstrumentData is one drawing object, and accessories are nested inside their instrument.
 * Patched objects become fixtures, with the address taken from Universe plus DMX_Address, from
 * UniverseAddress written as u/a, from Absolute_Address, or from a DMX_Address beyond 512 with an
 * empty universe. Deleted objects and unparseable addresses go to skipped with a line-numbered
 * reason. Objects with no type or footprint are only counted. An address that parses but lies out
 * of range is kept.
 */
#include "imports/vectorworks_xml.h"

#include "support/rig_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using rig::Fixture;
using tests::patchFixture;

// A transfer file as Spotlight writes it beside a drawing, with the four ways
// of writing an address, unpatched and deleted objects, and an accessory
// inside an instrument.
constexpr const char* kDataExchange = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<SLData>
 <ExportFieldList>
  <AppStamp>Vectorworks</AppStamp>
  <TimeStamp>20261201120000</TimeStamp>
  <Channel>Channel</Channel>
  <Num_Channels>DMX Footprint</Num_Channels>
 </ExportFieldList>
 <InstrumentData>
  <Action>Entire Plot</Action>
  <AppStamp>Vectorworks</AppStamp>
  <VWVersion>2800</VWVersion>
  <VWBuild>3140</VWBuild>
  <UID_1001_1_1_0_1>
   <Action>Update</Action>
   <UID>1001.1.1.0.1</UID>
   <Device_Type>Light</Device_Type>
   <Channel>101</Channel>
   <Unit_Number>1</Unit_Number>
   <Inst_Type>Source Four 26deg</Inst_Type>
   <Position>1st Electric</Position>
   <Purpose>Front wash</Purpose>
   <Wattage>750 W</Wattage>
   <Universe>2</Universe>
   <DMX_Address>7</DMX_Address>
   <Num_Channels>1</Num_Channels>
  </UID_1001_1_1_0_1>
  <UID_1001_1_1_0_2>
   <Action>Update</Action>
   <UID>1001.1.1.0.2</UID>
   <Device_Type>Moving Light</Device_Type>
   <Unit_Number>2</Unit_Number>
   <Inst_Type>Spot 700</Inst_Type>
   <Manufacturer> Acme Lights </Manufacturer>
   <Position>1st Electric</Position>
   <Purpose>Specials</Purpose>
   <UniverseAddress>11/80</UniverseAddress>
   <Num_Channels>24</Num_Channels>
   <Fixture_Mode>Extended</Fixture_Mode>
   <Accessories>
    <UID_1001_1_1_0_2_1>
     <Action>Update</Action>
     <UID>1001.1.1.0.2.1</UID>
     <Device_Type>Accessory</Device_Type>
     <Inst_Type>Scroller</Inst_Type>
     <Absolute_Address>5200</Absolute_Address>
     <Num_Channels>2</Num_Channels>
    </UID_1001_1_1_0_2_1>
   </Accessories>
  </UID_1001_1_1_0_2>
  <UID_1001_1_1_0_3>
   <Action>Update</Action>
   <UID>1001.1.1.0.3</UID>
   <Channel>103</Channel>
   <Inst_Type>LED Bar</Inst_Type>
   <Universe></Universe>
   <DMX_Address>1025</DMX_Address>
   <GDTF_Fixture_Mode>Pixel</GDTF_Fixture_Mode>
  </UID_1001_1_1_0_3>
  <UID_1001_1_1_0_4>
   <Action>Update</Action>
   <UID>1001.1.1.0.4</UID>
   <Purpose>Unpatched</Purpose>
   <Universe></Universe>
   <DMX_Address>0</DMX_Address>
   <UniverseAddress>0/0</UniverseAddress>
   <Absolute_Address>0</Absolute_Address>
  </UID_1001_1_1_0_4>
  <UID_1001_1_1_0_5>
   <Action>Delete</Action>
   <UID>1001.1.1.0.5</UID>
   <Universe>1</Universe>
   <DMX_Address>1</DMX_Address>
  </UID_1001_1_1_0_5>
  <UID_1001_1_1_0_6>
   <Action>Update</Action>
   <UID>1001.1.1.0.6</UID>
   <Device_Type>Static Accessory</Device_Type>
  </UID_1001_1_1_0_6>
 </InstrumentData>
 <UniverseSettings/>
</SLData>
)";

// Each expected fixture takes its first field from Channel, or from Unit_Number when there is no
// Channel, so the Spot carries 2 and the Scroller carries nothing. The second field comes from
// Purpose, the third from Inst_Type and the fourth from Fixture_Mode or GDTF_Fixture_Mode. An
// absolute address splits as 512 × (universe − 1) + address. The Scroller lands on the same 11/80
// as its instrument, and no note is raised for that.
TEST(VectorworksXml, readsEveryPatchedObjectWithEachWayOfWritingItsAddress)
{
    const rig::PatchImport import = rig::readVectorworksXml(kDataExchange);
    ASSERT_FALSE(import.refusal) << *import.refusal;
    std::vector<Fixture> expected = {
        patchFixture("101", "Front wash", "Source Four 26deg", "", "1st Electric", 2, 7, 1),
        patchFixture("2", "Specials", "Spot 700", "Extended", "1st Electric", 11, 80, 24),
        // 5200 = 10 × 512 + 80
        patchFixture("", "", "Scroller", "", "", 11, 80, 2),
        // An address beyond 512 without a universe: absolute, 1025 = 2 × 512 + 1
        patchFixture("103", "", "LED Bar", "Pixel", "", 3, 1, std::nullopt),
    };
    // The Manufacturer element has spaces around its text that the expected maker lacks, so the
    // reader must trim it.
    expected[1].maker = "Acme Lights";
    EXPECT_EQ(import.rig.fixtures, expected);
    // The unpatched object and the accessory have neither type nor footprint: counted, not listed.
    EXPECT_EQ(import.skipped, (std::vector<std::string>{"line 69: 1001.1.1.0.5: deleted from the drawing"}));
    EXPECT_EQ(import.neverPatchable, 2u);
    // The LED Bar has no Num_Channels, which leaves its footprint unknown without a note. A
    // Num_Channels that is present but unreadable does add a note, as the last test shows.
    EXPECT_TRUE(import.notes.empty());
}

TEST(VectorworksXml, skipsAnObjectWhoseAddressIsNoNumber)
{
    struct Case {
        const char* name;
        const char* fields;
        const char* why;
    };
    // A negative DMX address counts as no number, not as out of range. When Universe and
    // DMX_Address are read as a pair, one reason names both values. UniverseAddress needs two
    // numbers around a slash. An absolute address that is out of range is skipped, unlike the
    // out-of-range universe and DMX pair in the last test.
    const Case cases[] = {
        {"a word for the address", "<Universe>1</Universe><DMX_Address>x</DMX_Address>",
            "universe \"1\" and DMX address \"x\" are not numbers"},
        {"a negative absolute address", "<DMX_Address>-4</DMX_Address>",
            "universe \"\" and DMX address \"-4\" are not numbers"},
        {"universe/address without a slash", "<UniverseAddress>1180</UniverseAddress>",
            "universe/address \"1180\" is not two numbers"},
        {"an absolute address out of range", "<Absolute_Address>4000000000</Absolute_Address>",
            "absolute address \"4000000000\" is out of range (0 to 32767488)"},
        {"an absolute address in words", "<Absolute_Address>one</Absolute_Address>",
            "absolute address \"one\" is not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string xml = std::string("<SLData><InstrumentData><UID_1><UID>1</UID>") + c.fields
            + "</UID_1></InstrumentData></SLData>";
        const rig::PatchImport import = rig::readVectorworksXml(xml);
        ASSERT_FALSE(import.refusal) << *import.refusal;
        EXPECT_TRUE(import.rig.fixtures.empty());
        EXPECT_EQ(import.skipped, (std::vector<std::string>{std::string("line 1: 1: ") + c.why}));
    }
}

// Universe 70000 and DMX address 600 both parse as numbers, so the object is kept with those raw
// values rather than skipped, and the range checks fall to later code. A footprint that is no
// number becomes nullopt with a note.
TEST(VectorworksXml, keepsAnOutOfRangeAddressForTheChecksAndLeavesABadFootprintUnknown)
{
    const rig::PatchImport import = rig::readVectorworksXml(
        "<SLData><InstrumentData><UID_1><UID>1</UID><Universe>70000</Universe><DMX_Address>600</DMX_Address>"
        "<Num_Channels>lots</Num_Channels></UID_1></InstrumentData></SLData>");
    ASSERT_EQ(import.rig.fixtures.size(), 1u);
    EXPECT_EQ(import.rig.fixtures[0].universe, 70000);
    EXPECT_EQ(import.rig.fixtures[0].address, 600);
    EXPECT_EQ(import.rig.fixtures[0].footprint, std::nullopt);
    EXPECT_EQ(import.notes,
        (std::vector<std::string>{"line 1: 1: number of channels \"lots\" is not 0 to 512: footprint unknown"}));
}

}  // namespace
