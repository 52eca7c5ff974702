// Named reads of the element data words the build uses, one per meaning, so
// that no builder reads a word by its position.
#pragma once

#include "model/element.h"

#include <cstdint>

namespace tn_words {

inline std::int32_t Word(const CMIDIevent& e, int i) { return e.data[static_cast<std::size_t>(i)]; }

// Notes.
inline std::int32_t NoteKey(const CMIDIevent& n) { return Word(n, 0); }
inline bool NoteIsSmall(const CMIDIevent& n) { return Word(n, 2) == 1; }
inline std::int32_t NoteShape(const CMIDIevent& n) { return Word(n, 3); }
inline std::int32_t NoteVoice(const CMIDIevent& n) { return n.ndata > 4 ? Word(n, 4) : 0; }
// The key of an accordion-row note on an accordion band.
inline std::int32_t NoteAccordionKey(const CMIDIevent& n) { return Word(n, 5); }

// Note shapes.
constexpr std::int32_t ShapeNormal = 0;
constexpr std::int32_t ShapeGrace = 1;
constexpr std::int32_t ShapeStemLevel = 4;
constexpr std::int32_t ShapeDot = 5;
constexpr std::int32_t ShapeAccordionFirst = 6;
constexpr std::int32_t ShapeAccordionLast = 12;
constexpr std::int32_t ShapeHeld = 13;

// Layout options.
inline std::int32_t OptionNumber(const CMIDIevent& e) { return Word(e, 0); }
inline std::int32_t OptionValue(const CMIDIevent& e) { return Word(e, 1); }

// Beams.
inline std::int32_t BeamSubdivision(const CMIDIevent& b) { return Word(b, 0); }
inline bool BeamAppliesOnce(const CMIDIevent& b) { return (Word(b, 1) & 1) != 0; }
inline bool BeamWithoutCode(const CMIDIevent& b) { return (Word(b, 1) & 2) != 0; }

// Stems.
inline std::int32_t StemBendAmount(const CMIDIevent& s) { return Word(s, 3); }
inline std::int32_t StemLength(const CMIDIevent& s) { return Word(s, 4); }
inline std::int32_t StemBendKind(const CMIDIevent& s) { return Word(s, 5); }

// Controllers: the controller number and its value.
inline std::int32_t ControllerNumber(const CMIDIevent& e) { return Word(e, 0); }
inline std::int32_t ControllerValue(const CMIDIevent& e) { return Word(e, 1); }

// Measure breaks, beat lines, text blocks, texts, ornaments, lines, slurs,
// time signatures.
inline std::int32_t BreakKind(const CMIDIevent& e) { return Word(e, 0); }
inline std::int32_t BeatLineWidth(const CMIDIevent& e) { return Word(e, 0); }
inline std::int32_t BlockWidth(const CMIDIevent& e) { return Word(e, 0); }
inline std::int32_t BlockHeight(const CMIDIevent& e) { return Word(e, 1); }
inline std::int32_t TextAlignment(const CMIDIevent& e) { return Word(e, 0); }
inline std::int32_t OrnamentRightward(const CMIDIevent& e) { return Word(e, 0); }
inline std::int32_t LineStyle(const CMIDIevent& e) { return Word(e, 0); }
inline std::int32_t SlurMiddleOffset(const CMIDIevent& e) { return Word(e, 0); }
inline bool SlurMirrored(const CMIDIevent& e) { return (Word(e, 5) & 1) != 0; }
inline std::int32_t MeterGroupSize(const CMIDIevent& e) { return Word(e, 5); }
// The vertical shift of a stem line's end at a chord (beam boxes).
inline std::int32_t BoxEndShift(const CMIDIevent& e) { return Word(e, 3); }

} // namespace tn_words
