// The painters of bar-line markers, line-like elements, text blocks, chord
// texts, element boxes, measures and lyric profile markers.
#include "render/page_painter.h"

#include "model/attribute_keys.h"
#include "model/element_types.h"
#include "model/element_views.h"
#include "model/text_edit.h"
#include "platform/text_encoding.h"
#include "render/layout_generator.h"
#include "render/paint_resources.h"
#include "render/score_layout.h"
#include "render/vis_measure.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr std::int32_t kRepeatDotsScale = 2;

// A null label becomes an empty view, so callers can compare it or test its prefix without a null
// check. The view borrows the object's characters and must not outlive them.
std::string_view LabelOf(const CTirvonDrawObject& object)
{
    return object.label ? std::string_view(object.label) : std::string_view();
}

bool StartsWith(std::string_view text, std::string_view prefix)
{
    // substr clamps its length to the text, so a text shorter than the prefix compares unequal
    // instead of reading past its end: "wi" against "wide" is false.
    return text.substr(0, prefix.size()) == prefix;
}

// A slur drawn dashed: bit 1 of data5.
bool IsDashedSlur(const CMIDIevent& e)
{
    const auto slur = AsSlur(e);
    // Holds is asked first, so a slur without a type word counts as undashed and the word is not
    // read. Other bits don't matter: a value of 3 is dashed as well.
    return slur.Holds(slur.SlurTypeWord) && (slur.SlurType() & 2) != 0;
}

// The rich-text style of a text block: the low byte of data2.
int TextBlockStyle(const CMIDIevent& e)
{
    // Higher bits of the word are dropped here, so 0x104 is style 4. PaintTextBlock compares the
    // result with small numbers and relies on that.
    return AsRichText(e).Shape() & 0xFF;
}

// A crescendo that opens (data0 = 0) or closes.
bool IsOpeningCrescendo(const CMIDIevent& e)
{
    return AsCrescendo(e).Kind() == 0;
}

std::int32_t ThinnerWidth(std::int32_t width)
{
    // Three quarters of the width, rounded to the nearest unit: 10 gives 32 / 4 = 8. A width of 1
    // gives 5 / 4 = 1, so a thin pen does not shrink to 0.
    return (width * 3 + 2) / 4;
}

// The code points of UTF-8 text, as offsets of their first bytes.
std::vector<std::size_t> CharacterOffsets(std::string_view text)
{
    std::vector<std::size_t> offsets;
    // Continuation bytes have the form 10xxxxxx; any other byte begins a code point. "aé" is the
    // bytes 61 C3 A9 and gives the offsets 0 and 1, so the n-th offset belongs to the n-th
    // character.
    for (std::size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            offsets.push_back(i);
    return offsets;
}

// The canvas's fonts as text metrics, for the chord-name form.
class CCanvasTextMetrics final : public platform::TextMetrics {
public:
    explicit CCanvasTextMetrics(platform::Canvas& canvas)
        : canvas_(canvas)
    {
    }
    platform::TextExtent Measure(const platform::FontSpec& font, std::string_view text) const override
    {
        // Measuring needs the asked font on the canvas itself, although the method is const. The
        // guard keeps that change local: DrawChordText goes on measuring and drawing with its
        // caller's font afterwards.
        platform::CanvasStateGuard guard(canvas_);
        canvas_.SetFont(font);
        return canvas_.MeasureText(text);
    }
    bool HasGlyph(const platform::FontSpec& font, char32_t codePoint) const override
    {
        platform::CanvasStateGuard guard(canvas_);
        canvas_.SetFont(font);
        return canvas_.HasGlyph(codePoint);
    }

private:
    // Borrowed, not owned: the canvas has to outlive this object, which DrawChordText ensures by
    // making it on the stack for one call.
    platform::Canvas& canvas_;
};

} // namespace

void CPagePainter::DrawElementBox(const CTirvonDrawObject& object, const CMIDIevent* element)
{
    const CTirvonDoc::SBorderStyle border = doc_.GetProfileBrushAndPen(element);
    // The box is left out when brush and pen are both null. With one of them set it is still
    // drawn, as a plain fill or a plain outline.
    if (border.brush.null && border.pen.null)
        return;
    platform::CanvasStateGuard guard(canvas_);
    canvas_.SetBrush(BrushSpecOf(border.brush));
    canvas_.SetPen(PenSpecOf(border.pen));
    canvas_.DrawRectangle(ToCanvasRect(object.rect));
}

