/*
 * Runs the command line's RDM actions against the OLA daemon. runRdmCommand reads the order file
 * first, and only for Assign, so a bad file is refused before any connection is made. It then
 * connects, discovers one universe, and either prints the device table or hands over to assign.
 * assign builds the line with lineOrder and derives both the plan rows and the bus results from
 * that same list and plan. It then joins them by index into one table. An rdm::Error from any step
 * becomes its message on err and kExitFailure.
 */
#include "cli/rdm_command.h"

#include "cli/command_line.h"
#include "cli/text_table.h"
#include "rdm/error.h"
#include "rdm/line_plan.h"
#include "rdm/ola_bus.h"
#include "rdm/order_file.h"
#include "rdm/texts.h"

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace cli {
namespace {

using Row = TableRow;

void printDevices(std::ostream& out, const std::vector<rdm::Device>& devices)
{
    // The header row is the vector's first entry, so printTable sizes the columns over header and
    // devices alike.
    std::vector<Row> rows{{"UID", "Manufacturer", "Model", "Address", "Footprint", "Personality"}};
    for (const rdm::Device& d : devices)
        rows.push_back({d.uid, rdm::orNone(d.manufacturer), rdm::orNone(d.model), rdm::startAddressText(d),
            std::to_string(d.footprint), rdm::personalityText(d)});
    printTable(out, rows);
}

// The devices in line order: the order file's, where one is given, with
// discovery's details for the UIDs it found; UID order otherwise.
std::vector<rdm::Device> lineOrder(
    const std::vector<rdm::Device>& found, const std::vector<std::string>& order, std::ostream& err)
{
    // Without an order file, discovery's list is used as it came.
    if (order.empty())
        return found;
    std::vector<rdm::Device> ordered;
    for (const std::string& uid : order) {
        const auto match = std::find_if(found.begin(), found.end(), [&](const rdm::Device& d) { return d.uid == uid; });
        if (match != found.end()) {
            ordered.push_back(*match);
        } else {
            // A UID in the order file that discovery did not find still gets an entry, with
            // infoKnown false. It keeps its place in the list handed to planLine and assignPlan:
            // with order A, X, B and X missing, B is still third.
            rdm::Device unknown;
            unknown.uid = uid;
            unknown.infoKnown = false;
            ordered.push_back(unknown);
        }
    }
    // A found device missing from the order file is warned about and left out of ordered, so it is
    // neither planned nor addressed.
    for (const rdm::Device& device : found) {
        if (std::find(order.begin(), order.end(), device.uid) == order.end())
            err << device.uid << " is not in the order file; its address is left as it is\n";
    }
    return ordered;
}

int assign(rdm::Bus& bus, const RdmCommand& command, const std::vector<rdm::Device>& found,
    const std::vector<std::string>& order, std::ostream& out, std::ostream& err)
{
    const std::vector<rdm::Device> ordered = lineOrder(found, order, err);
    // ordered can only be empty when there is no order file and discovery found nothing: a
    // non-empty order always yields one entry per UID.
    if (ordered.empty()) {
        err << "No devices to assign on universe " << command.universe << '\n';
        return kExitFailure;
    }
    const sheet::SheetParams plan{.start = command.start, .length = command.channels, .count = command.count};
    const std::vector<rdm::PlanRow> planRows = rdm::planLine(ordered, plan);
    const std::vector<rdm::AssignResult> results = rdm::assignPlan(bus, command.universe, ordered, plan);

    std::vector<Row> rows{{"UID", "Address", "Result", "Detail"}};
    bool failed = false;
    // Each result is read together with planRows[i] and ordered[i], so the loop relies on planLine
    // and assignPlan giving one entry per device of ordered, in that order.
    for (std::size_t i = 0; i < results.size(); ++i) {
        const rdm::AssignResult& r = results[i];
        // One failure fixes the exit code at kExitFailure, but the loop goes on so that every
        // device still gets its row.
        failed = failed || !rdm::succeeded(r);
        std::string detail = r.detail;
        const std::string warnings = rdm::warningsText(ordered[i], planRows[i], plan);
        if (!warnings.empty())
            detail += (detail.empty() ? "" : "; ") + warnings;
        // A device without a plan slot shows kNone rather than an address.
        rows.push_back({r.uid, planRows[i].slot ? std::to_string(r.address) : std::string(rdm::kNone),
            rdm::outcomeName(r.outcome), detail});
    }
    printTable(out, rows);
    out << rdm::verifiedText(results) << '\n';
    return failed ? kExitFailure : kExitSuccess;
}

}  // namespace

int runRdmCommand(const RdmCommand& command, std::ostream& out, std::ostream& err)
{
    try {
        std::vector<std::string> order;
        // Discover never reads the order file, even when one is given.
        if (command.action == RdmAction::Assign && command.orderFile) {
            auto read = rdm::readOrderFile(*command.orderFile);
            if (const auto* refusal = std::get_if<rdm::OrderRefusal>(&read)) {
                printLines(err, refusal->message);
                return kExitBadArguments;
            }
            order = std::move(std::get<std::vector<std::string>>(read));
        }
        const std::unique_ptr<rdm::Bus> bus = rdm::connectToOlad(command.timeout, command.port);
        const std::vector<rdm::Device> found = bus->discover(command.universe);
        if (command.action == RdmAction::Assign)
            return assign(*bus, command, found, order, out, err);
        printDevices(out, found);
        return kExitSuccess;
    } catch (const rdm::Error& error) {
        printLines(err, error.what());
        return kExitFailure;
    }
}

}  // namespace cli
