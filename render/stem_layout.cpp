/*
 * Turns a part's notes into heads, dots, end marks and stem lines in one forward pass. The calls
 * must come as Reset, BeginPart for each part, AddNote in rising time, and a last AddNote with a
 * negative index to flush. The chord at groupTick_ stays open until a later tick arrives; then its
 * line is emitted and the notes still sounding are carried through the ends and measure starts in
 * between. Lines are also recorded in stemLines_ and stemKeys_, which FindStemAt searches, making
 * up a line where none stands.
 */
#include "render/stem_layout.h"

#include "document/tirvon_doc.h"
#include "model/attribute_keys.h"
#include "render/build_lookup.h"
#include "render/build_target.h"
#include "render/element_words.h"
#include "render/score_layout.h"

#include <algorithm>

using namespace tn_words;

namespace {

// Head labels by shape: the white-key glyph, then the black-key one.
const char* HeadLabel(std::int32_t shape, bool blackKey)
{
    static const char* const accordionRows[] = {"0", "1", "2", "3", "4", "5", "6"};
    switch (shape) {
    case 0:
        return blackKey ? "p" : "o";
    case 1:
        return blackKey ? "U" : "T";
    case 2:
        return blackKey ? "r" : "q";
    case 3:
        return blackKey ? "R" : "Q";
    case 4:
        return blackKey ? "u" : "t";
    case 5:
        return ".";
    case WordOf(NoteShape::Held):
        return "T";
    default:
        if (shape >= WordOf(NoteShape::AccordionRowFirst) && shape <= WordOf(NoteShape::AccordionRowLast))
            return accordionRows[shape - WordOf(NoteShape::AccordionRowFirst)];
        return "?";
    }
}

int SideModeOf(char head, std::int32_t shape)
{
    if (head == CStemLayout::HeadDot)
        return 0;
    if (head == CStemLayout::HeadEnd)
        return 1;
    switch (shape) {
    case 1:
    case 4:
    case 13:
        return 3;
    case 5:
    case 10:
    case 11:
    case 12:
        return 0;
    case 6:
    case 7:
    case 8:
    case 9:
        return 1;
    default:
        return 2;
    }
}

bool IsAccordionRow(const CMIDIevent& n)
{
    return n.ndata > 5 && AsNote(n).IsAccordionRow();
}

bool IsNextBar(const CMIDIevent& n)
{
    return tn_attr::NextBar.Of(n);
}

} // namespace

CStemLayout::CStemLayout(INoteStemLayoutContext& context, CDrawObjectList& list, const SStemLayoutOptions& options)
    : context_(context)
    , list_(list)
    , options_(options)
{
}

CTirvonDoc& CStemLayout::Doc() const
{
    return context_.GetDocument();
}

// Looked up on first use and then cached, so the document must keep this layout while the object
// is in use. ScoreLayoutOf throws for a document with another kind of layout.
CScoreLayout& CStemLayout::Layout() const
{
    if (layout_ == nullptr)
        layout_ = &ScoreLayoutOf(Doc());
    return *layout_;
}

// Clears the lines of every part, which BeginPart leaves alone, and collects the note ends afresh
// from the score.
void CStemLayout::Reset()
{
    BeginPart();
    stemLines_.clear();
    stemKeys_.clear();
    ends_.Collect(Doc().GetScore());
}

void CStemLayout::BeginPart()
{
    groupTick_ = -1;
    measureIndex_ = 0;
    ClearGroupKeys();
    stemIndex_ = -1;
    sounding_.clear();
}

void CStemLayout::ClearGroupKeys()
{
    keyLow_ = keyHigh_ = soundingLow_ = soundingHigh_ = -1;
}

void CStemLayout::EmitGroupLine(int part)
{
    AddStemLine(part, groupTick_, keyLow_, keyHigh_, soundingLow_, soundingHigh_, false, nullptr, -1);
    ClearGroupKeys();
}

// The accordion key is used only when the note has a row shape and its part's band is an
// accordion; a failed band lookup falls back to the plain key.
int CStemLayout::StemKey(int part, const CMIDIevent& note) const
{
    const CMIDItrack* track = Doc().GetPart(part);
    std::int32_t kind = -1;
    if (track != nullptr && IsAccordionRow(note) && note.ndata > 5
        && Layout().GetBands().GetBandInfo(track->band, nullptr, nullptr, nullptr, nullptr, nullptr, &kind)
        && kind == tn_band::Accordion)
        return AsNote(note).AccordionKey();
    return AsNote(note).Key();
}

