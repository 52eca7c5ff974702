// Undo steps: opening them, filing them under the undo limit, and applying
// them, which undoes and redoes alike.
#include "document/staff_check.h"
#include "document/tirvon_doc.h"

#include "document/string_ids.h"
#include "platform/errors.h"
#include "platform/message_format.h"
#include "platform/prompts.h"
#include "platform/string_table.h"

#include <algorithm>
#include <utility>

namespace {

// Keeps the undo history as steps made of atoms, where each atom holds the other state of what it
// changed. Applying an atom exchanges that state with the document's, so one routine serves undo
// and redo. A step is opened first, becomes current when its first atom arrives, and moves to the
// history when the next one does; undone steps wait in the redo list. The document's own entries
// at the end mostly forward to the manager and keep the save point.
constexpr std::size_t kShownDescription = 30;

// These atoms only mark the global part's rescan as pending when applied, so a run of them can
// share one. Other atoms need it settled first.
bool isGlobalElementAtom(const CDocAtomAction& atom)
{
    return atom.partIndex == 0 && (atom.kind == tn_atom::ElementInserted || atom.kind == tn_atom::ElementRemoved);
}

std::string shortDescription(std::string description)
{
    if (description.size() > CDocUndoManager::MaxDescription)
        description = description.substr(0, kShownDescription) + "...";
    return description;
}

} // namespace

CDocUndoManager::CDocUndoManager(CTirvonDoc& document)
    : document_(document)
{
}

CDocUndoManager::~CDocUndoManager() = default;

// The step is only opened here: redo list and modified flag stay untouched until AddAtom brings
// its first atom. Opening another step before that drops this one. The change counter rises in
// either case.
CDocAction& CDocUndoManager::BeginAction(unsigned id, std::string_view text1, std::string_view text2)
{
    document_.RaiseChangeCounter();
    std::string description = platform::formatMessage(platform::loadString(id), {text1, text2});
    opened_ = std::make_unique<CDocAction>(shortDescription(std::move(description)));
    return *opened_;
}

// The current step must be filed before the opened one takes its place, or it would be lost. Redo
// steps go because they start from a state that the new change leaves behind.
void CDocUndoManager::RecordOpenedStep()
{
    document_.SetModifiedFlag(true);
    redo_.clear();
    FileCurrentStep();
    current_ = std::move(opened_);
}

void CDocUndoManager::FileCurrentStep()
{
    if (!current_)
        return;
    if (current_->atoms.empty()) {
        current_.reset();
        return;
    }
    // A limit of 0 means no limit. With a limit of 3 and two steps in the history, the oldest is
    // erased and the current one added, which leaves two plus the new current step.
    const int limit = document_.GetUndoLevels();
    // The history and the current step together hold at most `limit` steps.
    if (limit > 0 && static_cast<int>(history_.size()) >= limit - 1) {
        truncated_ = true;
        oldestStateWritten_ = false;
        // Reached with a limit of 1: there is no room for any history, so the current step itself
        // is dropped.
        if (history_.empty()) {
            current_.reset();
            return;
        }
        history_.erase(history_.begin());
    }
    history_.push_back(std::move(current_));
}

// Returns null when no step is opened or current, so callers must test the result. Without a newly
// opened step the atom joins the current one. The pointer survives later additions, since each
// atom is allocated on its own.
CDocAtomAction* CDocUndoManager::AddAtom(int kind, int partIndex, int elementIndex)
{
    if (opened_)
        RecordOpenedStep();
    if (!current_)
        return nullptr;
    current_->atoms.push_back(std::make_unique<CDocAtomAction>(kind, partIndex, elementIndex));
    return current_->atoms.back().get();
}

bool CDocUndoManager::Undo()
{
    opened_.reset();
    if (!current_) {
        // The message about dropped steps appears once; the flag is then cleared until another
        // step is dropped.
        if (truncated_) {
            document_.GetServices().prompts.showString(str::UndoLimitReached);
            truncated_ = false;
        }
        return false;
    }
    // Apply sets the modified flag, so clearing it for the written state has to come afterwards.
    const bool touchedGlobalPart = Apply(*current_);
    redo_.push_back(std::move(current_));
    if (history_.empty()) {
        // Back at the oldest state: nothing to save when that is the state
        // last written and no step was ever dropped.
        if (document_.GetUndoLevels() == 0 && oldestStateWritten_)
            document_.SetModifiedFlag(false);
    } else {
        current_ = std::move(history_.back());
        history_.pop_back();
    }
    return touchedGlobalPart;
}

