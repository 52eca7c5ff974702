// The end of a build after all elements have their objects: the handles of
// stem elements, the splitting of vertical group lines where stem lines do
// not reach them, the frames of key signatures, and the voice connections
// with their selection and hiding.
#include "render/core_view.h"

#include "document/tirvon_doc.h"
#include "model/attribute_keys.h"
#include "render/element_words.h"
#include "render/score_layout.h"
#include "render/text_spacing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <tuple>

using namespace tn_words;

namespace {

bool IsHidden(const CMIDIevent& stem)
{
    return tn_attr::StemHidden.Of(stem);
}

// Takes half sizes: 50 and 50 give a square of 100 units centred on the point.
SPageRect Around(std::int32_t x, std::int32_t y, std::int32_t halfWidth, std::int32_t halfHeight)
{
    return {x - halfWidth, y - halfHeight, x + halfWidth, y + halfHeight};
}

// Sorts corners that may come in either order. The search by centre in SplitVerticalLines needs
// top <= bottom, and the union of key signature signs needs true minimums and maximums.
SPageRect Normalised(const SPageRect& r)
{
    return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right), std::max(r.top, r.bottom)};
}

} // namespace

// Settles where the free end of a stem line lies, then puts handles on it: one at the free end
// and, for a visible stem element, more at its bend points. The line's rectangle may change on the
// way, so later steps see the lengthened or shortened line.
void CTirvonCoreView::AddStemHandles()
{
    // The count is taken before the loop because the handles go into the same store; they are not
    // to be visited themselves. The line is still used after Acquire, so the store must keep its
    // objects in place while it grows.
    const std::size_t built = drawObjects_.GetCount();
    for (std::size_t i = 0; i < built; ++i) {
        CTirvonDrawObject& line = drawObjects_.At(i);
        if (line.kind != tn_kind::Line && line.kind != tn_kind::LineDot)
            continue;
        CMIDIevent* stem = line.element;
        // A line with an element has to belong to a stem. One without an element gets its handle
        // just while the selection is tracking the stem at that place.
        if (stem != nullptr ? stem->type != tn_type::Stem
                            : !selection_->IsTrackingStem(line.part, line.tick, line.page))
            continue;
        const CMIDItrack* track = doc_.GetPart(line.part);
        if (track == nullptr || line.measure == nullptr)
            continue;
        const bool leftHand = track->leftHand != 0;
        const bool hidden = stem != nullptr && IsHidden(*stem);
        // The free end is measured from the outermost object at the same tick and page: the
        // leftmost for a left hand, the rightmost otherwise. With anchors at 500 and 620 and an
        // extension of 150, a right-hand line ends at 770. A hidden stem has a reach of 0 and ends
        // at 620.
        if (stem != nullptr && (AsStem(*stem).Extension() > 0 || hidden)) {
            const std::int32_t reach = hidden ? 0 : AsStem(*stem).Extension();
            bool found = false;
            std::int32_t outer = 0;
            for (const CTirvonDrawObject* head : drawObjects_.Find(line.part, line.tick)) {
                if (head->page != line.page)
                    continue;
                // The found flag, not a value of outer, tells whether there is a candidate yet,
                // since 0 is a possible coordinate.
                if (!found || (leftHand ? head->anchor.x < outer : head->anchor.x > outer))
                    outer = head->anchor.x;
                found = true;
            }
            if (found)
                (leftHand ? line.rect.left : line.rect.right) = leftHand ? outer - reach : outer + reach;
        }
        // Read after the adjustment above, so the handle sits at the end as it is drawn and not at
        // the old one.
        const std::int32_t freeX = leftHand ? line.rect.left : line.rect.right;
        const std::int32_t middle = (line.rect.top + line.rect.bottom) / 2;
        std::int32_t y = middle;
        // The free end of a bent stem lies at the height of its farthest bend point. For a right
        // hand with a middle of 1000 and points (100, 20) and (300, -40), the second is farther
        // out and y becomes 960. A middle bend leaves the end at the middle.
        if (stem != nullptr && !hidden && !stem->IsStemBendMiddle()) {
            bool any = false;
            int bestX = 0;
            for (int point = 0; point < 2; ++point) {
                int bx = 0, by = 0, strength = 0;
                if (stem->GetStemBend(point, bx, by, strength) && (!any || (leftHand ? bx < bestX : bx > bestX))) {
                    bestX = bx;
                    y = middle + by;
                    any = true;
                }
            }
        }
        // The handles take the line's part, index, tick and measure, so a hit on one leads back to
        // the stem. subIndex tells the bend point, and selectOnly keeps the handle out of
        // SetTextsApart.
        const auto handle = [&](std::int32_t kind, const SPageRect& rect, std::uint8_t subIndex) {
            CTirvonDrawObject& h = drawObjects_.Acquire(line.part, line.index, stem, line.tick, line.measure);
            h.Init(line.page, kind, rect, line.tick);
            h.subIndex = subIndex;
            h.selectOnly = true;
        };
        handle(tn_kind::StemHandle, Around(freeX, y, 50, 50), 0);
        if (stem == nullptr || hidden)
            continue;
        // Bend offsets count from the end at the note, opposite the free one.
        const std::int32_t noteEnd = leftHand ? line.rect.right : line.rect.left;
        for (int point = 0; point < 2; ++point) {
            int bx = 0, by = 0, strength = 0;
            if (!stem->GetStemBend(point, bx, by, strength))
                continue;
            const std::int32_t x = noteEnd + bx;
            const std::int32_t bendY = middle + by;
            handle(tn_kind::StemBend, Around(x, bendY, 50, 50), static_cast<std::uint8_t>(point));
            // A handle for the height of the stretch beyond the bend, halfway to the free end:
            // with x = 500 and freeX = 770 it stands at 635. With a middle bend the free end is
            // not at the bend's height, so there is none.
            if (!stem->IsStemBendMiddle())
                handle(tn_kind::StemHeight, Around((freeX + x) / 2, bendY, 60, 100), static_cast<std::uint8_t>(point));
        }
    }
}

