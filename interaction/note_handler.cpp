// The note entry handler's pointer, drops and status text.
//
// A press remembers where it began (the press tick, dragStartTick, and the
// press key); the drags that follow move the cursor's tick and key; the
// release turns the difference into one undo step: a new note, or an edit of
// the note that was pressed (its head, its end or a point inside it).
#include "interaction/note_handler.h"

#include "document/part_display_name.h"
#include "document/string_ids.h"
#include "document/tirvon_doc.h"
#include "interaction/note_entry_string_ids.h"
#include "interaction/selection.h"
#include "model/attribute_keys.h"
#include "model/element_types.h"
#include "model/element_views.h"
#include "platform/input_keys.h"
#include "platform/message_format.h"
#include "platform/numbers.h"
#include "platform/string_table.h"
#include "render/band_layout.h"
#include "render/core_view.h"
#include "render/draw_object.h"
#include "render/layout_generator.h"
#include "render/score_layout.h"
#include "render/vis_meas_creator.h"
#include "render/vis_measure.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

namespace {

namespace in = platform::input;

// Turns pointer movement, presses and palette drops into edits of a part's notes, and into the
// status text and tracker rectangle that go with them. Hovering fills the selection's cursor
// fields (part, staff, key, tick, measure), and the press, release, drop and status code read
// them; a cursorTick of -1 means there is no place to write. On release the part's pitchOffset is
// taken off the cursor key to get the key a note stores. The note edits open their undo step with
// BeginEventAction before they change the event list. A press on an accordion staff leaves this
// path at the release, for AccordionRelease.
constexpr int kVelocity = 64; // every note the handler writes
// Upper limit for a tick worked out in floating point before it becomes a 32-bit integer.
// llround(2147483646.5) gives 2147483647, the largest such integer, so a value that passes the
// test still fits after rounding.
constexpr double kLastTick = 2147483646.5;

const CVisMeasCreator& MeasuresOf(CTirvonDoc& doc)
{
    return ScoreLayoutOf(doc).GetMeasures();
}

const CLayoutGenerator& BandsOf(CTirvonDoc& doc)
{
    return ScoreLayoutOf(doc).GetBands();
}

// The staff's kind (tn_band::*), keyboard for no staff.
int StaffKind(CTirvonDoc& doc, int staff)
{
    std::int32_t kind = tn_band::Keyboard;
    if (staff < 0 || !BandsOf(doc).GetBandInfo(staff, nullptr, nullptr, nullptr, nullptr, nullptr, &kind))
        return tn_band::Keyboard;
    return kind;
}

// Accepts null, so callers can hand over a hot object's element without testing it first.
bool IsNote(const CMIDIevent* element)
{
    return element != nullptr && element->type == tn_type::Note;
}

// May be zero or less for a bar without extent; DropGraceNote divides by it and so tests it first.
int HeightOf(const CVisMeasure& m)
{
    return m.measureRect.bottom - m.measureRect.top;
}

// A note drawn small: its class, its "grace.note" or its shape says so; or a
// small-note symbol.
bool IsGraceTarget(const CMIDIevent& element)
{
    if (element.type == tn_type::Symbol)
        return element.text == "t-small";
    const ConstNoteView note = AsNote(element);
    // The shape is the fourth data word, so ndata has to be above 3 before it is read.
    return note.ClassIs(NoteClass::Small) || tn_attr::GraceNote.Of(element)
        || (element.ndata > 3 && note.ShapeIs(NoteShape::Grace));
}

// A copy of the part's element with another duration takes its place. The
// handler edits only the document's own notes: a template's note would stay
// beside its copy.
void ReplaceWithDuration(CTirvonDoc& doc, int part, int index, std::int32_t duration)
{
    // The index must still be the note's own at the time of the call. That is why callers shorten
    // the old note before they insert the new one: an insertion could shift the events behind it.
    auto copy = CMIDIevent::Clone(*doc.GetEvent(part, index));
    copy->duration = duration;
    doc.ReplaceEvent(part, index, std::move(copy));
}

// Level 0 marks the document's own elements. EditPressedNote refuses the others, and a dropped
// grace note does not shorten them.
bool IsOwn(const CMIDIevent& element)
{
    return element.level == 0;
}

} // namespace

// A dragStartTick of -1 is the rest state, with no press under way. The callbacks in the entry
// services may be left unset; each one used here is tested before its call.
CTirvonSelectNote::CTirvonSelectNote(SNoteEntryServices entry, SNoteKeyServices keys)
    : entry_(std::move(entry)), keys_(std::move(keys))
{
    dragStartTick = -1;
    RegisterCommands();
}

CTirvonSelectNote::~CTirvonSelectNote() = default;

// --- the protocol ----------------------------------------------------------------------

bool CTirvonSelectNote::WantsDragFrom(CTirvonDrawObject& object, SPagePoint)
{
    return object.ResolvedKind() == tn_type::Note;
}

bool CTirvonSelectNote::OwnsObject(CTirvonDrawObject& object)
{
    return object.ResolvedKind() == tn_type::Note;
}

// Dropping the press means that a release arriving later finds dragStartTick at -1. altDrag_ and
// accordionMode_ can stay as they are, because the next press sets them afresh.
void CTirvonSelectNote::Activate(bool active)
{
    if (!active) {
        StopAudition();
        dragStartTick = -1;
    }
}

// OnDrag can switch altDrag_ on but not off, so it has to be cleared here or by the next press.
void CTirvonSelectNote::CancelPress()
{
    StopAudition();
    dragStartTick = -1;
    altDrag_ = false;
    CTirvonSelectionHandler::CancelPress();
}

// The flag takes effect in InsertNewNote, which tries a whole figure first while the mode is on
// and a snap grid is set.
void CTirvonSelectNote::SetAntiMetricMode(bool on)
{
    antiMetricMode_ = on;
    if (entry_.showAntiMetric)
        entry_.showAntiMetric(on);
}

