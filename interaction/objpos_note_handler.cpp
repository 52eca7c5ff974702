// The note-reference handler's pointer, keys and status text.
#include "interaction/objpos_handlers.h"

#include "document/string_ids.h"
#include "document/tirvon_doc.h"
#include "interaction/selection.h"
#include "model/attribute_keys.h"
#include "model/element_types.h"
#include "model/element_views.h"
#include "model/objpos.h"
#include "platform/input_keys.h"
#include "render/core_view.h"
#include "render/draw_object.h"
#include "render/layout_generator.h"
#include "render/vis_meas_creator.h"
#include "render/vis_measure.h"

#include <algorithm>
#include <cstdlib>

namespace {
namespace keys = platform::input;

constexpr int kOctave = 12;

std::size_t ShownPosition(const CTirvonDrawObject& object)
{
    return object.subIndex < 3 ? object.subIndex : 0;
}

// A square of half-width `half` around a point.
SPageRect SquareAround(SPagePoint p, std::int32_t half)
{
    return {p.x - half, p.y - half, p.x + half, p.y + half};
}

// The end handle of a line or an ornament.
bool IsHandle(const CTirvonDrawObject& object)
{
    // For a bracket this decides between dragging one end and moving the whole; an ornament can be
    // re-anchored by such a handle alone.
    return object.selectOnly || object.kind == tn_kind::StemHandle;
}

int PitchOffsetOf(const CTirvonDoc& doc, int part)
{
    // Keys under the pointer include the part's pitch offset and stored keys do not, so callers
    // subtract this: key 60 with offset 12 is stored as 48. A missing part counts as offset 0.
    const CMIDItrack* track = doc.GetPart(part);
    return track != nullptr ? track->pitchOffset : 0;
}
} // namespace

CTirvonSelectObjPosNote::CTirvonSelectObjPosNote() = default;

bool CTirvonSelectObjPosNote::WantsDragFrom(CTirvonDrawObject& object, SPagePoint)
{
    return IsAnchoredTo(object, CObjPos::KindNote);
}

bool CTirvonSelectObjPosNote::OwnsObject(CTirvonDrawObject& object)
{
    return IsAnchoredTo(object, CObjPos::KindNote);
}

void CTirvonSelectObjPosNote::ClearPressModes()
{
    // Resetting bracket_ also forgets the raw element pointer taken at the press, so no later
    // event can use it.
    altMove_ = false;
    bracketEnd_ = false;
    bracketBody_ = false;
    bracket_ = {};
}

void CTirvonSelectObjPosNote::CancelPress()
{
    ClearPressModes();
    CTirvonSelectionHandler::CancelPress();
}

// --- hover ------------------------------------------------------------------------------

void CTirvonSelectObjPosNote::OnHover(SPagePoint point)
{
    // This point carries no position; the cursor values of the last real hover stay as they are.
    if (point == SPagePoint {-1, -1})
        return;
    CTirvonSelection& selection = GetSelection();
    const SPagePoint page = DeviceToLogical(point);
    int measure = -1;
    int staff = -1;
    int key = -1;
    int tick = -1;
    // A hovering bracket item does not look for objects under the pointer, and its tick is used
    // unsnapped, unlike the plain hover at the end.
    if (freePlacement_) {
        if (!HitTestPitch(page, measure, staff, key, tick, false)) {
            selection.cursorTick = -1;
            return;
        }
        selection.cursorTick = tick;
        selection.cursorMeasure = measure;
        selection.cursorStaff = staff;
        selection.cursorKey = key;
        selection.cursorPart = FindPartForKey(staff, key, kSplitKey);
        // GetStatusText centres the tracker on this x, as the pitch hit test yields a key but not
        // the exact pointer position.
        hoverX_ = page.x;
        return;
    }
    // Outside a press there is no start tick, and a release without one changes nothing.
    dragStartTick = -1;
    if (const CTirvonDrawObject* hot
        = selection.FindObjectAt(GetView().GetCurrentPage(), page, tn_type::Symbol)) {
        // Over an object the cursor takes the object's part, tick and staff instead of those under
        // the pointer, so a drop goes to the same part and time.
        selection.cursorPart = hot->part;
        selection.cursorTick = hot->element != nullptr ? hot->GetTick() : -1;
        const CMIDItrack* part = GetDocument().GetPart(hot->part);
        selection.cursorStaff = part != nullptr ? part->band : -1;
        return;
    }
    if (!HitTestPitch(page, measure, staff, key, tick, false)) {
        selection.cursorTick = -1;
        return;
    }
    selection.cursorMeasure = measure;
    selection.cursorStaff = staff;
    selection.cursorKey = key;
    // Which of the staff's parts is meant depends on the key, with kSplitKey as the border.
    selection.cursorPart = FindPartForKey(staff, key, kSplitKey);
    selection.cursorTick = SnapTick(tick, -1);
}