namespace {

// The stem lines that can reach a vertical line, by part and page, in the
// order of their vertical centres; and apart from them the lines that may
// fail to reach it (those of a hidden or lengthened stem element), so that a
// vertical line without any of those near it is passed at once.
class CStemLinesByPage {
public:
    // Keeps a reference to the list, which must outlive this object and stay unchanged, because
    // Collect reads it later. The few lines that may miss are indexed at once, since every
    // candidate vertical line asks for them.
    explicit CStemLinesByPage(const std::vector<CTirvonDrawObject*>& lines)
        : lines_(lines)
    {
        for (CTirvonDrawObject* line : lines) {
            const CMIDIevent* stem = line->element;
            if (IsReachingKind(*line) && stem != nullptr && stem->type == tn_type::Stem
                && (IsHidden(*stem) || AsStem(*stem).Extension() > 0))
                mayMiss_[{line->part, static_cast<int>(line->page)}].push_back({Centre(*line), line});
        }
        SortByCentre(mayMiss_);
    }

    // Whether a line that may fail to reach stands in [top, bottom].
    bool AnyMayMiss(int part, int page, std::int32_t top, std::int32_t bottom) const
    {
        const auto it = mayMiss_.find({part, page});
        if (it == mayMiss_.end())
            return false;
        // Finds the first centre at or below top, which then has to lie within bottom; both bounds
        // count as inside. With centres 100, 300 and 500 the span 150 to 320 finds 300, while 310
        // to 450 lands on 500 and fails.
        const auto from = LowerBound(it->second, top);
        return from != it->second.end() && from->first <= bottom;
    }

    // The lines of the part on the page whose centre lies in [top, bottom],
    // in the order the stem layout made them.
    void Collect(int part, int page, std::int32_t top, std::int32_t bottom, std::vector<CTirvonDrawObject*>& out) const
    {
        out.clear();
        // The full index is built on the first call, so a page without hidden or lengthened stems
        // does not pay for it.
        if (all_.empty()) {
            for (CTirvonDrawObject* line : lines_)
                if (IsReachingKind(*line))
                    all_[{line->part, static_cast<int>(line->page)}].push_back({Centre(*line), line});
            SortByCentre(all_);
        }
        const auto it = all_.find({part, page});
        if (it == all_.end())
            return;
        for (auto from = LowerBound(it->second, top); from != it->second.end() && from->first <= bottom; ++from)
            out.push_back(from->second);
        // The search yields order by centre; SplitVerticalLines looks for runs of neighbours and
        // needs order by tick. Lines at the same tick are ordered by address, so that no two
        // compare equal.
        std::sort(out.begin(), out.end(), [](const CTirvonDrawObject* a, const CTirvonDrawObject* b) {
            return a->GetTick() != b->GetTick() ? a->GetTick() < b->GetTick() : a < b;
        });
    }

private:
    using List = std::vector<std::pair<std::int32_t, CTirvonDrawObject*>>;
    using Index = std::map<std::pair<int, int>, List>;