void CStemLayout::WidenSounding(int key)
{
    soundingLow_ = soundingLow_ < 0 ? key : std::min(soundingLow_, key);
    soundingHigh_ = soundingHigh_ < 0 ? key : std::max(soundingHigh_, key);
}

void CStemLayout::WidenGroup(int key)
{
    keyLow_ = keyLow_ < 0 ? key : std::min(keyLow_, key);
    keyHigh_ = keyHigh_ < 0 ? key : std::max(keyHigh_, key);
}

// Notes at one time form a chord. A negative index marks the end of the part: its note only
// supplies the tick up to which the last chord and the sounding notes are finished, and gets no
// head.
void CStemLayout::AddNote(int part, CMIDIevent& note, int index)
{
    const bool endOfPart = index < 0;
    if (note.time > groupTick_) {
        // The line goes out before the carry. CarrySoundingNotes sets the sounding bounds for the
        // coming chord, which EmitGroupLine would clear, and it may place dots at later ticks,
        // which would end the backward walk in BendHeads too soon.
        EmitGroupLine(part);
        CarrySoundingNotes(part, note, endOfPart);
    }
    if (endOfPart)
        return;
    groupTick_ = note.time;
    const int key = StemKey(part, note);
    // Next-bar, grace and held notes do not widen the chord's line. A next-bar note that is
    // neither grace nor held gets a line of its own below.
    const bool ownGroupShare
        = !IsNextBar(note) && !AsNote(note).ShapeIs(NoteShape::Grace) && !AsNote(note).ShapeIs(NoteShape::Held);
    if (ownGroupShare)
        WidenGroup(key);
    PlaceNoteHead(part, note, index, note.time, HeadOwn);
    if (IsNextBar(note) && !AsNote(note).ShapeIs(NoteShape::Grace) && !AsNote(note).ShapeIs(NoteShape::Held))
        AddStemLine(part, note.time, key, key, -1, -1, true, &note, index);
    const auto freeSlot = std::find(sounding_.begin(), sounding_.end(), -1);
    if (freeSlot != sounding_.end())
        *freeSlot = index;
    else
        sounding_.push_back(index);
}

// Works in rounds, each at the earliest end not later than the new note, with measure starts
// inserted by CrossMeasure. If one note ends at 480 and the next starts at 960, a round at 480
// ends the first and a round at 960 closes the walk. Each earlier round frees a slot or advances
// measureIndex_, so the loop ends.
void CStemLayout::CarrySoundingNotes(int part, const CMIDIevent& note, bool endOfPart)
{
    const CMIDItrack& track = *Doc().GetPart(part);
    const std::int32_t scoreLength = ends_.GetLength();
    for (;;) {
        std::int32_t d = note.time;
        for (const int slot : sounding_) {
            if (slot < 0)
                continue;
            CMIDIevent& j = *ElementAt(track, slot);
            const std::int32_t end = ends_.ElementEnd(j);
            if (j.duration > 0 || end < scoreLength)
                d = std::min(d, end);
        }
        Carry state = d == note.time ? Carry::Open : Carry::Ending;
        state = CrossMeasure(d, state);
        if (CarryStep(part, note, endOfPart, d, state))
            return;
    }
}

// Advances one measure per call, so a long note meets the measure starts in turn. The pattern is
// read before the index moves, from the measure being left. For MeasureDots d is set to the
// reached start; MeasureStart leaves it as it was.
CStemLayout::Carry CStemLayout::CrossMeasure(std::int32_t& d, Carry state)
{
    const CVisMeasCreator& measures = Layout().GetMeasures();
    if (measures.IsEmpty() || d < 0)
        return state;
    const int u = measures.TickToMeasureIndex(d, state == Carry::Ending);
    if (u <= measureIndex_ || measureIndex_ >= measures.GetMeasureCount()
        || measures.GetMeasure(measureIndex_).startTick >= d)
        return state;
    const std::string pattern = measures.GetMeasure(measureIndex_).GetBeatPattern();
    ++measureIndex_;
    const CVisMeasure& reached = measures.GetMeasure(measureIndex_);
    const bool dotsHere
        = options_.measureDots == 2 || (options_.measureDots == 1 && reached.HasFlag(tn_meas::FirstOfArea));
    if (dotsHere && pattern.starts_with("N")) {
        d = reached.startTick;
        return Carry::MeasureDots;
    }
    return Carry::MeasureStart;
}

