/*
 * Turns device indexes into open streams and plain outputs. Both kinds of open go through
 * openDevice, which checks the index, takes the lease and then opens the device; the output and
 * its lease then move together into the object handed to the caller. The caller's pointer is set
 * only on success.
 */
#include "platform/midi/midi_service.h"

#include <utility>

namespace platform::midi {

PlainOutput::PlainOutput(std::unique_ptr<MidiOutput> output, DeviceLease lease)
    : output_(std::move(output))
    , lease_(std::move(lease))
{
}

// The first listing runs during construction and calls the stored enumerate_, so that member must
// stay declared before devices_.
MidiService::MidiService(std::shared_ptr<Runner> runner, Enumerator enumerate)
    : runner_(std::move(runner))
    , enumerate_(std::move(enumerate))
    , devices_(enumerate_())
{
}

void MidiService::refreshDevices()
{
    devices_ = enumerate_();
}

std::vector<std::string> MidiService::outputDeviceNames() const
{
    std::vector<std::string> names;
    names.reserve(devices_.outputs.size());
    for (const auto& device : devices_.outputs)
        names.push_back(device->name());
    return names;
}

MidiError MidiService::openStream(int deviceIndex, StreamClient& client, std::unique_ptr<Stream>& stream)
{
    std::unique_ptr<MidiOutput> output;
    DeviceLease lease;
    if (const MidiError error = openDevice(deviceIndex, output, lease); error != MidiError::None)
        return error;
    stream = Stream::open(*runner_, std::move(output), client, std::move(lease));
    return MidiError::None;
}

MidiError MidiService::openOutput(int deviceIndex, std::unique_ptr<PlainOutput>& output)
{
    std::unique_ptr<MidiOutput> opened;
    DeviceLease lease;
    if (const MidiError error = openDevice(deviceIndex, opened, lease); error != MidiError::None)
        return error;
    output = std::make_unique<PlainOutput>(std::move(opened), std::move(lease));
    return MidiError::None;
}

MidiError MidiService::openDevice(int deviceIndex, std::unique_ptr<MidiOutput>& output, DeviceLease& lease)
{
    // Cleared first, so a bad index or a device already open does not show the detail of an
    // earlier failure.
    lastFailureDetail_.clear();
    if (deviceIndex < 0 || static_cast<std::size_t>(deviceIndex) >= devices_.outputs.size())
        return MidiError::BadDeviceId;
    MidiDevice& device = *devices_.outputs[static_cast<std::size_t>(deviceIndex)];
    // The lease is taken before the device is touched. If the open then fails, `acquired` goes out
    // of scope and frees the name for another try.
    auto acquired = leases_->acquire(device.name());
    if (!acquired)
        return MidiError::Allocated;
    if (const MidiError error = device.open(output); error != MidiError::None) {
        lastFailureDetail_ = device.failureDetail();
        return error;
    }
    lease = std::move(*acquired);
    return MidiError::None;
}

} // namespace platform::midi