// Sounds the key with the part's own channel and program. Without a part or a callback nothing is
// played, and the edit goes on regardless.
void CTirvonSelectNote::Audition(int key, int part)
{
    const CMIDItrack* track = GetDocument().GetPart(part);
    if (track != nullptr && entry_.auditionNote)
        entry_.auditionNote(key, track->channel, track->program);
}

void CTirvonSelectNote::StopAudition()
{
    if (entry_.stopAudition)
        entry_.stopAudition();
}

// --- hover --------------------------------------------------------------------------------

void CTirvonSelectNote::OnHover(SPagePoint point)
{
    // What a press left behind is dropped, since GetStatusText and CursorTracker take a
    // dragStartTick of 0 or more to mean that a press is under way.
    dragStartTick = -1;
    pressKey_ = -1;
    // This point stands for no position: the press state is reset, but the cursor fields keep
    // their values.
    if (point == SPagePoint {-1, -1})
        return;
    CTirvonSelection& selection = GetSelection();
    const SPagePoint page = DeviceToLogical(point);
    if (selection.paletteHover && selection.graceHover) {
        CursorForGraceHover(page);
        return;
    }
    // With Shift the notes are passed over, so that one can go on top of another.
    const bool overNotes = (selection.keyFlags & in::MouseShift) != 0;
    // The hot object has to go as well, because a press edits the hot note when there is one and
    // writes a new note only when there is none.
    if (overNotes) {
        selection.SetHotObject(nullptr);
    } else if (CTirvonDrawObject* hot = selection.FindObjectAt(GetView().GetCurrentPage(), page, tn_type::Note)) {
        CursorFromNote(*hot);
        return;
    }
    // The same switch stops CursorFromPitch from finding the note again at the snapped tick, which
    // would undo the effect of Shift.
    CursorFromPitch(page, !overNotes);
}

// Takes the tick from the drawn object, not from the note's time. The two differ when the object
// stands for the note's end or a point inside it, and EditPressedNote chooses its edit by that
// difference.
void CTirvonSelectNote::CursorFromNote(const CTirvonDrawObject& object)
{
    CTirvonSelection& selection = GetSelection();
    const CMIDItrack* part = GetDocument().GetPart(object.part);
    if (object.element == nullptr || part == nullptr) {
        selection.cursorTick = -1;
        return;
    }
    // The cursor key is the column on the screen, where the head is drawn.
    selection.cursorPart = object.part;
    // A stored key of 60 in a part with a pitchOffset of 12 gives column 72; OnLButtonUp takes the
    // 12 off again.
    selection.cursorKey = AsNote(*object.element).Key() + part->pitchOffset;
    selection.cursorStaff = part->band;
    selection.cursorTick = object.GetTick();
    if (object.measure != nullptr)
        selection.cursorMeasure = object.measure->index;
}

// Puts the cursor on the note a grace note would be attached to. It searches with the same
// FindNoteAt arguments as DropGraceNote, so the two have to be changed together for the preview to
// match the drop.
void CTirvonSelectNote::CursorForGraceHover(SPagePoint page)
{
    CTirvonSelection& selection = GetSelection();
    const CTirvonDrawObject* target = selection.FindNoteAt(GetView().GetCurrentPage(), page, false);
    const CMIDItrack* part = target != nullptr ? GetDocument().GetPart(target->part) : nullptr;
    if (target == nullptr || target->element == nullptr || part == nullptr) {
        selection.cursorTick = -1;
        return;
    }
    const CMIDIevent& element = *target->element;
    selection.cursorPart = target->part;
    selection.cursorTick = target->GetTick();
    // A note symbol carries its key in the offset of its first position, not in note data words.
    selection.cursorKey = IsNoteSymbol(&element) ? element.pos[0].GetRefOffset() : AsNote(element).Key();
    selection.cursorStaff = part->band;
    if (target->measure != nullptr)
        selection.cursorMeasure = target->measure->index;
}

// Finds the bar, staff, key and tick under the pointer and snaps the tick. The cursor then goes to
// a note of that key already drawn there or, if there is none, stays on the free grid position.
void CTirvonSelectNote::CursorFromPitch(SPagePoint page, bool findNote)
{
    CTirvonSelection& selection = GetSelection();
    int measure = selection.cursorMeasure;
    int staff = selection.cursorStaff;
    int key = -1;
    int tick = -1;
    const bool hit = HitTestPitch(page, measure, staff, key, tick, false);
    // The bar is kept even when the hit test fails, while the staff is stored only once the
    // position is accepted.
    selection.cursorMeasure = measure;
    if (!hit || !IsInStaffRange(page.x, measure, staff)) {
        selection.cursorTick = -1;
        return;
    }
    selection.cursorStaff = staff;
    selection.cursorKey = key;
    selection.cursorPart = FindPartForKey(staff, key, splitKey_);
    // Snapping comes before the bar is chosen, because it can carry the tick across a bar line and
    // the lookup below must use the final tick.
    SnapTickToGrid(tick);
    CTirvonDoc& doc = GetDocument();
    const CVisMeasCreator& measures = MeasuresOf(doc);
    // A tick can be held by one bar and drawn in another. The drawn bar is taken only when it is
    // the one the pointer is in.
    const CVisMeasure* shown
        = IsDrawnInNextBar(measure, tick) ? measures.FindMeasureForTick(tick) : measures.GetMeasureAtTick(tick);
    if (shown != nullptr && findNote) {
        // A note of this key drawn at the snapped tick is the one to edit.
        const SPageRect rect = BandsOf(doc).GetNoteRect(key, staff);
        // The note rectangle is relative to the bar's left edge and to the tick's line, so both
        // are added before the page is searched.
        const SPagePoint centre
            = CentreOf(rect.Offset(shown->measureRect.left, shown->TickToY(tick)));
        const CTirvonDrawObject* found = selection.FindObjectAt(shown->page, centre, tn_type::Note);
        const CMIDItrack* part = found != nullptr ? doc.GetPart(found->part) : nullptr;
        // The object found at the centre need not have the wanted key, so its screen column is
        // compared as well.
        if (found != nullptr && IsNote(found->element) && part != nullptr
            && AsNote(*found->element).Key() + part->pitchOffset == key) {
            CursorFromNote(*found);
            return;
        }
        selection.SetHotObject(nullptr);
    }
    selection.cursorTick = tick;
}