    // The same middle height is what AddVerticalPiece uses for the ends of a piece, so a line
    // picked by its centre also lies on the piece it bounds.
    static std::int32_t Centre(const CTirvonDrawObject& o) { return (o.rect.top + o.rect.bottom) / 2; }
    static bool IsReachingKind(const CTirvonDrawObject& o)
    {
        const std::int32_t kind = o.ResolvedKind();
        return kind == tn_kind::Line || kind == tn_kind::LineStart || kind == tn_kind::LineStop;
    }
    static void SortByCentre(Index& index)
    {
        for (auto& [key, list] : index)
            std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    static List::const_iterator LowerBound(const List& list, std::int32_t y)
    {
        return std::lower_bound(list.begin(), list.end(), y, [](const auto& e, std::int32_t v) { return e.first < v; });
    }

    const std::vector<CTirvonDrawObject*>& lines_;
    mutable Index all_; // made when a vertical line is first looked at closely
    Index mayMiss_;
};

} // namespace

// Replaces a vertical group line by pieces wherever some stem line in its span falls short of it.
// It has to run after AddStemHandles, which moves the ends of hidden and lengthened stem lines
// that are tested here.
void CTirvonCoreView::SplitVerticalLines()
{
    const CStemLinesByPage stems(stemLayout_.GetStemLines());
    // Pieces are BoxVLine objects too and are added to the same store; the fixed count keeps them
    // from being split again.
    const std::size_t built = drawObjects_.GetCount();
    std::vector<CTirvonDrawObject*> lines;
    for (std::size_t i = 0; i < built; ++i) {
        CTirvonDrawObject& vertical = drawObjects_.At(i);
        if (vertical.kind != tn_kind::BoxVLine || vertical.page < 0 || vertical.rect.Height() == 0)
            continue;
        const CMIDItrack* track = doc_.GetPart(vertical.part);
        if (track == nullptr)
            continue;
        const SPageRect span = Normalised(vertical.rect);
        // Lines without a hidden or lengthened stem always reach it.
        if (!stems.AnyMayMiss(vertical.part, vertical.page, span.top, span.bottom))
            continue;
        stems.Collect(vertical.part, vertical.page, span.top, span.bottom, lines);
        // The segment keeps the original direction of the line, unlike the sorted span, so a
        // slanted line is still described by its true ends.
        const SLineSegment segment{{vertical.rect.left, vertical.rect.top}, {vertical.rect.right, vertical.rect.bottom}};
        const bool leftEdge = track->leftHand != 0;
        const auto reaches = [&](const CTirvonDrawObject* s) { return s->IsOnStemSegment(leftEdge, segment); };
        // When every line in the span reaches it after all, the vertical line stays whole.
        if (std::all_of(lines.begin(), lines.end(), reaches))
            continue;
        const std::int16_t page = vertical.page;
        // A negative page takes the old line out of use: this loop and SetTextsApart both skip
        // such objects. The page is saved first because the pieces still need it.
        vertical.page = -1;
        // Walks over runs of lines that reach. For yes, yes, no, yes, no, yes, yes it makes a
        // piece from the first two and one from the last two. The single one in the middle gives
        // none, as a piece needs two ends.
        for (std::size_t a = 0; a < lines.size();) {
            std::size_t b = a;
            while (b < lines.size() && reaches(lines[b]))
                ++b;
            if (b - a >= 2)
                AddVerticalPiece(vertical, page, segment, *lines[a], *lines[b - 1]);
            // An empty run means that the line at a does not reach, so it is stepped over; without
            // that step the loop would stay where it is.
            a = b == a ? a + 1 : b;
        }
    }
}

// One piece of a split vertical line, between two stem lines that reach it.
void CTirvonCoreView::AddVerticalPiece(const CTirvonDrawObject& vertical, std::int16_t page,
    const SLineSegment& segment, const CTirvonDrawObject& first, const CTirvonDrawObject& last)
{
    // The piece ends at the middle heights of its two stem lines, and its x values are read off
    // the old segment there, so a slant is kept. On a segment from (100, 0) to (200, 1000), a
    // height of 500 gives x = 150.
    const std::int32_t y0 = (first.rect.top + first.rect.bottom) / 2;
    const std::int32_t y1 = (last.rect.top + last.rect.bottom) / 2;
    CTirvonDrawObject& piece
        = drawObjects_.Acquire(vertical.part, vertical.index, vertical.element, first.tick, first.measure);
    piece.Init(page, tn_kind::BoxVLine,
        {static_cast<std::int32_t>(std::lround(InterpolateX(segment, y0))), y0,
            static_cast<std::int32_t>(std::lround(InterpolateX(segment, y1))), y1},
        first.tick);
    // Tells a piece from the whole lines of the same element, tick and kind.
    piece.subIndex = 1;
}

// Works in two passes: the first joins the signs of a key signature into one rectangle, the second
// adds the frames. Adding objects during the first would change the store while it is being
// walked.
void CTirvonCoreView::AddKeySignatureFrames()
{
    struct SFrame {
        SPageRect rect;
        std::int32_t grid = 0;
        const CVisMeasure* measure = nullptr;
    };
    std::map<std::tuple<int, int, int>, SFrame> frames;
    for (const CTirvonDrawObject* o : drawObjects_) {
        if (o->element == nullptr || o->element->type != tn_type::Symbol
            || (o->element->text != "key-sharp" && o->element->text != "key-flat"))
            continue;
        const CMIDItrack* track = doc_.GetPart(o->part);
        if (track == nullptr)
            continue;
        // Signs with the same page, band and tick share a frame, so parts on one band do not get a
        // frame each.
        const auto key = std::tuple{static_cast<int>(o->page), static_cast<int>(track->band), o->GetTick()};
        const SPageRect r = Normalised(o->rect);
        // The first sign of a group sets the rectangle, grid and measure. For the later ones
        // try_emplace changes nothing, and the rectangle alone is widened.
        const auto [it, fresh] = frames.try_emplace(key, SFrame{r, std::abs(PartBandSize(o->part)), o->measure});
        if (!fresh)
            it->second.rect = {std::min(it->second.rect.left, r.left), std::min(it->second.rect.top, r.top),
                std::max(it->second.rect.right, r.right), std::max(it->second.rect.bottom, r.bottom)};
    }
    for (const auto& [key, frame] : frames) {
        const std::int32_t g = frame.grid;
        CTirvonDrawObject& o = drawObjects_.Acquire(-1, -1, nullptr, std::get<2>(key), frame.measure);
        // The margin is two grid units at the sides and below, and one above. With g = 50, signs
        // covering (100, 100) to (300, 200) get a frame from (0, 50) to (400, 300).
        o.Init(static_cast<std::int16_t>(std::get<0>(key)), tn_kind::Backdrop,
            {frame.rect.left - 2 * g, frame.rect.top - g, frame.rect.right + 2 * g, frame.rect.bottom + 2 * g},
            std::get<2>(key));
        o.layer = tn_layer::Background;
    }
}

// --- voice connections -----------------------------------------------------------

namespace {

// Gives an end as an offset, not as a page position. Side 0 means the object's own centre,
// relative to its measure's left edge and its tick's height. Another side lies 1.5 band sizes
// beside the note's place, at the tick itself: side -1 with a size of 100 is 150 to the left.
// Missing data gives (0, 0).
SPagePoint ConnectionEndPoint(
    const CTirvonDrawObject& o, int side, const CLayoutGenerator& bands, const CMIDItrack* track)
{
    if (o.measure == nullptr)
        return {};
    if (side == 0)
        return {(o.rect.left + o.rect.right) / 2 - o.measure->measureRect.left,
            (o.rect.top + o.rect.bottom) / 2 - o.measure->TickToY(o.GetTick())};
    if (track == nullptr || o.element == nullptr)
        return {};
    const std::int32_t size = std::abs(bands.GetBandSize(track->band < 0 ? 0 : track->band));
    const std::int32_t key = track->pitchOffset + AsNote(*o.element).Key();
    return {bands.GetNotePoint(key, track->band).x + side * (size * 3 / 2), 0};
}

} // namespace

// Describes the connection as a temporary line element and has BuildLineSegments lay it out like
// any other line. Both notes have to be on the same band, and the start needs an element because
// its attributes decide on hiding and margins.
void CTirvonCoreView::ConnectNotes(
    const CTirvonDrawObject& from, const CTirvonDrawObject& to, int startSide, int endSide)
{
    const CMIDItrack* fromPart = doc_.GetPart(from.part);
    const CMIDItrack* toPart = doc_.GetPart(to.part);
    if (fromPart == nullptr || toPart == nullptr || fromPart->band != toPart->band || from.element == nullptr)
        return;
    const auto hidden = from.element->attributes.find(tn_attr::VoiceConnectionHidden.key);
    // The exact value "*" hides the connection; any other value leaves it visible.
    if (hidden != from.element->attributes.end() && hidden->second == "*")
        return;
    const CTirvonDrawObject* start = &from;
    bool movedStart = false;
    if (startSide == 0) {
        const auto dots = pairingDots_.find(from.element);
        if (dots != pairingDots_.end()) {
            // Takes the first pairing dot at or after the target's tick. With dots at 480 and 960
            // and a target at 720, the line starts at 960. If all the dots come earlier, it starts
            // at the note itself.
            const auto dot = dots->second.lower_bound(to.GetTick());
            if (dot != dots->second.end()) {
                start = dot->second;
                movedStart = true;
            }
        }
    }
    CMIDIevent line(tn_type::Line);
    line.attributes[tn_attr::LineNoteMargin.key] = "2";
    // A start at a dot gets a margin of 1 and a start beside the note none, as the offset there
    // already clears the head. A start at the note's centre sets no start margin, so the note
    // margin above is left to apply.
    if (movedStart)
        line.attributes[tn_attr::LineStartMargin.key] = "1";
    else if (startSide != 0)
        line.attributes[tn_attr::LineStartMargin.key] = "0";
    if (endSide != 0)
        line.attributes[tn_attr::LineEndMargin.key] = "0";
    // The mark for the next bar belongs to the note, so it is dropped once the start has moved to
    // a dot, which has a tick of its own.
    line.attributes[tn_attr::LineStartNextBar.key] = tn_attr::NextBar.Of(*from.element) && !movedStart ? "1" : "";
    line.attributes[tn_attr::LineEndNextBar.key]
        = to.element != nullptr && tn_attr::NextBar.Of(*to.element) ? "1" : "";
    const SPagePoint a = ConnectionEndPoint(*start, startSide, Bands(), fromPart);
    const SPagePoint b = ConnectionEndPoint(to, endSide, Bands(), toPart);
    BuildLineSegments(from.part, line, from.index, a, b, start->GetTick(), to.GetTick(), false, true);
}

// On a VoiceLink object subIndex is the selection flag; on handles it holds a point number, so the
// kind must be tested first. The view is invalidated, and true returned, if something was in fact
// selected.
bool CTirvonCoreView::ClearVoiceConnectionSelection()
{
    bool any = false;
    for (CTirvonDrawObject* o : drawObjects_) {
        if (o->kind == tn_kind::VoiceLink && o->subIndex != 0) {
            o->subIndex = 0;
            any = true;
        }
    }
    if (any)
        Invalidate();
    return any;
}

CTirvonDrawObject* CTirvonCoreView::GetSelectedVoiceConnection()
{
    // A selected connection on another page is not returned, although its flag stays set.
    for (CTirvonDrawObject* o : drawObjects_)
        if (o->kind == tn_kind::VoiceLink && o->subIndex != 0 && o->page == pages_.GetCurrentPage())
            return o;
    return nullptr;
}

bool CTirvonCoreView::SelectVoiceConnectionAt(SPagePoint point, const std::function<SPagePoint(SPagePoint)>& toDevice)
{
    EnsureCurrent();
    CTirvonDrawObject* best = nullptr;
    // Distances are compared as squares, so 25 means closer than 5 device units; exactly 5 is a
    // miss. Measuring in device units keeps the catch range the same at every zoom.
    double bestDistance = 25;
    for (CTirvonDrawObject* o : drawObjects_) {
        if (o->kind != tn_kind::VoiceLink || o->page != pages_.GetCurrentPage())
            continue;
        const SPagePoint a = toDevice({o->rect.left, o->rect.top});
        const SPagePoint b = toDevice({o->rect.right, o->rect.bottom});
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        const double lengthSq = dx * dx + dy * dy;
        // Projects the point on the line and clamps to its ends, so the nearest point lies on the
        // segment. On a line from (0, 0) to (100, 0), the point (50, 3) has a squared distance of
        // 9 and hits; (120, 3) is clamped to the end, gets 409 and misses. A line without length
        // uses its start.
        const double t
            = lengthSq > 0 ? std::clamp(((point.x - a.x) * dx + (point.y - a.y) * dy) / lengthSq, 0.0, 1.0) : 0;
        const double ex = a.x + t * dx - point.x;
        const double ey = a.y + t * dy - point.y;
        const double distance = ex * ex + ey * ey;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = o;
        }
    }
    // The old connection is deselected even when nothing is hit. This changes flags and not the
    // objects, so best stays valid.
    ClearVoiceConnectionSelection();
    if (best == nullptr)
        return false;
    // The document's selection is given up just on a hit, so a miss leaves the selected elements
    // alone.
    doc_.ClearSelection();
    best->subIndex = 1;
    Invalidate();
    return true;
}

