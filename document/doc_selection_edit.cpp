// Edits of what the selection covers: deleting it, changing the selected
// notes, trimming their lengths.
#include "document/note_extent.h"
#include "document/tirvon_doc.h"

#include "document/string_ids.h"
#include "model/element_views.h"
#include "platform/errors.h"

#include <algorithm>

namespace {

// Fields of ChangeSelectedNotes's mask.
constexpr int kKey = 0x01;
constexpr int kVelocity = 0x02;
constexpr int kChannel = 0x04;
constexpr int kDuration = 0x08;
constexpr int kShape = 0x10;
constexpr int kVoice = 0x20;
constexpr int kProfile = 0x40;
constexpr int kAlteration = 0x80;

// Flags of TrimSelection.
constexpr int kCutLastToGrid = 0x01;
constexpr int kCloseGaps = 0x08;
constexpr int kRemoveOverlaps = 0x10;

void copyMaskedFields(const CMIDIevent& model, int mask, CMIDIevent& note)
{
    const ConstNoteView from = AsNote(model);
    const NoteView to = AsNote(note);
    if ((mask & kKey) != 0)
        to.SetKey(from.Key());
    if ((mask & kVelocity) != 0)
        to.SetVelocity(from.Velocity());
    if ((mask & kChannel) != 0)
        note.channel = model.channel;
    if ((mask & kDuration) != 0)
        note.duration = model.duration;
    if ((mask & kShape) != 0)
        to.SetShape(from.Shape());
    if ((mask & kVoice) != 0)
        to.SetVoice(from.Voice());
    if ((mask & kProfile) != 0)
        note.profile = model.profile;
    if ((mask & kAlteration) != 0) {
        const auto alteration = model.attributes.find("alterated");
        // A missing attribute is copied too: the note loses its own.
        if (alteration == model.attributes.end())
            note.attributes.erase("alterated");
        else
            note.attributes["alterated"] = alteration->second;
    }
    if ((mask & (kShape | kVoice)) != 0) {
        // The data words stored must reach the last one in use.
        std::int8_t needed = 0;
        // Tested from the highest word down, so the first match is the largest need.
        if (to.Shape() > WordOf(NoteShape::ContinuationDot) || to.AccordionKey() != 0)
            needed = 6;
        else if (to.Voice() != 0)
            needed = 5;
        else if (to.Shape() != 0)
            needed = 4;
        // The count grows but never shrinks: a note with 4 words that gets a voice and a low shape
        // goes to 5, while one that has 6 keeps 6.
        note.ndata = std::max(note.ndata, needed);
    }
}

} // namespace

int CTirvonDoc::CountSelectedNotes(CMIDIevent** first)
{
    if (first != nullptr)
        *first = nullptr;
    int count = 0;
    // Counting starts at part 1, as the global part 0 is left out. The first note found is the
    // lowest in part order, then in element order.
    for (int p = 1; p < score_.GetPartCount(); ++p) {
        const CMIDItrack& part = *GetPart(p);
        for (int i = 0; i < part.GetSize(); ++i) {
            CMIDIevent* element = part.GetAt(i);
            if (!IsOwnNote(*element) || !selection_.IsElementSelected(p, part, i))
                continue;
            if (count++ == 0 && first != nullptr)
                *first = element;
        }
    }
    return count;
}

void CTirvonDoc::DeleteSelection()
{
    switch (selection_.GetMode()) {
    case tn_select::All:
        // Removing part 1 moves the later parts down, so the same index is removed until only part
        // 0 is left.
        while (score_.GetPartCount() > 1)
            RemoveTrack(1);
        break;
    case tn_select::Parts:
        // Going backwards, a removal shifts only parts already looked at. Part 0 stays even if its
        // flag is set.
        for (int p = score_.GetPartCount() - 1; p >= 1; --p) {
            if (GetPart(p)->selected != 0)
                RemoveTrack(p);
        }
        break;
    case tn_select::Elements: {
        int p = 0;
        int i = 0;
        // Deleting inside the walk relies on the document's edits calling KeepWalkOnDelete;
        // otherwise the element after each deleted one would be skipped.
        for (CMIDIevent* e = GetFirstSelected(p, i); e != nullptr; e = GetNextSelected(p, i))
            DeleteEvent(p, i);
        break;
    }
    case tn_select::Range:
        DeleteSelectedRange();
        break;
    default:
        break;
    }
    // What was selected is gone, so the mode is reset for all cases, also after a range whose
    // ticks now hold other music.
    selection_.SetMode(tn_select::None);
}

