/*
 * Tests rig::readPatchFile and rig::readPatchBytes, which pick a reader by looking at the bytes:
 * workspace XML, data exchange XML, an MVR zip archive, and otherwise CSV. Reading a file records
 * where the rig came from, a digest of the bytes and each fixture's ID, where the rig can later be
 * saved back. It never writes to the file. Broken, oversized or hostile input is refused with a
 * reason and no fixtures. rig::importReport turns a PatchImport into the text shown to the user,
 * or just the refusal.
 */
#include "imports/patch_file.h"

#include "support/temp_dir.h"
#include "support/zip_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

using tests::zipArchive;

// Its one fixture has ID 0, which the saved source maps to index 0.
constexpr const char* kWorkspace = "<!DOCTYPE Workspace><Workspace xmlns=\"http://www.qlcplus.org/Workspace\"><Engine>"
                                   "<Fixture><ID>0</ID><Name>Par</Name><Model>Generic</Model><Universe>0</Universe>"
                                   "<Address>0</Address><Channels>3</Channels></Fixture></Engine></Workspace>";
constexpr const char* kDataExchange
    = "<?xml version=\"1.0\"?><SLData><InstrumentData><UID_1><UID>1</UID>"
      "<Universe>1</Universe><DMX_Address>1</DMX_Address></UID_1></InstrumentData></SLData>";

// A scene without any GDTF file, holding one fixture at address 1.
std::string mvr()
{
    return zipArchive({{"GeneralSceneDescription.xml",
        "<GeneralSceneDescription><Scene><Layers><Layer><ChildList><Fixture uuid=\"A\" name=\"A\"><Addresses><Address>1"
        "</Address></Addresses></Fixture></ChildList></Layer></Layers></Scene></GeneralSceneDescription>"}});
}

// Every file name points to another format than the bytes hold. The format must come from content
// alone, even after a UTF-8 byte order mark.
TEST(PatchFile, picksTheReaderByContentWhateverTheFileIsCalled)
{
    const tests::TempDir dir;
    struct Case {
        const char* fileName;
        std::string bytes;
        const char* format;
    };
    const Case cases[] = {
        {"show.mvr", kWorkspace, "QLC+ workspace"},
        {"plot.qxw", kDataExchange, "Vectorworks data exchange file"},
        {"scene.xml", mvr(), "MVR scene"},
        {"no-extension", std::string("\xEF\xBB\xBF") + kWorkspace, "QLC+ workspace"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileName);
        const std::string path = dir.path() / c.fileName;
        tests::writeFile(path, c.bytes);
        const rig::PatchImport import = rig::readPatchFile(path);
        ASSERT_FALSE(import.refusal) << *import.refusal;
        EXPECT_EQ(import.format, c.format);
        EXPECT_EQ(import.rig.fixtures.size(), 1u);
        // readPatchBytes sees no name at all and must agree with readPatchFile.
        EXPECT_EQ(rig::readPatchBytes(c.bytes).format, c.format);
    }
}

// The fields a console's export gives, the address as universe.address.
std::vector<std::string> consoleFields(const rig::Fixture& fixture)
{
    // An unknown footprint shows as "?" so the two exports can be compared as strings.
    return {fixture.number, fixture.name, fixture.type, fixture.mode,
        std::to_string(fixture.universe) + "." + std::to_string(fixture.address),
        fixture.footprint ? std::to_string(*fixture.footprint) : "?"};
}