// The label picks how a pair of lines across the column is drawn. The branches add dots, numbers
// or strokes and widen the ends of one line or both; the two lines themselves are drawn once,
// after all branches.
void CPagePainter::PaintBarMarker(const CTirvonDrawObject& object)
{
    const CVisMeasure* m = object.measure;
    if (!m)
        return;
    const std::string_view label = LabelOf(object);
    const std::int32_t tick = object.GetTick();
    const std::int32_t L = object.rect.left;
    const std::int32_t T = object.rect.top;
    const std::int32_t R = object.rect.right;
    const std::int32_t B = object.rect.bottom;
    // A throwaway element that serves as the key for the profile lookup of the font; it never
    // enters the score. PaintMarkerText looks up its font in the same way.
    CMIDIevent meas(tn_type::Note);
    meas.profile = "MEAS";
    const SLogFont measFont = doc_.GetProfileFont(&meas);

    platform::CanvasStateGuard guard(canvas_);
    SelectLinePen(CTirvonDoc::LinePen::Bar);
    SelectFont(bands_.GetSymbolFont());
    // This label needs a single wide line halfway down the box, so it returns before the pair of
    // lines is worked out.
    if (label == "end") {
        DrawLineWithGaps(m, T + (B - T) / 2, tn_linekind::Wide, L, R);
        return;
    }
    const bool marksEnd = m->HasFlag(tn_meas::LastOfArea) && tick == m->EndTick();
    const bool startMark = m->HasFlag(tn_meas::FirstOfArea) && tick == m->startTick;
    // The main line lies at h and the second at h2. With T = 100 and B = 200, a marker at the end
    // of its area has them at 100 and 150, any other marker at 150 and 200. The main line thus
    // stays on the middle of the box, or on its top at an area's end.
    const std::int32_t h = marksEnd ? T : (T + B) / 2;
    const std::int32_t h2 = marksEnd ? (T + B) / 2 : B;
    const std::int32_t halfMeasure = m->measureRect.Height() / 2;
    // Both lines run from L to R unless a branch below moves an end. A label that no branch knows,
    // the empty one included, therefore gives the plain pair.
    std::int32_t mainFrom = L;
    std::int32_t mainTo = R;
    std::int32_t secondFrom = L;
    std::int32_t secondTo = R;
    auto writeMeas = [&](unsigned align, SPagePoint at, std::string_view text) {
        platform::CanvasStateGuard textGuard(canvas_);
        SelectFont(measFont);
        canvas_.SetTextAlign(align);
        canvas_.DrawText({at.x, at.y}, platform::cp1252ToUtf8(text));
    };
    // The dots of a repeat sign in a symbol font of twice the usual height,
    // so that they read as dots beside the bar line and not as specks.
    SLogFont dotsFont = bands_.GetSymbolFont();
    dotsFont.height *= kRepeatDotsScale;
    // The guard inside keeps the doubled font and the alignment from reaching the lines and texts
    // drawn after the dots.
    auto writeSymbol = [&](unsigned align, SPagePoint at, std::string_view text) {
        platform::CanvasStateGuard dotsGuard(canvas_);
        SelectFont(dotsFont);
        canvas_.SetTextAlign(align);
        WriteLabel(at, text);
    };
    // The exact names "repeat-start" and "repeat-1" have to be tested before the prefix "repeat-",
    // which would match them too. Here the dots stand at the second line and the main line is
    // lengthened by 650 on both sides; for "repeat" it is the other way round.
    if (label == "repeat-start") {
        writeSymbol(platform::AlignBaseline, {L - 650, h2}, ";");
        writeSymbol(platform::AlignBaseline | platform::AlignRight, {R + 650, h2}, ";");
        mainFrom = L - 650;
        mainTo = R + 650;
    } else if (StartsWith(label, "wide")) {
        secondFrom = L - 650;
        secondTo = R + 650;
    } else if (label == "repeat") {
        writeSymbol(platform::AlignBaseline, {L - 650, h}, ":");
        writeSymbol(platform::AlignBaseline | platform::AlignRight, {R + 650, h}, ":");
        secondFrom = L - 650;
        secondTo = R + 650;
    } else if (label == "repeat-1") {
        // substr(7) cuts off "repeat-" and leaves the number. The text is centred at R + 362, the
        // middle of the 725 units by which the lines overhang the column on the right.
        writeMeas(platform::AlignCenter | platform::AlignTop, {R + 362, B + 200}, label.substr(7));
        // The first ending closes with a stroke down to the bottom of the measure, while the later
        // numbers below get one of half a measure's height.
        canvas_.DrawLine({R + 725, h}, {R + 725, m->measureRect.bottom});
        mainTo = secondTo = R + 725;
    } else if (StartsWith(label, "repeat-")) {
        writeMeas(platform::AlignCenter | platform::AlignTop, {R + 362, B + 200}, label.substr(7));
        canvas_.DrawLine({R + 725, h}, {R + 725, h + halfMeasure});
        secondTo = R + 725;
        // The second line overhangs for every later number, but the main line does so just at the
        // start of an area; elsewhere it stops at the column's edge.
        mainTo = startMark ? R + 725 : R;
    } else if (label == "section") {
        // A slanted stroke that starts where the two lengthened lines end, at R + 725, and runs
        // another 725 to the right while it falls half a measure.
        canvas_.DrawLine({R + 725, h}, {R + 1450, h + halfMeasure});
        mainTo = secondTo = R + 725;
    }
    // The line that closes a column area is interrupted by every object.
    const int gapMode = settings_.lineGapMode;
    // The gap mode is a shared setting, so it is changed for the one call that draws the main
    // line. Modes other than 2 and 3 are left as they are.
    if (marksEnd && (gapMode == 2 || gapMode == 3))
        settings_.lineGapMode = 1;
    DrawLineWithGaps(m, h, tn_linekind::Bar, mainFrom, mainTo);
    // The saved mode has to be back before the second line is drawn, since that line follows the
    // chosen setting even at the end of an area, and so does later painting.
    settings_.lineGapMode = gapMode;
    DrawLineWithGaps(m, h2, tn_linekind::Bar, secondFrom, secondTo);
}

