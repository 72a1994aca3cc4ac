#pragma once

#include <filesystem>
#include <functional>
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
        Folder,  // no file may be made in the target's folder (EACCES, EPERM or EROFS)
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

// The code of a FileWriteError for a target that exists but is no regular
// file (a FIFO, a device, a socket); its message is "Not a regular file".
std::error_code notARegularFile();

// The code of a FileWriteError for a link that is not followed: it stands in
// a sticky folder every user may write (such as /tmp) and belongs neither to
// the writer nor to the folder's owner, the kernel's protected_symlinks rule.
std::error_code foreignLinkInSharedFolder();

// What happens where no temporary file can be made beside an existing target.
enum class ReadOnlyFolder {
    WriteInPlace,  // the target is written in place (the settings file)
    Refuse,        // Stage::Folder, the target untouched (the command line's exports)
};

// Writes bytes to a temporary file beside target, flushes it to disk and
// renames it over target. A symbolic link at target is written through to the
// file it names, except where foreignLinkInSharedFolder() refuses it (as
// Stage::Create). Only a regular file is replaced: a directory is reported as
// EISDIR, anything else as notARegularFile(), both as Stage::Create and
// without opening it. An existing target that may not be written is left
// alone and reported as Stage::Create. A replaced file keeps its mode, and its
// owner and group wherever the process may set them.
//
// The temporary file has no name while it is written where the file system
// allows; a named one is ".<target's name>.tessarund-<8 hex digits>" (the
// target's name shortened where the whole would pass the file system's
// limit), locked while in use. Such files of the writer's own, left behind by
// a save that was killed, are removed by the next save beside the same
// target; the termination signals (SIGHUP, SIGINT, SIGQUIT, SIGTERM) are held
// back from naming the file to renaming it. Where no temporary file can be
// made beside a target in a folder that may not be written, a new target is
// refused as Stage::Folder, and an existing one as whenReadOnly says; written
// in place, a full disk or a file size limit is found before the first byte
// is written, and only a failure after it leaves the target damaged. On any
// other failure target is as it was and no temporary file is left.
void writeFileAtomically(const std::filesystem::path& target, std::string_view bytes,
    ReadOnlyFolder whenReadOnly = ReadOnlyFolder::WriteInPlace);

// Where a file's content goes while it is made, piece by piece.
class FileSink {
public:
    virtual ~FileSink() = default;
    // Throws FileWriteError (Stage::Write) when the bytes cannot be written.
    virtual void write(std::string_view bytes) = 0;
};

// The same for content made while it is written: produce writes the whole
// content to the sink it is given, so that a large file is never held in
// memory. Where the target is written in place, the content is gathered
// first. An exception from produce leaves the target as it was.
void writeFileAtomically(const std::filesystem::path& target, const std::function<void(FileSink&)>& produce,
    ReadOnlyFolder whenReadOnly = ReadOnlyFolder::WriteInPlace);

}  // namespace platform
