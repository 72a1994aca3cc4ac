/*
 * Tests that a fixture search prints each matching definition's maker, model and matching modes,
 * reports unreadable files and empty matches on the error stream, and exits with 0 even when
 * nothing matches or the package directory is absent. One library serves several searches in a
 * test, so files are read on the first search only.
 */
#include "cli/fixture_list.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Adjacent string literals join, so this is the system subfolder of the fixture data directory.
const std::filesystem::path kSystem = FIXTURES_DATA_DIR "/system";

struct Listed {
    int exitCode;
    std::string out;
    std::string err;
};

// Captures both streams so each test can compare whole texts alongside the exit code.
Listed list(fixtures::Library& library, std::string_view text)
{
    std::ostringstream out;
    std::ostringstream err;
    const int exitCode = cli::listFixtures(library, text, out, err);
    return {exitCode, out.str(), err.str()};
}

TEST(ListFixtures, printsEachDefinitionOnceWithTheModesFound)
{
    fixtures::Library library(kSystem);
    const Listed beam = list(library, "acme");
    EXPECT_EQ(beam.exitCode, 0);
    EXPECT_EQ(beam.out,
        "Acme\tBeam 7\tStandard (7 ch), Extended Mode (10 ch)\n"
        "Acme\tPar 3\tRGB (3 ch)\n");
    // The first search read every file: the broken one is named.
    EXPECT_EQ(beam.err,
        "Tessarund: " + (kSystem / "Bright_Line" / "Bright-Line-Broken.qxf").string()
            + ": line 6: Opening and ending tag mismatch.\n");

    // Matching ignores case and also reaches mode names, so only the one mode containing
    // "Extended" is listed.
    const Listed extended = list(library, "EXTENDED");
    EXPECT_EQ(extended.out, "Acme\tBeam 7\tExtended Mode (10 ch)\n");

    const Listed none = list(library, "aura");
    EXPECT_EQ(none.exitCode, 0);
    EXPECT_EQ(none.out, "");
    EXPECT_TRUE(none.err.ends_with("Tessarund: no fixture definition matches \"aura\"\n")) << none.err;
}

TEST(ListFixtures, saysWhenThePackageIsMissing)
{
    const tests::TempDir dir;
    // A directory that does not exist is reported as the missing package.
    fixtures::Library library(dir.path() / "none");
    const Listed listed = list(library, "");
    EXPECT_EQ(listed.exitCode, 0);
    EXPECT_EQ(listed.out, "");
    EXPECT_EQ(listed.err,
        "Tessarund: No fixture definitions at " + (dir.path() / "none").string()
            + ": install Debian's qlcplus-data package for them\n");
}

}  // namespace
