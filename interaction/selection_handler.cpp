/*
 * Supplies the default behaviour of an interaction handler and the geometry and edit helpers that
 * derived handlers build on. The event hooks mostly do nothing or decline; hovering looks up the
 * object under the mouse, and the status text is then built from that hot object. Document, view
 * and coordinate conversion are reached through the owning selection, so an owner must be set
 * before a helper needs them. Hit tests run from page point to measure, then to staff band and
 * key, and last to a tick taken from the height within the measure. Edits to an element are made
 * on a clone that replaces the original inside a document action, so the original stays intact
 * until the swap.
 */
#include "interaction/selection_handler.h"

#include "document/string_ids.h"
#include "document/tirvon_doc.h"
#include "interaction/selection.h"
#include "interaction/string_ids.h"
#include "model/attribute_keys.h"
#include "model/bilingual.h"
#include "model/element_types.h"
#include "model/element_views.h"
#include "model/objpos.h"
#include "platform/arithmetic.h"
#include "platform/input_keys.h"
#include "platform/errors.h"
#include "platform/message_format.h"
#include "platform/prompts.h"
#include "platform/string_table.h"
#include "render/core_view.h"
#include "render/draw_object.h"
#include "render/layout_generator.h"
#include "render/score_layout.h"
#include "render/stem_layout.h"
#include "render/vis_meas_creator.h"
#include "render/vis_measure.h"

#include <cstdlib>

namespace {
const CVisMeasCreator& MeasuresOf(CTirvonDoc& doc)
{
    return ScoreLayoutOf(doc).GetMeasures();
}

const CLayoutGenerator& BandsOf(CTirvonDoc& doc)
{
    return ScoreLayoutOf(doc).GetBands();
}

int HeightOf(const CVisMeasure& m)
{
    return m.measureRect.bottom - m.measureRect.top;
}

// This is bit 24, the first bit above the 24-bit offset, so the flag and an offset fit in one word
// without touching each other.
constexpr std::int32_t kPercentFlag = 0x1000000; // an offset word in percent of the grid
constexpr int kSlurUpFlag = 1; // bit 0 of the slur's type word: drawn the other way

// The offset a position word holds: its low 24 bits, or the reference word's
// offset when the word is negative.
std::int32_t OffsetOf(const CObjPos& pos, std::int32_t word)
{
    return CObjPos::Offset24(word < 0 ? pos.ref : word);
}

std::int32_t PercentWord(std::int32_t value)
{
    // The mask strips the sign extension of a negative value. Without it the upper bits would make
    // the whole word negative, which OffsetOf reads as "use the reference word". For example -200
    // becomes 0xFFFF38, and with the flag 0x1FFFF38.
    return (value & 0xFFFFFF) | kPercentFlag;
}

// A nudged offset written in the unit its word had: page units stay page
// units; a percentage, and a word that deferred to the reference word,
// become a percentage of the grid.
std::int32_t KeepUnit(std::int32_t word, std::int32_t value)
{
    // The test looks at the old word, not the new value: a negative old word fails the first
    // condition and so ends up as a percentage, even if the reference word it deferred to was in
    // page units.
    return word >= 0 && (word & kPercentFlag) == 0 ? (value & 0xFFFFFF) : PercentWord(value);
}

std::size_t PositionIndex(const CTirvonDrawObject& object)
{
    // An element has positions 0 to 2 that a draw object can show; a larger subIndex falls back to
    // position 0, which keeps the index into pos in range.
    return object.subIndex < 3 ? object.subIndex : 0;
}

// Whether a positive x change moves the position the other way.
bool MirrorsX(CTirvonDoc& doc, const CTirvonDrawObject& object, const CObjPos& pos)
{
    // A part that cannot be found counts as right-handed, so only sub-option 0 of the system and
    // staff kinds can still mirror it.
    const CMIDItrack* part = doc.GetPart(object.part);
    const bool leftHand = part != nullptr && part->leftHand != 0;
    switch (pos.GetRefKind()) {
    case CObjPos::KindSystem:
    case CObjPos::KindStaff: {
        // For positions tied to a system or staff, sub-option 0 mirrors for either hand, 2 mirrors
        // only in a left-hand part, and other values do not mirror.
        const int sub = pos.GetSubOption();
        return sub == 0 || (sub == 2 && leftHand);
    }
    case CObjPos::KindAuto:
        // An automatic position takes its anchoring from the profile, so the profile's kind is
        // asked. A page-anchored profile does not mirror, and neither does an object of part 0.
        return doc.GetProfileObjPos(object.element).GetRefKind() != CObjPos::KindPage && object.part > 0 && leftHand;
    case CObjPos::KindNote:
    case CObjPos::KindPage: return false;
    default: return leftHand;
    }
}
} // namespace

