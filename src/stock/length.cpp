#include "stock/length.h"

#include <array>
#include <charconv>
#include <cmath>
#include <utility>

namespace stock {

namespace {

constexpr std::array<std::pair<std::string_view, double>, 5> kUnits{{
    {"", 1.0},
    {"pt", 1.0},
    {"in", kPointsPerInch},
    {"mm", kPointsPerMm},
    {"cm", kPointsPerCm},
}};

}  // namespace

std::optional<double> parseLength(std::string_view text)
{
    // from_chars reads the C locale's number form whatever the process locale
    // is, and takes no blanks and no "+", as the grammar wants.
    double number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc())
        return std::nullopt;
    const std::string_view unit(end, static_cast<std::size_t>(text.data() + text.size() - end));
    for (const auto& [name, points] : kUnits) {
        if (unit == name) {
            const double length = number * points;
            return std::isfinite(length) ? std::optional(length) : std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace stock
