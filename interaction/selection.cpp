/*
 * Sends mouse, key and command input to handlers kept in numbered slots, and holds what they
 * share: the hot object under the mouse, the tracker frame and the last pointer position. Movement
 * goes to the active handler, while keys and commands go first to the handler that owns the hot
 * object. A press can lend the active slot to another handler; previousSlot_ then holds the slot
 * to return to until release or cancel. Draw objects do not outlive a rebuild, so the hot object
 * is held with a structure generation and forgotten on each refresh. Edits made here clone the
 * event, begin an action, replace the event and then refresh, in that order.
 */
#include "interaction/selection.h"

#include "document/string_ids.h"
#include "document/tirvon_doc.h"
#include "interaction/string_ids.h"
#include "model/attribute_keys.h"
#include "model/element_types.h"
#include "model/element_views.h"
#include "platform/canvas.h"
#include "platform/errors.h"
#include "platform/input_keys.h"
#include "platform/prompts.h"
#include "platform/string_table.h"
#include "render/core_view.h"
#include "render/draw_object.h"

#include <cstdlib>
#include <limits>
#include <utility>

namespace {
constexpr int kTakeOverDistance = 9; // pixels the pointer may move before a drag is handed on
constexpr int kPartOverviewCommand = 32776;

// The selection is looked up by part and index, so both must still match the document the object
// was built from.
bool IsSelectedBracketLine(const CTirvonDoc& doc, const CTirvonDrawObject& object)
{
    const CMIDIevent* line = object.element;
    return line != nullptr && line->type == tn_type::Line && AsLine(*line).StyleIs(LineStyle::Bracket)
        && doc.IsSelected(object.part, object.index);
}

bool IsStemHandleKind(const CTirvonDrawObject& object)
{
    return object.kind == tn_kind::StemHandle || object.kind == tn_kind::StemBend
        || object.kind == tn_kind::StemHeight;
}

// The distance stays squared because callers only compare it. For a rect from (0, 0) to (10, 20)
// and the point (8, 14), the centre is (5, 10) and the result 9 + 16 = 25. The 64-bit type keeps
// the squares of large page coordinates from overflowing.
std::int64_t DistanceToCentre(const SPageRect& r, SPagePoint p)
{
    const std::int64_t dx = p.x - (r.left + r.right) / 2;
    const std::int64_t dy = p.y - (r.top + r.bottom) / 2;
    return dx * dx + dy * dy;
}
} // namespace

// --- the structure generation -------------------------------------------------

SStructureGeneration StructureGenerationOf(CTirvonCoreView& view)
{
    // Either number moving on makes older draw object pointers stale: the first follows the
    // document, the second the view's builds.
    return {view.GetDocument().GetChangeCounter(), view.GetBuildCount()};
}

// A null object is stored too and counts as "nothing there", not as lost. Set is also what ends an
// earlier cleared state.
void CDrawObjectRef::Set(CTirvonDrawObject* object, CTirvonCoreView& view)
{
    object_ = object;
    cleared_ = false;
    generation_ = StructureGenerationOf(view);
}

// Clearing an empty reference does not make it lost, but once an object has been dropped, a second
// Clear keeps that fact.
void CDrawObjectRef::Clear()
{
    cleared_ = cleared_ || object_ != nullptr;
    object_ = nullptr;
}

// The pointer is compared and handed out but never dereferenced here, so a stale one does no harm;
// callers get null instead and must ask again after any rebuild.
CTirvonDrawObject* CDrawObjectRef::Get(CTirvonCoreView& view) const
{
    return object_ != nullptr && generation_ == StructureGenerationOf(view) ? object_ : nullptr;
}

// True when an object was held and then dropped by Clear or outdated by a new generation. A hover
// that found nothing gives false, so a press over empty space starts no new search.
bool CDrawObjectRef::WasLost(CTirvonCoreView& view) const
{
    return cleared_ || (object_ != nullptr && !(generation_ == StructureGenerationOf(view)));
}

// --- construction ---------------------------------------------------------------

