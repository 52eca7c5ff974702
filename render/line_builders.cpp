// The builders of elements drawn as lines, curves or glyphs: the end handles
// of line-like elements, straight lines cut into one segment per column area,
// slurs in pieces across areas, and symbols with grace-note heads.
#include "render/core_view.h"

#include "document/tirvon_doc.h"
#include "model/attribute_keys.h"
#include "model/symbols.h"
#include "platform/settings.h"
#include "platform/text_metrics.h"
#include "render/element_words.h"
#include "render/score_layout.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

using namespace tn_words;

// For a slur, its own NextBar attribute decides first; failing that, a note of the same part that
// starts on the slur's tick and carries the attribute gives the same answer. Other element types
// get false, so lines must be asked through ForcedBreakOf, which reads their own attributes.
bool StartsAfterForcedBreak(const CTirvonDoc& doc, int part, const CMIDIevent& e)
{
    if (e.type != tn_type::Slur)
        return false;
    if (tn_attr::NextBar.Of(e))
        return true;
    const CMIDItrack* track = doc.GetPart(part);
    if (track == nullptr)
        return false;
    // The walk relies on the track being ordered by time: it begins at the first element of the
    // tick and stops at the first one with another time.
    for (int i = track->LowerBound(e.time); i < track->GetSize() && track->GetAt(i)->time == e.time; ++i) {
        const CMIDIevent& other = *track->GetAt(i);
        if (other.type == tn_type::Note && tn_attr::NextBar.Of(other))
            return true;
    }
    return false;
}

namespace {

constexpr SPagePoint kHandleSize{200, 200};

// The key of the part's note at `tick` that lies furthest to one side: the
// highest for the right, the lowest for the left; none without a note.
std::optional<int> OuterKeyAt(const CMIDItrack& track, int tick, bool right)
{
    std::optional<int> outer;
    for (int i = track.LowerBound(tick); i < track.GetSize() && track.GetAt(i)->time == tick; ++i) {
        const CMIDIevent& other = *track.GetAt(i);
        if (other.type != tn_type::Note)
            continue;
        const int key = AsNote(other).Key();
        // With keys 37, 40 and 44 on the tick, the right side keeps 44 and the left side 37.
        if (!outer || (right ? key > *outer : key < *outer))
            outer = key;
    }
    return outer;
}

// Where a slur passes a note head on the side it bends to: half a band size
// away from it.
std::int32_t BesideHead(const SPageRect& head, bool right, std::int32_t bandSize)
{
    return right ? head.right + bandSize / 2 : head.left - bandSize / 2;
}

SPageRect HandleBox(SPagePoint centre)
{
    return {centre.x - kHandleSize.x / 2, centre.y - kHandleSize.y / 2, centre.x + kHandleSize.x / 2,
        centre.y + kHandleSize.y / 2};
}

// The draggable handle of one point (0 start, 1 end, 2 middle) of a line.
void ShapeHandle(CTirvonDrawObject& handle, int page, const SPageRect& box, int posIndex)
{
    handle.SetShape(static_cast<std::int16_t>(page), box, "T");
    handle.subIndex = static_cast<std::uint8_t>(posIndex);
    handle.selectOnly = true;
}

bool ForcedBreakOf(const CTirvonDoc& doc, int part, const CMIDIevent& e, int posIndex)
{
    // A line has a separate flag for its start and its end. A slur has one answer for its three
    // points, so they are looked up on the same side of the break.
    if (e.type == tn_type::Line)
        return e.GetAttrInt(posIndex == 0 ? tn_attr::LineStartNextBar.key : tn_attr::LineEndNextBar.key) != 0;
    return StartsAfterForcedBreak(doc, part, e);
}

// Moves `point` towards `towards` by `amount` along one axis.
void MoveAlong(std::int32_t& point, std::int32_t towards, std::int32_t amount)
{
    // Equal coordinates count as running forward, so the point then moves by plus `amount`.
    point += point <= towards ? amount : -amount;
}

} // namespace

