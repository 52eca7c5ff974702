/*
 * Handles two mouse gestures: moving what is placed relative to the system, and sharing a staff's
 * notes out between its left-hand and right-hand parts. In the first, the press picks the kind of
 * drag, the drag keeps a tick and an x offset for the tracker, and the release writes a changed
 * copy of the element. In the second the document changes while the pointer moves. It relies on
 * the press having found or made both parts and opened the step that the drag fills.
 */
#include "interaction/system_handlers.h"

#include "document/part_display_name.h"
#include "document/string_ids.h"
#include "document/tirvon_doc.h"
#include "interaction/position_string_ids.h"
#include "interaction/selection.h"
#include "interaction/string_ids.h"
#include "model/element_types.h"
#include "model/element_views.h"
#include "model/objpos.h"
#include "platform/input_keys.h"
#include "platform/message_format.h"
#include "platform/string_table.h"
#include "render/core_view.h"
#include "render/draw_object.h"
#include "render/layout_generator.h"
#include "render/vis_meas_creator.h"
#include "render/vis_measure.h"

#include <algorithm>
#include <cstdlib>

namespace {

std::size_t ShownPosition(const CTirvonDrawObject& object)
{
    return object.subIndex < 3 ? object.subIndex : 0;
}

std::int32_t Width(const SPageRect& r)
{
    return std::abs(r.right - r.left);
}

// A rectangle of the object's size centred on a point.
SPageRect CentredOn(const SPageRect& object, std::int32_t x, std::int32_t y)
{
    const std::int32_t w = Width(object);
    const std::int32_t h = std::abs(object.bottom - object.top);
    // The far edges are the near ones plus the whole size, so odd sizes survive: width 5 centred
    // on 10 runs from 8 to 13, not to 12.
    return {x - w / 2, y - h / 2, x - w / 2 + w, y - h / 2 + h};
}

// The x offset of a line end moved by `move` percent of the grid `grid`,
// as a percentage: a percentage or a reference offset moves as it is, an
// offset in page units is first counted in grid percent.
std::int32_t MovedPercent(const CObjPos& pos, std::int32_t move, std::int32_t grid)
{
    if (pos.x < 0)
        return CObjPos::Offset24(pos.ref) + move;
    const std::int32_t offset = CObjPos::Offset24(pos.x);
    if ((pos.x & ~0xFFFFFF) != 0)
        return offset + move;
    // With a grid of 200, an offset of 50 page units counts as 25 percent, and a move of 10 makes
    // it 35. The grid must not be 0.
    return static_cast<std::int32_t>(std::int64_t {offset} * 100 / grid) + move;
}
} // namespace

// --- the system-position handler ----------------------------------------------------------------

bool CTirvonSelectObjPosSys::WantsDragFrom(CTirvonDrawObject& object, SPagePoint)
{
    return IsAnchoredTo(object, CObjPos::KindSystem);
}

// Owning its objects routes Space to this handler's nudge.
bool CTirvonSelectObjPosSys::OwnsObject(CTirvonDrawObject& object)
{
    return IsAnchoredTo(object, CObjPos::KindSystem);
}

// Forgets the line of the last press, since line_ is a bare pointer that must not outlive its
// gesture. The release of an offset drag skips this and leaves it to the next press.
void CTirvonSelectObjPosSys::ClearLine()
{
    endDrag_ = false;
    lineDrag_ = false;
    line_ = nullptr;
    linePart_ = -1;
    lineIndex_ = -1;
    lineEnd_ = -1;
    lineTime_ = -1;
}

void CTirvonSelectObjPosSys::CancelPress()
{
    ClearLine();
    CTirvonSelectionHandler::CancelPress();
}

