// Palette items over the view, and the edits the selection makes itself
// because they concern two selected notes rather than one point: a line
// between two notes, a slur between two notes, a slur from a grace note to
// its main note and one between a relative grace note and its note.
//
// Slur and line geometry counts in the band size c of the part's staff (page
// units); positions refer to a note's key (note reference, sub-option 3 for
// slurs, 0 for lines) with page-unit offsets. An offset that the element's
// style profile already gives is taken off, so that profile and element
// together put the point where it was computed.
#include "interaction/selection.h"

#include "document/doc_layout.h"
#include "document/string_ids.h"
#include "document/tirvon_doc.h"
#include "model/attribute_keys.h"
#include "model/element_types.h"
#include "model/element_views.h"
#include "model/factories.h"
#include "model/objpos.h"
#include "platform/numbers.h"
#include "render/core_view.h"
#include "render/draw_object.h"
#include "render/layout_generator.h"
#include "render/score_layout.h"
#include "render/vis_measure.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

constexpr const char* kSmallNoteText = "t-small";
constexpr int kSlurUpFlag = 1;        // bit 0 of the slur's type word
constexpr int kSlurSubOption = 3;     // slur ends hang on the key itself
// The value only fixes the size of a trial box; the line's stored offsets come from the distance
// between that box's centre and the note head or dot, so no line is drawn this large.
constexpr int kLineBoxSize = 200;     // the box a line end is placed as, page units
constexpr int kFreePlacementItem = 5; // the horizontal line's palette item

bool IsNote(const CMIDIevent& element)
{
    return element.type == tn_type::Note;
}

// The result means a key only for an element that IsSmallNoteSymbol accepted. The callers check
// that first, because position 0 of another element need not refer to a note.
int SmallNoteKey(const CMIDIevent& symbol)
{
    return symbol.pos[0].GetRefOffset();
}

// A note marked as a grace note by its class word or its attribute.
bool IsMarkedGrace(const CMIDIevent& note)
{
    // A small-note symbol standing at the note's tick does not count here. Callers that care about
    // that case ask SmallNoteSymbolAt separately, since such a note is found on the page through
    // its symbol and takes the symbol's key.
    return AsNote(note).ClassIs(NoteClass::Small) || tn_attr::GraceNote.Of(note);
}

// The first small-note symbol of the part at the tick, or null.
const CMIDIevent* SmallNoteSymbolAt(const CTirvonDoc& doc, int part, int tick)
{
    const CMIDItrack* track = doc.GetPart(part);
    if (track == nullptr)
        return nullptr;
    // The scan relies on the track being sorted by time: it starts at the first element of the
    // tick and stops at the first later one. With several small-note symbols at one tick, the
    // first in track order speaks for all notes there.
    for (int i = track->LowerBound(tick); i < track->GetSize() && track->GetAt(i)->time == tick; ++i)
        if (IsSmallNoteSymbol(*track->GetAt(i)))
            return track->GetAt(i);
    return nullptr;
}

// A slur of zero duration at a note's tick is a further sign of a grace note, used by
// DropGraceSlur alone. IsGraceNote does not look for it, so the two can answer differently for the
// same note.
bool HasZeroSlurAt(const CTirvonDoc& doc, int part, int tick)
{
    const CMIDItrack* track = doc.GetPart(part);
    if (track == nullptr)
        return false;
    for (int i = track->LowerBound(tick); i < track->GetSize() && track->GetAt(i)->time == tick; ++i)
        if (track->GetAt(i)->type == tn_type::Slur && track->GetAt(i)->duration == 0)
            return true;
    return false;
}

bool IsNoteOrSmallNote(const CMIDIevent& element)
{
    return IsNote(element) || IsSmallNoteSymbol(element);
}

// A null element means that nothing was found, and part and index then stay at -1. The element is
// borrowed from the document, not owned.
struct SSelected {
    CMIDIevent* element = nullptr;
    int part = -1;
    int index = -1;
};

// The earliest (q) and next earliest (r) selected notes and small-note
// symbols, the first met of equal ticks coming first, and the number of
// selected elements.
struct SSelectedPair {
    SSelected q;
    SSelected r;
    int count = 0;
};

