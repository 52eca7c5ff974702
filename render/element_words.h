// The element data words the build reads that the model's named views give
// no meaning of their own: a rule over a word, or a word the views have no
// name for, read here and nowhere else.
#pragma once

#include "model/element.h"
#include "model/element_views.h"

#include <cstdint>
#include <string_view>

namespace tn_words {

// A note's voice; 0 for a note without a voice word.
inline std::int32_t NoteVoice(const CMIDIevent& n)
{
    return AsNote(n).HasVoice() ? AsNote(n).Voice() : 0;
}

// A slur drawn mirrored: bit 0 of its type word.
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
