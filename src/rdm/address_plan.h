#pragma once

#include "rdm/bus.h"

#include <vector>

// Lays the sheet's address plan over devices in line order and hands the
// addresses out.

namespace rdm {

inline constexpr int kLastChannel = 512;

enum class Warning {
    OverlapsNext,     // the footprint is wider than the channels per device, so it runs into the next device
    PastLastChannel,  // the device's channels (at least its start address) go past channel 512
    NoLabel,          // the device is past the plan's number of labels
};

// The address the plan gives the device at index (zero based) in line order:
// start + index * channels. Not clamped.
int planAddress(int start, int channels, int index);

// One list of warnings per device, in the order given; empty when all is well.
// OverlapsNext is given only to a device that has a next one.
std::vector<std::vector<Warning>> checkPlan(
    const std::vector<Device>& ordered, int start, int channels, int labelCount);

// Sets every device to its plan address, in order, one result per device.
// A device that refuses or does not answer, or a daemon error, is recorded in
// that device's result and the rest are still tried.
std::vector<AssignResult> assignPlan(
    Bus& bus, unsigned universe, const std::vector<Device>& ordered, int start, int channels);

}  // namespace rdm