// --- press and drag -------------------------------------------------------------------

void CTirvonSelectNote::OnLButtonDown(unsigned, SPagePoint)
{
    CTirvonSelection& selection = GetSelection();
    CTirvonDoc& doc = GetDocument();
    const CTirvonDrawObject* hot = selection.GetHotObject();
    const CMIDIevent* hotElement = hot != nullptr ? hot->element : nullptr;
    altDrag_ = selection.GetHost().IsAltDown() && IsNote(hotElement);
    // This comes before the press state is set up: a click that removes a placeholder does nothing
    // else.
    if (DiscardPendingPlaceholder(hotElement))
        return;
    const int kind = StaffKind(doc, selection.cursorStaff);
    accordionMode_ = kind == tn_band::Accordion;
    if (hotElement != nullptr) {
        dragStartTick = hot->GetTick();
        const ConstNoteView note = AsNote(*hotElement);
        pressKey_ = accordionMode_ && note.HasAccordionKey() ? note.AccordionKey() : note.Key();
    } else {
        // On free ground the press starts from the hover cursor. A cursorTick of -1 is carried
        // over, and outside accordion mode the release then writes nothing.
        dragStartTick = selection.cursorTick;
        pressKey_ = selection.cursorKey;
    }
    if (selection.cursorPart < 0) {
        const int staff = selection.cursorStaff;
        // Worked out before EnsurePartForBar is called, since that call can give the staff a part
        // and the test would then no longer tell whether a question was asked.
        const bool asks = staff >= 0 && doc.FindActivePartOfStaff(staff) == nullptr;
        selection.cursorPart = selection.EnsurePartForBar(staff);
        // The question ran its own loop: the button went up inside it.
        if (asks) {
            selection.CancelPress();
            return;
        }
        // An accordion press goes on even without a part, because AccordionRelease deals with its
        // release.
        if (selection.cursorPart < 0 && !accordionMode_) {
            dragStartTick = -1;
            return;
        }
    }
    if (!accordionMode_ && !(hotElement != nullptr && hotElement->IsAltered()))
        Audition(pressKey_, selection.cursorPart);
}

// Goes through the parts in order, each from its last event back, and deletes the first Held note
// it meets that has no positive duration. Returns true if it removed one, and the press then ends
// there; at most one goes per press.
bool CTirvonSelectNote::DiscardPendingPlaceholder(const CMIDIevent* hot)
{
    CTirvonDoc& doc = GetDocument();
    const CMIDIfile& score = doc.GetScore();
    for (int p = 0; p < score.GetPartCount(); ++p) {
        const CMIDItrack& part = *score.GetPart(p);
        for (int i = part.GetSize() - 1; i >= 0; --i) {
            const CMIDIevent& e = *part.GetAt(i);
            // The hot note is passed over, so that a press on the placeholder itself can go on to
            // edit it.
            if (&e == hot || !IsNote(&e) || e.ndata <= 3 || !AsNote(e).ShapeIs(NoteShape::Held) || e.duration > 0)
                continue;
            // The undo step is opened while e still exists. After the deletion neither e nor the
            // loop's position can be relied on, hence the return straight after the cleanup.
            doc.BeginEventAction(str::DeleteStep, e);
            doc.DeleteEvent(p, i);
            accordionMode_ = false;
            dragStartTick = -1;
            GetSelection().SetTrackerRect(std::nullopt);
            GetSelection().RefreshDrawing();
            return true;
        }
    }
    return false;
}

void CTirvonSelectNote::OnDrag(SPagePoint point)
{
    CTirvonSelection& selection = GetSelection();
    const CTirvonDrawObject* hot = selection.GetHotObject();
    // Alt can also be pressed in the middle of a drag. Once seen it holds for the rest of the
    // press, even if the key is let go.
    if (selection.GetHost().IsAltDown() && hot != nullptr && hot->element != nullptr)
        altDrag_ = true;
    SPagePoint page = DeviceToLogical(point);
    int measure = selection.cursorMeasure;
    if (altDrag_ && hot != nullptr && hot->measure != nullptr && HeightOf(*hot->measure) > 0) {
        // Only the key may change: the point stays at the press tick.
        const CVisMeasure& m = *hot->measure;
        measure = m.index;
        // The bottom edge is kept out so that the hit test stays inside this bar: in a bar from
        // 100 to 300, a tick drawn at 300 is tested at 299.
        page.y = std::clamp(m.TickToY(dragStartTick), m.measureRect.top, m.measureRect.bottom - 1);
    }
    int staff = selection.cursorStaff;
    int key = -1;
    int tick = -1;
    // Leaving the staff only blanks the cursor and does not end the press. Coming back resumes the
    // drag, while outside accordion mode a release out there writes nothing.
    if (!HitTestPitch(page, measure, staff, key, tick, true) || !IsInStaffRange(page.x, measure, staff)
        || staff != selection.cursorStaff) {
        selection.cursorTick = -1;
        return;
    }
    SnapTickToGrid(tick, dragStartTick);
    // The grid may not contain the press tick, so the snapped value is overridden to keep an Alt
    // drag from moving in time.
    if (altDrag_)
        tick = dragStartTick;
    selection.cursorTick = tick;
    selection.cursorMeasure = measure;
    const CMIDIevent* hotElement = hot != nullptr ? hot->element : nullptr;
    if (dragStartTick >= 0 && selection.cursorPart >= 0 && !(hotElement != nullptr && hotElement->IsAltered()))
        Audition(key, selection.cursorPart);
    selection.cursorKey = key;
}

