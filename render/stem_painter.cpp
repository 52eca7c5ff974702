// Stem lines with their bends and bracket forms, and beam boxes.
#include "render/page_painter.h"

#include "model/attribute_keys.h"
#include "model/element_types.h"
#include "model/element_views.h"
#include "render/element_words.h"
#include "render/layout_generator.h"
#include "render/vis_measure.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

using platform::CanvasPoint;

namespace {

// The x and y are offsets from the line's starting edge and middle height, and x runs negative for
// a left hand, whose line starts at the right edge.
struct SStemBend {
    int x = 0;
    int y = 0;
    int strength = 1000;
};

// Draws a path of straight segments and curves from a current point, as a
// pen moves.
class CStemPath {
public:
    // The canvas is held by reference, so it has to outlive the path.
    CStemPath(platform::Canvas& canvas, CanvasPoint start)
        : canvas_(canvas)
        , at_(start)
    {
    }
    void MoveTo(CanvasPoint p) { at_ = p; }
    void LineTo(CanvasPoint p)
    {
        canvas_.DrawLine(at_, p);
        at_ = p;
    }
    // The list must not be empty and should begin at the pen's current point, because nothing
    // joins the two. Each cubic adds three points to that first one: four points make one curve,
    // seven make two.
    void Curve(std::vector<CanvasPoint> points)
    {
        canvas_.DrawBezier(points);
        at_ = points.back();
    }

private:
    platform::Canvas& canvas_;
    CanvasPoint at_;
};

// A bracket stem (form 0): where its curve starts and ends across the line,
// and the height of its middle.
// The stem view has no names for these words yet.
std::int32_t BracketStart(const CMIDIevent& s) { return s.data[0]; }
std::int32_t BracketEnd(const CMIDIevent& s) { return s.data[1]; }
std::int32_t BracketHeight(const CMIDIevent& s) { return s.data[2]; }
// The ticks a beam box marks along its line: its beam's subdivision.
std::int32_t BoxMarkCount(const CMIDIevent& e)
{
    const auto beam = AsBeam(e);
    // An element that does not hold the subdivision word counts as 0, which leaves its box without
    // ticks.
    return beam.Holds(beam.SubdivisionWord) ? beam.Subdivision() : 0;
}

bool IsStemElement(const CMIDIevent* e)
{
    return e && e->type == tn_type::Stem;
}

// The slant of stem forms 2 and 3: eight band sizes over the stem's width
// times the bend amount; none for a stem of no width.
std::int32_t FormSlant(std::int32_t size, std::int32_t width, std::int32_t amount)
{
    if (width == 0)
        return 0;
    // The 8.0 keeps the division in floating point; the result is cut toward zero. Size 200, width
    // 3200 and amount 400 give 0.5 * 400 = 200.
    return static_cast<std::int32_t>(8.0 * size / width * amount);
}

} // namespace

// Bends win over the form: a stem with at least one bend never reaches PaintStemForm. A line
// without an element is still drawn, as a plain one. The pen is selected here for both paths,
// which select none themselves.
void CPagePainter::PaintStemLine(const CTirvonDrawObject& object)
{
    const CMIDIevent* e = object.element;
    if (IsStemElement(e) && tn_attr::StemHidden.Of(*e))
        return;
    SelectLinePen(CTirvonDoc::LinePen::Stem);
    const CMIDItrack* part = PartOf(object);
    const bool leftHand = part && part->leftHand != 0;
    int bends = 0;
    if (e) {
        int x = 0;
        int y = 0;
        int strength = 0;
        // Counting stops at the first index that gives no bend, and at two at the latest.
        while (bends < 2 && e->GetStemBend(bends, x, y, strength))
            ++bends;
    }
    if (bends > 0)
        PaintStemBends(object, *e, leftHand, bends);
    else
        PaintStemForm(object, e, leftHand);
}