bool CDocUndoManager::Redo()
{
    opened_.reset();
    if (redo_.empty())
        return false;
    const bool touchedGlobalPart = Apply(*redo_.back());
    std::unique_ptr<CDocAction> step = std::move(redo_.back());
    redo_.pop_back();
    if (current_)
        history_.push_back(std::move(current_));
    current_ = std::move(step);
    return touchedGlobalPart;
}

bool CDocUndoManager::Apply(CDocAction& step)
{
    bool touchedGlobalPart = false;
    // A run of element atoms of the global part rescans it once, before any
    // other atom reads what it derives.
    CTirvonDoc::CGlobalPartDeferral deferral(document_);
    for (auto it = step.atoms.rbegin(); it != step.atoms.rend(); ++it) {
        CDocAtomAction& atom = **it;
        const int lastPart = document_.GetScore().GetPartCount() - 1;
        const bool appendedPart = atom.kind == tn_atom::PartInserted && atom.partIndex < 0;
        // Must be worked out before the atom is applied, because applying an appended part's atom
        // replaces its negative index. `elementIndex` is a part index only for a swap, hence the
        // test of the kind.
        touchedGlobalPart = touchedGlobalPart || atom.partIndex == 0 || (appendedPart && lastPart == 0)
            || (atom.kind == tn_atom::PartsSwapped && atom.elementIndex == 0);
        if (!isGlobalElementAtom(atom))
            document_.SettleGlobalPart();
        ApplyAtom(atom);
    }
    deferral.Finish();
    if (touchedGlobalPart && document_.GetScore().GetPartCount() > 1)
        RenormalizePartInfos(step);
    // Atoms run from back to front, so the list is turned round for the next use: A, B, C is
    // undone as C, B, A and stored that way, and redo then runs A, B, C.
    std::reverse(step.atoms.begin(), step.atoms.end());
    document_.SetModifiedFlag(true);
    document_.RaiseChangeCounter();
    return touchedGlobalPart;
}

std::string CDocUndoManager::GetRedoText() const
{
    return redo_.empty() ? std::string() : redo_.back()->description;
}

void CDocUndoManager::ClearHistory()
{
    history_.clear();
    current_.reset();
    opened_.reset();
    redo_.clear();
    truncated_ = false;
    oldestStateWritten_ = true;
}

// Only a document written with no step left to undo has its oldest state on disk. Written after
// one step, undoing that step leads to an unsaved state.
void CDocUndoManager::MarkWritten()
{
    oldestStateWritten_ = !current_ && history_.empty();
}

void CDocUndoManager::ApplyAtom(CDocAtomAction& atom)
{
    switch (atom.kind) {
    case tn_atom::PartHeader: ApplyPartHeader(atom); break;
    case tn_atom::PartElements: ApplyPartElements(atom); break;
    case tn_atom::PartInserted: ApplyPartInserted(atom); break;
    case tn_atom::PartRemoved: ApplyPartRemoved(atom); break;
    case tn_atom::PartsSwapped: ApplyPartsSwapped(atom); break;
    case tn_atom::ElementInserted: ApplyElementInserted(atom); break;
    case tn_atom::ElementRemoved: ApplyElementRemoved(atom); break;
    case tn_atom::InterfaceState:
        // The views get the atom before its two texts change places. The swap happens without
        // views too, so the atom's direction stays in step with the others.
        if (CDocViews* views = document_.GetViews())
            views->OnUndoApplied(atom);
        std::swap(atom.text, atom.nextText);
        break;
    default:
        break;
    }
}

CMIDItrack& CDocUndoManager::PartAt(int index) const
{
    return document_.PartOrThrow(index);
}

