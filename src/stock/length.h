#pragma once

#include <optional>
#include <string_view>

// Lengths as the label templates write them, read into points (1/72 inch).

namespace stock {

inline constexpr double kPointsPerInch = 72.0;
inline constexpr double kPointsPerMm = kPointsPerInch / 25.4;
inline constexpr double kPointsPerCm = 10 * kPointsPerMm;

// A decimal number (an optional "-", digits with an optional decimal point,
// an optional exponent such as "e-16") followed at once by one of the units
// "mm", "cm", "in", "pt" or by nothing, which means points. The result is in
// points and finite. Anything else gives nullopt: blanks, a "+", another unit,
// an upper case unit, "inf", "nan", an empty text, or a number too large or
// too near zero for a double.
std::optional<double> parseLength(std::string_view text);

}  // namespace stock