void CPagePainter::PaintStemBends(const CTirvonDrawObject& object, const CMIDIevent& stem, bool leftHand, int count)
{
    const SPageRect& r = object.rect;
    const std::int32_t y = (r.top + r.bottom) / 2;
    const std::int32_t start = leftHand ? r.right : r.left;
    const std::int32_t end = leftHand ? r.left : r.right;
    const int direction = leftHand ? -1 : 1;
    std::vector<SStemBend> bends(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        SStemBend& b = bends[static_cast<std::size_t>(i)];
        stem.GetStemBend(i, b.x, b.y, b.strength);
    }
    // The loop below draws from start to end, so the bends must come in drawing order. For a left
    // hand, x offsets of -900 and -300 give -1 * 600 < 0 and are swapped.
    if (count == 2 && direction * (bends[1].x - bends[0].x) < 0)
        std::swap(bends[0], bends[1]);
    const bool middle = stem.IsStemBendMiddle();
    const std::int32_t size = BandSizeOf(PartOf(object));

    CStemPath path(canvas_, {start, y});
    std::int32_t previousX = start;
    std::int32_t height = y;
    for (std::size_t i = 0; i < bends.size(); ++i) {
        const std::int32_t e = start + bends[i].x;
        const std::int32_t c = y + bends[i].y;
        const std::int32_t n = i + 1 < bends.size() ? start + bends[i + 1].x : end;
        // The room for this bend is the smaller of the gaps to the previous curve's end and to the
        // next bend or the line's end.
        const std::int32_t g = std::min(std::abs(previousX - e), std::abs(e - n));
        std::int32_t s = 0;
        if (middle) {
            // Strength sets the half width as a share of the room, between 1 and the whole of it:
            // strength 1000 with 500 of room gives 200. The product is formed in 64 bits so that
            // it cannot overflow.
            const std::int32_t h = std::max(1, std::min(static_cast<std::int32_t>(
                static_cast<std::int64_t>(bends[i].strength) * g / 2500), g));
            s = h * direction;
            path.LineTo({e - s, y});
            // Two cubics meet at the bend's peak and return to y, so the height stays unchanged
            // for the next segment.
            path.Curve({{e - s, y}, {e - s + s / 2, y}, {e - s / 3, c}, {e, c}, {e + s / 3, c}, {e + s - s / 2, y},
                {e + s, y}});
            path.MoveTo({e + s, y});
        } else {
            // Here the half width is at most one band size and at most half the room, but at least
            // 1: size 200 gives 200 with 1000 of room and 150 with 300.
            const std::int32_t h = std::max(std::min(std::max(2 * size, 1), g) / 2, 1);
            s = h * direction;
            path.LineTo({e - s, height});
            path.Curve({{e - s, height}, {e - s / 2, height}, {e + s / 2, c}, {e + s, c}});
            path.MoveTo({e + s, c});
            // This bend is a step: the line goes on at the new height, from which the next bend or
            // the last segment starts.
            height = c;
        }
        previousX = e + s;
    }
    path.LineTo({end, height});
}