void CPagePainter::PaintMarkerText(const CTirvonDrawObject& object)
{
    CMIDIevent meas(tn_type::Note);
    meas.profile = "MEAS";
    platform::CanvasStateGuard guard(canvas_);
    SelectFont(doc_.GetProfileFont(&meas));
    // The label is held in code page 1252 and the canvas takes UTF-8, hence the conversion. A null
    // label arrives here as an empty text.
    canvas_.DrawTextBox(ToCanvasRect(object.rect), platform::cp1252ToUtf8(LabelOf(object)), platform::BoxLeft);
}

void CPagePainter::PaintLineElement(const CTirvonDrawObject& object)
{
    const CMIDIevent* e = object.element;
    if (!e)
        return;
    const std::int32_t L = object.rect.left;
    const std::int32_t T = object.rect.top;
    const std::int32_t R = object.rect.right;
    const std::int32_t B = object.rect.bottom;
    platform::CanvasStateGuard guard(canvas_);
    const platform::PenSpec pen = PenSpecOf(doc_.GetProfileBrushAndPen(e).pen);
    canvas_.SetPen(pen);
    const std::int32_t w = pen.width;
    // The plain and dashed lines at the end of the Line case use this copy; slurs, wedges,
    // brackets and ornaments keep the profile's full width.
    platform::PenSpec thinner = pen;
    thinner.width = ThinnerWidth(w);

    switch (e->type) {
    case tn_type::Slur: {
        if (IsDashedSlur(*e))
            canvas_.SetPen({platform::PenStyle::Solid, std::max(w, 1), pen.color, 150, 100});
        const SPagePoint a = object.anchor;
        const std::int32_t d = (B - T) / 3;
        // Three curves share their end points, while their inner control points lie half a pen
        // width apart. The stroke thus swells in the middle and tapers at both ends. With w = 40
        // the controls are at -20, 0 and +20 from the anchor; with w of 0 or 1 the curves
        // coincide.
        for (const std::int32_t x : {a.x - w / 2, a.x, a.x + w / 2}) {
            const platform::CanvasPoint curve[] = {{L, T}, {x, a.y - d}, {x, a.y + d}, {R, B}};
            canvas_.DrawBezier(curve);
        }
        break;
    }
    case tn_type::Crescendo: {
        // The wedge has its point at the middle of one edge and its arms end in the corners of the
        // other. An opening one has the point at the top, where T is the smaller y, a closing one
        // at the bottom.
        const std::int32_t mid = (L + R) / 2;
        if (IsOpeningCrescendo(*e)) {
            canvas_.DrawLine({mid, T}, {L, B});
            canvas_.DrawLine({mid, T}, {R, B});
        } else {
            canvas_.DrawLine({mid, B}, {L, T});
            canvas_.DrawLine({mid, B}, {R, T});
        }
        break;
    }
    case tn_type::Line: {
        const ConstLineView line = AsLine(*e);
        if (line.StyleIs(LineStyle::Bracket)) {
            // The tail length follows the band size of the part. The floor of 1 keeps the tails
            // and the crosses from collapsing to nothing.
            const std::int32_t s = std::max(BandSizeOf(PartOf(object)), 1);
            const bool leftTail = tn_attr::LeftTail.Of(*e);
            const bool rightTail = tn_attr::RightTail.Of(*e);
            canvas_.DrawLine({L, T}, {R, T});
            if (leftTail)
                canvas_.DrawLine({L, T}, {L - s, T + s});
            if (rightTail)
                canvas_.DrawLine({R, T}, {R + s, T + s});
            // The crosses mark the tails of a selected bracket on the screen and stay out of
            // print. With s = 100 a cross is centred at T + 150 with arms of 50, so its top is
            // level with the end of its tail at T + 100.
            if (!canvas_.IsPrinting() && IsSelected(e, object.part, object.index) && (leftTail || rightTail)) {
                canvas_.SetPen({platform::PenStyle::Solid, std::max(s / 4, 1), tn_paint::TailCross});
                const std::int32_t t = std::max(s / 2, 1);
                auto cross = [&](std::int32_t cx, std::int32_t cy) {
                    canvas_.DrawLine({cx - t, cy - t}, {cx + t, cy + t});
                    canvas_.DrawLine({cx - t, cy + t}, {cx + t, cy - t});
                };
                if (leftTail)
                    cross(L - s, T + s + s / 2);
                if (rightTail)
                    cross(R + s, T + s + s / 2);
            }
        } else if (line.StyleIs(LineStyle::DoubleBelow) || line.StyleIs(LineStyle::DoubleAbove)) {
            DrawLineWithGaps(object.measure, T, tn_linekind::Bar, L, R);
            // T is the line both styles have in common; the style decides whether the partner lies
            // 100 units below it or above it.
            const std::int32_t second = line.StyleIs(LineStyle::DoubleBelow) ? T + 100 : T - 100;
            DrawLineWithGaps(object.measure, second, tn_linekind::Bar, L, R);
        } else {
            canvas_.SetPen(thinner);
            if (line.StyleIs(LineStyle::Dashed)) {
                for (const SLineSegment& s : DashedLine(L, T, R, B, 100))
                    canvas_.DrawLine({s.from.x, s.from.y}, {s.to.x, s.to.y});
            } else {
                canvas_.DrawLine({L, T}, {R, B});
            }
        }
        break;
    }
    case tn_type::Ornament: {
        // g is half the zigzag's width and also half a tooth's height. A box without width takes
        // 30 instead, and the floor of 1 is what lets the loop below advance at all.
        const std::int32_t g = std::max(L == R ? 30 : std::abs(R - L) / 2, 1);
        // Whole teeth are drawn and a remainder is left blank. With T = 0, B = 250 and g = 50 the
        // teeth begin at 0 and 100; one at 200 would end at 300, past B.
        for (std::int32_t y = T; y + 2 * g <= B; y += 2 * g) {
            const platform::CanvasPoint zigzag[] = {{L, y}, {R, y + g}, {L, y + 2 * g}};
            canvas_.DrawPolyline(zigzag);
        }
        break;
    }
    default: break;
    }
}