void CDocUndoManager::ApplyPartHeader(CDocAtomAction& atom)
{
    CMIDItrack& part = PartAt(atom.partIndex);
    CMIDItrack& saved = atom.savedPart;
    std::swap(part.band, saved.band);
    std::swap(part.pitchOffset, saved.pitchOffset);
    std::swap(part.channel, saved.channel);
    std::swap(part.program, saved.program);
    std::swap(part.selected, saved.selected);
    std::swap(part.active, saved.active);
    std::swap(part.leftHand, saved.leftHand);
    std::swap(part.name, saved.name);
    std::swap(part.end, saved.end);
    // Its elements would now give it other settings than it holds.
    document_.partsToNormalize_.insert(&part);
    document_.ValidatePartStaffs();
}

void CDocUndoManager::ApplyPartElements(CDocAtomAction& atom)
{
    // Three swaps through an empty local list exchange the elements of the part and the atom
    // without copying any of them.
    CMIDItrack& part = PartAt(atom.partIndex);
    CMIDItrack::Elements elements;
    atom.savedPart.SwapEvents(elements);
    part.SwapEvents(elements);
    atom.savedPart.SwapEvents(elements);
    std::swap(part.end, atom.savedPart.end);
    document_.NormalizeTrack(atom.partIndex);
}

void CDocUndoManager::ApplyPartInserted(CDocAtomAction& atom)
{
    auto& parts = document_.GetScore().parts;
    // A negative index stands for a part appended at the end: with 4 parts it becomes 3. That
    // holds because later changes are undone first, so the appended part is last again. The
    // resolved index is stored for putting the part back.
    const int index = atom.partIndex < 0 ? static_cast<int>(parts.size()) - 1 : atom.partIndex;
    if (document_.GetPart(index) == nullptr)
        platform::throwInvalidArgument("CDocUndoManager: inserted part not found");
    const auto at = parts.begin() + index;
    atom.ownedPart = std::move(*at);
    parts.erase(at);
    atom.partIndex = index;
    atom.kind = tn_atom::PartRemoved;
    if (index == 0)
        document_.RescanGlobalPart();
    document_.ValidatePartStaffs();
}

void CDocUndoManager::ApplyPartRemoved(CDocAtomAction& atom)
{
    auto& parts = document_.GetScore().parts;
    if (atom.partIndex < 0 || atom.partIndex > static_cast<int>(parts.size()) || !atom.ownedPart)
        platform::throwInvalidArgument("CDocUndoManager: removed part cannot go back to its index");
    // The pointer is taken before the move empties `ownedPart`; the part keeps its address when
    // ownership passes to the score. An index equal to the number of parts is valid and appends.
    document_.partsToNormalize_.insert(atom.ownedPart.get());
    parts.insert(parts.begin() + atom.partIndex, std::move(atom.ownedPart));
    atom.kind = tn_atom::PartInserted;
    if (atom.partIndex == 0)
        document_.RescanGlobalPart();
    document_.ValidatePartStaffs();
}

void CDocUndoManager::ApplyPartsSwapped(CDocAtomAction& atom)
{
    // These two calls only check the indices, since the subscripts below do not. A swap is its own
    // reverse, so the atom's kind stays as it is.
    PartAt(atom.partIndex);
    PartAt(atom.elementIndex);
    auto& parts = document_.GetScore().parts;
    std::swap(parts[static_cast<std::size_t>(atom.partIndex)], parts[static_cast<std::size_t>(atom.elementIndex)]);
    if (atom.partIndex == 0 || atom.elementIndex == 0)
        document_.RescanGlobalPart();
}

void CDocUndoManager::ApplyElementInserted(CDocAtomAction& atom)
{
    CMIDItrack& part = PartAt(atom.partIndex);
    atom.ownedElement = part.DetachAt(atom.elementIndex);
    document_.NoteElementChanged(part, *atom.ownedElement);
    std::swap(part.end, atom.savedPart.end);
    atom.kind = tn_atom::ElementRemoved;
    if (atom.partIndex == 0)
        document_.GlobalPartChanged(CTirvonDoc::GlobalPending::Rescan);
}

