// What the Standard MIDI File reader and writer know about each kind of
// event: which meta types carry data words, text, a program record or bytes
// kept as they are, and how many data words a standard event's own bytes
// carry.
#pragma once

#include "model/element.h"

#include <array>
#include <cstdint>

namespace smf {

// Element types the file format treats specially.
constexpr std::uint16_t kSeqNoType = 0x00;
constexpr std::uint16_t kTextType = 0x01;
constexpr std::uint16_t kLyricType = 0x05;
constexpr std::uint16_t kNameType = 0x03;
constexpr std::uint16_t kEndOfPartType = 0x2F;
constexpr std::uint16_t kTimeSigType = 0x58;
constexpr std::uint16_t kNoteOffType = 0x80;
constexpr std::uint16_t kNoteType = 0x90;
constexpr std::uint16_t kSysExType = 0xF0;
constexpr std::uint16_t kSysExContinuationType = 0xF7;
constexpr std::uint16_t kMetaStatus = 0xFF;
constexpr std::uint8_t kSequencerMetaType = 0x7F;
// 0x1000 travels as meta type 0x00; the program's own types lie above it.
constexpr std::uint16_t kSequencerSpecialType = 0x1000;
constexpr std::uint16_t kExtensionRecordType = 0x107E;
constexpr std::uint16_t kSymbolType = 0x1092;
constexpr std::uint16_t kStemType = 0x10A0;
// A sequencer-specific meta of another program, kept as its bytes.
constexpr std::uint16_t kForeignRecordType = 0x10FF;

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

// SysEx events and metas of kinds the reader does not interpret hold their
// bytes in the element's text, which is therefore no text of the notation.
inline bool holdsRawPayload(const CMIDIevent& element)
{
    const std::uint16_t type = element.type;
    if (type == kSysExType || type == kSysExContinuationType)
        return true;
    return type < 0x80 && metaKindOf(static_cast<std::uint8_t>(type)) == MetaKind::Raw;
}

// The data words a standard event's own bytes carry; -1 when the count is
// not defined (such events carry their data words only in their own bytes).
constexpr int carriedDataWords(std::uint16_t type)
{
    switch (type) {
    case kTextType:
    case kLyricType:
        return 0;
    case kTimeSigType:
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
