#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>

namespace rdm {

// Why the shared object at path must not be loaded, or nothing when it may:
// it must be a regular file owned by root or by user, and an ELF file of this
// machine's class whose header tables and segments all lie within its size
// (a truncated module would crash the loader with SIGBUS instead of failing).
// The reason is a few words, such as "it is cut short".
std::optional<std::string> moduleProblem(const std::filesystem::path& path, uid_t user);

}  // namespace rdm
