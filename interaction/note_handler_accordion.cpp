// Stradella basses and chords on accordion staffs. A column of the staff
// stands for a bass on the circle of fifths; a note carries its row as its
// shape (6..12), the column it is drawn at in data5 and its sounding root in
// 48..59 as its key. A chord is its root with companion notes of their own
// ("strad.root" 0), which the edits here keep together with the root.
#include "interaction/note_handler.h"

#include "document/string_ids.h"
#include "document/tirvon_doc.h"
#include "interaction/selection.h"
#include "model/attribute_keys.h"
#include "model/element_types.h"
#include "model/element_views.h"
#include "render/band_layout.h"
#include "render/draw_object.h"
#include "render/score_layout.h"
#include "render/vis_meas_creator.h"

#include <array>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

namespace {

constexpr int kDefaultLow = 60;      // a staff that gives no low note
constexpr int kRootPitch = 48;       // the lowest root; roots lie in 48..59
// The column is kept in word 5, so a note needs six words before AccordionKey can be read from it.
constexpr int kStradellaWords = 6;

// The semitones above the root of the companions of rows 3 to 6.
constexpr int kMajor[] = {4, 7};
constexpr int kMinor[] = {3, 7};
constexpr int kDom7[] = {4, 7, 10};
constexpr int kDim7[] = {3, 6, 9};

// Rows 0 to 2 are single basses and get an empty span, so AddStradellaCompanions inserts nothing
// for them.
std::span<const int> CompanionIntervals(int row)
{
    switch (row) {
    case 3: return kMajor;
    case 4: return kMinor;
    case 5: return kDom7;
    case 6: return kDim7;
    default: return {};
    }
}

// The word count is tested first because a plain note may hold only key and velocity and then has
// no shape word to read.
bool IsStradellaNote(const CMIDIevent& e)
{
    if (e.type != tn_type::Note || e.ndata <= ConstNoteView::ShapeWord)
        return false;
    return AsNote(e).IsAccordionRow();
}

bool IsPlaceholderNote(const CMIDIevent& e)
{
    return e.type == tn_type::Note && e.ndata > ConstNoteView::ShapeWord && AsNote(e).ShapeIs(NoteShape::Held);
}

// The root's key for its row: a third bass sounds a third off its column's bass.
int RootKeyForRow(int pitch, int row)
{
    // Rows 0 and 1 can leave 48..59: a pitch of 48 gives 44 in row 0, and 59 gives 63 in row 1.
    // Companions are built on the pitch, not on this key.
    return row == 0 ? pitch - 4 : row == 1 ? pitch + 4 : pitch;
}

// The companions of a Stradella root in its part, last first.
std::vector<const CMIDIevent*> CompanionsOf(const CMIDItrack& track, const CMIDIevent& root)
{
    const ConstNoteView note = AsNote(root);
    // The result holds borrowed pointers rather than indices, since callers delete or replace the
    // companions one by one and such edits can shift indices. The match uses the root's present
    // column, row, time and length, so call this before the root is changed.
    std::vector<const CMIDIevent*> companions;
    for (int i = track.GetSize() - 1; i >= 0; --i) {
        const CMIDIevent* e = track.GetAt(i);
        if (e != &root
            && CTirvonSelectNote::IsStradellaCompanion(*e, root, note.AccordionKey(), note.AccordionRow()))
            companions.push_back(e);
    }
    return companions;
}

// Gives the note at its address in the part a new duration.
void SetLength(CTirvonDoc& doc, int part, const CMIDIevent* note, int length)
{
    // The index is looked up at the moment of use, because earlier edits of the same step may have
    // moved the note. The note is exchanged for a copy, so a caller must not use the old pointer
    // afterwards.
    const int index = doc.IndexOfEvent(part, *note);
    if (index < 0)
        return;
    auto longer = CMIDIevent::CopyKeepingExtraData(*doc.GetEvent(part, index));
    longer->duration = length;
    doc.ReplaceEvent(part, index, std::move(longer));
}

} // namespace

int CTirvonSelectNote::FoldIntoOctave(int value)
{
    // Adding 5 maps -5..6 onto 0..11. The inner +12 is needed because % keeps the sign of a
    // negative number: -6 becomes -1, then 11, then 6, while 7 becomes 0 and then -5.
    return ((value + 5) % 12 + 12) % 12 - 5;
}

