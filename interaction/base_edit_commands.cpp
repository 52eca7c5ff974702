// The edit commands every handler inherits: Copy, Cut, Delete, Insert space,
// Paste, Edit profile, Move to part and Properties, with their menu update
// rules. They act on the document's selection, or without one on the
// element under the mouse, whichever handler the selection routes them to.
#include "interaction/selection_handler.h"

#include "document/part_display_name.h"
#include "document/string_ids.h"
#include "document/tirvon_doc.h"
#include "interaction/base_edit_string_ids.h"
#include "interaction/selection.h"
#include "model/element_types.h"
#include "platform/app_commands.h"
#include "platform/prompts.h"
#include "render/core_view.h"
#include "render/draw_object.h"
#include "render/score_layout.h"
#include "render/vis_meas_creator.h"

#include <memory>
#include <optional>

namespace {

// SuppressMeasureNumber sets this attribute to "1" on a number whose text it has emptied; the
// element itself stays in its part.
constexpr const char* kSuppressedKey = "measure.number.suppressed";

// Delete uses this to decide whether the measure numbers need generating again. RunMeasureCommand
// in the measure menu passes its movesMeasures flag for the same two element types, so a change
// here probably belongs there too.
bool MovesMeasures(const CMIDIevent& element)
{
    return element.type == tn_type::MeasureBreak || element.type == tn_type::MeasureSetup;
}

// Whether deleting what Delete deletes may move measures, so that the
// measure numbers are generated again afterwards.
bool DeleteMovesMeasures(CTirvonDoc& doc, const CTirvonDrawObject* hot)
{
    const int mode = doc.GetSelection();
    // Without a selection Delete takes the element under the mouse, so that one alone decides. The
    // caller gets hot from HotElementObject, which is why its element can be dereferenced here.
    if (mode == tn_select::None)
        return hot != nullptr && MovesMeasures(*hot->element);
    // For a selection of another kind, such as a time range, the answer is false, and OnEditDelete
    // then neither reads the number format nor asks for new numbers.
    if (mode != tn_select::Elements)
        return false;
    int part = -1;
    int index = -1;
    for (CMIDIevent* e = doc.GetFirstSelected(part, index); e != nullptr; e = doc.GetNextSelected(part, index))
        if (MovesMeasures(*e))
            return true;
    return false;
}

// The one selected element of an element selection, or null.
CMIDIevent* SingleSelected(CTirvonDoc& doc, int& part, int& index)
{
    // On success part and index name the returned element. They may also have been written when
    // the answer is null because a second element is selected, so callers must test the pointer
    // and not the indexes.
    if (doc.GetSelection() != tn_select::Elements)
        return nullptr;
    CMIDIevent* first = doc.GetFirstSelected(part, index);
    if (first == nullptr)
        return nullptr;
    // The search for a second element runs on copies, so that part and index still name the first
    // one when it is returned.
    int nextPart = part;
    int nextIndex = index;
    return doc.GetNextSelected(nextPart, nextIndex) == nullptr ? first : nullptr;
}

// A measure number the user deletes is switched off instead, so that a
// generation of the numbers does not bring it back.
void SuppressMeasureNumber(CTirvonDoc& doc, int part, int index)
{
    // The caller must have opened an undo step already. The change is made on a clone that
    // ReplaceEvent swaps in, so the old element is not edited in place.
    CMIDIevent& element = *doc.GetEvent(part, index);
    auto copy = CMIDIevent::Clone(element);
    copy->text.clear();
    copy->attributes[kSuppressedKey] = "1";
    doc.ReplaceEvent(part, index, std::move(copy));
}

// The profile element Edit profile opens for `element`: the one its profile
// name names, else the profile its type uses by default. Null when part 0
// holds none.
CMIDIevent* ProfileElementOf(CTirvonDoc& doc, const CMIDIevent& element, int& index)
{
    // FindNamedProfile writes index only when it finds something, so a miss here leaves it for the
    // fallback below.
    if (CMIDIevent* named = FindNamedProfile(doc, element.profile, &index))
        return named;
    const CMIDItrack& globals = *doc.GetPart(0);
    int found = -1;
    CMIDIevent& profile = doc.ResolveProfile(&element, 0, 0, nullptr, &found);
    // ResolveProfile hands back a reference in any case, so the profile may be one that is not an
    // element of part 0. The index is accepted only if it is in range and the element there is
    // that very object; otherwise OnEditProfile could replace an unrelated element.
    if (found < 0 || found >= globals.GetSize() || globals.GetAt(found) != &profile)
        return nullptr;
    index = found;
    return &profile;
}

void ReportClipboardFailure(CTirvonDoc& doc)
{
    doc.GetServices().prompts.showString(str::ClipboardNotWritten, platform::PromptIcon::Warning);
}

} // namespace

