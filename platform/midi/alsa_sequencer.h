// MIDI ports of the ALSA sequencer: other programs' and devices' ports, named
// "client:port" (Windows-1252), which keep their names from run to run while
// their numbers change. A machine without a sequencer has no ports, and
// opening one gives NoDevice.
#pragma once

#include "platform/midi/midi_device.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::midi {

// The ports that accept MIDI (outputs for us), as devices.
std::vector<std::shared_ptr<MidiDevice>> sequencerOutputDevices();

// The names of the ports that send MIDI (inputs for us).
std::vector<std::string> sequencerInputNames();

// A sequencer port chosen by name. Opening connects a port of our own to it.
class SequencerDevice final : public MidiDevice {
public:
    explicit SequencerDevice(std::string name);
    std::string name() const override { return name_; }
    // NoDevice when there is no sequencer or no port of this name.
    MidiError open(std::unique_ptr<MidiOutput>& output) override;

private:
    std::string name_;
};

} // namespace platform::midi
