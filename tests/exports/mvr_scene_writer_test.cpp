/*
 * Checks saveIntoScene, which writes a changed rig back into a scene description's text, and
 * withZipEntry, which swaps one entry of an archive. Each test reads kScene with readMvrBytes,
 * finds rows by uuid and DMX break, edits them, and saves against the source references taken at
 * read time, so rows missing from the rig count as removed. The result is compared byte for byte
 * with kScene changed by plain string edits, and checked once more through a QDomDocument.
 */
#include "exports/mvr_scene_writer.h"

#include "formats/zip_archive.h"
#include "formats/zip_writer.h"
#include "imports/mvr_scene.h"
#include "support/rig_fixture.h"
#include "support/zip_writer.h"

#include <QDomDocument>

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace {

using rig::Fixture;

// A spot patched on two DMX breaks (one absolute, one "universe.address"), a
// multipatch partner, a par hung on a truss in a group, a fixture to remove,
// an unpatched one, and comments and geometry that must stay as they are.
constexpr const char* kScene = R"(<?xml version="1.0" encoding="UTF-8" standalone="no" ?>
<GeneralSceneDescription verMajor="1" verMinor="6" provider="hand" providerVersion="1">
 <!-- written by hand -->
 <Scene>
  <Layers>
   <Layer uuid="L-1" name="Lights">
    <ChildList>
     <Fixture uuid="F-1" name="Spot">
      <Matrix>{1,0,0}{0,1,0}{0,0,1}{0,0,5000}</Matrix>
      <GDTFSpec>Maker@Spot</GDTFSpec>
      <GDTFMode>Two breaks</GDTFMode>
      <FixtureID>101</FixtureID>
      <Addresses>
       <Address break="0">1025</Address>
       <Address break="1">3.1</Address>
      </Addresses>
     </Fixture>
     <Fixture uuid="F-2" name="Spot twin" multipatch="F-1">
      <GDTFSpec>Maker@Spot</GDTFSpec>
      <GDTFMode>Two breaks</GDTFMode>
      <FixtureID>101</FixtureID>
      <Addresses><Address break="0">2049</Address></Addresses>
     </Fixture>
     <GroupObject uuid="G-1" name="Group">
      <ChildList>
       <Truss uuid="T-1" name="Truss"><ChildList>
        <Fixture uuid="F-3" name="Par &amp; more">
         <GDTFSpec>Maker@Par.gdtf</GDTFSpec>
         <GDTFMode>Dimmer</GDTFMode>
         <FixtureIDNumeric>300</FixtureIDNumeric>
         <Addresses><Address>1.010</Address></Addresses>
        </Fixture>
       </ChildList></Truss>
      </ChildList>
     </GroupObject>
     <Fixture uuid="F-4" name="Gone">
      <GDTFSpec>Maker@Par.gdtf</GDTFSpec>
      <GDTFMode>Dimmer</GDTFMode>
      <FixtureID>4</FixtureID>
      <Addresses><Address break="0">4.1</Address></Addresses>
     </Fixture>
     <Fixture uuid="F-5" name="Spare">
      <GDTFSpec>Maker@Par.gdtf</GDTFSpec>
      <GDTFMode>Dimmer</GDTFMode>
      <Addresses><Address break="0">0</Address></Addresses>
     </Fixture>
    </ChildList>
   </Layer>
  </Layers>
 </Scene>
</GeneralSceneDescription>
)";

// Wraps the given DMXMode elements, inserted unescaped, in a GDTF description of maker "Maker".
std::string gdtf(const std::string& name, const std::string& modes)
{
    return tests::zipArchive({{"description.xml",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><GDTF DataVersion=\"1.2\"><FixtureType Name=\"" + name
            + "\" Manufacturer=\"Maker\"><DMXModes>" + modes + "</DMXModes></FixtureType></GDTF>"}});
}

// The scene with a GDTF file per type (the spot's mode takes 10 channels on
// break 1 and 4 on break 2), geometry stored as it is, and a resource.
std::string sceneArchive()
{
    // A third field of true marks an entry as stored, as the entries table in the last test pairs
    // them.
    return tests::zipArchive({{"GeneralSceneDescription.xml", kScene},
        {"Maker@Spot.gdtf",
            gdtf("Spot", "<DMXMode Name=\"Two breaks\"><DMXChannels><DMXChannel Offset=\"9,10\"/>"
                         "<DMXChannel DMXBreak=\"2\" Offset=\"4\"/></DMXChannels></DMXMode>"),
            true},
        {"Maker@Par.gdtf", gdtf("Par", "<DMXMode Name=\"Dimmer\"><DMXChannels><DMXChannel Offset=\"1\"/></DMXChannels></DMXMode>")},
        {"model.3ds", std::string("\x4D\x4D\x00\x10\xFF\x00", 6) + std::string(300, 'g'), true},
        {"notes/readme.txt", "kept"}});
}