void CPagePainter::PaintTextBlock(const CTirvonDrawObject& object)
{
    CMIDIevent* e = object.element;
    if (!e)
        return;
    // The stored corners may come in either order. The handles and the bottom lines below count
    // inwards from left, right and bottom, so they need the sorted rectangle.
    const SPageRect r{std::min(object.rect.left, object.rect.right), std::min(object.rect.top, object.rect.bottom),
        std::max(object.rect.left, object.rect.right), std::max(object.rect.top, object.rect.bottom)};
    const bool selected = !canvas_.IsPrinting() && IsSelected(e, object.part, object.index);
    const int style = TextBlockStyle(*e);
    // The even styles from 2 to 8 carry the profile's box. A selected block goes without it and
    // shows the highlight colour passed to DrawRichText instead.
    if (!selected && (style == 2 || style == 4 || style == 6 || style == 8))
        DrawElementBox(object, e);

    // The cast gives null when the extra data is absent or of another class. The text is then
    // skipped, but the frame and the bottom lines are still drawn.
    auto* edit = dynamic_cast<CED_TextEdit*>(e->GetExtraData(tn_type::RichText));
    if (edit)
        canvas_.DrawRichText(ToCanvasRect(r), edit->GetContent(),
            selected ? std::optional<platform::ColorRef>(tn_paint::Highlight) : std::nullopt);

    if (!canvas_.IsPrinting()) {
        platform::CanvasStateGuard guard(canvas_);
        canvas_.SetBrush({true, 0});
        if (settings_.activeHandler == tn_handler::Text || settings_.activeHandler == tn_handler::TextAlternative) {
            // A tracker: a solid frame with resize handles inside it.
            canvas_.SetPen({platform::PenStyle::Solid, 0, tn_paint::Black});
            canvas_.DrawRectangle(ToCanvasRect(r));
            // Page units for one pixel, so that the handles keep their size on screen at any zoom.
            // At 0.05 pixels per unit a pixel is 20 units and 5 pixels make a handle of 100. A
            // scale of 0 or less falls back to 1, which avoids dividing by zero.
            const double perPixel = canvas_.PixelsPerUnitX() > 0 ? 1.0 / canvas_.PixelsPerUnitX() : 1.0;
            const auto handle = static_cast<std::int32_t>(GetLineWidthPixels(object) * perPixel);
            const std::int32_t cx = (r.left + r.right - handle) / 2;
            const std::int32_t cy = (r.top + r.bottom - handle) / 2;
            // The loops visit a grid of three by three places, and the test below leaves out the
            // centre one. Subtracting the handle's size keeps the right and bottom squares inside
            // the frame.
            for (const std::int32_t x : {r.left, cx, r.right - handle})
                for (const std::int32_t y : {r.top, cy, r.bottom - handle})
                    if (x != cx || y != cy)
                        canvas_.FillRect({x, y, x + handle, y + handle}, tn_paint::Black);
        } else {
            // With this raster operation the pen's colour shows as it is on white, and drawing the
            // same frame a second time brings the old pixels back.
            canvas_.SetRasterOp(platform::RasterOp::NotXorPen);
            canvas_.SetPen({platform::PenStyle::Solid, 0, tn_paint::Silver});
            canvas_.DrawRectangle(ToCanvasRect(r));
        }
    }

    // A bracket along the bottom edge. Styles 3 and 4 slant up at both corners, 5 and 6 at the
    // left one and 7 and 8 at the right one; anything above 8 gets just the level line.
    if (style >= 3) {
        platform::CanvasStateGuard guard(canvas_);
        const platform::PenSpec symbol = LinePen(CTirvonDoc::LinePen::Symbol);
        const std::int32_t v = symbol.width;
        canvas_.SetPen(symbol);
        if (style >= 3 && style <= 6)
            canvas_.DrawLine({r.left, r.bottom}, {r.left + 50, r.bottom - 100});
        if (style == 3 || style == 4 || style == 7 || style == 8)
            canvas_.DrawLine({r.right - 50, r.bottom - 100}, {r.right, r.bottom});
        SelectLinePen(CTirvonDoc::LinePen::SymbolWide);
        // The wide line starts one symbol pen width inside the tips of the slanted strokes. For a
        // block from 0 to 1000 with v = 10 it runs from 60 to 940.
        canvas_.DrawLine({r.left + 50 + v, r.bottom - 100}, {r.right - v - 50, r.bottom - 100});
    }
}

