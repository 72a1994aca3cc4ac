#pragma once

#include "cli/command_line.h"

#include <iosfwd>

// Every mode of the command line that runs without a window.

namespace cli {

// Runs request: Help, Version, Export, ListStock, RdmDiscover, RdmAssign or Rig
// (Window throws std::invalid_argument). What the mode makes goes to out;
// errors, refusals and notes go to err. Returns one of kExitCodes.
int run(const Request& request, std::ostream& out, std::ostream& err);

// Prints a refusal on err as every refusal is printed, "Tessarund: " and the
// message on one line and a pointer to --help on the next, and returns
// kExitBadArguments.
int refuse(const Refusal& refusal, std::ostream& err);

}  // namespace cli