// --- release ------------------------------------------------------------------------------

void CTirvonSelectNote::OnLButtonUp(unsigned flags, SPagePoint point)
{
    // Done before anything else, so that no early return leaves the note sounding.
    StopAudition();
    if (accordionMode_) {
        AccordionRelease(flags, point);
        return;
    }
    CTirvonSelection& selection = GetSelection();
    CTirvonDoc& doc = GetDocument();
    // The press is closed ahead of the early returns. EditPressedNote does not need the member, as
    // it reads the pressed tick from the drawn object.
    const int pressTick = dragStartTick;
    dragStartTick = -1;
    const CMIDItrack* part = doc.GetPart(selection.cursorPart);
    if (pressTick < 0 || selection.cursorTick < 0 || selection.cursorKey < 0 || part == nullptr)
        return;
    // The drag is measured in ticks after snapping, and an upward one counts as no drag. A press
    // at 960 released at 1440 gives length 480; released at 720 it gives d = -240, so length 0 and
    // drag false.
    const int d = selection.cursorTick - pressTick;
    const bool drag = d > 0;
    const int length = std::max(d, 0);
    const CTirvonDrawObject* hot = selection.GetHotObject();
    if (hot != nullptr && IsNote(hot->element)) {
        // Part and Alt state are copied first, because the edit may replace the note the hot
        // object refers to.
        const int hotPart = hot->part;
        const bool alt = altDrag_;
        const CMIDItrack* own = doc.GetPart(hotPart);
        if (own == nullptr)
            return;
        // The offset is that of the note's own part, which need not be the cursor's part.
        if (!EditPressedNote(*hot, selection.cursorKey - own->pitchOffset, length, drag))
            return;
        if (!alt)
            MakeActivePartOfStaff(hotPart);
    } else {
        InsertNewNote(flags, selection.cursorKey - part->pitchOffset, pressTick, length, drag);
    }
    selection.RefreshDrawing();
}

// Chooses the edit by where the note was pressed (head, end or inside) and by whether the pointer
// changed key or moved on in time. On false, OnLButtonUp neither changes the active part nor
// redraws.
bool CTirvonSelectNote::EditPressedNote(const CTirvonDrawObject& object, int key, int length, bool drag)
{
    CTirvonDoc& doc = GetDocument();
    CMIDIevent& note = *object.element;
    const int part = object.part;
    const int index = object.index;
    // The drawn object may no longer match the document, so its index must still lead to this very
    // note before anything is replaced by index.
    if (doc.GetEvent(part, index) != &note || !IsOwn(note))
        return false;
    const std::int32_t t = note.time;
    const std::int32_t duration = note.duration;
    const std::int32_t pressed = object.GetTick();
    const bool keyChanged = key != AsNote(note).Key();
    const bool onHead = pressed == t;
    // An Alt drag changes only the key, and only from the head. The measure is needed to store the
    // head's height relative to its tick.
    if (altDrag_) {
        if (!onHead || !keyChanged || object.measure == nullptr)
            return false;
        auto moved = CMIDIevent::Clone(note);
        AsNote(*moved).SetKey(key);
        tn_attr::NoteCenterFixed.Set(*moved, true);
        // The drawn centre is kept as a distance from the tick's line: a centre at y 212 with the
        // tick at y 200 stores 12.
        tn_attr::NoteCenterY.Set(*moved, CentreOf(object.rect).y - object.measure->TickToY(t));
        doc.BeginEventAction(str::MoveStep, note);
        doc.ReplaceEvent(part, index, std::move(moved));
        return true;
    }
    if (onHead && keyChanged) {
        auto moved = CMIDIevent::Clone(note);
        AsNote(*moved).SetKey(key);
        // A downward drag in the same gesture also sets the length, counted from the head;
        // otherwise the note keeps its old duration.
        moved->duration = drag ? length : duration;
        doc.BeginEventAction(str::MoveStep, note);
        // The copy goes in only once the original is out.
        if (!doc.DeleteEvent(part, index))
            return false;
        doc.InsertNote(part, std::move(moved));
        return true;
    }
    // A click on the head with the key unchanged adds a copy at the same time. An upward drag ends
    // up here too, as drag is false for it.
    if (onHead && !drag) {
        doc.BeginEventAction(str::InsertStep, note);
        doc.InsertNote(part, CMIDIevent::Clone(note));
        return true;
    }
    // Only a downward drag is left at this point, so length is at least 1.
    if (onHead) {
        doc.BeginEventAction(str::ChangeStep, note);
        ReplaceWithDuration(doc, part, index, length);
        return true;
    }
    const bool open = duration <= 0;
    if (!open && pressed == t + duration) {
        // The end follows the pointer up as well as down, and the note keeps
        // at least a tick.
        const int released = GetSelection().cursorTick;
        if (released != pressed) {
            doc.BeginEventAction(str::ChangeStep, note);
            // For a note from 480 to 960, a release at 720 gives duration 240; a release at 300
            // would give -180 and is raised to 1.
            ReplaceWithDuration(doc, part, index, std::max(released - t, 1));
        } else {
            // A click on the end without a move in time starts a new note there, open (duration 0)
            // and with the cursor's key.
            auto next = CMIDIevent::Clone(note);
            next->time = pressed;
            next->duration = 0;
            AsNote(*next).SetKey(key);
            doc.BeginEventAction(str::InsertStep, note);
            doc.InsertNote(part, std::move(next));
        }
        return true;
    }
    // A tick before the head or past the end belongs to no edit. An open note has no end, so only
    // its start limits it.
    if (pressed <= t || (!open && pressed > t + duration))
        return false;
    // Inside the note: it ends where it was pressed and a copy goes on from there.
    auto rest = CMIDIevent::Clone(note);
    rest->time = pressed;
    // A note from 0 to 960 pressed at 480 becomes two of 480; if the pointer was dragged on by
    // 240, the second lasts 240 instead. The second half of an open note stays open.
    rest->duration = drag ? length : (open ? duration : t + duration - pressed);
    doc.BeginEventAction(str::ChangeStep, note);
    ReplaceWithDuration(doc, part, index, pressed - t);
    doc.InsertNote(part, std::move(rest));
    return true;
}