CTirvonSelection::CTirvonSelection(CTirvonCoreView& view, ISelectionHost& host)
    : view_(view)
    , host_(host)
{
    // Every slot gets a plain handler, which lets GetHandler dereference a slot without a null
    // check even before InstallHandler has filled it.
    for (auto& handler : handlers_) {
        handler = std::make_unique<CTirvonSelectionHandler>();
        handler->SetOwner(*this);
    }
    view_.SetSelection(this);
}

CTirvonSelection::~CTirvonSelection()
{
    // The active handler is switched off while the view still knows this selection; only then does
    // the view let go of the pointer.
    handlers_[static_cast<std::size_t>(activeSlot_)]->Activate(false);
    view_.SetSelection(nullptr);
}

// Takes ownership of the handler. A null handler or a bad slot throws before anything has changed.
void CTirvonSelection::InstallHandler(int slot, std::unique_ptr<CTirvonSelectionHandler> handler)
{
    if (handler == nullptr)
        platform::throwInvalidArgument("no handler given");
    CTirvonSelectionHandler& old = GetHandler(slot);
    // The old handler must be deactivated before the move below destroys it; after that move the
    // reference is dangling.
    if (slot == activeSlot_)
        old.Activate(false);
    handler->SetOwner(*this);
    handlers_[static_cast<std::size_t>(slot)] = std::move(handler);
    // The new handler has its owner and its place in the slot before it is activated, so Activate
    // can already use both.
    if (slot == activeSlot_)
        GetHandler(slot).Activate(true);
}

CTirvonSelectionHandler& CTirvonSelection::GetHandler(int slot) const
{
    if (slot < 0 || slot >= tn_handler::Count)
        platform::throwInvalidArgument("handler slot " + std::to_string(slot));
    return *handlers_[static_cast<std::size_t>(slot)];
}

CTirvonDoc& CTirvonSelection::GetDocument() const
{
    return view_.GetDocument();
}

// Slots are asked in ascending order and the first owner wins. Slot 0 is not asked; with no hot
// object or no owner, the active handler answers.
CTirvonSelectionHandler& CTirvonSelection::OwnerOfHot()
{
    if (CTirvonDrawObject* hot = GetHotObject()) {
        for (int slot = 1; slot < tn_handler::Count; ++slot)
            if (GetHandler(slot).OwnsObject(*hot))
                return GetHandler(slot);
    }
    return GetActiveHandler();
}

// --- mouse ------------------------------------------------------------------------

void CTirvonSelection::DeliverLastPoint()
{
    // Callers set lastPoint first. The value of buttonHeld_ alone decides between drag and hover,
    // so the place where it changes within a press or release matters.
    if (buttonHeld_)
        GetActiveHandler().OnDrag(lastPoint);
    else
        GetActiveHandler().OnHover(lastPoint);
}

void CTirvonSelection::OnMouseMove(unsigned flags, SPagePoint point)
{
    keyFlags = flags;
    lastPoint = point;
    DeliverLastPoint();
    UpdateStatusText();
}

// Only the first switch of a press is remembered. If a length handle and then Alt both switch, the
// release still goes back to the handler active before the press. These switches change
// activeSlot_ without calling Activate.
void CTirvonSelection::RememberActive()
{
    if (previousSlot_ < 0)
        previousSlot_ = activeSlot_;
}

void CTirvonSelection::OnLButtonDown(unsigned flags, SPagePoint point)
{
    keyFlags = flags;
    FindLostHotObject(point);
    // A click on a line tail is used up here: no capture is taken and no handler sees the press.
    if (SwitchOffLineTail(point))
        return;
    const SPagePoint page = host_.DeviceToLogical(point, true);
    // The order gives precedence: Alt can override the length handle, and the stem check below can
    // override both.
    SwitchToLengthHandle(page);
    if (host_.IsAltDown())
        SwitchForAlt(page);
    CTirvonDrawObject* hot = GetHotObject();
    // The stem handler keeps its tracking only when the press is on a stem handle that has no
    // element of its own.
    if (hot == nullptr || hot->kind != tn_kind::StemHandle || hot->element != nullptr)
        GetHandler(tn_handler::ObjPosStem).ResetTracking();
    pressPoint = point;
    if (hot != nullptr && IsStemHandleKind(*hot) && !IsSelectedBracketLine(GetDocument(), *hot)) {
        RememberActive();
        activeSlot_ = tn_handler::ObjPosStem;
    }
    lastPoint = point;
    // The handler that now holds the slot may not have seen the pointer yet, so it gets a hover at
    // the press point before buttonHeld_ turns the next delivery into a drag.
    DeliverLastPoint();
    UpdateStatusText();
    buttonHeld_ = true;
    host_.SetCapture(true);
    GetActiveHandler().OnLButtonDown(flags, point);
    DeliverLastPoint();
    UpdateStatusText();
}

