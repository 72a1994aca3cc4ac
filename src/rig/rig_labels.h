#pragma once

#include "rig/fixture.h"
#include "rig/fixture_view.h"
#include "types/rgb.h"
#include "types/switch_row.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The labels of a rig: one per fixture that has an address to set.

namespace rig {

enum class LabelOrder {
    Rig,            // the rig's own order
    Address,        // by universe, then address
    FixtureNumber,  // by compareFixtureNumbers: "2" before "10" before "10a"; no number last
};

// "rig", "address", "fixture" as the command line writes the orders.
std::optional<LabelOrder> labelOrderNamed(std::string_view name);
std::string_view labelOrderName(LabelOrder order);

enum class LabelLayout {
    Tile,  // the sheet's tile, scaled to the label
    Fill,  // a layout made for the label's area (picture/filled_label.h)
};

// "fill" and "tile" as the command line writes the layouts.
std::optional<LabelLayout> labelLayoutNamed(std::string_view name);

struct FixtureLabel {
    std::size_t fixture;  // index into the rig's fixtures
    int address;          // within its universe, 1 .. 512: what the DIP switches show
    std::string caption;  // "ADR=2.045  Spot 012"; the universe only where the rig has more than one
    std::string addressText;  // "2.045", or "045" where the rig has one universe
    std::string number;       // the fixture number as written
    std::string name;         // the name, or the type where the name is empty
    types::Rgb colour;
    // The fixture's profile's switches set to the address; where the profile
    // is unknown or cannot show the address, its switches (ten for an
    // unknown one) all free, so that the label shows no setting at all.
    types::SwitchRow switches;
    friend bool operator==(const FixtureLabel&, const FixtureLabel&) = default;
};

// The fixtures' indexes in order; ties keep the rig's order.
std::vector<std::size_t> fixturesInOrder(const Rig& rig, LabelOrder order);

// One label per placed fixture of the rig's views, in order. The caption is
// the tile caption's form: the address (with its universe, "2.045", where the
// rig's fixtures are on more than one universe), the name (the type where the
// name is empty) and the fixture number (three digits where it is a whole
// number below 1000, as written otherwise). The colour and switches are the
// view's.
std::vector<FixtureLabel> rigLabels(const Rig& rig, const std::vector<FixtureView>& views, LabelOrder order);

// Each fixture that gets no label, in rig order, with why: "104, address 0".
std::vector<std::string> fixturesWithoutLabel(const std::vector<FixtureView>& views);

// "1 fixture has no label: 104, address 0", "2 fixtures have no label: 104,
// address 0; 7 "Hazer", needs no address", naming each; empty for none.
std::string withoutLabelText(const std::vector<std::string>& withoutLabel);

}  // namespace rig