// Runs after EditPressedNote, which has opened the undo step by then. Each track header is
// recorded before its active flag is written, so that the record holds the old value.
void CTirvonSelectNote::MakeActivePartOfStaff(int part)
{
    CTirvonDoc& doc = GetDocument();
    int active = -1;
    doc.FindActivePartOfStaff(GetSelection().cursorStaff, &active);
    CMIDItrack* own = doc.GetPart(part);
    // When the part is already the active one, nothing is recorded.
    if (own == nullptr || (active == part && own->active != 0))
        return;
    if (active >= 0 && active != part) {
        doc.RecordTrackHeader(active);
        doc.GetPart(active)->active = 0;
    }
    if (own->active == 0) {
        doc.RecordTrackHeader(part);
        own->active = 1;
    }
}

void CTirvonSelectNote::InsertNewNote(unsigned flags, int key, int pressTick, int length, bool drag)
{
    CTirvonSelection& selection = GetSelection();
    CTirvonDoc& doc = GetDocument();
    const int part = selection.cursorPart;
    const int kind = StaffKind(doc, selection.cursorStaff);
    auto note = std::make_unique<CMIDIevent>(tn_type::Note);
    note->time = pressTick;
    note->duration = length;
    // A keyboard note has two data words, key and velocity. On the other kinds of staff a third
    // one, the class, marks it as Bass.
    if (kind == tn_band::Keyboard)
        SetDataWords(*note, {key, kVelocity});
    else
        SetDataWords(*note, {key, kVelocity, WordOf(NoteClass::Bass)});
    tn_attr::NextBar.Set(*note, IsDrawnInNextBar(selection.cursorMeasure, pressTick));
    doc.BeginEventAction(str::InsertStep, *note);
    // Only a click cuts the notes at its tick. A dragged note brings its own length and leaves the
    // others alone.
    if (!drag)
        CutAtInsert(part, pressTick, flags);
    // On success the figure has taken over the note. On false the note has not been moved from, so
    // it can still go in on its own below.
    if (antiMetricMode_ && selection.snapGrid != 0 && InsertAntiMetricFigure(part, note))
        return;
    doc.InsertNote(part, std::move(note));
}

// The figure of n notes over the dialog's duration from the note's tick,
// with its number and its beam; false, writing nothing, when the figure
// would hold a note shorter than a tick.
bool CTirvonSelectNote::InsertAntiMetricFigure(int part, std::unique_ptr<CMIDIevent>& note)
{
    CTirvonDoc& doc = GetDocument();
    const SAntiMetricValues values = entry_.readAntiMetric ? entry_.readAntiMetric() : SAntiMetricValues {};
    // Text that yields zero or a negative number falls back to three notes, which also keeps the
    // division below from dividing by zero.
    int count = platform::atoiCompat(values.numberText);
    if (count <= 0)
        count = 3;
    const std::int32_t start = note->time;
    double quarters = values.duration;
    const CVisMeasCreator& measures = MeasuresOf(doc);
    const int measure = measures.TickToMeasureIndex(start, false);
    // The dialog's duration counts in the bar's beat unit and is turned into quarters here: 2 in a
    // 6/8 bar is 2 * 4 / 8 = 1 quarter. Outside a bar it is taken as quarters already.
    if (measure >= 0 && measures.GetMeasure(measure).denominator != 0)
        quarters = quarters * 4 / measures.GetMeasure(measure).denominator;
    const double division = doc.GetScore().division;
    // With a division of 480, 2 quarters and 3 notes, each note gets 480 * 2 / 3 = 320 ticks.
    const double step = division * quarters / count;
    // Both limits are tested before the note is moved from. The negated comparison also refuses a
    // step that is not a number, and the second test keeps the later ticks within 32 bits.
    if (!(step >= 1.0) || start + division * quarters > kLastTick)
        return false;
    // The position runs on in floating point and is cut to a whole tick only for each end, so
    // rounding errors don't add up. With 7 notes over 480 ticks the first ends are 68, 137 and
    // 205, and each note starts where the last one ended.
    double u = start;
    std::unique_ptr<CMIDIevent> next = std::move(note);
    for (int i = 0; i < count; ++i) {
        u += step;
        const auto end = static_cast<std::int32_t>(u);
        // The clone is made before next is handed over. After the loop next holds one note more
        // than the figure needs; it is not inserted but serves as the pattern for the number and
        // the beam.
        auto following = CMIDIevent::Clone(*next);
        following->time = end;
        next->duration = end - next->time;
        doc.InsertNote(part, std::move(next));
        next = std::move(following);
    }
    if (values.addNumber) {
        auto number = CMIDIevent::Clone(*next);
        number->ChangeType(tn_type::Text);
        // Halfway between the starts of the first and last notes: three notes of 320 ticks put it
        // 2 * 320 / 2 = 320 after the start, on the middle note.
        number->time = start + static_cast<std::int32_t>((count - 1) * step / 2);
        number->data.fill(0);
        number->ndata = 0;
        number->text = values.numberText;
        number->pos[0] = CObjPos {};
        number->profile = "ANTIMETRIC";
        next = std::move(number);
        // A clone is inserted because next is still needed: the beam below is copied from it and
        // therefore has to clear the number's text.
        doc.InsertEvent(part, CMIDIevent::Clone(*next));
    }
    if (values.fixBeam) {
        auto beam = CMIDIevent::Clone(*next);
        beam->ChangeType(tn_type::Beam);
        beam->time = start;
        beam->duration = static_cast<std::int32_t>(division * quarters);
        SetDataWords(*beam, {count, 1});
        beam->text.clear();
        doc.InsertEvent(part, std::move(beam));
    }
    return true;
}

