// The element data words the build reads, one function per meaning, over
// the model's named views. The few words the views have no name for are read
// here and nowhere else.
#pragma once

#include "model/element.h"
#include "model/element_views.h"

#include <cstdint>
#include <string_view>

namespace tn_words {

// Notes.
inline std::int32_t NoteKey(const CMIDIevent& n)
{
    return AsNote(n).Key();
}
inline bool NoteIsSmall(const CMIDIevent& n)
{
    return AsNote(n).Class() == 1;
}
inline std::int32_t NoteShape(const CMIDIevent& n)
{
    return AsNote(n).Shape();
}
inline std::int32_t NoteVoice(const CMIDIevent& n)
{
    return AsNote(n).HasVoice() ? AsNote(n).Voice() : 0;
}
// The key of an accordion-row note on an accordion band.
inline std::int32_t NoteAccordionKey(const CMIDIevent& n)
{
    return AsNote(n).AccordionKey();
}

// Note shapes.
constexpr std::int32_t ShapeNormal = 0;
constexpr std::int32_t ShapeGrace = 1;
constexpr std::int32_t ShapeStemLevel = 4;
constexpr std::int32_t ShapeDot = 5;
constexpr std::int32_t ShapeAccordionFirst = 6;
constexpr std::int32_t ShapeAccordionLast = 12;
constexpr std::int32_t ShapeHeld = 13;

// Layout options: the option's number and its value.
inline std::int32_t OptionNumber(const CMIDIevent& e)
{
    return AsOption(e).Number();
}
inline std::int32_t OptionValue(const CMIDIevent& e)
{
    return AsOption(e).Value();
}

// Beams.
inline std::int32_t BeamSubdivision(const CMIDIevent& b)
{
    return AsBeam(b).Subdivision();
}
inline bool BeamAppliesOnce(const CMIDIevent& b)
{
    return (AsBeam(b).Flags() & 1) != 0;
}
inline bool BeamWithoutCode(const CMIDIevent& b)
{
    return (AsBeam(b).Flags() & 2) != 0;
}

// Stems.
inline std::int32_t StemBendAmount(const CMIDIevent& s)
{
    return AsStem(s).BendAmount();
}
inline std::int32_t StemLength(const CMIDIevent& s)
{
    return AsStem(s).Extension();
}
inline std::int32_t StemBendKind(const CMIDIevent& s)
{
    return AsStem(s).BendKind();
}

// Controllers: the controller number and its value.
inline std::int32_t ControllerNumber(const CMIDIevent& e)
{
    return AsController(e).Number();
}
inline std::int32_t ControllerValue(const CMIDIevent& e)
{
    return AsController(e).Value();
}

// Measure breaks, beat lines, text blocks, lines and slurs.
inline std::int32_t BreakKind(const CMIDIevent& e)
{
    return AsMeasureBreak(e).Kind();
}
inline std::int32_t BeatLineWidth(const CMIDIevent& e)
{
    return AsBeatline(e).Length();
}
inline std::int32_t BlockWidth(const CMIDIevent& e)
{
    return AsRichText(e).Width();
}
inline std::int32_t BlockHeight(const CMIDIevent& e)
{
    return AsRichText(e).Height();
}
inline std::int32_t LineStyle(const CMIDIevent& e)
{
    return AsLine(e).Style();
}
inline std::int32_t SlurMiddleOffset(const CMIDIevent& e)
{
    return AsSlur(e).Via();
}
inline bool SlurMirrored(const CMIDIevent& e)
{
    return (AsSlur(e).SlurType() & 1) != 0;
}

// Words without a named view.
inline std::int32_t UnnamedWord(const CMIDIevent& e, int i)
{
    return e.data[static_cast<std::size_t>(i)];
}
// A text's alignment at its placed point: 0 left, 1 right, 2 centred.
inline std::int32_t TextAlignment(const CMIDIevent& e)
{
    return UnnamedWord(e, 0);
}
// An ornament's direction across the page: not 0 rightwards.
inline std::int32_t OrnamentRightward(const CMIDIevent& e)
{
    return UnnamedWord(e, 0);
}
// The beat-group size the beat numbers of a time signature count in; 0
// chosen by the meter, negative none.
inline std::int32_t MeterGroupSize(const CMIDIevent& e)
{
    return UnnamedWord(e, 5);
}
// The vertical shift of a beam box's end at the element of a stem line (a
// stem's bend amount, a note's word 3).
inline std::int32_t BoxEndShift(const CMIDIevent& e)
{
    return UnnamedWord(e, 3);
}

// Markers: the texts that a marker draws as a bar line or a repeat sign;
// any other text names the place and is drawn as a text beside it.
inline bool IsBarLineMarkerText(std::string_view text)
{
    return text.empty() || text == "end" || text == "repeat" || text == "section" || text.starts_with("wide")
        || text.starts_with("repeat-");
}

} // namespace tn_words
