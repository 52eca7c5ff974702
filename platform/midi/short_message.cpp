/*
 * Decides whether a channel message may go out, and brings the data bytes of those that may into 7
 * bits.
 */
#include "platform/midi/short_message.h"

#include <algorithm>

namespace platform::midi {

namespace {

constexpr int kDataMax = 0x7F;

bool firstByteNamesSomething(int type)
{
    return type == kNoteOff || type == kNoteOn || type == kKeyPressure || type == kControlChange
        || type == kProgramChange;
}

bool hasSecondByte(int type)
{
    return type != kProgramChange && type != kChannelPressure;
}

} // namespace

std::optional<ShortMessage> safeMessage(ShortMessage message)
{
    if (message.status < 0x80 || message.status >= 0xF0)
        return std::nullopt;
    const int type = messageType(message);
    const bool firstInRange = message.data1 >= 0 && message.data1 <= kDataMax;
    // A data1 of 128 drops a note-on here, but a pitch bend passes and has it clamped to 127
    // below.
    if (!firstInRange && firstByteNamesSomething(type))
        return std::nullopt;
    message.data1 = std::clamp(message.data1, 0, kDataMax);
    message.data2 = hasSecondByte(type) ? std::clamp(message.data2, 0, kDataMax) : 0;
    return message;
}

} // namespace platform::midi