// The caller sets the font and text colour on the canvas beforehand: formatting, drawing,
// measuring and the underline all read them from there. A formatter supplied in text_ takes
// precedence over the built-in one.
void CPagePainter::DrawChordText(std::string_view text, const SPageRect& rect, int alignment)
{
    SChordText display;
    if (text_.formatChordText) {
        display = text_.formatChordText(canvas_, text);
    } else {
        const CCanvasTextMetrics metrics(canvas_);
        const platform::FontSpec font = canvas_.Font();
        display = FormatChordText(text, &metrics, &font);
    }
    const unsigned flags = alignment == 2 ? platform::BoxRight
        : alignment == 1                  ? platform::BoxCenter
                                          : platform::BoxLeft;
    canvas_.DrawTextBox(ToCanvasRect(rect), display.text, flags);
    const std::vector<std::size_t> offsets = CharacterOffsets(display.text);
    // underlineIndex counts characters, not bytes, so it is checked against the offsets. A
    // negative index or one past the last character leaves the text without an underline.
    if (display.underline == 0 || display.underlineIndex < 0
        || static_cast<std::size_t>(display.underlineIndex) >= offsets.size())
        return;
    const auto at = static_cast<std::size_t>(display.underlineIndex);
    // The end of the underlined character is the start of the next, or the end of the text for the
    // last one. A three-byte sign at offset 1 thus ends at 4.
    const std::size_t next = at + 1 < offsets.size() ? offsets[at + 1] : display.text.size();
    const std::string_view all(display.text);
    const std::int32_t a = canvas_.MeasureText(all).width;
    const std::int32_t b = canvas_.MeasureText(all.substr(0, offsets[at])).width;
    const std::int32_t c = canvas_.MeasureText(all.substr(offsets[at], next - offsets[at])).width;
    // The start of the text has to be worked out as the box aligned it. In a box from 0 to 1000 a
    // text 400 wide starts at 600, 300 or 0. Centred, with 150 before the character and a
    // character 100 wide, the underline runs from 450 to 550.
    const std::int32_t x0 = alignment == 2 ? rect.right - a
        : alignment == 1                  ? rect.left + (rect.right - rect.left - a) / 2
                                          : rect.left;
    const std::int32_t x1 = x0 + b;
    const std::int32_t x2 = x1 + c;
    const platform::FontMetrics metrics = canvas_.GetFontMetrics();
    // p is the stroke's thickness and m its distance below the baseline, both taken from the font
    // so they grow with it. The second stroke of a double underline lies m + p lower, which leaves
    // a gap of m between the two.
    const std::int32_t p = std::max(metrics.height / 8, 1);
    const std::int32_t m = std::max(metrics.descent / 3, 2);
    const std::int32_t y1 = rect.top + metrics.ascent + m;
    platform::CanvasStateGuard guard(canvas_);
    canvas_.SetPen({platform::PenStyle::Solid, p, canvas_.TextColor()});
    canvas_.DrawLine({x1, y1}, {x2, y1});
    if (display.underline == 2)
        canvas_.DrawLine({x1, y1 + m + p}, {x2, y1 + m + p});
}

