// What the Standard MIDI File reader and writer know about each kind of
// event: which meta types carry data words, text, a program record or bytes
// kept as they are, and how many data words a standard event's own bytes
// carry.
#pragma once

#include "model/element.h"
#include "model/element_types.h"

#include <array>
#include <cstdint>

namespace smf {

// Bytes of the file format: the status of meta events and the meta type of
// sequencer-specific events.
constexpr std::uint16_t kMetaStatus = 0xFF;
constexpr std::uint8_t kSequencerMetaType = 0x7F;

enum class MetaKind : std::uint8_t {
    Data,   // the first bytes become data words (sequence number, tempo, ...)
    Text,   // the bytes are the element's text
    Record, // FF 7F: a program record or another program's bytes
    Raw,    // not interpreted: the bytes are kept in the element's text
};

namespace detail {
constexpr std::array<MetaKind, 128> makeMetaKinds()
{
    std::array<MetaKind, 128> kinds{};
    kinds.fill(MetaKind::Raw);
    for (int type = 0x01; type <= 0x09; ++type)
        kinds[type] = MetaKind::Text;
    // 0x20 (channel prefix) and 0x21 (port) keep their byte as data0, so
    // what the program makes of them reads back as it was written.
    for (int type : {0x00, 0x20, 0x21, 0x2F, 0x51, 0x54, 0x58, 0x59})
        kinds[type] = MetaKind::Data;
    kinds[kSequencerMetaType] = MetaKind::Record;
    return kinds;
}
inline constexpr std::array<MetaKind, 128> kMetaKinds = makeMetaKinds();
} // namespace detail

// Meta types run from 0x00 to 0x7F.
constexpr MetaKind metaKindOf(std::uint8_t metaType)
{
    return detail::kMetaKinds[metaType & 0x7F];
}

// The system bytes other than SysEx (0xF1 to 0xFE but 0xF7), which a Standard
// MIDI File should not hold but some files do.
constexpr bool isSystemByte(std::uint16_t type)
{
    return type >= 0xF1 && type <= 0xFE && type != 0xF7;
}

// Data bytes that follow a system byte: one for MIDI time code quarter frames
// (F1) and song select (F3), two for the song position (F2), none for the
// others.
constexpr int systemDataBytes(std::uint16_t type)
{
    switch (type) {
    case 0xF1: case 0xF3:
        return 1;
    case 0xF2:
        return 2;
    default:
        return 0;
    }
}

// SysEx events, system bytes and metas of kinds the reader does not
// interpret hold their bytes in the element's text, which is therefore no
// text of the notation.
inline bool holdsRawPayload(const CMIDIevent& element)
{
    const std::uint16_t type = element.type;
    if (type == tn_type::SysEx || type == tn_type::SysExCont || isSystemByte(type))
        return true;
    return type < 0x80 && metaKindOf(static_cast<std::uint8_t>(type)) == MetaKind::Raw;
}

// The data words a standard event's own bytes carry; -1 when the count is
// not defined (such events carry their data words only in their own bytes).
constexpr int carriedDataWords(std::uint16_t type)
{
    switch (type) {
    case tn_type::Text:
    case tn_type::Lyric:
        return 0;
    case tn_type::TimeSig:
        return 4;
    case 0x80: case 0x90: case 0xA0: case 0xB0: case 0xE0:
        return 2;
    case 0xC0: case 0xD0:
        return 1;
    default:
        return -1;
    }
}

// Data bytes of a channel message of type 0x80..0xE0.
constexpr int channelDataBytes(std::uint16_t type)
{
    const int kind = type & 0xF0;
    return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

} // namespace smf