// A build since the last hover forgot the object under the mouse; the press
// finds it again, so that it reaches the handler of what lies under it.
void CTirvonSelection::FindLostHotObject(SPagePoint client)
{
    // During a borrowed press the hot object was chosen on purpose, so it is not searched again.
    if (!hot_.WasLost(view_) || previousSlot_ >= 0)
        return;
    hot_.Clear();
    const SPagePoint page = host_.DeviceToLogical(client, true);
    FindObjectAt(view_.GetCurrentPage(), page, GetActiveHandler().GetKindFilter());
}

bool CTirvonSelection::SwitchOffLineTail(SPagePoint client)
{
    int part = -1;
    int index = -1;
    std::string key;
    CMIDIevent* line = FindLineTailAt(client, &part, &index, &key);
    if (line == nullptr)
        return false;
    CTirvonDoc& doc = GetDocument();
    // The edit is made on a copy, because the action must begin with the unchanged line still in
    // the document. After ReplaceEvent the line pointer is not used again.
    auto copy = CMIDIevent::Clone(*line);
    copy->attributes[key] = "0";
    doc.BeginEventAction(str::ChangeStep, *line);
    doc.ReplaceEvent(part, index, std::move(copy));
    RefreshDrawing();
    return true;
}

void CTirvonSelection::SwitchToLengthHandle(SPagePoint page)
{
    if (CTirvonDrawObject* handle = FindLengthHandle(page)) {
        SetHotObject(handle);
        RememberActive();
        activeSlot_ = tn_handler::ObjPosSystem;
    }
}

void CTirvonSelection::SwitchForAlt(SPagePoint page)
{
    // If the press has already switched handlers, its hot object is kept. Otherwise FindNoteAt
    // searches, and it sets the hot object even when it finds nothing.
    CTirvonDrawObject* note
        = previousSlot_ >= 0 ? GetHotObject() : FindNoteAt(view_.GetCurrentPage(), page, false);
    if (note == nullptr || note->element == nullptr)
        return;
    const bool isNote = note->element->type == tn_type::Note;
    if (!isNote && !IsNoteSymbol(note->element))
        return;
    SetHotObject(note);
    RememberActive();
    activeSlot_ = isNote ? tn_handler::Note : tn_handler::ObjPosNote;
}

void CTirvonSelection::OnLButtonUp(unsigned flags, SPagePoint point)
{
    keyFlags = flags;
    lastPoint = point;
    // The final position still arrives as a drag, since buttonHeld_ is cleared only afterwards.
    DeliverLastPoint();
    UpdateStatusText();
    // Cleared before the capture is released, so that a CancelPress called during the release
    // returns at once.
    buttonHeld_ = false;
    host_.SetCapture(false);
    GetActiveHandler().OnLButtonUp(flags, point);
    // The borrowed handler has received its button-up by now. The original one comes back before
    // the last delivery, which reaches it as a hover.
    if (previousSlot_ >= 0) {
        activeSlot_ = previousSlot_;
        previousSlot_ = -1;
    }
    DeliverLastPoint();
    UpdateStatusText();
}

// Ends a press without a last drag or button-up; the handler gets CancelPress instead. Without a
// held button nothing happens, so repeated calls are harmless.
void CTirvonSelection::CancelPress()
{
    if (!buttonHeld_)
        return;
    buttonHeld_ = false;
    host_.SetCapture(false);
    GetActiveHandler().CancelPress();
    if (previousSlot_ >= 0) {
        activeSlot_ = previousSlot_;
        previousSlot_ = -1;
    }
    ResetTracker(TrackerErase, nullptr);
    UpdateStatusText();
}