// Places one handle and returns its centre relative to the left edge of its measure and the height
// of `tick`. BuildLineSegments and BuildSlur add these two back when they need page coordinates.
// {-1, -1} means the handle could not be placed and no object was made.
SPagePoint CTirvonCoreView::PlaceLineEndHandle(
    int part, CMIDIevent& e, int variant, int index, int posIndex, int tick, bool shift)
{
    const bool forced = ForcedBreakOf(doc_, part, e, posIndex);
    SPagePoint size = kHandleSize;
    STextPlacement placed;
    if (PlaceTextObject(part, e, variant, posIndex, tick, e.bot != 0, size, placed, forced) != 0)
        return {-1, -1};
    SPageRect box = placed.rect;
    if (shift) {
        // Mirrors the box about the middle of the stem at this tick. With a stem from 490 to 510
        // and a box centred on 560, the offset is 1000 - 1120 = -120, which puts the centre at
        // 440, as far left of the stem as it was right of it.
        if (const CTirvonDrawObject* stem = stemLayout_.FindStemAt(part, tick); stem != nullptr)
            box = box.Offset(stem->rect.left + stem->rect.right - 2 * ((box.left + box.right) / 2), 0);
        const CMIDItrack* track = doc_.GetPart(part);
        const std::int32_t band = PartBandSize(part);
        // After the mirroring the box moves one more band size, to the right in a left-hand part
        // and to the left otherwise. This happens even when the tick has no stem.
        box = box.Offset(track != nullptr && track->leftHand != 0 ? band : -band, 0);
    }
    ShapeHandle(drawObjects_.Acquire(part, index, &e, tick, placed.measure), placed.page, box, posIndex);
    const SPagePoint c = CentreOf(box);
    return {c.x - placed.measure->measureRect.left, c.y - placed.measure->TickToY(tick)};
}

// Shortens a segment by the margins that apply and adds it as a draw object. BuildLineSegments
// also uses it for the pieces before the last one, with zero margins, because it has cut the start
// margin there itself.
void CTirvonCoreView::AddLastLineSegment(int part, CMIDIevent* element, int index, SLineSegment segment,
    std::int32_t startMargin, std::int32_t endMargin, bool startApplies, bool endApplies, bool alongX,
    const CVisMeasure& measure, bool connection)
{
    const std::int32_t sm = startApplies ? startMargin : 0;
    const std::int32_t em = endApplies ? endMargin : 0;
    if (sm + em > 0) {
        std::int32_t& from = alongX ? segment.from.x : segment.from.y;
        std::int32_t& to = alongX ? segment.to.x : segment.to.y;
        // A segment that the margins would use up is left out: one of length 120 with margins 70
        // and 50 is not drawn. This also keeps the two ends from crossing below.
        if (sm + em >= std::abs(to - from))
            return;
        // With ends at 100 and 500 and margins 50 and 80, the segment becomes 150 to 420. The same
        // steps serve a segment that runs towards smaller coordinates.
        const std::int32_t start = from;
        MoveAlong(from, to, sm);
        MoveAlong(to, start, em);
    }
    // A connection is acquired without its element and goes to the background layer as a voice
    // link; other segments keep the element and become blocks.
    CTirvonDrawObject& o = drawObjects_.Acquire(part, index, connection ? nullptr : element, -1, &measure);
    o.SetShape(static_cast<std::int16_t>(measure.page), {segment.from.x, segment.from.y, segment.to.x, segment.to.y},
        connection ? "" : "(block)");
    o.kind = connection ? tn_kind::VoiceLink : tn_kind::Block;
    if (connection)
        o.layer = tn_layer::Background;
}

