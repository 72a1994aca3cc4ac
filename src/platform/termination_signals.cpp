#include "platform/termination_signals.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMetaObject>
#include <QSocketNotifier>
#include <QWidget>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace platform {

namespace {

int signalPipe[2] = {-1, -1};

// Cancels every dialog as soon as it shows.
class DialogCanceller : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto* dialog = qobject_cast<QDialog*>(watched))
                QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
        }
        return false;
    }
};

void onTerminationSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
}

}  // namespace

void closeOnTerminationSignals(QWidget* window)
{
    if (signalPipe[0] < 0) {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalPipe) != 0)
            throw std::runtime_error("Out of system resources");
    }
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, window);
    auto* canceller = new DialogCanceller(window);
    QObject::connect(notifier, &QSocketNotifier::activated, window, [window, canceller] {
        char buffer[16];
        ssize_t received = 0;
        for (ssize_t read = 0; (read = ::read(signalPipe[0], buffer, sizeof buffer)) > 0;)
            received += read;
        // A modal dialog runs an event loop of its own, which would otherwise
        // keep the program (and, at shut-down, the rest of FormDestroy) waiting.
        while (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            dialog->reject();
            if (dialog->isVisible())
                break;  // a dialog that refuses to close is left to the user
        }
        // A signal that comes with the window closed already, or a second one
        // before the first was handled, ends the program whatever opens next:
        // an error box of the shut-down is cancelled as soon as it shows.
        if (!window->isVisible() || received > 1)
            qApp->installEventFilter(canceller);
        window->close();
    });

    struct sigaction action { };
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

void ignoreFileSizeLimitSignal()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace platform
