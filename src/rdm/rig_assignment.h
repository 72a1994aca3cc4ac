#pragma once

#include "rdm/bus.h"
#include "rdm/rig_pairing.h"
#include "rig/fixture.h"

#include <optional>
#include <string>
#include <vector>

// Gives each paired device its fixture's personality, address and name.

namespace rdm {

// What was asked of one paired device and what came of it.
struct FixtureAssignment {
    FixturePair pair;
    std::optional<Personality> personality;  // the one chosen; none when it was left as it is
    std::string label;                       // the DEVICE_LABEL sent; empty when none was
    Reply personalityReply;
    Reply addressReply;
    Reply labelReply;
};

struct RigAssignment {
    std::vector<FixtureAssignment> fixtures;  // in the pairs' order
    std::string daemonFailure;                // why the daemon stopped answering; empty when it did not
};

// The fixture's name as a DEVICE_LABEL: cut to kMaxDeviceLabelBytes at the
// end of a whole UTF-8 character.
std::string deviceLabelOf(const std::string& name);

// The personality to choose: those whose footprint is the fixture's, the
// current one first, then the lowest number; none when no footprint matches.
std::optional<Personality> personalityFor(int footprint, const std::vector<Personality>& personalities, int current);

// Asks each paired device, in order, for
//   the personality whose footprint is the fixture's: left as it is when
//     the fixture's footprint is not known or none matches (the reply says
//     which channels the device offers), or when the device is already at
//     the fixture's footprint and has no personalities;
//   the fixture's start address: not sent when the device then has no channels;
//   the fixture's name as DEVICE_LABEL, where SUPPORTED_PARAMETERS lists it;
// each read back. A device that refuses a request is still asked the rest;
// one that does not answer is asked nothing more (NotAttempted, "the device
// stopped answering") and the next device goes on. When the daemon fails
// (rdm::Error), that request is Unknown and nothing more is sent: every
// later request is NotAttempted.
RigAssignment assignRig(Bus& bus, const std::vector<rig::Fixture>& fixtures, const std::vector<FixturePair>& pairs);

// True when every reply of the fixture is Verified or a value rightly not
// sent (left as it is, not supported, no DMX address).
bool succeeded(const FixtureAssignment& assignment);

}  // namespace rdm