// Cuts the way from start to end into one segment per column area. `start` and `end` are offsets
// as PlaceLineEndHandle returns them, x from the measure's left edge and y from the tick's height.
// The loop draws the areas before the last one down to their end, and the code after it draws the
// rest up to the end point.
void CTirvonCoreView::BuildLineSegments(int part, CMIDIevent& e, int index, SPagePoint start, SPagePoint end,
    int startTick, int endTick, bool fixedX, bool connection)
{
    const bool line = e.type == tn_type::Line;
    const std::int32_t band = PartBandSize(part);
    const int noteMargin = line ? tn_attr::LineNoteMargin.Of(e) : 0;
    // Margins are counted in band sizes. The note margin is the default for an end that has no
    // margin of its own, and elements other than lines have none.
    std::int32_t startMargin = line ? e.GetAttrInt(tn_attr::LineStartMargin.key, noteMargin) * band : 0;
    std::int32_t endMargin = line ? e.GetAttrInt(tn_attr::LineEndMargin.key, noteMargin) * band : 0;
    const CVisMeasure* first = MeasureAt(startTick, false, line && tn_attr::LineStartNextBar.Of(e));
    const CVisMeasure* last = MeasureAt(endTick, false, line && tn_attr::LineEndNextBar.Of(e));
    if (first == nullptr || last == nullptr)
        return;
    // The walk goes forward through the areas, so a line whose end lies in an earlier measure is
    // turned round. Points, ticks, margins and measures must be swapped together, or a margin
    // would be cut from the wrong end.
    if (line && last->index < first->index) {
        std::swap(start, end);
        std::swap(startTick, endTick);
        std::swap(startMargin, endMargin);
        std::swap(first, last);
    }
    // Equal ticks count as fixed too, which keeps the division in xAt from having a zero divisor.
    const bool fixed = fixedX || startTick == endTick;
    const auto xAt = [&](std::int32_t t) {
        // Interpolates the x offset by tick. From x 100 at tick 0 to x 300 at tick 1000, tick 250
        // gives 100 - 250 * (-200) / 1000 = 150. The product is taken in 64 bits because ticks
        // times page units can exceed 32.
        return fixed ? start.x
                     : start.x
                - static_cast<std::int32_t>(std::int64_t{t - startTick} * (start.x - end.x) / (endTick - startTick));
    };
    const CVisMeasure* current = first;
    std::int32_t tick = startTick;
    bool firstSegment = true;
    while (!current->IsSameArea(*last)) {
        const CVisMeasure* areaLast = nullptr;
        const CVisMeasure* next = nullptr;
        Measures().GetAreaBounds(*current, &areaLast, &next);
        if (areaLast == nullptr)
            break;
        const std::int32_t areaEnd = areaLast->EndTick();
        SLineSegment s{
            {xAt(tick) + current->measureRect.left, current->TickToY(tick) + (line && firstSegment ? start.y : 0)},
            {(fixed ? end.x : xAt(areaEnd)) + areaLast->measureRect.left, areaLast->TickToY(areaEnd)}};
        // The first segment of a line takes its start margin here, along y, since it runs down to
        // the end of its area. With a margin of 400, a segment from 1000 to 1900 starts at 1400,
        // while one from 1000 to 1300 is dropped. What is left of the margin is not carried into
        // the next area.
        const bool keep = !(line && firstSegment && startMargin > 0) || s.to.y - s.from.y > startMargin;
        if (keep && line && firstSegment && startMargin > 0)
            s.from.y += startMargin;
        if (keep)
            AddLastLineSegment(part, &e, index, s, 0, 0, false, false, false, *current, connection);
        firstSegment = false;
        if (next == nullptr)
            break;
        current = next;
        // The next area takes up at the tick where this one ended, so a slanted line goes on at
        // the x it had reached.
        tick = areaEnd;
    }
    const SLineSegment s{
        {xAt(tick) + current->measureRect.left, current->TickToY(tick) + (!line || firstSegment ? start.y : 0)},
        {end.x + last->measureRect.left, last->TickToY(endTick) + end.y}};
    // Margins are cut along x when the line lies in one area and has no duration, as it then runs
    // sideways; otherwise they are cut along y.
    const bool alongX = firstSegment && startTick == endTick;
    // The start margin applies only if the loop drew nothing before, because the first segment has
    // otherwise dealt with it already.
    AddLastLineSegment(part, &e, index, s, startMargin, endMargin, firstSegment, true, alongX, *last, connection);
}

