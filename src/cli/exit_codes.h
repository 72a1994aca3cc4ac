#pragma once

#include <string_view>

// The command line's exit codes, the same for every mode.

namespace cli {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitBadArguments = 2;  // a Refusal: nothing was written or sent

struct ExitCode {
    int code;
    std::string_view meaning;  // one sentence, as --help and the manual page state it
};

inline constexpr ExitCode kExitCodes[] = {
    {kExitSuccess,
        "success; for --rdm-assign, every address was set and read back, and with --rig every fixture was "
        "paired with a device and every request to it verified; for --highlight, the fixtures were shown until the input "
        "ended or the program was interrupted, and their universes given back"},
    {kExitFailure,
        "a file could not be read or written, no display for the window, a rig that --check found a "
        "problem in, the OLA daemon could not be reached or stopped answering, an RDM address was not "
        "verified, or with --rig --rdm-assign a fixture was not paired or a request to its device not verified, or "
        "the OLA daemon has no universe that --highlight would drive"},
    {kExitBadArguments,
        "bad arguments: an unknown option, a value out of range or malformed, a label stock the catalogue "
        "does not list, a start label past the page, an order file that cannot be read, or a fixture --highlight "
        "names that the rig does not have once or that has nothing to raise; nothing is written or sent"},
};

}  // namespace cli
