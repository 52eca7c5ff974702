// The end of each part's first pass: the dots of held notes, the grouping of
// stem lines by beat and by beam elements with the slanted beam each group is
// cut to, and after the first pass the moving of continuation dots that would
// hide other heads.
#include "render/core_view.h"

#include "document/tirvon_doc.h"
#include "model/attribute_keys.h"
#include "render/element_words.h"
#include "render/score_layout.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

using namespace tn_words;

namespace {

bool IsStemLineKind(std::int32_t kind)
{
    return kind == tn_kind::Line || kind == tn_kind::LineStart || kind == tn_kind::LineStop;
}

bool IsDotOrEnd(const CTirvonDrawObject& o)
{
    return o.HasLabel(".") || o.HasLabel("v");
}

// The state of the grouping walk of one part.
struct SStemGroup {
    // Positions in the draw list, both inclusive; last < first is an empty group, which
    // LayoutNoteGroup passes over.
    int first = 0;
    int last = 0;
    CMIDIevent* beam = nullptr;
    int beamIndex = -1;
    // The first tick past the group; at -1 no span is open, and the next plain line starts a new
    // group without laying this one out.
    std::int32_t endTick = -1;
    std::int32_t autoLength = -1; // -1: two beats of the measure
};

} // namespace

// Gives each held note a dot at every tick strictly inside its duration where the part has another
// head. A note at 480 lasting 960 gets one at a head on 960, none at 480 or 1440. Only objects
// present at the start are walked, so new dots are not taken for heads. `held` is still read after
// PlaceNoteHead adds objects, so the list must not move them when it grows.
void CTirvonCoreView::AddSustainDots(int part)
{
    const std::size_t existing = drawObjects_.GetCount();
    for (std::size_t h = partStart_; h < existing; ++h) {
        CTirvonDrawObject& held = drawObjects_.At(h);
        CMIDIevent* note = held.element;
        if (held.part != part || held.ResolvedKind() != tn_kind::NoteHead || note == nullptr || note->ndata <= 3
            || !AsNote(*note).ShapeIs(NoteShape::Held) || note->duration <= 0 || !held.HasLabel("T"))
            continue;
        for (std::size_t s = partStart_; s < existing; ++s) {
            const CTirvonDrawObject& other = drawObjects_.At(s);
            const std::int32_t t = other.tick;
            if (other.part != part || other.ResolvedKind() != tn_kind::NoteHead || t <= note->time
                || t >= note->time + note->duration || other.label == nullptr || IsDotOrEnd(other))
                continue;
            bool dotted = false;
            // Scans up to the live count, so a dot just placed for one head of a chord prevents a
            // second one at the same tick.
            for (std::size_t i = partStart_; i < drawObjects_.GetCount() && !dotted; ++i) {
                const CTirvonDrawObject& d = drawObjects_.At(i);
                dotted = d.part == part && d.tick == t && d.index == held.index && d.HasLabel(".")
                    && d.ResolvedKind() == tn_kind::NoteHead;
            }
            if (!dotted)
                stemLayout_.PlaceNoteHead(part, *note, held.index, t, CStemLayout::HeadDot);
        }
    }
}

