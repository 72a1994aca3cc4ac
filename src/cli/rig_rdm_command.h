#pragma once

#include "rdm/ola_bus.h"
#include "rig/fixture.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <ostream>
#include <string>
#include <vector>

// A rig addressed by RDM from the command line.

namespace cli {

struct RigRdmCommand {
    std::optional<std::filesystem::path> orderFile;  // UIDs in the order the devices hang; UID order when absent
    std::optional<std::filesystem::path> report;     // the CSV record
    bool keepsUids = false;                          // the rig is saved afterwards
    std::chrono::milliseconds timeout = rdm::kRequestTimeout;
    std::uint16_t port = rdm::kOlaDefaultPort;
};

// Discovers every universe of the rig, pairs fixtures with devices, gives each
// paired device its fixture's personality, address and name, prints a table
// of the report's rows on out with a count after it, and writes the report.
// The UIDs paired by order are stored in the rig's fixtures; without
// keepsUids, err says they are not kept. order is the order file's UIDs.
// Returns kExitSuccess when every fixture was paired and every request to
// its device verified or rightly not sent; kExitFailure otherwise, or when
// the daemon cannot be reached or stopped answering, or the report cannot be
// written (each with one line on err). definitionNames holds each fixture's
// definition's maker and model, which its device may give too (rdm::pairRig).
int runRigRdm(rig::Rig& rig, const RigRdmCommand& command, const std::optional<std::vector<std::string>>& order,
    std::ostream& out, std::ostream& err, std::span<const std::string> definitionNames = {});

}  // namespace cli
