/*
 * Draws one page by walking the sorted draw-object list: a binary search finds the page's run,
 * each object must pass a page test and a clip test, and a table keyed by kind then picks the
 * member function that draws it. Note painters collect voice bits in a shared map during the walk,
 * and the wedges are drawn from it after the last object. Staff and bar lines ask a per-page gap
 * index for the leftmost obstacle, draw up to it and go on behind it. Fonts, pens and gap indexes
 * are built on first use and kept as long as the painter, so changes to the object list or the
 * styles do not reach a painter that has already cached them.
 */
#include "render/page_painter.h"

#include "model/element_types.h"
#include "platform/settings.h"
#include "platform/text_encoding.h"
#include "render/element_words.h"
#include "render/layout_generator.h"
#include "render/note_heads.h"
#include "render/paint_resources.h"
#include "render/score_layout.h"
#include "render/vis_measure.h"

#include <algorithm>
#include <cstdlib>

using platform::CanvasPoint;
using platform::CanvasRect;

// The comparison is exact and case-sensitive. A single space counts as a dashed label, while an
// empty or unknown label falls through to the plain bar kind.
int LineKindOfLabel(std::string_view label)
{
    if (label == "M")
        return tn_linekind::Wide;
    if (label == " " || label == "S" || label == "W")
        return tn_linekind::Dashed;
    // This kind disappears in print, because DrawLineWithGaps returns early for silver lines.
    if (label == "H")
        return tn_linekind::DashedSilver;
    if (label == "B")
        return tn_linekind::DashedBlue;
    if (label == "Q")
        return tn_linekind::DashedShort;
    return tn_linekind::Bar;
}

// Just these three fields are written; the line-gap mode, voice colouring and handler stay as the
// caller set them. Any non-zero number counts as on.
void ReadPaintSettings(const platform::Settings& settings, SPaintSettings& paint)
{
    paint.distinguishableVoices = settings.getInt("Settings", "DistinguishableVoices", 0) != 0;
    paint.stemLRContinue = settings.getInt("Settings", "StemLRContinue", 1) != 0;
    paint.markAlterations = settings.getInt("Settings", "MarkAlterations", 0) != 0;
}

// The document, object list and canvas are held by reference and must outlive the painter. The
// settings are copied, so a later change to the caller's structure has no effect here.
CPagePainter::CPagePainter(CTirvonDoc& doc, const CDrawObjectList& objects, platform::Canvas& canvas,
    const SPaintSettings& settings, SPaintTextServices text)
    : doc_(doc)
    , objects_(objects)
    , canvas_(canvas)
    , settings_(settings)
    , text_(std::move(text))
    , bands_(ScoreLayoutOf(doc).GetBands())
{
}

