/*
 * Passes a picture's bytes to the atomic file writer and turns its typed failures into the plain
 * runtime errors the user sees.
 */
#include "picture/picture_file.h"

#include "platform/atomic_file.h"

#include <stdexcept>
#include <string>

namespace picture {

void writePictureFile(const std::filesystem::path& path, std::string_view bytes)
{
    try {
        platform::writeFileAtomically(path, bytes);
    } catch (const platform::FileWriteError& error) {
        if (error.stage() == platform::FileWriteError::Stage::Write)
            throw std::runtime_error("Stream write error");
        // Any stage but Write (Create or Folder) names the file by its absolute, normalised path,
        // so a relative path still shows the full location.
        const std::filesystem::path fullPath = std::filesystem::absolute(path).lexically_normal();
        throw std::runtime_error("Cannot create file \"" + fullPath.string() + "\". " + error.code().message());
    }
}

}  // namespace picture
