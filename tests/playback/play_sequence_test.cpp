// The merge of the parts into one timed stream and the refill of the
// ten-event buffer, read straight from the buffers the player would queue.
#include "playback/buffer_fill.h"
#include "playback/play_sequence.h"
#include "playback_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace playback_test {
namespace {

// "<tick> <event>" for every event of every refill, ticks summed from the
// deltas, as the stream would play them.
std::vector<std::string> drain(CMIDIfile& score, int startTick)
{
    // The sequence works on a snapshot of the score, so building it comes after the case has
    // finished adding elements.
    playback::PlaySequence sequence(playback::TakeSnapshot(score));
    // PrepareTracks must come before the first FillBuffer: it sets the tick from which the first
    // delta is counted.
    sequence.PrepareTracks(startTick);
    StreamBuffer buffer(playback::kStreamBufferEvents);
    std::vector<std::string> lines;
    // Deltas are relative, so the running sum begins at the start tick: with a start of 40, a
    // first delta of 60 gives tick 100.
    long long tick = startTick;
    // FillBuffer returns 0 for each refill that holds events, the last partly filled one included,
    // and -1 once nothing is left, which ends the loop.
    while (playback::FillBuffer(sequence, buffer) == 0) {
        // Each refill replaces the buffer's contents, so the events have to be read before the
        // next call, while the tick sum runs on across refills.
        for (const StreamEvent& event : buffer.events()) {
            tick += event.deltaTicks;
            // A tempo event carries its value in its own field and has no message to describe.
            const std::string what = event.kind == StreamEvent::Kind::Tempo
                ? platform::cformat("tempo %u", event.tempo)
                : describe(event.message);
            lines.push_back(platform::cformat("%lld ", tick) + what);
        }
    }
    return lines;
}

// One score with the exact stream expected from it. The lines are compared in order, so a case
// also fixes which of several events at the same tick goes first.
struct MergeCase {
    const char* name;
    std::function<void(Score&)> build;
    // Tick from which playback starts. Starting at 200 inside a note held from 0 to 400 drops its
    // note-on but still sends its note-off at 400.
    int start;
    std::vector<std::string> expected;

