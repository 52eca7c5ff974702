// The test double of an output device: every message sent, and every reset,
// is recorded with the time on a clock (the runner's, usually virtual).
#pragma once

#include "platform/midi/midi_device.h"
#include "platform/midi/runner.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform::midi {

struct RecordedMessage {
    std::int64_t microseconds = 0; // on the recording's clock
    bool reset = false;            // a reset of the output rather than a message
    ShortMessage message;

    friend bool operator==(const RecordedMessage&, const RecordedMessage&) = default;
};

// What the outputs of a recording device have sent. Thread-safe: a stream
// records on the runner's thread while a test reads.
class Recording {
public:
    // `clock` must outlive the recording.
    explicit Recording(const Clock& clock);

    void add(const ShortMessage& message);
    void addReset();
    std::vector<RecordedMessage> messages() const;
    void clear();

private:
    const Clock& clock_;
    mutable std::mutex mutex_;
    std::vector<RecordedMessage> messages_;
};

class RecordingOutput final : public MidiOutput {
public:
    explicit RecordingOutput(std::shared_ptr<Recording> recording);
    MidiError reset() override;

private:
    MidiError deliver(const ShortMessage& message) override;
    std::shared_ptr<Recording> recording_;
};

// A device whose outputs all record into one recording.
class RecordingDevice final : public MidiDevice {
public:
    RecordingDevice(std::string name, std::shared_ptr<Recording> recording);
    std::string name() const override { return name_; }
    MidiError open(std::unique_ptr<MidiOutput>& output) override;

private:
    std::string name_;
    std::shared_ptr<Recording> recording_;
};

} // namespace platform::midi