// Returns 0 while the pointer is still close to the press point or after a handover, and -1 when
// there is no hot object or no other handler takes the drag. From a press at (100, 100), the point
// (109, 91) is still close, while (110, 100) is 10 pixels away and starts the search for a taker.
int CTirvonSelection::TakeOverDrag(SPagePoint point)
{
    if (std::abs(point.x - pressPoint.x) <= kTakeOverDistance && std::abs(point.y - pressPoint.y) <= kTakeOverDistance)
        return 0;
    CTirvonDrawObject* hot = GetHotObject();
    if (hot == nullptr)
        return -1;
    int taker = -1;
    // The lowest slot that wants the drag wins. If that is the active one, higher slots are not
    // asked and the result is -1.
    for (int slot = 1; slot < tn_handler::Count && taker < 0; ++slot)
        if (GetHandler(slot).WantsDragFrom(*hot, point))
            taker = slot;
    if (taker < 0 || taker == activeSlot_)
        return -1;
    previousSlot_ = activeSlot_;
    activeSlot_ = taker;
    // The press is replayed at its original point, so the taker starts where the button went down.
    // buttonHeld_ must be false for this, or the hover within OnLButtonDown would arrive as a
    // drag.
    buttonHeld_ = false;
    OnLButtonDown(keyFlags, pressPoint);
    lastPoint = point;
    DeliverLastPoint();
    UpdateStatusText();
    return 0;
}

// True only when the host showed the voice connection menu; after a handler's context menu the
// result is false.
bool CTirvonSelection::OnRButtonDown(unsigned flags, SPagePoint point)
{
    keyFlags = flags;
    if (host_.ShowVoiceConnectionMenu(point))
        return true;
    OwnerOfHot().OnContextMenu();
    return false;
}

void CTirvonSelection::OnLButtonDblClk(SPagePoint point)
{
    GetHandler(tn_handler::ObjPosStem).AddBendPoint(point);
}

bool CTirvonSelection::OnMouseWheel(int delta, SPagePoint point)
{
    return GetHandler(tn_handler::ObjPosStem).OnMouseWheel(delta, point);
}

// --- keys and commands --------------------------------------------------------------

bool CTirvonSelection::OnKeyDown(int code)
{
    // Space flips a slur under the mouse first; over anything else it goes on to the handler like
    // other keys.
    if (code == platform::input::vk::Space && FlipSlurUnderMouse())
        return true;
    return OwnerOfHot().OnKeyDown(code);
}

bool CTirvonSelection::FlipSlurUnderMouse()
{
    CTirvonDrawObject* hot = GetHotObject();
    int part = -1;
    int index = -1;
    CMIDIevent* slur = hot != nullptr ? hot->GetEvent(&part, &index) : nullptr;
    if (slur == nullptr || slur->type != tn_type::Slur)
        return false;
    CTirvonDoc& doc = GetDocument();
    auto copy = CMIDIevent::Clone(*slur);
    SlurView view = AsSlur(*copy);
    view.KeepWords(SlurView::SlurTypeWord + 1);
    // XOR with 1 swaps the two types of a pair: 2 becomes 3 and 3 becomes 2. The view writes into
    // the copy, so it must be finished before the copy is moved away.
    view.SetSlurType(view.SlurType() ^ 1);
    doc.BeginEventAction(str::ChangeStep, *slur);
    doc.ReplaceEvent(part, index, std::move(copy));
    RefreshDrawing();
    return true;
}

bool CTirvonSelection::OnCmdMsg(int id)
{
    CTirvonSelectionHandler& target = OwnerOfHot();
    if (target.runCommand(id))
        return true;
    CTirvonSelectionHandler& idle = GetHandler(tn_handler::Idle);
    // The idle handler is the fallback, unless it was the target itself and has already declined
    // the command.
    return &target != &idle && idle.runCommand(id);
}

// --- overlay, tips, undo ----------------------------------------------------------------

void CTirvonSelection::Draw(platform::Canvas& canvas, int page)
{
    GetActiveHandler().Draw(canvas, page);
}

