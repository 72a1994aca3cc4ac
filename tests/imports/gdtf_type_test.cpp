/*
 * Tests rig::readGdtfDescription, which turns the text of a GDTF description.xml into a GdtfType
 * holding the type's name, manufacturer, per-mode footprints and per-mode channel lists. A
 * footprint maps each DMX break to the highest channel any of the mode's channels reaches there.
 * It is not a count of channels. A channel's offsets are repeated once for each geometry reference
 * that reaches its geometry, shifted by that reference's Break offset. Malformed offsets or breaks
 * make the reader throw ImportRefused with a line-numbered reason rather than return a partial
 * type.
 */
#include "imports/gdtf_type.h"

#include "imports/patch_import.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Footprints = std::map<int, long long>;

// A bar of four heads, each a pixel of three channels (a 16-bit one and one
// on the beam inside the head) and a scroller on break 2, with a master
// dimmer on the body; a smaller mode of two heads; and a mode whose channels
// take their break from the references.
constexpr const char* kDescription = R"(<?xml version="1.0" encoding="UTF-8"?>
<GDTF DataVersion="1.2">
 <FixtureType Name="Pixel Bar" ShortName="PB" LongName="Pixel Bar 4" Manufacturer="Maker" FixtureTypeID="X">
  <AttributeDefinitions/>
  <Geometries>
   <Geometry Name="Head" Model="Head">
    <Beam Name="Beam" Model="Beam"/>
   </Geometry>
   <Geometry Name="Body" Model="Body">
    <GeometryReference Name="Head1" Geometry="Head"><Break DMXOffset="1"/><Break DMXBreak="2" DMXOffset="1"/></GeometryReference>
    <GeometryReference Name="Head2" Geometry="Head"><Break DMXOffset="4"/><Break DMXBreak="2" DMXOffset="2"/></GeometryReference>
    <GeometryReference Name="Head3" Geometry="Head"><Break DMXOffset="7"/><Break DMXBreak="2" DMXOffset="3"/></GeometryReference>
    <GeometryReference Name="Head4" Geometry="Head"><Break DMXOffset="10"/><Break DMXBreak="2" DMXOffset="4"/></GeometryReference>
   </Geometry>
   <Geometry Name="Small" Model="Body">
    <GeometryReference Name="SmallHead1" Geometry="Head"><Break DMXOffset="1"/></GeometryReference>
    <GeometryReference Name="SmallHead2" Geometry="Head"><Break DMXOffset="4"/></GeometryReference>
   </Geometry>
   <Geometry Name="Split" Model="Body">
    <GeometryReference Name="SplitHead1" Geometry="Head"><Break DMXBreak="1" DMXOffset="1"/><Break DMXBreak="3" DMXOffset="1"/></GeometryReference>
    <GeometryReference Name="SplitHead2" Geometry="Head"><Break DMXBreak="1" DMXOffset="9"/><Break DMXBreak="3" DMXOffset="5"/></GeometryReference>
   </Geometry>
  </Geometries>
  <DMXModes>
   <DMXMode Name="Bar" Geometry="Body">
    <DMXChannels>
     <DMXChannel Offset="1,2" Geometry="Head"><LogicalChannel Attribute="Dimmer"/></DMXChannel>
     <DMXChannel Offset="3" Geometry="Beam"><LogicalChannel Attribute="ColorAdd_R"/></DMXChannel>
     <DMXChannel DMXBreak="2" Offset="1" Geometry="Head"><LogicalChannel Attribute="Color1"/></DMXChannel>
     <DMXChannel Offset="13" Geometry="Body"><LogicalChannel Attribute="Dimmer"/></DMXChannel>
     <DMXChannel Offset="None" Geometry="Body"><LogicalChannel Attribute="Dimmer"/></DMXChannel>
    </DMXChannels>
   </DMXMode>
   <DMXMode Name="Two heads" Geometry="Small">
    <DMXChannels>
     <DMXChannel Offset="1,2" Geometry="Head"/>
     <DMXChannel Offset="3" Geometry="Beam"/>
    </DMXChannels>
   </DMXMode>
   <DMXMode Name="Overwrite" Geometry="Split">
    <DMXChannels>
     <DMXChannel Offset="1" Geometry="Head"/>
     <DMXChannel DMXBreak="Overwrite" Offset="1,2" Geometry="Beam"/>
    </DMXChannels>
   </DMXMode>
  </DMXModes>
 </FixtureType>
