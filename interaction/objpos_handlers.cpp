/*
 * Moves objects whose shown position refers to the page, to a staff or to an automatic placement,
 * and holds helpers that other position handlers share. Hovers, presses and drags record the
 * pointer as a tick, staff or x offset, either in the handler or in the shared selection. A
 * release clones the hot element, edits the clone and passes it to ReplaceIfChanged, which opens
 * the undo step and swaps the clone in. The document's element is therefore not edited in place,
 * and a release without effect leaves no undo step. GetStatusText also places the tracker
 * rectangle, so it has to run after the pointer state was updated.
 */
#include "interaction/objpos_handlers.h"

#include "document/string_ids.h"
#include "document/tirvon_doc.h"
#include "interaction/selection.h"
#include "model/attribute_keys.h"
#include "model/element_types.h"
#include "model/element_views.h"
#include "model/factories.h"
#include "model/objpos.h"
#include "platform/input_keys.h"
#include "platform/numbers.h"
#include "platform/prompts.h"
#include "render/core_view.h"
#include "render/draw_object.h"
#include "render/layout_generator.h"
#include "render/score_layout.h"
#include "render/vis_meas_creator.h"
#include "render/vis_measure.h"

#include <cstdlib>

namespace {

// The result is used directly as an index into an element's pos, so it stays within 0 to 2:
// subIndex 2 gives 2, subIndex 3 falls back to 0.
std::size_t ShownPosition(const CTirvonDrawObject& object)
{
    return object.subIndex < 3 ? object.subIndex : 0;
}

// Positive even when right lies to the left of left.
std::int32_t Width(const SPageRect& r)
{
    return std::abs(r.right - r.left);
}

std::int32_t Height(const SPageRect& r)
{
    return std::abs(r.bottom - r.top);
}

// A rectangle of the object's size centred on a point.
SPageRect CentredOn(const SPageRect& object, std::int32_t x, std::int32_t y)
{
    const std::int32_t w = Width(object);
    const std::int32_t h = Height(object);
    // Right and bottom are built from the left and top just computed, so an odd size survives the
    // halving: width 5 around x 10 gives 8 to 13, still 5 wide.
    return {x - w / 2, y - h / 2, x - w / 2 + w, y - h / 2 + h};
}

// The offset a position word holds: its low 24 bits, or the reference word's
// offset when the word is negative.
std::int32_t OffsetOf(const CObjPos& pos, std::int32_t word)
{
    return CObjPos::Offset24(word < 0 ? pos.ref : word);
}

int NumberOf(const char* code)
{
    // A null item code counts as 0 instead of reaching the parser.
    return code != nullptr ? platform::atoiCompat(code) : 0;
}
} // namespace

// --- shared ------------------------------------------------------------------------

bool SameElement(const CMIDIevent& a, const CMIDIevent& b)
{
    // ReplaceIfChanged drops an edit when this returns true. A field that handlers edit but that
    // is not compared here could therefore be changed without the change ever arriving in the
    // document.
    return a.type == b.type && a.time == b.time && a.duration == b.duration && a.bot == b.bot
        && a.channel == b.channel && a.level == b.level && a.ndata == b.ndata && a.data == b.data && a.text == b.text
        && a.profile == b.profile && a.pos == b.pos && a.attributes == b.attributes;
}

bool IsBracketLine(const CMIDIevent* element)
{
    // The type is tested before AsLine, so the line view is taken of Line elements only.
    return element != nullptr && element->type == tn_type::Line && AsLine(*element).StyleIs(LineStyle::Bracket);
}

const CVisMeasCreator& CObjPosHandlerBase::Measures() const
{
    // Looked up on each call and not stored, so a handler works with the layout the document has
    // at that moment.
    return ScoreLayoutOf(GetDocument()).GetMeasures();
}

const CLayoutGenerator& CObjPosHandlerBase::Bands() const
{
    return ScoreLayoutOf(GetDocument()).GetBands();
}

const CVisMeasure* CObjPosHandlerBase::MeasureAtTick(int tick) const
{
    const CVisMeasCreator& measures = Measures();
    if (tick < 0 || measures.IsEmpty())
        return nullptr;
    const int index = measures.TickToMeasureIndex(tick, false);
    // The pointer refers to the layout's own measure. The handlers fetch it again in each call
    // instead of keeping it between events.
    return index >= 0 ? &measures.GetMeasure(index) : nullptr;
}

