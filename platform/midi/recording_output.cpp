/*
 * Stores messages and resets in one time-stamped list instead of playing them. The device, its
 * outputs and the test share that list, so it can still be read after an output has closed.
 */
#include "platform/midi/recording_output.h"

#include <utility>

namespace platform::midi {

Recording::Recording(const Clock& clock)
    : clock_(clock)
{
}

void Recording::add(const ShortMessage& message)
{
    // The clock is read under the lock, so entries from different threads are stored in the order
    // their times were taken.
    const std::lock_guard lock(mutex_);
    messages_.push_back({clock_.nowMicroseconds(), false, message});
}

void Recording::addReset()
{
    const std::lock_guard lock(mutex_);
    messages_.push_back({clock_.nowMicroseconds(), true, {}});
}

std::vector<RecordedMessage> Recording::messages() const
{
    // The copy is made before the lock is released, so the caller's list is unaffected by later
    // messages.
    const std::lock_guard lock(mutex_);
    return messages_;
}

void Recording::clear()
{
    const std::lock_guard lock(mutex_);
    messages_.clear();
}

RecordingOutput::RecordingOutput(std::shared_ptr<Recording> recording)
    : recording_(std::move(recording))
{
}

MidiError RecordingOutput::deliver(const ShortMessage& message)
{
    recording_->add(message);
    return MidiError::None;
}

MidiError RecordingOutput::reset()
{
    recording_->addReset();
    return MidiError::None;
}

RecordingDevice::RecordingDevice(std::string name, std::shared_ptr<Recording> recording)
    : name_(std::move(name))
    , recording_(std::move(recording))
{
}

MidiError RecordingDevice::open(std::unique_ptr<MidiOutput>& output)
{
    output = std::make_unique<RecordingOutput>(recording_);
    return MidiError::None;
}

} // namespace platform::midi