</GDTF>
)";

// In Bar, a reference's Break without DMXBreak shifts the break-1 channels and the one with
// DMXBreak="2" shifts the scroller. Head1 keeps channels 1..3, since its offset is 1 and shifts by
// 0. A 16-bit channel "1,2" reaches its higher byte, and the "None" channel adds nothing.
TEST(GdtfType, countsEveryRepetitionOfAChannelThroughTheModesGeometryReferences)
{
    // The description is passed as XML text, not as a GDTF archive.
    const rig::GdtfType type = rig::readGdtfDescription(kDescription);
    EXPECT_EQ(type.name, "Pixel Bar");
    // Bar: the beam's channel 3 in the fourth head is 3 + 10 − 1 = 12, the
    // body's master 13; the scroller of the fourth head is 1 + 4 − 1 = 4.
    // Two heads: 3 + 4 − 1 = 6. Overwrite: break 1 holds the heads' channel 1
    // at 1 and 9; the beam's channels go to break 3 at 1..2 and 5..6.
    const std::map<std::string, Footprints, std::less<>> expected = {
        {"Bar", {{1, 13}, {2, 4}}},
        {"Two heads", {{1, 6}}},
        {"Overwrite", {{1, 9}, {3, 6}}},
    };
    // Footprints are compared whole, so a mode with an extra break or a wrong maximum fails here.
    EXPECT_EQ(type.footprints, expected);
}

// Standard addresses only channels 1, 2, 3 and 18 in break 1, yet its footprint there is 18. Break
// 2 is 1.
TEST(GdtfType, takesTheHighestOffsetOfEachBreakNotTheNumberOfChannels)
{
    const rig::GdtfType type = rig::readGdtfDescription(R"(<GDTF><FixtureType Name="Spot"><DMXModes>
        <DMXMode Name="Standard" Geometry="Base"><DMXChannels>
          <DMXChannel Offset="1" Geometry="Head"/>
          <DMXChannel Offset="2,3" Geometry="Yoke"/>
          <DMXChannel Offset="None" Geometry="Head"/>
          <DMXChannel Offset="18" Geometry="Head"/>
          <DMXChannel DMXBreak="2" Offset="1" Geometry="Head"/>
        </DMXChannels></DMXMode>
        <DMXMode Name="Virtual only" Geometry="Base"><DMXChannels><DMXChannel Geometry="Head"/></DMXChannels></DMXMode>
        </DMXModes></FixtureType></GDTF>)");
    // A mode whose only channel has no Offset still appears, with an empty map rather than a
    // footprint of 0.
    const std::map<std::string, Footprints, std::less<>> expected
        = {{"Standard", {{1, 18}, {2, 1}}}, {"Virtual only", {}}};
    EXPECT_EQ(type.footprints, expected);
}

