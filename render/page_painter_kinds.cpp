// The painters of the draw-object kinds that the page painter draws itself.
#include "render/page_painter.h"

#include "model/attribute_keys.h"
#include "model/element_types.h"
#include "model/element_views.h"
#include "platform/text_encoding.h"
#include "render/element_words.h"
#include "render/layout_generator.h"
#include "render/note_heads.h"
#include "render/paint_resources.h"
#include "render/vis_measure.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// The height of an octave sign, in slot widths of its band.
constexpr std::int32_t kOctaveSignSlots = 3;

// A null label becomes an empty view, so callers can compare and convert it without a test. The
// view does not own the characters and must not outlive the object's label.
std::string_view LabelOf(const CTirvonDrawObject& object)
{
    return object.label ? std::string_view(object.label) : std::string_view();
}

// A time signature's beat number that only marks a hidden grouping (its
// data4 set) is silver on the screen and left out of print.
bool IsHiddenBeatNumber(const CMIDIevent* e)
{
    // Holds is asked first, because a short element may lack the word that Invisible reads.
    return e && AsTimeSig(*e).Holds(ConstTimeSigView::InvisibleWord) && AsTimeSig(*e).Invisible() != 0;
}

// A text's horizontal alignment: 1 right, 2 centred, otherwise left.
std::int32_t TextAlignmentOf(const CMIDIevent& e)
{
    return e.ndata > 0 ? tn_words::TextAlignment(e) : 0;
}

} // namespace

void CPagePainter::PaintLabel(const CTirvonDrawObject& object)
{
    // Font, colour and the centred baseline alignment are those PaintObject has just set.
    WriteLabel(object.anchor, LabelOf(object));
}

void CPagePainter::PaintText(const CTirvonDrawObject& object)
{
    CMIDIevent* e = object.element;
    // Without the callback the stored label is shown, placeholders and all.
    const std::string text = text_.expandPlaceholders ? text_.expandPlaceholders(object, object.page)
                                                      : std::string(LabelOf(object));
    CED_Profile* profile = nullptr;
    doc_.ResolveProfile(e, 0, CED_Profile::AspectFont, &profile);
    // If no profile was found, the font and the black colour from PaintObject stay in force.
    if (profile) {
        SelectFont(profile->GetFont());
        canvas_.SetTextColor(profile->fontColor);
    }
    DrawElementBox(object, e);
    canvas_.SetTextAlign(platform::AlignLeft | platform::AlignTop);
    const std::int32_t align = e ? TextAlignmentOf(*e) : 0;
    if (e && e->profile == "CHORD") {
        // DrawChordText gets 1 and 2 swapped against the stored alignment: a stored 1 (right) is
        // passed as 2 and a stored 2 (centred) as 1.
        DrawChordText(text, object.rect, align == 1 ? 2 : align == 2 ? 1 : 0);
        return;
    }
    const unsigned flags = align == 1 ? platform::BoxRight : align == 2 ? platform::BoxCenter : platform::BoxLeft;
    canvas_.DrawTextBox(ToCanvasRect(object.rect), platform::cp1252ToUtf8(text), flags);
}

void CPagePainter::PaintLyric(const CTirvonDrawObject& object)
{
    std::string text(LabelOf(object));
    // A trailing space marks the end of a word and is dropped; any other syllable gets a hyphen to
    // show that the word goes on. "ria " becomes "ria" and "glo" becomes "glo-". The empty test
    // must come first, since back() is undefined on an empty string.
    if (!text.empty() && text.back() == ' ')
        text.pop_back();
    else
        text += '-';
    DrawElementBox(object, object.element);
    canvas_.DrawTextBox(ToCanvasRect(object.rect), platform::cp1252ToUtf8(text), platform::BoxLeft);
}

void CPagePainter::PaintBeatNumber(const CTirvonDrawObject& object)
{
    const bool hidden = IsHiddenBeatNumber(object.element);
    if (hidden && canvas_.IsPrinting())
        return;
    canvas_.SetTextColor(hidden ? tn_paint::Silver : tn_paint::Black);
    canvas_.SetTextAlign(platform::AlignLeft | platform::AlignTop);
    const std::string text = platform::cp1252ToUtf8(LabelOf(object));
    canvas_.DrawText({object.rect.left, object.rect.top}, text);
    // Both time signature kinds share this painter, but only tn_type::TimeSig draws a line after
    // its number, and a hidden number has none.
    if (hidden || !object.IsKind(tn_type::TimeSig))
        return;
    // The width depends on the font selected now, so it is measured after the number is drawn.
    // With a rectangle from 0 to 5000 and a number 300 wide, the line runs from 450 to 4750.
    const std::int32_t width = canvas_.MeasureText(text).width;
    DrawLineWithGaps(object.measure, (object.rect.top + object.rect.bottom) / 2, tn_linekind::Bar,
        object.rect.left + width + 150, object.rect.right - 250);
}

