#pragma once

#include "platform/raster.h"

#include <filesystem>
#include <string>

// The sheet as a PNG picture: the same pixels as the BMP, losslessly.

namespace picture {

// The whole raster as the bytes of a PNG file, 24-bit colour.
std::string encodePng(const platform::Raster& raster);

// Writes the raster as a PNG file at path through writePictureFile, with its errors.
void writePng(const std::filesystem::path& path, const platform::Raster& raster);

}  // namespace picture