// Compares each dot with the heads whose notes start at its tick. In its own part a dot moves when
// another note strikes the same key; against another part it moves when both share a centre x and
// the dot sits in the third quarter of the head's height. Rect and anchor must move together.
void CTirvonCoreView::SeparateContinuationDots()
{
    for (std::size_t i = 0; i < drawObjects_.GetCount(); ++i) {
        CTirvonDrawObject& dot = drawObjects_.At(i);
        if (!dot.HasLabel(".") || dot.ResolvedKind() != tn_kind::NoteHead)
            continue;
        const CMIDItrack* track = doc_.GetPart(dot.part);
        for (const CTirvonDrawObject* head : drawObjects_.Find(dot.tick)) {
            if (head == &dot || head->element == nullptr || IsDotOrEnd(*head) || head->element->time != dot.tick)
                continue;
            int colour = 2;
            if (track != nullptr && track->band >= 0) {
                colour = 2;
                Bands().GetNotePoint(AsNote(*head->element).Key() + track->pitchOffset, track->band, &colour);
            }
            if (head->part == dot.part) {
                const std::int32_t size = track != nullptr && track->band >= 0 ? Bands().GetBand(track->band).size : 0;
                // INT_MIN is ruled out because std::abs has no int result for it. One such move is
                // enough, hence the break.
                if (colour == 0 && dot.element != nullptr && head->element != dot.element
                    && AsNote(*head->element).Key() == AsNote(*dot.element).Key() && size != 0 && size != INT_MIN) {
                    const std::int32_t dy = 2 * std::abs(size);
                    dot.rect = dot.rect.Offset(0, dy);
                    dot.anchor.y += dy;
                    break;
                }
                continue;
            }
            if ((head->rect.left + head->rect.right) / 2 != (dot.rect.left + dot.rect.right) / 2)
                continue;
            const std::int32_t h = head->rect.Height();
            const std::int32_t centre = (dot.rect.top + dot.rect.bottom) / 2;
            // With a head from 1000 to 1200, a dot centred from 1100 to 1150 goes down by 100.
            if (centre >= head->rect.top + (2 * h) / 4 && centre <= head->rect.top + (3 * h) / 4) {
                dot.rect = dot.rect.Offset(0, (2 * h) / 4);
                dot.anchor.y += (2 * h) / 4;
            }
        }
    }
}

// Cuts the part's objects into groups in list order and hands each group over once the object that
// ends it is reached. The count is taken first, so boxes added while laying groups out are not
// walked.
void CTirvonCoreView::ProcessStems(int part)
{
    const CMIDItrack* track = doc_.GetPart(part);
    if (track == nullptr || track->band < 0)
        return;
    const std::int32_t bandSize = std::abs(Bands().GetBandSize(track->band));
    SStemGroup g;
    const int count = static_cast<int>(drawObjects_.GetCount());
    for (int pos = static_cast<int>(partStart_); pos < count; ++pos) {
        CTirvonDrawObject& o = drawObjects_.At(static_cast<std::size_t>(pos));
        if (o.part != part)
            continue;
        const std::int32_t kind = o.ResolvedKind();
        if (kind == tn_type::Beam) {
            LayoutNoteGroup(part, g.first, g.last, g.beam, g.beamIndex, "beam");
            CMIDIevent* beam = o.element;
            if (beam == nullptr) {
                g.last = pos;
            } else if (AsBeam(*beam).HasFlag(BeamFlag::Once) && beam->duration != 0) {
                g = {pos, pos, beam, o.index, beam->time + beam->duration, g.autoLength};
            } else if (AsBeam(*beam).HasFlag(BeamFlag::Once)) {
                // Without a duration the beam gathers only lines at its own tick: first = pos + 1
                // leaves the group empty until a line below time + 1 joins.
                g = {pos + 1, pos, nullptr, g.beamIndex, beam->time + 1, g.autoLength};
            } else {
                // Without the Once flag the beam's duration becomes the automatic length of the
                // groups that follow, until another such beam changes it; 0 or less brings back
                // the two-beat rule.
                g = {pos, pos, beam, o.index, g.endTick, beam->duration};
            }
        } else if (kind == tn_kind::Line) {
            if (g.endTick >= 0 && o.tick < g.endTick) {
                g.last = pos;
                continue;
            }
            if (g.endTick >= 0)
                LayoutNoteGroup(part, g.first, g.last, g.beam, g.beamIndex, "autogran");
            g = {pos, pos, nullptr, -1, -1, g.autoLength};
            const int at = o.tick >= 0 ? Measures().TickToMeasureIndex(o.tick, false) : -1;
            const CVisMeasure* m = at >= 0 ? &Measures().GetMeasure(at) : nullptr;
            if (m != nullptr && m->beats == 0) {
                g.endTick = m->startTick + 120;
            } else if (m != nullptr) {
                // Two beats by default: length 1920 in 4 beats gives 960. An upbeat measure is
                // reckoned as if full, so length 480 with upbeat 1440 and fullBeats 4 gives 960
                // too.
                const int beats = m->upbeat != 0 ? m->fullBeats : m->beats;
                const std::int32_t length
                    = g.autoLength > 0 ? g.autoLength : (beats > 0 ? 2 * (m->length + m->upbeat) / beats : 0);
                if (length > 0) {
                    // Group ends lie on a grid counted from the measure's start, not from the
                    // line: start 1920, tick 2400 and length 960 give r = 480 and an end at 2880,
                    // not 3360.
                    const std::int32_t r = o.tick - m->startTick;
                    g.endTick = m->startTick + r - r % length + length;
                }
            }
        } else if (kind == tn_kind::LineDot) {
            LayoutNoteGroup(part, g.first, g.last, g.beam, g.beamIndex, "l-dot");
            const bool nextBar = o.element != nullptr && o.element->type == tn_type::Note
                && tn_attr::NextBar.Of(*o.element);
            // Lengthened here because LayoutNoteGroup returns early for a group without a plain
            // Line, which is what the group restarted below is.
            ExtendLine(&o, nextBar ? 8 * bandSize : bandSize);
            g = {pos, pos, nullptr, g.beamIndex, -1, g.autoLength};
        }
    }
    LayoutNoteGroup(part, g.first, g.last, g.beam, g.beamIndex, "eol");
}