void CTirvonSelectObjPosSys::OnLButtonDown(unsigned flags, SPagePoint point)
{
    ClearLine();
    CTirvonSelection& selection = GetSelection();
    selection.ResetTracker(IViewSelection::TrackerErase, nullptr);
    CTirvonDrawObject* hot = selection.GetHotObject();
    if (hot == nullptr)
        return;
    dragStartTick = hot->GetTick();
    if (hot->measure != nullptr)
        measure_ = hot->measure->index;
    // A bracket line has two drags of its own. An object that is not selectOnly drags the line
    // whole; a selectOnly one drawn for position 1 is its end handle. With neither, the press goes
    // on to the Shift test below.
    if (IsBracketLine(hot->element)) {
        line_ = hot->element;
        linePart_ = hot->part;
        lineIndex_ = hot->index;
        lineTime_ = line_->time;
        dragStartTick = lineTime_;
        selection.cursorTick = lineTime_;
        if (!hot->selectOnly) {
            lineDrag_ = true;
            pressPoint_ = DeviceToLogical(point);
            lineCentre_ = CentreOf(hot->rect);
        } else if (ShownPosition(*hot) == 1) {
            endDrag_ = true;
            lineEnd_ = 1;
        }
        if (lineDrag_ || endDrag_)
            return;
    }
    if ((flags & platform::input::MouseShift) != 0)
        BeginOffsetDrag(*hot, point);
}

void CTirvonSelectObjPosSys::OnDrag(SPagePoint point)
{
    if (IsOffsetDragging()) {
        TrackOffsetDrag(point);
        return;
    }
    CTirvonSelection& selection = GetSelection();
    const SPagePoint p = DeviceToLogical(point);
    if (endDrag_) {
        // The end moves sideways only: the tick stays the line's own and just the x offset follows
        // the pointer.
        if (const CVisMeasure* m = MeasureAtTick(lineTime_)) {
            selection.cursorTick = lineTime_;
            measure_ = m->index;
            xOffset_ = p.x - m->columnRect.left;
        }
        return;
    }
    if (lineDrag_) {
        // The line's centre, not the pointer, decides measure and tick, so a line gripped near one
        // end does not jump. Pressed at x 300 with the centre at 500, a pointer at 320 puts the
        // centre at 520.
        const SPagePoint c = p + (lineCentre_ - pressPoint_);
        const int found = FindVisibleMeasure(c);
        if (found < 0)
            return;
        const CVisMeasure& m = Measures().GetMeasure(found);
        selection.cursorTick = SnapTick(TickFromY(m, c), lineTime_);
        measure_ = found;
        xOffset_ = c.x - m.columnRect.left;
        return;
    }
    // A pointer outside the visible measures keeps to the last measure used, provided the layout
    // still has that index.
    int found = FindVisibleMeasure(p);
    if (found < 0 && measure_ >= 0 && measure_ < Measures().GetMeasureCount())
        found = measure_;
    if (found < 0) {
        selection.cursorTick = -1;
        return;
    }
    const CVisMeasure& m = Measures().GetMeasure(found);
    measure_ = found;
    xOffset_ = p.x - m.measureRect.left;
    // Above the measure's top the tick becomes -1, which makes ReleaseObjectMove drop the move.
    selection.cursorTick = p.y < m.measureRect.top ? -1 : SnapTick(TickFromY(m, p), -1);
}

void CTirvonSelectObjPosSys::OnLButtonUp(unsigned, SPagePoint point)
{
    if (IsOffsetDragging()) {
        EndOffsetDrag(point);
        return;
    }
    const SPagePoint page = DeviceToLogical(point);
    if (lineDrag_)
        ReleaseLineDrag(page);
    else if (endDrag_)
        ReleaseEndDrag(page);
    else
        ReleaseObjectMove();
    ClearLine();
}