// Lines other than brackets get two end handles, whose returned offsets then feed
// BuildLineSegments. A bracket becomes a single flat block between its ends, with one handle at
// its end tick.
void CTirvonCoreView::BuildLine(int part, CMIDIevent& e, int index)
{
    const int endTick = e.time + e.duration;
    if (!AsLine(e).StyleIs(LineStyle::Bracket)) {
        const SPagePoint start = PlaceLineEndHandle(part, e, 0, index, 0, e.time, false);
        const SPagePoint end = PlaceLineEndHandle(part, e, 0, index, 1, endTick, false);
        BuildLineSegments(part, e, index, start, end, e.time, endTick, false, false);
        return;
    }
    SPagePoint big{200, 200};
    STextPlacement a;
    STextPlacement b;
    // A nonzero result means that an end found no place. A bracket is one block on one page, so
    // ends on different pages draw nothing.
    if (PlaceTextObject(part, e, 0, 0, e.time, e.bot != 0, big, a) != 0
        || PlaceTextObject(part, e, 0, 1, endTick, e.bot != 0, big, b) != 0 || a.page != b.page)
        return;
    SPagePoint small{100, 100};
    STextPlacement h;
    if (PlaceTextObject(part, e, 0, 1, endTick, e.bot != 0, small, h) != 0)
        return;
    CTirvonDrawObject& handle = drawObjects_.Acquire(part, index, &e, endTick, a.measure);
    handle.Init(static_cast<std::int16_t>(h.page), tn_kind::StemHandle, h.rect, endTick);
    handle.subIndex = 1;
    handle.selectOnly = true;
    const SPagePoint ca = CentreOf(a.rect);
    const SPagePoint cb = CentreOf(b.rect);
    CTirvonDrawObject& block = drawObjects_.Acquire(part, index, &e, -1, a.measure);
    // The block lies at the height of the start and is one unit high; the height of the end is not
    // used. Centres (900, 5000) and (400, 5600) give 400 to 900 at 5000 to 5001. The minimum and
    // maximum keep left before right when the end lies further left.
    block.SetShape(
        static_cast<std::int16_t>(a.page), {std::min(ca.x, cb.x), ca.y, std::max(ca.x, cb.x), ca.y + 1}, "(block)");
    block.kind = tn_kind::Block;
}

// Sets a slur end beside the outermost note head at `tick`, half a band size away on the side the
// slur bends to. Without a note or a measure it returns {-1, -1}, and PlaceSlurPoints falls back
// to PlaceLineEndHandle.
SPagePoint CTirvonCoreView::PlaceSlurEndAtNote(int part, CMIDIevent& e, int index, int posIndex, int tick, bool right)
{
    const CMIDItrack* track = doc_.GetPart(part);
    const std::optional<int> key = track != nullptr ? OuterKeyAt(*track, tick, right) : std::nullopt;
    if (!key)
        return {-1, -1};
    int side = 0;
    std::int32_t y = 0;
    int page = 0;
    const CVisMeasure* measure = nullptr;
    const SPageRect head
        = GetNoteRectAt(part, *key, false, tick, side, &y, &page, &measure, StartsAfterForcedBreak(doc_, part, e));
    if (measure == nullptr)
        return {-1, -1};
    const std::int32_t x = BesideHead(head, right, PartBandSize(part));
    ShapeHandle(drawObjects_.Acquire(part, index, &e, tick, measure), page, HandleBox({x, y}), posIndex);
    // The y offset is 0, so BuildSlur puts the end at the height of the tick itself. It also keeps
    // a real x of -1 from being taken for the failure value, which needs both coordinates to be
    // -1.
    return {x - measure->measureRect.left, 0};
}

