/*
 * Guards and writes the command line's output files. sameFile compares by device and inode where
 * both paths exist, and where neither does it compares the places placeToBe resolves them to.
 * fileClash applies it pairwise among a request's outputs and between each output and the inputs.
 * rigFileOutputRefusal adds the --save-rig naming rules once the import format is known.
 * writeOutputFile sends bytes through the atomic document writer with read-only folders refused.
 */
#include "cli/output_files.h"

#include "imports/patch_file.h"
#include "picture/pdf_file.h"
#include "platform/atomic_file.h"
#include "types/quoted.h"
#include "types/text.h"

#include <sys/stat.h>

#include <array>
#include <utility>
#include <vector>

namespace cli {

namespace {

namespace fs = std::filesystem;

// Names of other programs' files that the program has no writer for.
constexpr std::array<std::string_view, 2> kForeignExtensions = {".xml", ".gdtf"};

// The absolute path a file that does not exist yet will be made at: its
// links followed, a dangling link at its end included.
fs::path placeToBe(fs::path path)
{
    // The cap stops a loop of links; once it is reached, path is left at whichever link the walk
    // got to.
    constexpr int kMaxLinks = 40;  // as the kernel's own limit on nested links
    std::error_code error;
    for (int links = 0; links < kMaxLinks && fs::is_symlink(path, error); ++links) {
        const fs::path target = fs::read_symlink(path, error);
        if (error)
            break;
        // A relative link target is resolved against the link's own folder, not the working
        // directory.
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    const fs::path whole = fs::weakly_canonical(fs::absolute(path), error);
    // If weakly_canonical fails, the lexically normalised absolute path is compared instead, so
    // "out/./a.pdf" and "out/a.pdf" still match.
    return error ? fs::absolute(path).lexically_normal() : whole;
}

}  // namespace

bool sameFile(const fs::path& a, const fs::path& b)
{
    struct stat first { };
    struct stat second { };
    const bool firstExists = ::stat(a.c_str(), &first) == 0;
    const bool secondExists = ::stat(b.c_str(), &second) == 0;
    if (firstExists && secondExists)
        return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    // A pair where one path exists and the other does not is never the same file, and neither path
    // is resolved in that case.
    return !firstExists && !secondExists && placeToBe(a) == placeToBe(b);
}

std::optional<Refusal> fileClash(const Request& request)
{
    const RigOptions& rig = request.rig;
    std::vector<std::pair<std::string_view, fs::path>> outputs;
    // The outputs keep this order, so a clash names the earlier option first: --export and
    // --save-rig both at out.pdf read "--export and --save-rig name the same file".
    for (const auto& [option, path] : {std::pair{"--export", rig.labelsPdf}, {"--patch-sheet", rig.patchSheet},
             {"--save-rig", rig.savedRig}, {"--rdm-report", rig.rdmReport}})
        if (path)
            outputs.emplace_back(option, *path);
    std::vector<std::pair<std::string_view, fs::path>> inputs{{"--rig", rig.file}};
    if (request.rdm.orderFile)
        inputs.emplace_back("--rdm-order", *request.rdm.orderFile);

    for (std::size_t i = 0; i < outputs.size(); ++i) {
        const auto& [option, path] = outputs[i];
        for (std::size_t j = 0; j < i; ++j)
            if (sameFile(outputs[j].second, path))
                return Refusal{std::string(outputs[j].first) + " and " + std::string(option)
                    + " name the same file, " + types::quoted(path.string())};
        for (const auto& [reads, input] : inputs)
            if (sameFile(input, path) && !(option == "--save-rig" && reads == "--rig"))
                return Refusal{std::string(option) + " names the file " + std::string(reads) + " reads, "
                    + types::quoted(path.string())};
    }
    return std::nullopt;
}

std::optional<Refusal> rigFileOutputRefusal(
    const fs::path& output, const fs::path& input, std::string_view inputFormat, bool savesBack)
{
    const std::string extension = output.extension().string();
    // extension() keeps the leading dot, which is why each listed entry starts with one; a name
    // without an extension gives an empty string and matches none.
    for (const std::string_view foreign : kForeignExtensions)
        if (types::equalsIgnoringCase(extension, foreign))
            return Refusal{"--save-rig writes a rig file (CSV), QLC+ workspace or MVR scene, not "
                + types::quoted(output.string()) + ": a GDTF or XML file is never replaced"};
    // A CSV input may be overwritten. So may an input that can be saved back into. Only other
    // formats are tested with sameFile.
    if (inputFormat != rig::kCsvFormat && !savesBack && sameFile(output, input))
        return Refusal{"--save-rig writes a rig file (CSV), not over the " + std::string(inputFormat) + " "
            + types::quoted(output.string()) + " it was read from"};
    return std::nullopt;
}

void writeOutputFile(const fs::path& path, std::string_view bytes)
{
    picture::writeDocumentFile(
        path, [bytes](platform::FileSink& sink) { sink.write(bytes); }, platform::ReadOnlyFolder::Refuse);
}

}  // namespace cli
