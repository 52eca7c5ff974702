// The MIDI service of the program: the devices by index, streams and plain
// outputs opened on them, and the runner that plays the streams. A device
// is open at most once at a time, as a stream or as a plain output.
#pragma once

#include "platform/midi/device_lease.h"
#include "platform/midi/midi_device.h"
#include "platform/midi/runner.h"
#include "platform/midi/stream.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::midi {

// A device opened for single messages outside any stream (note audition, all
// notes off). Closed when destroyed. Used from one thread.
class PlainOutput {
public:
    PlainOutput(std::unique_ptr<MidiOutput> output, DeviceLease lease);

    MidiError send(ShortMessage message) { return output_->send(message); }
    // Silences every note on every channel.
    MidiError reset() { return output_->reset(); }

private:
    std::unique_ptr<MidiOutput> output_;
    DeviceLease lease_;
};

class MidiService {
public:
    using Enumerator = std::function<DeviceList()>;

    // `enumerate` lists the devices now and at every refreshDevices. The
    // runner plays the streams; it is shared with whoever moves its clock.
    MidiService(std::shared_ptr<Runner> runner, Enumerator enumerate);

    // Lists the devices again; device indexes refer to the new list.
    void refreshDevices();

    // Names of the output devices; a name's index is its device index.
    std::vector<std::string> outputDeviceNames() const;
    const std::vector<std::string>& inputDeviceNames() const { return devices_.inputNames; }

    // Opens a stream on an output device. BadDeviceId for an index outside
    // the list, Allocated when the device is open already, or the device's
    // own error.
    MidiError openStream(int deviceIndex, StreamClient& client, std::unique_ptr<Stream>& stream);

    // Opens a plain output, with the same errors as openStream.
    MidiError openOutput(int deviceIndex, std::unique_ptr<PlainOutput>& output);

    // The device's own account of the last open that failed (MidiDevice::
    // failureDetail); empty after an open that worked.
    const std::string& lastFailureDetail() const { return lastFailureDetail_; }

private:
    MidiError openDevice(int deviceIndex, std::unique_ptr<MidiOutput>& output, DeviceLease& lease);

    std::shared_ptr<Runner> runner_;
    Enumerator enumerate_;
    DeviceList devices_;
    std::shared_ptr<DeviceLeases> leases_ = std::make_shared<DeviceLeases>();
    std::string lastFailureDetail_;
};

} // namespace platform::midi
