#pragma once

#include "rdm/bus.h"

#include <cstdint>
#include <string>

// The entries of the OLA module, which holds everything that speaks to the
// OLA client library. The program loads the module on its first RDM request
// (ola_module.cpp), so that starting the window does not load the client and
// the libraries it brings. Both entries may throw rdm::Error.

extern "C" {

// A bus on olad's RPC port on 127.0.0.1, as connectToOlad describes it. The
// caller owns the bus.
rdm::Bus* tessarund_ola_connect(std::int64_t timeoutMs, std::uint16_t port);

// When text is a UID, writes it as OLA writes UIDs to canonical and returns
// true; otherwise returns false.
bool tessarund_ola_canonical_uid(const std::string* text, std::string* canonical);
}