// One pass keeps the two earliest candidates. Ticks met as 480, 240, 360 give q = 480, then q =
// 240 with r = 480, and finally r = 360. An equal tick never displaces an entry, so of two notes
// at 240 the first met stays q and the second becomes r.
SSelectedPair EarliestSelectedPair(CTirvonDoc& doc)
{
    SSelectedPair pair;
    int part = -1;
    int index = -1;
    for (CMIDIevent* e = doc.GetFirstSelected(part, index); e != nullptr; e = doc.GetNextSelected(part, index)) {
        // Counted before the kind is checked, so a selected text or line raises the count too.
        // Callers compare it with 2 to learn whether the pair is the whole selection.
        ++pair.count;
        if (!IsNoteOrSmallNote(*e))
            continue;
        const SSelected found {e, part, index};
        if (pair.q.element == nullptr) {
            pair.q = found;
        } else if (e->time < pair.q.element->time) {
            // The old q is no later than the old r, so it becomes the new second without another
            // comparison.
            pair.r = pair.q;
            pair.q = found;
        } else if (pair.r.element == nullptr || e->time < pair.r.element->time) {
            pair.r = found;
        }
    }
    return pair;
}

// What the slur geometry needs of a part: its band size, the sign of its
// hand and its pitch offset.
struct SPartGeometry {
    int c = 100;
    // The band size with the hand's sign, negative for a left-hand part. Horizontal offsets are
    // written as multiples of h and so mirror by themselves, while vertical ones use c.
    int h = 100;
    int pitchOffset = 0;
    int staff = 0;
};

// A part without a track is treated as a right-hand one with pitch offset 0 on staff 0, so callers
// that need a real part must check for it themselves.
SPartGeometry GeometryOf(CTirvonDoc& doc, int part)
{
    SPartGeometry g;
    g.c = doc.GetLayout().GetPartBandSize(part);
    const CMIDItrack* track = doc.GetPart(part);
    g.h = track != nullptr && track->leftHand != 0 ? -g.c : g.c;
    g.pitchOffset = track != nullptr ? track->pitchOffset : 0;
    g.staff = track != nullptr ? track->band : 0;
    return g;
}

// The offsets of the element's profile position `variant` when it refers
// to a note (in the band size's grid), else none.
CObjPos::Offsets ProfileOffsets(CTirvonDoc& doc, const CMIDIevent& element, int variant, int c)
{
    const CObjPos pos = doc.GetProfileObjPos(&element, variant);
    return pos.GetRefKind() == CObjPos::KindNote ? pos.GetOffsets(c) : CObjPos::Offsets {};
}

void SetNotePosition(CMIDIevent& element, int n, int key, int subOption, int x, int y)
{
    element.pos[static_cast<std::size_t>(n)].Set(CObjPos::KindNote, key, subOption, x, y, false);
}

// The three positions of a slur from a grace note of key `graceKey` to its
// main note of key `mainKey` (both counted without part a's pitch offset),
// `mainSounding` being the main note's sounding key.
void PlaceGraceSlur(CTirvonDoc& doc, CMIDIevent& slur, const SPartGeometry& g, int graceKey, int mainKey,
    int mainSounding)
{
    // The main note's end lies one band size after the key's reference point for a black key and
    // three for a white one. The colour depends on the sounding key, which is why that is passed
    // beside mainKey: mainKey may be counted against another part's pitch offset.
    const int m = IsBlackKey(mainSounding) ? g.c : 3 * g.c;
    const CObjPos::Offsets p0 = ProfileOffsets(doc, slur, 0, g.c);
    const CObjPos::Offsets p1 = ProfileOffsets(doc, slur, 1, g.c);
    // With c = 100, a right-hand part and no profile offsets, the start lies at (100, -100) from
    // the grace key, the end at (200, 300) from a white main key and the third point at (400, 0)
    // from the grace key. A left-hand part gives x = -100, -200 and -400. Profile position 0 is
    // taken off both ends, profile position 1 off the third point.
    SetNotePosition(slur, 0, graceKey, kSlurSubOption, g.h - p0.x, -g.c - p0.y);
    SetNotePosition(slur, 1, mainKey, kSlurSubOption, 2 * g.h - p0.x, m - p0.y);
    SetNotePosition(slur, 2, graceKey, kSlurSubOption, 4 * g.h - p1.x, -p1.y);
}

// Expects start <= end; equal ticks are allowed and give a slur of zero duration. The next-bar
// flag is copied from the element the slur starts at, so that the slur carries the same bar
// assignment.
std::unique_ptr<CMIDIevent> MakeSlur(int start, int end, const CMIDIevent& from)
{
    auto slur = CreateSlurElement(start, end - start);
    tn_attr::NextBar.Set(*slur, tn_attr::NextBar.Of(from));
    return slur;
}

} // namespace