void CTirvonSelectObjPosSys::ReleaseLineDrag(SPagePoint page)
{
    // The document may have changed since the press, so the line is checked against its part and
    // index before anything reads it.
    if (!StillAt(line_, linePart_, lineIndex_) || !IsBracketLine(line_))
        return;
    const std::int32_t grid = GridOf(linePart_);
    const std::int32_t d = page.x - pressPoint_.x;
    const SPagePoint c = lineCentre_ + SPagePoint {d, page.y - pressPoint_.y};
    const int found = FindVisibleMeasure(c);
    if (found < 0)
        return;
    const int tick = SnapTick(TickFromY(Measures().GetMeasure(found), c), lineTime_);
    if (tick < 0)
        return;
    // The move in percent of the grid, cut toward zero: 30 page units at a grid of 200 give 15,
    // one unit gives 0. A result of 0 at an unchanged tick makes no step.
    const auto move = static_cast<std::int32_t>(std::int64_t {d} * 100 / grid);
    if (move == 0 && tick == line_->time)
        return;
    auto copy = CMIDIevent::Clone(*line_);
    // Both ends get the same percentage added, so they shift together. MovedPercent reads the old
    // position before Set overwrites it.
    for (const std::size_t end : {std::size_t {0}, std::size_t {1}}) {
        CObjPos& pos = copy->pos[end];
        pos.Set(CObjPos::KindSystem, 0, 1, MovedPercent(pos, move, grid), 0, true);
    }
    copy->time = tick;
    copy->duration = 0;
    if (ReplaceIfChanged(str::ChangeStep, linePart_, lineIndex_, std::move(copy)))
        GetSelection().RefreshDrawing();
}

void CTirvonSelectObjPosSys::ReleaseEndDrag(SPagePoint page)
{
    if (!StillAt(line_, linePart_, lineIndex_) || !IsBracketLine(line_))
        return;
    const CVisMeasure* m = MeasureAtTick(lineTime_);
    if (m == nullptr)
        return;
    const std::int64_t grid = GridOf(linePart_);
    const std::int64_t right = m->columnRect.right;
    // Distance from the column's right edge, less 50 page units, in percent of the grid: 250 units
    // beyond the edge at a grid of 100 give (25000 - 5000) / 100 = 200.
    auto h = static_cast<std::int32_t>(((page.x - right) * 100 - 5000) / grid);
    if (lineEnd_ == 1) {
        // The end stays at least one grid unit beyond the left edge of the line's text.
        SPagePoint size {100, 100};
        STextPlacement text;
        if (GetView().PlaceTextObject(linePart_, *line_, 0, 0, lineTime_, false, size, text) >= 0) {
            const std::int64_t width = std::abs(size.x);
            const std::int64_t left = CentreOf(text.rect).x - width / 2;
            // With the text's left edge 300 units beyond the column's right edge and a grid of
            // 100, the least value is 300 + 100 = 400, so an h of 200 is raised to 400.
            h = std::max(h, static_cast<std::int32_t>((left - right) * 100 / grid + 100));
        }
    }
    auto copy = CMIDIevent::Clone(*line_);
    copy->time = lineTime_;
    copy->duration = 0;
    copy->pos[1].Set(CObjPos::KindSystem, 0, 1, h, 0, true);
    if (ReplaceIfChanged(str::ChangeStep, linePart_, lineIndex_, std::move(copy)))
        GetSelection().RefreshDrawing();
}

void CTirvonSelectObjPosSys::ReleaseObjectMove()
{
    CTirvonSelection& selection = GetSelection();
    CTirvonDrawObject* hot = selection.GetHotObject();
    if (hot == nullptr || hot->element == nullptr || selection.cursorTick < 0 || dragStartTick < 0)
        return;
    auto copy = CMIDIevent::Clone(*hot->element);
    ApplyTimeHandle(*copy);
    CObjPos& pos = copy->pos[ShownPosition(*hot)];
    int sub = pos.GetSubOption();
    // Sub option 2 leaves the side to the part: a left-hand part counts as 0, any other as 1. The
    // resolved value only picks the formula below.
    if (sub == 2) {
        const CMIDItrack* part = GetDocument().GetPart(hot->part);
        sub = part != nullptr && part->leftHand != 0 ? 0 : 1;
    }
    const std::int32_t w = Width(hot->rect);
    if (const CVisMeasure* m = MeasureAtTick(selection.cursorTick)) {
        // xOffset_ is the centre, counted from the measure's left edge. Option 0 counts leftwards
        // from that edge to the object's right side: a centre at -80 and a width of 40 give 60.
        // Option 1 counts rightwards from the measure's right edge to the object's left side: a
        // centre 100 beyond it gives 80. The mask keeps the low 24 bits, so a negative result does
        // not turn the word negative, which would point to pos.ref instead.
        if (sub == 0)
            pos.x = -(xOffset_ + w / 2) & 0xFFFFFF;
        else if (sub == 1)
            pos.x = (xOffset_ + m->measureRect.left - w / 2 - m->measureRect.right) & 0xFFFFFF;
        pos.y = 0;
    }
    // Without a measure at the tick the move keeps the cleared offsets.
    if (ReplaceIfChanged(str::MoveStep, hot->part, hot->index, std::move(copy)))
        selection.RefreshLayout();
}

