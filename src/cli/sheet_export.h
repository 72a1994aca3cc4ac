#pragma once

#include "cli/command_line.h"

#include <filesystem>

// Making the sheet without a window.

namespace cli {

// Composes the sheet the window shows for these values (the sheet view's size,
// the chosen type's tile colour, black with no type) and writes it to file as
// a BMP or a PNG, byte for byte what the window's save writes for a BMP.
// format is Bmp or Png; Pdf throws std::invalid_argument. Otherwise throws as
// picture::writePictureFile, or std::runtime_error when the rasters cannot be made.
void exportPicture(const SheetOptions& options, ExportFormat format, const std::filesystem::path& file);

}  // namespace cli
