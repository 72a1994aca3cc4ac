#pragma once

#include <cstddef>
#include <string>
#include <vector>

// What the window, the command line and the tests know of an RDM line: the
// devices found on a universe and the requests made to them.

namespace rdm {

struct Device {
    std::string uid;           // "7a70:00000001", manufacturer id and device id in hex as OLA prints them
    std::string manufacturer;  // MANUFACTURER_LABEL, empty when the device has none
    std::string model;         // DEVICE_MODEL_DESCRIPTION, empty when the device has none
    int startAddress = 0;      // 1..512; 0 when the device has no start address (footprint 0)
    int footprint = 0;         // DMX channels the device uses in its current personality
    int personality = 0;       // current personality, one based; 0 when unknown
    int personalityCount = 0;
    bool infoKnown = true;  // false when the device did not answer DEVICE_INFO, or was not found:
                            // its footprint and start address are then not known
};

enum class Outcome {
    Verified,      // set, and read back the same
    Refused,       // the device answered with a NACK, or the address cannot be sent at all
    NoAnswer,      // no answer from the device or the daemon
    Mismatch,      // the set was acknowledged but a different address was read back
    Unknown,       // the daemon stopped answering during the request: the address may still be set later
    NotAttempted,  // not sent, because the daemon had stopped answering for an earlier device
    NoDmxAddress,  // not sent: the device has no channels and so no start address
    LeftAsIs,      // not sent: nothing fits or nothing is known to send, so the value stays as it is
    Unsupported,   // not sent: the device does not list the parameter among those it supports
};

// The longest DEVICE_LABEL a device takes, in bytes.
inline constexpr std::size_t kMaxDeviceLabelBytes = 32;

// One of a device's personalities, as DMX_PERSONALITY_DESCRIPTION gives it.
struct Personality {
    int number = 0;     // one based
    int footprint = 0;  // DMX channels
    std::string description;
    bool operator==(const Personality&) const = default;
};

// What came of one request to a device other than a start address: for a
// set, Verified once read back the same; for a read, Verified once answered.
// Refused carries the device's NACK reason, NoAnswer the failure, Mismatch
// what was read back.
struct Reply {
    Outcome outcome = Outcome::NoAnswer;
    std::string detail;  // one line; empty when there is nothing to say
    bool operator==(const Reply&) const = default;
};

struct PersonalityList {
    Reply reply;                             // of the descriptions' requests
    std::vector<Personality> personalities;  // in number order; all of them when reply is Verified
};

struct LabelSupport {
    Reply reply;             // of SUPPORTED_PARAMETERS; a NACK to it means the device has only the required ones
    bool supported = false;  // DEVICE_LABEL is among the supported parameters
};

struct AssignResult {
    std::string uid;
    int address = 0;  // the address asked for; 0 for NoDmxAddress
    Outcome outcome = Outcome::NoAnswer;
    std::string detail;  // the NACK reason or the failure, one line; empty when there is none
};

// One connection to a daemon that drives RDM lines. Requests are synchronous;
// each waits at most the time-out it was made with. Use a bus from one
// thread at a time.
class Bus {
public:
    virtual ~Bus() = default;

    // The universe numbers the daemon knows, ascending. Throws rdm::Error.
    virtual std::vector<unsigned> universes() = 0;

    // Runs full discovery on the universe, then asks each device for its
    // information. Devices come in UID order; a device that does not answer
    // the information requests is listed with its UID alone.
    // Throws rdm::Error when discovery itself fails (unknown universe, no answer).
    virtual std::vector<Device> discover(unsigned universe) = 0;

    // Switches the device's identify mode on or off. Throws rdm::Error on any failure.
    virtual void identify(unsigned universe, const std::string& uid, bool on) = 0;

    // Sets DMX_START_ADDRESS to address (1..512) and reads it back. An address
    // outside 1..512 is refused without being sent, and so is a malformed or
    // a broadcast UID (which would set every device at once).
    // Throws rdm::Error when the daemon is lost or does not answer in time.
    virtual AssignResult setStartAddress(unsigned universe, const std::string& uid, int address) = 0;

    // Reads DMX_PERSONALITY for the number of personalities, then
    // DMX_PERSONALITY_DESCRIPTION of each. The first request that is refused
    // or not answered ends the reading, and its reply is the list's.
    // Throws rdm::Error when the daemon is lost or does not answer in time.
    virtual PersonalityList personalities(unsigned universe, const std::string& uid) = 0;

    // Sets DMX_PERSONALITY to personality (one based, 1..255) and reads it
    // back. A number outside 1..255 and a malformed or broadcast UID are
    // refused without being sent. Throws rdm::Error as setStartAddress does.
    virtual Reply setPersonality(unsigned universe, const std::string& uid, int personality) = 0;

    // Whether SUPPORTED_PARAMETERS lists DEVICE_LABEL. Throws rdm::Error when
    // the daemon is lost or does not answer in time.
    virtual LabelSupport deviceLabelSupport(unsigned universe, const std::string& uid) = 0;

    // Sets DEVICE_LABEL to label and reads it back. A label longer than
    // kMaxDeviceLabelBytes and a malformed or broadcast UID are refused
    // without being sent; a device that lets its label be read but not set
    // gives Unsupported, "this device does not let its label be set". Throws
    // rdm::Error as setStartAddress does.
    virtual Reply setDeviceLabel(unsigned universe, const std::string& uid, const std::string& label) = 0;
};

}  // namespace rdm
