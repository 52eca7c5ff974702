/*
 * Plays MIDI messages on a FluidSynth engine shared by a device and its outputs. SynthDevice::open
 * calls startAudio, which loads the engine if needed and tries audio drivers in order, then hands
 * out a SynthOutput that forwards messages to play. Without a driver, the caller can load the
 * engine and pull samples through render instead. One mutex guards the engine and the list of
 * failed drivers, and calls that need an engine do nothing or report failure until one is loaded.
 */
#include "platform/midi/synthesizer.h"

#include <fluidsynth.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace platform::midi {

namespace {

// One deleter serves the three library handles; the pointer type picks the overload.
struct FluidDeleter {
    void operator()(fluid_settings_t* settings) const { delete_fluid_settings(settings); }
    void operator()(fluid_synth_t* synth) const { delete_fluid_synth(synth); }
    void operator()(fluid_audio_driver_t* driver) const { delete_fluid_audio_driver(driver); }
};

void quietLog(int, const char*, void*) {}

// The synthesizer reports on stderr by default; the program reports failures
// through its result codes instead.
void silenceSynthLog()
{
    // The library's log functions are shared by the whole process, so installing them once covers
    // later synthesizers too.
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level)
            fluid_set_log_function(level, quietLog, nullptr);
    });
}

// Called by the library once per option; emplace_back copies the text, so the list doesn't depend
// on the library's pointer.
void collectOption(void* data, const char*, const char* option)
{
    static_cast<std::vector<std::string>*>(data)->emplace_back(option);
}

// The audio drivers this synthesizer was built with.
std::vector<std::string> availableDrivers(fluid_settings_t* settings)
{
    std::vector<std::string> names;
    fluid_settings_foreach_option(settings, "audio.driver", &names, collectOption);
    return names;
}

std::string ownDriver(fluid_settings_t* settings)
{
    std::string name;
    char* own = nullptr;
    // The library returns an allocated copy, which must go back through fluid_free. On failure the
    // name stays empty.
    if (fluid_settings_dupstr(settings, "audio.driver", &own) == FLUID_OK && own != nullptr) {
        name = own;
        fluid_free(own);
    }
    return name;
}

} // namespace

// A configured driver is returned alone, with no fallback and no check against the available ones.
// Otherwise {alsa, jack, pulseaudio} gives pulseaudio, then alsa; the library's own choice counts
// only when none of the preferred three is available.
std::vector<std::string> audioDriverOrder(
    const std::string& configured, const std::vector<std::string>& available, const std::string& own)
{
    if (!configured.empty())
        return {configured};
    std::vector<std::string> order;
    for (const char* preferred : {"pipewire", "pulseaudio", "alsa"})
        if (std::find(available.begin(), available.end(), preferred) != available.end())
            order.emplace_back(preferred);
    if (order.empty() && !own.empty())
        order.push_back(own);
    return order;
}

// Members are destroyed in reverse order: the driver stops pulling audio before its synth goes,
// and the synth goes before the settings it was created from.
struct Synthesizer::Engine {
    std::unique_ptr<fluid_settings_t, FluidDeleter> settings;
    std::unique_ptr<fluid_synth_t, FluidDeleter> synth;
    std::unique_ptr<fluid_audio_driver_t, FluidDeleter> driver; // last, so it goes first
};

Synthesizer::Synthesizer(SynthConfig config)
    : config_(std::move(config))
{
    silenceSynthLog();
}

Synthesizer::~Synthesizer() = default;

MidiError Synthesizer::load()
{
    const std::lock_guard lock(mutex_);
    return loadLocked();
}

// Needs mutex_ held by the caller. The engine is built in a local and moved to engine_ only when
// complete, so a failed load leaves nothing behind and a later call tries again.
MidiError Synthesizer::loadLocked()
{
    if (engine_)
        return MidiError::None;
    auto engine = std::make_unique<Engine>();
    engine->settings.reset(new_fluid_settings());
    if (!engine->settings)
        return MidiError::NoMemory;
    engine->synth.reset(new_fluid_synth(engine->settings.get()));
    if (!engine->synth)
        return MidiError::NoMemory;
    const std::string path = config_.soundFont.string();
    // The final 1 makes the channels take their presets from the newly loaded font.
    if (fluid_synth_sfload(engine->synth.get(), path.c_str(), 1) == FLUID_FAILED)
        return MidiError::Failed;
    engine_ = std::move(engine);
    return MidiError::None;
}