// One round of the carry loop; true when nothing ends before the note.
bool CStemLayout::CarryStep(int part, const CMIDIevent& note, bool endOfPart, std::int32_t d, Carry state)
{
    const CMIDItrack& track = *Doc().GetPart(part);
    const std::int32_t scoreLength = ends_.GetLength();
    for (int& slot : sounding_) {
        if (slot < 0)
            continue;
        CMIDIevent& j = *ElementAt(track, slot);
        const std::int32_t fullEnd = j.duration > 0 ? j.time + j.duration : scoreLength;
        std::int32_t end = ends_.ElementEnd(j);
        // An end that comes before the note's own duration is up, or that has an end marker, gets
        // no "v" head below.
        const bool cut = end < fullEnd || ends_.HasEndMarkerAt(end);
        // An open-ended note sounds through each round: end = d + 1 keeps it beyond the current
        // tick. In the flush at the end of the part it is passed over and gets no dots.
        if (j.duration <= 0 && end >= scoreLength) {
            if (endOfPart)
                continue;
            end = d + 1;
        }
        if (end > d) {
            // Only the Open round stands at the new note's tick, so only there do sounding notes
            // widen the coming chord's range.
            if (state == Carry::Open && !IsNextBar(j))
                WidenSounding(StemKey(part, j));
            // The measure-advance round places no dots: the next round, at the
            // same tick, places them once.
            if (state != Carry::MeasureStart && !AsNote(note).ShapeIs(NoteShape::Grace))
                PlaceNoteHead(part, j, slot, d, HeadDot);
        } else if (end == d) {
            // A note ending before the next one gets its end mark and gives up its slot; one
            // ending just at the next note's tick only gives up the slot. In a measure round the
            // slot stays, since the following round deals with that end.
            if (state == Carry::Ending) {
                if (!cut)
                    PlaceNoteHead(part, j, slot, d, HeadEnd);
                slot = -1;
            } else if (state == Carry::Open) {
                slot = -1;
            }
        }
    }
    return state == Carry::Open;
}

// Notes of one chord with the same accordion key and a root of "0" are drawn on one row: the
// highest among rows 0 to 3, the lowest among the rows above. Rows 1 and 3 together shift by 2 and
// 0, rows 4 and 6 by 0 and -2.
int CStemLayout::AccordionShift(int part, const CMIDIevent& note, int row) const
{
    const CMIDItrack& track = *Doc().GetPart(part);
    int count = 0;
    int lowest = row;
    int highest = row;
    for (int i = track.LowerBound(note.time); i < track.GetSize(); ++i) {
        const CMIDIevent& other = *track.GetAt(i);
        if (other.time != note.time)
            break;
        if (other.type != tn_type::Note || !IsAccordionRow(other)
            || AsNote(other).AccordionKey() != AsNote(note).AccordionKey())
            continue;
        const auto root = other.attributes.find(tn_attr::StradRoot.key);
        if (root == other.attributes.end() || root->second != "0")
            continue;
        const int otherRow = AsNote(other).Shape() - WordOf(NoteShape::AccordionRowFirst);
        if ((otherRow <= 3) != (row <= 3))
            continue;
        ++count;
        lowest = std::min(lowest, otherRow);
        highest = std::max(highest, otherRow);
    }
    if (count <= 1)
        return 0;
    return (row > 3 ? lowest : highest) - row;
}

