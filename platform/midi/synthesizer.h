// The built-in synthesizer: one software synthesizer with a General MIDI
// sound font for the whole run, so that the sound font loads once. It is the
// default output device.
#pragma once

#include "platform/midi/midi_device.h"
#include "platform/midi/synth_config.h"

#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace platform::midi {

// Its name in device lists and in the settings.
inline const char* const kSynthesizerName = "Built-in Synthesizer";

// The audio outputs to try, in order: the configured one alone; else those of
// the sound servers and the sound card that the synthesizer offers
// (`available`), the sound servers first; else the synthesizer's own choice.
std::vector<std::string> audioDriverOrder(
    const std::string& configured, const std::vector<std::string>& available, const std::string& own);

class Synthesizer {
public:
    explicit Synthesizer(SynthConfig config);
    ~Synthesizer();
    Synthesizer(const Synthesizer&) = delete;
    Synthesizer& operator=(const Synthesizer&) = delete;

    // Makes the synthesizer and loads the sound font, once: Failed when the
    // sound font does not load (a later call tries again).
    MidiError load();

    // Loads, then starts sound on the audio driver, once: NoDevice when no
    // driver starts (a later call tries again). From then on the driver renders.
    MidiError startAudio();
    // The audio outputs the last failed start tried, joined by ", "; empty
    // when sound runs or no start failed.
    std::string failedDrivers() const;

    // Renders stereo samples into memory (no audio device), the two spans of
    // equal length; false when not loaded or when an audio driver renders.
    bool render(std::span<float> left, std::span<float> right);
    double sampleRate() const;

    // Plays one message; nothing before load. The message must be in range
    // (safeMessage).
    void play(const ShortMessage& message);

    // Sustain off and all sound off, on every channel.
    void silence();

private:
    struct Engine;

    MidiError loadLocked();

    const SynthConfig config_;
    mutable std::mutex mutex_; // guards making and starting the engine
    std::unique_ptr<Engine> engine_;
    std::string failedDrivers_;
};

// The output of the built-in synthesizer.
class SynthOutput final : public MidiOutput {
public:
    explicit SynthOutput(std::shared_ptr<Synthesizer> synthesizer);
    MidiError reset() override;

private:
    MidiError deliver(const ShortMessage& message) override;
    std::shared_ptr<Synthesizer> synthesizer_;
};

// The built-in synthesizer as a device: opening it loads the sound font and
// starts sound (both once).
class SynthDevice final : public MidiDevice {
public:
    explicit SynthDevice(std::shared_ptr<Synthesizer> synthesizer);
    std::string name() const override { return kSynthesizerName; }
    MidiError open(std::unique_ptr<MidiOutput>& output) override;
    // The audio outputs that did not start.
    std::string failureDetail() const override { return synthesizer_->failedDrivers(); }

private:
    std::shared_ptr<Synthesizer> synthesizer_;
};

} // namespace platform::midi
