#pragma once

#include "rdm/bus.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The Bus backed by a running OLA daemon (olad) on this machine. Both
// functions load the OLA module on their first call and throw rdm::Error when
// it cannot be loaded.

namespace rdm {

inline constexpr std::uint16_t kOlaDefaultPort = 9010;

// Connects to olad's RPC port on 127.0.0.1. Never starts a daemon. Every
// request of the returned bus waits at most timeout for its answer; full
// discovery is one request, and on a long line it takes seconds.
// Throws rdm::Error with one line saying how to start olad when nothing
// accepts the connection.
std::unique_ptr<Bus> connectToOlad(std::chrono::milliseconds timeout, std::uint16_t port = kOlaDefaultPort);

// text as a UID the way OLA writes UIDs ("7a70:00000001"), or nothing when
// text is no UID.
std::optional<std::string> canonicalUid(const std::string& text);

}  // namespace rdm
