#pragma once

// Waiting, on the command line, for the user to say "enough".

namespace cli {

// Blocks until the input file descriptor reaches its end (or fails), or the
// process gets SIGINT, SIGTERM or SIGHUP, one that was pending included; what
// arrives on the input is read and dropped. The signals' handlers are in
// place, and the signals unblocked, only while it waits; the earlier handlers
// and mask are put back before it returns. Returns the signal that
// ended it, or 0 for the end of the input.
int waitForEndOfInput(int input);

}  // namespace cli