// --- grace notes ----------------------------------------------------------------------

bool IsSmallNoteSymbol(const CMIDIevent& element)
{
    return element.type == tn_type::Symbol && element.text == kSmallNoteText;
}

// A marked note keeps its own key even if a small-note symbol stands at its tick; only an unmarked
// one takes the symbol's key. The key is written only when the answer is true, so a caller's
// initial value survives a false.
bool IsGraceNote(const CTirvonDoc& doc, int part, const CMIDIevent& element, int* key)
{
    int found = 0;
    bool grace = false;
    if (IsSmallNoteSymbol(element)) {
        grace = true;
        found = SmallNoteKey(element);
    } else if (IsNote(element)) {
        const ConstNoteView note = AsNote(element);
        found = note.Key();
        if (IsMarkedGrace(element) || (note.HasShape() && note.ShapeIs(NoteShape::Grace))) {
            grace = true;
        } else if (const CMIDIevent* symbol = SmallNoteSymbolAt(doc, part, element.time)) {
            grace = true;
            found = SmallNoteKey(*symbol);
        }
    }
    if (grace && key != nullptr)
        *key = found;
    return grace;
}

// Selected elements of other kinds are skipped rather than refused, so two grace notes with a text
// selected beside them still form a pair. The first ordinary note, a third grace note or a change
// of part ends the search with false.
bool IsGracePairSelection(CTirvonDoc& doc)
{
    if (doc.GetSelection() != tn_select::Elements)
        return false;
    int count = 0;
    int firstPart = -1;
    int part = -1;
    int index = -1;
    for (CMIDIevent* e = doc.GetFirstSelected(part, index); e != nullptr; e = doc.GetNextSelected(part, index)) {
        if (!IsNoteOrSmallNote(*e))
            continue;
        if (++count > 2 || !IsGraceNote(doc, part, *e, nullptr) || (count == 2 && part != firstPart))
            return false;
        firstPart = part;
    }
    return count == 2;
}

// In a chord of keys 60, 64 and 67, only 67 is outer in a right-hand part and only 60 in a
// left-hand part. A note alone at its tick is outer, and another note of the same key does not
// change the answer. A non-note or a missing part gives false.
bool IsOuterChordNote(const CTirvonDoc& doc, int part, const CMIDIevent& note)
{
    const CMIDItrack* track = doc.GetPart(part);
    if (!IsNote(note) || track == nullptr)
        return false;
    const bool leftHand = track->leftHand != 0;
    const int key = AsNote(note).Key();
    for (int i = track->LowerBound(note.time); i < track->GetSize() && track->GetAt(i)->time == note.time; ++i) {
        const CMIDIevent& other = *track->GetAt(i);
        if (&other == &note || !IsNote(other))
            continue;
        const int otherKey = AsNote(other).Key();
        if (leftHand ? otherKey < key : otherKey > key)
            return false;
    }
    return true;
}

// --- hover and drop ---------------------------------------------------------------------

void CTirvonSelection::HoverItem(unsigned flags, SPagePoint point, int slot, const std::string& code)
{
    keyFlags = flags;
    lastPoint = point;
    const bool slurItem = code == "grace" || code == "0" || code == "0.5" || code == "1" || code == "2";
    // Over a grace pair the slur will hang on the notes themselves, so the note under the pointer
    // is framed and the slot's handler is not asked at all.
    if (slot == tn_handler::ObjPosStem && slurItem && IsGracePairSelection(GetDocument())) {
        const SPagePoint page = host_.DeviceToLogical(point, true);
        SetTrackerFromObject(FindNoteAt(view_.GetCurrentPage(), page, true));
        return;
    }
    CTirvonSelectionHandler& handler = GetHandler(slot);
    const int previous = activeSlot_;
    // The slot is switched by hand only for the duration of this call, so that code asking for the
    // active handler during the hover gets the item's handler. No handler is really activated, and
    // the previous slot must be put back before returning.
    activeSlot_ = slot;
    paletteHover = true;
    graceHover = code == "n5" || code == "n6";
    if (slot == tn_handler::ObjPosNote)
        handler.SetFreePlacement(platform::atoiCompat(code) == kFreePlacementItem);
    handler.OnHover(point);
    // Must run before the flags and the slot are restored, because the status text is to describe
    // the palette item and not the handler that is really active.
    UpdateStatusText();
    paletteHover = false;
    graceHover = false;
    if (slot == tn_handler::ObjPosNote)
        handler.SetFreePlacement(false);
    activeSlot_ = previous;
}

