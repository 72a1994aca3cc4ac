#pragma once

#include "platform/raster.h"
#include "platform/save_dialog.h"

// The save action: the sheet as it was last composed, written where the user says.

namespace picture {

// Runs dlgSave; on confirm writes BmpFull to the chosen path, as a PNG file
// when the path ends in ".png" (in any case), else as a BMP file
// (which stays the dialog's file name, also when writing fails). Cancel writes
// nothing and changes nothing. Errors as writeBmp's, and the dialog's own when
// it cannot be shown.
void savePicture(platform::SaveDialog& dlgSave, const platform::Raster& BmpFull);

}  // namespace picture
