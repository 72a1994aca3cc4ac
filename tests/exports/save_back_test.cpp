#include "exports/save_back.h"

#include "imports/patch_file.h"
#include "support/child_process.h"
#include "support/temp_dir.h"
#include "support/zip_writer.h"

#include <QDomDocument>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <zip.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr const char* kWorkspace = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE Workspace>\n"
                                   "<Workspace xmlns=\"http://www.qlcplus.org/Workspace\">\n <Engine>\n"
                                   "  <Fixture>\n   <ID>0</ID>\n   <Name>Par</Name>\n   <Universe>0</Universe>\n"
                                   "   <Address>0</Address>\n   <Channels>3</Channels>\n  </Fixture>\n </Engine>\n"
                                   "</Workspace>\n";

rig::Rig readRig(const std::filesystem::path& path)
{
    rig::PatchImport import = rig::readPatchFile(path);
    EXPECT_FALSE(import.refusal) << *import.refusal;
    return import.rig;
}

// Saved twice: the fixture added the first time has its ID from then on, so
// the second save adds nothing and leaves the file as it is.
TEST(SaveBack, aSavedRigIsTheFilesRigFromThenOn)
{
    const tests::TempDir dir;
    const std::filesystem::path path = dir.path() / "show.qxw";
    tests::writeFile(path, kWorkspace);
    rig::Rig rig = readRig(path);
    ASSERT_TRUE(exports::canSaveBack(rig));
    rig.fixtures[0].address = 10;
    rig.fixtures.push_back(rig.fixtures[0]);
    rig.fixtures[1].source = {};
    rig.fixtures[1].number = "";
    rig.fixtures[1].name = "Par 2";

    const exports::SaveBackPlan plan = exports::planSaveBack(rig);
    EXPECT_FALSE(plan.changedOnDisk);
    EXPECT_EQ(exports::saveReportText(path, plan.report), "Saved into \"show.qxw\": 1 fixture moved, 1 added.");
    exports::commitSaveBack(plan, rig);
    EXPECT_EQ(tests::readFile(path), plan.bytes);
    EXPECT_EQ(rig.fixtures[1].source, (rig::SourceRef{"1", 0}));

    const exports::SaveBackPlan again = exports::planSaveBack(rig);
    EXPECT_FALSE(again.changedOnDisk);
    EXPECT_TRUE(again.report.changesNothing());
    EXPECT_EQ(again.bytes, plan.bytes);
    EXPECT_EQ(readRig(path).fixtures.size(), 2u);
}

// Another program saved the file after the rig was read: the plan says so,
// and works on the file as it is now, keeping what the other program added.
TEST(SaveBack, aFileChangedOnDiskIsMarkedAndItsNewContentKept)
{
    const tests::TempDir dir;
    const std::filesystem::path path = dir.path() / "show.qxw";
    tests::writeFile(path, kWorkspace);
    rig::Rig rig = readRig(path);
    std::string changed = kWorkspace;
    changed.insert(changed.find(" </Engine>"), "  <Fixture><ID>5</ID><Name>Theirs</Name><Universe>0</Universe>"
                                               "<Address>100</Address></Fixture>\n");
    tests::writeFile(path, changed);
    rig.fixtures[0].name = "Ours";

    const exports::SaveBackPlan plan = exports::planSaveBack(rig);
    EXPECT_TRUE(plan.changedOnDisk);
    std::string expected = changed;
    expected.replace(expected.find("<Name>Par</Name>"), 16, "<Name>Ours</Name>");
    EXPECT_EQ(plan.bytes, expected);

    // Changed again while the user was asked: nothing is written.
    tests::writeFile(path, kWorkspace);
    try {
        exports::commitSaveBack(plan, rig);
        ADD_FAILURE() << "a file changed since the plan was written over";
    } catch (const exports::SaveBackError& error) {
        EXPECT_EQ(error.what(), "Cannot save into \"" + path.string() + "\". It has changed on disk since the rig's "
                                "changes were worked out; nothing was written");
    }
    EXPECT_EQ(tests::readFile(path), kWorkspace);

    std::filesystem::remove(path);
    try {
        exports::planSaveBack(rig);
        ADD_FAILURE() << "a missing file was planned";
    } catch (const exports::SaveBackError& error) {
        EXPECT_EQ(error.what(), "Cannot save into \"" + path.string() + "\". No such file or directory");
    }
}

