/*
 * Asks the user where to save the composed sheet, then writes it as PNG or BMP according to the
 * chosen name's ending.
 */
#include "picture/save_picture.h"

#include "picture/bmp_writer.h"
#include "picture/png_writer.h"

#include <QString>

namespace picture {

void savePicture(platform::SaveDialog& dlgSave, const platform::Raster& BmpFull)
{
    // A cancelled dialog returns before any file is touched.
    if (!dlgSave.execute())
        return;
    const std::string& path = dlgSave.fileName();
    if (QString::fromStdString(path).endsWith(QStringLiteral(".png"), Qt::CaseInsensitive))
        writePng(path, BmpFull);
    else
        writeBmp(path, BmpFull);
}

}  // namespace picture