void CPagePainter::PaintBandSymbolLabel(const CTirvonDrawObject& object)
{
    // The band's symbol font replaces the profile font that PaintObject selected; without it
    // WriteLabel would choose its output by the wrong face.
    SelectBandSymbolFont(PartOf(object));
    WriteLabel(object.anchor, LabelOf(object));
}

platform::ColorRef CPagePainter::NoteColor(const CMIDIevent* e, const CMIDItrack* part) const
{
    platform::ColorRef color = tn_paint::Black;
    const int voice = e ? tn_words::NoteVoice(*e) : 0;
    if (settings_.colorizeVoices == 1 && voice > 0) {
        char name[24];
        // Voices 1 to 4 look up VOICE5 to VOICE8, and higher voices keep their own number: voice 2
        // reads VOICE6, as voice 6 does. The buffer has room for any int.
        std::snprintf(name, sizeof name, "VOICE%d", voice <= 4 ? voice + 4 : voice);
        // The lookup goes by the element's profile name, so a temporary note carrying that name
        // stands in for a real one.
        CMIDIevent probe(tn_type::Note);
        probe.profile = name;
        CED_Profile* profile = nullptr;
        int index = -1;
        doc_.ResolveProfile(&probe, 0, CED_Profile::AspectFont, &profile, &index);
        const CMIDItrack* global = doc_.GetPart(0);
        // An index past part 0 means no profile of that name: the root style.
        if (profile && global && index >= 0 && index < global->GetSize())
            color = profile->fontColor;
    }
    // This comes last so that the grey of an inactive part wins over a voice colour. It applies on
    // the screen only, while the note handler is active.
    if (!canvas_.IsPrinting() && settings_.activeHandler == tn_handler::Note && part && !part->active)
        color = tn_paint::InactivePart;
    return color;
}

void CPagePainter::DrawAlterationStroke(SPagePoint anchor, const SPageRect& head, std::int32_t lineWidth,
    int alteration, std::int32_t size)
{
    const platform::PenSpec stem = LinePen(CTirvonDoc::LinePen::Stem);
    // A head without a line width of its own borrows the stem pen's, at least 1.
    const std::int32_t w = lineWidth > 0 ? lineWidth : std::max(std::abs(stem.width), 1);
    platform::CanvasStateGuard guard(canvas_);
    canvas_.SetPen(stem);
    const std::int32_t y = head.bottom + w / 2;
    // The sign of the alteration gives the direction. From x 1000 with a size of 100, an
    // alteration of 1 slopes down to 900 on the left, and -1 slopes down to 1100 on the right.
    canvas_.DrawLine({anchor.x, y}, {anchor.x - alteration * size, y + size});
}

