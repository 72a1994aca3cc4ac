#pragma once

#include <cstdint>
#include <span>
#include <vector>

// What the live patch check knows of a DMX line: the universes a daemon has,
// and sending a frame to one of them.

namespace rdm {

// One connection that sends DMX to a daemon. Requests are synchronous; each
// waits at most the time-out it was made with. Use it from one thread at a
// time. Destroying it disconnects: the daemon drops what it sent, and each
// universe goes back to its other sources.
class DmxOutput {
public:
    virtual ~DmxOutput() = default;

    // The universe numbers the daemon knows, ascending. Throws rdm::Error.
    virtual std::vector<unsigned> universes() = 0;

    // Sends frame (channel 1 first, at most 512 channels) to the universe as
    // this connection's source and waits for the daemon to take it. Throws
    // rdm::Error when the daemon refuses it (a universe it does not have),
    // is lost or does not answer in time.
    virtual void sendDmx(unsigned universe, std::span<const std::uint8_t> frame) = 0;

    // The frame the daemon holds for the universe now, from every source
    // merged; empty when it holds none. Throws rdm::Error as sendDmx does.
    virtual std::vector<std::uint8_t> dmx(unsigned universe) = 0;
};

// The universes of wanted that output's daemon does not have, ascending, each
// once. Throws rdm::Error when the daemon cannot list its universes.
std::vector<unsigned> missingUniverses(DmxOutput& output, std::span<const unsigned> wanted);

}  // namespace rdm
