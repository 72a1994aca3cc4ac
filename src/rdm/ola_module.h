#pragma once

#include "rdm/bus.h"
#include "rdm/dmx_output.h"

#include <cstdint>
#include <string>

// The entry of the OLA module, which holds everything that speaks to the OLA
// client library. The program loads the module on its first RDM request
// (ola_module.cpp), so that starting the window does not load the client and
// the libraries it brings. Nothing is thrown across it.

extern "C" {

// A bus on olad's RPC port on 127.0.0.1, as connectToOlad describes it, which
// the caller owns; or nullptr with the one-line reason in *error.
rdm::Bus* tessarund_ola_connect(std::int64_t timeoutMs, std::uint16_t port, std::string* error) noexcept;

// The same connection for sending DMX, as connectDmxToOlad describes it.
rdm::DmxOutput* tessarund_ola_connect_dmx(std::int64_t timeoutMs, std::uint16_t port, std::string* error) noexcept;
}
