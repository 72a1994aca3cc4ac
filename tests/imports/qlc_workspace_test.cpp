/*
 * Feeds workspace XML to rig::readQlcWorkspace and checks the PatchImport it returns. Fixtures are
 * read whether they sit in Engine or directly under Workspace. Universe and address move from
 * zero-based to one-based, and no refusal is expected. A bad fixture is either skipped with a
 * line-numbered reason or kept with a note. Each test compares the fixture list, the skipped list
 * and the notes as exact values, so a change to the reader's wording or line counting breaks them.
 * Expected fixtures come from patchFixture, passed through tests::fromSource with the same ID
 * string.
 */
#include "imports/qlc_workspace.h"

#include "support/rig_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using rig::Fixture;
using tests::fromSource;
using tests::patchFixture;

// A workspace as QLC+ writes it: universes and addresses from 0, a function
// and a fixture group that refer to fixtures by ID and are no fixtures
// themselves.
constexpr const char* kWorkspace = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE Workspace>
<Workspace xmlns="http://www.qlcplus.org/Workspace" CurrentWindow="FixtureManager">
 <Creator>
  <Name>Q Light Controller Plus</Name>
  <Version>4.12.7</Version>
 </Creator>
 <Engine>
  <InputOutputMap>
   <Universe Name="Universe 1" ID="0"/>
   <Universe Name="Stage" ID="1"/>
  </InputOutputMap>
  <Fixture>
   <Manufacturer>Generic</Manufacturer>
   <Model>Generic</Model>
   <Mode>6 Channel</Mode>
   <ID>0</ID>
   <Name>Dimmers</Name>
   <Universe>0</Universe>
   <Address>0</Address>
   <Channels>6</Channels>
  </Fixture>
  <Fixture>
   <Manufacturer>Clay Paky</Manufacturer>
   <Model>Sharpy</Model>
   <Mode>Vector</Mode>
   <ID>7</ID>
   <Name>Sharpy SR</Name>
   <Universe>1</Universe>
   <Address>511</Address>
   <Channels>20</Channels>
  </Fixture>
  <Fixture>
   <Manufacturer>Generic</Manufacturer>
   <Model>RGBPanel</Model>
   <Mode>RGB</Mode>
   <ID>8</ID>
   <Name>Panel</Name>
   <Universe>4</Universe>
   <Address>100</Address>
   <Channels>48</Channels>
   <Width>4</Width>
   <Height>4</Height>
  </Fixture>
  <Fixture>
   <Model>Spare</Model>
   <ID>9</ID>
   <Name>No address</Name>
   <Universe>0</Universe>
   <Channels>4</Channels>
  </Fixture>
  <Fixture>
   <Model>Odd</Model>
   <ID>10</ID>
   <Name>Wide</Name>
   <Universe>0</Universe>
   <Address>300</Address>
   <Channels>513</Channels>
  </Fixture>
  <FixtureGroup ID="0"><Name>Group</Name><Head X="0" Y="0" Fixture="7">0</Head></FixtureGroup>
  <Function ID="0" Type="EFX" Name="Circle">
   <Fixture><ID>7</ID><Head>0</Head><Mode>0</Mode></Fixture>
  </Function>
 </Engine>
</Workspace>
)";