rig::Rig readScene(const std::string& archive)
{
    rig::PatchImport import = rig::readMvrBytes(archive);
    EXPECT_FALSE(import.refusal) << *import.refusal;
    return import.rig;
}

// Matches uuid and break together, since one scene fixture with two breaks reads as two rows;
// throws, so a missing row fails the test instead of returning a reference.
Fixture& row(rig::Rig& rig, const std::string& uuid, int mvrBreak = 0)
{
    for (Fixture& fixture : rig.fixtures) {
        if (fixture.source == rig::SourceRef{uuid, mvrBreak})
            return fixture;
    }
    throw std::runtime_error("no row " + uuid);
}

TEST(MvrSceneWriter, savingAnUnchangedRigKeepsEveryByte)
{
    const rig::Rig rig = readScene(sceneArchive());
    // The spare, at address 0, gives no row.
    ASSERT_EQ(rig.fixtures.size(), 5u);  // two breaks, the twin, the par, the one to remove
    // sourcesOf gives the references the rig was read with; saving against them with nothing
    // changed must return kScene itself and a report of no change.
    const exports::SavedPatch saved = exports::saveIntoScene(kScene, rig, tests::sourcesOf(rig));
    EXPECT_EQ(saved.bytes, kScene);
    EXPECT_TRUE(saved.report.changesNothing());
}

// Each break moves and keeps the way the file wrote it; the twin is renamed
// and keeps its multipatch partner; the par gets a FixtureID; "Gone" is
// unpatched; a new par joins the first layer.
TEST(MvrSceneWriter, savesEachBreakAsTheFileWroteItAndUnpatchesWhatWasRemoved)
{
    rig::Rig rig = readScene(sceneArchive());
    const std::vector<rig::SourceRef> read = tests::sourcesOf(rig);
    row(rig, "F-1", 0).address = 5;  // 1025 was 3/1: now 3/5 = 1029
    // Break 1 was written dotted as "3.1", so its new place is written dotted too: universe 4,
    // address 101 gives "4.101".
    row(rig, "F-1", 1).universe = 4;
    row(rig, "F-1", 1).address = 101;
    row(rig, "F-2").name = "Spot \"twin\"";
    // The par had only FixtureIDNumeric; a number now makes the writer add a FixtureID before it.
    row(rig, "F-3").number = "301";
    std::erase_if(rig.fixtures, [](const Fixture& f) { return f.source.id == "F-4"; });
    // With its source cleared the copy is added: it is written after the last fixture of the first
    // layer's list, not inside the truss where F-3 hangs, at absolute address (2 − 1) × 512 + 7 =
    // 519.
    Fixture added = row(rig, "F-3");
    added.source = {};
    added.name = "New par";
    added.number = "302";
    added.universe = 2;
    added.address = 7;
    rig.fixtures.push_back(added);

    const exports::SavedPatch saved = exports::saveIntoScene(kScene, rig, read);

    std::string expected = kScene;
    const auto replace = [&](const std::string& from, const std::string& to) {
        const std::size_t at = expected.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        expected.replace(at, from.size(), to);
    };
    replace("<Address break=\"0\">1025</Address>", "<Address break=\"0\">1029</Address>");
    replace("<Address break=\"1\">3.1</Address>", "<Address break=\"1\">4.101</Address>");
    // Quotes inside the name attribute are escaped as &quot;.
    replace("name=\"Spot twin\"", "name=\"Spot &quot;twin&quot;\"");
    replace("         <FixtureIDNumeric>300",
        "         <FixtureID>301</FixtureID>\n         <FixtureIDNumeric>300");
    // A removed fixture's break is written as 0 in place of the dotted 4.1.
    replace("<Address break=\"0\">4.1</Address>", "<Address break=\"0\">0</Address>");
    // The new fixture's uuid is new: it is checked, then put in place of the expectation's.
    const std::regex uuid("<Fixture uuid=\"([0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12})\" name=\"New par\">");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(saved.bytes, match, uuid)) << saved.bytes;
    // 11 is the length of "</Fixture>\n", so the new fixture goes right after the spare's closing
    // line.
    const std::size_t afterSpare = expected.find("</Fixture>\n", expected.find("uuid=\"F-5\"")) + 11;
    // A new fixture also gets FixtureIDNumeric equal to its number and UnitNumber 0.
    expected.insert(afterSpare, "     <Fixture uuid=\"" + match[1].str()
            + "\" name=\"New par\">\n      <GDTFSpec>Maker@Par.gdtf</GDTFSpec>\n      <GDTFMode>Dimmer</GDTFMode>\n"
              "      <FixtureID>302</FixtureID>\n      <FixtureIDNumeric>302</FixtureIDNumeric>\n"
              "      <UnitNumber>0</UnitNumber>\n      <Addresses>\n       <Address break=\"0\">519</Address>\n"
              "      </Addresses>\n     </Fixture>\n");
    EXPECT_EQ(saved.bytes, expected);
    // Both breaks of F-1 moved but count once; renamed counts the twin's new name and the par's
    // new number.
    EXPECT_EQ(saved.report.moved, 1);
    EXPECT_EQ(saved.report.renamed, 2);
    EXPECT_EQ(saved.report.removed, 1);
    EXPECT_EQ(saved.report.added, 1);
    EXPECT_EQ(saved.report.notes, std::vector<std::string>{"fixture \"Gone\" (F-4) unpatched; the scene keeps it"});
    // The last reference tells the caller the new fixture's uuid, at break 0.
    EXPECT_EQ(saved.refs.back(), (rig::SourceRef{match[1].str(), 0}));

    // An independent reading of the scene: the DOM, by the format's rules.
    QDomDocument dom;
    ASSERT_TRUE(dom.setContent(QByteArray::fromStdString(saved.bytes)));
    const QDomNodeList fixtures = dom.elementsByTagName("Fixture");
    // The five fixtures of kScene plus the new one: "Gone" is still there.
    ASSERT_EQ(fixtures.size(), 6);
    const QDomElement twin = fixtures.at(1).toElement();
    EXPECT_EQ(twin.attribute("name"), "Spot \"twin\"");
    EXPECT_EQ(twin.attribute("multipatch"), "F-1");
    const QDomNodeList spotAddresses = fixtures.at(0).toElement().elementsByTagName("Address");
    // (3 − 1) × 512 + 5 = 1029, the break's new absolute address.
    EXPECT_EQ(spotAddresses.at(0).toElement().text().toInt(), (3 - 1) * 512 + 5);
    EXPECT_EQ(spotAddresses.at(1).toElement().text(), "4.101");
}

