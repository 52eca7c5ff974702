// The player on the real-time runner: the stream's notices come on the
// runner's own thread while this thread plays, pauses and stops.
#include "playback_fixture.h"

#include "platform/midi/realtime_runner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace playback_test {
namespace {

using State = CMidiRecorder::State;
using Cmd = CMidiRecorder::PlayCommand;

// Waits for the runner's thread to finish the music; no timing is measured.
bool becomesIdle(const CMidiRecorder& player)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (player.GetState() != State::Idle) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}

TEST(RealTimePlayerTest, PlaysToTheEndAndStopsSafelyWhileTheStreamThreadRefills)
{
    auto runner = std::make_shared<RealTimeRunner>();
    auto recording = std::make_shared<Recording>(*runner);
    MidiService midi(runner, [recording] {
        DeviceList list;
        list.outputs.push_back(std::make_shared<RecordingDevice>("Synth", recording));
        return list;
    });
    platform::MemorySettings settings;
    settings.setString("MidiDevices", "Input", "none");
    settings.setString("MidiDevices", "Output", "Synth");
    platform::ScriptedPrompts prompts;
    ScriptedDeviceDialog dialog;
    TickPositions layout;
    // 300 notes, a microsecond a tick: dozens of refills in a few milliseconds.
    Score score;
    score.add(0, tempo(0, 500));
    for (int i = 0; i < 300; ++i)
        score.add(1, note({.time = i * 10, .key = 40 + i % 40, .duration = 10}));

    CMidiRecorder player{{midi, settings, prompts, dialog, nullptr}};
    player.LoadDevices();
    ASSERT_EQ(player.Command(score.get(), &layout, Cmd::Play), 0);
    ASSERT_TRUE(becomesIdle(player));
    const auto played = recording->messages();
    ASSERT_EQ(played.size(), 600u);
    for (int i = 0; i < 300; ++i) {
        EXPECT_EQ(played[static_cast<std::size_t>(2 * i)].message, (ShortMessage{kNoteOn, 40 + i % 40, 100}));
        EXPECT_EQ(played[static_cast<std::size_t>(2 * i + 1)].message, (ShortMessage{kNoteOff, 40 + i % 40, 100}));
    }

    // Commands racing the refills: a stop is always complete when it returns.
    for (int round = 0; round < 200; ++round) {
        player.Command(score.get(), &layout, Cmd::Play);
        if (round % 2 == 0) {
            player.Command(score.get(), &layout, Cmd::Pause);
            player.Command(score.get(), &layout, Cmd::Pause);
        }
        const playback::PositionText* shown = nullptr;
        player.GetPosition(shown);
        player.Command(score.get(), &layout, Cmd::Stop);
        ASSERT_EQ(player.GetState(), State::Idle) << "round " << round;
    }
    EXPECT_TRUE(prompts.messages().empty());
    ASSERT_EQ(player.Command(score.get(), &layout, Cmd::Play), 0); // and destroyed while playing
}

} // namespace
} // namespace playback_test