void CPagePainter::PaintMeasureGrid(const CVisMeasure& measure)
{
    int from = 0;
    int to = 0;
    // The tint of a selected time range goes down before the staff lines, which would otherwise be
    // covered by it. No rectangle means nothing to tint in this measure.
    if (doc_.GetSelection(&from, &to) == tn_select::Range)
        if (const auto range = TimeRangeRect(measure, from, to, canvas_.IsPrinting()))
            canvas_.FillRect(ToCanvasRect(*range), CLayoutGenerator::BandBrushColor);
    DrawStaffLines(StaffLinesOf(bands_, measure.measureRect));

    const CVisMeasCreator& measures = ScoreLayoutOf(doc_).GetMeasures();
    // What follows concerns the first measure of an area with a measure before it, in a score of
    // more than one part. The bound on the index keeps index - 1 valid for GetMeasure.
    if (!measure.HasFlag(tn_meas::FirstOfArea) || measure.index <= 0 || doc_.GetScore().GetPartCount() <= 1
        || measure.index > measures.GetMeasureCount())
        return;
    const CVisMeasure& previous = measures.GetMeasure(measure.index - 1);
    // Guards the division below; a measure without beats has no last beat to look at.
    if (previous.beats == 0)
        return;
    const std::int32_t beat = previous.length / previous.beats;
    // The last beat of the previous measure begins here. With a length of 1920 in 4 beats, a beat
    // is 480 ticks, and a measure that starts at 7680 looks back to 7200.
    const std::int32_t from2 = measure.startTick - beat;
    // Part 0 is passed over. The band of the others is checked against the range before it is used
    // as an index.
    for (int p = 1; p < doc_.GetScore().GetPartCount(); ++p) {
        const CMIDItrack* part = doc_.GetPart(p);
        if (!part || part->band < 0 || part->band >= bands_.GetBandCount())
            continue;
        const std::int32_t size = bands_.GetBandSize(part->band);
        for (int j = 0; j < part->GetSize(); ++j) {
            const CMIDIevent& note = *part->GetAt(j);
            // Stopping here relies on the part's elements being in order of time; an earlier note
            // behind a later one would be missed.
            if (note.time >= measure.startTick)
                break;
            if (note.type != tn_type::Note || note.time < from2 || !tn_attr::NextBar.Of(note))
                continue;
            // The strip above the measure in which a note moved on to the next bar needs staff
            // lines of its own. It begins three band sizes above the note's tick and ends at the
            // measure's top, where the normal lines take over.
            const SPageRect area{measure.measureRect.left, measure.TickToY(note.time) - 3 * std::abs(size),
                measure.measureRect.right, measure.measureRect.top};
            if (const auto lines = NoteStaffLines(bands_, area, part->band, part->pitchOffset + AsNote(note).Key()))
                DrawStaffLines(*lines);
        }
    }
}

