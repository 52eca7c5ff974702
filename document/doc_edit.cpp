// Inserting, deleting and replacing elements, with the undo atoms that take
// each change back.
#include "document/template_text.h"
#include "document/tirvon_doc.h"

#include "model/element_views.h"
#include "platform/errors.h"

#include <algorithm>
#include <functional>
#include <limits>

namespace {

constexpr AddMode kSameTimeTypeAndKey = AddMode::ReplaceSameTime | tn_match::Data0;

bool isOwnNote(const CMIDIevent& e)
{
    return e.type == tn_type::Note && e.level <= 0;
}

bool isOpen(const CMIDIevent& e)
{
    return e.duration <= 0;
}

std::int64_t endOf(const CMIDIevent& e)
{
    return static_cast<std::int64_t>(e.time) + e.duration;
}

// The first element of the part for which `matches` holds, or -1.
int findFirst(const CMIDItrack& part, const std::function<bool(const CMIDIevent&)>& matches)
{
    const auto& elements = part.GetElements();
    const auto it = std::find_if(elements.begin(), elements.end(), [&](const auto& e) { return matches(*e); });
    return it == elements.end() ? -1 : static_cast<int>(it - elements.begin());
}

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

int CTirvonDoc::InsertOwned(int partIndex, std::unique_ptr<CMIDIevent> element)
{
    CMIDItrack& part = PartOrThrow(partIndex);
    element->time = std::max(element->time, 0);
    if (IsTemplateText(partIndex, element.get()))
        element->attributes["template.text"] = "1";
    element->level = 0;
    const int index = part.Find(tn_match::OrderedIndex, *element);
    if (CDocAtomAction* atom = AddAtom(tn_atom::ElementInserted, partIndex, index))
        atom->savedPart.end = part.end;
    KeepIteratorOnInsert(partIndex, index);
    part.InsertAt(index, std::move(element));
    NormalizeTrack(partIndex);
    return index;
}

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
    std::unique_ptr<CMIDIevent> removed = part.DetachAt(elementIndex);
    if (atom != nullptr) {
        atom->ownedElement = std::move(removed);
        atom->savedPart.end = part.end;
    }
    KeepIteratorOnDelete(partIndex, elementIndex);
    if (partIndex == 0)
        RescanGlobalPart();
    return true;
}

int CTirvonDoc::ReplaceEvent(int partIndex, int elementIndex, std::unique_ptr<CMIDIevent> element)
{
    CMIDItrack& part = PartOrThrow(partIndex);
    if (elementIndex >= part.GetSize())
        platform::throwInvalidArgument("CTirvonDoc::ReplaceEvent: element index out of range");
    if (elementIndex >= 0 && element) {
        const CMIDIevent& old = *part.GetAt(elementIndex);
        const std::string templateText = GetEventTemplateText(old);
        if (old.level > 0 && !templateText.empty()) {
            element->attributes["template.text.original"] = templateText;
            if (old.profile.empty())
                element->attributes.erase("template.text.original.profile");
            else
                element->attributes["template.text.original.profile"] = old.profile;
        }
        if (IsTemplateText(partIndex, &old))
            element->attributes["template.text"] = "1";
    }
    if (elementIndex >= 0)
        DeleteEvent(partIndex, elementIndex, element != nullptr);
    if (element)
        return InsertOwned(partIndex, std::move(element));
    return elementIndex;
}