// The table is built once, on the first call, and shared by all painters. A kind may stand in it
// once only: with two rows of the same kind the search in PaintObject would reach just one of
// them.
const std::vector<CPagePainter::SKindEntry>& CPagePainter::KindTable()
{
    static const std::vector<SKindEntry> table = [] {
        std::vector<SKindEntry> t{
            {tn_type::Text, &CPagePainter::PaintText},
            {tn_type::Lyric, &CPagePainter::PaintLyric},
            {tn_type::Marker, &CPagePainter::PaintMarker},
            {tn_type::TimeSig, &CPagePainter::PaintBeatNumber},
            {tn_kind::TSig, &CPagePainter::PaintBeatNumber},
            {tn_type::KeySig, &CPagePainter::PaintBandSymbolLabel},
            {tn_type::Note, &CPagePainter::PaintNoteHead},
            {tn_type::Controller, &CPagePainter::PaintBandSymbolLabel},
            {tn_type::MeasureBreak, &CPagePainter::PaintMeasureBreak},
            {tn_type::RichText, &CPagePainter::PaintTextBlockObject},
            {tn_type::Symbol, &CPagePainter::PaintSymbol},
            {tn_type::Slur, &CPagePainter::PaintElementHandle},
            {tn_type::Crescendo, &CPagePainter::PaintElementHandle},
            {tn_type::Line, &CPagePainter::PaintElementHandle},
            {tn_type::Ornament, &CPagePainter::PaintElementHandle},
            {tn_type::Beam, &CPagePainter::PaintNothing},
            {tn_type::Beatline, &CPagePainter::PaintBeatLine},
            {tn_kind::HBar, &CPagePainter::PaintBeatLine},
            {tn_kind::Line, &CPagePainter::PaintStemLine},
            {tn_kind::LineDot, &CPagePainter::PaintStemLine},
            {tn_kind::LineStart, &CPagePainter::PaintStemLine},
            {tn_kind::LineStop, &CPagePainter::PaintStemLine},
            {tn_kind::BoxVLine, &CPagePainter::PaintBeamBox},
            {tn_kind::Block, &CPagePainter::PaintLineElementObject},
            {tn_kind::GenEvent, &CPagePainter::PaintElementCode},
            {tn_kind::VisMeas, &CPagePainter::PaintVisibleMeasure},
            {tn_kind::StemHandle, &CPagePainter::PaintStemHandle},
            {tn_kind::StemBend, &CPagePainter::PaintStemBendHandle},
            {tn_kind::Subdivision, &CPagePainter::PaintSubdivision},
            {tn_kind::StemHeight, &CPagePainter::PaintStemHeightHandle},
            {tn_kind::TempoRange, &CPagePainter::PaintTempoRange},
            {tn_kind::Backdrop, &CPagePainter::PaintBackdrop},
            {tn_kind::MarkerText, &CPagePainter::PaintMarkerText},
        };
        // The rows above are not in numeric order, but PaintObject finds its painter by binary
        // search and needs ascending kinds.
        std::sort(t.begin(), t.end(), [](const SKindEntry& a, const SKindEntry& b) { return a.kind < b.kind; });
        return t;
    }();
    return table;
}

// --- the walk ----------------------------------------------------------------

namespace {

// The objects of a page: the list is sorted by page first.
std::pair<CTirvonDrawObject* const*, CTirvonDrawObject* const*> PageRange(const CDrawObjectList& objects, int page)
{
    // The result is a half-open range. With objects on pages 1, 1, 2, 2, 3, page 2 gives positions
    // 2 up to but not including 4; a page without objects gives two equal ends, and the loops over
    // it do nothing.
    auto first = std::lower_bound(objects.begin(), objects.end(), page,
        [](const CTirvonDrawObject* o, int p) { return o->page < p; });
    auto last = std::upper_bound(first, objects.end(), page,
        [](int p, const CTirvonDrawObject* o) { return p < o->page; });
    return {first, last};
}

// This grows a rectangle only if its edges are in order; with swapped edges it would shrink. The
// line and slur cases of VisibilityRect therefore normalise first.
SPageRect Inflate(const SPageRect& r, std::int32_t dx, std::int32_t dy)
{
    return {r.left - dx, r.top - dy, r.right + dx, r.bottom + dy};
}

} // namespace

bool CPagePainter::IsPaintedOnPage(const CTirvonDrawObject& object, int page) const
{
    if (object.page != page)
        return false;
    if (!object.selectOnly)
        return true;
    // Objects marked selectOnly show on the screen while their event is selected, and never in
    // print.
    return !canvas_.IsPrinting() && object.IsEventSelected(doc_);
}

void CPagePainter::PaintDrawObjects(int page)
{
    // Heads left from an earlier page would otherwise get their wedges drawn on this one.
    voiceHeads_.clear();
    const auto [first, last] = PageRange(objects_, page);
    for (auto it = first; it != last; ++it) {
        const CTirvonDrawObject& object = **it;
        if (!IsPaintedOnPage(object, page))
            continue;
        // The test uses the enlarged rectangle, because some painters draw outside the object's
        // own one and would be cut off at the edge of a partial repaint.
        if (!canvas_.IsRectVisible(ToCanvasRect(VisibilityRect(object))))
            continue;
        // Voice links go round PaintObject, so they get neither its highlight nor its starting
        // state and must set their own pen.
        if (object.IsKind(tn_kind::VoiceLink))
            PaintVoiceConnection(object);
        else
            PaintObject(object);
    }
    // Wedges wait until the walk is over, because several notes can add voices to one head, and a
    // head painted later would cover a wedge drawn too early.
    PaintVoiceWedges();
}