MidiError Synthesizer::startAudio()
{
    const std::lock_guard lock(mutex_);
    if (const MidiError error = loadLocked(); error != MidiError::None)
        return error;
    // Opening the device again reuses the running driver.
    if (engine_->driver)
        return MidiError::None;
    fluid_settings_t* settings = engine_->settings.get();
    const std::vector<std::string> order
        = audioDriverOrder(config_.audioDriver, availableDrivers(settings), ownDriver(settings));
    std::string tried;
    for (const std::string& name : order) {
        // Names are noted before the attempt, so a complete failure records for example
        // "pulseaudio, alsa". The engine stays loaded in that case.
        tried += (tried.empty() ? "" : ", ") + name;
        // The driver's constructor reads its name from the settings, so the name must be set
        // first.
        if (fluid_settings_setstr(settings, "audio.driver", name.c_str()) != FLUID_OK)
            continue;
        engine_->driver.reset(new_fluid_audio_driver(settings, engine_->synth.get()));
        if (engine_->driver) {
            failedDrivers_.clear();
            return MidiError::None;
        }
    }
    failedDrivers_ = tried;
    return MidiError::NoDevice;
}

std::string Synthesizer::failedDrivers() const
{
    const std::lock_guard lock(mutex_);
    return failedDrivers_;
}

bool Synthesizer::render(std::span<float> left, std::span<float> right)
{
    const std::lock_guard lock(mutex_);
    // A running driver already pulls the samples from the synth, so render is refused then, as it
    // is for spans of different lengths.
    if (!engine_ || engine_->driver || left.size() != right.size())
        return false;
    // Offset 0 and step 1 for both channels write two separate arrays rather than interleaved
    // samples.
    return fluid_synth_write_float(engine_->synth.get(), static_cast<int>(left.size()), left.data(), 0, 1,
               right.data(), 0, 1)
        == FLUID_OK;
}

// Reads 0 until the engine is loaded.
double Synthesizer::sampleRate() const
{
    const std::lock_guard lock(mutex_);
    double rate = 0;
    if (engine_)
        fluid_settings_getnum(engine_->settings.get(), "synth.sample-rate", &rate);
    return rate;
}

void Synthesizer::play(const ShortMessage& m)
{
    const std::lock_guard lock(mutex_);
    if (!engine_)
        return;
    fluid_synth_t* synth = engine_->synth.get();
    const int channel = messageChannel(m);
    switch (messageType(m)) {
    case kNoteOff: fluid_synth_noteoff(synth, channel, m.data1); break;
    case kNoteOn: fluid_synth_noteon(synth, channel, m.data1, m.data2); break;
    case kKeyPressure: fluid_synth_key_pressure(synth, channel, m.data1, m.data2); break;
    case kControlChange: fluid_synth_cc(synth, channel, m.data1, m.data2); break;
    case kProgramChange: fluid_synth_program_change(synth, channel, m.data1); break;
    case kChannelPressure: fluid_synth_channel_pressure(synth, channel, m.data1); break;
    // The two 7-bit halves form a 14-bit value, low half first: 0 and 64 give 8192, the centre;
    // 127 and 127 give 16383.
    case kPitchBend: fluid_synth_pitch_bend(synth, channel, m.data1 | (m.data2 << 7)); break;
    default: break;
    }
}

void Synthesizer::silence()
{
    const std::lock_guard lock(mutex_);
    if (!engine_)
        return;
    constexpr int kSustainPedal = 64;
    // Cutting the sounds leaves controllers as they are, so a pedal still down would hold notes
    // played later. Channel -1 below means all channels.
    for (int channel = 0; channel < 16; ++channel)
        fluid_synth_cc(engine_->synth.get(), channel, kSustainPedal, 0);
    fluid_synth_all_sounds_off(engine_->synth.get(), -1);
}

SynthOutput::SynthOutput(std::shared_ptr<Synthesizer> synthesizer)
    : synthesizer_(std::move(synthesizer))
{
}

// Reports None even when play drops the message for want of an engine.
MidiError SynthOutput::deliver(const ShortMessage& message)
{
    synthesizer_->play(message);
    return MidiError::None;
}

MidiError SynthOutput::reset()
{
    synthesizer_->silence();
    return MidiError::None;
}

SynthDevice::SynthDevice(std::shared_ptr<Synthesizer> synthesizer)
    : synthesizer_(std::move(synthesizer))
{
}

// On failure `output` is left untouched. Outputs share ownership of the synthesizer, so it
// outlives the device while one of them remains.
MidiError SynthDevice::open(std::unique_ptr<MidiOutput>& output)
{
    if (const MidiError error = synthesizer_->startAudio(); error != MidiError::None)
        return error;
    output = std::make_unique<SynthOutput>(synthesizer_);
    return MidiError::None;
}

} // namespace platform::midi