void CTirvonSelection::DrawTrackerRect(platform::Canvas& canvas)
{
    DrawTrackerFrame(canvas, tracker_);
}

bool CTirvonSelection::GetToolTipText(std::string& text)
{
    return GetActiveHandler().GetToolTipText(text);
}

void CTirvonSelection::OnUndoApplied(CDocAtomAction& atom)
{
    GetActiveHandler().OnUndoApplied(atom);
}

// --- the active handler and the tracker -----------------------------------------------------

int CTirvonSelection::SetActiveHandler(int slot)
{
    // Looked up first, so a bad slot throws before the tracker, the hot object or the old handler
    // is touched.
    CTirvonSelectionHandler& next = GetHandler(slot);
    GetHandler(tn_handler::ObjPosStem).ResetTracking();
    ResetTracker(TrackerErase, nullptr);
    GetActiveHandler().Activate(false);
    cursorTick = 0;
    hot_.Clear();
    // While the new handler is being activated, activeSlot_ still names the old slot.
    next.Activate(true);
    activeSlot_ = slot;
    return slot;
}

bool CTirvonSelection::IsTrackingStem(int part, int tick, int page) const
{
    return GetHandler(tn_handler::ObjPosStem).IsTrackingStem(part, tick, page);
}

// Status is emptied in every mode, even before an unknown mode throws. TrackerClear forgets the
// frame without a repaint, TrackerErase repaints only if there was one, and TrackerEraseKeep
// repaints but keeps the rect.
void CTirvonSelection::ResetTracker(int mode, std::string* status)
{
    if (status != nullptr)
        status->clear();
    switch (mode) {
    case TrackerClear: tracker_ = {}; break;
    case TrackerErase:
        if (!(tracker_ == SPageRect {}))
            host_.InvalidateOverlay();
        tracker_ = {};
        break;
    case TrackerEraseKeep: host_.InvalidateOverlay(); break;
    case TrackerStatus:
        if (status != nullptr)
            GetActiveHandler().GetStatusText(*status);
        break;
    default: platform::throwInvalidArgument("tracker mode " + std::to_string(mode));
    }
}

void CTirvonSelection::SetTrackerRect(const std::optional<SPageRect>& rect)
{
    // No rect and an empty rect mean the same. An unchanged rect returns early, so hovering over
    // one object does not repaint the overlay on each move.
    const SPageRect next = rect.value_or(SPageRect {});
    if (next == tracker_)
        return;
    tracker_ = next;
    host_.InvalidateOverlay();
}

// The result says whether there is an object, not whether a frame is shown: a selected line gives
// true with the tracker removed.
bool CTirvonSelection::SetTrackerFromObject(const CTirvonDrawObject* object)
{
    if (object == nullptr) {
        SetTrackerRect(std::nullopt);
        return false;
    }
    if ((object->kind == tn_kind::Line || object->kind == tn_kind::LineDot) && object->element != nullptr
        && GetDocument().IsSelected(object->part, object->index)) {
        SetTrackerRect(std::nullopt);
        return true;
    }
    SPageRect r = object->rect;
    // Objects narrower than 100 grow by 100 on both sides: 500 to 540 becomes 400 to 640. A width
    // of exactly 100 stays as it is, and height follows the same rule.
    if (std::abs(r.right - r.left) < 100) {
        r.left -= 100;
        r.right += 100;
    }
    if (std::abs(r.bottom - r.top) < 100) {
        r.top -= 100;
        r.bottom += 100;
    }
    SetTrackerRect(r);
    return true;
}

void CTirvonSelection::UpdateStatusText()
{
    std::string text;
    GetActiveHandler().GetStatusText(text);
    host_.SetStatusText(text.empty() ? platform::loadString(str::Ready) : text);
}

// --- hit tests -----------------------------------------------------------------------------