void CPagePainter::PaintNoteHead(const CTirvonDrawObject& object)
{
    const CMIDIevent* e = object.element;
    const CMIDItrack* part = PartOf(object);
    const int band = BandOf(part);
    const std::int32_t size = BandSizeOf(part);
    const std::string_view label = LabelOf(object);
    // Labels without a drawn head shape give no geometry. They are written as glyphs further down,
    // which is why the symbol font is selected here in that case only.
    const auto head = GetNoteHeadGeometry(label, object.anchor, size, doc_.GetSymbolPercent());
    if (!head)
        SelectBandSymbolFont(part);
    canvas_.SetTextColor(NoteColor(e, part));

    const CVisMeasure* measure = object.measure;
    std::int32_t bandKind = -1;
    std::int32_t bandLow = 0;
    if (e && part && part->band >= 0)
        bands_.GetBandInfo(part->band, nullptr, &bandLow, nullptr, nullptr, nullptr, &bandKind);
    // The number of data words is checked before the shape is read; -1 stands for a note too short
    // to have one.
    const std::int32_t shape = e && e->ndata > 3 ? AsNote(*e).Shape() : -1;
    if (e && measure && e->ndata > 5 && AsNote(*e).IsAccordionRow() && bandKind == tn_band::Accordion) {
        const std::int32_t k = part->pitchOffset + AsNote(*e).AccordionKey() - bandLow;
        // Only the places just before the band's lowest key and at offset 10 get an extra upright
        // stroke. It stands 3 sizes left or 21 sizes right of the band's left edge: with a size of
        // 100, at -300 or 2100.
        if (k == -1 || k == 10) {
            const std::int32_t x = bands_.GetBandLeft(band) + measure->measureRect.left + (k == -1 ? -3 : 21) * size;
            const std::int32_t y = measure->TickToY(object.GetTick());
            // Three quarters of the head's height go up and as much down, so the stroke is one and
            // a half heads long.
            const std::int32_t h = (object.rect.bottom - object.rect.top) * 3 / 4;
            platform::CanvasStateGuard guard(canvas_);
            SelectLinePen(CTirvonDoc::LinePen::StaffCD);
            canvas_.DrawLine({x, y - h}, {x, y + h});
        }
    }

    // A held note is drawn as a line across its band instead of a head, unless its label is "." or
    // "v", which are painted as usual.
    if (!e || e->ndata < 4 || shape != WordOf(NoteShape::Held) || label == "." || label == "v") {
        if (head) {
            const platform::PenSpec stem = LinePen(CTirvonDoc::LinePen::Stem);
            DrawNoteHead(canvas_, head->rect, head->filled, &stem, head->lineWidth);
            if (settings_.distinguishableVoices) {
                const SPagePoint c = CentreOf(head->rect);
                // Heads of one band with the same centre share an entry, so notes of several
                // voices on one spot are gathered there.
                SVoiceHead& entry = voiceHeads_[{band, c.x, c.y}];
                // The voices gathered so far are saved because the next line overwrites the whole
                // entry with the newest head's geometry. If voice 1 was there and voice 3 arrives,
                // the bits end as binary 101.
                const std::uint8_t voices = entry.voices;
                entry = {head->rect, head->filled, head->lineWidth, voices};
                const int voice = e ? tn_words::NoteVoice(*e) : 0;
                // The range keeps the shift within the eight bits of the field; a note with voice
                // 0 adds no wedge.
                if (voice >= 1 && voice <= 8)
                    entry.voices |= static_cast<std::uint8_t>(1u << (voice - 1));
            }
            const int alteration = e && object.GetTick() == e->time ? e->GetAlteration(settings_.markAlterations) : 0;
            if (alteration != 0)
                DrawAlterationStroke(object.anchor, head->rect, head->lineWidth, alteration, size);
        } else {
            WriteLabel(object.anchor, label);
        }
    } else if (measure) {
        platform::CanvasStateGuard guard(canvas_);
        SelectLinePen(CTirvonDoc::LinePen::BarBlue);
        const std::int32_t x0 = measure->measureRect.left;
        const std::int32_t y = object.anchor.y;
        // Band edges count from the measure's left side, so it must be added to both ends. Without
        // a measure nothing is drawn for a held note.
        canvas_.DrawLine({bands_.GetBandLeft(band) + x0, y}, {bands_.GetBandRight(band) + x0, y});
    }

    // Voice or inactive colours end here; the octave sign below is written in black.
    canvas_.SetTextColor(tn_paint::Black);
    if (e && part && measure) {
        const std::int32_t key = part->pitchOffset + AsNote(*e).Key();
        DrawStaffLines(LedgerLines(bands_, *measure, band, key, object.GetTick()));
        // Ledger lines are drawn for each object of the note, the octave sign only at its start
        // tick. Where the head was a glyph without geometry, the object's own rectangle places the
        // sign.
        if (object.GetTick() == e->time)
            DrawOctaveSign(head ? head->rect : object.rect, bands_.GetOctavesMoved(key, band), size);
    }
}

// The octave sign of a note drawn away from its key, small and italic:
// under its head when the note sounds lower than drawn and over it when it
// sounds higher, as the sign stands in print, and towards the inside of the
// column, where the note was moved to.
void CPagePainter::DrawOctaveSign(const SPageRect& head, int octavesMoved, std::int32_t size)
{
    if (octavesMoved == 0)
        return;
    platform::CanvasStateGuard guard(canvas_);
    SLogFont font;
    // A negative height asks for the height of the characters themselves, without the extra
    // leading. A size of 100 gives -300.
    font.height = -kOctaveSignSlots * size;
    font.weight = 400;
    font.italic = 1;
    font.faceName = "Times New Roman";
    SelectFont(font);
    if (octavesMoved > 0) {
        canvas_.SetTextAlign(platform::AlignLeft | platform::AlignTop);
        WriteLabel({head.left, head.bottom}, OctaveSign(octavesMoved));
    } else {
        canvas_.SetTextAlign(platform::AlignRight | platform::AlignBottom);
        WriteLabel({head.right, head.top}, OctaveSign(octavesMoved));
    }
}

