#pragma once

#include "cli/command_line.h"
#include "stock/catalogue.h"

#include <filesystem>
#include <string>
#include <variant>

// Making the sheet without a window.

namespace cli {

// Every export replaces its file as a whole and never writes in place: a file
// it cannot write throws std::runtime_error with one of these texts, each
// naming the file by its absolute path and giving the cause:
//   Cannot create file "<file>". <system description>
//   Cannot create file "<file>". The folder "<folder>" is not writable
//   Cannot write file "<file>". <system description>   (a full disk, a file size limit)

// Composes the sheet the window shows for these values (the sheet view's size,
// the chosen type's tile colour, black with no type) and writes it to file as
// a BMP or a PNG, byte for byte what the window's save writes for a BMP.
// format is Bmp or Png; Pdf throws std::invalid_argument. Also throws
// std::runtime_error when the rasters cannot be made.
void exportPicture(const SheetOptions& options, ExportFormat format, const std::filesystem::path& file);

// The stock a .pdf export prints on: the one options name, or the default
// stock for the system's paper (letterPaper) when it names none; a pointer
// into catalogue. Refused when the catalogue does not list the named stock,
// or the start label lies past the stock's page (the refusal names the stock
// and where it came from: --stock, or the default for the locale's paper).
std::variant<const stock::LabelStock*, Refusal> chooseStock(
    const stock::Catalogue& catalogue, const StockOptions& options, bool letterPaper);

// Writes the labels of these values on label stock as a PDF: the stock, the
// sheets, the start label and the offset of options.
void exportLabelsPdf(const SheetOptions& sheet, const StockOptions& options, const stock::LabelStock& stock,
    const std::filesystem::path& file);

// The catalogue as --list-stock prints it: one stock a line, "BRAND PART",
// a tab, the label size in mm, the labels per page and the description. The
// template's texts have their control bytes escaped (see types::escapeControls).
std::string stockList(const stock::Catalogue& catalogue);

// What the command line prints on standard error once it has read the
// catalogue (--list-stock always; a .pdf export when its stock is refused or
// the built-in list stands in): each of its problems on a line
// of its own, control bytes escaped; then, where the built-in list stands in,
// whether the catalogue is not installed or installed but unreadable. Empty
// for a complete catalogue without problems.
std::string catalogueNotes(const stock::Catalogue& catalogue);

}  // namespace cli
