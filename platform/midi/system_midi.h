// The MIDI service of the running program: the built-in synthesizer (device
// 0, the default), then the ALSA sequencer's ports, with streams played by a
// real-time runner.
#pragma once

#include "platform/midi/midi_service.h"
#include "platform/midi/synth_config.h"

#include <memory>

namespace platform::midi {

// The synthesizer is made once here and kept by every device list; its sound
// font loads when it is first opened.
std::unique_ptr<MidiService> makeSystemMidiService(SynthConfig config);

} // namespace platform::midi
