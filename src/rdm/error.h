#pragma once

#include <stdexcept>

namespace rdm {

// A failure to talk to the OLA daemon: not reachable, connection lost, no
// answer in time, or a request it turned down. what() is one line meant for
// the user, naming the daemon's address and, where it helps, what to do.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace rdm
