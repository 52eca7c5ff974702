// Inserting, deleting and replacing elements, with the undo atoms that take
// each change back.
#include "document/doc_normalize_rules.h"
#include "document/note_extent.h"
#include "document/string_ids.h"
#include "document/template_text.h"
#include "document/tirvon_doc.h"

#include "model/attribute_keys.h"
#include "model/element_views.h"
#include "platform/errors.h"

#include <algorithm>
#include <functional>

namespace {

// The first element of the part for which `matches` holds, or -1.
int findFirst(const CMIDItrack& part, const std::function<bool(const CMIDIevent&)>& matches)
{
    const auto& elements = part.GetElements();
    const auto it = std::find_if(elements.begin(), elements.end(), [&](const auto& e) { return matches(*e); });
    return it == elements.end() ? -1 : static_cast<int>(it - elements.begin());
}

// Whether an element that sorts by its full type against `element` (one of
// the same type rank) stands at the element's tick.
bool holdsRankAt(const CMIDItrack& part, const CMIDIevent& element)
{
    // Type codes can differ while their rank is the same, so ranks are compared; the walk stops at
    // the first element of another time, which relies on the part being sorted by time.
    const int rank = CMIDItrack::TypeRank(element.type);
    const auto& elements = part.GetElements();
    for (auto it = elements.begin() + FirstAtOrAfter(part, element.time);
         it != elements.end() && (*it)->time == element.time; ++it) {
        if (CMIDItrack::TypeRank((*it)->type) == rank)
            return true;
    }
    return false;
}

// Translates an AddMode into the flags that CMIDItrack::Find tests: the extra tests carry over and
// the base adds a type or time-and-type test, so ReplaceSameType with Data0 needs both to match.
// Another base adds no test of its own.
int matchFlags(AddMode mode)
{
    int flags = AddModeTests(mode);
    switch (AddModeBase(mode)) {
    case AddMode::ReplaceSameTime: flags |= tn_match::SameTimeAndType; break;
    case AddMode::ReplaceSameType: flags |= tn_match::Type; break;
    default: break;
    }
    return flags;
}

} // namespace

int CTirvonDoc::InsertEvent(int partIndex, std::unique_ptr<CMIDIevent> element)
{
    PartOrThrow(partIndex);
    if (!element)
        platform::throwInvalidArgument("CTirvonDoc::InsertEvent: no element");
    return InsertOwned(partIndex, std::move(element));
}

// Shared end of inserting and replacing. The index is settled first, because the undo atom, the
// selection walk and the insertion must all use the same one.
int CTirvonDoc::InsertOwned(int partIndex, std::unique_ptr<CMIDIevent> element)
{
    CMIDItrack& part = PartOrThrow(partIndex);
    element->time = std::max(element->time, 0);
    if (IsTemplateText(partIndex, element.get()))
        element->attributes[tn_attr::TemplateText.key] = "1";
    element->level = 0;
    // Where the element stands among elements of its time and rank depends
    // on which of them the rescan marks superseded.
    if (partIndex == 0 && globalPending_ != GlobalPending::None && holdsRankAt(part, *element))
        SettleGlobalPart();
    const int index = part.Find(tn_match::OrderedIndex, *element);
    // The end tick is stored before InsertAt, which can extend the part, so that undoing can
    // restore the shorter end. AddAtom may return null, and then nothing is stored.
    if (CDocAtomAction* atom = AddAtom(tn_atom::ElementInserted, partIndex, index))
        atom->savedPart.end = part.end;
    selection_.KeepWalkOnInsert(partIndex, index);
    // The reference is taken before the pointer is moved away; the element itself stays at its
    // address, now owned by the part.
    CMIDIevent& inserted = *element;
    part.InsertAt(index, std::move(element));
    if (noteExtent_ != nullptr)
        noteExtent_->Added(part, inserted);
    NormalizeInserted(partIndex, part, inserted, index);
    return index;
}