// --- texts set apart -----------------------------------------------------------

namespace {

bool IsSpacedText(std::int32_t kind)
{
    return kind == tn_type::Text || kind == tn_type::Lyric || kind == tn_kind::MarkerText;
}

// A drawn sign that texts keep clear of: a note head, a glyph of the symbol
// font (segno, coda, articulations), a pedal mark, or a wedge or ornament
// line with every segment of it.
bool IsSign(const CTirvonDrawObject& o)
{
    // Tested before the element, so a note head that has none still counts as a sign.
    if (o.ResolvedKind() == tn_kind::NoteHead)
        return true;
    if (o.element == nullptr)
        return false;
    const std::int32_t type = o.element->type;
    return type == tn_type::Symbol || type == tn_type::Controller || type == tn_type::Crescendo
        || type == tn_type::Ornament;
}

// A text right of the middle of its measure's bar lines moves to the right,
// one left of it to the left.
int SideOfStaff(const CTirvonDrawObject& text)
{
    if (text.measure == nullptr)
        return 1;
    const SPageRect box = Normalized(text.rect);
    // Compares the sums of the edges instead of the middles, which avoids rounding. A text from
    // 300 to 400 between bars at 200 and 460 gives 700 against 660 and goes right. A tie goes
    // right too, as does a text without a measure.
    return box.left + box.right >= text.measure->barLeftX + text.measure->barRightX ? 1 : -1;
}

// The columns of each page, left to right, by their bar lines' x.
class CPageColumns {
public:
    explicit CPageColumns(const CVisMeasCreator& measures)
    {
        for (int i = 0; i < measures.GetMeasureCount(); ++i) {
            const CVisMeasure& m = measures.GetMeasure(i);
            // The set drops repeats, so measures with the same bar lines enter their page once,
            // and it keeps the columns sorted by their left bar line.
            columns_[m.page].emplace(m.barLeftX, m.barRightX);
        }
    }

