// Single notes through the plain output while the user edits, and its
// hand-over with the stream.
#include "playback_fixture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace playback_test {
namespace {

using State = CMidiRecorder::State;
using Cmd = CMidiRecorder::PlayCommand;

// Each recorded line gives the time in milliseconds, the message, the channel and two data bytes.
// Key 60 goes out once although it is asked for twice, and key 62 first ends it, then changes the
// program.
TEST_F(PlayerTest, AuditionSoundsEachKeyOnceAndEndsTheOneBefore)
{
    useOutput("Synth");
    EXPECT_EQ(player.AuditionNote(60, 2, -1), 0);
    EXPECT_EQ(player.AuditionNote(60, 2, -1), 0);
    EXPECT_EQ(player.GetState(), State::PlainOutput);
    EXPECT_EQ(player.AuditionNote(62, 2, 5), 0);
    EXPECT_EQ(player.StopAudition(), 0);
    // With no note left sounding, a second stop still returns 0 and sends nothing.
    EXPECT_EQ(player.StopAudition(), 0);
    EXPECT_EQ(sent(), (std::vector<std::string>{"0 on c2 60 64", "0 off c2 60 0", "0 C0 c2 5 0", "0 on c2 62 64",
                          "0 off c2 62 0"}));
}

TEST_F(PlayerTest, AuditionWithAuditionOffSendsNothing)
{
    useOutput("Synth");
    settings.setInt("MidiDevices", "Audition", 0);
    // The switch takes effect when the settings are read again.
    player.LoadDevices();
    // -2 tells a switched-off audition from arguments refused with -1.
    EXPECT_EQ(player.AuditionNote(60, 0, 0), -2);
    EXPECT_EQ(player.GetState(), State::Idle);
    EXPECT_TRUE(sent().empty());
}

struct AuditionArguments {
    const char* name;
    int key;
    int channel;
    int program;
    int result;
    std::vector<std::string> sent;

