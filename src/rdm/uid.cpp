/*
 * Validates a UID of four hex digits, a colon and eight hex digits and returns it in lower case;
 * any other text gives nullopt.
 */
#include "rdm/uid.h"

#include <cctype>

namespace rdm {

namespace {

constexpr std::size_t kManufacturerDigits = 4;
constexpr std::size_t kDeviceDigits = 8;

}  // namespace

std::optional<std::string> canonicalUid(std::string_view text)
{
    if (text.size() != kManufacturerDigits + 1 + kDeviceDigits || text[kManufacturerDigits] != ':')
        return std::nullopt;
    std::string canonical(text);
    for (std::size_t i = 0; i < canonical.size(); ++i) {
        if (i == kManufacturerDigits)
            continue;
        // The cast to unsigned char is needed because isxdigit and tolower accept only unsigned
        // char values or EOF.
        const auto c = static_cast<unsigned char>(canonical[i]);
        if (!std::isxdigit(c))
            return std::nullopt;
        canonical[i] = static_cast<char>(std::tolower(c));
    }
    return canonical;
}

}  // namespace rdm