SPageRect CPagePainter::VisibilityRect(const CTirvonDrawObject& object) const
{
    SPageRect r = object.rect;
    const std::int32_t kind = object.ResolvedKind();
    const CMIDIevent* e = object.element;
    // The condition matches the one in PaintNoteHead: only the head at the note's start carries an
    // alteration stroke. The stroke runs one band size down and sideways from below the head, so
    // with a size of 100 the rectangle grows by 100 at the sides and 200 above and below.
    if (kind == tn_type::Note && e && object.GetTick() == e->time && e->GetAlteration(settings_.markAlterations) != 0) {
        const std::int32_t s = BandSizeOf(PartOf(object));
        r = Inflate(r, s, 2 * s);
    } else if (kind == tn_kind::VoiceLink || (kind == tn_kind::Block && e && e->type == tn_type::Line)) {
        // A level or upright line has a rectangle without height or width; one unit on each side
        // gives it an area to test.
        r = Inflate(Normalized(r), 1, 1);
    } else if (kind == tn_kind::Block && e && e->type == tn_type::Slur) {
        // The curve can leave its rectangle towards the anchor. With top 1000, bottom 1600 and
        // anchor y 900, a third is 200, so the top moves to 700 and the bottom stays 1600; the
        // final margin makes that 600 to 1700.
        const std::int32_t third = std::abs(object.rect.bottom - object.rect.top) / 3;
        r = Normalized(r);
        r.left = std::min(r.left, object.anchor.x);
        r.right = std::max(r.right, object.anchor.x);
        r.top = std::min(r.top, object.anchor.y - third);
        r.bottom = std::max(r.bottom, object.anchor.y + third);
        r = Inflate(r, 100, 100);
    }
    return r;
}

void CPagePainter::PaintVoiceConnection(const CTirvonDrawObject& object)
{
    if (!connectionPenTried_) {
        // The flag is set before the lookup so that a null pen is remembered too; otherwise each
        // link would resolve the profile again.
        connectionPenTried_ = true;
        CMIDIevent line(tn_type::Line);
        const SProfilePen pen = doc_.GetProfileBrushAndPen(&line).pen;
        // Three quarters of the profile's width, rounded to the nearest unit: a width of 10 gives
        // 32 / 4 = 8.
        if (!pen.null)
            connectionPen_ = platform::PenSpec{platform::PenStyle::Solid, (pen.width * 3 + 2) / 4, pen.color};
    }
    if (!connectionPen_)
        return;
    platform::CanvasStateGuard guard(canvas_);
    // Work on a copy, since the selected variant must not change the cached pen that the next link
    // uses.
    platform::PenSpec pen = *connectionPen_;
    // Doubling a width of 0 would leave it 0, hence the lower limit of 1.
    if (object.subIndex == 1 && !canvas_.IsPrinting())
        pen = {platform::PenStyle::Solid, std::max(pen.width * 2, 1), tn_paint::SelectedConnection};
    canvas_.SetPen(pen);
    canvas_.DrawLine({object.rect.left, object.rect.top}, {object.rect.right, object.rect.bottom});
}

bool CPagePainter::IsSelected(const CMIDIevent* element, int part, int index) const
{
    // A negative index means that the object has no place in a part, so the document is not asked
    // about it.
    return element && index >= 0 && doc_.IsSelected(part, index);
}

void CPagePainter::PaintObject(const CTirvonDrawObject& object)
{
    int part = -1;
    int index = -1;
    const CMIDIevent* element = object.GetEvent(&part, &index);
    const std::int32_t kind = object.ResolvedKind();
    // The highlight is filled before the painter runs and so lies behind the object. Blocks and
    // the stem kinds Line and LineDot get none here.
    if (!canvas_.IsPrinting() && index >= 0 && IsSelected(element, part, index) && kind != tn_kind::Block
        && kind != tn_kind::Line && kind != tn_kind::LineDot)
        canvas_.FillRect(ToCanvasRect(Normalized(object.rect)), tn_paint::Highlight);

    // Every object starts from the same state, so nothing depends on what
    // the object before it left selected.
    platform::CanvasStateGuard guard(canvas_);
    canvas_.SetTextColor(tn_paint::Black);
    canvas_.SetPen({platform::PenStyle::Solid, 0, tn_paint::Black});
    canvas_.SetBrush({true, 0});
    canvas_.SetOpaqueBackground(false);
    // This is only the starting font. Painters that need the band's symbol font or a profile's own
    // font select it themselves, and the guard takes it back afterwards.
    canvas_.SetFont(ProfileFontOf(element));
    canvas_.SetTextAlign(platform::AlignBaseline | platform::AlignCenter);

    const auto& table = KindTable();
    const auto entry = std::lower_bound(table.begin(), table.end(), kind,
        [](const SKindEntry& e, std::int32_t k) { return e.kind < k; });
    // When the kind is not in the table, lower_bound gives the next higher one or the end, so both
    // must be checked. Such an object shows just its label at its anchor.
    if (entry != table.end() && entry->kind == kind)
        (this->*(entry->paint))(object);
    else
        PaintLabel(object);
}