void CPagePainter::PaintLyricProfileMarkers(const std::vector<SLyricMarker>& markers)
{
    if (settings_.activeHandler != tn_handler::System || canvas_.Target() != platform::CanvasTarget::Screen
        || markers.empty())
        return;
    platform::CanvasStateGuard guard(canvas_);
    canvas_.SetPen({platform::PenStyle::Solid, 20, tn_paint::MarkerGreen});
    canvas_.SetTextColor(tn_paint::MarkerGreen);
    platform::FontSpec font;
    font.face = "Arial";
    font.height = 220;
    canvas_.SetFont(font);
    canvas_.SetTextAlign(platform::AlignLeft | platform::AlignBottom);
    // The text is drawn without a background, so it does not blot out the score under it.
    canvas_.SetOpaqueBackground(false);
    std::vector<SPageRect> placed;
    for (const SLyricMarker& marker : markers) {
        const std::int32_t x = (marker.rect.left + marker.rect.right) / 2;
        const std::int32_t b = marker.rect.bottom;
        const platform::TextExtent extent = canvas_.MeasureText(marker.text);
        SPageRect box{x + 90, b - 80 - extent.height, x + 90 + extent.width, b - 80};
        // An occupied place moves the label up by its height and 35 more, until it is free of
        // those already placed. With a height of 220 a step is 255. Earlier markers keep the lower
        // places, so the order of the list matters.
        while (std::any_of(placed.begin(), placed.end(), [&](const SPageRect& p) { return p.Intersects(box); }))
            box = box.Offset(0, -(extent.height + 35));
        // The shaft grows with a raised label. Unmoved, the box ends at b - 80 and the shaft
        // starts at b - 180; after one step of 255 the box ends at b - 335 and the shaft starts at
        // b - 435.
        canvas_.DrawLine({x, std::min(b - 180, box.bottom - 100)}, {x, b});
        const platform::CanvasPoint arrow[] = {{x - 55, b - 80}, {x, b}, {x + 55, b - 80}};
        canvas_.DrawPolyline(arrow);
        // The alignment set above makes this point the bottom left corner of the text, so the text
        // fills the box tested for overlap.
        canvas_.DrawText({box.left, box.bottom}, marker.text);
        placed.push_back(box);
    }
}
