/*
 * Tests the RDM report. reportRows gives one row per fixture in rig order, whether paired or not,
 * then one row for each device no fixture took. reportCsv writes these rows as CSV with CRLF line
 * ends. writeReport replaces the file with the whole text, or throws ReportError with the system's
 * reason.
 */
#include "rdm/rig_report.h"
#include "support/rig_fixture.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using rdm::Outcome;

// Each device reports address 1, 17 channels and personality 1 of 4. The leftover device's row
// shows these as 1, 17 and "1 of 4".
rdm::Device device(const std::string& uid, const std::string& manufacturer, const std::string& model)
{
    rdm::Device d;
    d.uid = uid;
    d.manufacturer = manufacturer;
    d.model = model;
    d.startAddress = 1;
    d.footprint = 17;
    d.personality = 1;
    d.personalityCount = 4;
    return d;
}

TEST(RigReport, oneRowPerFixtureThenOnePerDeviceLeftOver)
{
    rig::Fixture spot = tests::makeFixture("101", 3, 41, 5, "Spot, left", "OLA Moving Light");
    rig::Fixture wash = tests::makeFixture("102", 2, 1, std::nullopt, "Wash", "Wash 200");
    wash.rdmUid = "7a70:0000000a";
    const rig::Fixture dimmer = tests::makeFixture("103", 3, 60, 1, "Dim", "OLA Dimmer");
    const std::vector<rig::Fixture> fixtures = {spot, wash, dimmer};

    const rdm::FixturePair spotPair{
        0, 3, device("7a70:ffffff02", "Open Lighting Project", "OLA Moving Light"), rdm::PairedBy::Order};
    const rdm::Pairing pairing{
        {spotPair, {2, 3, device("7a70:ffffff01", "Open Lighting Project", "OLA Dimmer"), rdm::PairedBy::Uid}},
        {{1, "OLA has no universe 2"}},
        {{3, device("7a70:ffffff00", "=HYPERLINK(\"x\")", "-2+3"), "no fixture of its model left on universe 3"}},
    };
    // Only the spot has an assignment. The dimmer, paired by UID, gets empty personality, label
    // and result cells.
    const std::vector<rdm::FixtureAssignment> assigned = {{spotPair, rdm::Personality{2, 5, "Basic"}, "Spot, left",
        {Outcome::Verified, ""}, {Outcome::Refused, "Data out of range"}, {Outcome::NoAnswer, "Request timed out"}}};

    const std::string csv = rdm::reportCsv(rdm::reportRows(fixtures, pairing, assigned));

    // Fields holding a comma or quote are quoted, with inner quotes doubled. Texts starting with =
    // or - get a leading apostrophe. The unpaired wash shows its stored UID, its reason and an
    // empty footprint for its unknown one.
    EXPECT_EQ(csv,
        "UID,Manufacturer,Model,Fixture,Name,Universe,Address,Footprint,Personality,Device label,Pairing,"
        "Personality result,Address result,Device label result\r\n"
        "7a70:ffffff02,Open Lighting Project,OLA Moving Light,101,\"Spot, left\",3,41,5,2: Basic (5 channels),"
        "\"Spot, left\",by order,Verified,Refused: Data out of range,No answer: Request timed out\r\n"
        "7a70:0000000a,,,102,Wash,2,1,,,,not paired: OLA has no universe 2,,,\r\n"
        "7a70:ffffff01,Open Lighting Project,OLA Dimmer,103,Dim,3,60,1,,,by UID,,,\r\n"
        "7a70:ffffff00,\"'=HYPERLINK(\"\"x\"\")\",'-2+3,,,3,1,17,1 of 4,,"
        "not paired: no fixture of its model left on universe 3,,,\r\n");
}

TEST(RigReport, isWrittenAsAWholeOrNotAtAll)
{
    const tests::TempDir dir;
    const auto path = dir.path() / "report.csv";
    // The second write replaces the first completely; the file holds only the second text.
    rdm::writeReport(path, "UID\r\n");
    rdm::writeReport(path, "UID,Manufacturer\r\n");
    std::ifstream in(path, std::ios::binary);
    std::stringstream read;
    read << in.rdbuf();
    EXPECT_EQ(read.str(), "UID,Manufacturer\r\n");

    try {
        // A directory as the target must throw, and the message gives the path followed by the
        // system's reason.
        rdm::writeReport(dir.path(), "UID\r\n");
        ADD_FAILURE() << "a folder was written over";
    } catch (const rdm::ReportError& error) {
        EXPECT_EQ(error.what(), "Cannot save the RDM report \"" + dir.path().string() + "\". Is a directory");
    }
}

}  // namespace
