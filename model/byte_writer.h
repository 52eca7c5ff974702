// Bytes assembled in memory for the Standard MIDI File writer and the record
// encoder; the finished file goes to its sink in one call.
#pragma once

#include "model/var_len.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace smf {

// A value of the score that the file format cannot hold. Raised inside the
// writer only: CMIDIfile::Write turns it into its result, so it never
// reaches the program's other code.
class FormatLimitError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ByteWriter {
public:
    void reserve(std::size_t count) { bytes_.reserve(count); }
    std::size_t size() const { return bytes_.size(); }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    std::vector<std::uint8_t> takeBytes() { return std::move(bytes_); }

    void u8(std::uint8_t value) { bytes_.push_back(value); }
    void u16(std::uint16_t value);
    void u32(std::uint32_t value);
    // Throws FormatLimitError for a value above kMaxVarLen, which the format
    // cannot carry.
    void varLen(std::uint64_t value)
    {
        if (value < 0x80)
            u8(static_cast<std::uint8_t>(value));
        else
            longVarLen(value);
    }
    // Bytes that varLen(value) writes, for values up to kMaxVarLen.
    static std::size_t varLenSize(std::uint64_t value);
    void append(std::span<const std::uint8_t> run) { bytes_.insert(bytes_.end(), run.begin(), run.end()); }
    void append(std::string_view text);

    // Overwrites four bytes written earlier at `at` (a chunk length).
    void patchU32(std::size_t at, std::uint32_t value);
    // Drops what was written from `size` on.
    void truncate(std::size_t size) { bytes_.resize(size); }

private:
    void longVarLen(std::uint64_t value);

    std::vector<std::uint8_t> bytes_;
};

} // namespace smf
