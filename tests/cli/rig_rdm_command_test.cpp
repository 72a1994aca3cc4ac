/*
 * Runs the rig command against the running device fixture and checks everything it leaves behind:
 * the printed table, the report CSV, the saved rig, the exit status and what the devices now hold.
 * Each test first writes the rig file, and sometimes an order file, into the fixture's temporary
 * folder. It then calls run, which builds the command from those paths, captures standard output
 * and standard error into out and err, and returns the exit status. tableCells turns the printed
 * table back into cells, so a test can compare whole rows without depending on column widths.
 */
#include "cli/exit_codes.h"
#include "cli/rig_command.h"
#include "support/olad_fixture.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Cells = std::vector<std::string>;

// The table's lines as cells: columns stand two or more blanks apart.
std::vector<Cells> tableCells(const std::string& text)
{
    // Each text line becomes one row, and an empty line becomes an empty row. A cell ends where
    // two blanks begin, so single blanks such as the one in "Spot A" stay inside the cell. For "A
    // B" the first search finds the gap at 1 and gives "A". The next cell starts at 3, the first
    // non-blank after the gap, and with no further gap the rest gives "B".
    std::vector<Cells> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        Cells& cells = lines.emplace_back();
        for (std::size_t at = 0; at < line.size();) {
            const std::size_t gap = line.find("  ", at);
            cells.push_back(line.substr(at, gap - at));
            // When the line ends in blanks, find_first_not_of gives npos, which is not below the
            // line's size, so the loop ends without adding an empty cell.
            at = gap == std::string::npos ? line.size() : line.find_first_not_of(' ', gap);
        }
    }
    return lines;
}

class RigRdmCommandTest : public tests::OladTest {
protected:
    // order is std::nullopt when a test runs without an order file. out and err are replaced on
    // every call, so a test that calls run in a loop sees only the latest run's output.
    int run(const std::optional<std::filesystem::path>& order)
    {
        cli::RigCommand command;
        command.rigFile = rigFile;
        command.savedRig = savedRig;
        command.rdm = cli::RigRdmCommand{
            .orderFile = order, .report = report, .keepsUids = true, .timeout = 3s, .port = tests::kOladPort};
        std::ostringstream outStream, errStream;
        const int status = cli::runRigCommand(command, outStream, errStream);
        out = outStream.str();
        err = errStream.str();
        return status;
    }

    tests::TempDir dir;
    std::filesystem::path rigFile = dir.path() / "rig.csv";
    std::filesystem::path savedRig = dir.path() / "saved.csv";
    std::filesystem::path report = dir.path() / "report.csv";
    std::string out;
    std::string err;
};

// Fixture 3 already carries a UID in the rig, so it pairs "by UID". Fixtures 1 and 2 take the
// order file's UIDs in turn. The order's third UID is already fixture 3's, and the devices the
// order leaves out are listed last as unpaired.
TEST_F(RigRdmCommandTest, addressesTheRigPrintsTheTableAndKeepsTheUidsFoundInTheSavedRig)
{
    ASSERT_TRUE(tests::writeFile(rigFile,
        "Fixture,Name,Type,Universe,Address,Channels,RDM UID\r\n"
        "1,Spot A,OLA Moving Light,3,100,5,\r\n"
        "2,Dummy,Dummy Model,3,200,12,\r\n"
        "3,Dim,Dimmer,3,300,12,7a70:ffffff03\r\n"));
    const auto order = dir.path() / "order.txt";
    ASSERT_TRUE(tests::writeFile(order, "7a70:ffffff02\n7a70:ffffff00\n7a70:ffffff03\n"));

    // Two devices do not let their label be set: no failure, the address and personality results decide.
    EXPECT_EQ(run(order), cli::kExitSuccess);

    // Fixture 2 asks for 12 channels and the device offers none of that size. The personality is
    // left as it was, yet the summary still counts the fixture as set and verified.
    const std::string noTwelve = "left as it is: no personality of 12 channels (it offers 0, 5, 10, 20)";
    const std::string noLabel = "not supported: this device does not let its label be set";
    EXPECT_EQ(tableCells(out),
        (std::vector<Cells>{
            {"Fixture", "Name", "Universe", "Address", "UID", "Pairing", "Personality result", "Address result",
                "Device label result"},
            {"1", "Spot A", "3", "100", "7a70:ffffff02", "by order", "Verified", "Verified", "Verified"},
            {"2", "Dummy", "3", "200", "7a70:ffffff00", "by order", noTwelve, "Verified", noLabel},
            {"3", "Dim", "3", "300", "7a70:ffffff03", "by UID", "Verified", "Verified", noLabel},
            {"-", "-", "3", "-", "7a70:ffffff01", "not paired: not in the order", "-", "-", "-"},
            {"-", "-", "3", "-", "7a70:ffffff04", "not paired: not in the order", "-", "-", "-"},
            {"-", "-", "3", "-", "7a70:ffffff05", "not paired: not in the order", "-", "-", "-"},
            {"3 of 3 fixtures set and verified, 0 not paired, 3 devices without a fixture"},
        }));
    EXPECT_EQ(err, "");
    // The label written to the device is the fixture's name from the rig.
    EXPECT_EQ(tests::rdmGet("7a70:ffffff02", "device_label"), "Spot A\n");

    const std::string csv = tests::readFile(report);
    // The second search starts just past the first CRLF, so the slice holds the header and the
    // first data row, each with its CRLF.
    EXPECT_EQ(csv.substr(0, csv.find("\r\n", csv.find("\r\n") + 2) + 2),
        "UID,Manufacturer,Model,Fixture,Name,Universe,Address,Footprint,Personality,Device label,Pairing,"
        "Personality result,Address result,Device label result\r\n"
        "7a70:ffffff02,Open Lighting Project,OLA Moving Light,1,Spot A,3,100,5,2: Basic (5 channels),Spot A,by order,"
        "Verified,Verified,Verified\r\n");
    // The saved rig is the rig with each fixture's paired UID filled in, in the same column order
    // and with the same CRLF endings.
    EXPECT_EQ(tests::readFile(savedRig),
        "Fixture,Name,Type,Universe,Address,Channels,RDM UID\r\n"
        "1,Spot A,OLA Moving Light,3,100,5,7a70:ffffff02\r\n"
        "2,Dummy,Dummy Model,3,200,12,7a70:ffffff00\r\n"
        "3,Dim,Dimmer,3,300,12,7a70:ffffff03\r\n");
    // The rig file itself is only read.
    EXPECT_EQ(tests::readFile(rigFile).find("7a70:ffffff02"), std::string::npos);
}