// Among several profiles of the same name the one with the lowest level wins, and on equal levels
// the first one, because the comparison is strict. With levels 3, 1 and 1 at indexes 4, 7 and 9
// the result is index 7. An empty name matches nothing, and index is left untouched when nothing
// is found.
CMIDIevent* FindNamedProfile(const CTirvonDoc& doc, const std::string& name, int* index)
{
    const CMIDItrack* globals = doc.GetPart(0);
    if (name.empty() || globals == nullptr)
        return nullptr;
    int best = -1;
    for (int i = 0; i < globals->GetSize(); ++i) {
        const CMIDIevent& e = *globals->GetAt(i);
        if (e.type == tn_type::Profile && e.text == name && (best < 0 || e.level < globals->GetAt(best)->level))
            best = i;
    }
    if (index != nullptr && best >= 0)
        *index = best;
    return best >= 0 ? globals->GetAt(best) : nullptr;
}

// Ties each command to its method and to the rule that enables it. The methods check their
// conditions again themselves, so they do not depend on an update having run first.
void CTirvonSelectionHandler::RegisterBaseEditCommands()
{
    const auto needSelection = [this](platform::CommandUpdate& update) {
        update.enable(GetDocument().GetSelection() != tn_select::None);
    };
    const auto needObject = [this](platform::CommandUpdate& update) { update.enable(HotElementObject() != nullptr); };
    onCommand(cmd::EditCut, [this] { OnEditCut(); });
    onUpdate(cmd::EditCut, needSelection);
    onCommand(cmd::EditPaste, [this] { OnEditPaste(); });
    onUpdate(cmd::EditPaste, [this](platform::CommandUpdate& update) { update.enable(GetDocument().CanPaste()); });
    onCommand(cmd::Properties, [this] { OnProperties(); });
    // Mirrors the two ways of OnProperties: one element under the mouse, or at least two selected
    // notes edited together. A single selected note with nothing under the mouse is not enough for
    // either.
    onUpdate(cmd::Properties, [this](platform::CommandUpdate& update) {
        update.enable(HotElementObject() != nullptr || GetDocument().CountSelectedNotes() >= 2);
    });
    onCommand(cmd::EditProfile, [this] { OnEditProfile(); });
    onUpdate(cmd::EditProfile, needObject);
    onCommand(cmd::EditDelete, [this] { OnEditDelete(); });
    onUpdate(cmd::EditDelete, [this](platform::CommandUpdate& update) {
        update.enable(GetDocument().GetSelection() != tn_select::None || HotElementObject() != nullptr);
    });
    onCommand(cmd::MeasureInsert, [this] { OnInsertSpace(); });
    onUpdate(cmd::MeasureInsert, needSelection);
    onCommand(cmd::EditCopy, [this] { OnEditCopy(); });
    onUpdate(cmd::EditCopy, needSelection);
    // The last id is inclusive, hence the minus one. The handler gets the id itself, because
    // OnMoveToPart derives the target part from it.
    onCommandRange(kMoveToPartFirst, kMoveToPartFirst + kMoveToPartCount - 1, [this](int id) { OnMoveToPart(id); });
}