// As a user who may read the file but not write it, or not write its folder:
// nothing is written, nothing is left beside it, and the message says why.
TEST(SaveBack, aFileThatMayNotBeWrittenIsLeftAsItWas)
{
    const struct {
        const char* name;
        mode_t fileMode, folderMode;
    } cases[] = {{"read-only file", 0444, 0777}, {"read-only folder", 0644, 0555}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const tests::TempDir dir;
        const std::filesystem::path folder = dir.path() / "shows";
        std::filesystem::create_directory(folder);
        const std::filesystem::path path = folder / "show.qxw";
        tests::writeFile(path, kWorkspace);
        ::chmod(dir.path().c_str(), 0755);
        ::chmod(folder.c_str(), row.folderMode);
        ::chmod(path.c_str(), row.fileMode);
        rig::Rig rig = readRig(path);
        rig.fixtures[0].universe = 2;
        const std::string message = tests::runInChild(tests::becomeUnprivileged, [&] {
            try {
                exports::commitSaveBack(exports::planSaveBack(rig), rig);
                return std::string("written");
            } catch (const exports::SaveBackError& error) {
                return std::string(error.what());
            }
        });
        EXPECT_EQ(message, "Cannot save into \"" + path.string() + "\". Permission denied");
        EXPECT_EQ(tests::readFile(path), kWorkspace);
        EXPECT_EQ(tests::entries(folder), std::set<std::string>{"show.qxw"});
    }
}

// Each entry of an archive as libzip reads it: its name, its compressed bytes
// as stored, and its time.
std::vector<std::tuple<std::string, std::string, time_t>> storedEntries(const std::string& archive)
{
    std::vector<std::tuple<std::string, std::string, time_t>> entries;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(archive.data(), archive.size(), 0, &error);
    zip_t* zip = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (!zip) {
        ADD_FAILURE() << zip_error_strerror(&error);
        zip_source_free(source);
        return entries;
    }
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &stat);
        std::string bytes(stat.comp_size, '\0');
        zip_file_t* file = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), ZIP_FL_COMPRESSED);
        EXPECT_EQ(zip_fread(file, bytes.data(), bytes.size()), static_cast<zip_int64_t>(bytes.size()));
        zip_fclose(file);
        entries.emplace_back(stat.name, bytes, stat.mtime);
    }
    zip_discard(zip);
    return entries;
}