    // The lane of a text beside the column of `m` on the side `direction`:
    // from the column's bar line to the next column's, less a gap.
    void SetLane(const CVisMeasure& m, STextToSetApart& text) const
    {
        const auto page = columns_.find(m.page);
        if (page == columns_.end())
            return;
        if (text.direction > 0) {
            text.laneLeft = m.barRightX;
            // INT32_MAX as the second value skips any column that begins exactly at this bar line.
            // With columns 100 to 300 and 500 to 700, the lane right of the first runs from 300 to
            // 500 less the gap. Beside the last column laneRight keeps the value it had.
            const auto next = page->second.upper_bound({m.barRightX, INT32_MAX});
            if (next != page->second.end())
                text.laneRight = next->first - kTextGap;
            return;
        }
        text.laneRight = m.barLeftX;
        // There is no break: the columns come in order from the left, so a later match overwrites
        // an earlier one and the nearest column on the left remains.
        for (const auto& [left, right] : page->second)
            if (right <= m.barLeftX)
                text.laneLeft = right + kTextGap;
    }

private:
    std::map<int, std::set<std::pair<std::int32_t, std::int32_t>>> columns_;
};

// A text right of its staff too wide for the space up to the printable
// area's right edge would be pushed back onto the staff's lines; it stands
// left of the staff instead, as far from the bar line, where the lane there
// holds it.
void MoveLeftOfTheStaffWhereItFits(STextToSetApart& text, const CPageColumns& columns, const SPageRect& printable)
{
    CTirvonDrawObject& o = *text.object;
    const SPageRect box = Normalized(o.rect);
    if (text.direction < 0 || o.measure == nullptr || box.right <= printable.right)
        return;
    // The move is tried on a copy, so an early return leaves the text's direction and lane as they
    // were.
    STextToSetApart left = text;
    left.direction = -1;
    columns.SetLane(*o.measure, left);
    // Mirrors the distance to the bar line; a text overlapping the line counts as distance 0. With
    // bar lines at 500 and 700 and a box from 740 to 1000, the new right edge is 460 and the left
    // edge 200, which must not pass the lane or the printable area.
    const std::int32_t right = o.measure->barLeftX - std::max(0, box.left - o.measure->barRightX);
    if (right - box.Width() < std::max(left.laneLeft, printable.left))
        return;
    MoveTextBy(o, {right - box.right, 0});
    text = left;
}

} // namespace

