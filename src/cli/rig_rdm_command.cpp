/*
 * Addresses a whole rig by RDM. Connecting, discovering, pairing and assigning share one try, so a
 * daemon error ends the run before any table or report. Afterwards it prints chosen report columns
 * and a count, stores the UIDs paired by order in the fixtures, and writes the CSV report when
 * asked. Success needs four things: the report written, no daemon failure during assignment, no
 * unpaired fixture and every fixture verified.
 */
#include "cli/rig_rdm_command.h"

#include "cli/exit_codes.h"
#include "cli/text_table.h"
#include "rdm/error.h"
#include "rdm/rig_assignment.h"
#include "rdm/rig_pairing.h"
#include "rdm/rig_report.h"
#include "rdm/texts.h"

#include <algorithm>
#include <iterator>
#include <memory>

namespace cli {

namespace {

// The report's columns the table shows, by name.
constexpr const char* kTableColumns[] = {"Fixture", "Name", "Universe", "Address", "UID", "Pairing",
    "Personality result", "Address result", "Device label result"};

void printRows(std::ostream& out, const std::vector<rdm::ReportRow>& rows)
{
    const rdm::ReportRow& header = rdm::reportHeader();
    std::vector<std::size_t> columns;
    for (const char* name : kTableColumns)
        columns.push_back(static_cast<std::size_t>(std::find(header.begin(), header.end(), name) - header.begin()));
    const auto picked = [&](const rdm::ReportRow& row) {
        TableRow line;
        for (const std::size_t c : columns)
            line.push_back(row.at(c).empty() ? std::string(rdm::kNone) : row.at(c));
        return line;
    };
    // The header goes through picked too, so it gets the same columns as the rows.
    std::vector<TableRow> table{picked(header)};
    std::transform(rows.begin(), rows.end(), std::back_inserter(table), picked);
    printTable(out, table);
}

}  // namespace

int runRigRdm(rig::Rig& rig, const RigRdmCommand& command, const std::optional<std::vector<std::string>>& order,
    std::ostream& out, std::ostream& err)
{
    rdm::Pairing pairing;
    rdm::RigAssignment assignment;
    try {
        const std::unique_ptr<rdm::Bus> bus = rdm::connectToOlad(command.timeout, command.port);
        pairing = rdm::pairRig(rig.fixtures, rdm::discoverRig(*bus, rig.fixtures), order);
        assignment = rdm::assignRig(*bus, rig.fixtures, pairing.pairs);
    } catch (const rdm::Error& error) {
        printLines(err, error.what());
        return kExitFailure;
    }
    const std::vector<rdm::ReportRow> rows = rdm::reportRows(rig.fixtures, pairing, assignment.fixtures);
    printRows(out, rows);
    const auto verified = static_cast<std::size_t>(std::count_if(assignment.fixtures.begin(), assignment.fixtures.end(),
        [](const rdm::FixtureAssignment& a) { return rdm::succeeded(a); }));
    // With 10 fixtures, 8 verified, 1 unpaired and 2 spare devices this reads "8 of 10 fixtures
    // set and verified, 1 not paired, 2 devices without a fixture".
    out << verified << " of " << rdm::counted(rig.fixtures.size(), "fixture", "fixtures") << " set and verified, "
        << pairing.unpairedFixtures.size() << " not paired, "
        << rdm::counted(pairing.unpairedDevices.size(), "device", "devices") << " without a fixture\n";
    if (!assignment.daemonFailure.empty())
        printLines(err, assignment.daemonFailure);

    // The UIDs are stored in the fixtures either way; they last only if the caller saves the rig
    // afterwards.
    const std::size_t found = rdm::storePairedUids(rig.fixtures, pairing.pairs);
    if (found > 0 && !command.keepsUids)
        err << rdm::counted(found, "UID", "UIDs") << " found by order not kept: --save-rig FILE keeps them\n";
    bool written = true;
    if (command.report) {
        try {
            // A report that cannot be written is reported and counts against success, but the run
            // still goes on.
            rdm::writeReport(*command.report, rdm::reportCsv(rows));
        } catch (const rdm::ReportError& error) {
            printLines(err, error.what());
            written = false;
        }
    }
    // Devices without a fixture do not affect the result; only unpaired fixtures and unverified
    // assignments do.
    const bool done = written && assignment.daemonFailure.empty() && pairing.unpairedFixtures.empty()
        && verified == assignment.fixtures.size();
    return done ? kExitSuccess : kExitFailure;
}

}  // namespace cli
