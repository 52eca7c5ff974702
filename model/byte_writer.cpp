/*
 * Appends numbers most significant byte first, as Standard MIDI Files store them, and longer
 * variable-length quantities in groups of seven bits. A length can be written early and
 * overwritten with patchU32 once the data behind it is complete.
 */
#include "model/byte_writer.h"

#include "platform/errors.h"
#include "platform/numbers.h"

namespace smf {

void ByteWriter::u16(std::uint16_t value)
{
    u8(static_cast<std::uint8_t>(value >> 8));
    u8(static_cast<std::uint8_t>(value));
}

void ByteWriter::u32(std::uint32_t value)
{
    u16(static_cast<std::uint16_t>(value >> 16));
    u16(static_cast<std::uint16_t>(value));
}

void ByteWriter::longVarLen(std::uint64_t value)
{
    if (value > kMaxVarLen) {
        throw FormatLimitError(platform::cformat(
            "time or length %llu exceeds the largest a MIDI file can hold (268435455)",
            static_cast<unsigned long long>(value)));
    }
    // The highest group goes first, and 0x80 on a byte says that another follows: 200 becomes
    // 0x81, 0x48.
    for (int shift = 7 * (static_cast<int>(varLenSize(value)) - 1); shift > 0; shift -= 7)
        u8(static_cast<std::uint8_t>(0x80u | ((value >> shift) & 0x7Fu)));
    u8(static_cast<std::uint8_t>(value & 0x7Fu));
}

std::size_t ByteWriter::varLenSize(std::uint64_t value)
{
    std::size_t size = 1;
    while (size < kMaxVarLenBytes && (value >> (7 * size)) != 0)
        ++size;
    return size;
}

void ByteWriter::append(std::string_view text)
{
    const auto* first = reinterpret_cast<const std::uint8_t*>(text.data());
    bytes_.insert(bytes_.end(), first, first + text.size());
}

void ByteWriter::patchU32(std::size_t at, std::uint32_t value)
{
    // at() throws std::out_of_range for a position not yet written, where operator[] would write
    // outside the buffer.
    bytes_.at(at) = static_cast<std::uint8_t>(value >> 24);
    bytes_.at(at + 1) = static_cast<std::uint8_t>(value >> 16);
    bytes_.at(at + 2) = static_cast<std::uint8_t>(value >> 8);
    bytes_.at(at + 3) = static_cast<std::uint8_t>(value);
}

} // namespace smf