void SetStradellaNote(CMIDIevent& note, int row, bool root, int pitch)
{
    const NoteView view = AsNote(note);
    view.SetKey(pitch);
    view.SetAccordionRow(row);
    view.KeepWords(kStradellaWords);
    // The flag is written in both cases because a companion starts as a copy of its root and would
    // otherwise keep the root's "1", which IsStradellaCompanion does not accept.
    note.attributes[tn_attr::StradRoot.key] = root ? "1" : "0";
}

int StradellaRootPitch(int low, int column, int row)
{
    // The shift is the distance from the low note to the column whose root is C, which differs by
    // row. With low 60, row 2 has it at column 64, row 0 at 67 and row 1 at 60.
    const int shift = row == 0 ? 7 : row == 1 ? 0 : 4;
    const int c = CTirvonSelectNote::FoldIntoOctave(column - low - shift);
    // One column is seven semitones, brought back into one octave. With low 60 and row 2, column
    // 66 gives c = 2, 14 % 12 = 2 and pitch 50; column 63 gives c = -1, which wraps from -7 to 5
    // and gives 53.
    return kRootPitch + ((7 * c) % 12 + 12) % 12;
}

int CTirvonSelectNote::StradellaPitch(int part, int column, int row) const
{
    CTirvonDoc& doc = GetDocument();
    std::int32_t low = 0;
    const CMIDItrack* track = doc.GetPart(part);
    // The part is checked before its band is read, and a low note of 0 or less is treated as none.
    // `column` counts with the part's pitch offset, as the cursor key does.
    if (track == nullptr || !ScoreLayoutOf(doc).GetBands().GetBandInfo(track->band, nullptr, &low) || low <= 0)
        low = kDefaultLow;
    return StradellaRootPitch(low, column, row);
}

void CTirvonSelectNote::AddStradellaCompanions(int part, CMIDIevent& root, int pitch, int row)
{
    // The copy takes time, length, channel and column from the root, the very values
    // IsStradellaCompanion compares, so they must be set on the root first. A major chord on 55
    // gets 59 and 62. The caller must have begun the undo step.
    for (const int interval : CompanionIntervals(row)) {
        auto companion = CMIDIevent::CopyKeepingExtraData(root);
        SetStradellaNote(*companion, row, false, pitch + interval);
        GetDocument().InsertNote(part, std::move(companion));
    }
}

bool CTirvonSelectNote::IsStradellaCompanion(const CMIDIevent& element, const CMIDIevent& root, int column, int row)
{
    if (element.type != tn_type::Note || element.ndata < kStradellaWords)
        return false;
    const auto flag = element.attributes.find(tn_attr::StradRoot.key);
    // An element without the flag is no companion. Only an explicit "0" counts, so plain notes in
    // the same place are left alone when a chord is moved or lengthened.
    if (flag == element.attributes.end() || flag->second != "0")
        return false;
    const ConstNoteView note = AsNote(element);
    return note.AccordionKey() == column && note.AccordionRow() == row && element.time == root.time
        && element.duration == root.duration && element.channel == root.channel;
}

bool CTirvonSelectNote::IsInStaffRange(int x, int measure, int staff) const
{
    CScoreLayout& layout = ScoreLayoutOf(GetDocument());
    const CVisMeasCreator& measures = layout.GetMeasures();
    const CLayoutGenerator& bands = layout.GetBands();
    if (measure < 0 || measure >= measures.GetMeasureCount() || staff < 0 || staff >= bands.GetBandCount())
        return false;
    std::int32_t kind = tn_band::Keyboard;
    std::int32_t size = 0;
    bands.GetBandInfo(staff, nullptr, nullptr, nullptr, nullptr, &size, &kind);
    if (kind != tn_band::Accordion)
        return true;
    const std::int32_t areaLeft = measures.GetMeasure(measure).measureRect.left;
    std::int32_t left = bands.GetBandLeft(staff) + areaLeft;
    std::int32_t right = bands.GetBandRight(staff) + areaLeft;
    const CTirvonDrawObject* hot = GetSelection().GetHotObject();
    const CMIDIevent* hotElement = hot != nullptr ? hot->GetEvent() : nullptr;
    const bool draggingStradella = accordionMode_ && hotElement != nullptr && IsStradellaNote(*hotElement);
    if (GetSelection().paletteHover || draggingStradella) {
        left -= 4 * std::abs(size);
        right += 4 * std::abs(size);
    }
    return x > left && x < right;
}

// --- the release in accordion mode ---------------------------------------------------

