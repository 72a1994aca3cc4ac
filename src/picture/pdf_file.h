#pragma once

#include "platform/atomic_file.h"

#include <filesystem>
#include <functional>

class QPdfWriter;

// PDF documents written to their file page by page as they are drawn, so
// that a document of any length takes no more memory than a page.

namespace picture {

// Writes the document paint draws at path, replacing the file as a whole
// (platform::writeFileAtomically, as whenReadOnly says). The writer handed to
// paint has no page size, resolution or title yet. Throws std::runtime_error
// naming the file and the cause: "Cannot create file "<absolute path>". <why>"
// when the file cannot be made or may not be written, "Cannot create file
// "<absolute path>". The folder "<folder>" is not writable" where
// whenReadOnly refuses, and "Cannot write file "<absolute path>". <why>" when
// writing fails after that (a full disk, a file size limit).
void writePdfFile(const std::filesystem::path& path, const std::function<void(QPdfWriter&)>& paint,
    platform::ReadOnlyFolder whenReadOnly = platform::ReadOnlyFolder::WriteInPlace);

// The same for content made by produce; the error texts as above.
void writeDocumentFile(const std::filesystem::path& path, const std::function<void(platform::FileSink&)>& produce,
    platform::ReadOnlyFolder whenReadOnly = platform::ReadOnlyFolder::WriteInPlace);

}  // namespace picture
