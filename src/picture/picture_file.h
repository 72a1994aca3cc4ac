#pragma once

#include <filesystem>
#include <string_view>

// Writing a finished picture or document file.

namespace picture {

// Writes bytes to path, replacing the file as a whole: a failure leaves no
// partial file and an existing file as it was. Throws std::runtime_error with
// "Cannot create file \"<absolute path>\". <system description>" when the
// file cannot be created or may not be written, and "Stream write error" when
// writing fails after that.
void writePictureFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace picture
