#pragma once

#include "cli/command_line.h"
#include "rdm/ola_bus.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>

// The command line's RDM work, without a window.

namespace cli {

enum class RdmAction {
    Discover,  // print the devices found
    Assign,    // give each device its plan address
};

struct RdmCommand {
    RdmAction action = RdmAction::Discover;
    unsigned universe = 1;
    int start = 1;  // the plan: first start address, channels per device, number of labels
    int channels = 1;
    int count = 1;
    std::optional<std::filesystem::path> orderFile;  // UIDs in line order, one per line; UID order when absent
    std::chrono::milliseconds timeout = rdm::kRequestTimeout;
    std::uint16_t port = rdm::kOlaDefaultPort;
};

// Discovery prints a table of the devices (UID, manufacturer, model, start
// address, footprint, personality) on out. Assignment discovers, orders the
// devices (UID order, or the order file's, which may name devices discovery
// did not find), prints one row per device with its address, outcome and
// the plan's warnings, and succeeds only when every address was verified.
// Errors go to err as one line each. Returns kExitSuccess; kExitFailure when
// the daemon cannot be reached or is lost, or an address is not verified;
// kExitBadArguments for an unreadable or malformed order file.
int runRdmCommand(const RdmCommand& command, std::ostream& out, std::ostream& err);

}  // namespace cli