void CDocUndoManager::ApplyElementRemoved(CDocAtomAction& atom)
{
    CMIDItrack& part = PartAt(atom.partIndex);
    // The raw pointer is needed after ownership has moved into the part.
    CMIDIevent* element = atom.ownedElement.get();
    // The element goes back exactly as it was taken out: inserting would
    // give an element without a channel the part's.
    const std::int8_t channel = element->channel;
    part.InsertAt(atom.elementIndex, std::move(atom.ownedElement));
    element->channel = channel;
    document_.NormalizeEvent(*element, atom.partIndex, atom.elementIndex);
    document_.NoteElementChanged(part, *element);
    if (atom.partIndex == 0)
        document_.GlobalPartChanged(CTirvonDoc::GlobalPending::Rescan);
    std::swap(part.end, atom.savedPart.end);
    atom.kind = tn_atom::ElementInserted;
}

void CDocUndoManager::RenormalizePartInfos(const CDocAction& step)
{
    CMIDIfile& score = document_.GetScore();
    // The header fields that the step's header atoms have just put in place
    // hold over what the PartInfo elements say: the step changed them.
    struct SAppliedHeader {
        CMIDItrack* part;
        std::int32_t program;
        std::int32_t pitchOffset;
        std::int32_t channel;
    };
    // The values are copied before the loop below normalises the PartInfo elements and written
    // back after it. A program of 40 restored by the step thus stays 40, whatever the element
    // holds. Part 0 is left out of the loop.
    std::vector<SAppliedHeader> applied;
    for (const auto& atom : step.atoms) {
        if (atom->kind == tn_atom::PartHeader && atom->partIndex >= 0 && atom->partIndex < score.GetPartCount()) {
            CMIDItrack& part = *score.parts[static_cast<std::size_t>(atom->partIndex)];
            applied.push_back({&part, part.program, part.pitchOffset, part.channel});
        }
    }
    CTirvonDoc::CStaffCheckScope staffCheck(document_);
    for (int p = 1; p < score.GetPartCount(); ++p) {
        CMIDItrack& part = *score.parts[static_cast<std::size_t>(p)];
        staffCheck.Touch(p);
        for (int i = 0; i < part.GetSize(); ++i) {
            if (part.GetAt(i)->type == tn_type::PartInfo)
                document_.NormalizeEvent(*part.GetAt(i), p, i);
        }
    }
    for (const SAppliedHeader& header : applied) {
        header.part->program = header.program;
        header.part->pitchOffset = header.pitchOffset;
        header.part->channel = header.channel;
    }
}

// --- the document's entries ------------------------------------------------

CDocAction& CTirvonDoc::BeginAction(unsigned id, std::string_view text1, std::string_view text2)
{
    // The state before the first edit since the last write joins the history
    // at the next backup.
    history_.TakeBaseSnapshot();
    return undo_.BeginAction(id, text1, text2);
}

CDocAction& CTirvonDoc::BeginEventAction(unsigned id, const CMIDIevent& element)
{
    std::string typeName = element.GetTypeName();
    // Drops everything up to the first colon: "a:b" becomes "b", and a name without a colon stays
    // whole.
    const std::size_t colon = typeName.find(':');
    if (colon != std::string::npos)
        typeName.erase(0, colon + 1);
    return BeginAction(id, typeName, element.Describe(services_.texts));
}

CDocAtomAction* CTirvonDoc::AddAtom(int kind, int partIndex, int elementIndex)
{
    return undo_.AddAtom(kind, partIndex, elementIndex);
}

bool CTirvonDoc::Undo()
{
    return undo_.Undo();
}

bool CTirvonDoc::Redo()
{
    return undo_.Redo();
}

std::string CTirvonDoc::GetUndoText() const
{
    if (const CDocAction* step = undo_.GetUndoStep())
        return step->description;
    // Without a step, Undo steps back to the newest history snapshot.
    if (!history_.GetSnapshots().empty())
        return "autosave snapshot";
    // The single blank keeps the text from being empty while dropped steps are still unreported;
    // Undo then shows the limit message.
    return undo_.IsTruncated() ? " " : "";
}

std::string CTirvonDoc::GetRedoText() const
{
    return undo_.GetRedoText();
}

void CTirvonDoc::RecordSavePoint()
{
    savePoint_ = changeCounter_;
}

// MarkWritten lets Undo clear the modified flag again when it gets back to this state, provided no
// undo limit is set.
void CTirvonDoc::MarkSaved()
{
    SetModifiedFlag(false);
    RecordSavePoint();
    undo_.MarkWritten();
}
