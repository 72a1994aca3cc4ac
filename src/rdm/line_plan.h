#pragma once

#include "rdm/bus.h"
#include "sheet/sheet_params.h"

#include <optional>
#include <vector>

// Lays the sheet's address plan over the devices of a line, in line order,
// and hands the addresses out. A device without channels takes no place in
// the plan: the next device with channels takes the address it would have had.

namespace rdm {

enum class Warning {
    OverlapsNext,     // the footprint is wider than the channels per device, so it runs into the next device
    PastLastChannel,  // the device's channels (at least its start address) go past channel 512
    NoLabel,          // the sheet draws no label for the device's place in the plan
};

// What the plan gives one device.
struct PlanRow {
    std::optional<int> slot;  // the device's place in the plan (zero based); none for a device without channels
    int address = 0;          // the plan address of that place; 0 without one
    std::vector<Warning> warnings;
    bool operator==(const PlanRow&) const = default;
};

// True for a device with channels, and for one whose footprint is not known.
bool takesSlot(const Device& device);

// One row per device, in the order given. OverlapsNext is given only to a
// device that has a next device with channels.
std::vector<PlanRow> planLine(const std::vector<Device>& ordered, const sheet::SheetParams& plan);

// Sets every device that takes a slot to its plan address, in order, one
// result per device. A device that refuses or does not answer is recorded in
// its result and the rest are still tried. When the daemon itself fails
// (rdm::Error: lost, or no answer in time), that device is Unknown, every
// later one NotAttempted, and nothing more is sent. A device without channels
// is NoDmxAddress and is sent nothing.
std::vector<AssignResult> assignPlan(
    Bus& bus, unsigned universe, const std::vector<Device>& ordered, const sheet::SheetParams& plan);

// True when the result is no failure: Verified, or NoDmxAddress.
bool succeeded(const AssignResult& result);

}  // namespace rdm
