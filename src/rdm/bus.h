#pragma once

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
};

}  // namespace rdm
