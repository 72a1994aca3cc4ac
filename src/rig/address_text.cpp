/*
 * Converts DMX addresses between text and numbers. parseAddress reads plain, dotted or slashed
 * text; fromAbsolute and toAbsolute map absolute numbers to and from a universe and address at 512
 * per universe; the text functions write an address back in a chosen notation.
 */
#include "rig/address_text.h"

#include "rig/fixture.h"
#include "sheet/texts.h"
#include "types/text.h"

#include <charconv>

namespace rig {

std::optional<WrittenAddress> parseAddress(std::string_view text)
{
    // The dot is tried before the slash, and the first mark found decides the notation, so a text
    // holding a dot is never read as slashed.
    for (const auto& [mark, notation] : {std::pair{'.', AddressNotation::Dotted}, {'/', AddressNotation::Slashed}}) {
        const std::size_t at = text.find(mark);
        if (at == std::string_view::npos)
            continue;
        const std::optional<int> universe = types::parseWholeNumber(text.substr(0, at));
        const std::optional<int> address = types::parseWholeNumber(text.substr(at + 1));
        if (!universe || !address)
            return std::nullopt;
        return WrittenAddress{.universe = universe, .address = *address, .notation = notation};
    }
    const std::optional<int> address = types::parseWholeNumber(text);
    if (!address)
        return std::nullopt;
    return WrittenAddress{.universe = std::nullopt, .address = *address, .notation = AddressNotation::Plain};
}

UniverseAddress fromAbsolute(int absolute)
{
    if (absolute < 1)
        return {kFirstUniverse, absolute};
    // 557 gives universe 556 / 512 + 1 = 2 and address 556 % 512 + 1 = 45. Subtracting 1 first
    // keeps 512 in universe 1 rather than moving it to universe 2.
    return {(absolute - 1) / kLastAddress + 1, (absolute - 1) % kLastAddress + 1};
}

long long toAbsolute(int universe, int address)
{
    return static_cast<long long>(universe - 1) * kLastAddress + address;
}

std::string universeAddressText(int universe, int address)
{
    const std::string three = sheet::intToThreeCifra(address);
    return std::to_string(universe) + "." + (three.empty() ? std::to_string(address) : three);
}

std::string addressText(int universe, int address, AddressNotation notation)
{
    switch (notation) {
    case AddressNotation::Dotted:
        return universeAddressText(universe, address);
    case AddressNotation::Slashed:
        return std::to_string(universe) + "/" + std::to_string(address);
    case AddressNotation::Plain:
        break;
    }
    return std::to_string(address);
}

}  // namespace rig
