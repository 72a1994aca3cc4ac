/*
 * Reads one sample file of each import format, saves the rig into a new QLC+ workspace and a new
 * MVR scene, and reads each of those back, comparing the fields a patch carries. fieldsOf turns a
 * rig into a list of tuples, so one EXPECT_EQ compares whole rigs. sources gives each format's
 * bytes together with what that format's round trip is expected to change. The workspace gives the
 * fixtures new numbers, so the test puts those into the expected fields before comparing. A scene
 * keeps footprints only when the rig came with a GDTF file, and otherwise the save report must say
 * so.
 */
#include "exports/save_back.h"

#include "imports/patch_file.h"
#include "support/temp_dir.h"
#include "support/zip_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace {

// The fields a patch carries through every format.
using Fields = std::tuple<std::string, std::string, std::string, int, int, std::optional<int>, std::string>;

// Each fixture becomes one tuple, in rig order. When withFootprint is false, every footprint is
// blanked to nullopt, so two rigs compare equal whatever their footprints are.
std::vector<Fields> fieldsOf(const rig::Rig& rig, bool withFootprint = true)
{
    std::vector<Fields> fields;
    for (const rig::Fixture& f : rig.fixtures)
        fields.emplace_back(f.number, f.name, f.type, f.universe, f.address,
            withFootprint ? f.footprint : std::nullopt, f.mode);
    return fields;
}

// Builds a GDTF archive that holds only description.xml, with one fixture type, one DMX mode and
// the given channel elements. The name and mode are pasted in unescaped, so they must not hold
// markup.
std::string gdtf(const std::string& name, const std::string& mode, const std::string& channels)
{
    return tests::zipArchive({{"description.xml", "<GDTF DataVersion=\"1.2\"><FixtureType Name=\"" + name
                                                       + "\"><DMXModes><DMXMode Name=\"" + mode + "\"><DMXChannels>"
                                                       + channels + "</DMXChannels></DMXMode></DMXModes></FixtureType></GDTF>"}});
}

// One import format's sample bytes, the file name it is written under, and what its round trips
// are expected to give.
struct Source {
    const char* name;
    const char* file;
    std::string bytes;
    bool footprintTravelsIntoMvr;  // only with the GDTF file of a scene
    // The fixture numbers a workspace gives back: its IDs are unique, so a
    // scene fixture's second DMX break takes the next free one.
    std::vector<std::string> workspaceIds;
};

// The samples test escaping and edges: a CSV name with doubled quotes and an ampersand, an address
// of 512, an XML-escaped ampersand, and a scene fixture with two DMX breaks. Its GDTF puts
// channels at offset 1 of break 1 and offset 24 of break 2, and it reads as two fixtures, numbered
// 9 and 10 by the workspace.
std::vector<Source> sources()
{
    return {
        {"rig file", "show.csv",
            "Fixture,Name,Type,Universe,Address,Channels,Mode\r\n101,\"Spot \"\"A\"\" & B\",Spot 700,1,1,18,Standard\r\n"
            "102,Wash <2>,Wash,2,512,1,Dim\r\n",
            false, {"101", "102"}},
        {"console CSV", "patch.csv",
            "type,fid,cid,isMultipatch,stage,universe,address,universeAddress,fixtureName,fixtureType,fixtureMode\n"
            "Fixture,1,-,false,Stage,1,1,1.1,Spot,Spot 700,Basic\n"
            "Fixture,2,-,false,Stage,3,500,3.500,Wash \"x\",Wash,Standard\n",
            false, {"1", "2"}},
        {"Vectorworks", "plot.xml",
            "<?xml version=\"1.0\"?><SLData><InstrumentData>"
            "<UID_1><UID>1</UID><Channel>7</Channel><Purpose>Key</Purpose><Inst_Type>Source Four</Inst_Type>"
            "<Universe>3</Universe><DMX_Address>20</DMX_Address><Num_Channels>1</Num_Channels>"
            "<Fixture_Mode>Dimmer</Fixture_Mode></UID_1></InstrumentData></SLData>",
            false, {"7"}},
        {"QLC+", "show.qxw",
            "<!DOCTYPE Workspace><Workspace xmlns=\"http://www.qlcplus.org/Workspace\"><Engine>"
            "<Fixture><Manufacturer>Maker</Manufacturer><Model>Sharpy</Model><Mode>Vector</Mode><ID>4</ID>"
            "<Name>Sharpy &amp; Co</Name><Universe>1</Universe><Address>10</Address><Channels>20</Channels></Fixture>"
            "</Engine></Workspace>",
            false, {"4"}},
        {"MVR", "scene.mvr",
            tests::zipArchive({{"GeneralSceneDescription.xml",
                                   "<GeneralSceneDescription verMajor=\"1\" verMinor=\"6\"><Scene><Layers><Layer uuid=\"L\">"
                                   "<ChildList><Fixture uuid=\"F1\" name=\"Bar\"><GDTFSpec>Maker@Bar</GDTFSpec>"
                                   "<GDTFMode>Pixels</GDTFMode><FixtureID>9</FixtureID><Addresses>"
                                   "<Address break=\"0\">1.1</Address><Address break=\"1\">2.1</Address></Addresses>"
                                   "</Fixture></ChildList></Layer></Layers></Scene></GeneralSceneDescription>"},
                {"Maker@Bar.gdtf", gdtf("Pixel Bar", "Pixels",
                                       "<DMXChannel Offset=\"1\"/><DMXChannel DMXBreak=\"2\" Offset=\"24\"/>")}}),
            true, {"9", "10"}},
    };
}