void CPagePainter::PaintStemForm(const CTirvonDrawObject& object, const CMIDIevent* stem, bool leftHand)
{
    const SPageRect& r = object.rect;
    const std::int32_t L = r.left;
    const std::int32_t R = r.right;
    const std::int32_t y = (r.top + r.bottom) / 2;
    // Whatever is not a stem element takes form 1, so the other forms can dereference the pointer
    // without a null check.
    int form = IsStemElement(stem) ? AsStem(*stem).BendKind() : 1;
    if (form < 0)
        form = 1;
    if (form == 0) {
        const std::int32_t a = BracketStart(*stem);
        const std::int32_t b = BracketEnd(*stem);
        const std::int32_t q = BracketHeight(*stem);
        const std::int32_t d = AsStem(*stem).BendAmount();
        // The bracket words are distances from the hand's starting edge, so a left hand measures
        // them from R and swaps them to keep o the left end. The bend amount likewise shifts the
        // edge away from the start.
        const std::int32_t o = leftHand ? R - b : L + a;
        const std::int32_t c = leftHand ? R - a : L + b;
        const std::int32_t startY = leftHand ? y + d : y;
        const std::int32_t endY = leftHand ? y : y + d;
        // A quarter of the span places the controls: o = 100 and c = 900 give k = 200, with
        // controls at 200, 300, 700 and 800 around the middle point 500.
        const std::int32_t k = std::abs((c - o) / 4);
        const std::int32_t top = y + q;
        std::vector<CanvasPoint> points;
        points.reserve(13);
        const auto add = [&points](std::int32_t x, std::int32_t py) { points.push_back({x, py}); };
        add(L, startY);
        // Straight segments are cubics whose controls lie on their ends.
        if (o != L) {
            add(L, startY);
            add(o, startY);
            add(o, startY);
        }
        add(o + k / 2, startY);
        add(o + k, top);
        add((o + c) / 2, top);
        add(c - k, top);
        add(c - k / 2, endY);
        add(c, endY);
        // Each straight part is left out or added as three whole points, so the list holds 7, 10
        // or 13 points and remains a valid chain of cubics.
        if (c != R) {
            add(c, endY);
            add(R, endY);
            add(R, endY);
        }
        canvas_.DrawBezier(points);
        return;
    }
    const std::int32_t size = BandSizeOf(PartOf(object));
    const std::int32_t d = form == 2 || form == 3 ? AsStem(*stem).BendAmount() : 0;
    switch (form) {
    case 1: canvas_.DrawLine({L, y}, {R, y}); break;
    case 2:
        if (leftHand) {
            canvas_.DrawLine({L, y + d}, {R, y});
        } else {
            // Shifting both ends by the slant makes the line cross y eight band sizes before R.
            // With size 200, width 3200 and d = 400 it runs from y + 200 to y - 200 and crosses y
            // 1600 before R.
            const std::int32_t t = FormSlant(size, R - L, d);
            canvas_.DrawLine({L, y + d - t}, {R, y - t});
        }
        break;
    case 3:
        if (leftHand) {
            // The mirror case: the line crosses y eight band sizes in from L.
            const std::int32_t t = FormSlant(size, R - L, d);
            canvas_.DrawLine({L, y - t}, {R, y + d - t});
        } else {
            canvas_.DrawLine({L, y}, {R, y + d});
        }
        break;
    // Other form numbers draw nothing.
    default: break;
    }
}

void CPagePainter::PaintBeamBox(const CTirvonDrawObject& object)
{
    const SPageRect& r = object.rect;
    const CMIDItrack* part = PartOf(object);
    const bool leftHand = part && part->leftHand != 0;
    const platform::PenSpec bar = LinePen(CTirvonDoc::LinePen::Bar);
    canvas_.SetPen(bar);
    const std::int32_t half = bar.width / 2;
    // Four strokes half a pen width apart overlap into one thick bar, which grows right for a left
    // hand and left otherwise. A width of 20 gives offsets -30, -20, -10 and 0 in the latter case.
    std::int32_t o = leftHand ? 0 : -3 * half;
    for (int i = 0; i < 4; ++i, o += half)
        canvas_.DrawLine({r.left + o, r.top}, {r.right + o, r.bottom});

    const CMIDIevent* e = object.element;
    const std::int32_t n = e ? BoxMarkCount(*e) : 0;
    // This also keeps the n - 1 divisor below from being zero, and a null element ends here
    // because its count is 0.
    if (n <= 1)
        return;
    SelectLinePen(CTirvonDoc::LinePen::Stem);
    const std::int32_t tick = leftHand ? 200 : -200;
    for (std::int32_t i = 0; i < n; ++i) {
        std::int32_t x = 0;
        std::int32_t y = 0;
        if (object.subIndex == 1) {
            if (!object.measure)
                return;
            // Ticks at equal shares of the duration, the end excluded: a duration of 768 in 4
            // parts gives 0, 192, 384 and 576. Those outside the box's height are skipped.
            const auto offset = static_cast<std::int32_t>(static_cast<std::int64_t>(e->duration) * i / n);
            y = object.measure->TickToY(e->time + offset);
            if (y < std::min(r.top, r.bottom) || y > std::max(r.top, r.bottom))
                continue;
            // The fraction of the height places x on the slanted line; a flat box would divide by
            // zero, so it uses its left end.
            const double along = r.top == r.bottom ? 0.0 : static_cast<double>(y - r.top) / (r.bottom - r.top);
            x = r.left + static_cast<std::int32_t>(along * (r.right - r.left));
        } else {
            // Without times the ticks are spread evenly, both ends included: three ticks fall at
            // the top, middle and bottom.
            y = r.top + (r.bottom - r.top) * i / (n - 1);
            x = r.left + (r.right - r.left) * i / (n - 1);
        }
        canvas_.DrawLine({x, y}, {x + tick, y});
    }
}