// --- the protocol's base behaviour ----------------------------------------------

bool CTirvonSelectionHandler::WantsDragFrom(CTirvonDrawObject&, SPagePoint)
{
    return false;
}

bool CTirvonSelectionHandler::OwnsObject(CTirvonDrawObject&)
{
    return false;
}

void CTirvonSelectionHandler::DropItem(unsigned, SPagePoint, int elementType, const char*)
{
    GetSelection().ReportInternalError("no drop receiver",
        "Internal Error: Tirvonote found no drop receiver for type " + std::to_string(elementType) + "\n");
}

void CTirvonSelectionHandler::OnHover(SPagePoint point)
{
    // The point (-1, -1) stands for no position; returning here leaves the hot object as it was
    // instead of searching at a meaningless place.
    if (point == SPagePoint {-1, -1})
        return;
    GetSelection().FindObjectAt(GetView().GetCurrentPage(), DeviceToLogical(point), kindFilter_);
}

void CTirvonSelectionHandler::OnDrag(SPagePoint) { }

void CTirvonSelectionHandler::OnLButtonUp(unsigned, SPagePoint) { }

void CTirvonSelectionHandler::OnLButtonDown(unsigned, SPagePoint) { }

void CTirvonSelectionHandler::GetStatusText(std::string& text)
{
    CTirvonSelection& selection = GetSelection();
    const CTirvonDrawObject* hot = selection.GetHotObject();
    // This moves the tracker as well as testing the object. The hot object is dereferenced from
    // here on, so going past this line relies on a true result meaning that there is one.
    if (!selection.SetTrackerFromObject(hot))
        return;
    CTirvonDoc& doc = GetDocument();
    if (const CMIDIevent* element = hot->element) {
        text += element->GetTypeName() + " " + element->Describe(doc.GetServices().texts);
        if (element->type == tn_type::Note)
            text += DescribeNoteAttributes(*element);
    } else {
        // Draw objects without an element have no description of their own, so their type name has
        // to do.
        text += hot->GetTypeName();
    }
    if (const CMIDItrack* part = doc.GetPart(hot->part)) {
        const std::string name = PickLanguageText(part->name, doc.GetServices().texts.language);
        text += ", " + platform::formatMessage(platform::loadString(str::PartQuoted), {name});
    }
    text += " " + platform::loadString(str::At) + " " + MeasuresOf(doc).FormatPosition(hot->GetTick());
}

void CTirvonSelectionHandler::Activate(bool) { }

bool CTirvonSelectionHandler::OnKeyDown(int)
{
    return false;
}

bool CTirvonSelectionHandler::OnMouseWheel(int, SPagePoint)
{
    return false;
}

void CTirvonSelectionHandler::Draw(platform::Canvas&, int) { }

bool CTirvonSelectionHandler::GetToolTipText(std::string& text)
{
    text.clear();
    return false;
}

void CTirvonSelectionHandler::OnUndoApplied(CDocAtomAction&) { }

void CTirvonSelectionHandler::CancelPress()
{
    // Starting and tracking an offset drag change only the drag state and the tracker, not the
    // document, so there is no edit to take back here.
    CancelOffsetDrag();
}

void CTirvonSelectionHandler::ResetTracking() { }

void CTirvonSelectionHandler::AddBendPoint(SPagePoint) { }

bool CTirvonSelectionHandler::IsTrackingStem(int, int, int) const
{
    return false;
}

void CTirvonSelectionHandler::SetFreePlacement(bool) { }

// --- helpers ------------------------------------------------------------------------

CTirvonSelection& CTirvonSelectionHandler::GetSelection() const
{
    // The owner is null from construction until SetOwner is called. Throwing here covers
    // GetDocument, GetView and DeviceToLogical too, since they all come through this method.
    if (owner_ == nullptr)
        platform::throwInvalidArgument("handler without a selection");
    return *owner_;
}

