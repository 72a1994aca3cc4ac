#pragma once

#include "platform/raster.h"

#include <filesystem>
#include <string>

// Windows BMP pictures: a 14-byte file header, a 40-byte information header,
// no colour table, then 24-bit pixel rows, bottom row first, each padded to a
// multiple of 4 bytes.

namespace picture {

// The whole raster as the bytes of a BMP file.
std::string encodeBmp(const platform::Raster& raster);

// Writes the raster as a BMP file at path through writePictureFile, with its
// errors.
void writeBmp(const std::filesystem::path& path, const platform::Raster& raster);

}  // namespace picture