TEST(MvrSceneWriter, aBreakRemovedFromTheRigIsUnpatchedAndTheOtherKept)
{
    rig::Rig rig = readScene(sceneArchive());
    const std::vector<rig::SourceRef> read = tests::sourcesOf(rig);
    // Only break 1 of F-1 leaves the rig; break 0 stays as it was.
    std::erase_if(rig.fixtures, [](const Fixture& f) { return f.source == rig::SourceRef{"F-1", 1}; });
    const exports::SavedPatch saved = exports::saveIntoScene(kScene, rig, read);
    std::string expected = kScene;
    const std::string was = "<Address break=\"1\">3.1<";
    expected.replace(expected.find(was), was.size(), "<Address break=\"1\">0<");
    EXPECT_EQ(saved.bytes, expected);
    // The attribute counts breaks from 0 but the note from 1, so break="1" is named DMX break 2.
    EXPECT_EQ(saved.report.notes, std::vector<std::string>{"fixture \"Spot\" (F-1): DMX break 2 unpatched"});
}

TEST(MvrSceneWriter, replacingTheSceneDescriptionKeepsEveryOtherEntry)
{
    const std::string archive = sceneArchive();
    // Replacing one entry must leave every other entry readable with the same contents.
    const std::string replaced = formats::withZipEntry(archive, "GeneralSceneDescription.xml", "<new/>");
    formats::UnpackBudget budget;
    formats::ZipArchive before = formats::ZipArchive::openBytes(archive, "before", budget);
    formats::ZipArchive after = formats::ZipArchive::openBytes(replaced, "after", budget);
    EXPECT_EQ(after.read("GeneralSceneDescription.xml"), "<new/>");
    const struct {
        const char* name;
        bool stored;
    } entries[] = {{"Maker@Spot.gdtf", true}, {"Maker@Par.gdtf", false}, {"model.3ds", true}, {"notes/readme.txt", false}};
    for (const auto& entry : entries) {
        SCOPED_TRACE(entry.name);
        const std::string bytes = before.read(entry.name);
        EXPECT_EQ(after.read(entry.name), bytes);
        // A stored entry's bytes stand in the new archive as they are.
        if (entry.stored) {
            EXPECT_NE(replaced.find(bytes), std::string::npos);
        }
    }
}

}  // namespace
