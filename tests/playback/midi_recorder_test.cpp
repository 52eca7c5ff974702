// The player on a virtual clock: the stream, its refills, the state machine,
// the position and the device errors.
#include "playback_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace playback_test {
namespace {

using State = CMidiRecorder::State;
using Cmd = CMidiRecorder::PlayCommand;

// Keys 60, 61, ... one after the other, each 100 ticks (100 ms) long.
void scale(Score& score, int notes, int part = 1)
{
    for (int i = 0; i < notes; ++i)
        score.add(part, note({.time = i * 100, .key = 60 + i}));
}

// The lines scale() should produce. A note's off and the next note's on share a millisecond, and
// the off comes first: "100 off c0 60" before "100 on c0 61".
std::vector<std::string> scaleSent(int notes, int offsetMs = 0)
{
    std::vector<std::string> lines;
    for (int i = 0; i < notes; ++i) {
        lines.push_back(platform::cformat("%d on c0 %d 100", offsetMs + i * 100, 60 + i));
        lines.push_back(platform::cformat("%d off c0 %d 100", offsetMs + i * 100 + 100, 60 + i));
    }
    return lines;
}

TEST_F(PlayerTest, PlaysAcrossManyRefillsAndIsIdleWhenTheMusicEnds)
{
    scale(score, 12); // 24 events: four refills of the ten-event buffer
    useOutput("Synth");
    ASSERT_EQ(play(), 0);
    EXPECT_EQ(player.GetState(), State::Playing);

    runner->advanceTo(5'000'000);
    // All 24 lines in order show that no event is lost or doubled where one buffer ends and the
    // next begins.
    EXPECT_EQ(sent(), scaleSent(12));
    EXPECT_EQ(player.GetState(), State::Idle);
    EXPECT_TRUE(prompts.messages().empty());

    // The stream is closed and its device free: the plain output opens.
    EXPECT_EQ(command(Cmd::AllNotesOff), 0);
    EXPECT_EQ(player.GetState(), State::PlainOutput);
}

TEST_F(PlayerTest, TempoChangesInTheStreamSetTheTiming)
{
    // The tempo event sits in part 0 and at tick 100, in the middle of the note in part 1, and
    // still moves that note's end to 100 + 100 * 2 = 300 ms.
    score.add(0, tempo(100, 1'000'000)).add(1, note({.time = 0, .key = 60, .duration = 200}));
    score.add(1, note({.time = 200, .key = 62}));
    useOutput("Synth");
    ASSERT_EQ(play(), 0);
    runner->advanceTo(5'000'000);
    // 100 ticks at 1 ms, then 2 ms a tick.
    EXPECT_EQ(sent(), (std::vector<std::string>{"0 on c0 60 100", "300 off c0 60 100", "300 on c0 62 100",
                          "500 off c0 62 100"}));
}

TEST_F(PlayerTest, PlaysItsOwnCopyOfThePartsWhileTheScoreIsEdited)
{
    scale(score, 3);
    useOutput("Synth");
    ASSERT_EQ(play(), 0);
    runner->advanceTo(50'000);
    // The edit goes to the part in the score itself, 50 ms into the first note, while the player
    // reads from its copy.
    CMIDItrack& part = *score->parts[1];
    while (part.GetSize() > 0)
        part.RemoveAt(0);
    part.Add(AddMode::Insert, note({.time = 0, .key = 72}));

    runner->advanceTo(5'000'000);
    EXPECT_EQ(sent(), scaleSent(3));

    // The next start hears the edit.
    recording->clear();
    // Recorded times follow the runner's clock, which now stands at 5 s, so the first note is
    // expected at 5000, not 0.
    const std::int64_t start = runner->nowMicroseconds();
    ASSERT_EQ(play(), 0);
    runner->advanceTo(start + 1'000'000);
    EXPECT_EQ(sent(), (std::vector<std::string>{"5000 on c0 72 100", "5100 off c0 72 100"}));
}

TEST_F(PlayerTest, PauseFreezesThePositionAndResumeGoesOnWhereItStopped)
{
    score.add(1, note({.time = 0, .key = 60, .duration = 1000}));
    useOutput("Synth");
    ASSERT_EQ(play(), 0);
    runner->advanceTo(200'000);
    EXPECT_EQ(command(Cmd::Pause), 0);
    EXPECT_EQ(player.GetState(), State::Paused);
    EXPECT_EQ(position(), 200);

    // The pause lasts 1000 ms, from 200 to 1200, and the note's end moves from 1000 to 2000 ms by
    // that amount. The key is not struck again on resume.
    runner->advanceTo(1'200'000);
    EXPECT_EQ(position(), 200);
    EXPECT_EQ(command(Cmd::Pause), 0); // resume
    EXPECT_EQ(player.GetState(), State::Playing);
    runner->advanceTo(5'000'000);
    // The pause silences the note at once; its own end comes 1 s late.
    EXPECT_EQ(sent(), (std::vector<std::string>{"0 on c0 60 100", "200 off c0 60 0", "2000 off c0 60 100"}));
    EXPECT_EQ(player.GetState(), State::Idle);
}

TEST_F(PlayerTest, PlayWhilePlayingStopsAndTheNextPlayStartsAtTheSameTick)
{
    scale(score, 10);
    useOutput("Synth");
    // Tick 300 is where key 63 starts, so the earlier keys are not heard; 150 ms later the
    // position is 300 + 150.
    player.SetPosition(300);
    ASSERT_EQ(play(), 0);
    runner->advanceTo(150'000);
    EXPECT_EQ(position(), 450);

    // A Play during playback acts as a stop and says so with -1.
    EXPECT_EQ(play(), -1);
    EXPECT_EQ(player.GetState(), State::Idle);
    EXPECT_EQ(player.BaseTick(), 300);
    EXPECT_EQ(sent(), (std::vector<std::string>{"0 on c0 63 100", "100 off c0 63 100", "100 on c0 64 100",
                          "150 off c0 64 0"})); // the stop silences the sounding note

    recording->clear();
    ASSERT_EQ(play(), 0);
    EXPECT_EQ(position(), 300);
    // 10 ms cover just the first note's start, at 150 ms on the clock that was never set back.
    runner->advanceBy(10'000);
    EXPECT_EQ(sent(), (std::vector<std::string>{"150 on c0 63 100"}));
}

TEST_F(PlayerTest, StopWhilePausedReturnsToIdleAndTheStartToZero)
{
    scale(score, 10);
    useOutput("Synth");
    player.SetPosition(300);
    ASSERT_EQ(play(), 0);
    runner->advanceTo(50'000);
    ASSERT_EQ(command(Cmd::Pause), 0);

    EXPECT_EQ(command(Cmd::Stop), 0);
    EXPECT_EQ(player.GetState(), State::Idle);
    // Stop gives up the start position as well, where a Play during playback keeps it.
    EXPECT_EQ(player.BaseTick(), 0);
    EXPECT_EQ(position(), 0);
    EXPECT_EQ(command(Cmd::Stop), -1); // nothing left to stop
    EXPECT_EQ(command(Cmd::Record), -1);
    runner->advanceTo(5'000'000);
    EXPECT_EQ(sent(), (std::vector<std::string>{"0 on c0 63 100", "50 off c0 63 0"}));
}

TEST_F(PlayerTest, LettingGoOfTheScoreStopsWhatPlaysAndAnotherScoreDoesNot)
{
    scale(score, 10);
    useOutput("Synth");
    ASSERT_EQ(play(), 0);
    runner->advanceTo(50'000);
    const CMIDIfile other;
    player.SetSource(&other, nullptr);
    EXPECT_EQ(player.GetState(), State::Playing) << "a score given while one plays changes nothing yet";

    player.SetSource(nullptr, nullptr);
    EXPECT_EQ(player.GetState(), State::Idle);
    const std::size_t heard = sent().size();
    runner->advanceTo(5'000'000);
    EXPECT_EQ(sent().size(), heard) << "silence once the score is gone";
}

TEST_F(PlayerTest, NothingToPlayLeavesTheStreamClosed)
{
    score.add(1, element(tn_type::Text, 0)).add(1, note({.time = 0, .attributes = {{"alterated", "#"}}}));
    useOutput("Synth");
    // Nothing to send is no error: Play returns 0 and leaves the output free. The single recorded
    // line comes from the later AllNotesOff.
    EXPECT_EQ(play(), 0);
    EXPECT_EQ(player.GetState(), State::Idle);
    EXPECT_EQ(command(Cmd::AllNotesOff), 0); // the device is free again
    EXPECT_EQ(sent(), (std::vector<std::string>{"0 reset"}));
}

TEST_F(PlayerTest, StartingBeyondTheMusicSendsTheChasedChangesAndEnds)
{
    score.add(0, tempo(0, 250000)).add(1, element(tn_type::Program, 0, 20)).add(1, note({.time = 0}));
    useOutput("Synth");
    // The score's only note lies before tick 5000 and is skipped, but the program in force at that
    // point is sent so that later notes would sound right. The tempo leaves no line, as it only
    // affects timing.
    player.SetPosition(5000);
    ASSERT_EQ(play(), 0);
    runner->advanceTo(1'000'000);
    EXPECT_EQ(sent(), (std::vector<std::string>{"0 C0 c0 20 0"}));
    EXPECT_EQ(player.GetState(), State::Idle);
}

TEST_F(PlayerTest, AllNotesOffStopsAndResetsThePlainOutputUntilTheNextCommand)
{
    scale(score, 10);
    useOutput("Synth");
    ASSERT_EQ(play(), 0);
    runner->advanceTo(50'000);
    EXPECT_EQ(command(Cmd::AllNotesOff), 0);
    EXPECT_EQ(player.GetState(), State::PlainOutput);
    EXPECT_EQ(host.waitCursors, 0);
    // The stop comes first, with its note-off, and then the reset through the newly opened plain
    // output.
    EXPECT_EQ(sent(), (std::vector<std::string>{"0 on c0 60 100", "50 off c0 60 0", "50 reset"}));

    EXPECT_EQ(play(), 0); // closes the plain output, then plays
    EXPECT_EQ(player.GetState(), State::Playing);
}

TEST_F(PlayerTest, PositionIsTheStartWhileIdleAndTheStreamsPositionAfterIt)
{
    scale(score, 10);
    useOutput("Synth");
    player.SetPosition(250);
    // Filled by GetPosition through a reference; during playback it points at the layout that came
    // with the Play command.
    const playback::PositionText* shown = nullptr;
    EXPECT_EQ(player.GetPosition(shown), 250);
    ASSERT_EQ(play(), 0);
    runner->advanceTo(120'000);
    EXPECT_EQ(player.GetPosition(shown), 370);
    EXPECT_EQ(shown, &layout);
}

TEST_F(PlayerTest, PositionBoxShowsTheLayoutsTextCutAtTheEndAndNotWhileFocused)
{
    scale(score, 2); // length 200
    useOutput("Synth");
    ASSERT_EQ(play(), 0);
    EXPECT_TRUE(host.timerRunning);
    runner->advanceTo(120'000);
    host.positionTexts.clear();
    player.PositionTimerProc();
    EXPECT_EQ(host.positionTexts, (std::vector<std::string>{"@120"}));

    // With the focus in the box the user may be typing, so the timer leaves the text alone and the
    // count stays 1.
    host.focus = true;
    player.PositionTimerProc();
    EXPECT_EQ(host.positionTexts.size(), 1u);
    host.focus = false;

    // Tick 900 lies past the length of 200, so the box shows 200.
    player.SetPosition(900);
    EXPECT_EQ(host.positionTexts.back(), "@200");

    // The timer stops itself once the music has ended.
    runner->advanceTo(5'000'000);
    EXPECT_EQ(player.GetState(), State::Idle);
    player.PositionTimerProc();
    EXPECT_FALSE(host.timerRunning);
}

TEST_F(PlayerTest, SetPositionWhilePlayingPlaysOnFromTheNewTick)
{
    scale(score, 10);
    useOutput("Synth");
    ASSERT_EQ(play(), 0);
    runner->advanceTo(50'000);
    recording->clear();
    // Works as a stop and a new start at the same 50 ms: key 60 is silenced before key 67, which
    // begins at tick 700, sounds.
    EXPECT_EQ(player.SetPosition(700), 700);
    EXPECT_EQ(player.GetState(), State::Playing);
    runner->advanceBy(10'000);
    EXPECT_EQ(sent(), (std::vector<std::string>{"50 off c0 60 0", "50 on c0 67 100"}));
}

TEST_F(PlayerTest, StartPositionTextPausesAndPlaysThroughTheMainWindow)
{
    scale(score, 10);
    useOutput("Synth");
    // Stands in for the main window, which receives the command ids and passes them to the player.
    // Without it SetStartPosition would only leave ids in host.commands.
    host.onCommand = [&](int id) {
        command(id == playback::kPauseCommandId ? Cmd::Pause : Cmd::Play);
    };

    player.SetStartPosition("400");
    EXPECT_EQ(host.commands, (std::vector<int>{playback::kPlayCommandId}));
    EXPECT_EQ(player.GetState(), State::Playing);
    EXPECT_EQ(position(), 400);

    runner->advanceTo(50'000);
    host.commands.clear();
    player.SetStartPosition("800");
    // During playback a Pause goes out before the Play; from Idle, as above, the Play alone is
    // enough.
    EXPECT_EQ(host.commands, (std::vector<int>{playback::kPauseCommandId, playback::kPlayCommandId}));
    EXPECT_EQ(player.GetState(), State::Playing);
    EXPECT_EQ(position(), 800);
}

TEST_F(PlayerTest, PlayWithoutAnOutputDeviceReturnsNoDeviceSilently)
{
    scale(score, 2);
    // No output was ever chosen, which returns 68 without a message. A chosen but missing device
    // returns the same code and does show one.
    EXPECT_EQ(play(), 68);
    EXPECT_EQ(player.GetState(), State::Idle);
    EXPECT_TRUE(prompts.messages().empty());
}

TEST_F(PlayerTest, PlayWithoutAScoreDoesNothing)
{
    useOutput("Synth");
    EXPECT_EQ(player.Command(nullptr, nullptr, Cmd::Play), 0);
    EXPECT_EQ(player.GetState(), State::Idle);
    EXPECT_TRUE(prompts.messages().empty());
}

TEST_F(PlayerTest, ADeviceErrorIsShownAndEveryLaterPlayTriesAgain)
{
    scale(score, 2);
    useOutput("Busy");
    ASSERT_EQ(player.OutputDeviceId(), 1);
    EXPECT_EQ(play(), 4);
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].text, deviceError("MIDI is already in use"));
    EXPECT_EQ(prompts.messages()[0].icon, platform::PromptIcon::Warning);
    EXPECT_EQ(player.GetState(), State::Idle);

    // Another 4, not 68, shows that the device stayed mapped after the failure. Each failed Play
    // shows its own message.
    EXPECT_EQ(play(), 4) << "the device is opened again";
    EXPECT_EQ(messageTexts(), std::vector<std::string>(2, deviceError("MIDI is already in use")));
}

TEST_F(PlayerTest, AFailedPlayNamesTheOutputsTriedAndTheNextPlayThatWorksPlays)
{
    scale(score, 2);
    *soundlessFailures = 1;
    // The count of 1 makes the first opening fail and the second succeed, so both outcomes come
    // from the same player.
    useOutput("Soundless");
    EXPECT_EQ(play(), 68);
    EXPECT_EQ(messageTexts(),
        (std::vector<std::string>{deviceError("Device does not exists (sound output tried: pipewire, alsa)")}));
    EXPECT_EQ(player.GetState(), State::Idle);

    EXPECT_EQ(play(), 0);
    EXPECT_EQ(player.GetState(), State::Playing);
    runner->advanceTo(5'000'000);
    EXPECT_EQ(sent(), scaleSent(2));
    EXPECT_EQ(prompts.messages().size(), 1u);
}

TEST_F(PlayerTest, AChosenDeviceThatIsNotThereIsReportedAtEveryPlay)
{
    scale(score, 2);
    useOutput("Unplugged");
    EXPECT_EQ(play(), 68);
    EXPECT_EQ(play(), 68);
    EXPECT_EQ(messageTexts(), std::vector<std::string>(2, deviceError("Device does not exists")));
}

TEST_F(PlayerTest, ABadDivisionIsReportedAndKeepsTheDevice)
{
    scale(score, 2);
    score->division = 0;
    useOutput("Synth");
    EXPECT_EQ(play(), 11);
    EXPECT_EQ(messageTexts(), (std::vector<std::string>{deviceError("Invalid parameter")}));
    // The fault lies in the score, so the device stays chosen and a valid division is enough to
    // play.
    EXPECT_EQ(player.OutputDeviceId(), 0);
    EXPECT_EQ(player.GetState(), State::Idle);

    score->division = 500;
    EXPECT_EQ(play(), 0);
}

TEST_F(PlayerTest, ReportErrorShowsTheCodesTextAndNothingForZero)
{
    EXPECT_EQ(player.ReportError(0), 0);
    EXPECT_TRUE(prompts.messages().empty());
    EXPECT_EQ(player.ReportError(65), -1);
    // 99 has no text of its own and gets the general one. The return value is -1 for either code.
    EXPECT_EQ(player.ReportError(99), -1);
    EXPECT_EQ(messageTexts(), (std::vector<std::string>{deviceError("Still playing"), deviceError("MIDI error")}));
}

TEST_F(PlayerTest, DestroyingAPlayingPlayerSilencesItsNotes)
{
    scale(score, 10);
    useOutput("Synth");
    {
        // Lives only in this block, so its destructor runs at 50 ms with key 60 still sounding. It
        // reads its devices itself, from the settings that useOutput() filled.
        CMidiRecorder other{{midi, settings, prompts, dialog, nullptr}};
        other.LoadDevices();
        ASSERT_EQ(other.Command(score.get(), &layout, Cmd::Play), 0);
        runner->advanceTo(50'000);
    }
    runner->advanceTo(5'000'000);
    // One note-off and then nothing: the remaining nine notes must not reach the device once the
    // player is gone.
    EXPECT_EQ(sent(), (std::vector<std::string>{"0 on c0 60 100", "50 off c0 60 0"}));
}

} // namespace
} // namespace playback_test