// Returns -1 with nothing created when the part, its band or the measure is not found, and 0 once
// the head is placed.
int CStemLayout::PlaceNoteHead(int part, CMIDIevent& note, int index, int tick, char head)
{
    const CMIDItrack* track = Doc().GetPart(part);
    if (track == nullptr || track->band < 0)
        return -1;
    const CLayoutGenerator& bands = Layout().GetBands();
    const std::int32_t shape = AsNote(note).Shape();
    int side = SideModeOf(head, shape);
    std::int32_t key = AsNote(note).Key();
    std::int32_t bandKind = -1;
    bands.GetBandInfo(track->band, nullptr, nullptr, nullptr, nullptr, nullptr, &bandKind);
    if (note.ndata > 5 && bandKind == tn_band::Accordion && shape >= WordOf(NoteShape::AccordionRowFirst))
        key = AsNote(note).AccordionKey();
    const bool forced = tick == note.time && IsNextBar(note);
    const CVisMeasure* measure = LookUpMeasure(Layout().GetMeasures(), context_, tick, head == HeadEnd, forced);
    if (measure == nullptr)
        return -1;
    const std::int32_t y = measure->TickToY(tick);
    // side goes in as the mode and is read again below, where 1 selects the black-key label, so
    // the label must be chosen after this call.
    SPageRect r = bands.GetNoteRect(key + track->pitchOffset, track->band, &side).Offset(measure->measureRect.left, y);
    std::int32_t anchorY = y;
    const std::int32_t h = r.Height();
    const char* label = nullptr;
    if (head == HeadDot) {
        r.top += h / 3;
        r.bottom -= h / 5;
        label = ".";
    } else if (head == HeadEnd) {
        r.top += h / 5;
        r.bottom = y - 11;
        label = "v";
    } else {
        if (IsAccordionRow(note)) {
            const std::int32_t dy = AccordionShift(part, note, shape - WordOf(NoteShape::AccordionRowFirst)) * (h / 2);
            r = r.Offset(0, dy);
            anchorY += dy;
        }
        label = HeadLabel(shape, side == 1);
        if (tick == note.time && tn_attr::NoteCenterFixed.Of(note)) {
            // NoteCenterY counts from the tick's y, not from the head: with y = 5000, a value of
            // 30 and a box centred on 4990, dy is 40 and the centre lands on 5030. NoteCenterX is
            // a plain shift.
            const std::int32_t dy = y + tn_attr::NoteCenterY.Of(note) - (r.top + r.bottom) / 2;
            r = r.Offset(tn_attr::NoteCenterX.Of(note), dy);
            anchorY += dy;
        }
    }
    CTirvonDrawObject& o = context_.CreateDrawObject(part, index, &note, tick, measure);
    o.SetShape(static_cast<std::int16_t>(measure->page), r, label, {(r.left + r.right) / 2, anchorY});
    return 0;
}

// A left-hand line stretches down to a lower sounding key, a right-hand line up to a higher one.
// With 60 to 64 struck and 67 sounding, a right-hand line reaches 67 and becomes LineDot unless
// groupDot is set. With coverSounding both ends stretch and the kind stays.
void CStemLayout::AddStemLine(int part, int tick, int keyLow, int keyHigh, int soundingLow, int soundingHigh,
    bool ownLine, CMIDIevent* note, int index)
{
    const CMIDItrack* track = Doc().GetPart(part);
    if (track == nullptr)
        return;
    std::int32_t kind = ownLine ? tn_kind::LineDot : tn_kind::Line;
    if (options_.coverSounding) {
        if (keyLow < 0 || (soundingLow > 0 && soundingLow < keyLow))
            keyLow = soundingLow;
        if (keyHigh < 0 || (soundingHigh > 0 && soundingHigh > keyHigh))
            keyHigh = soundingHigh;
        if (keyLow < 0 || keyHigh < 0)
            return;
    } else if (track->leftHand != 0) {
        if (keyLow < 0)
            return;
        if (soundingLow >= 0 && soundingLow < keyLow) {
            keyLow = soundingLow;
            kind = options_.groupDot ? tn_kind::Line : tn_kind::LineDot;
        }
    } else {
        if (keyHigh < 0)
            return;
        if (soundingHigh >= 0 && soundingHigh > keyHigh) {
            keyHigh = soundingHigh;
            kind = options_.groupDot ? tn_kind::Line : tn_kind::LineDot;
        }
    }
    // A group of sounding notes only has the one bound it was widened by.
    if (keyLow < 0)
        keyLow = keyHigh;
    if (keyHigh < 0)
        keyHigh = keyLow;
    const CVisMeasure* measure = LookUpMeasure(Layout().GetMeasures(), context_, tick, false, ownLine);
    if (measure == nullptr)
        return;
    CMIDIevent* stem = nullptr;
    int stemIndex = -1;
    if (!ownLine && stemIndex_ >= 0) {
        CMIDIevent* candidate = track->GetAt(stemIndex_);
        if (candidate != nullptr && candidate->ndata >= 5) {
            stem = candidate;
            stemIndex = stemIndex_;
        }
    }
    // A pending stem element serves one line at most, even when its data was too short to be used.
    stemIndex_ = -1;
    CTirvonDrawObject& line = ownLine ? context_.CreateDrawObject(part, index, note, tick, measure)
                                      : context_.CreateDrawObject(part, stemIndex, stem, tick, measure);
    const CLayoutGenerator& bands = Layout().GetBands();
    const std::int32_t areaLeft = measure->measureRect.left;
    std::int32_t x1 = bands.GetNotePoint(track->pitchOffset + keyLow, track->band).x + areaLeft;
    std::int32_t x2 = bands.GetNotePoint(track->pitchOffset + keyHigh, track->band).x + areaLeft;
    const std::int32_t y = measure->TickToY(tick);
    const std::int32_t stemReach = 8 * bands.GetBandSize(track->band < 0 ? 0 : track->band);
    // LayoutNoteGroup later lengthens a single-tick line by 8 band sizes, so that reach is taken
    // off first and only the extension remains: with a reach of 400 and an extension of 250, x2
    // goes back by 150.
    if (stem != nullptr && (AsStem(*stem).Extension() != 0 || tn_attr::StemHidden.Of(*stem))) {
        if (track->leftHand != 0)
            x1 += stemReach - AsStem(*stem).Extension();
        else
            x2 += -stemReach + AsStem(*stem).Extension();
    }
    if (stem != nullptr && AsStem(*stem).BendKind() > 1)
        BendHeads(*stem, tick, x1, x2, stemReach);
    line.Init(static_cast<std::int16_t>(measure->page), kind, {x1, y - 100, x2, y + 100}, tick);
    // The two vectors run in step, and the binary search in FindStemAt needs ascending keys, so
    // lines must be added by rising part and tick.
    stemLines_.push_back(&line);
    stemKeys_.push_back(StemKey(line.part, line.GetTick()));
}

