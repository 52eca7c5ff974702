// The score's queries: its length and where an element stops sounding.
#include "model/midi_file.h"

#include "midi_file_test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace smf_test;

constexpr std::uint16_t kMarker = 0x06;

// The length is a maximum, not a sum: the parts end at 480 and at 960 + 480 = 1440, so 1440 wins.
// An index below zero or past the last part gives null.
TEST(MidiFileScore, LengthIsTheLatestPartEnd)
{
    CMIDIfile score;
    EXPECT_EQ(score.GetLength(), 0);
    addPart(score, elements(note(0, 60, 100, 480)));
    addPart(score, elements(note(960, 62, 100, 480)));
    EXPECT_EQ(score.GetLength(), 1440);
    EXPECT_EQ(score.GetPart(1), score.parts[1].get());
    EXPECT_EQ(score.GetPart(2), nullptr);
    EXPECT_EQ(score.GetPart(-1), nullptr);
}

TEST(MidiFileScore, ElementEndIsCutByAnEndMarkerAfterIt)
{
    CMIDIfile score;
    addPart(score, elements(note(0, 60, 100, 960), note(480, 62, 100, 0), note(600, 64, 100, -1)));
    // The markers sit in another part than the notes, so the search spans the score. A marker at
    // an element's own time does not cut it, and the text must match in case: the note at 480
    // passes the marker at 480 and the "End" at 700 and stops at 2000.
    addPart(score, elements(element(kMarker, 0, {}, "end"), element(kMarker, 480, {}, "end"),
                           element(kMarker, 700, {}, "End"), element(kMarker, 2000, {}, "end")));
    CMIDItrack& music = *score.parts[0];
    EXPECT_EQ(score.GetElementEnd(nullptr), 0);
    EXPECT_EQ(score.GetElementEnd(music.GetAt(0)), 480);
    // Without a length an element sounds to the score's end, or the next "end".
    EXPECT_EQ(score.GetElementEnd(music.GetAt(1)), 2000);
    EXPECT_EQ(score.GetElementEnd(music.GetAt(2)), 2000);
    EXPECT_TRUE(score.HasEndMarkerAt(480));
    EXPECT_FALSE(score.HasEndMarkerAt(700));
    EXPECT_FALSE(score.HasEndMarkerAt(481));
}

} // namespace
