#pragma once

#include "types/rgb.h"

#include <array>
#include <cstdint>
#include <string_view>

// The device types offered on the type radio group.

namespace sheet {

struct DeviceType {
    std::string_view itemText;        // text of the radio item
    types::Rgb tileColor;             // background of every tile of this type
    std::string_view nameText;        // name text the type puts into the name edit
    std::string_view autoNamePrefix;  // first piece of the automatic name
};

// Indexed by the radio group's item index 0, 1, 2.
inline constexpr std::array<DeviceType, 3> kDeviceTypes{{
    {"Spot", {96, 0, 0}, "Spot", "Spot-"},
    {"Pump", {0, 0, 128}, "Pump", "Pump-"},
    {"Valve", {0, 96, 0}, "Valve", "Valve-"},
}};

// The low byte of an item index: -1 (no item selected) becomes 255.
std::uint8_t typeByte(int itemIndex);

// The type a type byte selects, or nullptr for any byte other than 0, 1, 2.
const DeviceType* deviceTypeForByte(std::uint8_t byte);

// The automatic-name prefix for an item index; empty when no type is selected.
std::string_view autoNamePrefix(int itemIndex);

}  // namespace sheet