// Picks the cheapest normalisation that is still correct: part 0 goes through the deferral logic,
// an element whose effect stays within itself is normalised alone, and otherwise the whole part
// is.
void CTirvonDoc::NormalizeInserted(int partIndex, CMIDItrack& part, CMIDIevent& element, int elementIndex)
{
    if (partIndex == 0) {
        GlobalPartChanged(GlobalPending::Normalize);
        return;
    }
    // A part whose elements set what the document holds is normalised whole
    // at the end of the edits that run as one, which read none of it.
    const bool documentEffects = partsWithDocumentEffects_.contains(&part);
    if (NormalizeRules::StaysWithin(element.type) && !partsToNormalize_.contains(&part)
        && (!documentEffects || globalDeferrals_ > 0)) {
        NormalizeEvent(element, partIndex, elementIndex);
        if (globalPending_ != GlobalPending::None || documentEffects) {
            // SettleGlobalPart later normalises these parts in list order, so a part edited again
            // moves to the back: edits to A, B, A leave B, A.
            std::erase(editedWhilePending_, &part);
            editedWhilePending_.push_back(&part);
        }
        return;
    }
    NormalizeTrack(partIndex);
}

// Deleting an element whose effect reaches beyond itself leaves that effect on others. The part is
// only marked here; its next insertion then takes the whole-part path in NormalizeInserted.
void CTirvonDoc::NoteElementChanged(const CMIDItrack& part, const CMIDIevent& element)
{
    if (!NormalizeRules::StaysWithin(element.type))
        partsToNormalize_.insert(&part);
}

// Returns false, with nothing changed, for a negative index, a template element or a protected
// template text; an index past the end throws. `replacing` lifts the protection of template texts,
// but not that of elements with a level above 0.
bool CTirvonDoc::DeleteEvent(int partIndex, int elementIndex, bool replacing)
{
    if (elementIndex < 0)
        return false;
    CMIDItrack& part = PartOrThrow(partIndex);
    const CMIDIevent* element = part.GetAt(elementIndex);
    if (element == nullptr)
        platform::throwInvalidArgument("CTirvonDoc::DeleteEvent: element index out of range");
    if (element->level > 0)
        return false;
    if (!replacing && !IsInTemplateFile() && IsTemplateText(partIndex, element))
        return false;
    CDocAtomAction* atom = AddAtom(tn_atom::ElementRemoved, partIndex, elementIndex);
    if (noteExtent_ != nullptr)
        noteExtent_->Removed(part, *element);
    NoteElementChanged(part, *element);
    std::unique_ptr<CMIDIevent> removed = part.DetachAt(elementIndex);
    // With an atom, the removed element lives on in the undo step; without one it is destroyed on
    // return, so pointers to it must not be used afterwards.
    if (atom != nullptr) {
        atom->ownedElement = std::move(removed);
        atom->savedPart.end = part.end;
    }
    selection_.KeepWalkOnDelete(partIndex, elementIndex);
    // A removed element may have been overriding a template element, so part 0 needs the full
    // rescan to judge that again, not just normalising.
    if (partIndex == 0)
        GlobalPartChanged(GlobalPending::Rescan);
    return true;
}

// A negative index makes this a plain insertion and a null element a plain deletion. The result is
// the new element's index, which may differ from the old one if its time or type sorts elsewhere.
int CTirvonDoc::ReplaceEvent(int partIndex, int elementIndex, std::unique_ptr<CMIDIevent> element)
{
    CMIDItrack& part = PartOrThrow(partIndex);
    if (elementIndex >= part.GetSize())
        platform::throwInvalidArgument("CTirvonDoc::ReplaceEvent: element index out of range");
    if (elementIndex >= 0 && element) {
        const CMIDIevent& old = *part.GetAt(elementIndex);
        const std::string templateText = GetEventTemplateText(old);
        // A template element survives the DeleteEvent below, so the replacement carries the text
        // it stands in for; the rescan uses that to supersede the template's element. This must be
        // read before the deletion, which may free `old`.
        if (old.level > 0 && !templateText.empty()) {
            element->attributes["template.text.original"] = templateText;
            // A replacement cloned from an earlier edit could still hold an outdated profile,
            // hence the erase.
            if (old.profile.empty())
                element->attributes.erase("template.text.original.profile");
            else
                element->attributes["template.text.original.profile"] = old.profile;
        }
        if (IsTemplateText(partIndex, &old))
            element->attributes[tn_attr::TemplateText.key] = "1";
    }
    if (elementIndex >= 0)
        DeleteEvent(partIndex, elementIndex, element != nullptr);
    if (element)
        return InsertOwned(partIndex, std::move(element));
    return elementIndex;
}

