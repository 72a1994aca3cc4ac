#pragma once

#include "rdm/bus.h"
#include "rdm/line_plan.h"
#include "sheet/sheet_params.h"
#include "types/counted.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The texts that the "Address by RDM" dialog and the command line both show,
// written once.

namespace rdm {

// "-": the cell of a value a device does not have.
inline constexpr std::string_view kNone = "-";

using types::counted;

// text, or kNone when it is empty.
std::string orNone(const std::string& text);

// The device's start address, or kNone when it has none.
std::string startAddressText(const Device& device);

// "2 of 4": the current personality of the personalities; kNone when unknown.
std::string personalityText(const Device& device);

// The outcome's word: "Verified", "Refused", "No answer", "Mismatch",
// "unknown", "not attempted", "no DMX address", "left as it is", "not supported".
std::string outcomeName(Outcome outcome);

// The outcome's word with the reason where it tells what went wrong:
// "Refused: Unknown PID", "Mismatch: read back 12"; the word alone otherwise.
std::string outcomeText(const AssignResult& result);

// The outcome's word with the reply's detail wherever it has one:
// "Refused: Unsupported command class", "No answer: Request timed out",
// "left as it is: no personality of 12 channels"; the word alone otherwise.
std::string replyText(const Reply& reply);

// One warning of row, the plan row of device: "overlaps the next device (12
// channels, 8 per device)", "ends on channel 520, past 512", "no label (2 in
// the plan)" or "no label (none from address 510)".
std::string warningText(Warning warning, const Device& device, const PlanRow& row, const sheet::SheetParams& plan);

// Every warning of the row, joined by "; "; empty when there is none.
std::string warningsText(const Device& device, const PlanRow& row, const sheet::SheetParams& plan);

// "1 of 3 addresses verified": the count after an assignment, out of the
// devices that were to get an address (those without channels left out).
std::string verifiedText(const std::vector<AssignResult>& results);

}  // namespace rdm
