/*
 * Checks the raised channels file, which holds one section mapping a fixture type to a list of
 * channels. saveRaisedChannels writes one type at a time. loadRaisedChannels reads the file back
 * into a map keyed by type, matched without regard to case or surrounding spaces, and reports each
 * bad list by its line. A type that cannot be written as a key is refused with an exception, and
 * the file is left as it was.
 */
#include "rig/raised_channels_file.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Channels = std::vector<int>;

// The span is copied into a vector so it can be compared with EXPECT_EQ.
Channels channelsOf(const rig::RaisedChannels& raised, std::string_view type)
{
    const std::span<const int> channels = rig::raisedChannelsOf(raised, type);
    return Channels(channels.begin(), channels.end());
}

TEST(RaisedChannelsFile, savedChannelsReadBackByType)
{
    tests::TempDir dir;
    const std::filesystem::path file = rig::raisedChannelsFileBeside(dir.path() / "Tessarund.ini");
    EXPECT_EQ(file, dir.path() / "RaisedChannels.ini");
    // A file that does not exist reads as nothing raised and no problem.
    EXPECT_TRUE(rig::loadRaisedChannels(file).raised.empty());
    EXPECT_TRUE(rig::loadRaisedChannels(file).problems.empty());

    rig::saveRaisedChannels(file, " Wash ", Channels{1, 3, 5});
    rig::saveRaisedChannels(file, "Dimmer Pack", Channels{2});
    rig::saveRaisedChannels(file, "Strobe", Channels{4});
    // "WASH" replaces " Wash " in the same place and takes the new spelling. Saving "strobe" with
    // no channels keeps an empty entry.
    rig::saveRaisedChannels(file, "WASH", Channels{6});   // the same type: its channels are replaced
    rig::saveRaisedChannels(file, "strobe", Channels{});  // none chosen any more
    // Each type as it was last written.
    EXPECT_EQ(tests::readFile(file), "[Raised channels]\nWASH=6\nDimmer Pack=2\nstrobe=\n");
    const rig::RaisedChannelsFile read = rig::loadRaisedChannels(file);
    EXPECT_TRUE(read.problems.empty());
    // Keys are stored lowercase, so "wash" finds the list saved as "WASH".
    EXPECT_EQ(channelsOf(read.raised, "wash"), Channels{6});
    // Tabs and spaces around the type asked for are ignored.
    EXPECT_EQ(channelsOf(read.raised, " dimmer PACK\t"), Channels{2});
    // An empty entry and a type never saved both give no channels.
    EXPECT_EQ(channelsOf(read.raised, "Strobe"), Channels{});
    EXPECT_EQ(channelsOf(read.raised, "Spot"), Channels{});
}

TEST(RaisedChannelsFile, readsAHandWrittenFileAndNamesTheLineOfEachBadList)
{
    tests::TempDir dir;
    const std::filesystem::path file = dir.path() / "RaisedChannels.ini";
    // Only the section named Raised channels counts, and it is found in any case. The byte order
    // mark, CRLF ends, comment lines and other sections are skipped. Lines count from 1, with the
    // first line holding the mark. Quotes and spaces around a value are dropped, so " 5, 1,1 "
    // becomes 1 and 5, sorted and with the duplicate removed.
    tests::writeFile(file,
        "\xEF\xBB\xBF[Other]\r\n"
        "Wash=7\r\n"
        "; chosen on site\r\n"
        "[raised CHANNELS]\r\n"
        "Wash = \" 5, 1,1 \"\r\n"  // 5
        "Haze=1,x\r\n"
        "Fog=0\r\n"
        "Spot=513\r\n"
        "Smoke=1,,2\r\n"
        "Wash=2\r\n"  // 10: the first list counts
        "Blinder=512,2\r\n");
    const rig::RaisedChannelsFile read = rig::loadRaisedChannels(file);
    EXPECT_EQ(read.raised, (rig::RaisedChannels{{"wash", {1, 5}}, {"blinder", {2, 512}}}));
    // A letter, 0, 513 or an empty item makes the whole line a problem, and its type gets nothing.
    EXPECT_EQ(read.problems,
        (std::vector<std::string>{
            "line 6: \"1,x\" is not a list of channels such as 1,3,5 (each from 1 to 512)",
            "line 7: \"0\" is not a list of channels such as 1,3,5 (each from 1 to 512)",
            "line 8: \"513\" is not a list of channels such as 1,3,5 (each from 1 to 512)",
            "line 9: \"1,,2\" is not a list of channels such as 1,3,5 (each from 1 to 512)",
        }));

    std::filesystem::create_directory(dir.path() / "folder");
    // A folder cannot be read as a file: nothing is raised and one problem says so.
    const rig::RaisedChannelsFile folder = rig::loadRaisedChannels(dir.path() / "folder");
    EXPECT_TRUE(folder.raised.empty());
    ASSERT_EQ(folder.problems.size(), 1u);
    EXPECT_TRUE(folder.problems[0].starts_with("Cannot read the raised channels file ")) << folder.problems[0];
}

TEST(RaisedChannelsFile, aTypeThatCannotBeAKeyIsRefusedAndTheFileKept)
{
    tests::TempDir dir;
    const std::filesystem::path file = dir.path() / "RaisedChannels.ini";
    rig::saveRaisedChannels(file, "Wash", Channels{1});
    // An empty or blank type, an equals sign, a leading ";" or "[", a line break or a carriage
    // return cannot stand as a key.
    for (const char* type : {"", "  ", "a=b", ";x", "[x", "a\nb", "a\rb"}) {
        SCOPED_TRACE(type);
        try {
            rig::saveRaisedChannels(file, type, Channels{2});
            ADD_FAILURE() << "saved";
        } catch (const std::runtime_error& error) {
            EXPECT_TRUE(std::string(error.what()).find("cannot be given channels to raise of its own") != std::string::npos)
                << error.what();
        }
    }
    // The refused saves leave the file as the first save wrote it.
    EXPECT_EQ(tests::readFile(file), "[Raised channels]\nWash=1\n");
}

}  // namespace