void CTirvonDoc::DeleteSelectedRange()
{
    const std::int32_t start = selection_.GetRangeStart();
    const std::int32_t end = selection_.GetRangeEnd();
    const std::int32_t span = end - start;
    // The time signature that governs the first measure, before the span goes.
    std::unique_ptr<CMIDIevent> timeSignature;
    if (const CMIDItrack* global = GetPart(0)) {
        for (const auto& e : global->GetElements()) {
            // The last time signature at time 0 wins. It is cloned because the deletion below may
            // take the original away.
            if (e->time == 0 && e->type == tn_type::TimeSig)
                timeSignature = CMIDIevent::Clone(*e);
        }
    }
    // Read before the deletion, which can change the measures the layout reports.
    const int firstMeasure = layout_->GetFirstMeasureLength();
    DeleteTimeInTrack(-1, start, span);
    // A span inside the first measure leaves it as a shorter lead-in; the
    // meter starts again where the next measure now begins.
    if (timeSignature && span > 0 && start >= 0 && end <= firstMeasure && span < firstMeasure) {
        // With a first measure of 1920 ticks and the range [0, 480), the span is 480 and the
        // signature goes to 1440, where the second measure now starts. A span of the whole measure
        // leaves no lead-in and is excluded above.
        timeSignature->time = firstMeasure - span;
        ReplaceSingletonEvent(0, AddMode::ReplaceSameTime, std::move(timeSignature));
    }
}

bool CTirvonDoc::ChangeSelectedNotes(const CMIDIevent& model, int mask)
{
    if (mask == 0 || score_.GetPartCount() < 2)
        return false;
    bool changed = false;
    for (int p = 1; p < score_.GetPartCount(); ++p) {
        const CMIDItrack& part = *GetPart(p);
        // The indexes are gathered before anything is replaced, because replacing moves elements.
        // The loop yields them in ascending order, which ChangePartNotes relies on.
        std::vector<int> picked;
        for (int i = 0; i < part.GetSize(); ++i) {
            if (IsOwnNote(*part.GetAt(i)) && selection_.IsElementSelected(p, part, i))
                picked.push_back(i);
        }
        if (picked.empty())
            continue;
        // The undo step opens at the first part that has a note to change, so a call that finds
        // none adds no step and returns false.
        if (!changed)
            BeginAction(str::ChangeStep);
        changed = true;
        ChangePartNotes(p, picked, model, mask);
    }
    return changed;
}

// Each note at `picked` (ascending) is deleted and its changed copy inserted.
void CTirvonDoc::ReplacePartNotesOneByOne(int partIndex, const std::vector<int>& picked, const CMIDIevent& model,
    int mask)
{
    // All copies are made while the indexes still hold; the deletions below shift them.
    std::vector<std::unique_ptr<CMIDIevent>> copies;
    copies.reserve(picked.size());
    for (const int index : picked) {
        auto copy = CMIDIevent::Clone(*GetPart(partIndex)->GetAt(index));
        copyMaskedFields(model, mask, *copy);
        copies.push_back(std::move(copy));
    }
    // From the back, so the smaller indexes stay valid: for 2 and 5, deleting 2 first would move
    // the other note to 4.
    for (auto it = picked.rbegin(); it != picked.rend(); ++it)
        DeleteEvent(partIndex, *it);
    // In Elements mode the flags are the selection, so they must be set on the copies. The other
    // modes go by the part's flag, the time or nothing.
    const bool selectCopies = selection_.GetMode() == tn_select::Elements;
    for (auto& copy : copies) {
        const int index = InsertEvent(partIndex, std::move(copy));
        if (selectCopies)
            Select(partIndex, index, false, true);
    }
}

