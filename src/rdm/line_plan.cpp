/*
 * Builds one plan row per device from the sheet's parameters and hands out the addresses. Slots
 * are counted only over devices with channels or with unknown information, so the slot counter
 * advances only when a slot is given. assignPlan works from those rows. After the first rdm::Error
 * it sends nothing more.
 */
#include "rdm/line_plan.h"

#include "rdm/error.h"
#include "rig/fixture_view.h"
#include "sheet/address_plan.h"

#include <algorithm>

namespace rdm {

bool takesSlot(const Device& device)
{
    // A device whose DEVICE_INFO went unanswered keeps its slot: its footprint of 0 is only the
    // default, not a reading.
    return device.footprint > 0 || !device.infoKnown;
}

std::vector<PlanRow> planLine(const std::vector<Device>& ordered, const sheet::SheetParams& plan)
{
    std::vector<PlanRow> rows(ordered.size());
    // Example: A with 12 channels, B with 0 (info known), C with 8 gives A slot 0, B none, and C
    // slot 1 with the address of slot 1.
    int slot = 0;
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        const Device& device = ordered[i];
        if (!takesSlot(device))
            continue;
        PlanRow& row = rows[i];
        row.slot = slot;
        row.address = sheet::deviceAddress(plan, slot);
        const bool hasNext
            = std::any_of(ordered.begin() + static_cast<std::ptrdiff_t>(i) + 1, ordered.end(), takesSlot);
        if (hasNext && device.footprint > plan.length)
            row.warnings.push_back(Warning::OverlapsNext);
        if (row.address + rig::channelsTaken(device.footprint) - 1 > rig::kLastAddress)
            row.warnings.push_back(Warning::PastLastChannel);
        if (!sheet::hasLabel(plan, slot))
            row.warnings.push_back(Warning::NoLabel);
        ++slot;
    }
    return rows;
}

std::vector<AssignResult> assignPlan(
    Bus& bus, unsigned universe, const std::vector<Device>& ordered, const sheet::SheetParams& plan)
{
    const std::vector<PlanRow> rows = planLine(ordered, plan);
    std::vector<AssignResult> results;
    results.reserve(ordered.size());
    bool daemonFailed = false;
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        const std::string& uid = ordered[i].uid;
        const int address = rows[i].address;
        // A row without a slot keeps address 0, and no request goes out for it.
        if (!rows[i].slot) {
            results.push_back({uid, 0, Outcome::NoDmxAddress, {}});
        } else if (daemonFailed) {
            results.push_back({uid, address, Outcome::NotAttempted, {}});
        } else {
            try {
                results.push_back(bus.setStartAddress(universe, uid, address));
            } catch (const Error& error) {
                // A paused daemon may still carry the write out when it resumes.
                results.push_back({uid, address, Outcome::Unknown, error.what()});
                // From here every later slot-taking device is NotAttempted; channel-less ones are
                // still NoDmxAddress.
                daemonFailed = true;
            }
        }
    }
    return results;
}

bool succeeded(const AssignResult& result)
{
    // NoDmxAddress counts as success because nothing had to be sent.
    return result.outcome == Outcome::Verified || result.outcome == Outcome::NoDmxAddress;
}

}  // namespace rdm
