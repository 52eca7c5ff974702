// Chord symbols moved by fifths: the letter and accidentals of the root and
// of a slash bass, and the shift the Transpose command asks for.
#include "commands/chord_transpose.h"
#include "platform/errors.h"

#include <gtest/gtest.h>

namespace {

TEST(ChordTranspose, MovesTheRootAndTheBassAlongTheCircleOfFifths)
{
    struct Row {
        const char* text;
        int fifths;
        const char* expected;
    };
    for (const Row& row : {Row{"C", 1, "G"}, Row{"F#m", 2, "G#m"}, Row{"C", -1, "F"}, Row{"C", -5, "Db"},
             Row{"C/E", 1, "G/B"}, Row{"F#m7/C#", 2, "G#m7/D#"}, Row{"bb7", 1, "F7"}, Row{"Bb", -2, "Ab"},
             Row{"/G", 1, "/D"}, Row{"Cmaj7", 0, "Cmaj7"}, Row{"E", 12, "D##"}, Row{"Gsus/x", 1, "Dsus/x"},
             Row{"H7", 3, "H7"}, Row{"", 3, ""}, Row{"/", 1, "/"}, Row{"N.C.", 4, "N.C."}}) {
        EXPECT_EQ(TransposeChordSymbol(row.text, row.fifths), row.expected) << row.text << " by " << row.fifths;
    }
}

TEST(ChordTranspose, SemitonesBecomeFifthsUpForSharpsAndDownForFlats)
{
    struct Row {
        int semitones;
        bool flats;
        int fifths;
    };
    for (const Row& row : {Row{7, false, 49 % 12}, Row{7, true, 49 % 12 - 12}, Row{1, false, 7}, Row{1, true, -5},
             Row{-2, false, 10}, Row{0, false, 0}, Row{12, false, 0},
             // Whole octaves leave the names as they are, with flats too.
             Row{0, true, 0}, Row{-24, true, 0}}) {
        EXPECT_EQ(ChordFifthsForSemitones(row.semitones, row.flats), row.fifths)
            << row.semitones << (row.flats ? " flats" : " sharps");
    }
}

TEST(ChordTranspose, AShiftBeyondTwoOctavesOfFifthsIsAProgrammingError)
{
    EXPECT_THROW(TransposeChordSymbol("C", 25), platform::InvalidArgumentError);
    EXPECT_THROW(TransposeChordSymbol("C", -1000000), platform::InvalidArgumentError);
}

} // namespace