CTirvonDoc& CTirvonSelectionHandler::GetDocument() const
{
    return GetSelection().GetDocument();
}

CTirvonCoreView& CTirvonSelectionHandler::GetView() const
{
    return GetSelection().GetView();
}

SPagePoint CTirvonSelectionHandler::DeviceToLogical(SPagePoint client, bool ownWindow) const
{
    return GetSelection().GetHost().DeviceToLogical(client, ownWindow);
}

int CTirvonSelectionHandler::SnapTickToGrid(int& tick, int reference) const
{
    CTirvonSelection& selection = GetSelection();
    if (selection.snapGrid == 0 || selection.GetHost().IsLeftShiftDown())
        return tick;
    CTirvonDoc& doc = GetDocument();
    // The step is a whole note's ticks divided by the grid: with division 480 and grid 16 it is
    // 1920 / 16 = 120 ticks. A grid finer than the ticks gives step 0, and the tick then stays
    // unsnapped.
    const int step = doc.GetScore().division * 4 / selection.snapGrid;
    const int half = step / 2;
    // The reference is tried before the grid, so a tick close to it can land off the grid lines.
    // The comparison is strict: at exactly half a step away the grid decides.
    if (reference >= 0 && std::abs(tick - reference) < half) {
        tick = reference;
    } else if (step > 0) {
        const CVisMeasCreator& measures = MeasuresOf(doc);
        const int index = measures.TickToMeasureIndex(tick, false);
        if (index >= 0) {
            // Grid lines are counted from the measure's start because earlier measures need not be
            // a multiple of the step long. Adding half a step before cutting off the remainder
            // rounds to the nearest line: with start 1920, step 120 and tick 1990, offset is 130,
            // the remainder 10 goes, and the result is 2040. A tick exactly halfway goes to the
            // later line.
            const int start = measures.GetMeasure(index).startTick;
            const int offset = tick - start + half;
            tick = start + offset - offset % step;
        } else {
            // Without a measure the problem is reported, but the tick is still snapped, with grid
            // lines counted from tick 0.
            selection.ReportInternalError("no measure for a tick", measures.NoMeasureText(tick));
            const int offset = tick + half;
            tick = offset - offset % step;
        }
    }
    if (tick < 0)
        tick = 0;
    return tick;
}

int CTirvonSelectionHandler::FindVisibleMeasure(SPagePoint point) const
{
    const CVisMeasCreator& measures = MeasuresOf(GetDocument());
    const int page = GetView().GetCurrentPage();
    const int count = measures.GetMeasureCount();
    // Real rectangles are searched completely before the widened ones, so a point inside a measure
    // is not claimed by the extra strip of another one.
    for (int i = 0; i < count; ++i) {
        const CVisMeasure& m = measures.GetMeasure(i);
        if (m.page == page && m.measureRect.Contains(point))
            return i;
    }
    // A measure that opens a column area also catches the last beat above
    // it, where the previous column's measure ends.
    for (int i = 1; i < count; ++i) {
        const CVisMeasure& m = measures.GetMeasure(i);
        const CVisMeasure& previous = measures.GetMeasure(i - 1);
        if (m.page != page || !m.HasFlag(tn_meas::FirstOfArea) || previous.beats == 0 || m.length <= 0)
            continue;
        SPageRect widened = m.measureRect;
        // The strip is one beat of the previous measure, drawn at this measure's scale. If the
        // previous measure has 1920 ticks in 4 beats, the beat is 480; with this measure 4000
        // units high and 1920 ticks long, the top moves up by 480 * 4000 / 1920 = 1000. The 64-bit
        // beat keeps the product from overflowing.
        const std::int64_t beat = previous.length / previous.beats;
        widened.top -= static_cast<std::int32_t>(beat * HeightOf(m) / m.length);
        if (widened.Contains(point))
            return i;
    }
    return -1;
}

