/*
 * Sends each paired device, one after another, the personality, start address and device label its
 * fixture calls for, and keeps one Reply per request in a FixtureAssignment. assignRig makes a
 * fresh DeviceRequests for each pair, but every one of them shares the daemonFailure string of the
 * RigAssignment. So a daemon error on one device stops every later request on all devices, while a
 * device that stops answering only loses its own remaining requests. Within assignOne the
 * personality goes first, because the footprint it leaves decides whether an address is sent; the
 * label goes last.
 */
#include "rdm/rig_assignment.h"

#include "rdm/error.h"
#include "rdm/texts.h"

#include <algorithm>
#include <functional>

namespace rdm {

namespace {

// The detail of each NotAttempted reply given to a device after one of its requests got NoAnswer.
constexpr const char* kStoppedAnswering = "the device stopped answering";

std::string channelsText(int footprint)
{
    // counted picks the singular or plural word for the count and takes a size_t, hence the cast.
    return counted(static_cast<std::size_t>(footprint), "channel", "channels");
}

// Runs the requests of one device, minding whether it and the daemon still answer.
class DeviceRequests {
public:
    // Keeps a reference to the caller's daemonFailure string, so a failure recorded here is seen
    // by every other DeviceRequests sharing it; that string must outlive this object.
    DeviceRequests(Bus& bus, std::string& daemonFailure) : bus_(bus), daemonFailure_(daemonFailure) { }

    // Runs request into reply unless the device or the daemon stopped answering.
    void run(Reply& reply, const std::function<Reply()>& request)
    {
        // Checked before silence: once the daemon has failed, nothing is sent and the reply has no
        // detail, even for a device that had also gone silent.
        if (!daemonFailure_.empty()) {
            reply = {Outcome::NotAttempted, {}};
            return;
        }
        // A device that earlier got NoAnswer is not asked again; the detail tells this case apart
        // from the daemon case.
        if (silent_) {
            reply = {Outcome::NotAttempted, kStoppedAnswering};
            return;
        }
        try {
            reply = request();
            // Only NoAnswer silences the device; Refused or Mismatch still let its later requests
            // run.
            silent_ = reply.outcome == Outcome::NoAnswer;
        } catch (const Error& error) {
            // A paused daemon may still carry the request out when it resumes.
            reply = {Outcome::Unknown, error.what()};
            // Storing the message in the shared string makes it non-empty, which stops every later
            // run on this device and on all later devices.
            daemonFailure_ = error.what();
        }
    }