// Returns start, middle and end in the order of `ticks`, but the position index differs: the end
// is position 1 and the middle position 2. The middle comes last because it may depend on where
// the ends were put.
std::array<SPagePoint, 3> CTirvonCoreView::PlaceSlurPoints(
    int part, CMIDIevent& e, int index, const int (&ticks)[3])
{
    const bool mirror = SlurMirrored(e);
    const bool shift = mirror && e.duration != 0;
    const CMIDItrack* track = doc_.GetPart(part);
    // The side the slur bends to: where BuildSlur pushes its control point.
    const bool right = (track != nullptr && track->leftHand != 0) == mirror;
    // Neither the slur nor a profile of the score places the point: only the
    // root profile's default (right of the bar line) would.
    const auto unplaced = [&](int variant, int posIndex) {
        // The ends are looked up with variant 0 and the middle with variant 1. An automatic
        // position that resolves to another profile than the root counts as placed.
        const CMIDIevent& profile = doc_.ResolveProfile(&e, variant, CED_Profile::AspectPosition);
        return PositionOf(e, posIndex).GetRefKind() == CObjPos::KindAuto && &profile == &doc_.GetRootProfile();
    };
    const auto end = [&](int posIndex, int tick, bool& atNote) {
        atNote = false;
        if (unplaced(0, posIndex)) {
            const SPagePoint point = PlaceSlurEndAtNote(part, e, index, posIndex, tick, right);
            atNote = point.x != -1 || point.y != -1;
            if (atNote)
                return point;
        }
        return PlaceLineEndHandle(part, e, 0, index, posIndex, tick, shift);
    };
    bool startAtNote = false;
    bool endAtNote = false;
    std::array<SPagePoint, 3> points{};
    points[0] = end(0, ticks[0], startAtNote);
    points[2] = end(1, ticks[2], endAtNote);
    // The middle is worked out from the notes only when nothing places it and at least one end was
    // set at a note; otherwise it gets an ordinary handle.
    if (!unplaced(1, 2) || (!startAtNote && !endAtNote)) {
        points[1] = PlaceLineEndHandle(part, e, 1, index, 2, ticks[1], shift);
        return points;
    }
    const CVisMeasure* measure = MeasureAt(ticks[1], false, StartsAfterForcedBreak(doc_, part, e));
    if (measure == nullptr) {
        points[1] = {-1, -1};
        return points;
    }
    // The middle bends one band size beyond the notes under the slur; ends in
    // other columns compare by their place in the column.
    const std::int32_t outer = right ? std::max(points[0].x, points[2].x) : std::min(points[0].x, points[2].x);
    const std::int32_t bend = PartBandSize(part);
    // Bending right with ends at 500 and 620, a note between them reaching 700 and a band size of
    // 300, the middle goes to 700 + 300 = 1000. Bending left takes the smallest x and subtracts
    // the band size.
    const std::int32_t x = OutermostBesideNotes(part, ticks[0], ticks[2], right, StartsAfterForcedBreak(doc_, part, e), outer)
        + (right ? bend : -bend);
    const SPagePoint centre{x + measure->measureRect.left, measure->TickToY(ticks[1])};
    ShapeHandle(drawObjects_.Acquire(part, index, &e, ticks[1], measure), measure->page, HandleBox(centre), 2);
    points[1] = {x, 0};
    return points;
}

// Widens `outer` to the furthest place beside a note from `first` to `last`, both ticks included.
// Notes without a measure are passed over, and without a track or notes `outer` comes back
// unchanged.
std::int32_t CTirvonCoreView::OutermostBesideNotes(
    int part, int first, int last, bool right, bool forcedBreak, std::int32_t outer)
{
    const CMIDItrack* track = doc_.GetPart(part);
    if (track == nullptr)
        return outer;
    for (int i = track->LowerBound(first); i < track->GetSize() && track->GetAt(i)->time <= last; ++i) {
        const CMIDIevent& note = *track->GetAt(i);
        if (note.type != tn_type::Note)
            continue;
        int side = 0;
        const CVisMeasure* measure = nullptr;
        const SPageRect head
            = GetNoteRectAt(part, AsNote(note).Key(), false, note.time, side, nullptr, nullptr, &measure, forcedBreak);
        if (measure == nullptr)
            continue;
        // Measured from the left edge of the note's own measure, so that notes in different
        // columns can be compared.
        const std::int32_t x = BesideHead(head, right, PartBandSize(part)) - measure->measureRect.left;
        outer = right ? std::max(outer, x) : std::min(outer, x);
    }
    return outer;
}