// The special cases are tried from the most specific on, and the slot's handler gets what they
// decline. This works because an attempt that returns false has inserted nothing, so the next one
// starts from an unchanged document and selection.
void CTirvonSelection::DropItem(unsigned flags, SPagePoint point, int slot, int elementType, const std::string& code)
{
    if (elementType == tn_type::Line && code == "1" && AddLineBetweenNotes(point))
        return;
    if (elementType == tn_type::Slur && code != "grace" && DropSlurOnPair(flags, point, slot))
        return;
    // The order matters: two grace notes first, then a relative grace symbol with its note, and
    // last the looser search of DropGraceSlur, which would accept selections the first two treat
    // more precisely.
    if (elementType == tn_type::Slur && code == "grace" && GetDocument().GetSelection() != tn_select::None
        && (AddGraceSlur() || AddRelativeGraceSlur() || DropGraceSlur()))
        return;
    GetHandler(slot).DropItem(flags, point, elementType, code.c_str());
}

// A slur item over two selected notes: true when the drop ends here,
// whether or not a slur was inserted; false hands it to the slot's handler.
bool CTirvonSelection::DropSlurOnPair(unsigned, SPagePoint point, int slot)
{
    CTirvonDoc& doc = GetDocument();
    if (doc.GetSelection() != tn_select::Elements)
        return false;
    const SSelectedPair pair = EarliestSelectedPair(doc);
    const bool gracePair = IsGracePairSelection(doc);
    // Exactly two selected elements are required, except for a grace pair, which may have elements
    // of other kinds selected beside it.
    if (pair.q.element == nullptr || pair.r.element == nullptr || (pair.count != 2 && !gracePair))
        return false;
    CTirvonDrawObject* hot = FindNoteAt(view_.GetCurrentPage(), host_.DeviceToLogical(point, true), true);
    const bool onSelectedNote = hot != nullptr;
    // The point hit no selected note, so the slot's handler hovers there once and whatever becomes
    // the hot object is taken instead. A grace pair gets no such second chance and needs a direct
    // hit.
    if (hot == nullptr && !gracePair) {
        GetHandler(slot).OnHover(point);
        hot = GetHotObject();
    }
    if (hot == nullptr)
        return true;
    // Part and tick are compared, not the element, so another note of the same chord also counts
    // as a hit. An object drawn at a later tick than its note, such as a dot, does not match.
    const auto matches = [hot](const SSelected& s) { return hot->part == s.part && hot->GetTick() == s.element->time; };
    if (!matches(pair.q) && !matches(pair.r))
        return true;
    // A direct hit on a selected note asks for a slur above, a hit found through the handler's
    // hover for automatic placement. For grace notes the position is computed and this value has
    // no effect.
    AddSlurToSelection(onSelectedNote ? 1 : 0);
    return true;
}