CTirvonDrawObject* CTirvonSelection::FindNoteAt(int page, SPagePoint point, bool selectedOnly)
{
    CTirvonDoc& doc = GetDocument();
    CTirvonDrawObject* best = nullptr;
    bool bestInside = false;
    std::int64_t bestDistance = std::numeric_limits<std::int64_t>::max();
    for (CTirvonDrawObject* object : view_.GetPageObjects(page)) {
        if (object->page != page)
            continue;
        const int kind = object->ResolvedKind();
        if (kind != tn_type::Note && kind != tn_type::Symbol)
            continue;
        const CMIDIevent* element = object->element;
        if (element == nullptr || (element->type != tn_type::Note && !IsNoteSymbol(element)))
            continue;
        if (selectedOnly && !doc.IsSelected(object->part, object->index))
            continue;
        if (!object->HitTest(page, point))
            continue;
        const SPageRect r = Normalized(object->rect);
        const bool inside = r.Contains(point);
        const std::int64_t distance = DistanceToCentre(r, point);
        // HitTest can accept points outside the rect, so an object that really contains the point
        // beats one that does not. Among equals the nearer centre wins, and on a tie the earlier
        // object stays.
        if (best == nullptr || (inside && !bestInside) || (inside == bestInside && distance < bestDistance)) {
            best = object;
            bestInside = inside;
            bestDistance = distance;
        }
    }
    SetHotObject(best);
    return best;
}

CTirvonDrawObject* CTirvonSelection::FindObjectAt(int page, SPagePoint point, int kindFilter)
{
    // A negative page leaves the hot object untouched, whereas a search that finds nothing resets
    // it to null.
    if (page < 0)
        return nullptr;
    // While a handler is borrowed for a press, the object it was borrowed for stays hot, whatever
    // lies under the pointer.
    if (previousSlot_ >= 0)
        return GetHotObject();
    CTirvonDrawObject* found = view_.HitTest(page, point, kindFilter);
    SetHotObject(found);
    return found;
}

CTirvonDrawObject* CTirvonSelection::FindLineLengthHandleAt(SPagePoint client)
{
    return FindLengthHandle(host_.DeviceToLogical(client, true));
}

// The last object of the current page that is the length handle of a
// selected bracket line under the page point.
CTirvonDrawObject* CTirvonSelection::FindLengthHandle(SPagePoint page)
{
    const int current = view_.GetCurrentPage();
    const CDrawObjectList& objects = view_.GetPageObjects(current);
    // Counts down with an unsigned index: three objects are visited as 2, 1, 0, and an empty list
    // ends the loop at once.
    for (std::size_t i = objects.GetCount(); i-- > 0;) {
        CTirvonDrawObject& object = objects.At(i);
        if (object.page == current && object.kind == tn_kind::StemHandle && object.selectOnly
            && object.HitTest(current, page) && IsSelectedBracketLine(GetDocument(), object))
            return &object;
    }
    return nullptr;
}

// Each output may be null; those given are reset first, to -1 or empty, so they are defined when
// nothing is found. The returned event is the drawn object's own element, not a copy.
CMIDIevent* CTirvonSelection::FindLineTailAt(SPagePoint client, int* part, int* index, std::string* key)
{
    if (part != nullptr)
        *part = -1;
    if (index != nullptr)
        *index = -1;
    if (key != nullptr)
        key->clear();
    const SPagePoint p = host_.DeviceToLogical(client, true);
    CTirvonDoc& doc = GetDocument();
    const int current = view_.GetCurrentPage();
    const CDrawObjectList& objects = view_.GetPageObjects(current);
    for (std::size_t i = objects.GetCount(); i-- > 0;) {
        CTirvonDrawObject& object = objects.At(i);
        if (object.page != current || object.kind != tn_kind::Block || !IsSelectedBracketLine(doc, object))
            continue;
        int band = doc.GetLayout().GetPartBandSize(object.part);
        if (band <= 0)
            band = 1;
        const SPageRect r = Normalized(object.rect);
        // Each tail is a square centred one band beside the block and one and a half bands below
        // its top. With a band of 100 and the top at 1000, tailY is 1150 and reach 50, so y from
        // 1100 to 1200 counts. The smallest band would halve to 0, hence a reach of at least 1.
        const std::int32_t tailY = r.top + band / 2 + band;
        const std::int32_t reach = band < 2 ? 1 : band / 2;
        const auto near = [&](std::int32_t x, std::int32_t y) {
            return std::abs(p.x - x) <= reach && std::abs(p.y - y) <= reach;
        };
        const char* found = nullptr;
        if (near(r.left - band, tailY) && tn_attr::LeftTail.Of(*object.element))
            found = tn_attr::LeftTail.key;
        else if (near(r.right + band, tailY) && !(std::abs(p.x - r.right) < 50 && std::abs(p.y - r.top) < 50)
            && tn_attr::RightTail.Of(*object.element))
            found = tn_attr::RightTail.key;
        if (found == nullptr)
            continue;
        if (part != nullptr)
            *part = object.part;
        if (index != nullptr)
            *index = object.index;
        if (key != nullptr)
            *key = found;
        return object.element;
    }
    return nullptr;
}