void CPagePainter::PaintVoiceWedges()
{
    // Bit 0 stands for voice 1 and bit 7 for voice 8: a head with voices 1 and 3 holds binary 101
    // and gets two wedges.
    for (const auto& [key, head] : voiceHeads_)
        for (int bit = 0; bit < 8; ++bit)
            if (head.voices & (1u << bit))
                DrawVoiceWedge(canvas_, head.rect, bit + 1, head.filled, head.lineWidth, settings_.stemLRContinue);
}

// --- resources ---------------------------------------------------------------

const CMIDItrack* CPagePainter::PartOf(const CTirvonDrawObject& object) const
{
    return doc_.GetPart(object.part);
}

int CPagePainter::BandOf(const CMIDItrack* part) const
{
    return part && part->band >= 0 ? part->band : 0;
}

std::int32_t CPagePainter::BandSizeOf(const CMIDItrack* part) const
{
    // The magnitude is taken because strokes, margins and font heights are built on this size and
    // would turn round with a negative one.
    return std::abs(bands_.GetBandSize(BandOf(part)));
}

void CPagePainter::SelectFont(const SLogFont& font)
{
    canvas_.SetFont(FontSpecOf(font));
}

void CPagePainter::SelectBandSymbolFont(const CMIDItrack* part)
{
    // A part without a band gets the general symbol font here, although BandOf would send it to
    // band 0 for positions and sizes.
    if (part && part->band >= 0)
        SelectFont(bands_.GetBand(part->band).font);
    else
        SelectFont(bands_.GetSymbolFont());
}

platform::PenSpec CPagePainter::LinePen(CTirvonDoc::LinePen pen) const
{
    const auto found = linePens_.find(pen);
    if (found != linePens_.end())
        return found->second;
    return linePens_.emplace(pen, PenSpecOf(doc_.GetLinePen(pen))).first->second;
}

platform::FontSpec CPagePainter::ProfileFontOf(const CMIDIevent* element)
{
    // Elements with the same profile name and type share one font, so nothing else about an
    // element may influence it. A null element uses the empty name with type 0.
    std::pair<std::string, std::uint16_t> key{element ? element->profile : std::string(),
        element ? element->type : std::uint16_t{0}};
    const auto found = profileFonts_.find(key);
    if (found != profileFonts_.end())
        return found->second;
    return profileFonts_.emplace(std::move(key), FontSpecOf(doc_.GetProfileFont(element))).first->second;
}

void CPagePainter::SelectLinePen(CTirvonDoc::LinePen pen)
{
    canvas_.SetPen(LinePen(pen));
}

void CPagePainter::WriteLabel(SPagePoint at, std::string_view label)
{
    if (label.empty())
        return;
    // The font must be selected before the call, since the current face decides between glyph
    // outlines and text. Labels are stored in Windows-1252 and the canvas takes UTF-8.
    const std::string text = platform::cp1252ToUtf8(label);
    if (IsSymbolFace(canvas_.Font()))
        canvas_.DrawGlyphs({at.x, at.y}, text);
    else
        canvas_.DrawText({at.x, at.y}, text);
}

void CPagePainter::DrawStaffLines(const StaffLines& lines)
{
    platform::CanvasStateGuard guard(canvas_);
    for (const SStaffLine& line : lines) {
        // The pen is chosen per line because one list can mix both staff pens; the guard gives the
        // caller's pen back at the end.
        SelectLinePen(line.pen == StaffPen::CD ? CTirvonDoc::LinePen::StaffCD : CTirvonDoc::LinePen::StaffFGA);
        canvas_.DrawLine({line.line.from.x, line.line.from.y}, {line.line.to.x, line.line.to.y});
    }
}

