// The program's entry: the application, its one window, the message loop.
#include "platform/application.h"
#include "platform/termination_signals.h"
#include "window/hint_timing_style.h"
#include "window/main.h"

#include <QApplication>
#include <QFileInfo>
#include <QFont>

#include <memory>

int main(int argc, char* argv[])
{
    platform::ignoreFileSizeLimitSignal();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromStdString(
        platform::applicationTitle(QFileInfo(QApplication::applicationFilePath()).fileName().toStdString())));
    QApplication::setDesktopFileName("io.github.tessarund.Tessarund");  // matches the window to its desktop entry
    QApplication::setStyle(new window::HintTimingStyle);
    QApplication::setFont(QFont("Liberation Sans", 8));

    auto FormMain
        = std::make_unique<window::TFormMain>(window::FormEnvironment{.executablePath = platform::executablePath()});
    platform::closeOnTerminationSignals(FormMain.get());
    FormMain->show();
    const int exitCode = QApplication::exec();
    FormMain.reset();  // the closed window is hidden already; this runs FormDestroy
    return exitCode;
}
