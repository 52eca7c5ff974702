// Inserting a note with its overlaps resolved: notes of its key that sound
// into it end where it begins, those it covers go, and open notes end. The
// notes concerned are found by binary search in time and through the part's
// note extent, so a note costs the same however long its part is.
#include "document/note_extent.h"
#include "document/tirvon_doc.h"

#include "model/element_views.h"
#include "platform/errors.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace {

constexpr AddMode kSameTimeTypeAndKey = AddMode::ReplaceSameTime | ReplaceTest::Data0;

bool isKey(const CMIDIevent& e, std::int32_t key)
{
    return e.type == tn_type::Note && AsNote(e).Key() == key;
}

using Notes = std::vector<const CMIDIevent*>;

// The notes in the part's order.
void sortByIndex(const CMIDItrack& part, Notes& notes)
{
    std::vector<std::pair<int, const CMIDIevent*>> indexed;
    indexed.reserve(notes.size());
    for (const CMIDIevent* note : notes)
        indexed.emplace_back(IndexInPart(part, *note), note);
    std::sort(indexed.begin(), indexed.end());
    for (std::size_t i = 0; i < notes.size(); ++i)
        notes[i] = indexed[i].second;
}

// Own notes of the key that start after `from` and before `to`, in order.
Notes notesStartingWithin(const CMIDItrack& part, std::int32_t from, std::int32_t to, std::int32_t key)
{
    Notes notes;
    const auto& elements = part.GetElements();
    const int end = FirstAtOrAfter(part, to);
    for (int i = FirstAtOrAfter(part, std::int64_t{from} + 1); i < end; ++i) {
        const CMIDIevent& e = *elements[static_cast<std::size_t>(i)];
        if (IsOwnNote(e) && isKey(e, key))
            notes.push_back(&e);
    }
    return notes;
}

// The first note of the key at exactly the tick, of any level; null for none.
const CMIDIevent* noteAt(const CMIDItrack& part, std::int32_t tick, std::int32_t key)
{
    const auto& elements = part.GetElements();
    for (auto it = elements.begin() + FirstAtOrAfter(part, tick); it != elements.end() && (*it)->time == tick; ++it) {
        if (isKey(**it, key))
            return it->get();
    }
    return nullptr;
}

} // namespace

int FirstAtOrAfter(const CMIDItrack& part, std::int64_t tick)
{
    const auto& elements = part.GetElements();
    const auto at = std::partition_point(
        elements.begin(), elements.end(), [tick](const std::unique_ptr<CMIDIevent>& e) { return e->time < tick; });
    return static_cast<int>(at - elements.begin());
}

int IndexInPart(const CMIDItrack& part, const CMIDIevent& element)
{
    const int index = part.IndexOf(element);
    if (index < 0)
        platform::throwInvalidArgument("IndexInPart: the element is not in the part");
    return index;
}

CTirvonDoc::SNoteExtent::SNoteExtent(const CMIDItrack& notesOf, std::int64_t limit)
    : part(notesOf)
{
    const auto& elements = part.GetElements();
    const auto end = elements.begin() + FirstAtOrAfter(part, limit);
    for (auto it = elements.begin(); it != end; ++it)
        Added(part, **it);
}

void CTirvonDoc::SNoteExtent::Added(const CMIDItrack& into, const CMIDIevent& element)
{
    if (&into != &part || !IsOwnNote(element))
        return;
    if (IsOpenNote(element))
        open.insert(&element);
    else
        longest = std::max<std::int64_t>(longest, element.duration);
}

void CTirvonDoc::SNoteExtent::Removed(const CMIDItrack& from, const CMIDIevent& element)
{
    if (&from == &part)
        open.erase(&element);
}

std::vector<const CMIDIevent*> CTirvonDoc::SNoteExtent::OpenBefore(std::int64_t tick) const
{
    Notes notes;
    for (const CMIDIevent* note : open) {
        if (note->time < tick)
            notes.push_back(note);
    }
    sortByIndex(part, notes);
    return notes;
}

std::vector<const CMIDIevent*> CTirvonDoc::SNoteExtent::SoundingInto(std::int32_t tick, std::int32_t key) const
{
    // Only open notes can start longer before the tick than the longest note.
    const std::int64_t earliest = std::int64_t{tick} - longest;
    Notes notes;
    for (const CMIDIevent* note : open) {
        if (note->time < earliest && isKey(*note, key))
            notes.push_back(note);
    }
    sortByIndex(part, notes);
    const auto& elements = part.GetElements();
    const int end = FirstAtOrAfter(part, tick);
    for (int i = FirstAtOrAfter(part, earliest); i < end; ++i) {
        const CMIDIevent& e = *elements[static_cast<std::size_t>(i)];
        if (IsOwnNote(e) && isKey(e, key) && (IsOpenNote(e) || EndOf(e) > tick))
            notes.push_back(&e);
    }
    return notes;
}

CTirvonDoc::CNoteExtentScope::CNoteExtentScope(CTirvonDoc& doc, const CMIDItrack& part, std::int64_t limit)
    : doc_(doc)
    , previous_(doc.noteExtent_)
{
    if (previous_ != nullptr && &previous_->part == &part)
        return;
    own_.emplace(part, limit);
    doc_.noteExtent_ = &*own_;
}

CTirvonDoc::CNoteExtentScope::~CNoteExtentScope()
{
    doc_.noteExtent_ = previous_;
}

int CTirvonDoc::InsertNote(int partIndex, std::unique_ptr<CMIDIevent> note)
{
    CMIDItrack* part = GetPart(partIndex);
    if (part == nullptr)
        return -1;
    if (!note || note->type != tn_type::Note)
        platform::throwInvalidArgument("CTirvonDoc::InsertNote: not a note");
    // The note searches compare full types, which the rescan of the global
    // part sets.
    if (partIndex == 0)
        SettleGlobalPart();
    note->time = std::max(note->time, 0);
    const std::int32_t start = note->time;
    const std::int32_t key = AsNote(*note).Key();
    const auto end = static_cast<std::int32_t>(
        std::min<std::int64_t>(EndOf(*note), std::numeric_limits<std::int32_t>::max()));
    // Only notes that start before the new one ends can change.
    const CNoteExtentScope scope(*this, *part, note->duration > 0 ? end : start);
    const SNoteExtent& extent = *noteExtent_;

    // A note of the same key at the same time: both stay.
    if (const CMIDIevent* twin = noteAt(*part, start, key)) {
        if (note->duration <= 0)
            note->duration = twin->duration;
        return InsertOwned(partIndex, std::move(note));
    }

    // Notes of the same key sounding into the new one end where it begins.
    for (const CMIDIevent* earlier : extent.SoundingInto(start, key))
        ReplaceByCopyEndingAt(partIndex, *earlier, start);

    if (note->duration > 0) {
        for (const CMIDIevent* covered : notesStartingWithin(*part, start, end, key))
            DeleteEvent(partIndex, IndexInPart(*part, *covered));
        for (const CMIDIevent* open : extent.OpenBefore(end))
            ReplaceByCopyEndingAt(partIndex, *open, end);
    } else {
        int nextIndex = -1;
        const CMIDIevent* next = part->FindNextNote(start, -1, nextIndex);
        note->duration = next == nullptr ? -1 : next->time - start;
        for (const CMIDIevent* open : extent.OpenBefore(start))
            ReplaceByCopyEndingAt(partIndex, *open, start);
    }
    RemoveMatchingEvents(partIndex, kSameTimeTypeAndKey, *note, true);
    return InsertOwned(partIndex, std::move(note));
}