// --- press, drag, release ---------------------------------------------------------------------

void CTirvonSelectObjPosNote::OnLButtonDown(unsigned flags, SPagePoint point)
{
    // Modes left over from the previous press must not leak into this one, even when nothing is
    // hit below.
    ClearPressModes();
    CTirvonSelection& selection = GetSelection();
    CTirvonDrawObject* hot = selection.GetHotObject();
    if (hot == nullptr || hot->element == nullptr)
        return;
    CMIDIevent& element = *hot->element;
    dragStartTick = hot->GetTick();
    // Alt has an effect on note-like symbols only; with other elements the press stays an ordinary
    // one.
    altMove_ = selection.GetHost().IsAltDown() && IsNoteSymbol(&element);
    pressPage_ = DeviceToLogical(point);
    objectCentre_ = CentreOf(hot->rect);
    if (IsBracketLine(&element)) {
        // A bracket goes by its element's own time, whatever tick the drawn object reports.
        dragStartTick = element.time;
        // Everything the release needs is recorded now, because the bracket's release works from
        // this record and not from the hot object.
        bracket_ = {&element, hot->part, hot->index, static_cast<int>(ShownPosition(*hot)), element.time, pressPage_,
            objectCentre_};
        (IsHandle(*hot) ? bracketEnd_ : bracketBody_) = true;
    }
    const CVisMeasure* measure = hot->measure != nullptr ? hot->measure : MeasureAtTick(dragStartTick);
    // The distance from the tick's height to the object's centre: a centre at y 5300 with the tick
    // at 5000 gives 300. ReleaseAltMove stores it, so that the symbol keeps its height on another
    // key.
    headOffset_ = measure != nullptr && dragStartTick >= 0 ? objectCentre_.y - measure->TickToY(dragStartTick) : 0;
    // A start tick of -1 makes the release return early. This has to follow the head offset, which
    // still needs the real tick.
    if (element.type == tn_type::Ornament && !IsHandle(*hot))
        dragStartTick = -1; // an ornament moves by its end handle only
    // Shift starts an offset drag only if the press has not already become a bracket drag or an
    // Alt move.
    if ((flags & keys::MouseShift) != 0 && !bracketEnd_ && !bracketBody_ && !altMove_)
        BeginOffsetDrag(*hot, point);
}

// The tick under the bracket's centre moved with the pointer; the press
// tick when no measure lies there.
int CTirvonSelectObjPosNote::BracketBodyTick(SPagePoint page) const
{
    // The centre keeps its distance from the pointer: pressed at (100, 200) with the centre at
    // (130, 210), a pointer at (400, 500) puts the centre at (430, 510).
    const SPagePoint centre = page + (bracket_.centre - bracket_.press);
    const int measure = FindVisibleMeasure(centre);
    if (measure < 0)
        return dragStartTick;
    return SnapTick(TickFromY(Measures().GetMeasure(measure), centre), dragStartTick);
}

