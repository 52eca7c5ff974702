// Recording parts for undo, and inserting, removing and exchanging parts.
#include "document/tirvon_doc.h"

#include "platform/errors.h"

namespace {

bool changesPartOrder(int kind)
{
    return kind == tn_atom::PartInserted || kind == tn_atom::PartRemoved || kind == tn_atom::PartsSwapped;
}

} // namespace

// Searches the open undo step from its newest atom back. With a PartElements atom for part 3
// followed by a PartInserted atom, asking for part 3 meets the insertion first and gives false, so
// RecordTrack copies that part again under its present index.
bool CTirvonDoc::HasPartElementsAtom(int partIndex) const
{
    const CDocAction* step = undo_.GetCurrent();
    if (step == nullptr)
        return false;
    // A part index recorded before parts were inserted, removed or exchanged
    // may name another part now.
    for (auto it = step->atoms.rbegin(); it != step->atoms.rend(); ++it) {
        if (changesPartOrder((*it)->kind))
            return false;
        if ((*it)->kind == tn_atom::PartElements && (*it)->partIndex == partIndex)
            return true;
    }
    return false;
}

// Must run before the elements are changed, since it copies them as they are now. A later call in
// the same step finds the first copy and adds nothing, so the atom keeps the state from before the
// first edit.
void CTirvonDoc::RecordTrack(int partIndex)
{
    CMIDItrack& part = PartOrThrow(partIndex);
    if (HasPartElementsAtom(partIndex))
        return;
    CDocAtomAction* atom = AddAtom(tn_atom::PartElements, partIndex, -1);
    if (atom == nullptr)
        return;
    // The part holds its elements by pointer, so each one is copied; edits made in place
    // afterwards leave the saved ones alone.
    CMIDItrack::Elements copies;
    copies.reserve(part.GetElements().size());
    for (const auto& e : part.GetElements())
        copies.push_back(CMIDIevent::CopyKeepingExtraData(*e));
    atom->savedPart.SwapEvents(copies);
    atom->savedPart.end = part.end;
}

void CTirvonDoc::RecordAllTracks()
{
    for (int i = 0; i < score_.GetPartCount(); ++i)
        RecordTrack(i);
}

// Saves the part's fields but not its elements. Unlike RecordTrack it looks for no earlier atom,
// so each call asks for a new one of the caller's kind.
void CTirvonDoc::RecordTrackHeader(int partIndex, int kind)
{
    const CMIDItrack& part = PartOrThrow(partIndex);
    CDocAtomAction* atom = AddAtom(kind, partIndex, -1);
    if (atom == nullptr)
        return;
    CMIDItrack& saved = atom->savedPart;
    saved.band = part.band;
    saved.pitchOffset = part.pitchOffset;
    saved.channel = part.channel;
    saved.program = part.program;
    saved.selected = part.selected;
    saved.active = part.active;
    saved.leftHand = part.leftHand;
    saved.name = part.name;
    saved.end = part.end;
}

int CTirvonDoc::InsertTrack(int index, std::unique_ptr<CMIDItrack> part)
{
    if (!part)
        platform::throwInvalidArgument("CTirvonDoc::InsertTrack: no part");
    auto& parts = score_.parts;
    if (index > static_cast<int>(parts.size()))
        platform::throwInvalidArgument("CTirvonDoc::InsertTrack: index out of range");
    // Both checks come first, so a rejected call leaves no atom. An append is recorded as -1,
    // while the return value is the real place: with 4 parts, index -1 gives 4.
    AddAtom(tn_atom::PartInserted, index < 0 ? -1 : index, -1);
    const int at = index < 0 ? static_cast<int>(parts.size()) : index;
    // Its elements were never normalised here.
    partsToNormalize_.insert(part.get());
    // The move empties the pointer, so the part's address had to be noted before this line.
    parts.insert(parts.begin() + at, std::move(part));
    // The same follow-up as when undo or redo puts a part back, so that
    // redoing gives exactly the state the edit made.
    if (at == 0)
        RescanGlobalPart();
    ValidatePartStaffs();
    return at;
}

void CTirvonDoc::RemoveTrack(int partIndex)
{
    PartOrThrow(partIndex);
    CDocAtomAction* atom = AddAtom(tn_atom::PartRemoved, partIndex, -1);
    auto& parts = score_.parts;
    const auto at = parts.begin() + partIndex;
    std::unique_ptr<CMIDItrack> removed = std::move(*at);
    parts.erase(at);
    // The atom becomes the owner of the removed part; without an atom the part is destroyed when
    // the function ends.
    if (atom != nullptr)
        atom->ownedPart = std::move(removed);
    // The part that followed has moved up to index 0, so what was derived from the old part 0 no
    // longer holds.
    if (partIndex == 0)
        RescanGlobalPart();
    ValidatePartStaffs();
}

void CTirvonDoc::SwapTracks(int a, int b)
{
    PartOrThrow(a);
    PartOrThrow(b);
    AddAtom(tn_atom::PartsSwapped, a, b);
    // Only the pointers change places; both parts stay at their addresses.
    std::swap(score_.parts[static_cast<std::size_t>(a)], score_.parts[static_cast<std::size_t>(b)]);
    if (a == 0 || b == 0)
        RescanGlobalPart();
}
