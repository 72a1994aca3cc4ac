/*
 * Maps radio item indexes, and the low byte stored for them, to the device type table; indexes
 * outside 0..2 select no type, and so does the byte 255 that -1 becomes.
 */
#include "sheet/device_type.h"

namespace sheet {

std::uint8_t typeByte(int itemIndex)
{
    return static_cast<std::uint8_t>(static_cast<unsigned>(itemIndex) & 0xFFu);
}

const DeviceType* deviceTypeForByte(std::uint8_t byte)
{
    return byte < kDeviceTypes.size() ? &kDeviceTypes[byte] : nullptr;
}

std::string_view autoNamePrefix(int itemIndex)
{
    const bool selected = itemIndex >= 0 && itemIndex < static_cast<int>(kDeviceTypes.size());
    return selected ? kDeviceTypes[static_cast<std::size_t>(itemIndex)].autoNamePrefix : std::string_view{};
}

}  // namespace sheet
