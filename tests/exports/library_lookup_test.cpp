/*
 * Checks how a library lookup decides what a new QLC+ workspace, a new MVR scene and a scene saved
 * back say about each fixture: which definition it is written under, which GDTF files enter the
 * archive, and which notes the report carries. The fixture class fills a temporary user folder
 * with a spot as both a .qxf and a GDTF file and a wash as a GDTF file alone, joins it with the
 * package's data folder in one library, and patches four fixtures. Each test saves the rig,
 * compares the notes word for word, and reads the bytes back with the project's importers or a
 * QDomDocument.
 */
#include "exports/library_lookup.h"

#include "exports/save_back.h"
#include "formats/zip_archive.h"
#include "imports/mvr_scene.h"
#include "imports/patch_file.h"
#include "imports/qlc_workspace.h"
#include "support/rig_fixture.h"
#include "support/temp_dir.h"
#include "support/zip_writer.h"

#include <QDomDocument>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSystem = FIXTURES_DATA_DIR "/system";  // Acme Par 3 (mode "RGB") among others

// Builds a GDTF archive whose only entry is description.xml, with one mode of two channels: one at
// offset 1 and one spanning offsets 2 and 3. The tests below read such a mode back as a footprint
// of 3. The maker, name and mode go into the XML unescaped, so callers pass plain text.
std::string gdtfFile(const std::string& maker, const std::string& name, const std::string& mode)
{
    return tests::zipArchive({{"description.xml",
        "<GDTF DataVersion=\"1.2\"><FixtureType Name=\"" + name + "\" Manufacturer=\"" + maker
            + "\"><DMXModes><DMXMode Name=\"" + mode
            + "\"><DMXChannels><DMXChannel Offset=\"1\"/><DMXChannel Offset=\"2,3\"/></DMXChannels></DMXMode>"
              "</DMXModes></FixtureType></GDTF>"}});
}

// Same maker and model as the GDTF spot, with one three-channel mode "Mode 1", so both files
// describe one fixture type.
constexpr const char* kSpotQxf = R"(<?xml version="1.0" encoding="UTF-8"?>
<FixtureDefinition xmlns="http://www.qlcplus.org/FixtureDefinition">
 <Manufacturer>Maker</Manufacturer>
 <Model>Spot</Model>
 <Type>Moving Head</Type>
 <Channel Name="Dimmer" Preset="IntensityDimmer"/>
 <Channel Name="Pan" Preset="PositionPan"/>
 <Channel Name="Pan fine" Preset="PositionPanFine"/>
 <Mode Name="Mode 1">
  <Channel Number="0">Dimmer</Channel>
  <Channel Number="1">Pan</Channel>
  <Channel Number="2">Pan fine</Channel>
 </Mode>
</FixtureDefinition>
)";

// The user's folder holds a spot as a QLC+ definition and as a GDTF file, and
// a wash as a GDTF file only; the package's folder holds the Acme par.
class LibraryLookup : public ::testing::Test {
protected:
    void SetUp() override
    {
        tests::writeFile(user_.path() / "Maker@Spot.gdtf", gdtfFile("Maker", "Spot", "Mode 1"));
        tests::writeFile(user_.path() / "spot.qxf", kSpotQxf);
        tests::writeFile(user_.path() / "Maker@Wash.gdtf", gdtfFile("Maker", "Wash", "Standard Mode"));
        // The last three values of each row are universe, address and footprint; the spot sits at
        // universe 1, address 10 with 3 channels, as the first test reads back. The spot's mode is
        // spelled "mode 1" and the wash's "Standard", neither as its file spells it.
        rig_.fixtures = {
            tests::patchFixture("1", "Par A", "Par 3", "RGB", "", 1, 1, 3),
            tests::patchFixture("2", "Spot A", "Spot", "mode 1", "", 1, 10, 3),
            tests::patchFixture("3", "Wash A", "Wash", "Standard", "", 2, 1, 3),
            tests::patchFixture("4", "Fog", "Hazer 2000", "", "", 2, 20, 2),
        };
        rig_.fixtures[0].maker = "Acme";
        rig_.fixtures[1].maker = "Maker";
        rig_.fixtures[2].maker = "Maker";
    }

