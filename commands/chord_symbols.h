// Chord symbols: text elements with the profile "CHORD" whose text names a
// chord (F#m7, C/E, /G). Their grammar, octave texts, transposition by
// fifths, and the chord names of accordion (Stradella) bass buttons.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CMIDIevent;
class CTirvonDoc;

namespace commands {

inline constexpr std::string_view kChordProfile = "CHORD";

// A text element with the chord profile.
bool IsChordSymbol(const CMIDIevent& e);

struct SChordSymbol {
    int root = 0;               // pitch class 0..11
    int bass = 0;               // the root unless a slash bass is given
    std::vector<int> intervals; // ascending semitones above the root, 0 first
    bool bassOnly = false;      // "/G": only a bass is meant
};

// None for a text that names no chord.
std::optional<SChordSymbol> ParseChordSymbol(std::string_view text);

// A note number 0..116 written as digits (48) or as a letter, an optional
// accidental ("#"/"+" up, "b" down) and an octave (C1 = 36, G#7 = 116).
// A "-" after a natural letter followed by digits is the octave's sign, so
// C-2 is note 0, the lowest the program offers.
std::optional<int> ParseOctaveText(std::string_view text);
// "C1", "G#7": the sharp name of the pitch class and the octave.
std::string FormatOctaveText(int note);

// The symbol moved `fifths` fifths up (down when negative), its slash bass
// too: C by 1 gives G, C by -5 gives Db, C/E by 1 gives G/B.
std::string TransposeChordSymbol(std::string_view text, int fifths);

// The shift in fifths for a transposition by `semitones`: (7 x semitones)
// mod 12 in 0..11, minus 12 with flats.
int ChordShiftInFifths(int semitones, bool flats);

// The symbol transposed by `semitones`, spelled in the direction asked for
// unless the other spelling needs fewer accidentals ("C" by 12 semitones
// with flats stays "C", never "Dbb"); 0 semitones changes nothing.
std::string TransposeChordSymbolBySemitones(std::string_view text, int semitones, bool flats);

// The chord name of an accordion bass button note in part `part` ("C",
// "Dm", "/G=", "A7"); none when the note is no such button's root.
std::optional<std::string> StradellaChordName(CTirvonDoc& doc, int part, const CMIDIevent& note);

// Writes a chord symbol for every accordion bass button note that has none
// at its tick in its part, as one undo step; the number written.
int MakeStradellaChordTexts(CTirvonDoc& doc);

} // namespace commands
