/*
 * Carries out one rig command in a fixed order: order file, patch import, --save-rig refusal,
 * fixture matching, profiles and colours, problems, RDM, then the outputs. Each early return
 * before the try block comes before any labels, patch sheet or saved rig are written. The outputs
 * go labels first, patch sheet second, saved rig last, and the first exception stops the rest.
 * saveRig picks between saving back into the imported workspace or scene, writing a CSV rig file,
 * and building a new patch file by extension.
 */
#include "cli/rig_command.h"

#include "cli/command_line.h"
#include "cli/output_files.h"
#include "cli/run.h"
#include "cli/text_table.h"
#include "exports/save_back.h"
#include "fixtures/matching.h"
#include "imports/patch_file.h"
#include "picture/label_pages.h"
#include "picture/rig_label_job.h"
#include "platform/application.h"
#include "platform/atomic_file.h"
#include "rdm/order_file.h"
#include "rig/fixture_profile.h"
#include "rig/rig_file.h"
#include "rig/rig_view.h"
#include "rig/type_colour_file.h"
#include "types/counted.h"
#include "types/quoted.h"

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
    // sameFile lets a link or hard link to the source count as the source, so it is saved back
    // into rather than replaced by a new file.
    if (exports::canSaveBack(rig) && sameFile(path, rig.source->path)) {
        const exports::SaveBackPlan plan = exports::planSaveBack(rig);
        // The plan is checked for changes on disk before anything is committed; the exception is
        // caught in runRigCommand and ends the run with kExitFailure.
        if (plan.changedOnDisk)
            throw exports::SaveBackError("Cannot save into \"" + path.string()
                + "\". It has changed since the rig was read from it; nothing was written");
        exports::commitSaveBack(plan, rig);
        err << exports::saveReportText(path, plan.report) << '\n';
        return;
    }
    const exports::PatchFormat format = exports::patchFormatOf(path);
    // The CSV rig file has its own writer; every other format is first built into bytes and
    // written like any other output.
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
    // order stays empty without an order file, and runRigRdm then pairs without one.
    std::optional<std::vector<std::string>> order;
    if (command.rdm && command.rdm->orderFile) {
        auto uids = rdm::readOrderFile(*command.rdm->orderFile);
        if (const auto* refusal = std::get_if<rdm::OrderRefusal>(&uids)) {
            printLines(err, refusal->message);
            return kExitBadArguments;
        }
        order = std::move(std::get<std::vector<std::string>>(uids));
    }
    rig::PatchImport read = rig::readPatchFile(command.rigFile);
    if (read.refusal) {
        printLines(err, "Tessarund: " + rig::refusalText(command.rigFile.string(), *read.refusal));
        return kExitFailure;
    }
    // The refusal comes before fixture matching and RDM, so a refused name ends the run before any
    // device is addressed.
    if (command.savedRig)
        if (const auto refusal
            = rigFileOutputRefusal(*command.savedRig, command.rigFile, read.format, exports::canSaveBack(read.rig)))
            return refuse(*refusal, err);
    fixtures::Library library(command.packageFixtures, command.ownFixtures);
    const std::vector<fixtures::Match> matches = fixtures::matchImport(library, read, command.rigFile.string());
    for (const std::string& note : library.notes())
        printLines(err, "Tessarund: " + note);
    // The rows of a rig file that could not be read are its problems; a patch
    // imported from another program says what it read and passed over.
    const bool rigFile = read.format == rig::kCsvFormat;
    if (!rigFile)
        printLines(err, command.rigFile.string() + ": " + rig::importReport(read));
    else
        for (const std::string& note : read.notes)
            printLines(err, command.rigFile.string() + ": " + note);
    const std::vector<std::optional<rig::DefinedFootprint>> defined = fixtures::definedFootprints(matches);
    // The built-in branch has no problems, so the loop below only dereferences profilesFile on the
    // branch where the file was loaded.
    const rig::ProfilesInForce profiles = command.profilesFile ? rig::loadProfiles(*command.profilesFile)
                                                               : rig::ProfilesInForce{rig::builtInProfiles(), {}};
    for (const std::string& problem : profiles.problems)
        printLines(err, command.profilesFile->string() + ": " + problem);
    const rig::TypeColoursFile colours
        = command.typeColoursFile ? rig::loadTypeColours(*command.typeColoursFile) : rig::TypeColoursFile{};
    for (const std::string& problem : colours.problems)
        printLines(err, command.typeColoursFile->string() + ": " + problem);
    const rig::RigView view = rig::viewRig(read.rig, profiles.profiles, colours.colours, defined);
    std::size_t problems = 0;
    // Unreadable rows are counted only for a rig file. For an imported patch the loop runs over an
    // empty vector, since importReport has already told what was passed over.
    for (const std::string& problem : rigFile ? read.skipped : std::vector<std::string>{}) {
        printLines(err, command.rigFile.string() + ": " + problem);
        // err always gets the row with the file's name in front; out gets the bare text, and only
        // with check.
        if (command.check)
            printLines(out, problem);
        // Rows are counted whether or not check is set, but only with check does the count make
        // the run fail at the end.
        ++problems;
    }
    if (command.check) {
        for (const rig::Problem& problem : view.problems)
            printLines(out, problem.text);
        problems += view.problems.size();
    }
    // RDM runs before the outputs, so the UIDs it stores in read.rig are in the rig saved
    // afterwards. Its failure does not stop the outputs; it only sets the exit code.
    const bool rdmFailed = command.rdm
        && runRigRdm(read.rig, *command.rdm, order, out, err, fixtures::definitionNames(matches)) != kExitSuccess;
    // This comes after RDM and the checks, so a rig without fixtures still has its problems
    // printed and its RDM run before the failure.
    if ((command.labelsPdf || command.patchSheet || command.savedRig) && read.rig.fixtures.empty()) {
        err << "Tessarund: The rig " << types::quoted(command.rigFile.string())
            << " has no fixtures: there is nothing to print or save.\n";
        return kExitFailure;
    }
    try {
        if (command.labelsPdf) {
            const picture::TileJob job = picture::rigLabelJob(
                read.rig, view.fixtures, command.order, command.stock, command.print, command.layout);
            const std::string withoutLabel = rig::withoutLabelText(rig::fixturesWithoutLabel(view.fixtures));
            if (!withoutLabel.empty())
                printLines(err, types::counted(job.labels.size(), "label", "labels") + "; " + withoutLabel);
            // The count line is printed before this test, so "0 labels; ..." comes ahead of the
            // failure message.
            if (job.labels.empty()) {
                err << "Tessarund: No fixture of the rig has a label: there is nothing to print.\n";
                return kExitFailure;
            }
            picture::writeTilesPdf(*command.labelsPdf, job, platform::ReadOnlyFolder::Refuse);
            // Shortened names are reported only after the PDF is written, so a failed write
            // reports none.
            for (const std::size_t i : picture::shortenedNames(job))
                printLines(err,
                    command.rigFile.string() + ": " + picture::labelNamed(job.labels[i])
                        + ": name shortened to fit its label");
        }
        if (command.patchSheet)
            picture::writePatchSheetPdf(*command.patchSheet, read.rig, view, command.paper,
                {.title = command.rigFile.filename().string()}, platform::ReadOnlyFolder::Refuse);
        if (command.savedRig)
            saveRig(*command.savedRig, read.rig, err);
    } catch (const std::exception& error) {
        printLines(err, platform::errorBoxText(error.what()));
        return kExitFailure;
    }
    // With check, two problems and a successful RDM run give kExitFailure; the same problems
    // without check give kExitSuccess.
    return (command.check && problems > 0) || rdmFailed ? kExitFailure : kExitSuccess;
}

}  // namespace cli
