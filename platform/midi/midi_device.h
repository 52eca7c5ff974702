// MIDI output devices and the lists of devices the system offers.
#pragma once

#include "platform/midi/midi_error.h"
#include "platform/midi/midi_output.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::midi {

class MidiDevice {
public:
    virtual ~MidiDevice() = default;

    // The name shown in lists and stored in the settings (Windows-1252); it
    // stays the same from one run to the next.
    virtual std::string name() const = 0;

    // Opens an output on the device: NoDevice when the device is gone, or
    // the error that kept it from opening.
    virtual MidiError open(std::unique_ptr<MidiOutput>& output) = 0;

    // What the last failed open tried, for the message that reports it (the
    // built-in synthesizer names its audio outputs); empty when nothing more
    // than the error code is known.
    virtual std::string failureDetail() const { return {}; }
};

// The devices at one moment, in device-index order.
struct DeviceList {
    std::vector<std::shared_ptr<MidiDevice>> outputs;
    // Input devices are listed so that a choice can be stored; none is opened.
    std::vector<std::string> inputNames;
};

} // namespace platform::midi