    Bus& bus() { return bus_; }

private:
    Bus& bus_;
    std::string& daemonFailure_;
    bool silent_ = false;
};

// Reads the device's personalities and, when one has the fixture's footprint, records it in
// assignment and sends it; the set's reply is returned. A NoAnswer on the read is passed through
// unchanged so that DeviceRequests marks the device silent. Any other unverified read leaves the
// personality alone, saying "already 12 channels" when the device's known footprint already fits,
// else giving the read's detail. Example: a device offering 8 and 16 for a 12-channel fixture
// gives "no personality of 12 channels (it offers 8, 16)".
Reply choosePersonality(Bus& bus, const FixturePair& pair, int footprint, FixtureAssignment& assignment)
{
    const Device& device = pair.device;
    const PersonalityList list = bus.personalities(pair.universe, device.uid);
    if (list.reply.outcome == Outcome::NoAnswer)
        return list.reply;
    if (list.reply.outcome != Outcome::Verified) {
        if (device.infoKnown && device.footprint == footprint)
            return {Outcome::LeftAsIs, "already " + channelsText(footprint)};
        return {Outcome::LeftAsIs, "no personality of " + channelsText(footprint) + " (" + list.reply.detail + ")"};
    }
    // Passing the current personality lets it be kept when it already has the right footprint.
    const std::optional<Personality> chosen = personalityFor(footprint, list.personalities, device.personality);
    if (!chosen) {
        std::string offered;
        for (const Personality& p : list.personalities)
            offered += (offered.empty() ? "" : ", ") + std::to_string(p.footprint);
        return {Outcome::LeftAsIs,
            "no personality of " + channelsText(footprint) + " (it offers " + (offered.empty() ? "none" : offered)
                + ")"};
    }
    // Recorded before sending, but footprintAfter trusts it only once the set reply is Verified.
    assignment.personality = chosen;
    return bus.setPersonality(pair.universe, device.uid, chosen->number);
}

// The device's channels once its personality is set; none when not known.
std::optional<int> footprintAfter(const FixtureAssignment& assignment)
{
    // Example: a 16-channel personality whose set was Refused falls through to the device's own
    // footprint, when that is known.
    if (assignment.personality && assignment.personalityReply.outcome == Outcome::Verified)
        return assignment.personality->footprint;
    if (assignment.pair.device.infoKnown)
        return assignment.pair.device.footprint;
    return std::nullopt;
}

FixtureAssignment assignOne(DeviceRequests& requests, const rig::Fixture& fixture, const FixturePair& pair)
{
    Bus& bus = requests.bus();
    const std::string& uid = pair.device.uid;
    FixtureAssignment assignment{pair, std::nullopt, {}, {}, {}, {}};

    if (fixture.footprint)
        requests.run(
            assignment.personalityReply, [&] { return choosePersonality(bus, pair, *fixture.footprint, assignment); });
    else
        assignment.personalityReply = {Outcome::LeftAsIs, "footprint not known"};

    // A footprint of exactly 0 means the device has no DMX channels, so no address is sent; an
    // unknown footprint (nullopt) is not equal to 0, so that device still gets the address.
    if (footprintAfter(assignment) == 0)
        assignment.addressReply = {Outcome::NoDmxAddress, {}};
    else
        requests.run(assignment.addressReply, [&] {
            // setStartAddress gives an AssignResult; only its outcome and detail are kept as the
            // Reply.
            const AssignResult result = bus.setStartAddress(pair.universe, uid, fixture.address);
            return Reply{result.outcome, result.detail};
        });

    // With no name, no label request is made and assignment.label stays empty.
    if (fixture.name.empty()) {
        assignment.labelReply = {Outcome::LeftAsIs, "no name"};
        return assignment;
    }
    requests.run(assignment.labelReply, [&] {
        // Support is read first; an unverified read, NoAnswer included (which silences the
        // device), becomes the label's reply.
        const LabelSupport support = bus.deviceLabelSupport(pair.universe, uid);
        if (support.reply.outcome != Outcome::Verified)
            return support.reply;
        if (!support.supported)
            return Reply{Outcome::Unsupported, {}};
        // label keeps the possibly shortened text that was actually sent; the report shows it.
        assignment.label = deviceLabelOf(fixture.name);
        Reply reply = bus.setDeviceLabel(pair.universe, uid, assignment.label);
        // Only a verified write of a shortened name gets the note, e.g. "cut to N bytes" where N
        // is kMaxDeviceLabelBytes.
        if (reply.outcome == Outcome::Verified && assignment.label != fixture.name)
            reply.detail = "cut to " + std::to_string(kMaxDeviceLabelBytes) + " bytes";
        return reply;
    });
    return assignment;
}

// Success is Verified, or a request rightly not made; Refused, NoAnswer, Mismatch, Unknown and
// NotAttempted count as failure.
bool fine(const Reply& reply)
{
    return reply.outcome == Outcome::Verified || reply.outcome == Outcome::LeftAsIs
        || reply.outcome == Outcome::Unsupported || reply.outcome == Outcome::NoDmxAddress;
}

}  // namespace

// Keeps kMaxDeviceLabelBytes bytes, then steps back over UTF-8 continuation bytes (10xxxxxx) so
// that no character is split. Example: with limit L, if byte L continues a two-byte character
// starting at L-1, end becomes L-1 and L-1 bytes are kept. name[end] is in range because the size
// exceeds the limit.
std::string deviceLabelOf(const std::string& name)
{
    if (name.size() <= kMaxDeviceLabelBytes)
        return name;
    std::size_t end = kMaxDeviceLabelBytes;
    // Back to the first byte of the character that does not fit whole.
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
        --end;
    return name.substr(0, end);
}

// Among the personalities whose footprint matches, the current one is returned at once; otherwise
// the lowest number wins. Example: footprint 12, offered 3 (12 ch), 1 (12 ch) and 2 (8 ch),
// current 2: personality 2 does not match, so 1 is returned.
std::optional<Personality> personalityFor(int footprint, const std::vector<Personality>& personalities, int current)
{
    std::optional<Personality> chosen;
    for (const Personality& p : personalities) {
        if (p.footprint != footprint)
            continue;
        if (p.number == current)
            return p;
        if (!chosen || p.number < chosen->number)
            chosen = p;
    }
    return chosen;
}

// fixtures.at throws std::out_of_range when a pair's fixture index is outside fixtures. A new
// DeviceRequests per pair resets silence for each device, while daemonFailure carries over.
RigAssignment assignRig(Bus& bus, const std::vector<rig::Fixture>& fixtures, const std::vector<FixturePair>& pairs)
{
    RigAssignment assignment;
    for (const FixturePair& pair : pairs) {
        DeviceRequests requests(bus, assignment.daemonFailure);
        assignment.fixtures.push_back(assignOne(requests, fixtures.at(pair.fixture), pair));
    }
    return assignment;
}

bool succeeded(const FixtureAssignment& assignment)
{
    return fine(assignment.personalityReply) && fine(assignment.addressReply) && fine(assignment.labelReply);
}

}  // namespace rdm
