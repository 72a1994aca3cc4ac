/*
 * Checks the QLC+ workspace writer: saveIntoWorkspace edits an existing workspace's text to match
 * a changed rig, and newWorkspace writes one from a rig and a definition lookup. Two tests use the
 * sample workspace installed with QLC+ and skip when it is absent; their expected files are the
 * original changed by regex edits, so any other byte the writer touches fails the test. Others
 * check that a removed fixture's references elsewhere go too, that the input/output map is filled,
 * that CRLF and tab layout is kept, and how new fixtures get IDs. Rig universes and addresses
 * count from 1; the file counts from 0.
 */
#include "exports/qlc_workspace_writer.h"

#include "imports/qlc_workspace.h"
#include "support/rig_fixture.h"
#include "support/temp_dir.h"

#include <QDomDocument>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>

namespace {

using exports::saveIntoWorkspace;
using rig::Fixture;

// The workspace QLC+ ships as its sample (Debian's qlcplus-data).
constexpr const char* kSample = "/usr/share/qlcplus/Sample.qxw";

// EXPECT, not ASSERT, since gtest's fatal assertions need a function returning void.
rig::Rig readWorkspace(const std::string& bytes)
{
    rig::PatchImport import = rig::readQlcWorkspace(bytes);
    EXPECT_FALSE(import.refusal) << *import.refusal;
    return import.rig;
}

// Finds the row read from the workspace element with this ID; throws so a missing ID fails the
// test instead of returning nothing.
Fixture& withId(rig::Rig& rig, const std::string& id)
{
    for (Fixture& fixture : rig.fixtures) {
        if (fixture.source.id == id)
            return fixture;
    }
    throw std::runtime_error("no fixture " + id);
}

void removeId(rig::Rig& rig, const std::string& id)
{
    // Removes every row read from the workspace element with that ID.
    std::erase_if(rig.fixtures, [&](const Fixture& fixture) { return fixture.source.id == id; });
}

// The text with every match of pattern replaced: the expected files are made
// from the original by these edits, written against the sample's own layout.
std::string edited(std::string text, const std::string& pattern, const std::string& by)
{
    // The pattern is an ECMAScript regex and the replacement uses its $ format: "$01" is the first
    // group written with two digits, so that a digit may follow it.
    return std::regex_replace(text, std::regex(pattern), by);
}

TEST(QlcWorkspaceWriter, savingAnUnchangedRigKeepsEveryByteOfTheSample)
{
    if (!std::filesystem::exists(kSample))
        GTEST_SKIP() << kSample << " is missing (Debian package qlcplus-data)";
    const std::string original = tests::readFile(kSample);
    const rig::Rig rig = readWorkspace(original);
    ASSERT_EQ(rig.fixtures.size(), 13u);
    const exports::SavedPatch saved = saveIntoWorkspace(original, rig, tests::sourcesOf(rig));
    EXPECT_EQ(saved.bytes, original);
    EXPECT_TRUE(saved.report.changesNothing());
    // The references returned name the same elements, in the same order, as those read.
    EXPECT_EQ(saved.refs, tests::sourcesOf(rig));
}

// Fixture 4 moves to universe 2, fixture 10 is renamed, fixture 5 goes with
// its scene values and EFX places, and a hazer is added. The file must be
// the sample with exactly those edits.
TEST(QlcWorkspaceWriter, savingIntoTheSampleChangesOnlyThePatch)
{
    if (!std::filesystem::exists(kSample))
        GTEST_SKIP() << kSample << " is missing (Debian package qlcplus-data)";
    const std::string original = tests::readFile(kSample);
    rig::Rig rig = readWorkspace(original);
    const std::vector<rig::SourceRef> read = tests::sourcesOf(rig);
    // Universe 2, address 101 are written 1 and 100: below, "$011" keeps the first group and adds
    // "1", and "$02100" keeps the second and adds "100", replacing 0 and 22.
    withId(rig, "4").universe = 2;
    withId(rig, "4").address = 101;
    // The ampersand must be written as &amp;.
    withId(rig, "10").name = "Dimmer A & B";
    // Removing fixture 5 also takes its values out of every scene and its entries out of every
    // EFX, as the edits below show.
    removeId(rig, "5");
    // No source, number, maker or mode: the writer gives it ID 13, the Generic model with an empty
    // mode, universe 0 and address 200.
    Fixture hazer;
    hazer.name = "Hazer";
    hazer.type = "Hazer 2000";
    hazer.universe = 1;
    hazer.address = 201;
    hazer.footprint = 2;
    rig.fixtures.push_back(hazer);

    const exports::SavedPatch saved = saveIntoWorkspace(original, rig, read);

    std::string expected = edited(original,
        "(<ID>4</ID>\n   <Name>DJScan250 #1</Name>\n   <Universe>)0(</Universe>\n   <Address>)22<", "$011$02100<");
    expected = edited(expected, "<Name>6 ch Dimmer #1</Name>", "<Name>Dimmer A &amp; B</Name>");
    expected = edited(expected, "\n  <Fixture>\n   <Manufacturer>Futurelight</Manufacturer>\n   <Model>DJScan250</Model>\n"
                                "   <Mode>Mode 1</Mode>\n   <ID>5</ID>\n[\\s\\S]*?\n  </Fixture>", "");
    expected = edited(expected, "\n   <FixtureVal ID=\"5\">[^<]*</FixtureVal>", "");
    expected = edited(expected, "\n   <Fixture>\n    <ID>5</ID>\n[\\s\\S]*?\n   </Fixture>", "");
    const std::string hazerElement = "\n  <Fixture>\n   <Manufacturer>Generic</Manufacturer>\n   <Model>Generic</Model>\n"
                                     "   <Mode></Mode>\n   <ID>13</ID>\n   <Name>Hazer</Name>\n   <Universe>0</Universe>\n"
                                     "   <Address>200</Address>\n   <Channels>2</Channels>\n  </Fixture>";
    // The new fixture goes after the engine's last Fixture element, right before the first
    // Function.
    const std::size_t afterLast = expected.find("  </Fixture>\n  <Function") + std::string("  </Fixture>").size();
    expected.insert(afterLast, hazerElement);
    EXPECT_EQ(saved.bytes, expected);

    EXPECT_EQ(saved.report.moved, 1);
    EXPECT_EQ(saved.report.renamed, 1);
    EXPECT_EQ(saved.report.removed, 1);
    EXPECT_EQ(saved.report.added, 1);
    // 43 scenes hold values of fixture 5 (counted with awk in the sample), 5 EFX move it.
    const std::vector<std::string>& notes = saved.report.notes;
    // One note for the removal, 43 for scenes, 5 for EFX and one for the hazer: 50.
    ASSERT_EQ(notes.size(), 1u + 43u + 5u + 1u);
    EXPECT_EQ(notes.front(), "fixture 5 \"DJScan250 #2\" removed");
    EXPECT_EQ(notes[1], "Scene \"SC Col White\": the values of fixture 5 removed");
    EXPECT_EQ(std::count_if(notes.begin(), notes.end(),
                  [](const std::string& note) { return note.ends_with(": the values of fixture 5 removed"); }),
        43);
    for (const char* efx : {"SC Circle 1", "SC Lissajous", "SC Diamond", "SC Circle 3", "SC Circle 2"}) {
        EXPECT_NE(std::find(notes.begin(), notes.end(), "EFX \"" + std::string(efx) + "\": fixture 5 removed"),
            notes.end())
            << efx;
    }
    EXPECT_EQ(notes.back(), "fixture 13 \"Hazer\": no definition of \"Hazer 2000\" known; written as a generic dimmer");

    // An independent reading: the DOM of the file as QLC+ would read it.
    QDomDocument dom;
    ASSERT_TRUE(dom.setContent(QByteArray::fromStdString(saved.bytes)));
    // elementsByTagName also finds the Fixture entries nested in EFX functions; the parent check
    // below counts only those directly under Engine.
    const QDomNodeList fixtures = dom.documentElement().firstChildElement("Engine").elementsByTagName("Fixture");
    int patched = 0;
    for (int i = 0; i < fixtures.size(); ++i) {
        const QDomElement fixture = fixtures.at(i).toElement();
        if (fixture.parentNode().nodeName() != "Engine")
            continue;
        ++patched;
        if (fixture.firstChildElement("ID").text() == "4") {
            EXPECT_EQ(fixture.firstChildElement("Universe").text(), "1");
            // The file's 1 and 100 are the rig's universe 2 and address 101.
            EXPECT_EQ(fixture.firstChildElement("Address").text(), "100");
        }
        EXPECT_NE(fixture.firstChildElement("ID").text(), "5");
    }
    // 13 read, one removed, one added.
    EXPECT_EQ(patched, 13);
    EXPECT_EQ(saved.bytes.find("<FixtureVal ID=\"5\">"), std::string::npos);
}

// IDs with gaps and out of order, a fixture group, scene values written the
// old way, an input/output map that lists one universe, CRLF line ends.
TEST(QlcWorkspaceWriter, givesNewFixturesFreeIdsAndRemovesGroupHeadsAndOldSceneValues)
{
    const std::string original
        = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!DOCTYPE Workspace>\r\n<Workspace xmlns=\"http://www.qlcplus.org/Workspace\">\r\n"
          "\t<Engine>\r\n\t\t<InputOutputMap>\r\n\t\t\t<Universe Name=\"Main\" ID=\"0\"/>\r\n\t\t</InputOutputMap>\r\n"
          "\t\t<Fixture><ID>0</ID><Name>A</Name><Universe>0</Universe><Address>0</Address><Channels>4</Channels></Fixture>\r\n"
          "\t\t<Fixture><ID>7</ID><Name>B</Name><Universe>0</Universe><Address>4</Address><Channels>4</Channels></Fixture>\r\n"
          "\t\t<Fixture><ID>3</ID><Name>C</Name><Universe>0</Universe><Address>8</Address><Channels>4</Channels></Fixture>\r\n"
          "\t\t<FixtureGroup ID=\"0\">\r\n\t\t\t<Name>Row</Name>\r\n\t\t\t<Head X=\"0\" Y=\"0\" Fixture=\"7\">0</Head>\r\n"
          "\t\t\t<Head X=\"1\" Y=\"0\" Fixture=\"3\">0</Head>\r\n\t\t</FixtureGroup>\r\n"
          "\t\t<Function ID=\"1\" Type=\"Scene\" Name=\"Look\">\r\n\t\t\t<Value Fixture=\"7\" Channel=\"0\">255</Value>\r\n"
          "\t\t\t<Value Fixture=\"3\" Channel=\"0\">255</Value>\r\n\t\t</Function>\r\n\t</Engine>\r\n</Workspace>\r\n";
    rig::Rig rig = readWorkspace(original);
    const std::vector<rig::SourceRef> read = tests::sourcesOf(rig);
    // Removing 7 must also drop its group head and its scene value.
    removeId(rig, "7");
    // Universe 3 is written as ID 2, which the map lacks; the writer adds IDs 1 and 2, so the map
    // has no gap though no fixture uses universe 2.
    withId(rig, "0").universe = 3;
    // A copy of fixture A with its source cleared, so it is added; universe 1 puts it at map ID 0.
    Fixture taken = rig.fixtures.front();
    taken.source = {};
    taken.number = "3";  // taken: the next free ID after the highest, 8
    taken.universe = 1;
    Fixture free = taken;
    free.number = "20";  // free: kept
    rig.fixtures.push_back(taken);
    rig.fixtures.push_back(free);

    const exports::SavedPatch saved = saveIntoWorkspace(original, rig, read);

    // New elements take the file's own CRLF line ends and tab indent; only the ID differs between
    // the two.
    const std::string added = "\r\n\t\t<Fixture>\r\n\t\t\t<Manufacturer>Generic</Manufacturer>\r\n\t\t\t<Model>Generic</Model>\r\n"
                              "\t\t\t<Mode></Mode>\r\n\t\t\t<ID>ID</ID>\r\n\t\t\t<Name>A</Name>\r\n\t\t\t<Universe>0</Universe>\r\n"
                              "\t\t\t<Address>0</Address>\r\n\t\t\t<Channels>4</Channels>\r\n\t\t</Fixture>";
    // New fixtures follow the last existing Fixture, before the group; the removed fixture's head
    // and scene value are gone and every other line stays byte for byte.
    const std::string expected
        = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!DOCTYPE Workspace>\r\n<Workspace xmlns=\"http://www.qlcplus.org/Workspace\">\r\n"
          "\t<Engine>\r\n\t\t<InputOutputMap>\r\n\t\t\t<Universe Name=\"Main\" ID=\"0\"/>"
          "\r\n\t\t\t<Universe Name=\"Universe 2\" ID=\"1\"/>\r\n\t\t\t<Universe Name=\"Universe 3\" ID=\"2\"/>"
          "\r\n\t\t</InputOutputMap>\r\n"
          "\t\t<Fixture><ID>0</ID><Name>A</Name><Universe>2</Universe><Address>0</Address><Channels>4</Channels></Fixture>\r\n"
          "\t\t<Fixture><ID>3</ID><Name>C</Name><Universe>0</Universe><Address>8</Address><Channels>4</Channels></Fixture>"
        + edited(added, "ID</ID>", "8</ID>") + edited(added, "ID</ID>", "20</ID>")
        + "\r\n\t\t<FixtureGroup ID=\"0\">\r\n\t\t\t<Name>Row</Name>\r\n"
          "\t\t\t<Head X=\"1\" Y=\"0\" Fixture=\"3\">0</Head>\r\n\t\t</FixtureGroup>\r\n"
          "\t\t<Function ID=\"1\" Type=\"Scene\" Name=\"Look\">\r\n"
          "\t\t\t<Value Fixture=\"3\" Channel=\"0\">255</Value>\r\n\t\t</Function>\r\n\t</Engine>\r\n</Workspace>\r\n";
    EXPECT_EQ(saved.bytes, expected);
    // The last reference is the added fixture's ID, 20 as asked, at break 0.
    EXPECT_EQ(saved.refs.back(), (rig::SourceRef{"20", 0}));
    // The removal comes first, then its group and scene entries, then the map's additions in
    // universe order.
    EXPECT_EQ(saved.report.notes,
        (std::vector<std::string>{"fixture 7 \"B\" removed", "fixture group \"Row\": head 0 of fixture 7 removed",
            "Scene \"Look\": the values of fixture 7 removed", "universe 2 added to the input/output map",
            "universe 3 added to the input/output map"}));
}

TEST(QlcWorkspaceWriter, writesTheLibrarysDefinitionWhereItKnowsOne)
{
    rig::Rig rig;
    Fixture spot;
    spot.number = "1";
    spot.name = "Spot <1>";
    spot.type = "MAC 250";
    spot.mode = "Mode 4";
    spot.universe = 2;
    spot.address = 500;
    // 500 + 16 − 1 = 515, past the universe's 512 channels.
    spot.footprint = 16;  // runs past 512
    rig.fixtures = {spot};
    // A lookup that knows one type and gives nothing for any other.
    const auto library = [](const Fixture& fixture) -> std::optional<exports::Definition> {
        if (fixture.type == "MAC 250")
            return exports::Definition{"Martin", "MAC 250 Krypton", "Mode 4"};
        return std::nullopt;
    };
    const exports::SavedPatch saved = exports::newWorkspace(rig, library);
    // The lookup's maker, model and mode are written; the name is escaped as &lt; and &gt;;
    // universe 2 and address 500 become 1 and 499.
    EXPECT_NE(saved.bytes.find("  <Fixture>\n   <Manufacturer>Martin</Manufacturer>\n   <Model>MAC 250 Krypton</Model>\n"
                               "   <Mode>Mode 4</Mode>\n   <ID>1</ID>\n   <Name>Spot &lt;1&gt;</Name>\n"
                               "   <Universe>1</Universe>\n   <Address>499</Address>\n   <Channels>16</Channels>\n"
                               "  </Fixture>\n"),
        std::string::npos)
        << saved.bytes;
    // The map lists universe 1 as well, though no fixture uses it.
    EXPECT_NE(saved.bytes.find("<Universe Name=\"Universe 1\" ID=\"0\"/>\n   <Universe Name=\"Universe 2\" ID=\"1\"/>\n"),
        std::string::npos);
    EXPECT_EQ(saved.report.notes,
        std::vector<std::string>{"fixture 1 \"Spot <1>\": its channels run past 512; QLC+ moves it to address 1"});
}

}  // namespace