// The "grace" slur item over a selection: from the selection's grace note
// to the next selected note of its part. False when there is no such pair.
bool CTirvonSelection::DropGraceSlur()
{
    CTirvonDoc& doc = GetDocument();
    SSelected grace;
    int graceKey = 0;
    int part = -1;
    int index = -1;
    // The search ends at the first element that qualifies, in selection order and not by time.
    // Part and index are copied into grace before the loop advances, as the next step overwrites
    // them.
    for (CMIDIevent* e = doc.GetFirstSelected(part, index); e != nullptr && grace.element == nullptr;
         e = doc.GetNextSelected(part, index)) {
        if (IsSmallNoteSymbol(*e)) {
            grace = {e, part, index};
            graceKey = SmallNoteKey(*e);
        } else if (IsNote(*e)) {
            const CMIDIevent* symbol = IsMarkedGrace(*e) ? nullptr : SmallNoteSymbolAt(doc, part, e->time);
            // Three signs make a note a grace note here: its own mark, a small-note symbol at its
            // tick, or a slur of zero duration there. Only the symbol changes the key used for the
            // slur.
            if (IsMarkedGrace(*e) || symbol != nullptr || HasZeroSlurAt(doc, part, e->time)) {
                grace = {e, part, index};
                graceKey = symbol != nullptr ? SmallNoteKey(*symbol) : AsNote(*e).Key();
            }
        }
    }
    // Nothing looks like a grace note, so the earliest selected note of any part takes that role
    // and the slur runs from it to a later one.
    if (grace.element == nullptr) {
        SSelected earliestNote;
        for (CMIDIevent* e = doc.GetFirstSelected(part, index); e != nullptr; e = doc.GetNextSelected(part, index))
            if (IsNote(*e) && (earliestNote.element == nullptr || e->time < earliestNote.element->time))
                earliestNote = {e, part, index};
        grace = earliestNote;
        if (grace.element == nullptr)
            return false;
        graceKey = AsNote(*grace.element).Key();
    }
    const int t0 = grace.element->time;
    const CMIDIevent* main = nullptr;
    // The target is the earliest selected unmarked note of the same part strictly after t0. With
    // the grace note at 480 and notes at 480, 720 and 960, it is the one at 720. The strict
    // comparison keeps the duration positive.
    for (CMIDIevent* e = doc.GetFirstSelected(part, index); e != nullptr; e = doc.GetNextSelected(part, index))
        if (part == grace.part && e != grace.element && IsNote(*e) && !IsMarkedGrace(*e) && e->time > t0
            && (main == nullptr || e->time < main->time))
            main = e;
    if (main == nullptr)
        return false;
    auto slur = MakeSlur(t0, main->time, *grace.element);
    const SPartGeometry g = GeometryOf(doc, grace.part);
    const int mainKey = AsNote(*main).Key();
    // Both notes belong to one part, so the main key needs no conversion; the pitch offset is
    // added only for the sounding key that decides its colour.
    PlaceGraceSlur(doc, *slur, g, graceKey, mainKey, mainKey + g.pitchOffset);
    InsertSelectionEdit(grace.part, std::move(slur));
    return true;
}

// --- the edits between selected notes --------------------------------------------------------

void CTirvonSelection::InsertSelectionEdit(int part, std::unique_ptr<CMIDIevent> element)
{
    CTirvonDoc& doc = GetDocument();
    // The undo step opens while the element is still owned here, since the next line moves it into
    // the document and leaves the pointer empty.
    doc.BeginEventAction(str::InsertStep, *element);
    const int index = doc.InsertEvent(part, std::move(element));
    doc.ClearSelection();
    doc.Select(part, index, false, true);
    RefreshDrawing();
}

// Grace selections are tried first because their slurs are placed from what is drawn. What remains
// must be exactly two elements at different ticks, the later one a real note; the earlier may be a
// small-note symbol.
bool CTirvonSelection::AddSlurToSelection(int placement)
{
    if (AddGraceSlur() || AddRelativeGraceSlur())
        return true;
    CTirvonDoc& doc = GetDocument();
    if (doc.GetSelection() != tn_select::Elements)
        return false;
    const SSelectedPair pair = EarliestSelectedPair(doc);
    const CMIDIevent* q = pair.q.element;
    const CMIDIevent* r = pair.r.element;
    if (pair.count != 2 || q == nullptr || r == nullptr || !IsNote(*r) || q->time >= r->time)
        return false;
    if (doc.GetPart(pair.q.part) == nullptr || doc.GetPart(pair.r.part) == nullptr)
        return false;
    int graceKey = 0;
    const bool grace = IsGraceNote(doc, pair.q.part, *q, &graceKey);
    auto slur = MakeSlur(q->time, r->time, *q);
    if (grace) {
        const SPartGeometry a = GeometryOf(doc, pair.q.part);
        const SPartGeometry b = GeometryOf(doc, pair.r.part);
        const int mainSounding = AsNote(*r).Key() + b.pitchOffset;
        // The slur is stored in the first note's part, so the second note's key is recounted
        // against that part's pitch offset. Key 60 in a part with offset 2 sounds as 62 and is
        // stored as 63 when the first part's offset is -1.
        PlaceGraceSlur(doc, *slur, a, graceKey, mainSounding - a.pitchOffset, mainSounding);
    } else if (placement > 0
        || (placement < 0
            && (!IsOuterChordNote(doc, pair.q.part, *q) || !IsOuterChordNote(doc, pair.r.part, *r)))) {
        SlurView view = AsSlur(*slur);
        view.KeepWords(SlurView::SlurTypeWord + 1);
        view.SetSlurType(view.SlurType() | kSlurUpFlag);
    }
    InsertSelectionEdit(pair.q.part, std::move(slur));
    return true;
}