// An object drawn without an element behind it counts as nothing, so callers that get a non-null
// result may use its element without a further test.
CTirvonDrawObject* CTirvonSelectionHandler::HotElementObject() const
{
    CTirvonDrawObject* hot = GetSelection().GetHotObject();
    return hot != nullptr && hot->element != nullptr ? hot : nullptr;
}

void CTirvonSelectionHandler::OnEditCopy()
{
    CTirvonDoc& doc = GetDocument();
    // CopySelection is not called without a selection, so the warning appears only when there was
    // something to copy and the copying failed.
    if (doc.GetSelection() != tn_select::None && !doc.CopySelection())
        ReportClipboardFailure(doc);
}

void CTirvonSelectionHandler::OnEditCut()
{
    CTirvonDoc& doc = GetDocument();
    if (doc.GetSelection() == tn_select::None)
        return;
    // The copy comes before the step is opened. If it fails, the music is still complete and no
    // undo step has been started.
    if (!doc.CopySelection()) {
        ReportClipboardFailure(doc);
        return;
    }
    doc.BeginAction(str::CutStep);
    doc.DeleteSelection();
    GetSelection().RefreshLayout();
}

// Works in one of three ways: a lone selected measure number is suppressed, any other selection is
// deleted as a whole, and without a selection the element under the mouse is deleted or, if it is
// a measure number, suppressed.
void CTirvonSelectionHandler::OnEditDelete()
{
    CTirvonSelection& selection = GetSelection();
    CTirvonDoc& doc = GetDocument();
    CTirvonDrawObject* hot = HotElementObject();
    std::optional<SMeasureNumberFormatValues> numbers;
    // The format is read while the elements are still there and used after the deletion. When no
    // measures can move, numbers stays empty and the last step of this method is skipped.
    if (DeleteMovesMeasures(doc, hot))
        numbers = selection.GetHost().GetMeasureNumberFormat();
    int part = -1;
    int index = -1;
    if (doc.GetSelection() != tn_select::None) {
        // This applies only when the number is the whole selection; as one of several selected
        // elements it goes through DeleteSelection like the rest.
        if (CMIDIevent* single = SingleSelected(doc, part, index); single != nullptr && IsMeasureNumberText(*single)) {
            doc.BeginEventAction(str::DeleteStep, *single);
            SuppressMeasureNumber(doc, part, index);
            selection.Refresh(part != 0);
            return;
        }
        doc.BeginAction(str::DeleteSelectionStep);
        doc.DeleteSelection();
        selection.RefreshLayout();
    } else {
        if (hot == nullptr)
            return;
        // The element, its part and its index are taken from the hot object before the step opens,
        // since opening a step lets that object go. From here on hot must not be used.
        CMIDIevent& element = *hot->GetEvent(&part, &index);
        doc.BeginEventAction(str::DeleteStep, element);
        if (IsMeasureNumberText(element))
            SuppressMeasureNumber(doc, part, index);
        else
            doc.DeleteEvent(part, index);
        selection.Refresh(part != 0);
    }
    // The layout is built a second time only if the host reports that the numbers changed.
    if (numbers && selection.GetHost().RefreshMeasureNumbers(*numbers))
        selection.RefreshLayout();
}

void CTirvonSelectionHandler::OnInsertSpace()
{
    CTirvonDoc& doc = GetDocument();
    int from = 0;
    int to = 0;
    // Only a time range of positive length gives a place and an amount. A range from 480 to 1920
    // inserts 1440 ticks at tick 480.
    if (doc.GetSelection(&from, &to) != tn_select::Range || to <= from)
        return;
    doc.BeginAction(str::InsertSpaceStep);
    // The tracks are recorded before the insertion shifts anything, so this call has to stay ahead
    // of InsertTimeInTrack.
    doc.RecordAllTracks();
    doc.InsertTimeInTrack(nullptr, from, to - from);
    GetSelection().RefreshLayout();
}

