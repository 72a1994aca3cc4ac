// The program's entry: the command line, then either a file made without a
// window or the application with its one window.
#include "cli/command_line.h"
#include "cli/rdm_command.h"
#include "cli/sheet_export.h"
#include "platform/application.h"
#include "platform/termination_signals.h"
#include "stock/catalogue.h"
#include "stock/system_paper.h"
#include "types/quoted.h"
#include "window/form_main.h"
#include "window/program_style.h"
#include "window/settings_location.h"

#include <QApplication>
#include <QGuiApplication>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string_view>
#include <variant>
#include <vector>

namespace {

std::string_view environmentValue(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Qt reads options of its own from the arguments; ours are read already, so
// Qt gets the program's name alone.
struct QtArguments {
    explicit QtArguments(char* programName) : argv{programName, nullptr} { }
    int argc = 1;
    char* argv[2];
};

int runExport(char* programName, const cli::Request& request)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");  // no display needed, whatever the session offers
    QtArguments arguments(programName);
    const QGuiApplication app(arguments.argc, arguments.argv);
    try {
        cli::exportPicture(request.sheet, request.format, request.exportFile);
    } catch (const std::exception& error) {
        std::cerr << platform::errorBoxText(error.what()) << '\n';
        return cli::kExitFailure;
    }
    return EXIT_SUCCESS;
}

// The label stock's PDF, the stock list and the RDM line: no window, no settings file.
int runStockOrRdm(char* programName, const cli::Request& request)
{
    if (request.mode == cli::Mode::RdmDiscover || request.mode == cli::Mode::RdmAssign) {
        const cli::RdmCommand command{
            .action = request.mode == cli::Mode::RdmAssign ? cli::RdmAction::Assign : cli::RdmAction::Discover,
            .universe = request.rdm.universe,
            .start = request.sheet.params.start,
            .channels = request.sheet.params.length,
            .count = request.sheet.params.count,
            .orderFile = request.rdm.orderFile,
            .port = request.rdm.olaPort};
        return cli::runRdmCommand(command, std::cout, std::cerr);
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QtArguments arguments(programName);
    const QGuiApplication app(arguments.argc, arguments.argv);
    const stock::Catalogue catalogue = stock::loadCatalogue();
    std::cerr << cli::catalogueNotes(catalogue);
    if (request.mode == cli::Mode::ListStock) {
        std::cout << cli::stockList(catalogue);
        return EXIT_SUCCESS;
    }
    const stock::LabelStock* chosen = request.stock.stock
        ? stock::findStock(catalogue, *request.stock.stock)
        : &stock::defaultStock(catalogue, stock::systemPaperIsLetter());
    if (!chosen) {
        std::cerr << "Tessarund: --stock takes a stock that 'Tessarund --list-stock' lists, not "
                  << types::quoted(*request.stock.stock) << "\nTry 'Tessarund --help' for more information.\n";
        return cli::kExitBadArguments;
    }
    const stock::LabelStock& stock = *chosen;
    if (request.stock.startLabel > stock.labelsPerPage()) {
        std::cerr << "Tessarund: --start-label takes 1 to " << stock.labelsPerPage() << " for "
                  << types::escapeControls(stock.name()) << "\nTry 'Tessarund --help' for more information.\n";
        return cli::kExitBadArguments;
    }
    try {
        cli::exportLabelsPdf(request.sheet, request.stock, stock, request.exportFile);
    } catch (const std::exception& error) {
        std::cerr << platform::errorBoxText(error.what()) << '\n';
        return cli::kExitFailure;
    }
    return EXIT_SUCCESS;
}

int runWindow(char* programName, const cli::Request& request)
{
    if (!cli::hasDisplay(
            environmentValue("QT_QPA_PLATFORM"), environmentValue("DISPLAY"), environmentValue("WAYLAND_DISPLAY"))) {
        std::cerr << cli::noDisplayMessage() << '\n';
        return cli::kExitFailure;
    }
    QtArguments arguments(programName);
    QApplication app(arguments.argc, arguments.argv);
    const std::filesystem::path executable = platform::executablePath();
    QApplication::setApplicationName(
        QString::fromStdString(platform::applicationTitle(executable.filename().string())));
    QApplication::setDesktopFileName("io.github.tessarund.Tessarund");  // matches the window to its desktop entry
    window::useProgramStyle();

    const window::SettingsPlace place
        = window::chooseSettingsPlace(window::gatherSettingsFacts(executable, request.settingsFile));
    auto FormMain = std::make_unique<window::TFormMain>(window::FormEnvironment{
        .executablePath = executable,
        .settingsFile = place.settingsFile,
        .pictureFolder = place.pictureFolder,
    });
    platform::closeOnTerminationSignals(FormMain.get());
    FormMain->show();
    const int exitCode = QApplication::exec();
    FormMain.reset();  // the closed window is hidden already; this runs FormDestroy
    return exitCode;
}

}  // namespace

int main(int argc, char* argv[])
{
    platform::ignoreFileSizeLimitSignal();
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const std::variant<cli::Request, cli::Refusal> parsed = cli::parseCommandLine(arguments);
    if (const auto* refusal = std::get_if<cli::Refusal>(&parsed)) {
        std::cerr << "Tessarund: " << refusal->message << "\nTry 'Tessarund --help' for more information.\n";
        return cli::kExitBadArguments;
    }
    const cli::Request& request = std::get<cli::Request>(parsed);
    switch (request.mode) {
    case cli::Mode::Help:
        std::cout << cli::helpText();
        return EXIT_SUCCESS;
    case cli::Mode::Version:
        std::cout << cli::versionText() << '\n';
        return EXIT_SUCCESS;
    case cli::Mode::Window:
        return runWindow(argv[0], request);
    case cli::Mode::Export:
        if (request.format != cli::ExportFormat::Pdf)
            return runExport(argv[0], request);
        break;
    case cli::Mode::ListStock:
    case cli::Mode::RdmDiscover:
    case cli::Mode::RdmAssign:
        break;
    }

    return runStockOrRdm(argv[0], request);
}
