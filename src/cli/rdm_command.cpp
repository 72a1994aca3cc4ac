#include "cli/rdm_command.h"

#include "cli/command_line.h"
#include "rdm/address_plan.h"
#include "rdm/error.h"
#include "rdm/ola_bus.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace cli {
namespace {

constexpr const char* kColumnGap = "  ";
constexpr const char* kNone = "-";

using Row = std::vector<std::string>;

// Left-aligned columns as wide as their widest cell, without trailing blanks.
void printTable(std::ostream& out, const std::vector<Row>& rows)
{
    std::vector<std::size_t> widths;
    for (const Row& row : rows) {
        widths.resize(std::max(widths.size(), row.size()));
        for (std::size_t c = 0; c < row.size(); ++c)
            widths[c] = std::max(widths[c], row[c].size());
    }
    for (const Row& row : rows) {
        std::string line;
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c > 0)
                line += kColumnGap;
            line += row[c];
            if (c + 1 < row.size())
                line.append(widths[c] - row[c].size(), ' ');
        }
        line.erase(line.find_last_not_of(' ') + 1);
        out << line << '\n';
    }
}

std::string orNone(const std::string& text)
{
    return text.empty() ? kNone : text;
}

std::string personalityText(const rdm::Device& device)
{
    if (device.personalityCount == 0)
        return kNone;
    return std::to_string(device.personality) + "/" + std::to_string(device.personalityCount);
}

const char* outcomeText(rdm::Outcome outcome)
{
    switch (outcome) {
    case rdm::Outcome::Verified:
        return "verified";
    case rdm::Outcome::Refused:
        return "refused";
    case rdm::Outcome::NoAnswer:
        return "no answer";
    case rdm::Outcome::Mismatch:
        return "mismatch";
    }
    return "";
}

const char* warningText(rdm::Warning warning)
{
    switch (warning) {
    case rdm::Warning::OverlapsNext:
        return "overlaps the next device";
    case rdm::Warning::PastLastChannel:
        return "past channel 512";
    case rdm::Warning::NoLabel:
        return "no label";
    }
    return "";
}

void printDevices(std::ostream& out, const std::vector<rdm::Device>& devices)
{
    std::vector<Row> rows{{"UID", "Manufacturer", "Model", "Address", "Footprint", "Personality"}};
    for (const rdm::Device& d : devices)
        rows.push_back({d.uid, orNone(d.manufacturer), orNone(d.model),
            d.startAddress == 0 ? kNone : std::to_string(d.startAddress), std::to_string(d.footprint),
            personalityText(d)});
    printTable(out, rows);
}

// The order file: one UID per line; blank lines and lines starting with '#'
// are skipped. UIDs come back as OLA prints them. Returns false with a
// one-line problem naming the file and line.
bool readOrder(const std::filesystem::path& path, std::vector<std::string>& uids, std::string& problem)
{
    std::ifstream in(path);
    if (!in) {
        problem = "Cannot read the order file " + path.string();
        return false;
    }
    std::set<std::string> seen;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#')
            continue;
        const std::string text = line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
        const std::optional<std::string> uid = rdm::canonicalUid(text);
        const std::string where = path.string() + ":" + std::to_string(number);
        if (!uid) {
            problem = where + ": not a UID: " + cli::quoted(text);
            return false;
        }
        if (!seen.insert(*uid).second) {
            problem = where + ": " + *uid + " is listed twice";
            return false;
        }
        uids.push_back(*uid);
    }
    return true;
}

// The devices in line order: the order file's, where one is given, with
// discovery's details for the UIDs it found; UID order otherwise.
std::vector<rdm::Device> lineOrder(
    const std::vector<rdm::Device>& found, const std::vector<std::string>& order, std::ostream& err)
{
    if (order.empty())
        return found;
    std::vector<rdm::Device> ordered;
    for (const std::string& uid : order) {
        const auto match = std::find_if(found.begin(), found.end(), [&](const rdm::Device& d) { return d.uid == uid; });
        if (match != found.end()) {
            ordered.push_back(*match);
        } else {
            rdm::Device unknown;
            unknown.uid = uid;
            ordered.push_back(unknown);
        }
    }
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
    if (ordered.empty()) {
        err << "No devices to assign on universe " << command.universe << '\n';
        return kExitFailure;
    }
    const auto warnings = rdm::checkPlan(ordered, command.start, command.channels, command.count);
    const auto results = rdm::assignPlan(bus, command.universe, ordered, command.start, command.channels);

    std::vector<Row> rows{{"UID", "Address", "Result", "Detail"}};
    std::size_t verified = 0;
    for (std::size_t i = 0; i < results.size(); ++i) {
        const rdm::AssignResult& r = results[i];
        verified += r.outcome == rdm::Outcome::Verified ? 1 : 0;
        std::string detail = r.detail;
        for (const rdm::Warning w : warnings[i])
            detail += (detail.empty() ? "" : "; ") + std::string(warningText(w));
        rows.push_back({r.uid, std::to_string(r.address), outcomeText(r.outcome), detail});
    }
    printTable(out, rows);
    out << verified << " of " << results.size() << " addresses verified\n";
    return verified == results.size() ? kExitSuccess : kExitFailure;
}

}  // namespace

int runRdmCommand(const RdmCommand& command, std::ostream& out, std::ostream& err)
{
    try {
        std::vector<std::string> order;
        if (command.action == RdmAction::Assign && command.orderFile) {
            std::string problem;
            if (!readOrder(*command.orderFile, order, problem)) {
                err << problem << '\n';
                return kExitBadArguments;
            }
        }
        const std::unique_ptr<rdm::Bus> bus = rdm::connectToOlad(command.timeout, command.port);
        const std::vector<rdm::Device> found = bus->discover(command.universe);
        if (command.action == RdmAction::Assign)
            return assign(*bus, command, found, order, out, err);
        printDevices(out, found);
        return kExitSuccess;
    } catch (const rdm::Error& error) {
        err << error.what() << '\n';
        return kExitFailure;
    }
}

}  // namespace cli