// --- helpers -------------------------------------------------------------------------------

bool CTirvonSelectNote::IsDrawnInNextBar(int measure, int tick) const
{
    const CVisMeasCreator& measures = MeasuresOf(GetDocument());
    if (tick < 0 || measures.IsEmpty())
        return false;
    // The two lookups can give different bars for the same tick. The answer is true only if they
    // do and the caller's bar is the one the tick is drawn in.
    const CVisMeasure* held = measures.GetMeasureAtTick(tick);
    const CVisMeasure* drawn = measures.FindMeasureForTick(tick);
    return held != nullptr && drawn != nullptr && held != drawn && drawn->index == measure;
}

void CTirvonSelectNote::CutAtInsert(int part, int tick, unsigned flags)
{
    CTirvonDoc& doc = GetDocument();
    const CMIDItrack* track = doc.GetPart(part);
    // Holding Control leaves the earlier notes uncut.
    if ((flags & in::MouseControl) != 0 || track == nullptr)
        return;
    // If a note already starts at this tick, the new one joins it and nothing is cut.
    for (int i = track->LowerBound(tick); i < track->GetSize() && track->GetAt(i)->time == tick; ++i)
        if (IsNote(track->GetAt(i)))
            return;
    doc.CutNotesAt(part, tick, true);
}

// Searches the cursor's part first, then the other parts on the cursor's staff. The outputs are
// set only when a note is found; otherwise both stay -1.
CMIDIevent* CTirvonSelectNote::FindNoteAtCursor(int& part, int& index, bool covering) const
{
    part = -1;
    index = -1;
    const CTirvonSelection& selection = GetSelection();
    const CMIDIfile& score = GetDocument().GetScore();
    const CMIDItrack* cursorPart = score.GetPart(selection.cursorPart);
    if (cursorPart == nullptr)
        return nullptr;
    const auto search = [&](int p) -> CMIDIevent* {
        const CMIDItrack& track = *score.GetPart(p);
        int found = -1;
        // The key is converted for each track, since parts on one staff can have different pitch
        // offsets.
        CMIDIevent* note
            = track.FindPrevNote(selection.cursorTick, selection.cursorKey - track.pitchOffset, found, covering);
        if (note != nullptr) {
            part = p;
            index = found;
        }
        return note;
    };
    if (CMIDIevent* note = search(selection.cursorPart))
        return note;
    // Part 0 is passed over in this loop; it is searched only when it is the cursor's part.
    for (int p = 1; p < score.GetPartCount(); ++p)
        if (p != selection.cursorPart && score.GetPart(p)->band == selection.cursorStaff)
            if (CMIDIevent* note = search(p))
                return note;
    return nullptr;
}

// --- palette drops ---------------------------------------------------------------------------

void CTirvonSelectNote::DropItem(unsigned flags, SPagePoint point, int, const char* itemCode)
{
    // A string_view must not be built from a null pointer, so null becomes an empty code.
    const std::string_view code = itemCode != nullptr ? itemCode : "";
    // These two are handled ahead of the cursor test, because DropGraceNote finds its target from
    // the point and does not need a cursor tick.
    if (code == "n5" || code == "n6") {
        DropGraceNote(point, code == "n5" ? -1 : 1);
        return;
    }
    if (GetSelection().cursorTick < 0)
        return;
    const bool note = code.starts_with("n");
    // "n3" gives note true and value 3; a plain "12" gives note false and value 12, an accordion
    // row.
    DropNote(flags, note, platform::atoiCompat(note ? code.substr(1) : code));
}

// The note palette's "nK" (`note`, `value` K) or the accordion palette's row `value`.
void CTirvonSelectNote::DropNote(unsigned flags, bool note, int value)
{
    CTirvonSelection& selection = GetSelection();
    CTirvonDoc& doc = GetDocument();
    const CTirvonDrawObject* hot = selection.GetHotObject();
    const bool accordion = StaffKind(doc, selection.cursorStaff) == tn_band::Accordion;
    std::optional<int> hotKey;
    int part = selection.cursorPart;
    if (hot != nullptr && IsNote(hot->element)) {
        const ConstNoteView note = AsNote(*hot->element);
        hotKey = accordion && hot->element->ndata > 5 ? note.AccordionKey() : note.Key();
        part = hot->part;
    }
    if (part < 0)
        part = selection.EnsurePartForBar(selection.cursorStaff);
    const CMIDItrack* track = doc.GetPart(part);
    if (track == nullptr)
        return;
    // A hot note's key is already in stored form; only the cursor's column needs the offset taken
    // off.
    const int key = hotKey.value_or(selection.cursorKey - track->pitchOffset);
    const int tick = selection.cursorTick;
    if (!note) {
        DropStradellaRow(value, part, key);
        selection.RefreshDrawing();
        return;
    }
    constexpr NoteShape kShapes[] = {
        NoteShape::Normal, NoteShape::Ossia, NoteShape::Large, NoteShape::StemLevel, NoteShape::Grace};
    const bool grace = value == 4;
    // A value outside 0 to 4 gives shape 0, and the note is then written with key and velocity
    // alone.
    const int shape = value >= 0 && value < 5 ? WordOf(kShapes[value]) : 0;
    auto element = std::make_unique<CMIDIevent>(tn_type::Note);
    element->time = tick;
    if (shape != 0)
        SetDataWords(*element, {key, kVelocity, 0, shape});
    else
        SetDataWords(*element, {key, kVelocity});
    tn_attr::NextBar.Set(*element, IsDrawnInNextBar(selection.cursorMeasure, tick));
    if (grace)
        tn_attr::GraceNote.Set(*element, true);
    doc.BeginEventAction(str::InsertStep, *element);
    // A grace note cuts nothing, so the notes around it keep their lengths.
    if (!grace)
        CutAtInsert(part, tick, flags);
    doc.InsertNote(part, std::move(element));
    selection.RefreshDrawing();
}

