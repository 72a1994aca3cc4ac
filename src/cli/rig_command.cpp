#include "cli/rig_command.h"

#include "cli/command_line.h"
#include "exports/save_back.h"
#include "picture/label_pages.h"
#include "picture/rig_label_job.h"
#include "platform/application.h"
#include "rdm/order_file.h"
#include "rig/checks.h"
#include "rig/fixture_profile.h"
#include "imports/patch_file.h"
#include "rig/rig_file.h"

#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace cli {

namespace {

// The rig written where --save-rig says: into the QLC+ workspace or MVR scene
// it was read from when that is the file, else as the extension says.
void saveRig(const std::filesystem::path& path, rig::Rig& rig, std::ostream& err)
{
    std::error_code error;
    if (exports::canSaveBack(rig) && std::filesystem::equivalent(path, rig.source->path, error)) {
        const exports::SaveBackPlan plan = exports::planSaveBack(rig);
        if (plan.changedOnDisk)
            throw exports::SaveBackError("Cannot save into \"" + path.string()
                + "\". It has changed since the rig was read from it; nothing was written");
        exports::commitSaveBack(plan, rig);
        err << exports::saveReportText(path, plan.report) << '\n';
        return;
    }
    const exports::PatchFormat format = exports::patchFormatOf(path);
    if (format == exports::PatchFormat::RigFile)
        rig::writeRigFile(path, rig);
    else
        err << exports::saveReportText(path, exports::exportRig(path, rig, format)) << '\n';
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
    rig::PatchImport read = rig::readPatchFile(command.rigFile.string());
    if (read.refusal) {
        err << "Tessarund: " << rig::refusalText(command.rigFile.string(), *read.refusal) << '\n';
        return kExitFailure;
    }
    // The rows of a rig file that could not be read are its problems; a patch
    // imported from another program says what it read and passed over.
    const bool rigFile = read.format == rig::kCsvFormat;
    if (!rigFile)
        err << command.rigFile.string() << ": " << rig::importReport(read);
    const rig::ProfilesInForce profiles = command.profilesFile ? rig::loadProfiles(*command.profilesFile)
                                                               : rig::ProfilesInForce{rig::builtInProfiles(), {}};
    for (const std::string& problem : profiles.problems)
        err << (command.profilesFile->string() + ": ") << problem << '\n';
    std::size_t problems = 0;
    for (const std::string& problem : rigFile ? read.skipped : std::vector<std::string>{}) {
        err << command.rigFile.string() << ": " << problem << '\n';
        if (command.check)
            out << problem << '\n';
        ++problems;
    }
    if (command.check) {
        const std::vector<rig::Problem> found = rig::checkRig(read.rig, profiles.profiles);
        for (const rig::Problem& problem : found)
            out << problem.text << '\n';
        problems += found.size();
    }
    const bool rdmFailed = command.rdm && runRigRdm(read.rig, *command.rdm, order, out, err) != kExitSuccess;
    try {
        if (command.labelsPdf)
            picture::writeTilesPdf(*command.labelsPdf,
                picture::rigLabelJob(read.rig, command.order, command.stock, command.print, profiles.profiles));
        if (command.patchSheet)
            picture::writePatchSheetPdf(*command.patchSheet, read.rig, command.paper, profiles.profiles);
        if (command.savedRig)
            saveRig(*command.savedRig, read.rig, err);
    } catch (const std::exception& error) {
        err << platform::errorBoxText(error.what()) << '\n';
        return kExitFailure;
    }
    return (command.check && problems > 0) || rdmFailed ? kExitFailure : kExitSuccess;
}

}  // namespace cli