// A bent stem moves the heads of its chord down, the more the farther
// they lie from its fixed end.
void CStemLayout::BendHeads(const CMIDIevent& stem, int tick, std::int32_t x1, std::int32_t x2, std::int32_t stemReach)
{
    const std::int32_t span = stemReach + x2 - x1;
    if (span == 0)
        return;
    // The chord's heads lie at the end of the list, so the walk stops at the first other tick.
    // With BendAmount 100, span 500 and a head 250 from the fixed end, dy is 50.
    for (std::size_t i = list_.GetCount(); i-- > 0;) {
        CTirvonDrawObject& o = list_.At(i);
        if (o.tick != tick)
            break;
        if (o.ResolvedKind() != tn_kind::NoteHead || o.element == nullptr || o.element->time != tick)
            continue;
        const std::int32_t cx = (o.rect.left + o.rect.right) / 2;
        const std::int32_t d = AsStem(stem).BendKind() == 2 ? x2 - cx : cx - x1;
        const std::int32_t dy = static_cast<std::int32_t>(std::int64_t{AsStem(stem).BendAmount()} * d / span);
        o.rect = o.rect.Offset(0, dy);
        o.anchor.y += dy;
    }
}

// The line lives in a fixed slot outside the draw list; the next call with the same `which`
// overwrites it, so the pointer must not be kept.
CTirvonDrawObject* CStemLayout::SpareLine(
    int which, const CVisMeasure& measure, std::int32_t left, std::int32_t right, int tick)
{
    CTirvonDrawObject& line = spares_[which];
    line.Reset();
    const std::int32_t y = measure.TickToY(tick);
    line.measure = &measure;
    line.Init(static_cast<std::int16_t>(measure.page), tn_kind::Line, {left, y, right, y}, tick);
    return &line;
}

std::uint64_t CStemLayout::StemKey(int part, int tick)
{
    // Flipping the sign bit makes unsigned order match signed order: -1 becomes 0x7FFFFFFF and 0
    // becomes 0x80000000, so negative ticks sort first.
    const auto biased = [](int v) { return static_cast<std::uint64_t>(static_cast<std::uint32_t>(v) ^ 0x80000000u); };
    return biased(part) << 32 | biased(tick);
}

void CStemLayout::Confine(const SBuildWindow* window)
{
    window_ = window;
    leftWindow_ = false;
}

// Records that an answer depended on something beyond the window: the tick itself, or a neighbour
// not found although the part has notes on that side. A part outside the vectors counts as having
// notes. The flag stays set until the next Confine.
void CStemLayout::NoteLookup(int part, int tick, bool before, bool after)
{
    if (window_ == nullptr)
        return;
    const auto has = [part](const std::vector<std::uint8_t>& notes) {
        return part < 0 || static_cast<std::size_t>(part) >= notes.size() || notes[static_cast<std::size_t>(part)] != 0;
    };
    if (!window_->HoldsInPart(part, tick) || (!before && has(window_->notesBefore)) || (!after && has(window_->notesAfter)))
        leftWindow_ = true;
}