int CTirvonSelectionHandler::TickFromY(const CVisMeasure& measure, SPagePoint point)
{
    const int height = HeightOf(measure);
    if (height <= 0 || measure.length <= 0)
        return -1;
    // Long measures and far points overflow 32 bits on the way.
    const std::int64_t y = std::int64_t {point.y} - measure.measureRect.top;
    // Time runs down the page, so y maps linearly to ticks: a measure starting at 1920 with length
    // 1920 and height 4000 gives 1920 + 1000 * 1920 / 4000 = 2400 for y 1000. A point above or
    // below the measure is extrapolated, and so can yield a tick outside it.
    return platform::saturateToInt32(measure.startTick + y * measure.length / height);
}

int CTirvonSelectionHandler::BandAtPoint(SPagePoint point) const
{
    return BandsOf(GetDocument()).FindBandAtX(point);
}

bool CTirvonSelectionHandler::HitTestPitch(
    SPagePoint point, int& measure, int& staff, int& key, int& tick, bool gapSlots) const
{
    const CVisMeasCreator& measures = MeasuresOf(GetDocument());
    const int found = FindVisibleMeasure(point);
    // The incoming measure is only a hint and may be -1 or out of date, so its range is checked
    // before it is used.
    const bool hasPrevious = measure >= 0 && measure < measures.GetMeasureCount();
    if (found >= 0 || !hasPrevious) {
        measure = found;
        if (found < 0)
            return false;
    } else {
        // Follow the previous measure down or up its column area.
        const CVisMeasure* from = &measures.GetMeasure(measure);
        const auto below = [&point](const CVisMeasure& m) { return point.y >= m.measureRect.bottom; };
        const auto above = [&point](const CVisMeasure& m) { return point.y < m.measureRect.top; };
        // A point level with the measure but beside it gives direction 0, and the previous measure
        // is kept.
        const int direction = below(*from) ? 1 : (above(*from) ? -1 : 0);
        int index = measure;
        // The walk ends at the first measure whose far edge lies beyond the point, so a point in
        // the gap between two measures belongs to the one being walked towards. The bottom edge
        // counts as below, matching the strict test for the top, so the two directions cannot both
        // apply.
        while (direction != 0 && (direction > 0 ? below(*from) : above(*from))) {
            index += direction;
            if (index < 0 || index >= measures.GetMeasureCount()
                || !measures.GetMeasure(index).IsSameArea(*from)) {
                // Leaving the column area or the score clears the hint, so the next call starts
                // afresh from the measure under its point.
                measure = -1;
                return false;
            }
            from = &measures.GetMeasure(index);
        }
        measure = index;
    }
    const CVisMeasure& m = measures.GetMeasure(measure);
    SPagePoint relative {point.x - m.measureRect.left, point.y - m.measureRect.top};
    const CLayoutGenerator& bands = BandsOf(GetDocument());
    // With no band under the point the caller's staff is kept, which lets a drag that leaves the
    // staff sideways go on with the same one. The range check below rejects it if the caller had
    // none.
    if (const int band = bands.FindBandAtX(relative); band >= 0)
        staff = band;
    if (staff < 0 || staff >= bands.GetBandCount())
        return false;
    key = bands.NoteAtPoint(relative, staff, gapSlots);
    if (key < 0 || key > 127)
        return false;
    // TickFromY subtracts the measure's top itself, so it is given the page point rather than the
    // relative one.
    tick = TickFromY(m, point);
    return tick >= 0;
}

int CTirvonSelectionHandler::FindPartForKey(int staff, int value, int reference) const
{
    const CMIDIfile& score = GetDocument().GetScore();
    const int count = score.GetPartCount();
    if (reference >= 0) {
        const bool leftHand = value < reference;
        // Part 0 is skipped in both searches. With reference 60, value 59 looks for the staff's
        // left-hand part and 60 for the right-hand one; if the staff has no part for that hand,
        // the search for the active part below takes over.
        for (int i = 1; i < count; ++i) {
            const CMIDItrack& part = *score.GetPart(i);
            if (part.band == staff && (part.leftHand != 0) == leftHand)
                return i;
        }
    }
    for (int i = 1; i < count; ++i) {
        const CMIDItrack& part = *score.GetPart(i);
        if (part.band == staff && part.active != 0)
            return i;
    }
    return -1;
}

bool CTirvonSelectionHandler::IsAnchoredTo(const CTirvonDrawObject& object, int kind)
{
    // The kind is compared as stored: an automatic position is not resolved through its profile
    // here, unlike in MirrorsX.
    return object.element != nullptr && object.element->pos[PositionIndex(object)].GetRefKind() == kind;
}