// A scene saved back on disk: every entry but the scene description keeps its
// stored bytes, in its place; the description holds the rig, as the
// program's reader and the format's rules read it.
TEST(SaveBack, aSceneSavedBackKeepsEveryOtherEntryAsItWasStored)
{
    const std::string gdtf = tests::zipArchive({{"description.xml",
        "<GDTF DataVersion=\"1.2\"><FixtureType Name=\"Bar\" Manufacturer=\"Maker\"><DMXModes>"
        "<DMXMode Name=\"Pixels\"><DMXChannels><DMXChannel Offset=\"1,2\"/><DMXChannel DMXBreak=\"2\" Offset=\"4\"/>"
        "</DMXChannels></DMXMode></DMXModes></FixtureType></GDTF>"}});
    const std::string scene
        = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GeneralSceneDescription verMajor=\"1\" verMinor=\"6\">\n"
          " <Scene>\n  <Layers>\n   <Layer uuid=\"L\" name=\"Lights\">\n    <ChildList>\n"
          "     <Fixture uuid=\"B1\" name=\"Bar 1\">\n      <GDTFSpec>Maker@Bar.gdtf</GDTFSpec>\n"
          "      <GDTFMode>Pixels</GDTFMode>\n      <FixtureID>1</FixtureID>\n      <Addresses>\n"
          "       <Address break=\"0\">1.1</Address>\n       <Address break=\"1\">2.1</Address>\n      </Addresses>\n"
          "     </Fixture>\n     <Fixture uuid=\"B2\" name=\"Bar 2\">\n      <GDTFSpec>Maker@Bar.gdtf</GDTFSpec>\n"
          "      <GDTFMode>Pixels</GDTFMode>\n      <FixtureID>2</FixtureID>\n      <Addresses>\n"
          "       <Address break=\"0\">11</Address>\n      </Addresses>\n     </Fixture>\n"
          "    </ChildList>\n   </Layer>\n  </Layers>\n </Scene>\n</GeneralSceneDescription>\n";
    const tests::TempDir dir;
    const std::filesystem::path path = dir.path() / "scene.mvr";
    const std::string original = tests::zipArchive({{"Maker@Bar.gdtf", gdtf, true},
        {"GeneralSceneDescription.xml", scene}, {"geometry/bar.3ds", std::string(500, 'g')},
        {"notes.txt", "kept as it was", true}});
    tests::writeFile(path, original);
    rig::Rig rig = readRig(path);
    ASSERT_EQ(rig.fixtures.size(), 3u);  // bar 1 on two breaks, bar 2
    rig.fixtures[1].universe = 5;        // bar 1's second break
    rig.fixtures[1].address = 100;
    rig.fixtures[2].name = "Bar two";
    rig::Fixture added = rig.fixtures[2];
    added.source = {};
    added.number = "3";
    added.name = "Bar 3";
    added.address = 30;
    rig.fixtures.push_back(added);

    const exports::SaveBackPlan plan = exports::planSaveBack(rig);
    EXPECT_EQ(exports::saveReportText(path, plan.report), "Saved into \"scene.mvr\": 1 fixture moved, 1 renamed, 1 added.");
    exports::commitSaveBack(plan, rig);

    auto before = storedEntries(original);
    auto after = storedEntries(tests::readFile(path));
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        SCOPED_TRACE(std::get<0>(before[i]));
        if (std::get<0>(before[i]) == "GeneralSceneDescription.xml")
            EXPECT_EQ(std::get<0>(after[i]), std::get<0>(before[i]));
        else
            EXPECT_EQ(after[i], before[i]);
    }

    const rig::Rig back = readRig(path);
    ASSERT_EQ(back.fixtures.size(), 4u);
    for (std::size_t i = 0; i < back.fixtures.size(); ++i) {
        SCOPED_TRACE(i);
        const rig::Fixture& a = back.fixtures[i];
        const rig::Fixture& b = rig.fixtures[i];
        EXPECT_EQ(std::tie(a.number, a.name, a.type, a.universe, a.address, a.footprint, a.mode, a.source),
            std::tie(b.number, b.name, b.type, b.universe, b.address, b.footprint, b.mode, b.source));
    }

    // By the format's rules: bar 1's second break is "universe.address" as
    // written; the new fixture takes the bars' GDTF file.
    QDomDocument dom;
    {
        const std::string now = tests::readFile(path);
        zip_error_t error;
        zip_source_t* source = zip_source_buffer_create(now.data(), now.size(), 0, &error);
        zip_t* zip = zip_open_from_source(source, ZIP_RDONLY, &error);
        ASSERT_NE(zip, nullptr);
        zip_stat_t stat;
        zip_stat(zip, "GeneralSceneDescription.xml", 0, &stat);
        QByteArray xml(static_cast<qsizetype>(stat.size), '\0');
        zip_file_t* file = zip_fopen(zip, "GeneralSceneDescription.xml", 0);
        zip_fread(file, xml.data(), stat.size);
        zip_fclose(file);
        zip_discard(zip);
        ASSERT_TRUE(dom.setContent(xml));
    }
    const QDomNodeList fixtures = dom.elementsByTagName("Fixture");
    ASSERT_EQ(fixtures.size(), 3);
    EXPECT_EQ(fixtures.at(0).toElement().elementsByTagName("Address").at(1).toElement().text(), "5.100");
    EXPECT_EQ(fixtures.at(1).toElement().attribute("name"), "Bar two");
    const QDomElement third = fixtures.at(2).toElement();
    EXPECT_EQ(third.attribute("name"), "Bar 3");
    EXPECT_EQ(third.firstChildElement("GDTFSpec").text(), "Maker@Bar.gdtf");
    EXPECT_EQ(third.elementsByTagName("Address").at(0).toElement().text(), "1.30");  // as the scene's first
}

TEST(SaveBack, aRigFromAnywhereElseCannotBeSavedBack)
{
    rig::Rig rig;
    EXPECT_FALSE(exports::canSaveBack(rig));
    EXPECT_THROW(exports::planSaveBack(rig), exports::SaveBackError);
    const struct {
        const char* path;
        exports::PatchFormat format;
    } cases[] = {{"a.qxw", exports::PatchFormat::QlcWorkspace}, {"B.MVR", exports::PatchFormat::MvrScene},
        {"c.csv", exports::PatchFormat::RigFile}, {"d.xml", exports::PatchFormat::RigFile}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(exports::patchFormatOf(row.path), row.format);
    }
}

}  // namespace