    // GoogleTest finds this by argument lookup and prints the case's name instead of the bytes of
    // the struct.
    friend void PrintTo(const MergeCase& c, std::ostream* os) { *os << c.name; }
};

class MergeTest : public ::testing::TestWithParam<MergeCase> {};

TEST_P(MergeTest, SendsTheScoreInTimeOrder)
{
    Score score;
    GetParam().build(score);
    EXPECT_EQ(drain(*score, GetParam().start), GetParam().expected);
}

// Suppresses chord expansion: key 67 with chord word 11 goes out as 67 alone rather than as four
// notes.
const std::map<std::string, std::string> kSingle{{"accordion.single", "1"}};
// Having strad.root at all stops the expansion; "1" and "0" have the same effect on what is sent.
const std::map<std::string, std::string> kStradRoot{{"strad.root", "1"}};
const std::map<std::string, std::string> kStradCompanion{{"strad.root", "0"}};

// Unless a case says otherwise, a note has key 60, velocity 100, a length of 100 ticks and no
// channel, and its note-off repeats its velocity. A duration of -1 leaves a note open: it ends
// with the score, at 600 when the last note runs from 100 for 500 ticks, or at an "end" marker. A
// marker at 250 also cuts a note of fixed length 900.
const MergeCase kMergeCases[] = {
    {"TempoInPartZeroBeforeANoteInPartOneAtTheSameTick",
        [](Score& s) { s.add(1, note({.time = 0, .key = 60})).add(0, tempo(0, 250000)); }, 0,
        {"0 tempo 250000", "0 on c0 60 100", "100 off c0 60 100"}},
    {"EqualTimesGoToTheEarlierPart",
        [](Score& s) { s.add(2, note({.time = 0, .key = 64})).add(1, note({.time = 0, .key = 60})); }, 0,
        {"0 on c0 60 100", "0 on c0 64 100", "100 off c0 60 100", "100 off c0 64 100"}},
    {"NoteOffBeforeTheNextNoteOfTheSameKey",
        [](Score& s) { s.add(1, note({.time = 0, .key = 60})).add(1,
            note({.time = 100, .key = 60, .velocity = 90})); }, 0,
        {"0 on c0 60 100", "100 off c0 60 100", "100 on c0 60 90", "200 off c0 60 90"}},
    {"TempoChangeInTheMiddle",
        [](Score& s) { s.add(1, note({.time = 0, .duration = 200})).add(0, tempo(100, 1000000)); }, 0,
        {"0 on c0 60 100", "100 tempo 1000000", "200 off c0 60 100"}},
    {"ChannelMessagesTakeBothDataWords",
        [](Score& s) {
            // The controller is added before the program change, yet at their shared tick 0 the
            // program change is expected first. Program and channel aftertouch use one data word,
            // so their second value shows as 0.
            s.add(1, element(tn_type::Controller, 0, 7, 90)).add(1, element(tn_type::Program, 0, 5))
                .add(1, element(tn_type::PitchBend, 10, 0, 64)).add(1, element(tn_type::Aftertouch, 20, 60, 30))
                .add(1, element(tn_type::ChannelAT, 30, 40));
        },
        0, {"0 C0 c0 5 0", "0 B0 c0 7 90", "10 E0 c0 0 64", "20 A0 c0 60 30", "30 D0 c0 40 0"}},
    {"SeventhChordOnKey67", [](Score& s) { s.add(1, note({.key = 67, .extraData = {0, 11}})); }, 0,
        {"0 on c0 55 100", "0 on c0 59 100", "0 on c0 62 100", "0 on c0 65 100", "100 off c0 55 100",
            "100 off c0 59 100", "100 off c0 62 100", "100 off c0 65 100"}},
    {"MajorMinorDiminishedOnALowRootThatStays",
        [](Score& s) {
            // The fourth data word picks the chord: 9 gives root, +4, +7 (50, 54, 57), 10 gives
            // +3, +7 and 12 gives +3, +6, +9. Root 50 keeps its octave, whereas 67 with word 11 is
            // lowered by 12 and becomes 55, 59, 62, 65. At ticks 100 and 200 the old chord's
            // note-offs all precede the new note-ons, or the shared keys would be cut off.
            s.add(1, note({.time = 0, .key = 50, .extraData = {0, 9}}))
                .add(1, note({.time = 100, .key = 50, .extraData = {0, 10}}))
                .add(1, note({.time = 200, .key = 50, .extraData = {0, 12}}));
        },
        0,
        {"0 on c0 50 100", "0 on c0 54 100", "0 on c0 57 100", "100 off c0 50 100", "100 off c0 54 100",
            "100 off c0 57 100", "100 on c0 50 100", "100 on c0 53 100", "100 on c0 57 100", "200 off c0 50 100",
            "200 off c0 53 100", "200 off c0 57 100", "200 on c0 50 100", "200 on c0 53 100", "200 on c0 56 100",
            "200 on c0 59 100", "300 off c0 50 100", "300 off c0 53 100", "300 off c0 56 100", "300 off c0 59 100"}},
    {"AccordionSingleSendsTheKeyAlone",
        [](Score& s) { s.add(1, note({.key = 67, .extraData = {0, 11}, .attributes = kSingle})); }, 0,
        {"0 on c0 67 100", "100 off c0 67 100"}},
    {"StradellaNotesAreNotExpandedAgain",
        [](Score& s) {
            // Word 9 would otherwise turn each of these keys into a major chord; here 48 and 52
            // each give a single note.
            s.add(1, note({.key = 48, .extraData = {0, 9}, .attributes = kStradRoot}))
                .add(1, note({.key = 52, .extraData = {0, 9}, .attributes = kStradCompanion}));
        },
        0, {"0 on c0 48 100", "0 on c0 52 100", "100 off c0 48 100", "100 off c0 52 100"}},
    {"OtherChordKindsAndShortNotesSendTheKeyAsItIs",
        [](Score& s) {
            // Word 13 selects no chord, and the second note has only three data words, so there is
            // no fourth to read. Both keys go out unchanged, without the octave shift.
            s.add(1, note({.time = 0, .key = 67, .extraData = {0, 13}}))
                .add(2, note({.time = 0, .key = 72, .extraData = {0}}));
        },
        0, {"0 on c0 67 100", "0 on c0 72 100", "100 off c0 67 100", "100 off c0 72 100"}},
    {"KeySignatureNotesAreNeverSent",
        [](Score& s) {
            // Either value of the attribute keeps the note out of the stream, its note-off
            // included, so the first event is the plain note at 50.
            s.add(1, note({.time = 0, .key = 66, .attributes = {{"alterated", "#"}}}))
                .add(1, note({.time = 0, .key = 70, .attributes = {{"alterated", "b"}}}))
                .add(1, note({.time = 50, .key = 62}));
        },
        0, {"50 on c0 62 100", "150 off c0 62 100"}},
    {"SupersededAndNotationElementsAreNotSent",
        [](Score& s) {
            // An ordinary note apart from the added type bit, so the bit alone must keep both its
            // note-on and its note-off out.
            auto superseded = note({.time = 0, .key = 61});
            superseded->type |= tn_type::SupersededBit;
            s.add(1, std::move(superseded)).add(1, element(tn_type::Text, 0)).add(1, note({.time = 20, .key = 62}));
        },
        0, {"20 on c0 62 100", "120 off c0 62 100"}},
    {"ChannelFromTheElementElseThePartElseZero",
        [](Score& s) {
            // Key 60 has no channel and takes its part's 3, while key 61 keeps its own 5.
            s.add(1, note({.time = 0, .key = 60})).add(1, note({.time = 10, .key = 61, .channel = 5})).channel(1, 3);
            // A part channel of -1 means none is set, and 16 lies just past the last valid
            // channel, 15; both fall back to 0.
            s.add(2, note({.time = 20, .key = 62})).channel(2, -1);
            s.add(3, note({.time = 30, .key = 63})).channel(3, 16);
        },
        0,
        {"0 on c3 60 100", "10 on c5 61 100", "20 on c0 62 100", "30 on c0 63 100", "100 off c3 60 100",
            "110 off c5 61 100", "120 off c0 62 100", "130 off c0 63 100"}},
    {"StartInsideAHeldNoteSendsOnlyItsEnd",
        [](Score& s) { s.add(1, note({.time = 0, .key = 60, .duration = 400})).add(1,
            note({.time = 300, .key = 64})); },
        200, {"300 on c0 64 100", "400 off c0 60 100", "400 off c0 64 100"}},
    {"StartBeyondTheMusicSendsTempoAndProgramAtTheStart",
        [](Score& s) {
            // Tempo and program set before the start still govern what follows, so their values
            // are sent at tick 1000. The controller from tick 0 is not sent again.
            s.add(0, tempo(0, 400000)).add(1, element(tn_type::Program, 0, 20)).add(1,
                element(tn_type::Controller, 0, 7, 90));
            // This note ends at 100, long before the start, so not even its note-off appears.
            s.add(1, note({.time = 0, .key = 60}));
        },
        1000, {"1000 tempo 400000", "1000 C0 c0 20 0"}},
    {"AnOpenNoteSoundsToTheEndOfTheScore",
        [](Score& s) { s.add(1, note({.time = 0, .key = 60, .duration = -1})).add(2,
            note({.time = 100, .key = 64, .duration = 500})); },
        0, {"0 on c0 60 100", "100 on c0 64 100", "600 off c0 60 100", "600 off c0 64 100"}},
    {"AnEndMarkerCutsAnOpenNote",
        [](Score& s) { s.add(1, note({.time = 0, .key = 60, .duration = -1})).add(0, marker(250, "end")).add(2,
            note({.time = 0, .duration = 900})); },
        0, {"0 on c0 60 100", "0 on c0 60 100", "250 off c0 60 100", "250 off c0 60 100"}},
    // Values outside the wire's range go to the stream whole, never as their
    // low byte: the stream drops a key outside 0..127 and clamps a velocity.
    {"OutOfRangeValuesGoOutWhole",
        [](Score& s) {
            // Cut to a low byte, key 300 would become 44 and sound as a wrong but valid note.
            s.add(1, note({.time = 0, .key = 300, .velocity = 200}));
            // Word 9 asks for a major chord, but a key below 0 is not expanded: only -1 itself
            // goes out.
            s.add(2, note({.time = 10, .key = -1, .extraData = {0, 9}}));
        },
        0, {"0 on c0 300 200", "10 on c0 -1 100", "100 off c0 300 200", "110 off c0 -1 100"}},
    {"TemposAreClampedIntoTheirRange",
        [](Score& s) {
            // Data word 0 is the tempo's high byte: 300 * 65536 = 19660800 exceeds the 24-bit
            // maximum 16777215 and is cut to it, while 0 is raised to 1.
            s.add(0, element(tn_type::Tempo, 0, 0, 0)).add(0, element(tn_type::Tempo, 10, 300, 0));
            s.add(0, element(tn_type::Tempo, 20, -5, 0));
        },
        0, {"0 tempo 1", "10 tempo 16777215", "20 tempo 1"}},
};

// The case name becomes part of the test name, so it must be unique and made only of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Scores, MergeTest, ::testing::ValuesIn(kMergeCases),
    [](const ::testing::TestParamInfo<MergeCase>& info) { return std::string(info.param.name); });