    // GoogleTest finds this by argument-dependent lookup and prints the row's name in place of its
    // raw bytes.
    friend void PrintTo(const AuditionArguments& c, std::ostream* os) { *os << c.name; }
};

class AuditionArgumentsTest : public PlayerTest, public ::testing::WithParamInterface<AuditionArguments> {};

TEST_P(AuditionArgumentsTest, RefusesWhatCannotBeSent)
{
    useOutput("Synth");
    const AuditionArguments& a = GetParam();
    EXPECT_EQ(player.AuditionNote(a.key, a.channel, a.program), a.result);
    EXPECT_EQ(sent(), a.sent);
    // Refused arguments show only in the return value, with no prompt.
    EXPECT_TRUE(prompts.messages().empty());
}

// -1 as program means no program change, while 0 is a real program and is sent. Channels are not
// treated alike at both ends: -3 becomes channel 0, but 16 is refused.
const AuditionArguments kAuditionArguments[] = {
    {"KeyAbove127", 128, 0, -1, -1, {}},
    {"NegativeKey", -1, 0, -1, -1, {}},
    {"ChannelAbove15", 60, 16, -1, -1, {}},
    {"ProgramAbove127", 60, 0, 128, -1, {}},
    {"NegativeChannelIsChannelZero", 60, -3, -1, 0, {"0 on c0 60 64"}},
    {"ProgramChangeBeforeTheNote", 60, 9, 0, 0, {"0 C0 c9 0 0", "0 on c9 60 64"}},
};

INSTANTIATE_TEST_SUITE_P(Arguments, AuditionArgumentsTest, ::testing::ValuesIn(kAuditionArguments),
    [](const ::testing::TestParamInfo<AuditionArguments>& info) { return std::string(info.param.name); });

TEST_F(PlayerTest, AuditionWhilePlayingStopsThePlaybackFirst)
{
    score.add(1, note({.time = 0, .key = 48, .duration = 1000}));
    useOutput("Synth");
    ASSERT_EQ(play(), 0);
    runner->advanceTo(100'000);
    EXPECT_EQ(player.AuditionNote(72, 0, -1), 0);
    EXPECT_EQ(player.GetState(), State::PlainOutput);
    // Runs past the score note's own end at 1000 ms to show that the stopped stream adds nothing
    // after its note-off at 100 ms.
    runner->advanceTo(5'000'000);
    EXPECT_EQ(sent(), (std::vector<std::string>{"0 on c0 48 100", "100 off c0 48 0", "100 on c0 72 64"}));
}

TEST_F(PlayerTest, PlayEndsTheAuditionAndReleasesThePlainOutputBeforeTheStreamOpens)
{
    score.add(1, note({.time = 0, .key = 48}));
    useOutput("Synth");
    ASSERT_EQ(player.AuditionNote(72, 0, -1), 0);
    EXPECT_EQ(play(), 0);
    EXPECT_EQ(player.GetState(), State::Playing);
    runner->advanceTo(5'000'000);
    // The audition's note-off carries velocity 0 and comes before the first note of the score; the
    // score's own note-off carries 100.
    EXPECT_EQ(sent(), (std::vector<std::string>{"0 on c0 72 64", "0 off c0 72 0", "0 on c0 48 100",
                          "100 off c0 48 100"}));
    EXPECT_TRUE(prompts.messages().empty());
}

TEST_F(PlayerTest, MappingTheDevicesAgainClosesThePlainOutput)
{
    useOutput("Synth");
    ASSERT_EQ(player.AuditionNote(60, 0, -1), 0);
    // Mapping may change the device behind the open output, so the sounding note is ended first.
    player.MapDeviceIds();
    EXPECT_EQ(player.GetState(), State::Idle);
    EXPECT_EQ(sent(), (std::vector<std::string>{"0 on c0 60 64", "0 off c0 60 0"}));
}

TEST_F(PlayerTest, ASendErrorIsShownOnceAndAuditionStaysSilentAfterwards)
{
    useOutput("Refusing");
    EXPECT_EQ(player.AuditionNote(60, 0, -1), -1);
    EXPECT_EQ(messageTexts(), (std::vector<std::string>{deviceError("No memory available")}));
    // The failed device is dropped, so the calls below return errors without a second message.
    EXPECT_EQ(player.OutputDeviceId(), -1);
    EXPECT_EQ(player.GetState(), State::Idle);

    EXPECT_EQ(player.AuditionNote(62, 0, -1), -1);
    EXPECT_EQ(command(Cmd::AllNotesOff), 1);
    EXPECT_EQ(prompts.messages().size(), 1u);
}

TEST_F(PlayerTest, AllNotesOffOnADeviceInUseReportsAndReturnsOne)
{
    useOutput("Busy");
    EXPECT_EQ(command(Cmd::AllNotesOff), 1);
    EXPECT_EQ(messageTexts(), (std::vector<std::string>{deviceError("MIDI is already in use")}));
    EXPECT_EQ(host.waitCursors, 0);
}

TEST_F(PlayerTest, AShortMessageThatMustNotGoOutTouchesNothing)
{
    useOutput("Synth");
    // The first data byte is refused above 127, while the last call shows the second one cut to
    // 127. A refused message does not even open the plain output, so the state stays Idle.
    EXPECT_EQ(player.SendShortMessage(0x90, 200, 64), -1);
    EXPECT_EQ(player.SendShortMessage(0xF0, 1, 1), -1);
    EXPECT_EQ(player.GetState(), State::Idle);
    EXPECT_EQ(player.OutputDeviceId(), 0);
    EXPECT_EQ(player.SendShortMessage(0xB0, 7, 300), 0); // a value is clamped
    EXPECT_EQ(sent(), (std::vector<std::string>{"0 B0 c0 7 127"}));
}

} // namespace
} // namespace playback_test