    // Declared before library_, which needs it: members are built in declaration order, and
    // library_'s initializer reads user_.path().
    const tests::TempDir user_;
    fixtures::Library library_{kSystem, user_.path()};
    rig::Rig rig_;
};

// Each new Fixture element's Manufacturer, Model and Mode, by an independent reading.
std::vector<std::vector<QString>> workspaceFixtures(const std::string& bytes)
{
    QDomDocument dom;
    // EXPECT rather than ASSERT, because gtest's fatal assertions only work in functions returning
    // void.
    EXPECT_TRUE(dom.setContent(QByteArray::fromStdString(bytes)));
    std::vector<std::vector<QString>> out;
    // elementsByTagName walks the whole document in order, so fixtures come out as the writer
    // wrote them; a missing child element gives an empty QString.
    const QDomNodeList fixtures = dom.elementsByTagName("Fixture");
    for (int i = 0; i < fixtures.size(); ++i) {
        const QDomElement fixture = fixtures.at(i).toElement();
        out.push_back({fixture.firstChildElement("Manufacturer").text(), fixture.firstChildElement("Model").text(),
            fixture.firstChildElement("Mode").text()});
    }
    return out;
}

TEST_F(LibraryLookup, aWorkspaceNamesOnlyTheQlcDefinitionsTheLibraryHolds)
{
    rig_.fixtures.push_back(tests::patchFixture("5", "Beam", "Beam 7", "", "", 2, 30, 7));
    rig_.fixtures.back().maker = "Acme";
    const exports::SavedPatch saved = exports::newWorkspace(rig_, exports::libraryLookup(library_));
    // The spot's GDTF file is found first, but its .qxf of the same mode is
    // what QLC+ knows; the wash has a GDTF file alone; the beam has two modes
    // and names neither.
    EXPECT_EQ(workspaceFixtures(saved.bytes), (std::vector<std::vector<QString>>{{"Acme", "Par 3", "RGB"},
                                                  {"Maker", "Spot", "Mode 1"}, {"Generic", "Generic", "Standard"},
                                                  {"Generic", "Generic", ""}, {"Generic", "Generic", ""}}));
    // Only fixtures written as a generic dimmer get a note, in rig order; the par and the spot add
    // none. The wash's note says no QLC+ definition: its GDTF file alone does not count for a
    // workspace.
    EXPECT_EQ(saved.report.notes,
        (std::vector<std::string>{
            "fixture 3 \"Wash A\": written as a generic dimmer (no QLC+ definition of Maker Wash)",
            "fixture 4 \"Fog\": written as a generic dimmer (no definition of \"Hazer 2000\")",
            "fixture 5 \"Beam\": written as a generic dimmer (Acme Beam 7: no mode given: it has Standard, "
            "Extended Mode)"}));
    // QLC+'s own reading of the file keeps each fixture's place and footprint.
    const rig::PatchImport back = rig::readQlcWorkspace(saved.bytes);
    // The writer stores universe and address counted from 0 and the reader adds 1 back, so the
    // spot's universe 1 and address 10 survive the round trip unchanged.
    ASSERT_EQ(back.rig.fixtures.size(), 5u);
    EXPECT_EQ(back.rig.fixtures[1].universe, 1);
    EXPECT_EQ(back.rig.fixtures[1].address, 10);
    EXPECT_EQ(back.rig.fixtures[1].footprint, 3);
}