// The release after pressing a Stradella note: moved to another column, the
// root is written anew there with new companions; dragged down, the root and
// its companions take the new length.
void CTirvonSelectNote::ReleaseStradellaNote(int part, CMIDIevent& root)
{
    CTirvonSelection& selection = GetSelection();
    CTirvonDoc& doc = GetDocument();
    const CMIDItrack& track = *doc.GetPart(part);
    const int row = AsNote(root).AccordionRow();
    const int key = selection.cursorKey - track.pitchOffset;
    // A pointer that left the staff gives no cursor tick: nothing is placed.
    if (selection.cursorTick < 0)
        return;
    if (selection.cursorKey >= 0 && key != pressKey_) {
        // The row stays and the column changes, so the pitch is worked out anew from the cursor
        // key, offset included; the copy below stores the column without the offset.
        const int pitch = StradellaPitch(part, selection.cursorKey, row);
        doc.BeginEventAction(str::MoveStep, root);
        // The companions go while the old root still stands in the part, because they are found by
        // comparing with it.
        for (const CMIDIevent* companion : CompanionsOf(track, root))
            doc.DeleteEvent(part, track.IndexOf(*companion));
        auto moved = CMIDIevent::CopyKeepingExtraData(root);
        SetStradellaNote(*moved, row, true, RootKeyForRow(pitch, row));
        AsNote(*moved).SetAccordionKey(key);
        const int at = doc.ReplaceEvent(part, track.IndexOf(root), std::move(moved));
        // `moved` was handed over, so the new root is fetched by the index that ReplaceEvent
        // returned. Its new column is already set and passes to the companions.
        AddStradellaCompanions(part, *track.GetAt(at), pitch, row);
        selection.RefreshDrawing();
        return;
    }
    if (altDrag_)
        return;
    const int length = selection.cursorTick - root.time;
    if (length <= 0 || length == root.duration)
        return;
    doc.BeginEventAction(str::ChangeStep, root);
    // The root is lengthened last: the companions are found by comparing with its old length, and
    // its reference is not used after SetLength.
    for (const CMIDIevent* companion : CompanionsOf(track, root))
        SetLength(doc, part, companion, length);
    SetLength(doc, part, &root, length);
    selection.RefreshDrawing();
}

void CTirvonSelectNote::AccordionRelease(unsigned, SPagePoint point)
{
    CTirvonSelection& selection = GetSelection();
    CTirvonDoc& doc = GetDocument();
    int part = -1;
    int index = -1;
    CTirvonDrawObject* hot = selection.GetHotObject();
    CMIDIevent* hotElement = hot != nullptr ? hot->GetEvent(&part, &index) : nullptr;
    if (hotElement != nullptr && IsStradellaNote(*hotElement) && doc.GetPart(part) != nullptr) {
        ReleaseStradellaNote(part, *hotElement);
        dragStartTick = -1;
        return;
    }
    const int pressTick = dragStartTick;
    if (pressTick >= 0 && selection.cursorTick >= 0 && selection.cursorKey >= 0 && selection.cursorPart >= 0
        && doc.GetPart(selection.cursorPart) != nullptr) {
        if (hotElement != nullptr && IsPlaceholderNote(*hotElement)) {
            const int length = selection.cursorTick - pressTick;
            if (length > 0) {
                doc.BeginEventAction(str::ChangeStep, *hotElement);
                SetLength(doc, part, hotElement, length);
                selection.RefreshDrawing();
            }
        } else if (hot == nullptr && pressKey_ >= 0) {
            PlacePlaceholder(pressTick, point);
        }
    }
    dragStartTick = -1;
}

void CTirvonSelectNote::PlacePlaceholder(int pressTick, SPagePoint point)
{
    CTirvonSelection& selection = GetSelection();
    CTirvonDoc& doc = GetDocument();
    std::int32_t kind = tn_band::Keyboard;
    if (!ScoreLayoutOf(doc).GetBands().GetBandInfo(selection.cursorStaff, nullptr, nullptr, nullptr, nullptr,
            nullptr, &kind)
        || kind != tn_band::Accordion)
        return;
    const int part = selection.cursorPart;
    const int column = pressKey_ - doc.GetPart(part)->pitchOffset;
    auto placeholder = std::make_unique<CMIDIevent>(tn_type::Note);
    // Until the chord is known the column also stands in as the key. The Held shape in word 3 is
    // what marks the note as a placeholder; the velocity of 0 is filled in by WriteStradellaChord.
    SetDataWords(*placeholder, {column, 0, 0, WordOf(NoteShape::Held), 0, column});
    placeholder->time = pressTick;
    placeholder->duration = std::max(0, selection.cursorTick - pressTick);
    doc.BeginEventAction(str::InsertStep, *placeholder);
    const int index = doc.InsertNote(part, std::move(placeholder));
    placeholder_ = {doc.GetPart(part)->GetAt(index), part};
    selection.RefreshDrawing();
    dragStartTick = -1;
    // EnterChord clears placeholder_ as soon as it has its target, so the check after the dialog
    // needs this copy.
    const SPlaceholder made = placeholder_;
    OnHover(point);
    EnterChord(0);
    // The chord entry replaced or removed it; none is left behind.
    if (FindPlaceholder(made) >= 0)
        DeletePlaceholder(made);
    placeholder_ = {};
}