// The notes at `picked` (ascending) are taken out and their changed copies
// put in at their ordered places, in one pass over the part: the same part
// as deleting each and inserting each copy, without a pass per note.
void CTirvonDoc::ChangePartNotes(int partIndex, const std::vector<int>& picked, const CMIDIevent& model, int mask)
{
    // A few notes are replaced one by one: recording the whole part would
    // cost more than moving the rest of it a few times.
    constexpr std::size_t kFewNotes = 32;
    // With 32 notes the part is still edited note by note; from 33 on it is done in one pass.
    if (picked.size() <= kFewNotes) {
        ReplacePartNotesOneByOne(partIndex, picked, model, mask);
        return;
    }
    // Header and content are recorded before the part is touched, so that the step holds the old
    // state.
    RecordTrackHeader(partIndex);
    RecordTrack(partIndex);
    CMIDItrack& part = *GetPart(partIndex);
    CMIDItrack::Elements copies;
    copies.reserve(picked.size());
    for (const int index : picked) {
        CMIDIevent& note = *part.GetAt(index);
        NoteElementChanged(part, note);
        auto copy = CMIDIevent::Clone(note);
        copyMaskedFields(model, mask, *copy);
        // A negative time is raised to 0, the start of the score.
        copy->time = std::max(copy->time, 0);
        copy->level = 0;
        copies.push_back(std::move(copy));
    }
    // The originals leave before a copy goes in, since the picked indexes describe the part as it
    // was.
    part.DetachAll(picked);
    std::vector<CMIDIevent*> inserted;
    inserted.reserve(copies.size());
    // The pointers are taken before the copies are moved into the part, after which the local list
    // no longer gives access to them. Each one is paired below with the index at the same
    // position.
    for (const auto& copy : copies)
        inserted.push_back(copy.get());
    const std::vector<int> indexes = part.InsertAllOrdered(std::move(copies));
    const bool selectCopies = selection_.GetMode() == tn_select::Elements;
    for (std::size_t i = 0; i < inserted.size(); ++i) {
        NormalizeInserted(partIndex, part, *inserted[i], indexes[i]);
        if (selectCopies) {
            // The part's flag goes with the element's, as in CDocSelection::Select, because the
            // walk enters flagged parts only.
            part.selected = 1;
            inserted[i]->selected = 1;
        }
    }
}

void CTirvonDoc::TrimSelection(int unit, int flags)
{
    // The unit divides the end time below, so zero must not get through. The check comes before
    // the undo step is opened.
    if (unit <= 0)
        platform::throwInvalidArgument("CTirvonDoc::TrimSelection: the unit must be positive");
    BeginAction(str::TrimSelectionStep);
    int p = 0;
    int i = 0;
    for (CMIDIevent* note = GetFirstSelected(p, i); note != nullptr; note = GetNextSelected(p, i)) {
        if (note->type != tn_type::Note || note->duration <= 0)
            continue;
        RecordTrack(p);
        int nextIndex = -1;
        const CMIDIevent* next = GetPart(p)->FindNextNote(note->time, -1, nextIndex);
        // Added in 64 bits, as time plus duration can exceed 32 bits.
        const std::int64_t end = static_cast<std::int64_t>(note->time) + note->duration;
        if (next != nullptr) {
            // Positive for a gap, negative for an overlap. With unit 120 and the next note at 480,
            // a note from 0 lasting 460 or 500 gets the length 480 if the matching flag is set; a
            // difference of 120 or more is left alone.
            const std::int64_t gap = next->time - end;
            const bool closeGap = (flags & kCloseGaps) != 0 && gap > 0 && gap < unit;
            const bool removeOverlap = (flags & kRemoveOverlaps) != 0 && gap < 0 && -gap < unit;
            if (closeGap || removeOverlap)
                note->duration = next->time - note->time;
        } else if ((flags & kCutLastToGrid) != 0) {
            // The end moves back to a multiple of the unit: with unit 120, a note at 480 lasting
            // 500 ends at 980, loses 20 and ends at 960.
            note->duration -= static_cast<std::int32_t>(end % unit);
        }
        // A cut can use up the whole note: at 490 with length 20 and unit 120 it would leave -10,
        // so the note gets one unit instead.
        if (note->duration <= 0)
            note->duration = unit;
    }
}
