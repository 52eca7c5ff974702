/*
 * Joins a real-time runner and a device-list function into one MIDI service.
 */
#include "platform/midi/system_midi.h"

#include "platform/midi/alsa_sequencer.h"
#include "platform/midi/realtime_runner.h"
#include "platform/midi/synthesizer.h"

namespace platform::midi {

std::unique_ptr<MidiService> makeSystemMidiService(SynthConfig config)
{
    auto synthesizer = std::make_shared<SynthDevice>(std::make_shared<Synthesizer>(std::move(config)));
    // The function holds a shared pointer, so each list carries the same synthesizer device, while
    // the sequencer's ports are asked for again on every call.
    auto enumerate = [synthesizer] {
        DeviceList list;
        list.outputs.push_back(synthesizer);
        for (auto& device : sequencerOutputDevices())
            list.outputs.push_back(std::move(device));
        list.inputNames = sequencerInputNames();
        return list;
    };
    return std::make_unique<MidiService>(std::make_shared<RealTimeRunner>(), std::move(enumerate));
}

} // namespace platform::midi