// --- the chord entry's placeholder -----------------------------------------------------

int CTirvonSelectNote::FindPlaceholder(const SPlaceholder& placeholder) const
{
    const CMIDItrack* track = placeholder.element != nullptr ? GetDocument().GetPart(placeholder.part) : nullptr;
    if (track == nullptr)
        return -1;
    const int index = track->IndexOf(*placeholder.element);
    // The shape is tested too, so that a real note found at the remembered address is not taken
    // for the placeholder.
    return index >= 0 && IsPlaceholderNote(*track->GetAt(index)) ? index : -1;
}

CTirvonSelectNote::SPlaceholder CTirvonSelectNote::ChordEntryTarget() const
{
    SPlaceholder target = placeholder_;
    if (FindPlaceholder(target) < 0) {
        target = {};
        int part = -1;
        const CTirvonDrawObject* hot = GetSelection().GetHotObject();
        const CMIDIevent* element = hot != nullptr ? hot->GetEvent(&part) : nullptr;
        if (element == nullptr || !IsPlaceholderNote(*element))
            return {};
        target = {element, part};
    }
    const CMIDItrack* track = GetDocument().GetPart(target.part);
    std::int32_t kind = tn_band::Keyboard;
    if (track == nullptr
        || !ScoreLayoutOf(GetDocument()).GetBands().GetBandInfo(track->band, nullptr, nullptr, nullptr, nullptr,
            nullptr, &kind)
        || kind != tn_band::Accordion)
        return {};
    return target;
}

void CTirvonSelectNote::DeletePlaceholder(const SPlaceholder& placeholder)
{
    const int index = FindPlaceholder(placeholder);
    if (index < 0)
        return;
    CTirvonDoc& doc = GetDocument();
    doc.BeginEventAction(str::DeleteStep, *placeholder.element);
    doc.DeleteEvent(placeholder.part, index);
    GetSelection().SetTrackerRect(std::nullopt);
    GetSelection().RefreshDrawing();
}

// --- accordion rows from the palette ---------------------------------------------------

void CTirvonSelectNote::DropStradellaRow(int row, int part, int key)
{
    CTirvonDoc& doc = GetDocument();
    const CMIDItrack* track = doc.GetPart(part);
    if (track == nullptr)
        return;
    CTirvonSelection& selection = GetSelection();
    std::int32_t kind = tn_band::Keyboard;
    ScoreLayoutOf(doc).GetBands().GetBandInfo(track->band, nullptr, nullptr, nullptr, nullptr, nullptr, &kind);
    auto note = std::make_unique<CMIDIevent>(tn_type::Note);
    SetDataWords(*note, {key, 64});
    note->time = selection.cursorTick;
    if (IsDrawnInNextBar(selection.cursorMeasure, selection.cursorTick))
        tn_attr::NextBar.Set(*note, true);
    if (kind == tn_band::Accordion) {
        const int pitch = StradellaPitch(part, key + track->pitchOffset, row);
        SetStradellaNote(*note, row, true, RootKeyForRow(pitch, row));
        AsNote(*note).SetAccordionKey(key);
        doc.BeginEventAction(str::InsertStep, *note);
        const int index = doc.InsertNote(part, std::move(note));
        AddStradellaCompanions(part, *doc.GetPart(part)->GetAt(index), pitch, row);
    } else {
        const NoteView view = AsNote(*note);
        view.SetAccordionRow(row);
        // Outside accordion staffs the row becomes a single note: four words end with the shape,
        // no root flag is set and no companions are added, so there is no group to keep together.
        view.KeepWords(ConstNoteView::ShapeWord + 1);
        tn_attr::AccordionSingle.Set(*note, true);
        doc.BeginEventAction(str::InsertStep, *note);
        doc.InsertNote(part, std::move(note));
    }
}