// --- lines with gaps -------------------------------------------------------

void CPagePainter::DrawStyledLine(int kind, std::int32_t x1, std::int32_t x2, std::int32_t y)
{
    for (const SLineSegment& s : StyledLine(kind, x1, y, x2, y))
        canvas_.DrawLine({s.from.x, s.from.y}, {s.to.x, s.to.y});
}

// The line is walked from left to right, one gap at a time. From 0 to 1000 with a symbol at 300 to
// 400, FindLineGap returns 200 to 500, so the pieces 0 to 200 and 500 to 1000 are drawn.
void CPagePainter::DrawLineWithGaps(const CVisMeasure* measure, std::int32_t y, int kind, std::int32_t x1,
    std::int32_t x2)
{
    if (canvas_.IsPrinting()) {
        // The kind is settled for print before the pen is chosen, so blue lines come out with the
        // plain bar pen and silver ones not at all.
        if (kind == tn_linekind::BarSilver || kind == tn_linekind::DashedSilver)
            return;
        if (kind == tn_linekind::BarBlue)
            kind = tn_linekind::Bar;
        else if (kind == tn_linekind::DashedBlue)
            kind = tn_linekind::Dashed;
    }
    CTirvonDoc::LinePen pen = CTirvonDoc::LinePen::Bar;
    if (kind == tn_linekind::BarBlue || kind == tn_linekind::DashedBlue)
        pen = CTirvonDoc::LinePen::BarBlue;
    else if (kind == tn_linekind::BarSilver || kind == tn_linekind::DashedSilver)
        pen = CTirvonDoc::LinePen::BarSilver;
    else if (kind == tn_linekind::SymbolWide)
        pen = CTirvonDoc::LinePen::SymbolWide;
    else if (kind == tn_linekind::Wide)
        pen = CTirvonDoc::LinePen::BarWide;
    platform::CanvasStateGuard guard(canvas_);
    SelectLinePen(pen);
    std::int32_t from = std::min(x1, x2);
    const std::int32_t to = std::max(x1, x2);
    const int page = measure ? measure->page : 0;
    while (from <= to) {
        const std::optional<SPageRect> gap = FindLineGap(page, from, to, y);
        if (!gap)
            break;
        // When an object already covers the start, the gap begins at or before `from`, the
        // difference is not positive and nothing is drawn in front of it.
        if (gap->left - from > 50)
            DrawStyledLine(kind, from, gap->left, y);
        // A gap always lies beyond `from` (it intersects the probe and is
        // normalised), but never let a degenerate one stall the walk.
        from = std::max(gap->right, from + 1);
    }
    // If the last gap reached past the end, `from` is now beyond `to` and no tail is left.
    if (from <= to && to - from > 50)
        DrawStyledLine(kind, from, to, y);
}

namespace {

// Which objects interrupt staff and bar lines: symbols and stem lines always,
// note heads by the line-gap mode, these kinds never, any other kind only in
// mode 1.
std::optional<std::uint8_t> GapRuleOfKind(std::int32_t kind)
{
    // The numbers returned are cast to EGapRule in GapIndexOf, so 0, 1 and 2 must keep matching
    // Always, NoteHead and OnlyInMode1 in that order.
    switch (kind) {
    case tn_type::Marker:
    case tn_type::TimeSig:
    case tn_type::MeasureBreak:
    case tn_type::Slur:
    case tn_type::Beatline:
    case tn_kind::BoxVLine:
    case tn_kind::Block:
    case tn_kind::VisMeas:
    case tn_kind::HBar:
    case tn_kind::Subdivision:
    case tn_kind::VoiceLink:
    case tn_kind::Backdrop:
    case tn_kind::MarkerText: return std::nullopt;
    case tn_type::Symbol:
    case tn_kind::Line:
    case tn_kind::LineDot:
    case tn_kind::LineStart:
    case tn_kind::LineStop: return 0;
    case tn_type::Note: return 1;
    default: return 2;
    }
}

std::int32_t GapBandOf(std::int32_t y, std::int32_t height)
{
    // Rounds down below zero as well: with a height of 512, -1 and -512 give band -1 and -513
    // gives -2. Plain division would put -1 and 1 in the same band.
    return y >= 0 ? y / height : -((-y + height - 1) / height);
}

} // namespace