void CTirvonSelectObjPosNote::OnDrag(SPagePoint point)
{
    if (IsOffsetDragging()) {
        TrackOffsetDrag(point);
        return;
    }
    CTirvonSelection& selection = GetSelection();
    SPagePoint page = DeviceToLogical(point);
    // Moving a whole bracket needs a tick but no key, so the pitch hit test is skipped.
    if (bracketBody_) {
        selection.cursorTick = BracketBodyTick(page);
        return;
    }
    const CTirvonDrawObject* hot = selection.GetHotObject();
    // Alt pressed in the middle of a drag also starts the Alt move. Letting go of Alt does not end
    // it, as the flag stays set until the press modes are cleared.
    if (hot != nullptr && selection.GetHost().IsAltDown() && IsNoteSymbol(hot->element))
        altMove_ = true;
    // The hit test starts from the current measure and staff. Measure, key and tick are stored
    // afterwards but the staff is not, so the selection's staff stays the one from before the
    // drag.
    int measure = selection.cursorMeasure;
    int staff = selection.cursorStaff;
    const CVisMeasure* own = hot != nullptr ? hot->measure : nullptr;
    if ((altMove_ || bracketEnd_) && own != nullptr && dragStartTick >= 0) {
        // The key changes, the time stays: the point keeps the press tick's height.
        measure = own->index;
        page.y = own->TickToY(dragStartTick);
        if (altMove_)
            page.y = std::clamp(page.y, own->measureRect.top, own->measureRect.bottom - 1);
    }
    int key = -1;
    int tick = -1;
    // Without a pitch under the pointer the tick becomes -1, and a re-anchoring or Alt release
    // then changes nothing.
    if (!HitTestPitch(page, measure, staff, key, tick, true)) {
        selection.cursorTick = -1;
        return;
    }
    // Alt moves and bracket ends change no time and keep the tick of the press. Only an ordinary
    // drag takes the tick under the pointer, snapped with the press tick as reference.
    if (altMove_)
        tick = dragStartTick;
    else if (bracketEnd_)
        tick = bracket_.tick >= 0 ? bracket_.tick : dragStartTick;
    else
        tick = SnapTick(tick, dragStartTick);
    selection.cursorTick = tick;
    selection.cursorMeasure = measure;
    selection.cursorKey = key;
}

void CTirvonSelectObjPosNote::OnLButtonUp(unsigned, SPagePoint point)
{
    // An offset drag is asked for first, since it replaces the other ways of dragging for the
    // whole press.
    if (IsOffsetDragging()) {
        EndOffsetDrag(point);
        ClearPressModes();
        return;
    }
    const SPagePoint page = DeviceToLogical(point);
    if (bracketBody_) {
        ReleaseBracketBody(page);
        ClearPressModes();
        return;
    }
    if (bracketEnd_) {
        ReleaseBracketEnd(page);
        ClearPressModes();
        return;
    }
    CTirvonSelection& selection = GetSelection();
    CTirvonDrawObject* hot = selection.GetHotObject();
    // Bracket lines are refused here because re-anchoring would turn their position into a note
    // reference.
    if (selection.cursorTick < 0 || selection.cursorKey < 0 || dragStartTick < 0 || hot == nullptr
        || hot->element == nullptr || IsBracketLine(hot->element))
        return;
    if (altMove_ && IsNoteSymbol(hot->element))
        ReleaseAltMove(*hot);
    else
        ReleaseReanchor(*hot);
}

void CTirvonSelectObjPosNote::ReleaseBracketBody(SPagePoint page)
{
    // The element may have been replaced or removed since the press, so the kept pointer is
    // compared with the document before it is read.
    if (!StillAt(bracket_.element, bracket_.part, bracket_.index))
        return;
    const int size = GridOf(bracket_.part);
    const std::int32_t dx = page.x - bracket_.press.x;
    const int tick = BracketBodyTick(page);
    const CMIDIevent& bracket = *bracket_.element;
    // A move of less than one percent of the grid at the same tick counts as none: with grid 250,
    // a dx of 2 gives 200 / 250 = 0, while 3 gives 1.
    if (tick < 0 || (dx * 100 / size == 0 && tick == bracket.time))
        return;
    auto copy = CMIDIevent::Clone(*bracket_.element);
    copy->time = tick;
    copy->duration = 0;
    // Both ends are shifted by the same distance, which keeps the bracket's length.
    for (const int end : {0, 1}) {
        CObjPos& pos = copy->pos[static_cast<std::size_t>(end)];
        // Each x word keeps its unit: percent of the grid or page units.
        const bool percent = (pos.x & 0x1000000) != 0 && pos.x >= 0;
        // In percent, a dx of 500 on a grid of 250 becomes 200; in page units it stays 500.
        const std::int32_t shift = percent ? dx * 100 / size : dx;
        // A negative x word means the offset is in the reference word. The sum is written to x
        // with its sign bit clear, so x holds the offset itself afterwards.
        const std::int32_t x = CObjPos::Offset24(pos.x < 0 ? pos.ref : pos.x) + shift;
        const std::int32_t flag = percent ? 0x1000000 : 0;
        pos.x = (x & 0xFFFFFF) | flag;
        // The y offset becomes 0 but carries the same unit flag as x.
        pos.y = flag;
    }
    if (ReplaceIfChanged(str::ChangeStep, bracket_.part, bracket_.index, std::move(copy)))
        GetSelection().RefreshDrawing();
}

