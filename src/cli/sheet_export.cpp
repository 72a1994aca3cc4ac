#include "cli/sheet_export.h"

#include "picture/bmp_writer.h"
#include "picture/png_writer.h"
#include "picture/sheet_composer.h"
#include "platform/raster.h"
#include "sheet/device_type.h"
#include "sheet/label_plan.h"
#include "window/form_layout.h"

#include <stdexcept>

namespace cli {

void exportPicture(const SheetOptions& options, ExportFormat format, const std::filesystem::path& file)
{
    if (format == ExportFormat::Pdf)
        throw std::invalid_argument("a .pdf is drawn on label stock, not exported as a picture");

    // The window's own steps: the type byte picks the colour, and the sheet is
    // composed on rasters of the tile's and the sheet view's sizes.
    const sheet::DeviceType* type = sheet::deviceTypeForByte(sheet::typeByte(options.typeIndex));
    platform::Raster BmpAdrDMX(sheet::kTileWidth, sheet::kTileHeight);
    platform::Raster BmpFull(window::layout::kPaintBoxGeometry.width(), window::layout::kPaintBoxGeometry.height());
    picture::composeSheet({.params = options.params,
                              .nameText = options.nameText,
                              .typeColor = type ? type->tileColor : types::kBlack,
                              .footer = options.footer},
        BmpAdrDMX, BmpFull);

    if (format == ExportFormat::Png)
        picture::writePng(file, BmpFull);
    else
        picture::writeBmp(file, BmpFull);
}

}  // namespace cli
