/*
 * Passes each sent message through safeMessage and delivers the result, not the original.
 */
#include "platform/midi/midi_output.h"

namespace platform::midi {

MidiError MidiOutput::send(ShortMessage message)
{
    const auto safe = safeMessage(message);
    return safe ? deliver(*safe) : MidiError::InvalidParam;
}

} // namespace platform::midi
