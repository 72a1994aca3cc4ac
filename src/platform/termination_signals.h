#pragma once

class QWidget;

// The signals that would end the program from outside its event loop.

namespace platform {

// Closes the window, as if the user closed it, when the process receives
// SIGTERM or SIGINT (the desktop session ending, the terminal closing, Ctrl+C).
// Dialogs and boxes open at the time are cancelled first, so that none holds
// the program: a signal that comes while an error box of the shut-down is
// open (the window is closed already) ends the program. The signal handler
// only writes to a pipe; the rest runs from the event loop.
void closeOnTerminationSignals(QWidget* window);

// Ignores SIGXFSZ for the whole process: a write beyond the file size limit
// then fails with EFBIG and ends in the usual error box, instead of the
// signal ending the program in the middle of a save.
void ignoreFileSizeLimitSignal();

}  // namespace platform
