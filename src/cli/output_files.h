#pragma once

#include "cli/command_line.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The files the command line writes: which names it refuses, and the one way
// every output is written.

namespace cli {

// Whether a and b name the same file: the same file where both exist (through
// links and hard links alike); where neither does, the same place once every
// link on the way is followed, a dangling one at the end included.
bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b);

// Why a rig request's files clash, or nullopt: two outputs that name the same
// file, or an output that names a file the request reads (the rig file, the
// order file). --save-rig may name the rig file itself, which
// rigFileOutputRefusal decides once the rig is read.
std::optional<Refusal> fileClash(const Request& request);

// Why the rig may not be written at output, or nullopt. It is written as a
// rig file (CSV), or as a QLC+ workspace or MVR scene (.qxw, .mvr): never
// under the name of a GDTF or XML file (case ignored), nor over input, the
// file the rig was read from, when that is a patch of format inputFormat
// other than a rig file, unless the rig is saved back into it (savesBack).
std::optional<Refusal> rigFileOutputRefusal(const std::filesystem::path& output, const std::filesystem::path& input,
    std::string_view inputFormat, bool savesBack);

// Writes bytes to path as every output of the command line is written:
// atomically, refusing a folder the user may not write
// (platform::ReadOnlyFolder::Refuse) and the links that writer refuses, with
// picture::writeDocumentFile's errors: "Cannot create file "<absolute
// path>". <why>", or "Cannot write file "<absolute path>". <why>" once
// writing has begun. The PDFs are written the same way page by page
// (picture::writeTilesPdf, picture::writePatchSheetPdf).
void writeOutputFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace cli
