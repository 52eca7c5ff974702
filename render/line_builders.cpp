// The builders of elements drawn as lines, curves or glyphs: the end handles
// of line-like elements, straight lines cut into one segment per column area,
// slurs in pieces across areas, and symbols with grace-note heads.
#include "render/core_view.h"

#include "document/tirvon_doc.h"
#include "model/symbols.h"
#include "platform/settings.h"
#include "platform/text_metrics.h"
#include "render/element_words.h"
#include "render/score_layout.h"

#include <algorithm>
#include <cstdlib>

using namespace tn_words;

bool StartsAfterForcedBreak(const CTirvonDoc& doc, int part, const CMIDIevent& e)
{
    if (e.type != tn_type::Slur)
        return false;
    if (e.GetAttrInt("layout.nextbar") != 0)
        return true;
    const CMIDItrack* track = doc.GetPart(part);
    if (track == nullptr)
        return false;
    for (int i = track->LowerBound(e.time); i < track->GetSize() && track->GetAt(i)->time == e.time; ++i) {
        const CMIDIevent& other = *track->GetAt(i);
        if (other.type == tn_type::Note && other.GetAttrInt("layout.nextbar") != 0)
            return true;
    }
    return false;
}

namespace {

SPagePoint Centre(const SPageRect& r)
{
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

bool ForcedBreakOf(const CTirvonDoc& doc, int part, const CMIDIevent& e, int posIndex)
{
    if (e.type == tn_type::Line)
        return e.GetAttrInt(posIndex == 0 ? "line.start.nextbar" : "line.end.nextbar") != 0;
    return StartsAfterForcedBreak(doc, part, e);
}

// Moves `point` towards `towards` by `amount` along one axis.
void MoveAlong(std::int32_t& point, std::int32_t towards, std::int32_t amount)
{
    point += point <= towards ? amount : -amount;
}

} // namespace

SPagePoint CTirvonCoreView::PlaceLineEndHandle(
    int part, CMIDIevent& e, int variant, int index, int posIndex, int tick, bool shift)
{
    const bool forced = ForcedBreakOf(doc_, part, e, posIndex);
    SPagePoint size{200, 200};
    STextPlacement placed;
    if (PlaceTextObject(part, e, variant, posIndex, tick, e.bot != 0, size, placed, forced) != 0)
        return {-1, -1};
    SPageRect box = placed.rect;
    if (shift) {
        if (const CTirvonDrawObject* stem = stemLayout_.FindStemAt(part, tick); stem != nullptr)
            box = box.Offset(stem->rect.left + stem->rect.right - 2 * ((box.left + box.right) / 2), 0);
        const CMIDItrack* track = doc_.GetPart(part);
        const std::int32_t band = PartBandSize(part);
        box = box.Offset(track != nullptr && track->leftHand != 0 ? band : -band, 0);
    }
    CTirvonDrawObject& handle = drawObjects_.Acquire(part, index, &e, tick, placed.measure);
    handle.SetShape(static_cast<std::int16_t>(placed.page), box, "T");
    handle.subIndex = static_cast<std::uint8_t>(posIndex);
    handle.selectOnly = true;
    const SPagePoint c = Centre(box);
    return {c.x - placed.measure->measureRect.left, c.y - placed.measure->TickToY(tick)};
}

void CTirvonCoreView::AddLastLineSegment(int part, CMIDIevent* element, int index, SLineSegment segment,
    std::int32_t startMargin, std::int32_t endMargin, bool startApplies, bool endApplies, bool alongX,
    const CVisMeasure& measure, bool connection)
{
    const std::int32_t sm = startApplies ? startMargin : 0;
    const std::int32_t em = endApplies ? endMargin : 0;
    if (sm + em > 0) {
        std::int32_t& from = alongX ? segment.from.x : segment.from.y;
        std::int32_t& to = alongX ? segment.to.x : segment.to.y;
        if (sm + em >= std::abs(to - from))
            return;
        const std::int32_t start = from;
        MoveAlong(from, to, sm);
        MoveAlong(to, start, em);
    }
    CTirvonDrawObject& o = drawObjects_.Acquire(part, index, connection ? nullptr : element, -1, &measure);
    o.SetShape(static_cast<std::int16_t>(measure.page), {segment.from.x, segment.from.y, segment.to.x, segment.to.y},
        connection ? "" : "(block)");
    o.kind = connection ? tn_kind::VoiceLink : tn_kind::Block;
    if (connection)
        o.layer = tn_layer::Background;
}

void CTirvonCoreView::BuildLineSegments(int part, CMIDIevent& e, int index, SPagePoint start, SPagePoint end,
    int startTick, int endTick, bool fixedX, bool connection)
{
    const bool line = e.type == tn_type::Line;
    const std::int32_t band = PartBandSize(part);
    const int noteMargin = line ? e.GetAttrInt("line.note.margin") : 0;
    std::int32_t startMargin = line ? e.GetAttrInt("line.start.margin", noteMargin) * band : 0;
    std::int32_t endMargin = line ? e.GetAttrInt("line.end.margin", noteMargin) * band : 0;
    const CVisMeasure* first = MeasureAt(startTick, false, line && e.GetAttrInt("line.start.nextbar") != 0);
    const CVisMeasure* last = MeasureAt(endTick, false, line && e.GetAttrInt("line.end.nextbar") != 0);
    if (first == nullptr || last == nullptr)
        return;
    if (line && last->index < first->index) {
        std::swap(start, end);
        std::swap(startTick, endTick);
        std::swap(startMargin, endMargin);
        std::swap(first, last);
    }
    const bool fixed = fixedX || startTick == endTick;
    const auto xAt = [&](std::int32_t t) {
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
        const bool keep = !(line && firstSegment && startMargin > 0) || s.to.y - s.from.y > startMargin;
        if (keep && line && firstSegment && startMargin > 0)
            s.from.y += startMargin;
        if (keep)
            AddLastLineSegment(part, &e, index, s, 0, 0, false, false, false, *current, connection);
        firstSegment = false;
        if (next == nullptr)
            break;
        current = next;
        tick = areaEnd;
    }
    const SLineSegment s{
        {xAt(tick) + current->measureRect.left, current->TickToY(tick) + (!line || firstSegment ? start.y : 0)},
        {end.x + last->measureRect.left, last->TickToY(endTick) + end.y}};
    const bool alongX = firstSegment && startTick == endTick;
    AddLastLineSegment(part, &e, index, s, startMargin, endMargin, firstSegment, true, alongX, *last, connection);
}

void CTirvonCoreView::BuildLine(int part, CMIDIevent& e, int index)
{
    const int endTick = e.time + e.duration;
    if (LineStyle(e) != 5) {
        const SPagePoint start = PlaceLineEndHandle(part, e, 0, index, 0, e.time, false);
        const SPagePoint end = PlaceLineEndHandle(part, e, 0, index, 1, endTick, false);
        BuildLineSegments(part, e, index, start, end, e.time, endTick, false, false);
        return;
    }
    SPagePoint big{200, 200};
    STextPlacement a;
    STextPlacement b;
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
    const SPagePoint ca = Centre(a.rect);
    const SPagePoint cb = Centre(b.rect);
    CTirvonDrawObject& block = drawObjects_.Acquire(part, index, &e, -1, a.measure);
    block.SetShape(
        static_cast<std::int16_t>(a.page), {std::min(ca.x, cb.x), ca.y, std::max(ca.x, cb.x), ca.y + 1}, "(block)");
    block.kind = tn_kind::Block;
}

void CTirvonCoreView::BuildSlur(int part, CMIDIevent& e, int index)
{
    const bool mirror = SlurMirrored(e);
    const bool shift = mirror && e.duration != 0;
    const CMIDItrack* track = doc_.GetPart(part);
    if (track == nullptr)
        return;
    const bool leftHand = track->leftHand != 0;
    const bool forced = StartsAfterForcedBreak(doc_, part, e);
    const int ticks[3] = {e.time, e.time + SlurMiddleOffset(e), e.time + e.duration};
    const SPagePoint relative[3] = {PlaceLineEndHandle(part, e, 0, index, 0, ticks[0], shift),
        PlaceLineEndHandle(part, e, 1, index, 2, ticks[1], shift),
        PlaceLineEndHandle(part, e, 0, index, 1, ticks[2], shift)};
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
        const std::int32_t cx = pushed(pushed(p[1].x, p[0].x), p[2].x);
        piece(p[0], p[2], {cx, p[1].y}, *m[0]);
        return;
    }
    const std::int32_t d = leftHand ? m[1]->barLeftX - p[1].x : p[1].x - m[1]->barRightX;
    const auto outside
        = [&](const CVisMeasure& measure) { return leftHand ? measure.barLeftX - d : measure.barRightX + d; };
    const CVisMeasure* areaLast = nullptr;
    const CVisMeasure* next = nullptr;
    Measures().GetAreaBounds(*m[0], &areaLast, &next);
    if (areaLast == nullptr)
        return;
    SPagePoint control
        = m[1]->IsSameArea(*m[0]) ? p[1] : SPagePoint{outside(*areaLast), (p[0].y + areaLast->measureRect.bottom) / 2};
    piece(p[0], {control.x, areaLast->measureRect.bottom}, {pushed(control.x, p[0].x), control.y}, *m[0]);
    while (next != nullptr && !next->IsSameArea(*m[2])) {
        const CVisMeasure* areaFirst = next;
        Measures().GetAreaBounds(*areaFirst, &areaLast, &next);
        if (areaLast == nullptr)
            return;
        const std::int32_t x = outside(*areaFirst);
        const std::int32_t top = areaFirst->measureRect.top;
        const std::int32_t bottom = areaLast->measureRect.bottom;
        const std::int32_t cx = pushed(x + (leftHand ? -50 : 50), x);
        piece({x, top}, {x, bottom}, {cx, (top + bottom) / 2}, *areaFirst);
    }
    if (next == nullptr)
        return;
    const std::int32_t x = outside(*next);
    const std::int32_t top = next->measureRect.top - (ticks[2] == next->startTick ? 200 : 0);
    piece({x, top}, p[2], {pushed(x, p[2].x), (top + p[2].y) / 2}, *next);
}
