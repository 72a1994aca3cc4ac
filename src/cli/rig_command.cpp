#include "cli/rig_command.h"

#include "cli/command_line.h"
#include "cli/output_files.h"
#include "cli/run.h"
#include "cli/text_table.h"
#include "exports/save_back.h"
#include "picture/label_pages.h"
#include "picture/rig_label_job.h"
#include "platform/application.h"
#include "rdm/order_file.h"
#include "rig/checks.h"
#include "rig/fixture_profile.h"
#include "imports/patch_file.h"
#include "rig/rig_file.h"
#include "platform/atomic_file.h"
#include "types/quoted.h"

#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace cli {

namespace {

std::string_view bytesOf(const QByteArray& bytes)
{
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

// The rig written where --save-rig says: into the QLC+ workspace or MVR scene
// it was read from when that is the file, else as the extension says.
void saveRig(const std::filesystem::path& path, rig::Rig& rig, std::ostream& err)
{
    if (exports::canSaveBack(rig) && sameFile(path, rig.source->path)) {
        const exports::SaveBackPlan plan = exports::planSaveBack(rig);
        if (plan.changedOnDisk)
            throw exports::SaveBackError("Cannot save into \"" + path.string()
                + "\". It has changed since the rig was read from it; nothing was written");
        exports::commitSaveBack(plan, rig);
        err << exports::saveReportText(path, plan.report) << '\n';
        return;
    }
    const exports::PatchFormat format = exports::patchFormatOf(path);
    if (format == exports::PatchFormat::RigFile) {
        rig::writeRigFile(path, rig, platform::ReadOnlyFolder::Refuse);
        return;
    }
    const exports::SavedPatch saved = exports::newPatchFile(rig, format);
    writeOutputFile(path, saved.bytes);
    err << exports::saveReportText(path, saved.report) << '\n';
}

}  // namespace

int runRigCommand(const RigCommand& command, std::ostream& out, std::ostream& err)
{
    std::optional<std::vector<std::string>> order;
    if (command.rdm && command.rdm->orderFile) {
        auto uids = rdm::readOrderFile(*command.rdm->orderFile);
        if (const auto* refusal = std::get_if<rdm::OrderRefusal>(&uids)) {
            err << refusal->message << '\n';
            return kExitBadArguments;
        }
        order = std::move(std::get<std::vector<std::string>>(uids));
    }
    rig::PatchImport read = rig::readPatchFile(command.rigFile);
    if (read.refusal) {
        err << "Tessarund: " << types::escapeControls(rig::refusalText(command.rigFile.string(), *read.refusal))
            << '\n';
        return kExitFailure;
    }
    if (command.savedRig)
        if (const auto refusal
            = rigFileOutputRefusal(*command.savedRig, command.rigFile, read.format, exports::canSaveBack(read.rig)))
            return refuse(*refusal, err);
    // The rows of a rig file that could not be read are its problems; a patch
    // imported from another program says what it read and passed over.
    const bool rigFile = read.format == rig::kCsvFormat;
    if (!rigFile)
        printLines(err, command.rigFile.string() + ": " + rig::importReport(read));
    const rig::ProfilesInForce profiles = command.profilesFile ? rig::loadProfiles(*command.profilesFile)
                                                               : rig::ProfilesInForce{rig::builtInProfiles(), {}};
    for (const std::string& problem : profiles.problems)
        printLines(err, command.profilesFile->string() + ": " + problem);
    std::size_t problems = 0;
    for (const std::string& problem : rigFile ? read.skipped : std::vector<std::string>{}) {
        printLines(err, command.rigFile.string() + ": " + problem);
        if (command.check)
            printLines(out, problem);
        ++problems;
    }
    if (command.check) {
        const std::vector<rig::Problem> found = rig::checkRig(read.rig, profiles.profiles);
        for (const rig::Problem& problem : found)
            printLines(out, problem.text);
        problems += found.size();
    }
    const bool rdmFailed = command.rdm && runRigRdm(read.rig, *command.rdm, order, out, err) != kExitSuccess;
    try {
        if (command.labelsPdf)
            writeOutputFile(*command.labelsPdf,
                bytesOf(picture::tilesPdf(picture::rigLabelJob(
                    read.rig, command.order, command.stock, command.print, profiles.profiles))));
        if (command.patchSheet)
            writeOutputFile(
                *command.patchSheet, bytesOf(picture::patchSheetPdf(read.rig, command.paper, profiles.profiles)));
        if (command.savedRig)
            saveRig(*command.savedRig, read.rig, err);
    } catch (const std::exception& error) {
        err << platform::errorBoxText(error.what()) << '\n';
        return kExitFailure;
    }
    return (command.check && problems > 0) || rdmFailed ? kExitFailure : kExitSuccess;
}

}  // namespace cli
