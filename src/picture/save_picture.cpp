#include "picture/save_picture.h"

#include "picture/bmp_writer.h"

namespace picture {

void savePicture(platform::SaveDialog& dlgSave, const platform::Raster& BmpFull)
{
    if (!dlgSave.execute())
        return;
    writeBmp(dlgSave.fileName(), BmpFull);
}

}  // namespace picture