// An exact key gives the recorded line and its neighbours' ticks. A miss gives a made-up line or
// null, with previous and next left at 0. Part 0 gets null and is not reported as interpolated.
CTirvonDrawObject* CStemLayout::FindStemAt(int part, int tick, int* previous, int* next, bool* interpolated)
{
    bool guessed = false;
    int before = 0;
    int after = 0;
    CTirvonDrawObject* answer = nullptr;
    const auto samePart = [&](std::uint64_t k) { return k >> 32 == StemKey(part, 0) >> 32; };
    if (part != 0 && stemLines_.empty()) {
        guessed = true;
        NoteLookup(part, tick, false, false);
        const CVisMeasCreator& measures = Layout().GetMeasures();
        if (!measures.IsEmpty() && tick >= 0) {
            const CVisMeasure& m = measures.GetMeasure(measures.TickToMeasureIndex(tick, false));
            answer = SpareLine(0, m, m.barLeftX, m.barRightX, tick);
        }
    } else if (part != 0) {
        const auto key = std::lower_bound(stemKeys_.begin(), stemKeys_.end(), StemKey(part, tick));
        const auto it = stemLines_.begin() + (key - stemKeys_.begin());
        const bool hasBefore = key != stemKeys_.begin() && samePart(*(key - 1));
        if (key != stemKeys_.end() && *key == StemKey(part, tick)) {
            const auto tickOf
                = [](std::uint64_t k) { return static_cast<int>(static_cast<std::uint32_t>(k) ^ 0x80000000u); };
            const bool hasAfter = key + 1 != stemKeys_.end() && samePart(*(key + 1));
            if (hasBefore)
                before = tickOf(*(key - 1));
            after = hasAfter ? tickOf(*(key + 1)) : tick + 1000000;
            // Only the neighbours asked for must lie in the window.
            NoteLookup(part, tick, previous == nullptr || hasBefore, next == nullptr || hasAfter);
            answer = *it;
        } else {
            guessed = true;
            NoteLookup(part, tick, hasBefore, key != stemKeys_.end() && samePart(*key));
            const std::size_t at = static_cast<std::size_t>(it - stemLines_.begin());
            const std::size_t last = stemLines_.size() - 1;
            // `at` is the first line past the tick. Both positions are clamped to the list, so
            // ahead of its first line or beyond its last, one line serves as both neighbours.
            answer = InterpolatedLine(part, tick, at == 0 ? 0 : std::min(at - 1, last), std::min(at, last));
        }
    }
    if (previous != nullptr)
        *previous = before;
    if (next != nullptr)
        *next = after;
    if (interpolated != nullptr)
        *interpolated = guessed;
    return answer;
}

CTirvonDrawObject* CStemLayout::InterpolatedLine(int part, int tick, std::size_t before, std::size_t after)
{
    const CTirvonDrawObject* a = stemLines_[before];
    const CTirvonDrawObject* b = stemLines_[after];
    // A tick before the part's first line or after its last can have a neighbour of another part,
    // and then there is no answer.
    if (a->part != part || b->part != part || a->measure == nullptr || b->measure == nullptr || tick < 0)
        return nullptr;
    const CVisMeasCreator& measures = Layout().GetMeasures();
    if (measures.IsEmpty())
        return nullptr;
    const CVisMeasure& here = measures.GetMeasure(measures.TickToMeasureIndex(tick, false));
    std::int32_t left = 0;
    std::int32_t right = 0;
    if (a->measure->IsSameArea(here) && b->measure->IsSameArea(here)) {
        left = (a->rect.left + b->rect.left) / 2;
        right = (a->rect.right + b->rect.right) / 2;
    } else {
        // Across areas the distances from each line's own left bar line are averaged: 1200 against
        // 1000 and 5300 against 5000 give (200 + 300) / 2 = 250, counted from here.barLeftX.
        left = (a->rect.left - a->measure->barLeftX + b->rect.left - b->measure->barLeftX) / 2 + here.barLeftX;
        right = (a->rect.right - a->measure->barLeftX + b->rect.right - b->measure->barLeftX) / 2 + here.barLeftX;
    }
    return SpareLine(1, here, left, right, tick);
}
