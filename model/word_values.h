// The named values that elements keep in their data words: note shapes and
// classes, line styles, beam flags and the keys of the global part's option
// elements. The words stay plain integers in memory and in files (a file may
// carry any value); these types name the values the program gives a meaning,
// and WordOf turns one back into the word it is stored as.
#pragma once

#include <concepts>
#include <cstdint>
#include <type_traits>

// A note's shape (data3), as the note tools and the note property page set it.
enum class NoteShape : std::int32_t {
    Normal = 0,
    Grace = 1,
    Ossia = 2,  // a small note
    Large = 3,
    StemLevel = 4,
    ContinuationDot = 5,
    AccordionRowFirst = 6,  // accordion row 0, the minor third bass
    AccordionRowLast = 12,  // accordion row 6, the dim7 chord
    // A held note, its length shown by dots where other notes of its part
    // start; the accordion tools use it as a chord placeholder too.
    Held = 13,
};

// A note's class (data2).
enum class NoteClass : std::int32_t {
    Normal = 0,
    Small = 1,  // a grace note in older files
    Bass = 3,   // the class the note tools give notes on guitar and accordion staffs
};

// A line element's style (data0).
enum class LineStyle : std::int32_t {
    Normal = 1,
    Dashed = 2,
    DoubleBelow = 3,  // a second line 100 page units below the first
    DoubleAbove = 4,  // a second line 100 page units above the first
    Bracket = 5,      // a horizontal line with tails at its ends, the keyboard bracket
};

// Flags of a beam element's data1.
enum class BeamFlag : std::int32_t {
    Once = 1,             // the grouping holds for one group only, not up to the next beam
    RemovedAutoBeam = 2,  // marks where an automatic beam was removed; draws no code
};

// The keys (data0) of the global part's option elements (TN:Option).
enum class OptionKey : std::int32_t {
    CoverSounding = 0,  // stem lines also cover the notes still sounding
    GroupDot = 1,       // a stem line extended to sounding notes stays solid
    LineGap = 2,        // which objects interrupt a staff line
    // Continuation ("sustain") dots at measure starts for notes sounding
    // across: 0 none, 1 at a staff break, 2 at every measure transition.
    SustainDots = 3,
    ColorizeVoices = 4,
    // The build's spacing unit in page units: a beat line goes between the
    // hands when they stand more than ten units apart. The settings dialog
    // shows it as the minimal beat-line length in staff lines.
    SpacingUnit = 5,
    // The grid sizes the staff header offers for a new staff.
    StaffGridFirst = 100,
    StaffGridLast = 104,
};

template <typename Value>
concept WordValue = std::same_as<Value, NoteShape> || std::same_as<Value, NoteClass>
    || std::same_as<Value, LineStyle> || std::same_as<Value, BeamFlag> || std::same_as<Value, OptionKey>;

// The data word that stores `value`.
template <WordValue Value>
constexpr std::int32_t WordOf(Value value)
{
    return static_cast<std::int32_t>(value);
}

// The option key `offset` places after `first` (the staff grids).
constexpr OptionKey OptionKeyAfter(OptionKey first, int offset)
{
    return static_cast<OptionKey>(WordOf(first) + offset);
}