// Works from the drawn rectangles and anchors, so both grace notes need a draw object in the
// current build of the view. A single selected note that is not a grace note makes it decline.
bool CTirvonSelection::AddGraceSlur()
{
    CTirvonDoc& doc = GetDocument();
    if (doc.GetSelection() != tn_select::Elements)
        return false;
    struct SGrace {
        SSelected selected;
        int key = 0;
        const CTirvonDrawObject* object = nullptr;
    };
    std::vector<SGrace> graces;
    int part = -1;
    int index = -1;
    for (CMIDIevent* e = doc.GetFirstSelected(part, index); e != nullptr; e = doc.GetNextSelected(part, index)) {
        if (!IsNoteOrSmallNote(*e))
            continue;
        SGrace grace {{e, part, index}};
        if (!IsGraceNote(doc, part, *e, &grace.key))
            return false;
        graces.push_back(grace);
    }
    if (graces.size() != 2 || graces[0].selected.part != graces[1].selected.part)
        return false;
    const int graceGroup = graces[0].selected.part;
    for (SGrace& grace : graces) {
        const CMIDIevent& e = *grace.selected.element;
        // An unmarked grace note is looked up through the small-note symbol standing for it,
        // matched by part, tick and key. A marked note or a selected symbol is matched by its own
        // element.
        const bool drawnAsSymbol = IsNote(e) && !IsMarkedGrace(e);
        for (const CTirvonDrawObject* object : view_.GetDrawObjects()) {
            const int kind = object->ResolvedKind();
            if ((kind != tn_type::Note && kind != tn_type::Symbol) || object->element == nullptr)
                continue;
            if (!drawnAsSymbol && object->element == &e) {
                grace.object = object;
                break;
            }
            if (drawnAsSymbol && object->part == graceGroup && IsSmallNoteSymbol(*object->element)
                && object->element->time == e.time && SmallNoteKey(*object->element) == grace.key)
                grace.object = object;
        }
    }
    // A note and the small-note symbol that stands for it can both be selected and then lead to
    // one object, which leaves nothing to connect.
    if (graces[0].object == nullptr || graces[1].object == nullptr || graces[0].object == graces[1].object)
        return false;
    const auto measureIndex = [](const SGrace& g) {
        return g.object->measure != nullptr ? g.object->measure->index : -1;
    };
    const SPagePoint c0 = CentreOf(graces[0].object->rect);
    const SPagePoint c1 = CentreOf(graces[1].object->rect);
    // The start of the slur is the object in the earlier measure or, within one measure, the one
    // with the smaller y, as y grows with time. Objects without a measure count as index -1 here
    // and are refused just below.
    if (measureIndex(graces[0]) == measureIndex(graces[1])) {
        if (c0 == c1)
            return false;
        if (c1.y < c0.y)
            std::swap(graces[0], graces[1]);
    } else if (measureIndex(graces[1]) < measureIndex(graces[0])) {
        std::swap(graces[0], graces[1]);
    }
    if (graces[0].object->measure == nullptr || graces[1].object->measure == nullptr)
        return false;
    const SPartGeometry g = GeometryOf(doc, graceGroup);
    const CLayoutGenerator& bands = ScoreLayoutOf(doc).GetBands();
    // The ticks are ordered on their own, independently of the drawn order, so the duration cannot
    // become negative.
    const int start = std::min(graces[0].selected.element->time, graces[1].selected.element->time);
    const int end = std::max(graces[0].selected.element->time, graces[1].selected.element->time);
    int x[2];
    int kx[2];
    for (int i = 0; i < 2; ++i) {
        const CTirvonDrawObject& object = *graces[static_cast<std::size_t>(i)].object;
        // Both x values count from the left edge of the object's own measure, because a note
        // position is an offset from its key's place on the staff. With h = 100, an anchor at
        // 1500, the measure at 1000 and the key at 550, x is 600 and the stored offset 50 before
        // the profile is taken off.
        x[i] = g.h + object.anchor.x - object.measure->measureRect.left;
        kx[i] = bands.GetNotePoint(graces[static_cast<std::size_t>(i)].key + g.pitchOffset, g.staff).x;
    }
    // The start is moved one band size before its anchor and the end one after it, each measured
    // from the y of its tick in its own measure.
    const int y0 = graces[0].object->anchor.y - g.c - graces[0].object->measure->TickToY(start);
    const int y1 = graces[1].object->anchor.y + g.c - graces[1].object->measure->TickToY(end);
    auto slur = MakeSlur(start, end, *graces[0].selected.element);
    const CObjPos::Offsets p0 = ProfileOffsets(doc, *slur, 0, g.c);
    const CObjPos::Offsets p1 = ProfileOffsets(doc, *slur, 1, g.c);
    SetNotePosition(*slur, 0, graces[0].key, kSlurSubOption, x[0] - p0.x - kx[0], y0 - p0.y);
    SetNotePosition(*slur, 1, graces[1].key, kSlurSubOption, x[1] - p0.x - kx[1], y1 - p0.y);
    // The third point lies three band sizes outward from the middle of the two ends, counted from
    // the first key. Ends at x = 600 and 800 with that key at 550 give 700 + 300 - 550 = 450.
    SetNotePosition(*slur, 2, graces[0].key, kSlurSubOption, (x[0] + x[1]) / 2 + 3 * g.h - p1.x - kx[0],
        (y0 + y1) / 2 - p1.y);
    InsertSelectionEdit(graceGroup, std::move(slur));
    return true;
}

