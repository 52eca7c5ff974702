// Whole-buffer zlib compression, as the history snapshots a document keeps of
// itself use it: one zlib stream per buffer, no streaming.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace platform {

// A zlib stream of `bytes` at `level` (0 to 9; 9 is the smallest). Empty
// (nullopt) only when zlib fails, for lack of memory or a bad level.
std::optional<std::vector<std::uint8_t>> compressBuffer(std::span<const std::uint8_t> bytes, int level = 9);

// The bytes of the zlib stream `stream`; nullopt when the stream is damaged,
// is not complete, or would give more than `maxSize` bytes. At most `maxSize`
// bytes are ever allocated, and never more than the stream could expand to.
std::optional<std::vector<std::uint8_t>> uncompressBuffer(std::span<const std::uint8_t> stream, std::size_t maxSize);

} // namespace platform
