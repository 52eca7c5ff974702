// Variable-length quantities of Standard MIDI Files: seven bits per byte, most
// significant group first, the top bit set on every byte but the last.
#pragma once

#include <cstdint>

namespace smf {

// Four groups of seven bits: the largest delta time or length the format can
// carry. Readers stop after four bytes and writers refuse anything larger, so
// what one writes the other reads back.
constexpr std::uint32_t kMaxVarLen = 0x0FFFFFFF;
constexpr int kMaxVarLenBytes = 4;

} // namespace smf
