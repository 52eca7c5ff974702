/*
 * Turns one note element into the keys to send. isChord decides whether it stands for a chord; if
 * so, rootOf folds its key into the bass range and the chord row picks the intervals added to that
 * root.
 */
#include "playback/accordion_chord.h"

namespace playback {

namespace {

constexpr int kFirstChordRow = 3; // rows 3 to 6 play chords
constexpr int kHighestRoot = 59;
constexpr int kOctave = 12;

// Intervals above the root, by chord row 3 to 6; -1 ends a triad.
constexpr std::array<std::array<int, 4>, 4> kIntervals{{
    {0, 4, 7, -1},  // major
    {0, 3, 7, -1},  // minor
    {0, 4, 7, 10},  // seventh
    {0, 3, 6, 9},   // diminished
}};

bool isChord(const PlayElement& note)
{
    const PlayNoteView words(note);
    const int key = words.Key();
    return words.HasShape() && !note.stradRoot && !note.accordionSingle && key >= 0 && key <= 127
        && words.IsAccordionRow() && words.AccordionRow() >= kFirstChordRow;
}

int rootOf(int key)
{
    if (key <= kHighestRoot)
        return key;
    const int lowest = kHighestRoot + 1 - kOctave;
    // Key 67 gives 48 + 19 % 12 = 55, the same note an octave lower.
    return lowest + (key - lowest) % kOctave;
}

} // namespace

ChordKeys KeysToSend(const PlayElement& note)
{
    ChordKeys result;
    const PlayNoteView words(note);
    if (!isChord(note)) {
        result.keys[0] = words.Key();
        result.count = 1;
        return result;
    }
    const int root = rootOf(words.Key());
    // The row must lie in 3 to 6 to index the table. With a root of at most 59, the highest key is
    // 69.
    for (const int interval : kIntervals[static_cast<std::size_t>(words.AccordionRow() - kFirstChordRow)]) {
        if (interval >= 0)
            result.keys[result.count++] = root + interval;
    }
    return result;
}

} // namespace playback
