/*
 * Reads pixels from a QImage or a platform::Raster as types::Rgb, and gives Rgb an order so that
 * colours can be gathered in a std::set and compared in assertions.
 */
#pragma once

#include "platform/raster.h"
#include "types/rgb.h"

#include <QImage>

#include <ostream>
#include <set>
#include <tuple>

// Reading rasters back in tests.

namespace types {

// gtest finds PrintTo by argument-dependent lookup, so it must stay in namespace types beside Rgb.
inline void PrintTo(const Rgb& color, std::ostream* out)
{
    *out << "(" << int(color.red) << ", " << int(color.green) << ", " << int(color.blue) << ")";
}

inline bool operator<(const Rgb& a, const Rgb& b)
{
    // Orders by red, then green, then blue.
    return std::tie(a.red, a.green, a.blue) < std::tie(b.red, b.green, b.blue);
}

}  // namespace types

namespace tests {

inline types::Rgb pixel(const QImage& image, int x, int y)
{
    const QRgb value = image.pixel(x, y);
    // Alpha is dropped.
    return {static_cast<std::uint8_t>(qRed(value)), static_cast<std::uint8_t>(qGreen(value)),
        static_cast<std::uint8_t>(qBlue(value))};
}

inline types::Rgb pixel(const platform::Raster& raster, int x, int y)
{
    return pixel(raster.image(), x, y);
}

// The colours found in (left, top)-(right, bottom), right and bottom excluded.
inline std::set<types::Rgb> colorsIn(const platform::Raster& raster, int left, int top, int right, int bottom)
{
    std::set<types::Rgb> colors;
    // The set is empty when right <= left or bottom <= top.
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            colors.insert(pixel(raster, x, y));
    return colors;
}

}  // namespace tests
