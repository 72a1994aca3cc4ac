/*
 * Reads integers as patch files write them, and splits an absolute DMX address into universe and
 * address.
 */
#include "rig/patch_numbers.h"

#include "rig/fixture.h"

namespace rig {

namespace {

constexpr long long kLargestNumber = 1'000'000'000;

}  // namespace

std::optional<int> parsePatchInteger(QStringView text)
{
    text = text.trimmed();
    bool negative = false;
    if (!text.isEmpty() && (text.front() == u'-' || text.front() == u'+')) {
        negative = text.front() == u'-';
        text = text.mid(1);
    }
    if (text.isEmpty())
        return std::nullopt;
    long long value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
        // Checked after every digit, so value stays below ten times the limit plus ten and cannot
        // overflow. "-1000000000" is read, and "1000000001" is refused.
        if (value > kLargestNumber)
            return std::nullopt;
    }
    return static_cast<int>(negative ? -value : value);
}

UniverseAddress splitAbsoluteAddress(int absolute)
{
    // For example, 513 gives universe 2, address 1, and 512 gives universe 1, address 512.
    return {(absolute - 1) / kLastAddress + 1, (absolute - 1) % kLastAddress + 1};
}

}  // namespace rig