// A grace note above (side -1) or below (side 1) the note nearest the point.
void CTirvonSelectNote::DropGraceNote(SPagePoint point, int side)
{
    CTirvonSelection& selection = GetSelection();
    CTirvonDoc& doc = GetDocument();
    const CTirvonDrawObject* target = selection.FindNoteAt(GetView().GetCurrentPage(), DeviceToLogical(point), false);
    const CMIDItrack* track = target != nullptr ? doc.GetPart(target->part) : nullptr;
    if (track == nullptr || target->element == nullptr || target->measure == nullptr)
        return;
    const CMIDIevent& aim = *target->element;
    const int part = target->part;
    const bool symbol = IsNoteSymbol(&aim);
    const ConstNoteView aimNote = AsNote(aim);
    const bool accordion = StaffKind(doc, track->band) == tn_band::Accordion;
    const int key = symbol ? aim.pos[0].GetRefOffset()
                           : (accordion && aim.ndata > 5 ? aimNote.AccordionKey() : aimNote.Key());
    const CVisMeasure& m = *target->measure;
    // The conversion from height to tick below needs a bar with both extent and length.
    if (HeightOf(m) <= 0 || m.length <= 0)
        return;
    const SPagePoint centre = CentreOf(target->rect);
    const std::int32_t y
        = centre.y + side * selection.GetGraceDistance(part, IsGraceTarget(aim), side, key + track->pitchOffset);
    // Long measures: the tick is worked out in floating point, never in 32 bits.
    const double v = static_cast<double>(y - m.measureRect.top) * m.length / HeightOf(m) + m.startTick;
    if (v > kLastTick)
        return;
    const std::int32_t tick = v <= 0 ? 0 : static_cast<std::int32_t>(std::llround(v));
    const CVisMeasCreator& measures = MeasuresOf(doc);
    const int at = measures.TickToMeasureIndex(tick, false);
    if (at < 0)
        return;
    // The distance can carry the grace note out of the target's bar, so its stored position is
    // measured from the bar that holds its tick.
    const CVisMeasure& drawnIn = measures.GetMeasure(at);
    auto grace = std::make_unique<CMIDIevent>(tn_type::Note);
    grace->time = tick;
    grace->channel = static_cast<std::int8_t>(track->channel);
    // A symbol has no velocity to copy, and one of zero or less is not taken over either.
    const int velocity = symbol || aimNote.Velocity() <= 0 ? kVelocity : aimNote.Velocity();
    SetDataWords(*grace, {key, velocity, WordOf(NoteClass::Small), WordOf(NoteShape::Grace)});
    tn_attr::GraceNote.Set(*grace, true);
    tn_attr::NoteCenterFixed.Set(*grace, true);
    // Rounding to a whole tick shifts the head slightly; the remainder is stored so that it is
    // drawn at y.
    tn_attr::NoteCenterY.Set(*grace, y - drawnIn.TickToY(tick));
    tn_attr::NoteCenterX.Set(*grace,
        centre.x - drawnIn.measureRect.left - BandsOf(doc).GetNotePoint(key + track->pitchOffset, track->band).x);
    int nextIndex = -1;
    const CMIDIevent* next = track->FindNextNote(tick, -1, nextIndex);
    // Lasts until the next note. With none it takes an eighth of the division, 60 ticks for 480,
    // and at least 1 when the division is below 8.
    grace->duration = next != nullptr ? next->time - tick : std::max(1, doc.GetScore().division / 8);

    doc.BeginEventAction(str::InsertStep, *grace);
    // Below a note that still sounds at the tick, the grace note takes over the rest of it: an aim
    // from 0 to 480 and tick 400 give the grace note 80 and shorten the aim to 400. The aim
    // reference is not used after the replacement.
    if (side > 0 && !symbol) {
        const std::int32_t end = doc.GetScore().GetElementEnd(&aim);
        if (aim.time < tick && end > tick && IsOwn(aim)) {
            grace->duration = end - tick;
            ReplaceWithDuration(doc, part, track->IndexOf(aim), tick - aim.time);
        }
    } else if (side < 0) {
        int previousIndex = -1;
        const CMIDIevent* previous = track->FindPrevNote(tick, -1, previousIndex, false);
        // Above the target it is the preceding note that gives way: if it still sounds at the
        // tick, it is shortened to end there.
        if (previous != nullptr && IsOwn(*previous) && doc.GetScore().GetElementEnd(previous) > tick)
            ReplaceWithDuration(doc, part, previousIndex, tick - previous->time);
    }
    // Inserted after the replacements, so that the indices they use still hold. The returned index
    // then makes the new note the selection.
    const int index = doc.InsertEvent(part, std::move(grace));
    doc.ClearSelection();
    doc.Select(part, index, false, true);
    selection.RefreshDrawing();
}

// --- status text and tracker -----------------------------------------------------------------

