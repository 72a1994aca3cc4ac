/*
 * Keeps, per universe, the frame read before the first send and the widest frame sent since, which
 * is what restore needs to put each universe back.
 */
#include "rdm/dmx_session.h"

#include <algorithm>

namespace rdm {

void DmxSession::send(unsigned universe, std::span<const std::uint8_t> frame)
{
    auto found = found_.find(universe);
    if (found == found_.end())
        found = found_.emplace(universe, Found{output_.dmx(universe), 0}).first;
    output_.sendDmx(universe, frame);
    found->second.sentChannels = std::max(found->second.sentChannels, frame.size());
}

void DmxSession::restore()
{
    std::map<unsigned, Found> found;
    // Swapping first empties the session before any send, so it is empty afterward even when a
    // send throws.
    found.swap(found_);
    for (auto& [universe, before] : found) {
        std::vector<std::uint8_t>& frame = before.frame;
        // Example: a universe held 100 channels and was sent a 512-channel frame; restore sends
        // the 100 held values, then 412 zeros.
        if (frame.size() < before.sentChannels)
            frame.resize(before.sentChannels, 0);
        output_.sendDmx(universe, frame);
    }
}

}  // namespace rdm
