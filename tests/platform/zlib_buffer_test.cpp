/*
 * Checks that a buffer survives compression and decompression, and that decompression yields
 * nothing when the stream is damaged, cut short or too large for the given limit. Each test builds
 * repeating bytes, compresses them and then reads the stream whole, altered or with another limit.
 */
#include "platform/zlib_buffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Repeats every 13 bytes (0, 7, 1, 8, ...), so the data compresses well and a shifted or lost byte
// shows in a comparison.
std::vector<std::uint8_t> sampleBytes(std::size_t size)
{
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>((i * 7) % 13);
    return bytes;
}

TEST(ZlibBuffer, RoundTripsAndCompresses)
{
    const std::vector<std::uint8_t> bytes = sampleBytes(10000);
    const auto stream = platform::compressBuffer(bytes);
    ASSERT_TRUE(stream);
    EXPECT_LT(stream->size(), bytes.size() / 10);
    EXPECT_EQ(platform::uncompressBuffer(*stream, bytes.size()), bytes);
}

TEST(ZlibBuffer, RefusesOutputAboveTheCap)
{
    const std::vector<std::uint8_t> bytes = sampleBytes(1000);
    const auto stream = platform::compressBuffer(bytes);
    ASSERT_TRUE(stream);
    // The cap is inclusive: 999 refuses the 1000 bytes, 1000 accepts them.
    EXPECT_FALSE(platform::uncompressBuffer(*stream, bytes.size() - 1));
    EXPECT_TRUE(platform::uncompressBuffer(*stream, bytes.size()));
}

TEST(ZlibBuffer, RefusesDamagedAndIncompleteStreams)
{
    const std::vector<std::uint8_t> bytes = sampleBytes(1000);
    const std::vector<std::uint8_t> stream = *platform::compressBuffer(bytes);

    std::vector<std::uint8_t> cut(stream.begin(), stream.end() - 5);
    EXPECT_FALSE(platform::uncompressBuffer(cut, bytes.size()));

    std::vector<std::uint8_t> flipped = stream;
    // XOR with a nonzero value always changes the byte.
    flipped[flipped.size() / 2] ^= 0x55;
    EXPECT_FALSE(platform::uncompressBuffer(flipped, bytes.size()));

    EXPECT_FALSE(platform::uncompressBuffer({}, bytes.size()));
    const std::vector<std::uint8_t> noise{1, 2, 3, 4, 5};
    EXPECT_FALSE(platform::uncompressBuffer(noise, bytes.size()));
}

// A tiny stream that claims a huge output must not make the reader allocate
// the claim: the buffer is bounded by what the stream can expand to.
TEST(ZlibBuffer, HugeCapWithTinyStreamStaysBounded)
{
    const std::vector<std::uint8_t> bytes = sampleBytes(100);
    const auto stream = platform::compressBuffer(bytes);
    // The size_t operand keeps the shift from overflowing an int.
    EXPECT_EQ(platform::uncompressBuffer(*stream, std::size_t{1} << 40), bytes);
}

} // namespace
