// Where MIDI messages go: the built-in synthesizer, a sequencer port, or a
// recording for tests. Streams and plain outputs both send through this.
#pragma once

#include "platform/midi/midi_error.h"
#include "platform/midi/short_message.h"

namespace platform::midi {

// One open output. Not thread-safe: whoever owns it sends from one thread at
// a time (a stream sends under its own lock).
class MidiOutput {
public:
    virtual ~MidiOutput() = default;

    // Sends one message now. The message is first made safe (safeMessage);
    // one that must not go out is dropped and the result is InvalidParam.
    MidiError send(ShortMessage message);

    // Silences every note on every channel: the sustain pedal goes up and
    // all sound stops at once.
    virtual MidiError reset() = 0;

protected:
    // Receives only messages in range: status 0x80..0xEF, data 0..127.
    virtual MidiError deliver(const ShortMessage& message) = 0;
};

} // namespace platform::midi
