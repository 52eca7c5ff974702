// String ids of writing out chord symbols (resources/strings/chord_symbols.inc).
#pragma once

namespace str {

constexpr int ExpandChordsTitle = 45350;       // "Write out chords"
constexpr int ExpandChordsBassOctave = 45351;  // "Octave for bass part:"
constexpr int ExpandChordsChordOctave = 45352; // "Octave for chords:"
constexpr int ExpandChordsBadBass = 45353;
constexpr int ExpandChordsBadChord = 45354;
constexpr int ExpandedChords = 45356;          // "expanded chords", the name in the undo step

} // namespace str