// Also writes to `probe`: when a template text is replaced, the probe takes over its mark, which
// matters when the probe is the element about to be inserted.
void CTirvonDoc::RemoveMatchingEvents(int partIndex, AddMode mode, CMIDIevent& probe, bool replacing)
{
    CMIDItrack& part = PartOrThrow(partIndex);
    // Superseded template elements match no type.
    if (partIndex == 0)
        SettleGlobalPart();
    const int flags = matchFlags(mode);
    for (int after = -1;;) {
        const int found = part.Find(flags, probe, after);
        if (found < 0)
            return;
        if (replacing && IsTemplateText(partIndex, part.GetAt(found)))
            probe.attributes[tn_attr::TemplateText.key] = "1";
        // After deleting index 4 the search resumes after 3, so the element that slid into 4 is
        // examined; if the deletion is refused, it resumes after 4 and cannot loop on the same
        // element.
        after = DeleteEvent(partIndex, found, replacing) ? found - 1 : found;
    }
}

int CTirvonDoc::ReplaceSingletonEvent(int partIndex, AddMode mode, std::unique_ptr<CMIDIevent> element)
{
    PartOrThrow(partIndex);
    if (!element)
        platform::throwInvalidArgument("CTirvonDoc::ReplaceSingletonEvent: no element");
    // It is inserted as the document's own, so it replaces the document's
    // own elements, not those of the template.
    element->level = 0;
    // The new element is not in the part yet, so it cannot match itself.
    RemoveMatchingEvents(partIndex, mode, *element, true);
    return InsertOwned(partIndex, std::move(element));
}

void CTirvonDoc::ReplaceByCopyEndingAt(int partIndex, int elementIndex, std::int32_t end)
{
    std::unique_ptr<CMIDIevent> copy = CMIDIevent::Clone(*PartOrThrow(partIndex).GetAt(elementIndex));
    // `end` has to lie after the start for a positive length: a note at 480 ending at 960 gets
    // duration 480. Working on a copy lets the undo atoms keep the old element intact.
    copy->duration = end - copy->time;
    ReplaceEvent(partIndex, elementIndex, std::move(copy));
}

void CTirvonDoc::ReplaceByCopyEndingAt(int partIndex, const CMIDIevent& element, std::int32_t end)
{
    ReplaceByCopyEndingAt(partIndex, IndexInPart(PartOrThrow(partIndex), element), end);
}

// Open notes that start before the tick are cut in either case, closed ones that sound past it
// only with `allNotes`. With tick 960, a note at 480 lasting 960 is shortened to 480. Returns -1
// for a missing part.
int CTirvonDoc::CutNotesAt(int partIndex, int tick, bool allNotes)
{
    CMIDItrack* part = GetPart(partIndex);
    if (part == nullptr)
        return -1;
    // Each note that is cut ends at the tick and no longer matches.
    const auto mustEnd = [tick, allNotes](const CMIDIevent& e) {
        return IsOwnNote(e) && e.time < tick && (IsOpenNote(e) || (allNotes && EndOf(e) > tick));
    };
    // The search restarts from the front because each replacement can shift the indexes.
    for (int i = findFirst(*part, mustEnd); i >= 0; i = findFirst(*part, mustEnd))
        ReplaceByCopyEndingAt(partIndex, i, tick);
    return part->LowerBound(tick);
}

bool CTirvonDoc::HideVoiceConnection(int partIndex, int elementIndex)
{
    CMIDIevent* note = GetEvent(partIndex, elementIndex);
    if (note == nullptr || note->type != tn_type::Note)
        return false;
    std::unique_ptr<CMIDIevent> hidden = CMIDIevent::Clone(*note);
    hidden->attributes[tn_attr::VoiceConnectionHidden.key] = "*";
    // The step begins only after the checks, so a refused call leaves no empty undo step.
    BeginAction(str::DeleteSelectionStep);
    ReplaceEvent(partIndex, elementIndex, std::move(hidden));
    UpdateAllViews(nullptr, ViewHint::Rebuild);
    return true;
}

void CTirvonDoc::ChangeProfile(int index, std::unique_ptr<CMIDIevent> changed)
{
    const CMIDIevent* profile = GetEvent(0, index);
    if (profile == nullptr)
        return;
    // The step is opened while `profile` is still valid; ReplaceEvent may destroy it.
    BeginEventAction(str::ChangeStep, *profile);
    ReplaceEvent(0, index, std::move(changed));
    UpdateAllViews(nullptr, ViewHint::Rebuild);
}
