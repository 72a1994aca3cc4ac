#pragma once

#include <filesystem>
#include <stdexcept>
#include <string_view>
#include <system_error>

// Replacing a file as a whole: readers see either the old content or all of
// the new one, never a half-written file.

namespace platform {

class FileWriteError : public std::runtime_error {
public:
    enum class Stage {
        Create,  // the file could not be created or may not be written
        Write,   // writing, flushing or the final rename failed
    };
    FileWriteError(Stage stage, std::error_code code, const std::string& what)
        : std::runtime_error(what), stage_(stage), code_(code)
    {
    }
    Stage stage() const { return stage_; }
    std::error_code code() const { return code_; }

private:
    Stage stage_;
    std::error_code code_;
};

// Writes bytes to a temporary file beside target, flushes it to disk and
// renames it over target. A symbolic link at target is written through to the
// file it names. An existing target that may not be written is left alone and
// reported as Stage::Create. On any failure the temporary file is removed and
// target is as it was.
void writeFileAtomically(const std::filesystem::path& target, std::string_view bytes);

}  // namespace platform