void CTirvonSelectObjPosNote::ReleaseBracketEnd(SPagePoint page)
{
    if (!StillAt(bracket_.element, bracket_.part, bracket_.index))
        return;
    CMIDIevent& bracket = *bracket_.element;
    const int size = GridOf(bracket_.part);
    // Dragging an end is a horizontal change, so the tick of the press is used and not the one
    // under the pointer.
    const int tick = bracket_.tick >= 0 ? bracket_.tick : bracket.time;
    const CVisMeasure* measure = MeasureAtTick(tick);
    if (measure == nullptr)
        return;
    STextPlacement start;
    STextPlacement end;
    SPagePoint box {100, 100};
    if (GetView().PlaceTextObject(bracket_.part, bracket, 0, 0, tick, false, box, start) < 0)
        return;
    // The box is set again so that both ends are placed from the same starting size.
    box = {100, 100};
    // Ends on different pages have no common x to compare, so the drag is dropped.
    if (GetView().PlaceTextObject(bracket_.part, bracket, 0, 1, tick, false, box, end) < 0 || start.page != end.page)
        return;
    // 64-bit, so that the multiplication by 100 below is done in 64 bits as well.
    const std::int64_t h = measure->measureRect.right;
    // Turns a page x into percent of the grid, counted from the measure's right edge: x 9050 with
    // the edge at 10000 and grid 250 gives -1000 * 100 / 250 = -400.
    const auto percentOf = [&](std::int64_t x) { return static_cast<std::int32_t>((x - 50 - h) * 100 / size); };
    std::int32_t v = percentOf(page.x);
    // The dragged end stays at least 100 percent, one grid unit, from the other, so the two cannot
    // swap. With the start at -400 the far end stops at -300.
    if (bracket_.position != 0)
        v = std::max(v, percentOf(CentreOf(start.rect).x) + 100);
    else
        v = std::min(v, percentOf(CentreOf(end.rect).x) - 100);
    auto copy = CMIDIevent::Clone(bracket);
    copy->time = tick;
    copy->duration = 0;
    // Only the dragged end gets a new position; the other keeps its words and their unit.
    copy->pos[static_cast<std::size_t>(bracket_.position)].Set(CObjPos::KindSystem, 0, 1, v, 0, true);
    if (ReplaceIfChanged(str::ChangeStep, bracket_.part, bracket_.index, std::move(copy)))
        GetSelection().RefreshDrawing();
}

void CTirvonSelectObjPosNote::ReleaseAltMove(CTirvonDrawObject& hot)
{
    CTirvonSelection& selection = GetSelection();
    const std::size_t shown = ShownPosition(hot);
    const int key = selection.cursorKey - PitchOffsetOf(GetDocument(), hot.part);
    // This must come before the attributes are set. They could make the clone differ from the
    // original, and an Alt click on the same key would then open an undo step.
    if (key == hot.element->pos[shown].GetRefOffset())
        return;
    auto copy = CMIDIevent::Clone(*hot.element);
    CObjPos& pos = copy->pos[shown];
    // Only the low 24 bits hold the key; the top byte of the reference word is kept, so the kind
    // of reference does not change.
    pos.ref = static_cast<std::int32_t>((static_cast<std::uint32_t>(pos.ref) & 0xFF000000u) | (key & 0xFFFFFF));
    copy->attributes[tn_attr::NoteCenterFixed.key] = "1";
    // Stores the centre's distance from its tick as measured at the press, beside the attribute
    // that marks the height as fixed.
    tn_attr::NoteCenterY.Set(*copy, headOffset_);
    if (ReplaceIfChanged(str::ChangeStep, hot.part, hot.index, std::move(copy)))
        selection.RefreshDrawing();
}