void CPagePainter::PaintMeasureBreak(const CTirvonDrawObject& object)
{
    if (canvas_.IsPrinting())
        return;
    SelectFont(bands_.GetSymbolFont());
    canvas_.SetTextColor(tn_paint::Silver);
    // The label hangs from the top middle of the rectangle, so the baseline alignment set by
    // PaintObject has to be replaced.
    canvas_.SetTextAlign(platform::AlignCenter | platform::AlignTop);
    WriteLabel({(object.rect.left + object.rect.right) / 2, object.rect.top}, LabelOf(object));
}

void CPagePainter::PaintSymbol(const CTirvonDrawObject& object)
{
    CMIDIevent* e = object.element;
    const bool graceRelative = e && tn_attr::GraceRelative.Of(*e) != 0;
    // On the screen, blue marks symbols whose GraceRelative attribute is zero or that have no
    // element; the rest, and everything in print, is black.
    canvas_.SetTextColor(canvas_.IsPrinting() || graceRelative ? tn_paint::Black : tn_paint::SymbolBlue);
    DrawElementBox(object, e);
    const int alteration = e && e->text == "key-sharp" ? 1 : e && e->text == "key-flat" ? -1 : 0;
    const CMIDItrack* part = PartOf(object);
    const std::int32_t size = BandSizeOf(part);
    const auto head = GetNoteHeadGeometry(LabelOf(object), object.anchor, size, doc_.GetSymbolPercent());
    // A drawn head needs both a suitable element and a label with head geometry. A symbol that
    // merely has such a label is still written with the symbol font, as is an altered key whose
    // label has no geometry.
    if ((alteration != 0 || IsNoteSymbol(e)) && head) {
        const platform::PenSpec stem = LinePen(CTirvonDoc::LinePen::Stem);
        DrawNoteHead(canvas_, head->rect, head->filled, &stem, head->lineWidth);
        if (alteration != 0)
            DrawAlterationStroke(object.anchor, head->rect, head->lineWidth, alteration, size);
    } else {
        SelectBandSymbolFont(part);
        WriteLabel(object.anchor, LabelOf(object));
    }
    canvas_.SetTextColor(tn_paint::Black);
}

void CPagePainter::PaintElementHandle(const CTirvonDrawObject& object)
{
    // Only the handle's area is filled here, over its whole rectangle; in print the object leaves
    // no trace.
    if (!canvas_.IsPrinting())
        canvas_.FillRect(ToCanvasRect(object.rect), tn_paint::Highlight);
}

void CPagePainter::PaintBeatLine(const CTirvonDrawObject& object)
{
    // The rectangle only gives the ends and the height: from top 1000 to bottom 1040 the line runs
    // at 1020. The label selects the style, and DrawLineWithGaps picks the pen and leaves the
    // gaps.
    DrawLineWithGaps(object.measure, (object.rect.top + object.rect.bottom) / 2, LineKindOfLabel(LabelOf(object)),
        object.rect.left, object.rect.right);
}

void CPagePainter::PaintElementCode(const CTirvonDrawObject& object)
{
    const CMIDIevent* e = object.element;
    if (canvas_.IsPrinting() || !e)
        return;
    std::string code = "B";
    if (e->type != tn_type::Beam) {
        code = e->GetTypeName();
        const auto colon = code.find(':');
        // The part after the colon is used, so a name of the form "A:Line" would show "Li". A name
        // that starts with a colon is kept whole.
        if (colon != std::string::npos && colon > 0)
            code = code.substr(colon + 1);
    }
    canvas_.SetOpaqueBackground(true, tn_paint::Silver);
    canvas_.SetTextColor(tn_paint::White);
    canvas_.SetTextAlign(platform::AlignCenter | platform::AlignTop);
    // The code is cut to two characters before the conversion, while each is still one byte;
    // cutting UTF-8 could split a character.
    canvas_.DrawText({(object.rect.left + object.rect.right) / 2, object.rect.top},
        platform::cp1252ToUtf8(code.substr(0, 2)));
}

