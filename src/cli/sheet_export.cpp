/*
 * Makes the sheet's files without a window: a BMP or PNG picture of the sheet, or a PDF of labels
 * on a label stock, plus the texts that --list-stock and the catalogue's problems print. The
 * picture and the PDF are both drawn by the picture module from the same sheet parameters and type
 * colour, then handed whole to writeOutputFile. chooseStock must settle the stock and check the
 * start label before exportLabelsPdf is given that stock. Every name and description taken from
 * the catalogue has its control bytes escaped before it reaches a terminal.
 */
#include "cli/sheet_export.h"

#include "cli/output_files.h"
#include "picture/bmp_writer.h"
#include "picture/label_pages.h"
#include "picture/png_writer.h"
#include "picture/sheet_composer.h"
#include "platform/raster.h"
#include "sheet/device_type.h"
#include "sheet/label_plan.h"
#include "stock/length.h"
#include "types/quoted.h"

#include <iomanip>
#include <sstream>
#include <stdexcept>

namespace cli {

// If either bound changes alone, the build fails, so the command line and the print dialog keep
// accepting the same offsets.
static_assert(kMaxOffsetMm == picture::kMaxOffsetMm, "the command line takes the offsets the print dialog takes");

namespace {

namespace fs = std::filesystem;

types::Rgb typeColor(int typeIndex)
{
    // The index becomes a type byte. A byte with no device type gives null, and the tile is then
    // drawn black.
    const sheet::DeviceType* type = sheet::deviceTypeForByte(sheet::typeByte(typeIndex));
    return type ? type->tileColor : types::kBlack;
}

}  // namespace

void exportPicture(const SheetOptions& options, ExportFormat format, const std::filesystem::path& file)
{
    // Only Bmp and Png are drawn here. A PDF needs a stock, so it goes through exportLabelsPdf
    // instead.
    if (format == ExportFormat::Pdf)
        throw std::invalid_argument("a .pdf is drawn on label stock, not exported as a picture");

    // The window's own steps: the type byte picks the colour, and the sheet is
    // composed on rasters of the tile's and the sheet view's sizes.
    platform::Raster BmpAdrDMX(sheet::kTileWidth, sheet::kTileHeight);
    // composeSheet draws the tile into BmpAdrDMX and the whole sheet into BmpFull. Only BmpFull is
    // encoded and written.
    platform::Raster BmpFull(picture::kSheetWidth, picture::kSheetHeight);
    picture::composeSheet({.params = options.params,
                              .nameText = options.nameText,
                              .typeColor = typeColor(options.typeIndex),
                              .footer = options.footer},
        BmpAdrDMX, BmpFull);

    // Png is encoded as PNG and every other format that gets past the check above is encoded as
    // BMP.
    writeOutputFile(file, format == ExportFormat::Png ? picture::encodePng(BmpFull) : picture::encodeBmp(BmpFull));
}

std::variant<const stock::LabelStock*, Refusal> chooseStock(
    const stock::Catalogue& catalogue, const StockOptions& options, bool letterPaper)
{
    // A named stock that the catalogue does not hold gives null. Without a name, the default for
    // the paper is taken by reference, so it is never null.
    const stock::LabelStock* chosen
        = options.stock ? stock::findStock(catalogue, *options.stock) : &stock::defaultStock(catalogue, letterPaper);
    if (!chosen)
        return Refusal{
            "--stock takes a stock that 'Tessarund --list-stock' lists, not " + types::quoted(*options.stock)};
    // Only the upper bound is tested here. For example, on a stock of 30 labels per page, start
    // label 30 passes and 31 is refused with "1 to 30".
    if (options.startLabel > chosen->labelsPerPage())
        return Refusal{"--start-label takes 1 to " + std::to_string(chosen->labelsPerPage()) + " for "
            + types::escapeControls(chosen->name()) + ", "
            + (options.stock ? std::string("the stock --stock names")
                             : std::string("the default stock where the locale's paper is ")
                    + (letterPaper ? "Letter" : "not Letter") + " (--stock picks another)")};
    return chosen;
}

void exportLabelsPdf(const SheetOptions& sheet, const StockOptions& options, const stock::LabelStock& stock,
    const std::filesystem::path& file)
{
    const QByteArray pdf = picture::labelsPdf({.stock = stock,
        .params = sheet.params,
        .nameText = sheet.nameText,
        .typeColor = typeColor(sheet.typeIndex),
        .options = {.sheets = options.sheets,
            .startLabel = options.startLabel,
            .offsetXMm = options.offsetX,
            .offsetYMm = options.offsetY}});
    // The QByteArray's signed size is cast to size_t, and the view spans exactly its bytes, so
    // embedded zeros are written too.
    writeOutputFile(file, std::string_view(pdf.constData(), static_cast<std::size_t>(pdf.size())));
}

std::string stockList(const stock::Catalogue& catalogue)
{
    std::ostringstream out;
    // Sizes in points are divided into millimetres and printed with one decimal. A label 70 mm
    // wide prints as "70.0" and one 63.5 mm wide prints as "63.5".
    out << std::fixed << std::setprecision(1);
    for (const stock::LabelStock& s : catalogue.stocks)
        out << types::escapeControls(s.name()) << '\t' << s.labelWidth / stock::kPointsPerMm << " x "
            << s.labelHeight / stock::kPointsPerMm << " mm\t" << s.labelsPerPage() << " per page\t"
            << types::escapeControls(s.description) << '\n';
    return out.str();
}

std::string catalogueNotes(const stock::Catalogue& catalogue)
{
    std::string notes;
    // Each problem comes first, on its own prefixed line, whatever the catalogue's state.
    for (const std::string& problem : catalogue.problems)
        notes += "Tessarund: " + types::escapeControls(problem) + "\n";
    // A complete catalogue adds nothing to its problems, so it yields an empty string when it has
    // none.
    if (catalogue.complete)
        return notes;
    // An installed catalogue that could not be read is told apart from one that is missing, and
    // either way the built-in stocks are said to stand in.
    if (catalogue.installed)
        return notes
            + "Tessarund: the label stock catalogue is installed but could not be read; the built-in stocks "
              "stand in\n";
    return notes
        + "Tessarund: the full label stock catalogue is not installed (Debian package glabels-data); the "
          "built-in stocks stand in\n";
}

}  // namespace cli
