#pragma once

#include "rdm/ola_bus.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>

// The command line's RDM work, without a window.

namespace rdm {

struct RdmCommand {
    unsigned universe = 1;
    bool discover = false;  // print the devices found
    bool assign = false;    // give each device its plan address
    int start = 1;          // the plan: first start address, channels per device, number of labels
    int channels = 1;
    int count = 1;
    std::optional<std::filesystem::path> orderFile;  // UIDs in line order, one per line; UID order when absent
    std::chrono::milliseconds timeout = kRequestTimeout;
    std::uint16_t port = kOlaDefaultPort;
};

inline constexpr int kRdmOk = 0;
inline constexpr int kRdmFailed = 1;    // daemon unreachable or lost, or an address not verified
inline constexpr int kRdmBadInput = 2;  // nothing asked for, or an unreadable or malformed order file

// Discovery prints a table of the devices (UID, manufacturer, model, start
// address, footprint, personality) on out. Assignment discovers, orders the
// devices (UID order, or the order file's, which may name devices discovery
// did not find), prints one row per device with its address, outcome and
// the plan's warnings, and succeeds only when every address was verified.
// Errors go to err as one line each. Returns kRdmOk, kRdmFailed or kRdmBadInput.
int runRdmCommand(const RdmCommand& command, std::ostream& out, std::ostream& err);

}  // namespace rdm