void CPagePainter::PaintVisibleMeasure(const CTirvonDrawObject& object)
{
    // An object without a measure draws nothing.
    if (object.measure)
        PaintMeasureGrid(*object.measure);
}

void CPagePainter::PaintStemHandle(const CTirvonDrawObject& object)
{
    // Only the fill is chosen here; the outline keeps the black pen from PaintObject.
    canvas_.SetBrush({false, tn_paint::Highlight});
    canvas_.DrawRectangle(ToCanvasRect(object.rect));
}

void CPagePainter::PaintStemBendHandle(const CTirvonDrawObject& object)
{
    const SPageRect& r = object.rect;
    // A middle bend shows as a filled ellipse; other bends, and objects without an element, get
    // the level double arrow below.
    if (object.element && object.element->IsStemBendMiddle()) {
        canvas_.SetBrush({false, tn_paint::Highlight});
        canvas_.DrawEllipse(ToCanvasRect(r));
        return;
    }
    canvas_.SetPen({platform::PenStyle::Solid, 20, tn_paint::HandleBlue});
    const std::int32_t m = (r.top + r.bottom) / 2;
    canvas_.DrawLine({r.left, m}, {r.right, m});
    // Each arrowhead starts at the tip and runs 35 units inwards to the rectangle's top and bottom
    // edges, so the rectangle's height sets how wide the head opens.
    canvas_.DrawLine({r.left, m}, {r.left + 35, r.top});
    canvas_.DrawLine({r.left, m}, {r.left + 35, r.bottom});
    canvas_.DrawLine({r.right, m}, {r.right - 35, r.top});
    canvas_.DrawLine({r.right, m}, {r.right - 35, r.bottom});
}

void CPagePainter::PaintSubdivision(const CTirvonDrawObject& object)
{
    SelectLinePen(CTirvonDoc::LinePen::Stem);
    // The dashes run at half height across the full width, without gaps for objects, since
    // DrawLineWithGaps is not involved.
    const std::int32_t m = (object.rect.top + object.rect.bottom) / 2;
    for (const SLineSegment& s : DashedLine(object.rect.left, m, object.rect.right, m, 75))
        canvas_.DrawLine({s.from.x, s.from.y}, {s.to.x, s.to.y});
}

void CPagePainter::PaintStemHeightHandle(const CTirvonDrawObject& object)
{
    const SPageRect& r = object.rect;
    canvas_.SetPen({platform::PenStyle::Solid, 20, tn_paint::HandleBlue});
    // The upright counterpart of the bend arrow: the shaft stands in the middle, and the heads
    // open over the full width within 35 units of each end.
    const std::int32_t c = (r.left + r.right) / 2;
    canvas_.DrawLine({c, r.top}, {c, r.bottom});
    canvas_.DrawLine({c, r.top}, {r.left, r.top + 35});
    canvas_.DrawLine({c, r.top}, {r.right, r.top + 35});
    canvas_.DrawLine({c, r.bottom}, {r.left, r.bottom - 35});
    canvas_.DrawLine({c, r.bottom}, {r.right, r.bottom - 35});
}

void CPagePainter::PaintTempoRange(const CTirvonDrawObject& object)
{
    const SPageRect& r = object.rect;
    SelectLinePen(CTirvonDoc::LinePen::Bar);
    // Only the top and bottom edges are drawn; the sides stay open.
    canvas_.DrawLine({r.left, r.top}, {r.right, r.top});
    canvas_.DrawLine({r.left, r.bottom}, {r.right, r.bottom});
    canvas_.SetTextAlign(platform::AlignLeft | platform::AlignTop);
    // Without an element the two lines remain and the text is left out.
    if (object.element)
        canvas_.DrawTextBox(ToCanvasRect(r), platform::cp1252ToUtf8(object.element->text),
            platform::BoxCenter | platform::BoxVCenter | platform::BoxSingleLine);
}

void CPagePainter::PaintBackdrop(const CTirvonDrawObject& object)
{
    SelectLinePen(CTirvonDoc::LinePen::Stem);
    // The brush is the one PaintObject starts with, set again so that this painter does not depend
    // on it.
    canvas_.SetBrush({true, 0});
    canvas_.DrawRectangle(ToCanvasRect(object.rect));
}