// Collects lines of every stem kind but takes the span from the plain Line objects alone. A span
// of one tick gets no beam: its lines just gain the full reach.
void CTirvonCoreView::LayoutNoteGroup(int part, int first, int last, CMIDIevent* beam, int beamIndex, const char*)
{
    const int count = static_cast<int>(drawObjects_.GetCount());
    if (first < 0 || last < first || first >= count)
        return;
    last = std::min(last, count - 1);
    const CMIDItrack* track = doc_.GetPart(part);
    if (track == nullptr)
        return;
    groupLines_.clear();
    CTirvonDrawObject* s1 = nullptr;
    CTirvonDrawObject* sn = nullptr;
    for (int pos = first; pos <= last; ++pos) {
        CTirvonDrawObject& o = drawObjects_.At(static_cast<std::size_t>(pos));
        if (o.part != part)
            continue;
        const std::int32_t kind = o.ResolvedKind();
        if (IsStemLineKind(kind))
            groupLines_.push_back(&o);
        if (kind == tn_kind::Line) {
            if (s1 == nullptr)
                s1 = &o;
            sn = &o;
        }
    }
    if (s1 == nullptr)
        return;
    std::int32_t reach = 8 * std::abs(Bands().GetBandSize(track->band < 0 ? 0 : track->band));
    if (beam != nullptr && beam->type != tn_type::Beam)
        beam = nullptr;
    std::int32_t t0 = s1->GetTick();
    std::int32_t t1 = sn->GetTick();
    // The span ends at the start of the last subdivided note: 3 in a duration of 960 give t0 + 2 *
    // 960 / 3 = t0 + 640.
    if (beam != nullptr && AsBeam(*beam).Subdivision() > 1) {
        t0 = beam->time;
        t1 = t0
            + static_cast<std::int32_t>(
                std::int64_t{AsBeam(*beam).Subdivision() - 1} * beam->duration / AsBeam(*beam).Subdivision());
    }
    const bool leftHand = track->leftHand != 0;
    if (t1 - t0 > 0 && !CutLinesToBeam({part, beam, beamIndex, t0, t1, leftHand}, *s1, *sn, reach))
        return;
    for (CTirvonDrawObject* line : groupLines_)
        ExtendLine(line, reach);
    // Must follow the lengthening, which would carry a stopped end past its head again.
    for (CTirvonDrawObject* line : groupLines_)
        StopLineAtHead(part, *line);
}