// The rigs have no Fixture column and no UIDs, and run gets no order file. With two fixtures of
// the same type, only one pairs, and that alone makes the exit status a failure.
TEST_F(RigRdmCommandTest, succeedsOnlyWhenEveryFixtureIsPairedAndVerified)
{
    const struct {
        std::string name;
        std::string rig;
        int status;
        std::string summary;
    } rows[] = {
        {"everyRequestVerified", "Name,Type,Universe,Address,Channels\n,OLA Moving Light,3,10,3\n", cli::kExitSuccess,
            "1 of 1 fixture set and verified, 0 not paired, 5 devices without a fixture"},
        {"aFixtureNotPaired",
            "Name,Type,Universe,Address,Channels\n,OLA Moving Light,3,10,3\n,OLA Moving Light,3,20,3\n",
            cli::kExitFailure, "1 of 2 fixtures set and verified, 1 not paired, 5 devices without a fixture"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The rig file is rewritten for each row; the saved rig and the report from the previous
        // row stay in the folder.
        ASSERT_TRUE(tests::writeFile(rigFile, row.rig));
        EXPECT_EQ(run(std::nullopt), row.status);
        // Starting the search at size minus 2 skips the final newline. rfind therefore finds the
        // newline before the last line, and the slice is the summary line plus its newline.
        EXPECT_EQ(out.substr(out.rfind('\n', out.size() - 2) + 1), row.summary + "\n");
    }
    // This reads the device after both rows have run.
    EXPECT_EQ(tests::rdmGet("7a70:ffffff02", "dmx_personality"), "Current Personality: 4\nPersonality Count: 4\n");
}

// The second line of the order file is not a UID. The command stops before any device is touched:
// its start address still reads 1, nothing goes to standard output, and neither the saved rig nor
// the report exists.
TEST_F(RigRdmCommandTest, aMalformedOrderFileSendsNothingAndWritesNothing)
{
    ASSERT_TRUE(tests::writeFile(rigFile, "Name,Type,Universe,Address,Channels\nA,OLA Moving Light,3,10,5\n"));
    const auto order = dir.path() / "order.txt";
    ASSERT_TRUE(tests::writeFile(order, "7a70:ffffff02\nnot a uid\n"));

    EXPECT_EQ(run(order), cli::kExitBadArguments);

    EXPECT_EQ(out, "");
    // The error message names the order file.
    EXPECT_NE(err.find("order.txt"), std::string::npos) << err;
    EXPECT_EQ(tests::rdmGet("7a70:ffffff02", "dmx_start_address"), "DMX Address: 1\n");
    EXPECT_FALSE(std::filesystem::exists(savedRig));
    EXPECT_FALSE(std::filesystem::exists(report));
}

}  // namespace
