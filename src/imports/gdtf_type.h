#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The parts of a GDTF fixture type's description.xml that a patch needs: the
// type's name and maker, for each DMX mode the footprint of each DMX break,
// and the mode's DMX channels as listed.

namespace rig {

struct GdtfChannel {
    int dmxBreak = 1;          // from 1; 0 for "Overwrite" (a geometry reference sets it)
    std::vector<int> offsets;  // from 1 within the break, coarse first; empty for a virtual channel
    std::string attribute;     // the first LogicalChannel's Attribute: "Dimmer", "Shutter1", ...
    // On the channel's own number of bytes (one for a virtual channel): the
    // Default of the initial channel function (of the first one where the
    // DMXChannel names none that is there; the DMXChannel's own Default in
    // GDTF 1.0), and the DMXChannel's Highlight. Empty where none is given, or
    // none that is written "value/bytes".
    std::optional<long long> defaultValue;
    std::optional<long long> highlight;
    friend bool operator==(const GdtfChannel&, const GdtfChannel&) = default;
};

struct GdtfType {
    std::string name;          // FixtureType Name
    std::string manufacturer;  // FixtureType Manufacturer
    // By mode name, then by DMX break (from 1): the highest channel offset of
    // the break's DMX channels, counting every repetition of a channel through
    // a geometry reference. A break without channels is absent.
    std::map<std::string, std::map<int, long long>, std::less<>> footprints;
    // By mode name: its DMX channels in the order written.
    std::map<std::string, std::vector<GdtfChannel>, std::less<>> channels;
};

// Throws rig::ImportRefused where the description is no readable GDTF.
GdtfType readGdtfDescription(std::string_view bytes);

}  // namespace rig