// The library of this test knows every type: the workspace then carries the
// type as its model.
std::optional<exports::Definition> knowsAll(const rig::Fixture& fixture)
{
    // Every fixture gets a definition, with maker "Maker", its type as the model and its own mode,
    // so the workspace save never lacks one.
    return exports::Definition{.maker = "Maker", .model = fixture.type, .mode = fixture.mode};
}

TEST(RoundTrip, everyImportFormatThroughANewWorkspaceAndSceneReadsBackTheSame)
{
    // A single folder serves every source, so out.qxw and out.mvr are written over on each pass.
    const tests::TempDir dir;
    for (const Source& source : sources()) {
        SCOPED_TRACE(source.name);
        const std::filesystem::path path = dir.path() / source.file;
        tests::writeFile(path, source.bytes);
        const rig::PatchImport read = rig::readPatchFile(path);
        // The streamed *read.refusal is only evaluated when the assertion fails, that is, when a
        // refusal is set.
        ASSERT_FALSE(read.refusal) << *read.refusal;
        ASSERT_FALSE(read.rig.fixtures.empty());

        const std::filesystem::path workspace = dir.path() / "out.qxw";
        exports::exportRig(workspace, read.rig, exports::PatchFormat::QlcWorkspace, knowsAll);
        const rig::PatchImport fromWorkspace = rig::readPatchFile(workspace);
        EXPECT_EQ(fromWorkspace.format, "QLC+ workspace");
        // The expected workspace fields are the imported ones with the fixture number replaced in
        // order. For example, the MVR rig's two fixtures expect numbers "9" and "10".
        std::vector<Fields> renumbered = fieldsOf(read.rig);
        ASSERT_EQ(renumbered.size(), source.workspaceIds.size());
        for (std::size_t i = 0; i < renumbered.size(); ++i)
            std::get<0>(renumbered[i]) = source.workspaceIds[i];
        EXPECT_EQ(fieldsOf(fromWorkspace.rig), renumbered);

        const std::filesystem::path scene = dir.path() / "out.mvr";
        // The scene save takes no definition lookup; its report notes are checked below.
        const exports::SaveReport report = exports::exportRig(scene, read.rig, exports::PatchFormat::MvrScene);
        const rig::PatchImport fromScene = rig::readPatchFile(scene);
        EXPECT_EQ(fromScene.format, "MVR scene");
        // Without a GDTF file a scene holds no footprint: the report names the type and why.
        EXPECT_EQ(fieldsOf(fromScene.rig, source.footprintTravelsIntoMvr),
            fieldsOf(read.rig, source.footprintTravelsIntoMvr));
        // Notes must be empty exactly when the footprint travels, which among these sources holds
        // only for the MVR sample.
        EXPECT_EQ(report.notes.empty(), source.footprintTravelsIntoMvr);
        if (!source.footprintTravelsIntoMvr) {
            // This guards front() against an empty notes vector.
            ASSERT_FALSE(report.notes.empty());
            EXPECT_TRUE(report.notes.front().ends_with(
                ": no GDTF file, the rig was not read from an MVR scene; its type is written in place of the file's name"))
                << report.notes.front();
        }
    }
}

}  // namespace