void CTirvonSelectObjPosNote::ReleaseReanchor(CTirvonDrawObject& hot)
{
    CTirvonSelection& selection = GetSelection();
    const std::size_t shown = ShownPosition(hot);
    auto copy = CMIDIevent::Clone(*hot.element);
    // An ordinary drag gives up the fixed height that an earlier Alt move may have left on the
    // element.
    copy->attributes.erase(tn_attr::NoteCenterFixed.key);
    const int pressTick = ApplyTimeHandle(*copy);
    const CMIDIevent& element = *hot.element;
    // Compared against the original, because the clone's times may have just changed. An ornament
    // at 480 lasting 240 was taken by its end if the press tick is 720; its key is then left
    // alone.
    const bool ornamentEnd = element.type == tn_type::Ornament && element.time + element.duration == pressTick;
    if (!ornamentEnd) {
        CObjPos& pos = copy->pos[shown];
        // A sub-option belongs to its kind of reference, so it is carried over only if the
        // position already refers to a note; otherwise it starts at 0. Both offsets go back to 0.
        const int sub = pos.GetRefKind() == CObjPos::KindNote ? pos.GetSubOption() : 0;
        pos.Set(CObjPos::KindNote, selection.cursorKey - PitchOffsetOf(GetDocument(), hot.part), sub, 0, 0, false);
    }
    if (ReplaceIfChanged(str::ChangeStep, hot.part, hot.index, std::move(copy)))
        selection.RefreshDrawing();
}

// --- keys -------------------------------------------------------------------------------------

bool CTirvonSelectObjPosNote::OnKeyDown(int code)
{
    const CTirvonDrawObject* hot = GetSelection().GetHotObject();
    if (hot == nullptr)
        return false;
    switch (code) {
    // O adds a copy and T moves the element itself; Shift turns up into down.
    case 'O': return CopyAnOctave(true, false);
    case 'O' | keys::KeyShift: return CopyAnOctave(true, true);
    case 'T': return CopyAnOctave(false, false);
    case 'T' | keys::KeyShift: return CopyAnOctave(false, true);
    default: return NudgeObjectOffset(*hot, code);
    }
}

// A copy of the hot object's element an octave up (down), beside it or,
// unless `keep`, in its place. A refused delete changes nothing.
bool CTirvonSelectObjPosNote::CopyAnOctave(bool keep, bool down)
{
    CTirvonSelection& selection = GetSelection();
    CTirvonDrawObject* hot = selection.GetHotObject();
    if (hot == nullptr || hot->element == nullptr)
        return false;
    CTirvonDoc& doc = GetDocument();
    // Part and index are noted before the document changes, as the hot object is not used once the
    // delete has begun.
    const int part = hot->part;
    const int index = hot->index;
    auto copy = CMIDIevent::Clone(*hot->element);
    CObjPos& pos = copy->pos[ShownPosition(*hot)];
    // Key 60 becomes 72, or 48 with `down`.
    const std::int32_t key = pos.GetRefOffset() + (down ? -kOctave : kOctave);
    pos.ref = static_cast<std::int32_t>((static_cast<std::uint32_t>(pos.ref) & 0xFF000000u) | (key & 0xFFFFFF));
    // The step is opened before the delete, so that removal and insertion are undone together.
    doc.BeginEventAction(str::InsertStep, *hot->element);
    // The delete comes before the insert because the index refers to the document as it was. A
    // refused delete still returns true, so the key counts as handled.
    if (!keep && !doc.DeleteEvent(part, index))
        return true;
    doc.InsertEvent(part, std::move(copy));
    selection.RefreshDrawing();
    return true;
}