// Places the three points, turns them into page coordinates and draws the curve: in one piece when
// they share an area, otherwise as a first piece, one piece for each area passed through, and a
// last piece. A point that cannot be placed leaves the curve out.
void CTirvonCoreView::BuildSlur(int part, CMIDIevent& e, int index)
{
    const bool mirror = SlurMirrored(e);
    const CMIDItrack* track = doc_.GetPart(part);
    if (track == nullptr)
        return;
    const bool leftHand = track->leftHand != 0;
    const bool forced = StartsAfterForcedBreak(doc_, part, e);
    const int ticks[3] = {e.time, e.time + AsSlur(e).Via(), e.time + e.duration};
    const std::array<SPagePoint, 3> relative = PlaceSlurPoints(part, e, index, ticks);
    const CVisMeasure* m[3];
    SPagePoint p[3];
    for (int i = 0; i < 3; ++i) {
        if (relative[i].x == -1 && relative[i].y == -1)
            return;
        m[i] = MeasureAt(ticks[i], false, forced);
        if (m[i] == nullptr)
            return;
        p[i] = {relative[i].x + m[i]->measureRect.left, relative[i].y + m[i]->TickToY(ticks[i])};
    }
    // A duration pushes the control point outward: to the larger x when the
    // hand and the mirror bit agree, else to the smaller.
    const auto pushed = [&](std::int32_t control, std::int32_t against) {
        if (e.duration == 0)
            return control;
        return leftHand == mirror ? std::max(control, against) : std::min(control, against);
    };
    const auto piece = [&](SPagePoint from, SPagePoint to, SPagePoint control, const CVisMeasure& measure) {
        CTirvonDrawObject& o = drawObjects_.Acquire(part, index, &e, -1, &measure);
        o.SetShape(static_cast<std::int16_t>(measure.page), {from.x, from.y, to.x, to.y}, "G", control);
        o.kind = tn_kind::Block;
    };
    if (m[0]->IsSameArea(*m[1]) && m[1]->IsSameArea(*m[2])) {
        // The control point is pushed past both ends in turn. If outward means larger x, a control
        // at 400 with ends at 500 and 450 moves to 500.
        const std::int32_t cx = pushed(pushed(p[1].x, p[0].x), p[2].x);
        piece(p[0], p[2], {cx, p[1].y}, *m[0]);
        return;
    }
    // d is how far the middle point lies outside the bar lines, on the left in a left-hand part
    // and on the right otherwise. `outside` carries that distance to other columns: a middle at
    // 2300 beside a right edge of 2000 gives 300, so a column whose right edge is 5000 is passed
    // at 5300.
    const std::int32_t d = leftHand ? m[1]->barLeftX - p[1].x : p[1].x - m[1]->barRightX;
    const auto outside
        = [&](const CVisMeasure& measure) { return leftHand ? measure.barLeftX - d : measure.barRightX + d; };
    const CVisMeasure* areaLast = nullptr;
    const CVisMeasure* next = nullptr;
    Measures().GetAreaBounds(*m[0], &areaLast, &next);
    if (areaLast == nullptr)
        return;
    // A middle point in the first area shapes the first piece directly. Otherwise the control
    // point is made up outside the bar lines, halfway between the start and the bottom of the
    // area.
    SPagePoint control
        = m[1]->IsSameArea(*m[0]) ? p[1] : SPagePoint{outside(*areaLast), (p[0].y + areaLast->measureRect.bottom) / 2};
    piece(p[0], {control.x, areaLast->measureRect.bottom}, {pushed(control.x, p[0].x), control.y}, *m[0]);
    while (next != nullptr && !next->IsSameArea(*m[2])) {
        const CVisMeasure* areaFirst = next;
        // The start of the area is kept in areaFirst beforehand, because this call moves `next` on
        // to the following area.
        Measures().GetAreaBounds(*areaFirst, &areaLast, &next);
        if (areaLast == nullptr)
            return;
        const std::int32_t x = outside(*areaFirst);
        const std::int32_t top = areaFirst->measureRect.top;
        const std::int32_t bottom = areaLast->measureRect.bottom;
        // The piece bows by 50 units away from the bar lines, but pushing can undo that: in a
        // right-hand part with the mirror bit and a duration, the smaller of x + 50 and x is x,
        // and the piece is straight.
        const std::int32_t cx = pushed(x + (leftHand ? -50 : 50), x);
        piece({x, top}, {x, bottom}, {cx, (top + bottom) / 2}, *areaFirst);
    }
    if (next == nullptr)
        return;
    const std::int32_t x = outside(*next);
    // An end on the first tick of its area starts the piece 200 units above the measure, which
    // leaves the curve some height to come in from.
    const std::int32_t top = next->measureRect.top - (ticks[2] == next->startTick ? 200 : 0);
    piece({x, top}, p[2], {pushed(x, p[2].x), (top + p[2].y) / 2}, *next);
}
