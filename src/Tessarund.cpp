// The program's entry: the command line is parsed, then handed over to the
// window or to the command line's modes.
#include "cli/command_line.h"
#include "cli/run.h"
#include "platform/application.h"
#include "platform/environment.h"
#include "platform/settings_location.h"
#include "platform/termination_signals.h"
#include "window/main/form_main.h"
#include "window/main/program_style.h"

#include <QApplication>

#include <filesystem>
#include <iostream>
#include <memory>
#include <string_view>
#include <variant>
#include <vector>

namespace {

// Qt reads options of its own from the arguments; ours are read already, so
// Qt gets the program's name alone.
struct QtArguments {
    explicit QtArguments(char* programName) : argv{programName, nullptr} { }
    int argc = 1;
    char* argv[2];
};

int runWindow(char* programName, const cli::Request& request)
{
    if (!cli::hasDisplay(platform::environmentValue("QT_QPA_PLATFORM"), platform::environmentValue("DISPLAY"),
            platform::environmentValue("WAYLAND_DISPLAY"))) {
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

    const platform::SettingsPlace place
        = platform::chooseSettingsPlace(platform::gatherSettingsFacts(executable, request.settingsFile));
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
    if (const auto* refusal = std::get_if<cli::Refusal>(&parsed))
        return cli::refuse(*refusal, std::cerr);
    const cli::Request& request = std::get<cli::Request>(parsed);
    if (request.mode == cli::Mode::Window)
        return runWindow(argv[0], request);
    return cli::run(request, std::cout, std::cerr);
}