bool CTirvonSelectionHandler::NudgeObjectOffset(const CTirvonDrawObject& object, int code)
{
    if ((code & platform::input::KeyMask) != platform::input::vk::Space || object.element == nullptr)
        return false;
    const bool fine = (code & platform::input::KeyCtrl) == 0;
    // Without Ctrl the values cycle 0, 100, 200, -200, -100 and back to 0; with Ctrl they go by
    // 400 between -800 and 800.
    const std::int32_t step = fine ? 100 : 400;
    const std::int32_t limit = fine ? 200 : 800;
    const CObjPos& pos = object.element->pos[PositionIndex(object)];
    std::int32_t x = OffsetOf(pos, pos.x);
    std::int32_t y = OffsetOf(pos, pos.y);
    std::int32_t& value = (code & platform::input::KeyShift) != 0 ? y : x;
    value += step;
    // Only the upper end wraps. An offset far below the range is not pulled in but climbs towards
    // it one step per key press.
    if (value > limit)
        value = -limit;
    CTirvonDoc& doc = GetDocument();
    auto copy = CMIDIevent::Clone(*object.element);
    CObjPos& moved = copy->pos[PositionIndex(object)];
    // Both words are rewritten although only one axis was stepped, so an axis that deferred to the
    // reference word gets its own value from now on. The unit is read from pos, which still refers
    // to the unchanged original.
    moved.x = KeepUnit(pos.x, x);
    moved.y = KeepUnit(pos.y, y);
    // The action is begun with the original element, before the replacement puts the clone in its
    // place.
    doc.BeginEventAction(str::ChangeStep, *object.element);
    doc.ReplaceEvent(object.part, object.index, std::move(copy));
    GetSelection().RefreshDrawing();
    return true;
}

SPagePoint CTirvonSelectionHandler::GetSymbolOffset(const CTirvonDrawObject& object, SPagePoint change)
{
    if (object.element == nullptr)
        return {};
    const CMIDIevent& element = *object.element;
    const CObjPos& pos = element.pos[PositionIndex(object)];
    bool mirror = MirrorsX(GetDocument(), object, pos);
    const bool slurUp = element.type == tn_type::Slur && element.duration != 0
        && (AsSlur(element).SlurType() & kSlurUpFlag) != 0;
    // A slur with the flag set flips the direction once more, but only where a stem is found at
    // its part and tick; two reversals cancel out.
    if (slurUp && GetView().GetStemLayout().FindStemAt(object.part, object.GetTick()) != nullptr)
        mirror = !mirror;
    const std::int32_t x = OffsetOf(pos, pos.x);
    const std::int32_t y = OffsetOf(pos, pos.y);
    // Only x can be mirrored: with an old x of 100 and a change of 30 the result is 130, or 70
    // when mirrored. The y change is always added.
    return {mirror ? x - change.x : x + change.x, y + change.y};
}

bool CTirvonSelectionHandler::BeginOffsetDrag(const CTirvonDrawObject& object, SPagePoint client)
{
    // Clearing first means that a start refused for lack of an element does not leave an earlier
    // drag running.
    offsetDrag_.reset();
    if (object.element == nullptr)
        return false;
    GetSelection().ResetTracker(IViewSelection::TrackerErase, nullptr);
    const auto position = static_cast<std::uint8_t>(PositionIndex(object));
    // The drag keeps its own copy of the part, index, tick and rectangle instead of pointing to
    // the draw object, and the element pointer is not owned.
    offsetDrag_ = SOffsetDrag {
        object.element, object.part, object.index, position, object.tick, object.rect, DeviceToLogical(client)};
    return true;
}

SPageRect CTirvonSelectionHandler::OffsetDragRect(SPagePoint client) const
{
    // The shift is measured from the press point each time, not added up from move to move, so
    // rounding in the conversion does not build up.
    const SPagePoint move = DeviceToLogical(client) - offsetDrag_->start;
    const SPageRect& r = offsetDrag_->rect;
    return {r.left + move.x, r.top + move.y, r.right + move.x, r.bottom + move.y};
}

void CTirvonSelectionHandler::TrackOffsetDrag(SPagePoint client)
{
    if (offsetDrag_)
        GetSelection().SetTrackerRect(OffsetDragRect(client));
}