// Needs exactly one symbol with a non-zero relative attribute and one note, of the same part and
// with nothing else selected.
bool CTirvonSelection::AddRelativeGraceSlur()
{
    CTirvonDoc& doc = GetDocument();
    if (doc.GetSelection() != tn_select::Elements)
        return false;
    SSelected symbol;
    SSelected note;
    int count = 0;
    int part = -1;
    int index = -1;
    for (CMIDIevent* e = doc.GetFirstSelected(part, index); e != nullptr; e = doc.GetNextSelected(part, index)) {
        ++count;
        if (IsSmallNoteSymbol(*e) && tn_attr::GraceRelative.Of(*e) != 0)
            symbol = {e, part, index};
        else if (IsNote(*e))
            note = {e, part, index};
    }
    if (count != 2 || symbol.element == nullptr || note.element == nullptr || symbol.part != note.part)
        return false;
    const CTirvonDrawObject* symbolObject = nullptr;
    const CTirvonDrawObject* noteObject = nullptr;
    for (const CTirvonDrawObject* object : view_.GetDrawObjects()) {
        if (object->element == symbol.element && object->ResolvedKind() == tn_type::Symbol)
            symbolObject = object;
        else if (object->element == note.element && object->ResolvedKind() == tn_type::Note)
            noteObject = object;
    }
    // One measure is required because its left edge and its tick-to-y mapping serve both ends in
    // the computation below.
    if (symbolObject == nullptr || noteObject == nullptr || symbolObject->measure == nullptr
        || symbolObject->measure != noteObject->measure)
        return false;
    const SPagePoint s = CentreOf(symbolObject->rect);
    const SPagePoint n = CentreOf(noteObject->rect);
    if (s == n)
        return false;
    const CVisMeasure& measure = *symbolObject->measure;
    const SPartGeometry g = GeometryOf(doc, symbol.part);
    const int k = SmallNoteKey(*symbol.element);
    // The page x of the symbol's key. All three positions refer to this key, the one at the note
    // included, so this same value is taken off each x. With a symbol centre at 1500, h = 100 and
    // the key at 1550, the start's offset is 50.
    const int bigK
        = ScoreLayoutOf(doc).GetBands().GetNotePoint(k + g.pitchOffset, g.staff).x + measure.measureRect.left;
    const int start = std::min(symbol.element->time, note.element->time);
    const int end = std::max(symbol.element->time, note.element->time);
    auto slur = MakeSlur(start, end, *symbol.element);
    // The third point has its own tick, the start plus the slur's via distance, and its y offset
    // must be counted from there rather than from either end.
    const int mid = start + AsSlur(*slur).Via();
    const CObjPos::Offsets p0 = ProfileOffsets(doc, *slur, 0, g.c);
    const CObjPos::Offsets p1 = ProfileOffsets(doc, *slur, 1, g.c);
    SetNotePosition(*slur, 0, k, kSlurSubOption, s.x + g.h - p0.x - bigK, s.y - p0.y - measure.TickToY(start));
    SetNotePosition(*slur, 1, k, kSlurSubOption, n.x + 2 * g.h - p0.x - bigK, n.y - p0.y - measure.TickToY(end));
    SetNotePosition(*slur, 2, k, kSlurSubOption, 3 * g.h + (3 * g.h + n.x + s.x) / 2 - p1.x - bigK,
        (s.y + n.y) / 2 - p1.y - measure.TickToY(mid));
    InsertSelectionEdit(symbol.part, std::move(slur));
    return true;
}

