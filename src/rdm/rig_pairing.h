#pragma once

#include "rdm/bus.h"
#include "rig/fixture.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Which RDM device is which fixture of a rig. A rig universe is the OLA
// universe of the same number.

namespace rdm {

// What discovery found on one universe of the rig.
struct UniverseDevices {
    unsigned universe = 0;
    std::vector<Device> devices;  // in UID order
    std::string failure;          // why the universe could not be discovered; empty when it was
};

enum class PairedBy {
    Uid,    // the rig's RDM UID
    Order,  // the place among the devices of the fixture's type, in the order given
};

struct FixturePair {
    std::size_t fixture = 0;  // index into the rig's fixtures
    unsigned universe = 0;
    Device device;
    PairedBy by = PairedBy::Uid;
};

struct UnpairedFixture {
    std::size_t fixture = 0;
    std::string why;  // one line, such as "no device of type \"Spot\" left on universe 2"
};

struct UnpairedDevice {
    unsigned universe = 0;
    Device device;
    std::string why;  // "not in the order", or "no fixture of its model left on universe 2"
};

struct Pairing {
    std::vector<FixturePair> pairs;                 // by universe, then address, then rig order
    std::vector<UnpairedFixture> unpairedFixtures;  // in rig order
    std::vector<UnpairedDevice> unpairedDevices;    // by universe, then UID order
};

// Whether the device is of the type: its model (DEVICE_MODEL_DESCRIPTION),
// or its manufacturer and model joined by one blank, equal to type when
// ASCII case and blanks around either are ignored. An empty type matches no
// device.
bool modelMatches(const Device& device, std::string_view type);

// The rig's universe numbers that OLA can have (1..63999), ascending, once each.
std::vector<unsigned> rigUniverses(const std::vector<rig::Fixture>& fixtures);

// Runs discovery on every universe of the rig that the daemon lists; a
// universe it does not list, or whose discovery fails, is kept with the
// reason and the others go on. Throws rdm::Error when the daemon cannot list
// its universes.
std::vector<UniverseDevices> discoverRig(Bus& bus, const std::vector<rig::Fixture>& fixtures);

// Pairs each placed fixture (rig::whyNotPlaced) with a device on its own
// universe; one not placed stays unpaired ("no address to set (address
// 0)"). A fixture with an
// RDM UID is paired with that device alone: when it is not found, or another
// fixture took it first, the fixture stays unpaired. The fixtures without a
// UID are then taken per universe in address order (rig order among equal
// addresses), and each is paired with the first device left whose model
// matches its type, in order: the UIDs listed there, first to last (a device
// not listed is paired with nothing), or UID order when there is no order.
// definitionNames holds, by fixture index, the maker and model of the
// fixture's definition ("Martin MAC Aura"; empty where it has none): a device
// whose model matches that matches the fixture too.
Pairing pairRig(const std::vector<rig::Fixture>& fixtures, const std::vector<UniverseDevices>& found,
    const std::optional<std::vector<std::string>>& order, std::span<const std::string> definitionNames = {});

// Stores the UID of every fixture paired by order in its fixture; returns how
// many fixtures changed.
std::size_t storePairedUids(std::vector<rig::Fixture>& fixtures, const std::vector<FixturePair>& pairs);

}  // namespace rdm