// Each case wraps one channel in a minimal description. The message names the attribute, its exact
// text and the line. 12345678901 exceeds a 32-bit int and is refused like a word, not wrapped.
TEST(GdtfType, refusesADescriptionWithNumbersThatAreNoOffsetsOrBreaks)
{
    struct Case {
        const char* name;
        const char* channel;
        const char* why;
    };
    const Case cases[] = {
        {"offset 0", R"(<DMXChannel Offset="0"/>)", "line 1: Offset \"0\" is not a list of numbers from 1"},
        {"a word", R"(<DMXChannel Offset="1,two"/>)", "line 1: Offset \"1,two\" is not a list of numbers from 1"},
        {"a huge offset", R"(<DMXChannel Offset="12345678901"/>)",
            "line 1: Offset \"12345678901\" is not a list of numbers from 1"},
        {"break 0", R"(<DMXChannel DMXBreak="0" Offset="1"/>)", "line 1: DMXBreak \"0\" is below 1"},
        {"a break that is no number", R"(<DMXChannel DMXBreak="two" Offset="1"/>)",
            "line 1: DMXBreak \"two\" is not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string xml = std::string("<GDTF><FixtureType><DMXModes><DMXMode Name=\"M\"><DMXChannels>")
            + c.channel + "</DMXChannels></DMXMode></DMXModes></FixtureType></GDTF>";
        // Reading must throw; a returned type means the bad number was accepted.
        try {
            rig::readGdtfDescription(xml);
            ADD_FAILURE() << "read";
        } catch (const rig::ImportRefused& refused) {
            // Offsets are checked as a list starting at 1, while a break is told apart as below 1
            // or not a number.
            EXPECT_EQ(refused.why, c.why);
        }
    }
}

TEST(GdtfType, listsEachModesChannelsWithTheirAttributeDefaultAndHighlight)
{
    // GDTF 1.0 keeps Default on the DMXChannel; later versions on the channel
    // function, the initial one where the channel names it. Values are
    // scaled to the channel's bytes: 128/1 on two bytes is 128 × 256.
    const rig::GdtfType type = rig::readGdtfDescription(R"(<GDTF><FixtureType Name="Spot" Manufacturer="Acme"><DMXModes>
        <DMXMode Name="Standard" Geometry="Base"><DMXChannels>
          <DMXChannel Offset="1" Highlight="255/1"><LogicalChannel Attribute="Dimmer"/></DMXChannel>
          <DMXChannel Offset="2,3" Highlight="128/1"><LogicalChannel Attribute="Pan">
            <ChannelFunction Name="Pan" Default="32768/2"/></LogicalChannel></DMXChannel>
          <DMXChannel Offset="4" InitialFunction="Base_Shutter1.Shutter1.Open" Highlight="None">
            <LogicalChannel Attribute="Shutter1"><ChannelFunction Name="Closed" Default="0/1"/>
            <ChannelFunction Name="Open" Default="20/1"/></LogicalChannel>
            <LogicalChannel Attribute="Shutter1Strobe"/></DMXChannel>
          <DMXChannel Offset="5" Default="8/1"><LogicalChannel Attribute="Control1"/></DMXChannel>
          <DMXChannel DMXBreak="2" Offset="1" Highlight="65535/2"><LogicalChannel Attribute="Color1"/></DMXChannel>
          <DMXChannel Offset="None" Highlight="twelve"><LogicalChannel Attribute="Tilt"/></DMXChannel>
        </DMXChannels></DMXMode>
        </DMXModes></FixtureType></GDTF>)");
    EXPECT_EQ(type.manufacturer, "Acme");
    // Each entry is break, offsets, attribute, default and highlight, in the mode's file order.
    // Shutter1's default is 20 because InitialFunction names Open, not the first function Closed,
    // and only the first logical channel's attribute is listed. 65535/2 on one byte scales to 255.
    // Highlights of None and twelve become nullopt, and the None-offset Tilt stays with no
    // offsets.
    const std::vector<rig::GdtfChannel> expected = {
        {1, {1}, "Dimmer", std::nullopt, 255},
        {1, {2, 3}, "Pan", 32768, 32768},
        {1, {4}, "Shutter1", 20, std::nullopt},
        {1, {5}, "Control1", 8, std::nullopt},
        {2, {1}, "Color1", std::nullopt, 255},
        {1, {}, "Tilt", std::nullopt, std::nullopt},
    };
    // The description has one mode, so exactly one channel list.
    ASSERT_EQ(type.channels.size(), 1u);
    EXPECT_EQ(type.channels.at("Standard"), expected);
}

}  // namespace