// --- edits of no single handler ------------------------------------------------------------

int CTirvonSelection::EnsurePartForBar(int staff)
{
    // Returns the new part's index, or -1 when nothing was inserted: for a negative staff, a staff
    // that already has an active part, or any answer but Yes. No also runs the part overview
    // command, while Cancel just leaves.
    CTirvonDoc& doc = GetDocument();
    if (staff < 0 || doc.FindActivePartOfStaff(staff) != nullptr)
        return -1;
    const platform::PromptAnswer answer = doc.GetServices().prompts.showString(
        str::AskCreatePart, platform::PromptIcon::Question, platform::PromptButtons::YesNoCancel);
    if (answer == platform::PromptAnswer::No)
        host_.RunViewCommand(kPartOverviewCommand);
    if (answer != platform::PromptAnswer::Yes)
        return -1;
    auto part = std::make_unique<CMIDItrack>();
    part->band = staff;
    part->active = 1;
    doc.BeginAction(str::InsertPartStep, "");
    const int index = doc.InsertTrack(-1, std::move(part));
    RefreshDrawing();
    return index;
}

int CTirvonSelection::GetGraceDistance(int part, bool targetIsGrace, int side, int key) const
{
    const int c = GetDocument().GetLayout().GetPartBandSize(part);
    if (targetIsGrace)
        return 2 * c;
    // Adding 12 keeps negative keys in range: -1 gives 11 instead of -1.
    const int pitchClass = ((key % 12) + 12) % 12;
    const bool black = pitchClass == 1 || pitchClass == 3 || pitchClass == 6 || pitchClass == 8 || pitchClass == 10;
    // Black keys need the wide distance on the negative side, the others on the positive side;
    // side 0 is narrow for both. With c = 100, key 61 is pitch class 1, so side -1 gives 250 and
    // side 1 gives 225. A grace target gets 200.
    const bool wide = black ? side < 0 : side > 0;
    return 2 * c + (wide ? 2 * (c / 4) : c / 4);
}

// --- refreshing ----------------------------------------------------------------------------

void CTirvonSelection::RefreshDrawing()
{
    view_.RebuildDrawObjects();
    UpdateAllViews();
}

void CTirvonSelection::RefreshLayout()
{
    host_.LayOutAgain();
    UpdateAllViews();
}

void CTirvonSelection::Refresh(bool rebuildOnly)
{
    if (rebuildOnly)
        RefreshDrawing();
    else
        RefreshLayout();
}

void CTirvonSelection::UpdateAllViews()
{
    // Draw object pointers may be outdated after a rebuild, so the hot object goes before the
    // views repaint. Clear marks it as lost, which lets the next press find it again without a
    // mouse move.
    hot_.Clear();
    GetDocument().UpdateAllViews(nullptr, ViewHint::Repaint);
}

// Begins no action of its own; a caller that needs an undo step must begin one itself.
void CTirvonSelection::NoteLiveEdit()
{
    GetDocument().NoteStructureChange();
    RefreshDrawing();
}

void CTirvonSelection::ReportInternalError(std::string_view kind, const std::string& text)
{
    // The kind is recorded before the message is shown, so each kind warns once per selection
    // object, even if the error recurs while the prompt is open. A repeat also skips the
    // CancelPress below.
    if (!reportedErrors_.emplace(kind).second)
        return;
    GetDocument().GetServices().prompts.show(text, platform::PromptIcon::Warning);
    CancelPress();
}
