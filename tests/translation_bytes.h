// The bytes of compiled translation files (.qm), for tests that damage them
// on purpose: big-endian words and where the hash table and the messages lie.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace testdata {

// Where the sections of a compiled translation file lie: the offsets of the
// hash table's and the messages' first bytes and of their length words.
struct SectionOffsets {
    std::size_t hashesLength = 0;
    std::size_t hashes = 0;
    std::size_t messagesLength = 0;
    std::size_t messages = 0;
};

inline std::uint32_t readWord(const std::string& bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

inline void writeWord(std::string& bytes, std::size_t at, std::uint32_t value)
{
    for (std::size_t i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>(value >> (24 - 8 * i));
}

inline SectionOffsets sectionsOf(const std::string& bytes)
{
    SectionOffsets offsets;
    for (std::size_t at = 16; at + 5 <= bytes.size(); at += 5 + readWord(bytes, at + 1)) {
        if (bytes[at] == 0x42)
            offsets = {at + 1, at + 5, offsets.messagesLength, offsets.messages};
        else if (bytes[at] == 0x69)
            offsets = {offsets.hashesLength, offsets.hashes, at + 1, at + 5};
    }
    return offsets;
}

} // namespace testdata