int CTirvonCoreView::PlacementKindOf(const CMIDIevent& element) const
{
    const CObjPos& own = PositionOf(element, 0);
    // An element's own setting wins; the automatic kind defers to the position in its profile.
    return own.GetRefKind() != CObjPos::KindAuto ? own.GetRefKind() : doc_.GetProfileObjPos(&element).GetRefKind();
}

// Sorts the drawn objects into movable texts, signs and fixed boxes, gives the texts their lanes
// and passes all of it to the free function of the same name. That call needs the leading colons,
// because this member would hide the function.
void CTirvonCoreView::SetTextsApart()
{
    std::vector<STextToSetApart> texts;
    std::vector<SPageBox> signs;
    std::vector<SPageBox> fixed;
    for (CTirvonDrawObject* o : drawObjects_) {
        // Passes over objects taken off their page, such as split vertical lines, and handles that
        // exist for selecting.
        if (o->page < 0 || o->selectOnly)
            continue;
        if (IsSign(*o)) {
            signs.push_back({o->page, Normalized(o->rect)});
            continue;
        }
        const std::int32_t kind = o->ResolvedKind();
        if (!IsSpacedText(kind) || o->rect.Width() == 0)
            continue;
        // Marker texts and objects without an element have no placement to look up and count as
        // placed by the system, so they stay movable.
        const int placement = o->element != nullptr && kind != tn_kind::MarkerText ? PlacementKindOf(*o->element)
                                                                                    : CObjPos::KindSystem;
        // Texts placed on the page (titles, page numbers) stand where the
        // page layout puts them; the others keep clear of them.
        if (placement == CObjPos::KindPage)
            fixed.push_back({o->page, Normalized(o->rect)});
        else
            texts.push_back({o, SideOfStaff(*o), placement != CObjPos::KindNote});
    }
    const CPageColumns columns(Measures());
    const SPageRect printable = PrintableArea(pages_.GetPageSize());
    for (STextToSetApart& text : texts) {
        if (text.object->measure == nullptr)
            continue;
        // This comes before the lane is set, because it may turn the text to the left side.
        // SetLane then works with the final direction. Texts without a measure have no column and
        // get no lane here.
        MoveLeftOfTheStaffWhereItFits(text, columns, printable);
        columns.SetLane(*text.object->measure, text);
    }
    ::SetTextsApart(texts, signs, fixed, printable);
}
