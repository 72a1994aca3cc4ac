#pragma once

#include "rdm/dmx_output.h"
#include "rdm/error.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <span>
#include <utility>
#include <vector>

// A daemon's DMX side in memory: the universes it has, the frame each holds
// (the last sent), and every frame sent in order.

namespace tests {

class FakeDmxOutput : public rdm::DmxOutput {
public:
    explicit FakeDmxOutput(std::vector<unsigned> universes) : universes_(std::move(universes)) { }

    std::vector<unsigned> universes() override { return universes_; }

    void sendDmx(unsigned universe, std::span<const std::uint8_t> frame) override
    {
        known(universe);
        held[universe].assign(frame.begin(), frame.end());
        sent.emplace_back(universe, held[universe]);
    }

    std::vector<std::uint8_t> dmx(unsigned universe) override
    {
        known(universe);
        return held[universe];
    }

    std::map<unsigned, std::vector<std::uint8_t>> held;
    std::vector<std::pair<unsigned, std::vector<std::uint8_t>>> sent;

private:
    void known(unsigned universe) const
    {
        if (std::find(universes_.begin(), universes_.end(), universe) == universes_.end())
            throw rdm::Error("Universe doesn't exist");
    }

    std::vector<unsigned> universes_;
};

}  // namespace tests