void CTirvonSelectNote::GetStatusText(std::string& text)
{
    // Has a side effect besides the text: it also places or clears the tracker rectangle, so both
    // follow the same cursor state.
    CTirvonSelection& selection = GetSelection();
    CTirvonDoc& doc = GetDocument();
    const bool pressed = dragStartTick >= 0;
    const CTirvonDrawObject* hot = selection.GetHotObject();
    // During a press the hot note is not described as it stands; DescribeCursor tells where the
    // edit would put it.
    if (hot != nullptr && !pressed) {
        if (hot->element == nullptr) {
            CTirvonSelectionHandler::GetStatusText(text);
            return;
        }
        text += DescribeHot(*hot);
        selection.SetTrackerFromObject(hot);
        return;
    }
    const CVisMeasCreator& measures = MeasuresOf(doc);
    const int tick = selection.cursorTick;
    const CVisMeasure* measure = nullptr;
    if (tick >= 0 && !measures.IsEmpty() && selection.cursorStaff >= 0
        && selection.cursorStaff < BandsOf(doc).GetBandCount())
        measure = IsDrawnInNextBar(selection.cursorMeasure, tick) ? measures.FindMeasureForTick(tick)
                                                                   : measures.GetMeasureAtTick(tick);
    if (measure == nullptr) {
        selection.SetTrackerRect(std::nullopt);
        return;
    }
    selection.SetTrackerRect(CursorTracker(*measure));
    text += DescribeCursor();
}

SPageRect CTirvonSelectNote::CursorTracker(const CVisMeasure& measure) const
{
    const CTirvonSelection& selection = GetSelection();
    CTirvonDoc& doc = GetDocument();
    const CLayoutGenerator& bands = BandsOf(doc);
    const int staff = selection.cursorStaff;
    const std::int32_t cursorY = measure.TickToY(selection.cursorTick);
    const bool pressed = dragStartTick >= 0;
    // An idle accordion staff gets a thin bar across its whole width: a cursor at y 200 gives 197
    // to 203.
    if (StaffKind(doc, staff) == tn_band::Accordion && !pressed && !selection.paletteHover) {
        const std::int32_t left = measure.measureRect.left;
        return {left + bands.GetBandLeft(staff), cursorY - 3, left + bands.GetBandRight(staff), cursorY + 3};
    }
    SPageRect r = bands.GetNoteRect(selection.cursorKey, staff).Offset(measure.measureRect.left, 0);
    std::int32_t topY = cursorY;
    if (pressed) {
        const CVisMeasCreator& measures = MeasuresOf(doc);
        const int at = measures.TickToMeasureIndex(dragStartTick, false);
        const CVisMeasure* start = at >= 0 ? &measures.GetMeasure(at) : nullptr;
        // A press that began in a bar with another left edge can't be joined to the cursor by one
        // rectangle, so the tracker then starts at the top of the cursor's bar.
        topY = start != nullptr && start->measureRect.left == measure.measureRect.left
            ? start->TickToY(dragStartTick)
            : measure.measureRect.top;
    }
    // The note rectangle's top and bottom are relative to a tick's line. Adding the press to one
    // and the cursor to the other stretches it over the dragged length.
    r.top += topY;
    r.bottom += cursorY;
    const CTirvonDrawObject* hot = selection.GetHotObject();
    if (altDrag_ && hot != nullptr) {
        // In an Alt drag the tracker is centred on the height where the head is drawn, the same
        // height that EditPressedNote keeps.
        const std::int32_t shift = CentreOf(hot->rect).y - (r.top + r.bottom) / 2;
        r = r.Offset(0, shift);
    }
    return r;
}

std::string CTirvonSelectNote::DescribeHot(const CTirvonDrawObject& object) const
{
    CTirvonDoc& doc = GetDocument();
    const CMIDIfile& score = doc.GetScore();
    CMIDIevent& element = *object.element;
    const STextConventions& texts = doc.GetServices().texts;
    std::string description;
    if (IsNote(&element)) {
        // A note is described with the length it sounds when that is shorter.
        auto shown = CMIDIevent::CopyKeepingExtraData(element);
        // Subtracted in 64 bits, as the difference of two 32-bit ticks may not fit in 32.
        const std::int64_t heard = std::int64_t {score.GetElementEnd(&element)} - element.time;
        const std::int64_t toEnd = std::int64_t {score.GetLength()} - element.time;
        // An open note shows a length only if it stops before the end of the score. A note of 480
        // that is heard for 240 is shown as 240.
        if ((element.duration < 1 && heard < toEnd) || (element.duration >= 1 && heard < element.duration))
            shown->duration = static_cast<std::int32_t>(heard);
        description = shown->Describe(texts) + DescribeNoteAttributes(element);
    } else {
        description = element.Describe(texts);
    }
    return platform::formatMessage(platform::loadString(str::NoteSelected),
        {element.GetTypeName(), description, GetPartDisplayName(doc, object.part),
            MeasuresOf(doc).FormatPosition(GetSelection().cursorTick)});
}

// Describes a temporary note that never enters the document, so the cursor's text is worded like
// that of a real note.
std::string CTirvonSelectNote::DescribeCursor() const
{
    const CTirvonSelection& selection = GetSelection();
    CTirvonDoc& doc = GetDocument();
    const CMIDItrack* part = doc.GetPart(selection.cursorPart);
    CMIDIevent note(tn_type::Note);
    SetDataWords(note, {selection.cursorKey - (part != nullptr ? part->pitchOffset : 0), kVelocity});
    const CVisMeasCreator& measures = MeasuresOf(doc);
    const std::string type = note.GetTypeName();
    const std::string description = note.Describe(doc.GetServices().texts);
    const std::string name = GetPartDisplayName(doc, selection.cursorPart);
    const std::string at = measures.FormatPosition(selection.cursorTick);
    if (dragStartTick < 0)
        return platform::formatMessage(platform::loadString(str::NoteCursor), {type, description, name, at});
    const std::string from = measures.FormatPosition(dragStartTick);
    // A hot object means the press edits an existing note. Both texts take the press position as a
    // fifth argument, which the hover text does not have.
    const int id = selection.GetHotObject() != nullptr ? str::NoteModifying : str::NoteInserting;
    return platform::formatMessage(platform::loadString(id), {type, description, name, at, from});
}
