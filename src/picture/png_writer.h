#pragma once

#include "platform/raster.h"

#include <filesystem>
#include <string>

// PNG pictures: the raster's exact pixels as 8-bit RGB, stating 96 dpi as the
// BMP does, written by Qt's PNG writer.

namespace picture {

// The whole raster as the bytes of a PNG file. Throws std::runtime_error
// ("Stream write error") when Qt cannot encode it.
std::string encodePng(const platform::Raster& raster);

// Writes the raster as a PNG file at path through writePictureFile, with its errors.
void writePng(const std::filesystem::path& path, const platform::Raster& raster);

}  // namespace picture
