// What the note edits need to find the own notes of a part that sound at a
// tick without looking at every element: the longest note with a length and
// the notes without an end. Private to the document.
#pragma once

#include "document/tirvon_doc.h"
#include "model/element_types.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <unordered_set>
#include <vector>

// A note of the document's own, not of a template.
inline bool IsOwnNote(const CMIDIevent& e)
{
    return e.type == tn_type::Note && e.level <= 0;
}

// A note without an end: its duration is 0 or less.
inline bool IsOpenNote(const CMIDIevent& e)
{
    return e.duration <= 0;
}

// The tick where the element ends, beyond the int32 range when it would be.
inline std::int64_t EndOf(const CMIDIevent& e)
{
    return static_cast<std::int64_t>(e.time) + e.duration;
}

// The index of the first element at or after `tick`; the part's elements
// stand in time order.
int FirstAtOrAfter(const CMIDItrack& part, std::int64_t tick);
// The index of `element` in the part; platform::InvalidArgumentError when it
// is not there.
int IndexInPart(const CMIDItrack& part, const CMIDIevent& element);

struct CTirvonDoc::SNoteExtent {
    // The extent of the notes that start before `limit`; queries must stay
    // below it.
    SNoteExtent(const CMIDItrack& part, std::int64_t limit);

    // Keep the extent in step with an element inserted into or removed from
    // a part; elements of other parts are not looked at.
    void Added(const CMIDItrack& into, const CMIDIevent& element);
    void Removed(const CMIDItrack& from, const CMIDIevent& element);

    // Own open notes that start before the tick, in the part's order.
    std::vector<const CMIDIevent*> OpenBefore(std::int64_t tick) const;
    // Own notes of the key that start before the tick and sound past it (or
    // are open), in the part's order.
    std::vector<const CMIDIevent*> SoundingInto(std::int32_t tick, std::int32_t key) const;

    const CMIDItrack& part;
    // No own note with a length lasts longer (it may once have: removals
    // leave it as it was).
    std::int64_t longest = 0;
    // The own notes of the part whose duration is 0 or less.
    std::unordered_set<const CMIDIevent*> open;
};

// Makes the extent of a part's notes before `limit` known to the note edits
// while it lives, unless an enclosing scope already keeps one for that part.
class CTirvonDoc::CNoteExtentScope {
public:
    CNoteExtentScope(CTirvonDoc& doc, const CMIDItrack& part,
        std::int64_t limit = std::numeric_limits<std::int64_t>::max());
    ~CNoteExtentScope();
    CNoteExtentScope(const CNoteExtentScope&) = delete;
    CNoteExtentScope& operator=(const CNoteExtentScope&) = delete;

private:
    CTirvonDoc& doc_;
    SNoteExtent* previous_;
    std::optional<SNoteExtent> own_;
};