int CObjPosHandlerBase::SnapTick(int tick, int reference) const
{
    // Every negative tick leaves as -1, the value the handlers treat as no tick.
    if (tick < 0)
        return -1;
    if (Measures().IsEmpty()) {
        GetSelection().ReportInternalError("no measure for a tick", Measures().NoMeasureText(tick));
        return -1;
    }
    // The snapping changes the by-value parameter, so the caller's own tick is untouched until it
    // stores the result.
    SnapTickToGrid(tick, reference);
    return tick;
}

int CObjPosHandlerBase::GridOf(int part) const
{
    const int size = GetDocument().GetLayout().GetPartBandSize(part);
    // Callers divide by this size when they turn page units into percent, so zero or a negative
    // size becomes 1.
    return size > 0 ? size : 1;
}

bool CObjPosHandlerBase::StillAt(const CMIDIevent* element, int part, int index) const
{
    // Only addresses are compared and the element is not read, so a release can check a pointer
    // kept since the press before using it. The null test is needed because an index without an
    // event could otherwise match a null pointer.
    return element != nullptr && GetDocument().GetEvent(part, index) == element;
}

bool CObjPosHandlerBase::OnKeyDown(int code)
{
    // Without an object under the mouse the key is reported as not handled.
    const CTirvonDrawObject* hot = GetSelection().GetHotObject();
    return hot != nullptr && NudgeObjectOffset(*hot, code);
}

bool CObjPosHandlerBase::ReplaceIfChanged(int stepId, int part, int index, std::unique_ptr<CMIDIevent> copy)
{
    CTirvonDoc& doc = GetDocument();
    CMIDIevent* original = doc.GetEvent(part, index);
    // A missing original or copy counts as no change too, so callers refresh the display only on
    // true.
    if (original == nullptr || copy == nullptr || SameElement(*original, *copy))
        return false;
    // The step has to be opened first: it takes the original, which is still in place here and is
    // not used after the replacement.
    doc.BeginEventAction(static_cast<unsigned>(stepId), *original);
    doc.ReplaceEvent(part, index, std::move(copy));
    return true;
}

// --- page references ------------------------------------------------------------------

CTirvonSelectObjPosPage::CTirvonSelectObjPosPage(SObjPosPageServices services)
    : services_(std::move(services))
{
}

bool CTirvonSelectObjPosPage::WantsDragFrom(CTirvonDrawObject& object, SPagePoint)
{
    return IsAnchoredTo(object, CObjPos::KindPage);
}

// Owning its objects routes Space to this handler's nudge.
bool CTirvonSelectObjPosPage::OwnsObject(CTirvonDrawObject& object)
{
    return IsAnchoredTo(object, CObjPos::KindPage);
}

void CTirvonSelectObjPosPage::OnHover(SPagePoint point)
{
    // Calling an empty std::function throws, hence the test before the call. While the editor is
    // open the hot object stays what it was.
    if (services_.isTextEditOpen && services_.isTextEditOpen())
        return;
    GetSelection().FindObjectAt(GetView().GetCurrentPage(), DeviceToLogical(point), tn_type::RichText);
}

std::int32_t CTirvonSelectObjPosPage::MovePageOffset(std::int32_t offset, std::int32_t change, bool free)
{
    // Without `free`, 300 moved by -500 stops at 0. An offset of exactly 0 may go negative, so 0
    // moved by -200 gives -200, and a second drag can take an object past the point where the
    // first one stopped.
    const std::int32_t moved = offset + change;
    if (free)
        return moved;
    // An offset counts from the edge its sign names; it may not cross over.
    if (offset >= 0 && moved < 0)
        return offset > 0 ? 0 : moved;
    // The stop is -1 and not 0, because 0 belongs to the non-negative side and would make the
    // offset count from the other edge.
    if (offset < 0 && moved >= 0)
        return -1;
    return moved;
}