TEST_F(LibraryLookup, aSceneIncludesTheLibrarysGdtfFilesAndNamesTheTypesWithout)
{
    // Saved as a scene, a GDTF file is what counts: the spot and the wash get their library files,
    // while the par, for which the library holds a QLC+ definition but no GDTF file, gets a note.
    const exports::SavedPatch saved
        = exports::newPatchFile(rig_, exports::PatchFormat::MvrScene, exports::libraryLookup(library_));
    formats::UnpackBudget budget;
    formats::ZipArchive archive = formats::ZipArchive::openBytes(saved.bytes, "the scene", budget);
    // Each file must sit in the archive under its own name with the user folder's exact bytes.
    for (const char* name : {"Maker@Spot.gdtf", "Maker@Wash.gdtf"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(archive.contains(name));
        EXPECT_EQ(archive.read(name), tests::readFile(user_.path() / name));
    }
    // One note per type with its fixture count; here "Hazer 2000" comes before "Par 3", the
    // reverse of their order in the rig.
    EXPECT_EQ(saved.report.notes,
        (std::vector<std::string>{"type \"Hazer 2000\" (1 fixture): no GDTF file, the rig was not read from an MVR "
                                  "scene and the fixture library holds none; its type is written in place of the file's name",
            "type \"Par 3\" (1 fixture): no GDTF file, the rig was not read from an MVR scene and the fixture library "
            "holds none; its type is written in place of the file's name"}));

    // The scene read again: the GDTF files give the spot and the wash their
    // footprints, under the files' own names of their modes.
    const rig::PatchImport back = rig::readMvrBytes(saved.bytes);
    // gtest builds the streamed message only when the assertion fails, so refusal is dereferenced
    // only when it holds a value.
    ASSERT_FALSE(back.refusal) << *back.refusal;
    ASSERT_EQ(back.rig.fixtures.size(), 4u);
    EXPECT_EQ(back.rig.fixtures[1].mode, "Mode 1");
    EXPECT_EQ(back.rig.fixtures[1].footprint, 3);
    EXPECT_EQ(back.rig.fixtures[2].mode, "Standard Mode");
    EXPECT_EQ(back.rig.fixtures[2].footprint, 3);
    // The fog's type had no GDTF file in the scene, so its footprint reads back as unknown rather
    // than the 2 it was patched with.
    EXPECT_EQ(back.rig.fixtures[3].footprint, std::nullopt);
}

TEST_F(LibraryLookup, aLibraryFileThatCannotBeReadIsNamedAndTheFixtureKeepsItsType)
{
    const fs::path gone = user_.path() / "gone.gdtf";
    // Gives every fixture the same definition, pointing at a file that does not exist.
    const auto lookup = [&](const rig::Fixture&) -> std::optional<exports::Definition> {
        return exports::Definition{.maker = "Maker", .model = "Gone", .mode = "Mode 1", .qlc = false, .gdtfFile = gone};
    };
    // Keeps only the par and the spot, so two fixtures of different types share the missing file.
    rig_.fixtures.resize(2);
    const exports::SavedPatch saved = exports::newPatchFile(rig_, exports::PatchFormat::MvrScene, lookup);
    ASSERT_EQ(saved.report.notes.size(), 3u);
    // One note for the file, though both fixtures asked for it.
    EXPECT_EQ(saved.report.notes[0], gone.string() + ": cannot be included: No such file or directory");
    // With the file unusable, each fixture falls back to its own type, so the notes name "Par 3"
    // and "Spot", not the definition's "Gone".
    EXPECT_TRUE(saved.report.notes[1].starts_with("type \"Par 3\" (1 fixture): no GDTF file")) << saved.report.notes[1];
    EXPECT_TRUE(saved.report.notes[2].starts_with("type \"Spot\" (1 fixture): no GDTF file")) << saved.report.notes[2];
}

// Saved back into a scene: the wash added in the rig brings the library's
// GDTF file into the archive; the spot added takes the scene's own file,
// though the library has one of that name too.
TEST_F(LibraryLookup, aFixtureSavedBackIntoASceneBringsTheLibrarysGdtfFile)
{
    const std::string scenesSpot = gdtfFile("MAKER", "Spot", "Mode 1");  // not the library's bytes
    const fs::path path = user_.path() / ".." / "scene.mvr";
    const std::string sceneArchive = tests::zipArchive({{"GeneralSceneDescription.xml",
                                         "<GeneralSceneDescription verMajor=\"1\" verMinor=\"6\"><Scene><Layers>"
                                         "<Layer uuid=\"L\"><ChildList><Fixture uuid=\"F1\" name=\"Spot 1\">"
                                         "<GDTFSpec>Maker@Spot</GDTFSpec><GDTFMode>Mode 1</GDTFMode><FixtureID>1</FixtureID>"
                                         "<Addresses><Address break=\"0\">1</Address></Addresses></Fixture>"
                                         "</ChildList></Layer></Layers></Scene></GeneralSceneDescription>"},
        {"Maker@Spot.gdtf", scenesSpot, true}});
    tests::writeFile(path, sceneArchive);
    // commitSaveBack below is given no path, yet the file at this path changes, so what is read
    // here carries where to save back.
    rig::PatchImport read = rig::readPatchFile(path);
    ASSERT_FALSE(read.refusal) << *read.refusal;
    rig::Fixture spot = read.rig.fixtures.at(0);
    // An empty source makes the copy a new fixture rather than a second reference to F1.
    spot.source = {};
    spot.number = "2";
    spot.address = 10;
    read.rig.fixtures.push_back(spot);
    read.rig.fixtures.push_back(rig_.fixtures[2]);  // the wash, from nowhere in the scene

    const exports::SaveBackPlan plan = exports::planSaveBack(read.rig, exports::libraryLookup(library_));
    exports::commitSaveBack(plan, read.rig);
    EXPECT_EQ(plan.report.notes, std::vector<std::string>{"Maker@Wash.gdtf added to the archive from the fixture library"});

    const std::string saved = tests::readFile(path);
    formats::UnpackBudget budget;
    formats::ZipArchive archive = formats::ZipArchive::openBytes(saved, "the scene", budget);
    EXPECT_EQ(archive.read("Maker@Spot.gdtf"), scenesSpot);
    EXPECT_EQ(archive.read("Maker@Wash.gdtf"), tests::readFile(user_.path() / "Maker@Wash.gdtf"));
    const rig::PatchImport back = rig::readMvrBytes(saved);
    ASSERT_EQ(back.rig.fixtures.size(), 3u);
    EXPECT_EQ(back.rig.fixtures[1].footprint, 3);
    EXPECT_EQ(back.rig.fixtures[2].name, "Wash A");
    EXPECT_EQ(back.rig.fixtures[2].mode, "Standard Mode");
    EXPECT_EQ(back.rig.fixtures[2].footprint, 3);
}

// A fixture added to a rig read from a scene takes the GDTF file of the
// scene's fixtures of its type before the library's.
TEST(SceneGdtfFiles, aFixtureAddedToASceneRigTakesTheFileOfItsType)
{
    const tests::TempDir dir;
    const std::string spot = gdtfFile("Maker", "Spot", "Mode 1");
    tests::writeFile(dir.path() / "scene.mvr",
        tests::zipArchive({{"GeneralSceneDescription.xml",
                               "<GeneralSceneDescription verMajor=\"1\" verMinor=\"6\"><Scene><Layers><Layer uuid=\"L\">"
                               "<ChildList><Fixture uuid=\"F1\" name=\"Spot 1\"><GDTFSpec>Maker@Spot</GDTFSpec>"
                               "<GDTFMode>Mode 1</GDTFMode><FixtureID>1</FixtureID><Addresses>"
                               "<Address break=\"0\">1</Address></Addresses></Fixture></ChildList></Layer></Layers>"
                               "</Scene></GeneralSceneDescription>"},
            {"Maker@Spot.gdtf", spot}}));
    rig::PatchImport read = rig::readPatchFile(dir.path() / "scene.mvr");
    ASSERT_FALSE(read.refusal) << *read.refusal;
    ASSERT_EQ(read.rig.fixtures.size(), 1u);
    rig::Fixture added = read.rig.fixtures[0];
    // Clearing source marks the copy as added; its type and mode still match the scene's spot,
    // whose file it then shares.
    added.source = {};
    added.name = "Spot 2";
    added.number = "2";
    added.address = 4;
    read.rig.fixtures.push_back(added);

    // Records any call, so the test can show the lookup is never consulted when the scene already
    // holds a file for the type.
    bool askedTheLibrary = false;
    const auto library = [&](const rig::Fixture&) -> std::optional<exports::Definition> {
        askedTheLibrary = true;
        return std::nullopt;
    };
    const exports::SavedPatch saved = exports::newPatchFile(read.rig, exports::PatchFormat::MvrScene, library);
    EXPECT_FALSE(askedTheLibrary);
    EXPECT_TRUE(saved.report.notes.empty());
    const rig::PatchImport back = rig::readMvrBytes(saved.bytes);
    ASSERT_EQ(back.rig.fixtures.size(), 2u);
    EXPECT_EQ(back.rig.fixtures[1].name, "Spot 2");
    EXPECT_EQ(back.rig.fixtures[1].address, 4);
    EXPECT_EQ(back.rig.fixtures[1].footprint, 3);
}

}  // namespace
