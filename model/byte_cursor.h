// A read position in bytes held in memory, for the Standard MIDI File reader
// and the record decoder. Every read is bounded by the bytes that are left.
#pragma once

#include "model/var_len.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace smf {

// Reads big-endian numbers, variable-length quantities and runs of bytes.
// A read past the end yields 0xFF for each missing byte and marks the cursor
// exhausted, so a damaged length or quantity can never read beyond the span;
// a run is cut to the bytes that are left.
class ByteCursor {
public:
    ByteCursor() = default;
    // `origin` is the file offset of the span's first byte, for reports.
    explicit ByteCursor(std::span<const std::uint8_t> bytes, std::uint64_t origin = 0)
        : bytes_(bytes), origin_(origin)
    {
    }

    std::size_t remaining() const { return bytes_.size() - offset_; }
    bool empty() const { return offset_ == bytes_.size(); }
    // A read wanted more bytes than there were.
    bool exhausted() const { return exhausted_; }
    std::uint64_t fileOffset() const { return origin_ + offset_; }

    std::uint8_t u8()
    {
        if (offset_ < bytes_.size())
            return bytes_[offset_++];
        exhausted_ = true;
        return 0xFF;
    }

    std::uint16_t u16()
    {
        const std::uint16_t high = u8();
        return static_cast<std::uint16_t>(high << 8 | u8());
    }

    std::uint32_t u32()
    {
        const std::uint32_t high = u16();
        return high << 16 | u16();
    }

    // At most four bytes, so the value never exceeds kMaxVarLen; a missing
    // byte reads as 0xFF and the quantity ends after its fourth byte.
    std::uint32_t varLen()
    {
        std::uint32_t value = 0;
        for (int i = 0; i < kMaxVarLenBytes; ++i) {
            const std::uint8_t byte = u8();
            value = value << 7 | (byte & 0x7Fu);
            if ((byte & 0x80u) == 0)
                break;
        }
        return value;
    }

    // The next `count` bytes, cut to what is left.
    std::span<const std::uint8_t> take(std::size_t count)
    {
        if (count > remaining()) {
            exhausted_ = true;
            count = remaining();
        }
        const auto run = bytes_.subspan(offset_, count);
        offset_ += count;
        return run;
    }

    std::string takeString(std::size_t count)
    {
        const auto run = take(count);
        return std::string(reinterpret_cast<const char*>(run.data()), run.size());
    }

    void skip(std::size_t count) { take(count); }

    // Steps back over the byte read last, so that it is read again.
    void back()
    {
        if (offset_ > 0 && !exhausted_)
            --offset_;
    }

    // A cursor over the next `count` bytes (cut to what is left), which this
    // cursor passes over.
    ByteCursor sub(std::size_t count)
    {
        const std::uint64_t origin = fileOffset();
        return ByteCursor(take(count), origin);
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t offset_ = 0;
    std::uint64_t origin_ = 0;
    bool exhausted_ = false;
};

} // namespace smf