void CTirvonSelectObjPosSys::GetStatusText(std::string& text)
{
    CTirvonSelection& selection = GetSelection();
    const int tick = selection.cursorTick;
    if (tick < 0) {
        selection.SetTrackerRect(std::nullopt);
        return;
    }
    text = Measures().FormatPosition(tick) + " " + std::to_string(xOffset_) + "  moveObjPosSys";
    const CVisMeasure* m = MeasureAtTick(tick);
    if (m == nullptr)
        return;
    const std::int32_t y = m->TickToY(tick);
    if (const CTirvonDrawObject* hot = selection.GetHotObject())
        selection.SetTrackerRect(CentredOn(hot->rect, xOffset_ + m->columnRect.left, y));
    else
        selection.SetTrackerRect(SPageRect {m->columnRect.left, y, m->columnRect.right, y});
}

// --- the split handler ------------------------------------------------------------------------

CTirvonSelectSplit::CTirvonSelectSplit(SSplitServices services)
    : services_(std::move(services))
{
}

// Notes the staff under the pointer, gets its two parts ready and, with a time range selected,
// splits that at once. A press that hits no staff sets the parts to -1, which makes OnDrag do
// nothing.
void CTirvonSelectSplit::OnLButtonDown(unsigned, SPagePoint point)
{
    int staff = -1;
    int key = -1;
    int tick = -1;
    measure_ = -1;
    if (!HitTestPitch(DeviceToLogical(point), measure_, staff, key, tick, true)) {
        leftPart_ = rightPart_ = staff_ = -1;
        return;
    }
    staff_ = staff;
    // On the grid: a press on a note's head, drawn around its tick, takes the note in.
    lastTick_ = SnapTick(tick, -1);
    CTirvonDoc& doc = GetDocument();
    // Opened before the first change, so that new parts and moved notes belong to one step. OnDrag
    // opens none and relies on this one.
    doc.BeginAction(str::SplitHandsStep);
    MakeMissingParts(staff);
    int from = 0;
    int to = 0;
    if (doc.GetSelection(&from, &to) != 0 && from < to) {
        SplitRange(staff, key, from, to);
        // The click completes the gesture: a drag that follows splits nothing more.
        leftPart_ = rightPart_ = -1;
    }
    GetSelection().RefreshDrawing();
}

// Finds the staff's first left-hand and right-hand parts and makes the
// missing ones, named and set up after the other hand's part.
void CTirvonSelectSplit::MakeMissingParts(int staff)
{
    CTirvonDoc& doc = GetDocument();
    leftPart_ = rightPart_ = -1;
    const int count = doc.GetScore().GetPartCount();
    // Part 0 is left out. Of several parts for one hand the first wins, and the split gathers the
    // notes there.
    for (int i = 1; i < count; ++i) {
        const CMIDItrack& part = *doc.GetPart(i);
        if (part.band != staff)
            continue;
        int& hand = part.leftHand != 0 ? leftPart_ : rightPart_;
        if (hand < 0)
            hand = i;
    }
    std::string staffName;
    Bands().GetBandInfo(staff, &staffName);
    const auto makePart = [&](bool leftHand, int model, int nameId) {
        auto part = std::make_unique<CMIDItrack>();
        part->leftHand = leftHand ? 1 : 0;
        part->band = staff;
        const std::string base = model >= 0 ? GetPartDisplayName(doc, model) : staffName;
        part->name = platform::formatMessage(platform::loadString(nameId), {base});
        if (const CMIDItrack* other = doc.GetPart(model); model >= 0 && other != nullptr) {
            part->channel = other->channel;
            part->program = other->program;
            part->pitchOffset = other->pitchOffset;
        }
        return doc.InsertTrack(-1, std::move(part));
    };
    // Kept from before the left part is made. If both are missing, the right part is then named
    // after the staff, like the left one, and not modelled on the part just created.
    const int leftBefore = leftPart_;
    if (leftPart_ < 0)
        leftPart_ = makePart(true, rightPart_, str::LeftPartName);
    if (rightPart_ < 0)
        rightPart_ = makePart(false, leftBefore, str::RightPartName);
}

