/*
 * Drains the merged sequence into the stream buffer one element at a time. For each element,
 * FillBuffer settles the tick and channel, and append turns it into events. The last tick lives in
 * the sequence, not here, so delta times run on across refills.
 */
#include "playback/buffer_fill.h"

#include "model/element_types.h"
#include "playback/accordion_chord.h"

#include <algorithm>
#include <cstdint>

namespace playback {

namespace {

using platform::midi::ShortMessage;
using platform::midi::StreamBuffer;
using platform::midi::StreamEvent;

int channelOf(const PlayElement& element, int partChannel)
{
    if (element.channel >= 0 && element.channel <= 15)
        return element.channel;
    if (partChannel >= 0 && partChannel <= 15)
        return partChannel;
    return 0;
}

std::uint32_t tempoOf(const PlayElement& element)
{
    const std::int64_t tempo = PlayTempoView(element).MicrosecondsPerQuarter();
    // Clamped while still 64 bits wide, as a negative tempo would wrap to a huge unsigned value.
    return static_cast<std::uint32_t>(
        std::clamp<std::int64_t>(tempo, platform::midi::kMinTempo, platform::midi::kMaxTempo));
}

// Appends the events of one element. The snapshot holds only elements that
// send something: tempo changes, notes and their ends, channel messages.
void append(const PlayElement& element, int channel, std::uint32_t delta, StreamBuffer& buffer)
{
    // The channel fills the low four bits of the status, so it must be 0 to 15, as channelOf
    // ensures.
    const int status = element.type | channel;
    if (element.type == tn_type::Tempo) {
        buffer.push(StreamEvent::tempoChange(delta, tempoOf(element)));
    } else if (element.type == tn_type::Note || element.type == tn_type::KeyOff) {
        const ChordKeys chord = KeysToSend(element);
        // Only the first key carries the delta; the rest follow at 0, so the chord sounds at one
        // tick.
        for (std::size_t i = 0; i < chord.count; ++i)
            buffer.push(StreamEvent::shortMessage(
                i == 0 ? delta : 0, ShortMessage{status, chord.keys[i], PlayNoteView(element).Velocity()}));
    } else {
        const PlayMessageView message(element);
        buffer.push(StreamEvent::shortMessage(delta, ShortMessage{status, message.FirstByte(), message.SecondByte()}));
    }
}

} // namespace

int FillBuffer(PlaySequence& sequence, StreamBuffer& buffer)
{
    buffer.clear();
    // Room is checked before an element is taken, so even a four-key chord fits whole.
    while (buffer.capacity() - buffer.size() >= kChordRoom) {
        int partChannel = -1;
        const PlayElement* element = sequence.NextEvent(partChannel);
        if (element == nullptr)
            return buffer.empty() ? -1 : 0;
        // With lastTick 480, an element at 400 goes out at 480 with delta 0; the delta is never
        // negative.
        const std::int32_t tick = std::max(element->time, sequence.lastTick);
        const auto delta = static_cast<std::uint32_t>(std::int64_t{tick} - sequence.lastTick);
        append(*element, channelOf(*element, partChannel), delta, buffer);
        sequence.lastTick = tick;
    }
    return 0;
}

} // namespace playback