TEST(BufferFillTest, RefillsWhileRoomForAChordIsLeftWithDeltasRunningOn)
{
    // Six single notes, then a four-note chord: the chord fits only while
    // four events are free, so the sizes show the rule.
    Score score;
    // Note-ons at 0, 10, ... 50; the long duration puts their note-offs at 1000 to 1050, after
    // every note-on of the score.
    for (int i = 0; i < 6; ++i)
        score.add(1, note({.time = i * 10, .key = 60 + i, .duration = 1000}));
    // Word 11 makes four events at tick 60 and four more at 1060.
    score.add(1, note({.time = 60, .key = 67, .duration = 1000, .extraData = {0, 11}}));
    score.add(2, note({.time = 70, .key = 80, .duration = 1000}));
    playback::PlaySequence sequence(playback::TakeSnapshot(*score));
    sequence.PrepareTracks(0);
    StreamBuffer buffer(playback::kStreamBufferEvents);

    std::vector<std::size_t> sizes;
    std::vector<std::uint32_t> deltas;
    while (playback::FillBuffer(sequence, buffer) == 0) {
        sizes.push_back(buffer.size());
        for (const StreamEvent& e : buffer.events())
            deltas.push_back(e.deltaTicks);
    }
    // Six note-ons and the chord fill all ten; then one note-on and six
    // note-offs leave three free, too few for the chord's four note-offs,
    // which open the last refill with the final note-off.
    EXPECT_EQ(sizes, (std::vector<std::size_t>{10, 7, 5}));
    // The 930 is the gap from the note-on at 70 to the first note-off at 1000. Zeros stand between
    // notes of one chord, and the 10 that opens the third refill (1050 to 1060) shows that deltas
    // continue across buffers.
    EXPECT_EQ(deltas, (std::vector<std::uint32_t>{0, 10, 10, 10, 10, 10, 10, 0, 0, 0, 10, 930, 10, 10, 10, 10, 10, 10,
                          0, 0, 0, 10}));
    // A call after the end reports -1 and also leaves the buffer empty, so no events of the last
    // refill can be queued twice.
    EXPECT_EQ(playback::FillBuffer(sequence, buffer), -1);
    EXPECT_TRUE(buffer.empty());
}

TEST(BufferFillTest, TheFirstDeltaCountsFromTheStart)
{
    Score score;
    score.add(1, note({.time = 100, .key = 60}));
    playback::PlaySequence sequence(playback::TakeSnapshot(*score));
    sequence.PrepareTracks(40);
    // Preparing sets lastTick to the start, which is what the first delta is measured from.
    EXPECT_EQ(sequence.lastTick, 40);
    StreamBuffer buffer(playback::kStreamBufferEvents);
    ASSERT_EQ(playback::FillBuffer(sequence, buffer), 0);
    // Stops here if the count is wrong, since the next check indexes the buffer.
    ASSERT_EQ(buffer.size(), 2u);
    EXPECT_EQ(buffer[0].deltaTicks, 60u); // counted from the start
    // lastTick has moved on to the last event placed in the buffer, the note-off at 100 + 100.
    EXPECT_EQ(sequence.lastTick, 200);
}

} // namespace
} // namespace playback_test
