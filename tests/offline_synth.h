// The built-in synthesizer for tests: a device that renders into memory with
// no audio driver, and the loudness of the next 10 ms of its sound as the
// virtual clock moves on.
#pragma once

#include "platform/midi/manual_runner.h"
#include "platform/midi/synthesizer.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace tn_test {

class OfflineSynthDevice final : public platform::midi::MidiDevice {
public:
    explicit OfflineSynthDevice(std::shared_ptr<platform::midi::Synthesizer> synthesizer)
        : synthesizer_(std::move(synthesizer))
    {
    }
    std::string name() const override { return platform::midi::kSynthesizerName; }
    platform::midi::MidiError open(std::unique_ptr<platform::midi::MidiOutput>& output) override
    {
        output = std::make_unique<platform::midi::SynthOutput>(synthesizer_);
        return platform::midi::MidiError::None;
    }

private:
    std::shared_ptr<platform::midi::Synthesizer> synthesizer_;
};

// Moves the clock on by 10 ms and renders those 441 frames (44.1 kHz); their
// loudness as RMS, or -1 when nothing could be rendered.
inline double RenderNextBlock(platform::midi::Synthesizer& synthesizer, platform::midi::ManualRunner& runner)
{
    runner.advanceBy(10000);
    std::vector<float> left(441), right(441);
    if (!synthesizer.render(left, right))
        return -1;
    double sum = 0;
    for (std::size_t i = 0; i < left.size(); ++i)
        sum += left[i] * left[i] + right[i] * right[i];
    return std::sqrt(sum / (2.0 * static_cast<double>(left.size())));
}

} // namespace tn_test