bool CTirvonSelectionHandler::EndOffsetDrag(SPagePoint client)
{
    if (!offsetDrag_)
        return false;
    const SOffsetDrag drag = *offsetDrag_;
    offsetDrag_.reset();
    CTirvonDoc& doc = GetDocument();
    const SPageRect moved = OffsetDragRect(client);
    const SPagePoint change {moved.left - drag.rect.left, moved.top - drag.rect.top};
    // An edit elsewhere during the drag may have removed the element.
    if (change == SPagePoint {} || doc.GetEvent(drag.part, drag.index) != drag.element)
        return false;
    // GetSymbolOffset takes a draw object, so one is rebuilt from the values stored at the press;
    // subIndex must be set as well, or a different position of the element could be read.
    CTirvonDrawObject probe;
    probe.SetEventRef(drag.part, drag.index, drag.element, drag.tick);
    probe.subIndex = drag.position;
    const SPagePoint offsets = GetSymbolOffset(probe, change);
    auto copy = CMIDIevent::Clone(*drag.element);
    copy->pos[drag.position].x = offsets.x & 0xFFFFFF;
    copy->pos[drag.position].y = offsets.y & 0xFFFFFF;
    doc.BeginEventAction(str::MoveStep, *drag.element);
    doc.ReplaceEvent(drag.part, drag.index, std::move(copy));
    GetSelection().RefreshLayout();
    return true;
}

int CTirvonSelectionHandler::ApplyTimeHandle(CMIDIevent& copy) const
{
    CTirvonSelection& selection = GetSelection();
    const int cursor = selection.cursorTick;
    const CTirvonDrawObject* hot = selection.GetHotObject();
    // Without a hot object the handle counts as position 0, which drags the start or the end of
    // the element.
    const std::size_t position = hot != nullptr ? PositionIndex(*hot) : 0;
    if (position == 1) {
        if (copy.type == tn_type::Slur && copy.duration != 0) {
            SlurView slur = AsSlur(copy);
            // The via point is scaled with the length, so this must come before duration is
            // overwritten. For time 1000, duration 480 and via 240, a cursor at 1960 gives 960 *
            // 0.5 = 480. The outer test for a nonzero duration prevents a division by zero.
            slur.SetVia(static_cast<std::int32_t>(
                (cursor - copy.time) * (static_cast<double>(slur.Via()) / copy.duration)));
        }
        copy.duration = cursor - copy.time;
    } else if (position == 2) {
        // The via point is stored relative to the element's start, not as an absolute tick.
        AsSlur(copy).SetVia(cursor - copy.time);
    } else if (copy.duration > 0 && copy.time + copy.duration == dragStartTick) {
        copy.duration = cursor - copy.time;
    } else if (copy.time == dragStartTick) {
        // The duration is left alone, so moving the start shifts the whole element.
        copy.time = cursor;
    }
    // The offsets of the dragged position are cleared, so that it sits at its new tick without the
    // displacement it had before.
    copy.pos[position].x = 0;
    copy.pos[position].y = 0;
    return dragStartTick;
}

// --- texts -----------------------------------------------------------------------------

std::string DescribeNoteAttributes(const CMIDIevent& note)
{
    const ConstNoteView view = AsNote(note);
    // A note without a voice is listed as voice 0.
    std::string text = ", voice " + std::to_string(view.HasVoice() ? view.Voice() : 0);
    const auto altered = note.attributes.find("alterated");
    // Only these four spellings are shown; another value of the attribute is passed over silently.
    if (altered != note.attributes.end()
        && (altered->second == "#" || altered->second == "1" || altered->second == "b" || altered->second == "-1"))
        text += ", alterated=" + altered->second;
    const auto hidden = note.attributes.find(tn_attr::VoiceConnectionHidden.key);
    if (hidden != note.attributes.end() && hidden->second == "*")
        text += ", " + platform::loadString(str::VoiceConnectionsSuppressed);
    return text;
}

bool IsMeasureNumberText(const CMIDIevent& element)
{
    // Either profile name is enough whatever the text says; otherwise the text must match exactly,
    // including the space on each side.
    return element.type == tn_type::Text
        && (element.profile == "MEASNUMLEFT" || element.profile == "MEASNUMRIGHT" || element.text == " %m ");
}