void CTirvonSelectObjPosPage::OnLButtonUp(unsigned, SPagePoint point)
{
    CTirvonSelection& selection = GetSelection();
    CTirvonDrawObject* hot = selection.GetHotObject();
    if (hot == nullptr || hot->element == nullptr)
        return;
    // The travel is the difference of two converted points, so it does not matter where inside the
    // object it was grabbed.
    const SPagePoint change = DeviceToLogical(point) - DeviceToLogical(selection.pressPoint);
    // A click without movement ends here, before anything is cloned.
    if (change == SPagePoint {})
        return;
    CMIDIevent& element = *hot->element;
    // Texts with the TempoRange attribute may change the sign of their offsets; all other elements
    // stop at the edge.
    const bool free = element.type == tn_type::Text && tn_attr::TempoRange.Of(element);
    auto copy = CMIDIevent::Clone(element);
    CObjPos& pos = copy->pos[ShownPosition(*hot)];
    // OffsetOf may have read the offset from the reference word. The result is written back into
    // the x and y words themselves, so from then on each axis has its own offset.
    const std::int32_t x = MovePageOffset(OffsetOf(pos, pos.x), change.x, free);
    const std::int32_t y = MovePageOffset(OffsetOf(pos, pos.y), change.y, free);
    // The mask keeps the low 24 bits and clears the sign and flag bits above them, which makes it
    // a plain page-unit offset. An offset of -1 is stored as 0xFFFFFF.
    pos.x = x & 0xFFFFFF;
    pos.y = y & 0xFFFFFF;
    if (ReplaceIfChanged(str::MoveStep, hot->part, hot->index, std::move(copy)))
        selection.RefreshLayout();
}

void CTirvonSelectObjPosPage::GetStatusText(std::string& text)
{
    CTirvonSelection& selection = GetSelection();
    const CTirvonDrawObject* hot = selection.GetHotObject();
    if (hot == nullptr || hot->element == nullptr) {
        selection.SetTrackerRect(std::nullopt);
        return;
    }
    // The tracker follows the raw travel while the button is held. The stop at an edge is applied
    // at the release, so the object can land short of the last tracker shown.
    const SPagePoint travel = selection.IsButtonHeld()
        ? DeviceToLogical(selection.lastPoint) - DeviceToLogical(selection.pressPoint)
        : SPagePoint {};
    const SPageRect& r = hot->rect;
    selection.SetTrackerRect(SPageRect {r.left + travel.x, r.top + travel.y, r.right + travel.x, r.bottom + travel.y});
    text += hot->element->GetTypeName() + " " + hot->element->Describe(GetDocument().GetServices().texts);
}

// --- staff references ------------------------------------------------------------------

bool CTirvonSelectObjPosBar::WantsDragFrom(CTirvonDrawObject& object, SPagePoint)
{
    return IsAnchoredTo(object, CObjPos::KindStaff);
}

// Owning its objects routes Space to this handler's nudge.
bool CTirvonSelectObjPosBar::OwnsObject(CTirvonDrawObject& object)
{
    return IsAnchoredTo(object, CObjPos::KindStaff);
}

void CTirvonSelectObjPosBar::TrackPoint(SPagePoint page, int measure)
{
    // Cleared first, so that each early return below leaves no tick and a release there does
    // nothing. Staff and x offset keep their former values.
    tick_ = -1;
    if (measure < 0)
        return;
    const CVisMeasure& m = Measures().GetMeasure(measure);
    if (page.y < m.measureRect.top)
        return;
    // Bands are laid out relative to the measure, so the point is too. With the measure at x 1000
    // and the staff 2500 into it, a pointer at 4000 gives relative x 3000 and an x offset of 500.
    const SPagePoint relative {page.x - m.measureRect.left, page.y - m.measureRect.top};
    const int staff = BandAtPoint(relative);
    if (staff < 0)
        return;
    staff_ = staff;
    xOffset_ = relative.x - Bands().GetBandLeft(staff);
    tick_ = SnapTick(TickFromY(m, page), -1);
    // The shared cursor tick changes only for a usable tick, while tick_ may become -1.
    if (tick_ >= 0)
        GetSelection().cursorTick = tick_;
}

void CTirvonSelectObjPosBar::OnHover(SPagePoint point)
{
    // A press being handed over keeps its object.
    if (GetSelection().GetPreviousSlot() < 0)
        GetSelection().SetHotObject(nullptr);
    const SPagePoint page = DeviceToLogical(point);
    // Off all measures the index is negative and TrackPoint just clears the tick.
    TrackPoint(page, FindVisibleMeasure(page));
}