// The Fixture elements inside FixtureGroup and Function refer to ID 7 but add no fixture, so four
// fixtures remain. Fixture 9 has no Address and is skipped. Fixture 10 claims 513 channels and is
// kept with an unknown footprint. Universe 1, address 511 becomes universe 2, address 512, the
// last slot of a universe.
TEST(QlcWorkspace, readsEveryEngineFixtureCountingUniverseAndAddressFromOne)
{
    const rig::PatchImport import = rig::readQlcWorkspace(kWorkspace);
    // The refusal text is dereferenced only when ASSERT_FALSE fails, which is when the optional
    // holds a value.
    ASSERT_FALSE(import.refusal) << *import.refusal;
    std::vector<Fixture> expected = {
        fromSource(patchFixture("0", "Dimmers", "Generic", "6 Channel", "", 1, 1, 6), "0"),
        fromSource(patchFixture("7", "Sharpy SR", "Sharpy", "Vector", "", 2, 512, 20), "7"),
        fromSource(patchFixture("8", "Panel", "RGBPanel", "RGB", "", 5, 101, 48), "8"),
        fromSource(patchFixture("10", "Wide", "Odd", "", "", 1, 301, std::nullopt), "10"),
    };
    // Makers are set separately, and only on the three expected fixtures whose Fixture element has
    // a Manufacturer; Wide keeps the default.
    expected[0].maker = "Generic";
    expected[1].maker = "Clay Paky";
    expected[2].maker = "Generic";
    EXPECT_EQ(import.rig.fixtures, expected);
    EXPECT_EQ(import.skipped, (std::vector<std::string>{"line 45: fixture 9 \"No address\": no universe or address"}));
    EXPECT_EQ(import.notes,
        (std::vector<std::string>{
            "line 52: fixture 10 \"Wide\": channel count \"513\" is not 0 to 512: footprint unknown"}));
    // Universe 4 has no InputOutputMap entry yet still yields 5, so universesOf follows the
    // fixtures, not the declared universes.
    EXPECT_EQ(rig::universesOf(import.rig), (std::vector<int>{1, 2, 5}));
}

// Without an Engine element the fixture is still read. Universe 2 and address 9 become 3 and 10,
// and the missing Manufacturer and Mode leave empty fields.
TEST(QlcWorkspace, readsFixturesThatOldFilesKeepUnderTheWorkspace)
{
    const rig::PatchImport import = rig::readQlcWorkspace(
        "<!DOCTYPE Workspace><Workspace><Fixture><ID>3</ID><Name>Old</Name><Model>PAR</Model>"
        "<Universe>2</Universe><Address>9</Address><Channels>1</Channels></Fixture></Workspace>");
    ASSERT_FALSE(import.refusal) << *import.refusal;
    EXPECT_EQ(import.rig.fixtures, (std::vector<Fixture>{fromSource(patchFixture("3", "Old", "PAR", "", "", 3, 10, 1), "3")}));
}

TEST(QlcWorkspace, skipsAFixtureWhoseNumbersAreNoNumbersOrOutOfRange)
{
    // Zero-based ranges apply: addresses 0 to 511, universes 0 to 63998. A fraction, a word or an
    // empty value counts as no number, while 99999999999 is reported as out of range. 2147483647
    // is the largest int, so adding one for one-based counting would overflow; the case checks it
    // is refused on range instead.
    struct Case {
        const char* name;
        const char* universe;
        const char* address;
        const char* why;
    };
    for (const Case& c : {Case{"a word", "one", "0", "universe \"one\" is not a number"},
             Case{"a fraction", "0", "1.5", "address \"1.5\" is not a number"},
             Case{"beyond an int", "0", "99999999999", "address \"99999999999\" is out of range (0 to 511)"},
             Case{"one below a universe beyond an int", "2147483647", "0",
                 "universe \"2147483647\" is out of range (0 to 63998)"},
             Case{"empty", "0", "", "address \"\" is not a number"}}) {
        SCOPED_TRACE(c.name);
        const std::string xml = std::string("<Workspace><Engine><Fixture><ID>1</ID><Name>X</Name><Universe>")
            + c.universe + "</Universe><Address>" + c.address + "</Address></Fixture></Engine></Workspace>";
        const rig::PatchImport import = rig::readQlcWorkspace(xml);
        ASSERT_FALSE(import.refusal) << *import.refusal;
        EXPECT_TRUE(import.rig.fixtures.empty());
        EXPECT_EQ(import.skipped, (std::vector<std::string>{std::string("line 1: fixture 1 \"X\": ") + c.why}));
    }
}

}  // namespace
