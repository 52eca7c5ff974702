#include "playback/accordion_chord.h"

namespace playback {

namespace {

constexpr int kFirstChordKind = 9;
constexpr int kLastChordKind = 12;
constexpr int kHighestRoot = 59;
constexpr int kOctave = 12;

// Intervals above the root, by chord kind 9 to 12; -1 ends a triad.
constexpr std::array<std::array<int, 4>, 4> kIntervals{{
    {0, 4, 7, -1},  // major
    {0, 3, 7, -1},  // minor
    {0, 4, 7, 10},  // seventh
    {0, 3, 6, 9},   // diminished
}};

bool isChord(const PlayElement& note)
{
    const int key = note.data[0];
    const int kind = note.data[3];
    return note.ndata >= 4 && !note.stradRoot && !note.accordionSingle && key >= 0 && key <= 127
        && kind >= kFirstChordKind && kind <= kLastChordKind;
}

int rootOf(int key)
{
    if (key <= kHighestRoot)
        return key;
    const int lowest = kHighestRoot + 1 - kOctave;
    return lowest + (key - lowest) % kOctave;
}

} // namespace

ChordKeys KeysToSend(const PlayElement& note)
{
    ChordKeys result;
    if (!isChord(note)) {
        result.keys[0] = note.data[0];
        result.count = 1;
        return result;
    }
    const int root = rootOf(note.data[0]);
    for (const int interval : kIntervals[static_cast<std::size_t>(note.data[3] - kFirstChordKind)]) {
        if (interval >= 0)
            result.keys[result.count++] = root + interval;
    }
    return result;
}

} // namespace playback
