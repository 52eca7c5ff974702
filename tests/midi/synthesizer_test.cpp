#include "offline_synth.h"
#include "stream_fixture.h"

#include "platform/midi/synthesizer.h"
#include "platform/midi/synth_config.h"
#include "platform/settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace midi_test {
namespace {

TEST(SynthConfig, ReadsDriverAndSoundFontFromTheSettings)
{
    platform::MemorySettings settings;
    SynthConfig config = readSynthConfig(settings);
    EXPECT_EQ(config.audioDriver, "");
    EXPECT_EQ(config.soundFont, std::filesystem::path(kDefaultSoundFont));

    settings.setString("MidiDevices", "SynthDriver", "pulseaudio");
    settings.setString("mididevices", "soundfont", "/home/b\xE9la/GM.sf2"); // Windows-1252 é
    config = readSynthConfig(settings);
    EXPECT_EQ(config.audioDriver, "pulseaudio");
    EXPECT_EQ(config.soundFont.string(), "/home/b\xC3\xA9la/GM.sf2"); // UTF-8 é
}

struct DriverOrderRow {
    const char* name;
    std::string configured;
    std::vector<std::string> available;
    std::string own;
    std::vector<std::string> order;
};

class AudioDriverOrder : public ::testing::TestWithParam<DriverOrderRow> {};

TEST_P(AudioDriverOrder, PrefersTheSoundServersThenTheSoundCard)
{
    const DriverOrderRow& row = GetParam();
    EXPECT_EQ(audioDriverOrder(row.configured, row.available, row.own), row.order);
}

INSTANTIATE_TEST_SUITE_P(Rows, AudioDriverOrder,
    ::testing::Values(
        DriverOrderRow{"allThree", "", {"alsa", "file", "jack", "pipewire", "pulseaudio"}, "jack",
            {"pipewire", "pulseaudio", "alsa"}},
        DriverOrderRow{"withoutPipeWire", "", {"alsa", "pulseaudio", "oss"}, "pulseaudio", {"pulseaudio", "alsa"}},
        DriverOrderRow{"noneOfThemTheOwnChoice", "", {"jack", "oss"}, "oss", {"oss"}},
        DriverOrderRow{"theConfiguredOneAlone", "jack", {"alsa", "jack", "pulseaudio"}, "alsa", {"jack"}},
        DriverOrderRow{"nothingAtAll", "", {}, "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A start that fails names every output it tried; the synthesizer's own
// outputs are what this machine's build offers.
TEST(Synthesizer, AnAudioOutputThatDoesNotStartIsNamed)
{
    if (!std::filesystem::exists(kDefaultSoundFont))
        GTEST_SKIP() << "no General MIDI sound font at " << kDefaultSoundFont;
    SynthConfig config;
    config.audioDriver = "no-such-output";
    auto synthesizer = std::make_shared<Synthesizer>(config);
    SynthDevice device(synthesizer);
    std::unique_ptr<MidiOutput> output;
    EXPECT_EQ(device.open(output), MidiError::NoDevice);
    EXPECT_EQ(device.failureDetail(), "no-such-output");
}

TEST(Synthesizer, ReportsAMissingSoundFontAsAnError)
{
    SynthConfig config;
    config.soundFont = "/nonexistent/none.sf2";
    auto synthesizer = std::make_shared<Synthesizer>(config);
    EXPECT_EQ(synthesizer->load(), MidiError::Failed);
    std::unique_ptr<MidiOutput> output;
    EXPECT_EQ(SynthDevice(synthesizer).open(output), MidiError::Failed);
    EXPECT_EQ(output, nullptr);
    std::vector<float> left(64), right(64);
    EXPECT_FALSE(synthesizer->render(left, right));
}

using tn_test::OfflineSynthDevice;

// A stream plays a few notes on the synthesizer while the test renders the
// sound block by block in step with the virtual clock.
TEST(Synthesizer, SoundsAfterTheNoteOnAndFallsSilentAfterReset)
{
    if (!std::filesystem::exists(kDefaultSoundFont))
        GTEST_SKIP() << "no General MIDI sound font at " << kDefaultSoundFont;
    auto synthesizer = std::make_shared<Synthesizer>(SynthConfig{});
    ASSERT_EQ(synthesizer->load(), MidiError::None);
    ASSERT_EQ(synthesizer->sampleRate(), 44100.0);

    ManualRunner runner;
    RecordingClient client(runner);
    std::unique_ptr<MidiOutput> output;
    ASSERT_EQ(OfflineSynthDevice(synthesizer).open(output), MidiError::None);
    auto stream = Stream::open(runner, std::move(output), client);
    // At 96 ticks per quarter and 480,000 µs per quarter a tick is 5 ms: the
    // chord starts at 200 ms. The sustain pedal is down, so only the reset's
    // own silencing (not the stream's note-offs) ends the sound.
    ASSERT_EQ(stream->queue(bufferOf({StreamEvent::tempoChange(0, 480000),
                  StreamEvent::shortMessage(0, {kControlChange, 64, 127}), noteOn(40, 60), noteOn(0, 64),
                  noteOn(0, 67), noteOff(400, 60)})),
        MidiError::None);
    ASSERT_EQ(stream->restart(), MidiError::None);

    // One block is 10 ms: 441 frames.
    const auto renderBlock = [&] {
        const double loudness = tn_test::RenderNextBlock(*synthesizer, runner);
        EXPECT_GE(loudness, 0) << "the synthesizer renders";
        return loudness;
    };

    // The synthesizer adds noise far below hearing (about 1e-8) to keep its
    // filters out of denormal numbers.
    for (int block = 0; block < 19; ++block)
        EXPECT_LT(renderBlock(), 1e-6) << "block " << block;
    double loudest = 0;
    for (int block = 0; block < 30; ++block)
        loudest = std::max(loudest, renderBlock());
    EXPECT_GT(loudest, 0.01);

    ASSERT_EQ(stream->reset(), MidiError::None);
    double tail = 0;
    for (int block = 0; block < 30; ++block)
        tail = renderBlock();
    // Only the reverberation's tail is left, more than 34 dB down.
    EXPECT_LT(tail, loudest / 50);
}

} // namespace
} // namespace midi_test
