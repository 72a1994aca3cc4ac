#pragma once

#include <filesystem>
#include <string_view>

// Writing a picture file, whatever its format, with the error texts the user sees.

namespace picture {

// Every picture file states 96 dpi, the resolution its pixels are drawn for.
inline constexpr int kPixelsPerMeter = 3780;

// Writes bytes at path, replacing the file as a whole: a failure leaves no
// partial file and an existing file as it was. Throws std::runtime_error with
// "Cannot create file \"<absolute path>\". <system description>" when the file
// cannot be created or may not be written, and "Stream write error" when
// writing fails after that.
void writePictureFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace picture
