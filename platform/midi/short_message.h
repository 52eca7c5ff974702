// One MIDI channel message: a status byte and up to two data bytes.
#pragma once

#include <optional>

namespace platform::midi {

// The fields are plain integers because callers build them from wider numbers
// (a key above 127 or of -1, a velocity read from a file); every output makes
// them safe (safeMessage) before anything goes out.
struct ShortMessage {
    int status = 0; // 0x80..0xEF: message type in the high nibble, channel 0-15 in the low one
    int data1 = 0;  // key, controller, program or value: 0-127 on the wire
    int data2 = 0;  // velocity or value: 0-127 on the wire

    friend bool operator==(const ShortMessage&, const ShortMessage&) = default;
};

// Message types (the status byte's high nibble).
constexpr int kNoteOff = 0x80;
constexpr int kNoteOn = 0x90;
constexpr int kKeyPressure = 0xA0;
constexpr int kControlChange = 0xB0;
constexpr int kProgramChange = 0xC0;
constexpr int kChannelPressure = 0xD0;
constexpr int kPitchBend = 0xE0;

constexpr int messageType(const ShortMessage& m) { return m.status & 0xF0; }
constexpr int messageChannel(const ShortMessage& m) { return m.status & 0x0F; }

// A note-on with velocity 0 ends a note, like a note-off.
constexpr bool startsNote(const ShortMessage& m)
{
    return messageType(m) == kNoteOn && m.data2 != 0;
}
constexpr bool endsNote(const ShortMessage& m)
{
    return messageType(m) == kNoteOff || (messageType(m) == kNoteOn && m.data2 == 0);
}

// The message as it may go out on the wire, or nothing when it must not go
// out. Data bytes are 7-bit; a data value outside 0..127 never goes out:
// - a first data byte that names something (key, controller, program) drops
//   the message, since there is no such key or controller to address;
// - any other data value (velocity, pressure, controller value, pitch-bend
//   half) is clamped into 0..127.
// The unused second byte of program change and channel pressure becomes 0.
// A status outside 0x80..0xEF (not a status, or a system message, which no
// output here needs) drops the message.
std::optional<ShortMessage> safeMessage(ShortMessage message);

} // namespace platform::midi