// Builds the line completely before inserting it, so each early return leaves the document as it
// was. Exactly two notes must be selected; elements of other kinds are ignored.
bool CTirvonSelection::AddLineBetweenNotes(SPagePoint point)
{
    CTirvonDoc& doc = GetDocument();
    if (doc.GetSelection() != tn_select::Elements)
        return false;
    SSelected q;
    SSelected p;
    int part = -1;
    int index = -1;
    for (CMIDIevent* e = doc.GetFirstSelected(part, index); e != nullptr; e = doc.GetNextSelected(part, index)) {
        if (!IsNote(*e))
            continue;
        if (p.element != nullptr)
            return false;
        (q.element == nullptr ? q : p) = {e, part, index};
    }
    if (p.element == nullptr)
        return false;
    // From here on q is the earlier note; with equal ticks the selection order stays.
    if (p.element->time < q.element->time)
        std::swap(p, q);
    const CTirvonDrawObject* qHead = nullptr;
    const CTirvonDrawObject* pHead = nullptr;
    const CTirvonDrawObject* qDot = nullptr;
    for (const CTirvonDrawObject* object : view_.GetDrawObjects()) {
        if (object->ResolvedKind() != tn_type::Note)
            continue;
        const int tick = object->GetTick();
        if (object->element == q.element && tick == q.element->time && qHead == nullptr)
            qHead = object;
        else if (object->element == p.element && tick == p.element->time && pHead == nullptr)
            pHead = object;
        else if (object->element == q.element && object->HasLabel(".") && tick > q.element->time
            && tick < p.element->time && (qDot == nullptr || tick > qDot->GetTick()))
            qDot = object;
    }
    const int page = view_.GetCurrentPage();
    const SPagePoint at = host_.DeviceToLogical(point, true);
    if (qHead == nullptr || pHead == nullptr || !(qHead->HitTest(page, at) || pHead->HitTest(page, at)))
        return false;
    const CTirvonDrawObject& startObject = qDot != nullptr ? *qDot : *qHead;
    const int linePart = qHead->part;
    const int startTick = startObject.GetTick();
    auto line = CreateLineElement(startTick, AsNote(*q.element).Key(), WordOf(LineStyle::Normal));
    // The line starts at the dot's tick when there is one, so the duration is shortened to still
    // end at the later note. A note at 0 with its last dot at 480 and the other note at 960 gives
    // a duration of 480.
    line->duration = p.element->time - startTick;
    line->attributes[tn_attr::LineNoteMargin.key] = "2";
    if (qDot != nullptr)
        line->attributes[tn_attr::LineStartMargin.key] = "1";
    const int linePitch = doc.GetPart(linePart)->pitchOffset;
    struct SLineEnd {
        const CTirvonDrawObject& object;
        const SSelected& note;
        SFlagAttribute nextBarFlag;
        int tick;
    };
    const SLineEnd ends[2] = {{startObject, q, tn_attr::LineStartNextBar, startTick},
        {*pHead, p, tn_attr::LineEndNextBar, p.element->time}};
    for (int n = 0; n < 2; ++n) {
        const SLineEnd& end = ends[n];
        // The flag is passed on only for an object at its note's own tick. A start at a dot lies
        // later than the note, so the note's next-bar flag does not apply to it.
        const bool nextBar
            = end.object.GetTick() == end.note.element->time && tn_attr::NextBar.Of(*end.note.element);
        end.nextBarFlag.Set(*line, nextBar);
        // The key is recounted against the pitch offset of the line's part: key 64 in a part with
        // offset 3 becomes 66 when the line's part has offset 1.
        const int key = AsNote(*end.note.element).Key() + doc.GetPart(end.note.part)->pitchOffset - linePitch;
        // The end is first placed with zero offsets to learn where the view puts it, and the
        // difference to the wanted centre then becomes the offset. A box centred at (1200, 800)
        // for a head at (1250, 780) gives (50, -20). A negative result from the view abandons the
        // line.
        SetNotePosition(*line, n, key, 0, 0, 0);
        SPagePoint size {kLineBoxSize, kLineBoxSize};
        STextPlacement placed;
        if (view_.PlaceTextObject(linePart, *line, 0, n, end.tick, false, size, placed, nextBar) < 0)
            return false;
        const SPagePoint offset = CentreOf(end.object.rect) - CentreOf(placed.rect);
        SetNotePosition(*line, n, key, 0, offset.x, offset.y);
    }
    InsertSelectionEdit(linePart, std::move(line));
    return true;
}
