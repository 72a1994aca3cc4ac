#pragma once

#include "cli/command_line.h"
#include "stock/catalogue.h"

#include <filesystem>
#include <string>

// Making the sheet without a window.

namespace cli {

// Composes the sheet the window shows for these values (the sheet view's size,
// the chosen type's tile colour, black with no type) and writes it to file as
// a BMP or a PNG, byte for byte what the window's save writes for a BMP.
// format is Bmp or Png; Pdf throws std::invalid_argument. Otherwise throws as
// picture::writePictureFile, or std::runtime_error when the rasters cannot be made.
void exportPicture(const SheetOptions& options, ExportFormat format, const std::filesystem::path& file);

// Writes the labels of these values on label stock as a PDF: the stock, the
// sheets, the start label and the offset of options. Throws as
// picture::writeLabelsPdf.
void exportLabelsPdf(const SheetOptions& sheet, const StockOptions& options, const stock::LabelStock& stock,
    const std::filesystem::path& file);

// The catalogue as --list-stock prints it: one stock a line, "BRAND PART",
// a tab, the label size in mm, the labels per page and the description. The
// template's texts have their control bytes escaped (see types::escapeControls).
std::string stockList(const stock::Catalogue& catalogue);

// What the command line prints on standard error once it has read the
// catalogue (--list-stock and a .pdf export): each of its problems on a line
// of its own, control bytes escaped; then, where the built-in list stands in,
// whether the catalogue is not installed or installed but unreadable. Empty
// for a complete catalogue without problems.
std::string catalogueNotes(const stock::Catalogue& catalogue);

}  // namespace cli
