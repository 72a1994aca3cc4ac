#pragma once

#include "rdm/rig_assignment.h"
#include "rdm/rig_pairing.h"
#include "rig/fixture.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

// The record of addressing a rig by RDM: one row per fixture and one per
// device that no fixture was paired with.

namespace rdm {

using ReportRow = std::vector<std::string>;

// The pairing as the report and the window show it: "by UID", "by order",
// or "not paired: " and why.
std::string pairedText(PairedBy by);
std::string notPairedText(const std::string& why);

// The report's column names, in order.
const ReportRow& reportHeader();

// One row per fixture, in rig order: its device (where paired), its values
// and what came of each request; a fixture not paired says why under
// "Pairing", and one paired but not yet assigned has no results. Then one row
// per device not paired, with the values it reported. Values a row does not
// have are empty.
std::vector<ReportRow> reportRows(
    const std::vector<rig::Fixture>& fixtures, const Pairing& pairing, const std::vector<FixtureAssignment>& assigned);

// The rows under the header as CSV (RFC 4180): comma separated, CRLF line
// ends, UTF-8. A text a device reported that begins with "=", "+", "-", "@",
// a tab or a line break is written after a "'", so that a spreadsheet takes
// it as text rather than a formula.
std::string reportCsv(const std::vector<ReportRow>& rows);

class ReportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes bytes to path atomically; an existing file is replaced as a whole.
// Throws ReportError "Cannot save the RDM report "<path>". <reason>".
void writeReport(const std::filesystem::path& path, const std::string& bytes);

}  // namespace rdm
