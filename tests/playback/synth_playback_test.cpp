// A score played by the player through the built-in synthesizer, rendered
// into memory in step with the virtual clock: quiet before the first note,
// audible while the notes sound, silent again after Stop.
#include "offline_synth.h"
#include "playback_fixture.h"

#include "platform/midi/synth_config.h"
#include "platform/midi/synthesizer.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace playback_test {
namespace {

using tn_test::OfflineSynthDevice;

TEST(PlayerOnTheSynthesizer, AScoreIsHeardWhileItsNotesSoundAndFallsSilentAfterStop)
{
    if (!std::filesystem::exists(kDefaultSoundFont))
        GTEST_SKIP() << "no General MIDI sound font at " << kDefaultSoundFont;
    auto synthesizer = std::make_shared<Synthesizer>(SynthConfig{});
    ASSERT_EQ(synthesizer->load(), MidiError::None);
    auto runner = std::make_shared<ManualRunner>();
    MidiService midi{runner, [synthesizer] {
                         DeviceList list;
                         list.outputs.push_back(std::make_shared<OfflineSynthDevice>(synthesizer));
                         return list;
                     }};
    platform::MemorySettings settings;
    settings.setString("MidiDevices", "Input", CMidiDevDialog::kNoDevice);
    settings.setString("MidiDevices", "Output", kSynthesizerName);
    platform::ScriptedPrompts prompts;
    ScriptedDeviceDialog dialog;
    RecordingHost host;
    TickPositions layout;
    CMidiRecorder player{{midi, settings, prompts, dialog, &host}};
    player.LoadDevices();

    // A tick lasts a millisecond: a chord from 200 ms to 1,200 ms, then a note at 1,500 ms.
    Score score;
    score.add(0, tempo(0, 500000));
    for (const int key : {60, 64, 67})
        score.add(1, note({.time = 200, .key = key, .duration = 1000}));
    score.add(1, note({.time = 1500, .key = 72, .duration = 2000}));
    ASSERT_EQ(player.Command(score.get(), &layout, CMidiRecorder::PlayCommand::Play), 0);

    const auto renderBlock = [&] {
        const double loudness = tn_test::RenderNextBlock(*synthesizer, *runner);
        EXPECT_GE(loudness, 0) << "the synthesizer renders";
        return loudness;
    };
    const auto loudestOf = [&](int blocks) {
        double loudest = 0;
        for (int block = 0; block < blocks; ++block)
            loudest = std::max(loudest, renderBlock());
        return loudest;
    };

    EXPECT_LT(loudestOf(18), 1e-6) << "nothing sounds before the chord";
    EXPECT_GT(loudestOf(30), 0.01) << "the chord is heard";
    EXPECT_GT(loudestOf(120), 0.01) << "the last note is heard";
    ASSERT_EQ(player.Command(score.get(), &layout, CMidiRecorder::PlayCommand::Stop), 0);
    loudestOf(100);
    EXPECT_LT(loudestOf(10), 1e-4) << "a second after Stop the synthesizer is silent";
    for (const auto& shown : prompts.messages())
        ADD_FAILURE() << shown.text;
}

} // namespace
} // namespace playback_test
