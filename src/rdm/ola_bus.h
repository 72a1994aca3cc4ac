#pragma once

#include "rdm/bus.h"
#include "rdm/dmx_output.h"

#include <chrono>
#include <cstdint>
#include <memory>

// The Bus backed by a running OLA daemon (olad) on this machine.

namespace rdm {

inline constexpr std::uint16_t kOlaDefaultPort = 9010;
// How long each request waits for its answer, in the window and on the
// command line; full discovery of a line is one request and takes seconds on
// a long one.
inline constexpr std::chrono::milliseconds kRequestTimeout{5000};

// Connects to olad's RPC port on 127.0.0.1. Never starts a daemon. Loads the
// OLA module on its first call and throws rdm::Error when it cannot be loaded. Every
// request of the returned bus waits at most timeout for its answer; full
// discovery is one request, and on a long line it takes seconds.
// Throws rdm::Error with one line saying how to start olad when nothing
// accepts the connection.
std::unique_ptr<Bus> connectToOlad(std::chrono::milliseconds timeout, std::uint16_t port = kOlaDefaultPort);

// A connection of its own for sending DMX, made and failing as connectToOlad's.
std::unique_ptr<DmxOutput> connectDmxToOlad(
    std::chrono::milliseconds timeout, std::uint16_t port = kOlaDefaultPort);

}  // namespace rdm