// The list is sorted by layer before position, so the index holds every
// object of the page, not only those up to the first one below a line.
const CPagePainter::SGapIndex& CPagePainter::GapIndexOf(int page) const
{
    const auto found = gapIndexes_.find(page);
    if (found != gapIndexes_.end())
        return found->second;
    SGapIndex& index = gapIndexes_[page];
    const auto [first, last] = PageRange(objects_, page);
    for (auto it = first; it != last; ++it) {
        const CTirvonDrawObject& o = **it;
        const auto rule = GapRuleOfKind(o.ResolvedKind());
        // Objects without height are left out, as they cover nothing a level line could run into.
        if (!rule || o.rect.top == o.rect.bottom)
            continue;
        const SPageRect r = Normalized(o.rect);
        const auto at = static_cast<std::uint32_t>(index.candidates.size());
        index.candidates.push_back({r, &o, static_cast<EGapRule>(*rule)});
        // An object is entered in each band it touches: from 500 to 1100 it goes into bands 0, 1
        // and 2. A line then needs to look only at the bands around its own height.
        for (std::int32_t band = GapBandOf(r.top, GapBandHeight); band <= GapBandOf(r.bottom, GapBandHeight); ++band)
            index.bands[band].push_back(at);
    }
    return index;
}

bool CPagePainter::Interrupts(const SGapCandidate& candidate, std::int32_t y) const
{
    switch (candidate.rule) {
    case EGapRule::Always: return true;
    case EGapRule::OnlyInMode1: return settings_.lineGapMode == 1;
    case EGapRule::NoteHead: break;
    }
    const CTirvonDrawObject& o = *candidate.object;
    const CMIDIevent* e = o.element;
    const bool atStart = e && o.GetTick() == e->time;
    // Mode 1 breaks lines at all heads, mode 2 at heads on the note's start. Mode 3 adds later
    // heads whose middle lies within 50 units of the line, except one at the note's end: a head
    // from 1000 to 1200 breaks a line at 1140 but not one at 1160. Other modes let lines run
    // through.
    switch (settings_.lineGapMode) {
    case 1: return true;
    case 2: return atStart;
    case 3:
        return atStart
            || (e && o.GetTick() != e->time + e->duration && std::abs(y - (o.rect.top + o.rect.bottom) / 2) <= 50);
    default: return false;
    }
}

std::optional<SPageRect> CPagePainter::FindLineGap(int page, std::int32_t x1, std::int32_t x2, std::int32_t y) const
{
    // The probe reaches 10 units above and below the line, so it can straddle two bands; an object
    // found in both is simply compared twice.
    const SPageRect probe{x1, y - 10, x2, y + 10};
    const SGapIndex& index = GapIndexOf(page);
    const SGapCandidate* best = nullptr;
    for (std::int32_t band = GapBandOf(probe.top, GapBandHeight); band <= GapBandOf(probe.bottom, GapBandHeight);
         ++band) {
        const auto found = index.bands.find(band);
        if (found == index.bands.end())
            continue;
        for (const std::uint32_t at : found->second) {
            const SGapCandidate& c = index.candidates[at];
            if (!c.rect.Intersects(probe) || (best && c.rect.left >= best->rect.left) || !Interrupts(c, y))
                continue;
            best = &c;
        }
    }
    if (!best)
        return std::nullopt;
    if (best->rule == EGapRule::NoteHead)
        return best->rect;
    // The margin is added after the search, so an object that starts 50 units beyond the line's
    // end does not shorten it.
    return SPageRect{best->rect.left - 100, best->rect.top, best->rect.right + 100, best->rect.bottom};
}

int CPagePainter::GetLineWidthPixels(const CTirvonDrawObject& object) const
{
    // A band size of 100 at 0.0378 pixels per unit gives 7.56, cut to 7. In a small zoom the
    // result could reach 0, which the limit below prevents.
    const double pixels = 2.0 * BandSizeOf(PartOf(object)) * canvas_.PixelsPerUnitX();
    return std::max(1, static_cast<int>(std::abs(pixels)));
}
