// Moving a chord symbol (a text such as "F#m7/C#") by fifths: the root and
// a slash bass take the letter and accidentals that the circle of fifths
// gives, the rest of the text stays.
#pragma once

#include <string>
#include <string_view>

// The text with its root, and a bass after "/", moved `fifths` fifths up
// (negative: down): "C" by 1 gives "G", by -5 "Db"; "C/E" by 1 "G/B". A
// leading "/" marks a bass alone. A text that does not begin with a note
// letter (after that "/") comes back unchanged. `fifths` lies within
// -24..24 (else platform::InvalidArgumentError).
std::string TransposeChordSymbol(std::string_view text, int fifths);

// The shift in fifths that moves a chord by `semitones`: 7 x semitones
// brought into 0..11, less 12 when the chords are to be written with flats
// (a shift of 0, whole octaves, stays 0).
int ChordFifthsForSemitones(int semitones, bool flats);