// --- status text --------------------------------------------------------------------------------

void CTirvonSelectObjPosNote::GetStatusText(std::string& text)
{
    CTirvonSelection& selection = GetSelection();
    const CTirvonDrawObject* hot = selection.GetHotObject();
    if (bracketBody_) {
        const std::int32_t half = GridOf(bracket_.part);
        const SPagePoint page = DeviceToLogical(selection.lastPoint);
        const int tick = BracketBodyTick(page);
        const CVisMeasure* measure = MeasureAtTick(tick);
        // The height follows the snapped tick while x follows the pointer. Without a measure the
        // square stays at the height the bracket had at the press.
        const std::int32_t y = measure != nullptr ? measure->TickToY(tick) : bracket_.centre.y;
        selection.SetTrackerRect(SquareAround({bracket_.centre.x + page.x - bracket_.press.x, y}, half));
        return;
    }
    const int tick = selection.cursorTick;
    const CVisMeasure* measure = MeasureAtTick(tick);
    // The tracker square takes its half-width from the grid of the part under the cursor, and
    // `text` is left unchanged if there is no measure.
    if (freePlacement_) {
        if (measure == nullptr) {
            selection.SetTrackerRect(std::nullopt);
            return;
        }
        const std::int32_t half = GridOf(selection.cursorPart);
        selection.SetTrackerRect(SquareAround({hoverX_, measure->TickToY(tick)}, half));
        text = Measures().FormatPosition(tick);
        return;
    }
    // While nothing is pressed the tracker simply outlines the object under the mouse.
    if (hot != nullptr && !selection.IsButtonHeld()) {
        selection.SetTrackerFromObject(hot);
        return;
    }
    // StatusForPress depends on this test: it dereferences the measure and asks for a note
    // rectangle by staff without checking either again.
    if (measure == nullptr || selection.cursorStaff < 0 || selection.cursorStaff >= Bands().GetBandCount()) {
        selection.SetTrackerRect(std::nullopt);
        return;
    }
    StatusForPress(text, hot);
}

void CTirvonSelectObjPosNote::StatusForPress(std::string& text, const CTirvonDrawObject* hot)
{
    CTirvonSelection& selection = GetSelection();
    const int tick = selection.cursorTick;
    // Must not be reached without a measure at the cursor tick; GetStatusText has made sure of
    // that.
    const CVisMeasure& measure = *MeasureAtTick(tick);
    SPageRect note = Bands().GetNoteRect(selection.cursorKey, selection.cursorStaff);
    const std::int32_t dx = measure.measureRect.left;
    const std::int32_t dy = measure.TickToY(tick);
    // The note rectangle starts out relative to the measure's left edge and the tick's height, so
    // both are added to get page coordinates.
    note = {note.left + dx, note.top + dy, note.right + dx, note.bottom + dy};
    const std::string position = Measures().FormatPosition(tick);
    if (hot == nullptr || !selection.IsButtonHeld()) {
        selection.SetTrackerRect(note);
        text = position;
        return;
    }
    // In an Alt move only the x follows the key. The height stays that of the object at the press,
    // just as the release will store it.
    const SPagePoint centre {CentreOf(note).x, altMove_ ? objectCentre_.y : CentreOf(note).y};
    const std::int32_t w = std::abs(hot->rect.right - hot->rect.left);
    const std::int32_t h = std::abs(hot->rect.bottom - hot->rect.top);
    // The tracker shows the dragged object in its own size, centred on the target note.
    const SPagePoint corner {centre.x - w / 2, centre.y - h / 2};
    selection.SetTrackerRect(SPageRect {corner.x, corner.y, corner.x + w, corner.y + h});
    // A temporary note that never enters the document; it exists so that Describe can name the
    // key.
    CMIDIevent key(tn_type::Note);
    AsNote(key).SetKey(selection.cursorKey);
    key.ndata = 2;
    text = "Moving Symbol to " + key.Describe(GetDocument().GetServices().texts) + ", " + position;
}
