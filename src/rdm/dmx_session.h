#pragma once

#include "rdm/dmx_output.h"

#include <cstdint>
#include <map>
#include <span>
#include <vector>

// Frames sent to universes for a while, after which each universe gets back
// what it held before. A daemon keeps a universe's last frame when its only
// source disconnects, so giving the frames back is what leaves the line as
// it was found.

namespace rdm {

class DmxSession {
public:
    explicit DmxSession(DmxOutput& output) : output_(output) { }

    // Sends frame to the universe. Before the first frame to a universe it
    // reads what the universe holds. Throws rdm::Error as DmxOutput does.
    void send(unsigned universe, std::span<const std::uint8_t> frame);

    // Sends every universe sent to the frame it held before the first frame,
    // with 0 on the channels past its end that a frame was sent on; a
    // universe that held nothing gets 0 on those channels. The universes are
    // forgotten: a send after it starts anew. Throws rdm::Error as DmxOutput does.
    void restore();

private:
    struct Found {
        std::vector<std::uint8_t> frame;  // as read before the first send
        std::size_t sentChannels = 0;     // the longest frame sent since
    };

    DmxOutput& output_;
    std::map<unsigned, Found> found_;
};

}  // namespace rdm