// What saving back needs: the file, its format, a digest of the bytes read
// (SHA-256, here worked out with sha256sum) and the fixtures read from it.
TEST(PatchFile, aWorkspaceOrSceneKeepsWhereTheRigCameFrom)
{
    const tests::TempDir dir;
    const std::filesystem::path workspace = dir.path() / "show.qxw";
    tests::writeFile(workspace, kWorkspace);
    const rig::PatchImport qlc = rig::readPatchFile(workspace);
    ASSERT_TRUE(qlc.rig.source);
    // PatchSource holds the path, the format, the digest and a map from fixture ID to its index in
    // the rig.
    EXPECT_EQ(*qlc.rig.source, (rig::PatchSource{workspace, "QLC+ workspace",
                                   "110b0cd1ed41e1d364bcd2d776400a7a3757f01d9c44512618c9aeb1ab20f56a", {{"0", 0}}}));

    const std::filesystem::path scene = dir.path() / "scene.mvr";
    tests::writeFile(scene, mvr());
    const rig::PatchImport mvrImport = rig::readPatchFile(scene);
    ASSERT_TRUE(mvrImport.rig.source);
    EXPECT_EQ(mvrImport.rig.source->format, "MVR scene");
    // The digest is of the archive's bytes as read, so it matches rig::fileDigest of the same
    // bytes.
    EXPECT_EQ(mvrImport.rig.source->digest, rig::fileDigest(mvr()));

    // Two fixtures with one ID could not be told apart again.
    const std::filesystem::path twice = dir.path() / "twice.qxw";
    // The copy runs from "<Fixture>" through the 10 characters of "</Fixture>" and goes in before
    // the original, giving two fixtures with ID 0.
    std::string twoFixtures = kWorkspace;
    const std::size_t fixture = twoFixtures.find("<Fixture>");
    twoFixtures.insert(fixture, twoFixtures.substr(fixture, twoFixtures.find("</Fixture>") + 10 - fixture));
    tests::writeFile(twice, twoFixtures);
    const rig::PatchImport shared = rig::readPatchFile(twice);
    EXPECT_EQ(shared.rig.fixtures.size(), 2u);
    // Both fixtures are still read; only the source is dropped, with a note saying why.
    EXPECT_FALSE(shared.rig.source);
    EXPECT_EQ(shared.notes, std::vector<std::string>{"The rig cannot be saved back into this QLC+ workspace: a fixture "
                                                     "has no ID or shares it with another"});

    // A CSV file is read but never gets a source to save back into.
    tests::writeFile(dir.path() / "rig.csv", "Fixture,Address\n1,1\n");
    EXPECT_FALSE(rig::readPatchFile(dir.path() / "rig.csv").rig.source);
}

TEST(PatchFile, readsAConsolesCsvExportThroughTheRigFilesColumns)
{
    // grandMA3 patch2pdf: "type" is the ID type, "fixtureType" the type; "-"
    // in universe and address for an unpatched fixture.
    const std::string patch2pdf
        = "type,fid,cid,isMultipatch,stage,universe,address,universeAddress,fixtureName,fixtureType,fixtureMode\n"
          "Fixture,101,-,false,Stage,1,1,1.1,Spot 1,Robe Spiider,Mode 1\n"
          "Fixture,102,-,false,Stage,2,17,2.17,Spot 2,Robe Spiider,Mode 1\n"
          "Fixture,105,-,false,Stage,-,-,,Spare,Generic Dimmer,Mode 0\n";
    // The byte order mark and semicolons must be detected, giving the same fixtures as the comma
    // version.
    std::string resaved = "\xEF\xBB\xBF" + patch2pdf;  // as a spreadsheet saves it again
    std::replace(resaved.begin(), resaved.end(), ',', ';');
    for (const std::string& bytes : {patch2pdf, resaved}) {
        const rig::PatchImport import = rig::readPatchBytes(bytes);
        ASSERT_FALSE(import.refusal) << *import.refusal;
        EXPECT_EQ(import.format, "CSV file");
        ASSERT_EQ(import.rig.fixtures.size(), 2u);
        EXPECT_EQ(consoleFields(import.rig.fixtures[0]),
            (std::vector<std::string>{"101", "Spot 1", "Robe Spiider", "Mode 1", "1.1", "?"}));
        EXPECT_EQ(consoleFields(import.rig.fixtures[1]),
            (std::vector<std::string>{"102", "Spot 2", "Robe Spiider", "Mode 1", "2.17", "?"}));
        EXPECT_EQ(import.skipped,
            (std::vector<std::string>{"Line 4: address \"-\" is not a DMX address (45, 2.045 or 2/45)"}));
    }
    // Spelled-out headers and CRLF line ends are read too, and a Footprint column fills the
    // footprint, here 8.
    const rig::PatchImport spelledOut
        = rig::readPatchBytes("\xEF\xBB\xBF"
                              "Fixture ID;Fixture name;Fixture type;DMX mode;DMX universe;DMX "
                              "address;Footprint\r\n7;Wash;Par;8ch;3;100;8\r\n");
    ASSERT_EQ(spelledOut.rig.fixtures.size(), 1u);
    EXPECT_EQ(
        consoleFields(spelledOut.rig.fixtures[0]), (std::vector<std::string>{"7", "Wash", "Par", "8ch", "3.100", "8"}));
}

