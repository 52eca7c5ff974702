/*
 * Packs a buffer into one zlib stream and unpacks it again, each with a single zlib call into a
 * vector sized beforehand. Packing sizes it by zlib's worst case, unpacking by the smaller of the
 * caller's cap and what the input could expand to. Both then trim it to the length zlib reports.
 */
#include "platform/zlib_buffer.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace platform {

namespace {

// Deflate expands at most about 1032 times; a stream cannot give more.
constexpr std::size_t kMaxExpansion = 1032;
constexpr std::size_t kExpansionSlack = 64;

bool fitsZlibLength(std::size_t size)
{
    // uLong is 32 bits wide on some platforms, where the casts to it would cut a longer size
    // short.
    return size <= std::numeric_limits<uLong>::max();
}

} // namespace

std::optional<std::vector<std::uint8_t>> compressBuffer(std::span<const std::uint8_t> bytes, int level)
{
    if (!fitsZlibLength(bytes.size()))
        return std::nullopt;
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::vector<std::uint8_t> stream(size);
    if (compress2(stream.data(), &size, bytes.data(), static_cast<uLong>(bytes.size()), level) != Z_OK)
        return std::nullopt;
    stream.resize(size);
    return stream;
}

std::optional<std::vector<std::uint8_t>> uncompressBuffer(std::span<const std::uint8_t> stream, std::size_t maxSize)
{
    if (stream.empty() || !fitsZlibLength(stream.size()))
        return std::nullopt;
    // A 10-byte stream gives 10 * 1032 + 64 = 10384; dividing first keeps the product from
    // overflowing.
    const std::size_t possible = stream.size() > (std::numeric_limits<std::size_t>::max() - kExpansionSlack) / kMaxExpansion
        ? std::numeric_limits<std::size_t>::max()
        : stream.size() * kMaxExpansion + kExpansionSlack;
    // One byte more than allowed tells a stream that is too long from one
    // that fits exactly.
    const std::size_t capacity = std::min(maxSize, possible);
    // At the largest size_t, capacity + 1 would wrap to 0.
    if (!fitsZlibLength(capacity) || capacity == std::numeric_limits<std::size_t>::max())
        return std::nullopt;
    std::vector<std::uint8_t> bytes(capacity + 1);
    uLongf size = static_cast<uLongf>(bytes.size());
    const int result = uncompress(bytes.data(), &size, stream.data(), static_cast<uLong>(stream.size()));
    if (result != Z_OK || size > maxSize)
        return std::nullopt;
    bytes.resize(size);
    return bytes;
}

} // namespace platform
