/*
 * Runs every command-line mode that needs no window, writing what the mode makes to out and
 * errors, refusals and notes to err, and returning an exit code. A first switch handles the modes
 * that draw nothing: help, version, RDM, highlight and the fixture list. List-stock, export and
 * rig fall through to a second switch, which runs only while an OffscreenSession object lives. PDF
 * exports and rig label PDFs pick their stock through labelStock, which loads the catalogue and
 * turns a refused choice into a printed refusal. The settings file is found as the window would
 * find it, and it decides where profiles, type colours, raised channels and the user's fixtures
 * are read from.
 */
#include "cli/run.h"

#include "cli/fixture_list.h"
#include "cli/highlight_command.h"
#include "cli/offscreen_session.h"
#include "cli/output_files.h"
#include "cli/rdm_command.h"
#include "cli/rig_command.h"
#include "cli/sheet_export.h"
#include "cli/text_table.h"
#include "platform/application.h"
#include "platform/settings_location.h"
#include "fixtures/library.h"
#include "rig/fixture_profile.h"
#include "rig/raised_channels_file.h"
#include "rig/type_colour_file.h"
#include "stock/catalogue.h"
#include "stock/system_paper.h"

#include <optional>
#include <ostream>
#include <stdexcept>
#include <variant>

namespace cli {

namespace {

// A file that could not be written, in the window's words.
int failed(const std::exception& error, std::ostream& err)
{
    // The exception text goes through platform::errorBoxText and is then printed line by line with
    // its control bytes escaped, so a file name holding a line feed cannot forge a line.
    printLines(err, platform::errorBoxText(error.what()));
    return kExitFailure;
}

int listStock(std::ostream& out, std::ostream& err)
{
    // The catalogue is read fresh for each listing. Its notes go to err and the list goes to out,
    // so the list can be piped on its own. For a complete catalogue without problems the notes are
    // empty.
    const stock::Catalogue catalogue = stock::loadCatalogue();
    err << catalogueNotes(catalogue);
    out << stockList(catalogue);
    return kExitSuccess;
}

// The stock a labels PDF prints on, or nothing once the refusal is on err,
// alone ('Tessarund --list-stock' names what the catalogue passed over). With
// a stock, the catalogue's notes go to err where the built-in list stands in
// for the catalogue.
std::optional<stock::LabelStock> labelStock(const StockOptions& options, bool letterPaper, std::ostream& err)
{
    const stock::Catalogue catalogue = stock::loadCatalogue();
    // chooseStock returns either a pointer into catalogue or a Refusal, and the variant holds
    // exactly one of them.
    const auto chosen = chooseStock(catalogue, options, letterPaper);
    if (const auto* refusal = std::get_if<Refusal>(&chosen)) {
        refuse(*refusal, err);
        return std::nullopt;
    }
    // A complete catalogue prints nothing here, not even its problems. Notes appear only where the
    // built-in stocks stand in.
    if (!catalogue.complete)
        err << catalogueNotes(catalogue);
    // The stock is copied out of the catalogue before the local catalogue is destroyed, so the
    // returned value does not point into it.
    return *std::get<const stock::LabelStock*>(chosen);
}

int exportFile(const Request& request, std::ostream& err)
{
    try {
        // BMP and PNG exports need no stock, so the catalogue is read and the stock options are
        // checked only for a PDF.
        if (request.format != ExportFormat::Pdf) {
            exportPicture(request.sheet, request.format, request.exportFile);
            return kExitSuccess;
        }
        // The paper is read from the system, so the default stock follows the locale when --stock
        // names none.
        const std::optional<stock::LabelStock> stock = labelStock(request.stock, stock::systemPaperIsLetter(), err);
        // labelStock has already printed the refusal, so only the exit code is left to return.
        if (!stock)
            return kExitBadArguments;
        exportLabelsPdf(request.sheet, request.stock, *stock, request.exportFile);
        return kExitSuccess;
    } catch (const std::exception& error) {
        return failed(error, err);
    }
}

RdmCommand rdmCommand(const Request& request)
{
    // RdmAssign maps to Assign and every other mode that reaches this point maps to Discover. The
    // sheet's start, length and count become the first channel, the channels per device and the
    // device count.
    return {.action = request.mode == Mode::RdmAssign ? RdmAction::Assign : RdmAction::Discover,
        .universe = request.rdm.universe,
        .start = request.sheet.params.start,
        .channels = request.sheet.params.length,
        .count = request.sheet.params.count,
        .orderFile = request.rdm.orderFile,
        .port = request.rdm.olaPort};
}

// The settings file the window would use, which the rig's profiles and the
// user's own fixture definitions stand beside.
std::filesystem::path settingsFile(const Request& request)
{
    // The facts are gathered from the executable's path and any settings file the request names.
    // The profiles, type colours, raised channels and own fixture folder are then all placed
    // beside the chosen file.
    return platform::chooseSettingsPlace(
        platform::gatherSettingsFacts(platform::executablePath(), request.settingsFile))
        .settingsFile;
}

// A rig file and what is asked of it.
int runRig(const Request& request, std::ostream& out, std::ostream& err)
{
    // A clash is refused before the paper or the stock is read, so nothing is written when the
    // outputs clash.
    if (const std::optional<Refusal> clash = fileClash(request))
        return refuse(*clash, err);
    // The paper is read once and serves both the patch sheet's paper and the default stock, so the
    // two always agree.
    const bool letterPaper = stock::systemPaperIsLetter();
    // print.sheets is fixed at 1. The stock starts empty and is filled only when a labels PDF is
    // asked for.
    RigCommand command{.rigFile = request.rig.file,
        .check = request.rig.check,
        .labelsPdf = request.rig.labelsPdf,
        .patchSheet = request.rig.patchSheet,
        .patchSheetTypes = request.rig.patchSheetTypes,
        .savedRig = request.rig.savedRig,
        .order = request.rig.order,
        .layout = request.rig.layout,
        .stock = {},
        .print = {.sheets = 1,
            .startLabel = request.stock.startLabel,
            .offsetXMm = request.stock.offsetX,
            .offsetYMm = request.stock.offsetY},
        .paper = letterPaper ? picture::PatchPaper::Letter : picture::PatchPaper::A4,
        .profilesFile = rig::profilesFileBeside(settingsFile(request)),
        .typeColoursFile = rig::typeColoursFileBeside(settingsFile(request)),
        .packageFixtures = fixtures::kSystemFolder,
        .ownFixtures = fixtures::userFolderBeside(settingsFile(request))};
    // RDM assignment is attached only when asked for. keepsUids is true exactly when a saved rig
    // is to be written.
    if (request.rig.rdmAssign)
        command.rdm = RigRdmCommand{.orderFile = request.rdm.orderFile,
            .report = request.rig.rdmReport,
            .keepsUids = request.rig.savedRig.has_value(),
            .port = request.rdm.olaPort};
    // Only a labels PDF reads the catalogue, so a rig check or patch sheet is never refused over
    // --stock or --start-label.
    if (command.labelsPdf) {
        const std::optional<stock::LabelStock> stock = labelStock(request.stock, letterPaper, err);
        if (!stock)
            return kExitBadArguments;
        command.stock = *stock;
    }
    return runRigCommand(command, out, err);
}

}  // namespace

int run(const Request& request, std::ostream& out, std::ostream& err)
{
    switch (request.mode) {
    case Mode::Window:
        // The window mode is treated as a caller's error and thrown, not returned as an exit code,
        // because run has no window to open.
        throw std::invalid_argument("the window is no mode of the command line");
    case Mode::Help:
        out << helpText();
        return kExitSuccess;
    case Mode::Version:
        out << versionText() << '\n';
        return kExitSuccess;
    case Mode::RdmDiscover:
    case Mode::RdmAssign:
        return runRdmCommand(rdmCommand(request), out, err);
    case Mode::Highlight:
        return runHighlightCommand({.rigFile = request.rig.file,
                                       .fixtures = request.rig.highlight,
                                       .port = request.rdm.olaPort,
                                       .packageFixtures = fixtures::kSystemFolder,
                                       .ownFixtures = fixtures::userFolderBeside(settingsFile(request)),
                                       .raisedChannelsFile = rig::raisedChannelsFileBeside(settingsFile(request))},
            out, err);
    // The braces scope library to this case, because a case label cannot jump past an initialised
    // local.
    case Mode::ListFixtures: {
        fixtures::Library library(fixtures::kSystemFolder, fixtures::userFolderBeside(settingsFile(request)));
        return listFixtures(library, request.fixtureSearch, out, err);
    }
    // These three modes draw, so they leave the first switch and run inside the offscreen session
    // below.
    case Mode::ListStock:
    case Mode::Export:
    case Mode::Rig:
        break;
    }
    // The session is created only once a drawing mode is known, and it lives until the second
    // switch returns.
    const OffscreenSession session;
    switch (request.mode) {
    case Mode::ListStock:
        return listStock(out, err);
    case Mode::Rig:
        return runRig(request, out, err);
    // Only Export reaches default, because every other mode has already returned from the first
    // switch.
    default:
        return exportFile(request, err);
    }
}

int refuse(const Refusal& refusal, std::ostream& err)
{
    // printLines escapes control bytes in the message and splits it at line feeds, so a message of
    // two lines prints as two prefixed-free lines after the first.
    printLines(err, "Tessarund: " + refusal.message);
    err << "Try 'Tessarund --help' for more information.\n";
    return kExitBadArguments;
}

}  // namespace cli