TEST(PatchFile, neverChangesTheFileItReads)
{
    const tests::TempDir dir;
    for (const auto& [name, bytes] : {std::pair<std::string, std::string>{"a.qxw", kWorkspace}, {"b.mvr", mvr()}}) {
        SCOPED_TRACE(name);
        const std::string path = dir.path() / name;
        tests::writeFile(path, bytes);
        // Read-only permission makes any attempt to open the file for writing fail.
        std::filesystem::permissions(path, std::filesystem::perms::owner_read);
        const auto written = std::filesystem::last_write_time(path);
        const rig::PatchImport import = rig::readPatchFile(path);
        EXPECT_FALSE(import.refusal) << *import.refusal;
        EXPECT_EQ(tests::readFile(path), bytes);
        EXPECT_EQ(std::filesystem::last_write_time(path), written);
    }
    // Only the two written files remain, so reading left no temporary or backup file beside them.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

// A depth of 300 goes past the 256-level limit while staying valid XML.
std::string nested(int depth)
{
    std::string xml = "<Workspace>";
    for (int i = 0; i < depth; ++i)
        xml += "<a>";
    for (int i = 0; i < depth; ++i)
        xml += "</a>";
    return xml + "</Workspace>";
}

// Each of l1..l9 repeats the entity before it ten times. l9 would expand to 10^9 copies of "ha",
// two billion bytes. Declaring any entity is refused before that.
std::string billionLaughs()
{
    std::string xml = "<?xml version=\"1.0\"?>\n<!DOCTYPE Workspace [\n<!ENTITY l0 \"ha\">\n";
    for (int i = 1; i < 10; ++i) {
        xml += "<!ENTITY l" + std::to_string(i) + " \"";
        for (int k = 0; k < 10; ++k)
            xml += "&l" + std::to_string(i - 1) + ";";
        xml += "\">\n";
    }
    return xml + "]>\n<Workspace><Engine><Fixture><Name>&l9;</Name></Fixture></Engine></Workspace>";
}

// Each fixture is tiny, so 100,001 of them stay far below the 64 MB file limit and hit only the
// fixture count.
std::string manyFixtures(int count)
{
    std::string xml = "<Workspace><Engine>";
    for (int i = 0; i < count; ++i)
        xml += "<Fixture><Universe>0</Universe><Address>0</Address></Fixture>";
    return xml + "</Engine></Workspace>";
}

TEST(PatchFile, refusesABrokenOrHostileFileSayingWhy)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::string refusal;
    };
    // Input that is neither XML nor a zip archive falls to the CSV reader, hence the header
    // messages for empty and plain text. 0xE9 is at index 44 after "<SLData>\n" (9 bytes),
    // "<InstrumentData>" (16), "<UID_1>" (7), "<Purpose>" (9) and "Caf" (3), reported 1-based as
    // byte 45. Bytes starting with a zip signature go to the MVR reader even if no archive
    // follows.
    const Case cases[] = {
        {"empty", "", "The rig file has no header row"},
        {"plain text", "Fixture 1 on 1.1\n", "The rig file's header has no address column (\"Address\" or \"DMX\")"},
        {"another XML", "<?xml version=\"1.0\"?><Show/>", "XML with a <Show> root is not a known patch format"},
        {"an MVR scene without its archive", "<GeneralSceneDescription verMajor=\"1\"/>",
            "this is the scene description of an MVR file; open the .mvr archive that holds it"},
        {"cut short", "<Workspace>\n<Engine>\n<Fixture>", "line 3: Premature end of document."},
        {"entity expansion", billionLaughs(),
            "line 13: the file declares the XML entity \"l0\"; entity declarations are not read"},
        {"an external entity", "<!DOCTYPE Workspace [<!ENTITY id SYSTEM \"file:///etc/hostname\">]><Workspace/>",
            "line 1: the file declares the XML entity \"id\"; entity declarations are not read"},
        {"an entity of an outside DTD",
            "<!DOCTYPE Workspace SYSTEM \"http://example.invalid/w.dtd\"><Workspace><Engine><Fixture><Name>&who;"
            "</Name></Fixture></Engine></Workspace>",
            "line 1: the entity &who; is defined outside the file and is not read"},
        {"deep nesting", nested(300), "line 1: elements nested more than 256 deep"},
        {"Latin-1 text",
            "<SLData>\n<InstrumentData><UID_1><Purpose>Caf\xE9</Purpose></UID_1></InstrumentData></SLData>",
            "line 2: the text is not UTF-8 (byte 45 of the file)"},
        {"too many fixtures", manyFixtures(100'001), "line 1: more than 100000 fixtures"},
        {"a zip that is no archive", std::string("PK\x03\x04", 4) + std::string(100, 'x'),
            "the MVR file is not a readable zip archive: Not a zip archive"},
        {"an archive without a scene", zipArchive({{"readme.txt", "hello"}}),
            "the archive holds no GeneralSceneDescription.xml"},
        {"a GDTF fixture type", zipArchive({{"description.xml", "<GDTF/>"}, {"thumbnail.png", "x"}}),
            "a GDTF fixture type, not an MVR scene"},
        {"a scene that is no XML", zipArchive({{"GeneralSceneDescription.xml", "<GeneralSceneDescription><Scene>"}}),
            "GeneralSceneDescription.xml, line 1: Premature end of document."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const rig::PatchImport import = rig::readPatchBytes(c.bytes);
        EXPECT_EQ(import.refusal, c.refusal);
        // A refusal never comes with a partial rig.
        EXPECT_TRUE(import.rig.fixtures.empty());
    }
}

TEST(PatchFile, refusesAFileTooLargeToReadWithoutReadingIt)
{
    const tests::TempDir dir;
    const std::string path = dir.path() / "huge.qxw";
    tests::writeFile(path, kWorkspace);
    // The size is checked before any byte is read, so 200 MB is refused without loading it.
    std::filesystem::resize_file(path, std::uintmax_t{200} << 20);  // sparse: takes no room on disk
    const rig::PatchImport import = rig::readPatchFile(path);
    EXPECT_EQ(import.refusal, "The file is 200 MB; a patch file of more than 64 MB is not read");
}

TEST(PatchFile, saysWhenTheFileCannotBeOpened)
{
    const tests::TempDir dir;
    const std::string path = dir.path() / "absent.mvr";
    EXPECT_EQ(rig::readPatchFile(path).refusal, "No such file or directory");
    // A folder gets its own reason rather than a read error.
    EXPECT_EQ(rig::readPatchFile(dir.path()).refusal, "It is a folder");
    EXPECT_EQ(rig::refusalText(path, "No such file or directory"),
        "Cannot read the rig file \"" + path + "\". No such file or directory");
}

// The import is built by hand, so only importReport's formatting is tested.
TEST(PatchFile, reportsTheFixturesTheirUniversesAndWhatWasSkipped)
{
    rig::PatchImport import;
    import.format = "QLC+ workspace";
    import.rig.fixtures.resize(3);
    import.rig.fixtures[0].universe = 5;
    import.rig.fixtures[1].universe = 2;
    import.rig.fixtures[2].universe = 5;
    import.skipped = {"line 4: fixture 2 \"A\": no universe or address"};
    import.notes = {"line 9: fixture 3 \"B\": channel count \"x\" is not 0 to 512: footprint unknown"};
    import.neverPatchable = 1403;
    // Universes 5, 2, 5 are listed sorted and once each. The never-patchable count gets a
    // thousands separator. Skipped entries follow a count and are indented, and notes come last.
    EXPECT_EQ(rig::importReport(import),
        "The QLC+ workspace: 3 fixtures on universes 2, 5\n"
        "1,403 objects without an address and without a DMX footprint or a type can never be patched: they were "
        "passed over.\n"
        "1 skipped:\n"
        "  line 4: fixture 2 \"A\": no universe or address\n"
        "line 9: fixture 3 \"B\": channel count \"x\" is not 0 to 512: footprint unknown\n");
    import.refusal = "line 1: Premature end of document.";
    // Once refused, the report gives only the refusal; fixtures, skipped entries and notes are
    // left out.
    EXPECT_EQ(rig::importReport(import), "The QLC+ workspace was not read: line 1: Premature end of document.\n");
}

}  // namespace