// Lays the group's beam out: a slanted box from the first to the last line
// that every line is cut to. `reach` comes in as how far the lines reach
// beyond the beam and goes out as how far they must be lengthened to meet
// its edge. False when the group is left as it stands.
bool CTirvonCoreView::CutLinesToBeam(
    const SBeamSpan& span, const CTirvonDrawObject& s1, const CTirvonDrawObject& sn, std::int32_t& reach)
{
    const CVisMeasure* m = MeasureAt(span.t0, false);
    if (m == nullptr)
        return false;
    const std::int32_t hgt = m->TickToY(-(span.t1 - span.t0));
    if (hgt <= 0)
        return false;
    const bool leftHand = span.leftHand;
    std::int32_t x0 = leftHand ? s1.rect.left - reach : s1.rect.right + reach;
    std::int32_t x1 = leftHand ? sn.rect.left - reach : sn.rect.right + reach;
    // No steeper than one unit across per unit down, and never upright.
    const double slope = static_cast<double>(x1 - x0) / hgt;
    // The end lying farthest out is kept and the other moves towards it. Right hand with x0 =
    // 1000, x1 = 1600 and hgt = 300: the slope is 2, so x0 becomes 1600 - 100 = 1500. Equal ends
    // push x0 outwards to give a slant.
    const std::int32_t third = hgt / 3;
    if (slope > 1)
        (leftHand ? x1 : x0) = leftHand ? x0 + third : x1 - third;
    else if (slope < -1)
        (leftHand ? x0 : x1) = leftHand ? x1 + third : x0 - third;
    else if (x1 == x0)
        x0 += leftHand ? -third : third;
    std::int32_t overshoot = 0;
    for (CTirvonDrawObject* w : groupLines_) {
        const std::int32_t x
            = x0 + static_cast<std::int32_t>(std::int64_t{x1 - x0} * (w->GetTick() - span.t0) / (span.t1 - span.t0));
        // Taken before x overwrites the line's end. An end at 1000 with reach 400 and x = 1300
        // gives e = 100: cut to 1300 and lengthened by 100, the line still gets its full 400. The
        // largest e serves the whole group, so the ends stay on one slant.
        const std::int32_t e = leftHand ? x - w->rect.left + reach : w->rect.right - x + reach;
        (leftHand ? w->rect.left : w->rect.right) = x;
        overshoot = std::max(overshoot, e);
    }
    const std::int32_t y0 = m->TickToY(span.t0) + (s1.element != nullptr ? BoxEndShift(*s1.element) : 0);
    const std::int32_t y1 = m->TickToY(span.t1) + (sn.element != nullptr ? BoxEndShift(*sn.element) : 0);
    // s1 and sn are in groupLines_ too, so their ends already lie on the slant here.
    const SPageRect box = leftHand ? SPageRect{s1.rect.left - overshoot, y0, sn.rect.left - overshoot, y1}
                                   : SPageRect{s1.rect.right + overshoot, y0, sn.rect.right + overshoot, y1};
    CTirvonDrawObject& boxObject = drawObjects_.Acquire(span.part, span.beamIndex, span.beam, span.t0, m);
    boxObject.Init(s1.page, tn_kind::BoxVLine, box, span.t0);
    reach = overshoot;
    return true;
}

// A grace, stem-level or held head at the line's tick stops the line at its
// side.
void CTirvonCoreView::StopLineAtHead(int part, CTirvonDrawObject& w)
{
    for (const CTirvonDrawObject* head : drawObjects_.Find(part, w.GetTick())) {
        const CMIDIevent* note = head->element;
        if (note == nullptr || note->ndata <= 3)
            continue;
        const std::int32_t shape = AsNote(*note).Shape();
        if (shape != WordOf(NoteShape::Grace) && shape != WordOf(NoteShape::StemLevel)
            && shape != WordOf(NoteShape::Held))
            continue;
        const std::int32_t width = head->rect.Width();
        const std::int32_t reach = shape == WordOf(NoteShape::Held) ? width / 2 : width / 4;
        if (reach <= 0)
            continue;
        // The end nearer the head's centre moves. For a line from 1000 to 1400 and a held head 100
        // wide centred at 1380, right becomes 1330. The inner test covers a line whose left is
        // greater than its right.
        const std::int32_t c = (head->rect.left + head->rect.right) / 2;
        if (std::abs(c - w.rect.right) < std::abs(c - w.rect.left))
            w.rect.right = c < w.rect.left ? c + reach : c - reach;
        else
            w.rect.left = w.rect.right < c ? c - reach : c + reach;
        return;
    }
}