void CTirvonSelectObjPosBar::OnDrag(SPagePoint point)
{
    if (IsOffsetDragging()) {
        TrackOffsetDrag(point);
        return;
    }
    const SPagePoint page = DeviceToLogical(point);
    const int found = FindVisibleMeasure(page);
    // Between two measures the last one touched stays in use, so the drag does not lose its tick
    // there. Until a first measure is found after the press, lastMeasure_ is -1 and there is no
    // tick.
    if (found >= 0)
        lastMeasure_ = found;
    TrackPoint(page, lastMeasure_);
}

void CTirvonSelectObjPosBar::OnLButtonDown(unsigned flags, SPagePoint point)
{
    CTirvonSelection& selection = GetSelection();
    selection.ResetTracker(IViewSelection::TrackerErase, nullptr);
    const CTirvonDrawObject* hot = selection.GetHotObject();
    if (hot == nullptr)
        return;
    // The release needs this start tick and gives up when it is negative.
    dragStartTick = hot->GetTick();
    staff_ = -1;
    lastMeasure_ = -1;
    // With Shift the base class's offset drag takes over; OnDrag and OnLButtonUp test for it
    // before doing anything of their own.
    if ((flags & platform::input::MouseShift) != 0)
        BeginOffsetDrag(*hot, point);
}

void CTirvonSelectObjPosBar::OnLButtonUp(unsigned, SPagePoint point)
{
    if (IsOffsetDragging()) {
        EndOffsetDrag(point);
        return;
    }
    CTirvonSelection& selection = GetSelection();
    CTirvonDrawObject* hot = selection.GetHotObject();
    // A tick of -1 gives no measure, so letting go outside the staves leaves the element alone.
    const CVisMeasure* measure = MeasureAtTick(tick_);
    if (hot == nullptr || hot->element == nullptr || measure == nullptr || dragStartTick < 0)
        return;
    selection.cursorTick = tick_;
    auto copy = CMIDIevent::Clone(*hot->element);
    ApplyTimeHandle(*copy);
    CObjPos& pos = copy->pos[ShownPosition(*hot)];
    const std::int32_t w = Width(hot->rect);
    const std::int32_t inside = measure->measureRect.right - measure->measureRect.left;
    // The sub-option decides how the stored x counts. With x offset 500, object width 200 and a
    // measure 10000 wide, option 0 stores -600 (0xFFFDA8 after masking) and option 1 stores 9600.
    // Other options keep their x.
    switch (pos.GetSubOption()) {
    case 0: pos.x = (-xOffset_ - w / 2) & 0xFFFFFF; break;
    case 1: pos.x = (inside - xOffset_ + w / 2) & 0xFFFFFF; break;
    default: break;
    }
    // An earlier vertical offset is dropped on every such move.
    pos.y = 0;
    if (ReplaceIfChanged(str::MoveStep, hot->part, hot->index, std::move(copy)))
        selection.RefreshLayout();
}

void CTirvonSelectObjPosBar::DropItem(unsigned flags, SPagePoint point, int elementType, const char* itemCode)
{
    // Crescendos are placed here; every other item type is left to the base class.
    if (elementType != tn_type::Crescendo) {
        CTirvonSelectionHandler::DropItem(flags, point, elementType, itemCode);
        return;
    }
    CTirvonDoc& doc = GetDocument();
    int part = -1;
    const CVisMeasure* measure = MeasureAtTick(tick_);
    // The staff is tested first, so the part lookup is not made with a negative staff. The lookup
    // also fills in `part`.
    if (staff_ < 0 || doc.FindActivePartOfStaff(staff_, &part) == nullptr || measure == nullptr)
        return;
    // The new crescendo lasts as long as the measure it is dropped in. Item codes count from 1 and
    // the argument from 0, so code 1 passes 0.
    auto crescendo = CreateCrescendoElement(tick_, measure->length, NumberOf(itemCode) - 1);
    // The step must be opened before the insert, which moves the element away.
    doc.BeginEventAction(str::InsertStep, *crescendo);
    doc.InsertEvent(part, std::move(crescendo));
    GetSelection().RefreshLayout();
}