int CTirvonDoc::RemoveMatchingEvents(int partIndex, AddMode mode, CMIDIevent& probe, bool replacing)
{
    CMIDItrack& part = PartOrThrow(partIndex);
    const int flags = matchFlags(mode);
    for (int after = -1;;) {
        const int found = part.Find(flags, probe, after);
        if (found < 0)
            return -1;
        if (replacing && IsTemplateText(partIndex, part.GetAt(found)))
            probe.attributes["template.text"] = "1";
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
    RemoveMatchingEvents(partIndex, mode, *element, true);
    return InsertOwned(partIndex, std::move(element));
}

void CTirvonDoc::ReplaceByCopyEndingAt(int partIndex, int elementIndex, std::int32_t end)
{
    std::unique_ptr<CMIDIevent> copy = CMIDIevent::Clone(*PartOrThrow(partIndex).GetAt(elementIndex));
    copy->duration = end - copy->time;
    ReplaceEvent(partIndex, elementIndex, std::move(copy));
}

int CTirvonDoc::CutNotesAt(int partIndex, int tick, bool allNotes)
{
    CMIDItrack* part = GetPart(partIndex);
    if (part == nullptr)
        return -1;
    // Each note that is cut ends at the tick and no longer matches.
    const auto mustEnd = [tick, allNotes](const CMIDIevent& e) {
        return isOwnNote(e) && e.time < tick && (isOpen(e) || (allNotes && endOf(e) > tick));
    };
    for (int i = findFirst(*part, mustEnd); i >= 0; i = findFirst(*part, mustEnd))
        ReplaceByCopyEndingAt(partIndex, i, tick);
    return part->LowerBound(tick);
}

int CTirvonDoc::InsertNote(int partIndex, std::unique_ptr<CMIDIevent> note)
{
    CMIDItrack* part = GetPart(partIndex);
    if (part == nullptr)
        return -1;
    if (!note || note->type != tn_type::Note)
        platform::throwInvalidArgument("CTirvonDoc::InsertNote: not a note");
    note->time = std::max(note->time, 0);
    const std::int32_t start = note->time;
    const std::int32_t key = AsNote(*note).Key();
    const auto sameKey = [key](const CMIDIevent& e) { return e.type == tn_type::Note && AsNote(e).Key() == key; };

    // A note of the same key at the same time: both stay.
    const int twin = findFirst(*part, [&](const CMIDIevent& e) { return sameKey(e) && e.time == start; });
    if (twin >= 0) {
        if (note->duration <= 0)
            note->duration = part->GetAt(twin)->duration;
        return InsertOwned(partIndex, std::move(note));
    }

    // Notes of the same key sounding into the new one end where it begins.
    const auto soundsInto = [&](const CMIDIevent& e) {
        return isOwnNote(e) && sameKey(e) && e.time < start && (isOpen(e) || endOf(e) > start);
    };
    for (int i = findFirst(*part, soundsInto); i >= 0; i = findFirst(*part, soundsInto))
        ReplaceByCopyEndingAt(partIndex, i, start);

    if (note->duration > 0) {
        const auto end = static_cast<std::int32_t>(
            std::min<std::int64_t>(endOf(*note), std::numeric_limits<std::int32_t>::max()));
        const auto covered = [&](const CMIDIevent& e) {
            return isOwnNote(e) && sameKey(e) && e.time > start && e.time < end;
        };
        for (int i = findFirst(*part, covered); i >= 0; i = findFirst(*part, covered))
            DeleteEvent(partIndex, i);
        const auto openBeforeEnd = [end](const CMIDIevent& e) { return isOwnNote(e) && isOpen(e) && e.time < end; };
        for (int i = findFirst(*part, openBeforeEnd); i >= 0; i = findFirst(*part, openBeforeEnd))
            ReplaceByCopyEndingAt(partIndex, i, end);
    } else {
        int nextIndex = -1;
        const CMIDIevent* next = part->FindNextNote(start, -1, nextIndex);
        note->duration = next == nullptr ? -1 : next->time - start;
        const auto openBefore = [start](const CMIDIevent& e) { return isOwnNote(e) && isOpen(e) && e.time < start; };
        for (int i = findFirst(*part, openBefore); i >= 0; i = findFirst(*part, openBefore))
            ReplaceByCopyEndingAt(partIndex, i, start);
    }
    RemoveMatchingEvents(partIndex, kSameTimeTypeAndKey, *note, true);
    return InsertOwned(partIndex, std::move(note));
}
