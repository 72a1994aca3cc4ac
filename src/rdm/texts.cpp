/*
 * Turns devices, outcomes, plan warnings and counts into the short texts shown to the user, with
 * kNone for a missing value. The functions stand alone; warningText needs the plan row and the
 * sheet parameters to explain a warning, and verifiedText counts over a list of results.
 */
#include "rdm/texts.h"

#include "sheet/address_plan.h"

#include <algorithm>

namespace rdm {

std::string orNone(const std::string& text)
{
    return text.empty() ? std::string(kNone) : text;
}

std::string startAddressText(const Device& device)
{
    // Start address 0 stands for none.
    return device.startAddress == 0 ? std::string(kNone) : std::to_string(device.startAddress);
}

std::string personalityText(const Device& device)
{
    if (device.personalityCount == 0)
        return std::string(kNone);
    // Example: personality 2 of 4 gives "2 of 4".
    return std::to_string(device.personality) + " of " + std::to_string(device.personalityCount);
}

std::string outcomeName(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Verified:
        return "Verified";
    case Outcome::Refused:
        return "Refused";
    case Outcome::NoAnswer:
        return "No answer";
    case Outcome::Mismatch:
        return "Mismatch";
    case Outcome::Unknown:
        return "unknown";
    case Outcome::NotAttempted:
        return "not attempted";
    case Outcome::NoDmxAddress:
        return "no DMX address";
    case Outcome::LeftAsIs:
        return "left as it is";
    case Outcome::Unsupported:
        return "not supported";
    }
    // Reached only for a value outside the listed cases, which gives an empty word.
    return {};
}

std::string outcomeText(const AssignResult& result)
{
    // Only Refused and Mismatch add their detail here; replyText instead adds any non-empty
    // detail.
    const bool withReason = result.outcome == Outcome::Refused || result.outcome == Outcome::Mismatch;
    return withReason ? outcomeName(result.outcome) + ": " + result.detail : outcomeName(result.outcome);
}

std::string replyText(const Reply& reply)
{
    return reply.detail.empty() ? outcomeName(reply.outcome) : outcomeName(reply.outcome) + ": " + reply.detail;
}

std::string warningText(Warning warning, const Device& device, const PlanRow& row, const sheet::SheetParams& plan)
{
    switch (warning) {
    case Warning::OverlapsNext:
        return "overlaps the next device (" + std::to_string(device.footprint) + " channels, "
            + std::to_string(plan.length) + " per device)";
    case Warning::PastLastChannel:
        // The last channel is the address plus the footprint minus one, with the footprint taken
        // as at least 1; e.g. address 510 with 12 channels ends on 521.
        return "ends on channel " + std::to_string(row.address + std::max(device.footprint, 1) - 1) + ", past "
            + std::to_string(sheet::kLastChannel);
    case Warning::NoLabel:
        // A slot at or past the plan's count means the plan ran out of labels; any other case is
        // put down to the address limit.
        if (row.slot && *row.slot >= plan.count)
            return "no label (" + std::to_string(plan.count) + " in the plan)";
        return "no label (none from address " + std::to_string(sheet::kAddressLimit) + ")";
    }
    return {};
}

std::string warningsText(const Device& device, const PlanRow& row, const sheet::SheetParams& plan)
{
    std::string text;
    for (const Warning warning : row.warnings)
        text += (text.empty() ? "" : "; ") + warningText(warning, device, row, plan);
    return text;
}

std::string verifiedText(const std::vector<AssignResult>& results)
{
    const auto verified = std::count_if(
        results.begin(), results.end(), [](const AssignResult& r) { return r.outcome == Outcome::Verified; });
    // Devices with NoDmxAddress are left out of the total. Example: Verified, Refused and
    // NoDmxAddress give "1 of 2 addresses verified".
    const auto assigned = static_cast<std::size_t>(std::count_if(
        results.begin(), results.end(), [](const AssignResult& r) { return r.outcome != Outcome::NoDmxAddress; }));
    return std::to_string(verified) + " of " + counted(assigned, "address", "addresses") + " verified";
}

}  // namespace rdm
