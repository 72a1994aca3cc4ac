/*
 * Checks the patch check result kept on each fixture. It covers how the result is written to and
 * read from the rig file's Check column, how strictly a check text is read, and how results are
 * counted in a summary.
 */
#include "rig/patch_check.h"

#include "rig/fixture.h"
#include "rig/rig_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using rig::CheckResult;
using rig::FixtureCheck;

TEST(PatchCheck, resultsAreKeptInTheRigFilesCheckColumn)
{
    const FixtureCheck seen{CheckResult::Seen, "2026-12-18 01:23", ""};
    const FixtureCheck fault{CheckResult::Fault, "2026-12-18 01:24", "no beam, \"smoke\""};
    const FixtureCheck bare{CheckResult::Fault, "2026-12-18 01:25", ""};
    // The file has no Check column, so setting checks adds one at the end when it is written.
    rig::Rig rig = rig::parseRigFile("Fixture,Address\n1,1\n2,5\n3,9\n4,13\n").rig;
    rig.fixtures[0].check = seen;
    rig.fixtures[1].check = fault;
    rig.fixtures[2].check = bare;
    // A seen result is the word and its time, and a fault adds ": " and its note only where there
    // is one. The note's comma and quotes make the cell quoted, with its quotes doubled. A fixture
    // never checked writes an empty cell.
    const std::string written = rig::formatRigFile(rig);
    EXPECT_EQ(written,
        "Fixture,Address,Check\n"
        "1,1,seen 2026-12-18 01:23\n"
        "2,5,\"fault 2026-12-18 01:24: no beam, \"\"smoke\"\"\"\n"
        "3,9,fault 2026-12-18 01:25\n"
        "4,13,\n");
    const rig::Rig again = rig::parseRigFile(written).rig;
    ASSERT_EQ(again.fixtures.size(), 4u);
    EXPECT_EQ(again.fixtures[0].check, seen);
    EXPECT_EQ(again.fixtures[1].check, fault);
    EXPECT_EQ(again.fixtures[2].check, bare);
    EXPECT_EQ(again.fixtures[3].check, FixtureCheck{});
    EXPECT_EQ(rig::formatRigFile(again), written);  // read and written again: the same bytes
}

// A result needs its word in any case, one space, and a time with two-digit month, day, hour and
// minute. Spaces around the text and around the note are trimmed. Only a fault may carry a note.
// An empty text reads as not checked, while any other text that fails gives no result at all.
TEST(PatchCheck, readsOnlyAResultWithItsTime)
{
    struct Case {
        const char* text;
        std::optional<FixtureCheck> read;
    };
    const Case cases[] = {
        {"", FixtureCheck{}},
        {" SEEN 2026-01-02 03:04 ", FixtureCheck{CheckResult::Seen, "2026-01-02 03:04", ""}},
        {"Fault 2026-01-02 03:04:  dead lamp ", FixtureCheck{CheckResult::Fault, "2026-01-02 03:04", "dead lamp"}},
        {"seen", std::nullopt},
        {"seen 2026-1-02 03:04", std::nullopt},
        {"seen 2026-01-02 03:04: a note", std::nullopt},
        {"seen2026-01-02 03:04", std::nullopt},
        {"ok 2026-01-02 03:04", std::nullopt},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(rig::parseCheckText(row.text), row.read);
    }
    // In a rig file, a text that is no result is not checked, and kept as written.
    const std::string file = "Fixture,Address,Check\n1,1,OK\n2,2,\n";
    // "OK" is no result, so the fixture is unchecked. Its cell is still written back as read, even
    // after the name changes and a Name column is added.
    rig::Rig read = rig::parseRigFile(file).rig;
    ASSERT_EQ(read.fixtures.size(), 2u);
    EXPECT_EQ(read.fixtures[0].check, FixtureCheck{});
    read.fixtures[0].name = "Spot";
    EXPECT_EQ(rig::formatRigFile(read), "Fixture,Address,Check,Name\n1,1,OK,Spot\n2,2,,\n");
}

TEST(PatchCheck, summaryCountsEachResult)
{
    std::vector<rig::Fixture> fixtures(6);
    fixtures[0].check.result = CheckResult::Seen;
    fixtures[1].check.result = CheckResult::Seen;
    fixtures[2].check.result = CheckResult::Fault;
    // Six fixtures: 2 seen, 1 fault, and the 3 left at the default result count as not checked.
    EXPECT_EQ(rig::checkSummary(fixtures), "2 seen, 1 fault, 3 not checked");
    fixtures[3].check.result = CheckResult::Fault;
    // A second fault makes the word plural.
    EXPECT_EQ(rig::checkSummary(fixtures), "2 seen, 2 faults, 2 not checked");
}

}  // namespace
