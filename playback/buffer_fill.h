// Filling the player's one stream buffer from the merged sequence: each
// element becomes one stream event (a tempo change, a channel message) or,
// for an accordion chord, up to four, with delta ticks running on from the
// last event written.
#pragma once

#include "platform/midi/stream_event.h"
#include "playback/play_sequence.h"

#include <cstddef>

namespace playback {

// The player's buffer holds ten stream events and is refilled while room
// for the largest chord (four events) is left, so each refill carries 7 to
// 10 events.
constexpr std::size_t kStreamBufferEvents = 10;
constexpr std::size_t kChordRoom = 4;

// Clears `buffer` and fills it from `sequence`. An element is sent at the
// later of its time and the sequence's last tick (elements chased from
// before the start go out at the start); the channel is the element's when
// it is 0..15, else the part's when that is, else 0. Data words go into the
// messages whole: the stream drops a message whose key, controller or
// program is outside 0..127 and clamps other data bytes. Tempos come from
// data words 0..2 as high, middle and low byte, clamped into 1..0xFFFFFF
// microseconds per quarter note.
// Returns 0 when the buffer holds events, -1 when nothing was left.
int FillBuffer(PlaySequence& sequence, platform::midi::StreamBuffer& buffer);

} // namespace playback