// Tries three places in turn: the object under the mouse, the cursor, and the start of the current
// page. The part can still be -1 at the end, when no part is active; the tick is then set all the
// same.
void CTirvonSelectionHandler::PasteTarget(int& tick, int& part) const
{
    const CTirvonSelection& selection = GetSelection();
    if (const CTirvonDrawObject* hot = selection.GetHotObject()) {
        tick = hot->GetTick();
        part = hot->part;
        return;
    }
    tick = selection.cursorTick;
    part = selection.cursorPart;
    CTirvonDoc& doc = GetDocument();
    if (part < 0 || doc.GetPart(part) == nullptr) {
        // Without a cursor the paste goes where the user looks: the active
        // part (of the cursor's staff when there is one) at the start of the
        // current page.
        part = -1;
        if (selection.cursorStaff >= 0)
            doc.FindActivePartOfStaff(selection.cursorStaff, &part);
        // Starts at 1 to pass over part 0 and stops at the first active part. If the cursor's
        // staff has already given a part, the loop does not run at all.
        for (int i = 1; part < 0 && i < doc.GetScore().GetPartCount(); ++i)
            if (doc.GetPart(i)->active != 0)
                part = i;
        // A cursor tick without a usable part is dropped, so that the start of the page is taken
        // below.
        tick = -1;
    }
    // Also reached with a valid cursor part whose tick is negative; that part is then kept. A page
    // on which no measure starts gives tick 0.
    if (tick < 0) {
        const CVisMeasCreator& measures = ScoreLayoutOf(doc).GetMeasures();
        const int first = measures.FirstMeasureOnPage(GetView().GetCurrentPage());
        tick = first >= 0 ? measures.GetMeasure(first).startTick : 0;
    }
}

void CTirvonSelectionHandler::OnEditPaste()
{
    CTirvonDoc& doc = GetDocument();
    // The clipboard's content arrives as a document of its own, owned here until the paste is
    // done. When there is none, the method ends before a step is opened.
    std::unique_ptr<CTirvonDoc> clipboard = doc.ReadClipboard();
    if (clipboard == nullptr)
        return;
    // Before the step opens: opening it lets the object under the mouse go.
    int tick = 0;
    int part = -1;
    PasteTarget(tick, part);
    doc.BeginAction(str::PasteStep);
    doc.Paste(clipboard.get(), tick, part);
    GetSelection().RefreshLayout();
}

void CTirvonSelectionHandler::OnEditProfile()
{
    const CTirvonDrawObject* hot = HotElementObject();
    if (hot == nullptr)
        return;
    CTirvonDoc& doc = GetDocument();
    int index = -1;
    CMIDIevent* profile = ProfileElementOf(doc, *hot->element, index);
    if (profile == nullptr)
        return;
    // The dialog works on a copy, so any answer but Ok leaves the profile and the undo history as
    // they were.
    auto result = CMIDIevent::CopyKeepingExtraData(*profile);
    int changed = 0;
    SElementEdit request;
    request.element = profile;
    request.tickEditable = false;
    if (GetSelection().GetHost().EditElement(request, *result, changed) != EElementEditResult::Ok)
        return;
    // The dialog's own profile button may have changed part 0.
    index = doc.IndexOfEvent(0, *profile);
    // The element is looked up by identity again after the dialog. If it is no longer in part 0,
    // the edited copy is dropped, because the old index could name something else.
    if (index < 0)
        return;
    doc.BeginEventAction(str::ChangeStep, *profile);
    doc.ReplaceEvent(0, index, std::move(result));
    GetSelection().RefreshLayout();
}

// Deletes the element first, so that one the document keeps (a template's)
// is never inserted a second time.
bool CTirvonSelectionHandler::MoveElementToPart(int part, int index, int target)
{
    // Needs an open undo step. The copy has to be made before the deletion, while the element is
    // still at this index; when the document refuses the deletion, the copy is discarded and the
    // target stays unchanged.
    CTirvonDoc& doc = GetDocument();
    auto copy = CMIDIevent::CopyKeepingExtraData(*doc.GetEvent(part, index));
    if (!doc.DeleteEvent(part, index))
        return false;
    doc.InsertEvent(target, std::move(copy));
    return true;
}

