#pragma once

#include <cstdint>

// What an import reads at most, so that a hostile file costs bounded memory
// and time.

namespace rig {

// A patch file read whole (XML or CSV), and an XML file unpacked from an archive.
inline constexpr std::int64_t kMaxPatchFileBytes = 64 << 20;
inline constexpr std::size_t kMaxImportedFixtures = 100'000;

}  // namespace rig