// Splits the stretch since the last tick at the key now under the pointer, in either direction:
// going from 480 back to 240 covers [240, 480).
void CTirvonSelectSplit::OnDrag(SPagePoint point)
{
    if (leftPart_ < 0 || rightPart_ < 0)
        return;
    int staff = staff_;
    int key = -1;
    int tick = -1;
    // Leaving the staff keeps lastTick_, so on return the stretch passed over meanwhile is split
    // too, at the key found then.
    if (!HitTestPitch(DeviceToLogical(point), measure_, staff, key, tick, true) || staff != staff_)
        return;
    tick = SnapTick(tick, -1);
    if (SplitRange(staff, key, std::min(lastTick_, tick), std::max(lastTick_, tick)))
        GetSelection().RefreshDrawing();
    lastTick_ = tick;
}

bool CTirvonSelectSplit::SplitRange(int staff, int key, int from, int to)
{
    CTirvonDoc& doc = GetDocument();
    if (leftPart_ < 0 || rightPart_ < 0 || from >= to)
        return false;
    if (services_.showBusy)
        services_.showBusy(true);
    bool moved = false;
    const int count = doc.GetScore().GetPartCount();
    for (int i = 1; i < count; ++i) {
        CMIDItrack& part = *doc.GetPart(i);
        if (part.band != staff)
            continue;
        const auto& elements = part.GetElements();
        // Needs the part's elements in time order: the search finds the first at or after `from`,
        // and the walk ends at the first at or after `to`.
        const auto first = std::lower_bound(elements.begin(), elements.end(), from,
            [](const std::unique_ptr<CMIDIevent>& e, int tick) { return e->time < tick; });
        int index = static_cast<int>(first - elements.begin());
        while (index < part.GetSize() && elements[static_cast<std::size_t>(index)]->time < to) {
            CMIDIevent& element = *elements[static_cast<std::size_t>(index)];
            const bool anchored = element.pos[0].GetRefKind() == CObjPos::KindNote;
            const bool note = !anchored && element.type == tn_type::Note;
            // Key 60 in a part with pitch offset 12 is column 72; with `key` at 72 that is not
            // below it, so the note goes to the right-hand part. An anchored element uses the
            // offset of its note reference. For other elements the value is not used, as they are
            // passed over next.
            const std::int32_t column
                = (anchored ? element.pos[0].GetRefOffset() : AsNote(element).Key()) + part.pitchOffset;
            const int target = column < key ? leftPart_ : rightPart_;
            if ((!anchored && !note) || target == i) {
                ++index;
                continue;
            }
            // Delete first: an element the document keeps (a template's) is
            // passed over, so the walk always advances.
            auto copy = CMIDIevent::Clone(element);
            // After a successful delete the next element slides into this index, so `index` stays.
            // From here on only the copy and the flags worked out earlier are used, not `element`.
            if (!doc.DeleteEvent(i, index)) {
                ++index;
                continue;
            }
            if (note)
                doc.InsertNote(target, std::move(copy));
            else
                doc.InsertEvent(target, std::move(copy));
            moved = true;
        }
    }
    if (services_.showBusy)
        services_.showBusy(false);
    return moved;
}

void CTirvonSelectSplit::GetStatusText(std::string& text)
{
    CTirvonSelection& selection = GetSelection();
    // Both parts are named only during a drag that can split; a click that has split a selected
    // range has reset them and shows no message.
    if (selection.IsButtonHeld() && leftPart_ >= 0 && rightPart_ >= 0) {
        const CTirvonDoc& doc = GetDocument();
        text = platform::formatMessage(platform::loadString(str::SplitStatus),
            {GetPartDisplayName(doc, leftPart_), GetPartDisplayName(doc, rightPart_)});
    }
    selection.SetTrackerFromObject(selection.GetHotObject());
}