void CTirvonSelectionHandler::OnMoveToPart(int id)
{
    CTirvonDoc& doc = GetDocument();
    // The distance from the first id is the part number: kMoveToPartFirst + 3 means part 3. The
    // first id itself would mean part 0, which is refused as a target.
    const int target = id - kMoveToPartFirst;
    if (target < 1 || doc.GetPart(target) == nullptr)
        return;
    const std::string name = GetPartDisplayName(doc, target);
    if (doc.GetSelection() != tn_select::None) {
        bool opened = false;
        int part = -1;
        int index = -1;
        for (CMIDIevent* e = doc.GetFirstSelected(part, index); e != nullptr; e = doc.GetNextSelected(part, index)) {
            // Elements already in the target stay where they are.
            if (part == target)
                continue;
            // The step is opened at the first element that really moves, so a selection lying
            // wholly in the target part leaves no empty step behind.
            if (!opened)
                doc.BeginAction(str::MoveSelectionStep, "", name);
            opened = true;
            MoveElementToPart(part, index, target);
        }
    } else {
        const CTirvonDrawObject* hot = HotElementObject();
        if (hot == nullptr || hot->part == target)
            return;
        int part = -1;
        int index = -1;
        // Part and index are fetched before BeginAction, which lets the object under the mouse go.
        hot->GetEvent(&part, &index);
        doc.BeginAction(str::MoveToPartStep, hot->GetTypeName(), name);
        MoveElementToPart(part, index, target);
    }
    GetSelection().RefreshDrawing();
}

// Edits either all selected notes through one model or the single element under the mouse. An
// unselected element under the mouse takes precedence: with three notes selected and the pointer
// on some other symbol, only that symbol is edited.
void CTirvonSelectionHandler::OnProperties()
{
    CTirvonSelection& selection = GetSelection();
    CTirvonDoc& doc = GetDocument();
    CMIDIevent* firstNote = nullptr;
    const int notes = doc.CountSelectedNotes(&firstNote);
    const CTirvonDrawObject* hot = HotElementObject();
    int part = -1;
    int index = -1;
    CMIDIevent* element = hot != nullptr ? hot->GetEvent(&part, &index) : nullptr;
    const bool hotSelectedNote
        = element != nullptr && element->type == tn_type::Note && part > 0 && doc.IsSelected(part, index);
    if (notes > 1 && (element == nullptr || hotSelectedNote)) {
        // The dialog starts from the selected note under the mouse, or from the first selected
        // note if the pointer is on nothing.
        CMIDIevent& shown = hotSelectedNote ? *element : *firstNote;
        auto model = CMIDIevent::CopyKeepingExtraData(shown);
        SElementEdit request;
        request.element = &shown;
        request.tickEditable = false;
        request.noteCount = notes;
        int changed = 0;
        if (selection.GetHost().EditElement(request, *model, changed) != EElementEditResult::Ok)
            return;
        // The type is set to Note again whatever the dialog left in the model, since the model is
        // applied to notes only.
        model->type = tn_type::Note;
        if (doc.ChangeSelectedNotes(*model, changed))
            selection.RefreshDrawing();
        return;
    }
    if (element == nullptr)
        return;
    auto result = CMIDIevent::CopyKeepingExtraData(*element);
    SElementEdit request;
    request.element = element;
    int changed = 0;
    const EElementEditResult answer = selection.GetHost().EditElement(request, *result, changed);
    if (answer == EElementEditResult::Cancel)
        return;
    // The dialog's profile button may have changed part 0, moving the element.
    index = doc.IndexOfEvent(part, *element);
    if (index < 0)
        return;
    // Cancel has returned above, so every answer other than Ok deletes the element here.
    if (answer == EElementEditResult::Ok) {
        doc.BeginEventAction(str::ChangeStep, *element);
        doc.ReplaceEvent(part, index, std::move(result));
    } else {
        doc.BeginEventAction(str::DeleteStep, *element);
        doc.DeleteEvent(part, index);
    }
    selection.Refresh(part != 0);
}