void CTirvonSelectObjPosBar::GetStatusText(std::string& text)
{
    CTirvonSelection& selection = GetSelection();
    const CVisMeasure* measure = staff_ >= 0 ? MeasureAtTick(tick_) : nullptr;
    if (measure == nullptr) {
        text = "moviebarrie " + std::to_string(tick_) + ", " + std::to_string(staff_);
        selection.SetTrackerRect(std::nullopt);
        return;
    }
    text = Measures().FormatPosition(tick_) + " " + std::to_string(staff_) + ", " + std::to_string(xOffset_)
        + "  moveObjPosBar";
    // The height comes from the snapped tick, so the tracker jumps from grid step to grid step
    // while x follows the pointer freely.
    const std::int32_t y = measure->TickToY(tick_);
    const std::int32_t staffLeft = measure->measureRect.left + Bands().GetBandLeft(staff_);
    // With a hot object the tracker has that object's size; without one it is a line of no height
    // across the staff.
    if (const CTirvonDrawObject* hot = selection.GetHotObject())
        selection.SetTrackerRect(CentredOn(hot->rect, staffLeft + xOffset_, y));
    else
        selection.SetTrackerRect(
            SPageRect {staffLeft, y, measure->measureRect.left + Bands().GetBandRight(staff_), y});
}

// --- automatic positions ------------------------------------------------------------------

bool CTirvonSelectObjPosProfile::WantsDragFrom(CTirvonDrawObject& object, SPagePoint)
{
    return IsAnchoredTo(object, CObjPos::KindAuto);
}

bool CTirvonSelectObjPosProfile::OwnsObject(CTirvonDrawObject& object)
{
    return IsAnchoredTo(object, CObjPos::KindAuto);
}

void CTirvonSelectObjPosProfile::OnLButtonDown(unsigned flags, SPagePoint point)
{
    CTirvonSelection& selection = GetSelection();
    selection.ResetTracker(IViewSelection::TrackerErase, nullptr);
    const CTirvonDrawObject* hot = selection.GetHotObject();
    if (hot == nullptr || hot->element == nullptr)
        return;
    // The element's own position only says automatic. The profile tells where it really ends up,
    // and a page placement is moved by offsets instead of by tick.
    const bool pagePlaced = GetDocument().GetProfileObjPos(hot->element).GetRefKind() == CObjPos::KindPage;
    if ((flags & platform::input::MouseShift) != 0 || IsMeasureNumberText(*hot->element) || pagePlaced)
        BeginOffsetDrag(*hot, point);
    // The cursor starts at the object's own tick, so a release without a drag in between works
    // with the press tick.
    selection.cursorTick = hot->GetTick();
    dragStartTick = hot->GetTick();
}

void CTirvonSelectObjPosProfile::OnDrag(SPagePoint point)
{
    if (IsOffsetDragging()) {
        TrackOffsetDrag(point);
        return;
    }
    CTirvonSelection& selection = GetSelection();
    const SPagePoint page = DeviceToLogical(point);
    const int measure = FindVisibleMeasure(page);
    // Off the measures the tick becomes -1, which hides the tracker and makes a release there do
    // nothing.
    selection.cursorTick = measure < 0 ? -1 : SnapTick(TickFromY(Measures().GetMeasure(measure), page), -1);
}

void CTirvonSelectObjPosProfile::OnLButtonUp(unsigned, SPagePoint point)
{
    if (IsOffsetDragging()) {
        EndOffsetDrag(point);
        return;
    }
    CTirvonSelection& selection = GetSelection();
    CTirvonDrawObject* hot = selection.GetHotObject();
    if (hot == nullptr || hot->element == nullptr || selection.cursorTick < 0 || dragStartTick < 0)
        return;
    auto copy = CMIDIevent::Clone(*hot->element);
    // Only the time handling touches the clone here; this handler writes no position words, so the
    // placement stays automatic.
    ApplyTimeHandle(*copy);
    if (ReplaceIfChanged(str::MoveStep, hot->part, hot->index, std::move(copy)))
        selection.RefreshLayout();
}

void CTirvonSelectObjPosProfile::GetStatusText(std::string& text)
{
    CTirvonSelection& selection = GetSelection();
    const int tick = selection.cursorTick;
    if (tick < 0) {
        selection.SetTrackerRect(std::nullopt);
        return;
    }
    text = Measures().FormatPosition(tick) + " moveObjPosProfile";
    if (const CVisMeasure* measure = MeasureAtTick(tick)) {
        // The tracker is a line of no height at the snapped tick, from the bar's left edge to the
        // measure's right edge.
        const std::int32_t y = measure->TickToY(tick);
        selection.SetTrackerRect(SPageRect {measure->barLeftX, y, measure->measureRect.right, y});
    } else {
        selection.SetTrackerRect(std::nullopt);
    }
}
