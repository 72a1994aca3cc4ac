#pragma once

class QWidget;

namespace platform {

// Closes the window, as if the user closed it, when the process receives
// SIGTERM or SIGINT (the desktop session ending, the terminal closing, Ctrl+C).
// The signal handler only writes to a pipe; the window is closed from the
// event loop.
void closeOnTerminationSignals(QWidget* window);

}  // namespace platform
