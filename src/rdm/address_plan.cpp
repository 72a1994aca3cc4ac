/*
 * Lays a fixed address plan over devices in the order given: the device at index i gets start + i
 * × channels, whether it has channels or not. checkPlan lists each device's warnings. assignPlan
 * sends each address through the bus. It catches every rdm::Error per device, so a lost daemon
 * fails only that device's result and the later devices are still tried.
 */
#include "rdm/address_plan.h"

#include "rdm/error.h"

#include <algorithm>

namespace rdm {

int planAddress(int start, int channels, int index)
{
    return start + index * channels;
}

std::vector<std::vector<Warning>> checkPlan(const std::vector<Device>& ordered, int start, int channels, int labelCount)
{
    std::vector<std::vector<Warning>> warnings(ordered.size());
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        const int index = static_cast<int>(i);
        const Device& device = ordered[i];
        // The last device may be as wide as it likes, since nothing follows it. Example: channels
        // 8 and footprint 12 flag every device but the last.
        if (i + 1 < ordered.size() && device.footprint > channels)
            warnings[i].push_back(Warning::OverlapsNext);
        // A device without channels still cannot be given an address past the last one.
        const int lastUsed = planAddress(start, channels, index) + std::max(device.footprint, 1) - 1;
        // Example: start 505, channels 8, index 0, footprint 12 gives lastUsed 505 + 12 − 1 = 516,
        // which is past 512.
        if (lastUsed > kLastChannel)
            warnings[i].push_back(Warning::PastLastChannel);
        if (index >= labelCount)
            warnings[i].push_back(Warning::NoLabel);
    }
    return warnings;
}

std::vector<AssignResult> assignPlan(
    Bus& bus, unsigned universe, const std::vector<Device>& ordered, int start, int channels)
{
    std::vector<AssignResult> results;
    results.reserve(ordered.size());
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        const std::string& uid = ordered[i].uid;
        const int address = planAddress(start, channels, static_cast<int>(i));
        try {
            results.push_back(bus.setStartAddress(universe, uid, address));
        } catch (const Error& error) {
            results.push_back({uid, address, Outcome::NoAnswer, error.what()});
        }
    }
    return results;
}

}  // namespace rdm
