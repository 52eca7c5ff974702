// The second pass's dispatcher with the small builders that live in it, the
// placement of the title block at the start of a build and the copying of
// page-positioned objects onto every page they repeat on.
#include "render/core_view.h"

#include "document/tirvon_doc.h"
#include "platform/text_encoding.h"
#include "platform/text_metrics.h"
#include "render/element_words.h"
#include "render/score_layout.h"

#include <algorithm>

using namespace tn_words;

void CTirvonCoreView::BuildEvent(CMIDIevent& e, int part, int index)
{
    switch (e.type) {
    case tn_type::Text:
        BuildText(part, e, index);
        break;
    case tn_type::Lyric:
        BuildLyric(part, e, index);
        break;
    case tn_type::Marker:
        BuildMarker(part, e, index);
        break;
    case tn_type::MidiChannel:
    case tn_type::MidiPort:
    case tn_type::Tempo:
    case tn_type::MeasureSetup:
    case tn_type::BeatlineCfg:
        BuildCodeLabel(part, e, index);
        break;
    case tn_type::TimeSig:
        BuildTimeSignature(part, e, index);
        break;
    case tn_type::Controller:
        BuildPedalMark(part, e, index);
        break;
    case tn_type::MeasureBreak:
        BuildMeasureBreakMark(part, e, index);
        break;
    case tn_type::RichText:
        BuildPlacedBox(part, e, index, {BlockWidth(e), BlockHeight(e)}, "(txtblock)", tn_layer::Front);
        break;
    case tn_type::Symbol:
        BuildSymbol(part, e, index);
        break;
    case tn_type::Slur:
        BuildSlur(part, e, index);
        break;
    case tn_type::Crescendo:
    case tn_type::Ornament:
        BuildCrescendoOrOrnament(part, e, index);
        break;
    case tn_type::Line:
        BuildLine(part, e, index);
        break;
    case tn_type::Beam:
        if (!BeamWithoutCode(e))
            BuildCodeLabel(part, e, index);
        break;
    case tn_type::Beatline:
        if (BeatLineWidth(e) != 0 && MeasureAt(e.time, false) != nullptr)
            BuildPlacedBox(part, e, index, {BeatLineWidth(e), 50}, "B", tn_layer::Normal);
        break;
    default:
        break;
    }
}

void CTirvonCoreView::BuildPlacedBox(
    int part, CMIDIevent& e, int index, SPagePoint size, const char* label, std::int16_t layer)
{
    STextPlacement placed;
    if (PlaceTextObject(part, e, 0, 0, e.time, e.bot != 0, size, placed) != 0)
        return;
    CTirvonDrawObject& o = drawObjects_.Acquire(part, index, &e, -1, placed.measure);
    o.SetShape(static_cast<std::int16_t>(placed.page), placed.rect, label);
    o.layer = layer;
}

void CTirvonCoreView::BuildPedalMark(int part, CMIDIevent& e, int index)
{
    if (ControllerNumber(e) != 64)
        return;
    const char* label = ControllerValue(e) == 0 ? "*" : (ControllerValue(e) == 127 ? "P" : nullptr);
    if (label == nullptr)
        return;
    const platform::TextExtent extent = metrics_.Measure(FontOf(Bands().GetSymbolFont()), label);
    BuildPlacedBox(part, e, index, {extent.width, extent.height}, label, tn_layer::Normal);
}

void CTirvonCoreView::BuildMeasureBreakMark(int part, CMIDIevent& e, int index)
{
    const CVisMeasure* m = MeasureAt(e.time, true);
    if (m == nullptr)
        return;
    const char* label = BreakKind(e) == 1 ? "B" : (BreakKind(e) == 2 ? "C" : "?");
    const platform::TextExtent extent = metrics_.Measure(FontOf(Bands().GetSymbolFont()), label);
    const std::int32_t left = m->barRightX + 100;
    const std::int32_t bottom = m->measureRect.bottom;
    CTirvonDrawObject& o = drawObjects_.Acquire(part, index, &e, -1, m);
    o.SetShape(static_cast<std::int16_t>(m->page), {left, bottom - extent.height, left + extent.width, bottom}, label);
}

void CTirvonCoreView::BuildCrescendoOrOrnament(int part, CMIDIevent& e, int index)
{
    SPagePoint start = PlaceLineEndHandle(part, e, 0, index, 0, e.time, false);
    SPagePoint end = PlaceLineEndHandle(part, e, 0, index, 0, e.time + e.duration, false);
    if (e.type == tn_type::Crescendo) {
        start.x -= 75;
        end.x += 75;
    } else {
        const std::int32_t g = 2 * PartBandSize(part);
        start.y += g;
        end.x = OrnamentRightward(e) != 0 ? start.x + g : start.x - g;
    }
    BuildLineSegments(part, e, index, start, end, e.time, e.time + e.duration, true, false);
}

// --- the title block -----------------------------------------------------------

namespace {

// A word of a position decoded; a negative word stands for the reference word.
std::int32_t DecodedWord(const CObjPos& pos, std::int32_t word)
{
    return CObjPos::Offset24(word < 0 ? pos.ref : word);
}

bool IsPageReferenceTo(const CObjPos& pos, int page)
{
    return pos.GetRefKind() == CObjPos::KindPage && pos.GetSubOption() == 0 && pos.GetRefOffset() == page;
}

CObjPos PagePosition(int page, std::int32_t x, std::int32_t y)
{
    CObjPos pos;
    pos.Set(CObjPos::KindPage, page, 0, x, y, false);
    return pos;
}

// The first own text of part 0 containing the placeholder.
CMIDIevent* FindTextWith(const CMIDItrack& global, std::string_view placeholder)
{
    for (const auto& e : global.GetElements())
        if (e->type == tn_type::Text && e->text.find(placeholder) != std::string::npos)
            return e.get();
    return nullptr;
}

bool IsDefaultTitleText(const CMIDIevent* e, const char* profile, const char* text)
{
    return e != nullptr && e->level == 0 && e->profile == profile && e->text == text;
}

} // namespace

void CTirvonCoreView::PlaceTitleBlock()
{
    titlePositions_.clear();
    const CMIDItrack* global = doc_.GetPart(0);
    if (global == nullptr || Measures().IsEmpty())
        return;
    const CVisMeasure& first = Measures().GetMeasure(0);
    const int p = first.page;
    const std::int32_t w = doc_.GetPageWidth();
    const std::int32_t h = doc_.GetPageHeight();
    const std::int32_t top = first.measureRect.top;
    const STitleTexts& titles = doc_.GetTitleTexts();
    CMIDIevent* title = FindTextWith(*global, "%T");
    CMIDIevent* subtitle = FindTextWith(*global, "%s");
    CMIDIevent* composer = FindTextWith(*global, "%C");
    CMIDIevent* catalogue = FindTextWith(*global, "%n");
    const auto placeExpanded = [&](CMIDIevent& e, STextPlacement& placed) {
        const platform::TextExtent extent = MeasureTextExtent(e, ExpandTextPlaceholders(e.text, &first));
        SPagePoint size{extent.width, extent.height};
        return PlaceTextObject(0, e, 0, 0, e.time, e.bot != 0, size, placed) == 0
            && (placed.page == p || placed.page == -1);
    };

    if (IsDefaultTitleText(title, "TITLE", "%T") && TextAlignment(*title) == 2) {
        const CObjPos& pos = PositionOf(*title, 0);
        const std::int32_t th = MeasureTextExtent(*title, titles.title).height;
        if (IsPageReferenceTo(pos, p) && DecodedWord(pos, pos.x) == w / 2 && DecodedWord(pos, pos.y) == (top - th) / 2)
            titlePositions_[title] = PagePosition(p, w / 2, (top - th) / 2 - 300);
    }
    STextPlacement titlePlaced;
    if (title != nullptr && IsDefaultTitleText(subtitle, "SUBTITLE", "%s") && placeExpanded(*title, titlePlaced)) {
        const CObjPos& pos = PositionOf(*subtitle, 0);
        const std::int32_t sh = MeasureTextExtent(*subtitle, titles.subtitle).height;
        const std::int32_t y = (top - sh + titlePlaced.rect.bottom) / 2;
        if (IsPageReferenceTo(pos, p) && DecodedWord(pos, pos.x) == w / 2 && DecodedWord(pos, pos.y) == y)
            titlePositions_[subtitle] = PagePosition(p, w / 2, y - 200);
    }
    STextPlacement subtitlePlaced;
    if (IsDefaultTitleText(composer, "COMPOSER", "%C") && TextAlignment(*composer) == 2
        && IsPageReferenceTo(PositionOf(*composer, 0), p) && subtitle != nullptr
        && placeExpanded(*subtitle, subtitlePlaced)) {
        std::int32_t x = 0;
        for (int i = 0; i < Measures().GetMeasureCount(); ++i) {
            const CVisMeasure& m = Measures().GetMeasure(i);
            if (m.page == p)
                x = std::max(x, (m.barLeftX + m.barRightX) / 2);
        }
        const CObjPos& pos = PositionOf(*composer, 0);
        if (DecodedWord(pos, pos.x) != x || DecodedWord(pos, pos.y) != subtitlePlaced.rect.top)
            titlePositions_[composer] = PagePosition(p, x, subtitlePlaced.rect.top);
    }
    if (IsDefaultTitleText(catalogue, "CATALOGUE", "%n")) {
        const CObjPos& pos = PositionOf(*catalogue, 0);
        const platform::TextExtent extent = MeasureTextExtent(*catalogue, titles.catalogueNumber);
        const std::int32_t x = (w - extent.width) / 2;
        const std::int32_t y = h - extent.height - doc_.GetPageMargins(true).bottom;
        const bool automatic = pos.GetRefKind() == CObjPos::KindAuto;
        const bool standsThere = IsPageReferenceTo(pos, p) && DecodedWord(pos, pos.x) == x;
        if ((automatic || standsThere) && !(standsThere && DecodedWord(pos, pos.y) == y))
            titlePositions_[catalogue] = PagePosition(p, x, y);
    }
}

// --- page-positioned objects on every page --------------------------------------

void CTirvonCoreView::ReplicateAllPageObjects()
{
    // Only the objects of the build are walked, never the copies made here.
    const std::size_t built = drawObjects_.GetCount();
    for (std::size_t i = 0; i < built; ++i) {
        CTirvonDrawObject& o = drawObjects_.At(i);
        if (o.page >= 0 || o.element == nullptr)
            continue;
        CObjPos pos = PositionOf(*o.element, o.subIndex);
        if (pos.GetRefKind() == CObjPos::KindAuto)
            pos = doc_.GetProfileObjPos(o.element);
        const int sub = pos.GetSubOption();
        // A first page of sub-option 0 stands for page 0 (the reference is
        // cleared in the copy the build works on, never in the document).
        const int first = sub == 0 ? 0 : std::max(0, static_cast<int>(static_cast<std::int16_t>(pos.ref & 0xFFFF)));
        const int step = sub == 2 ? 2 : 1;
        o.page = static_cast<std::int16_t>(first);
        for (int page = first + step; page <= lastPage_; page += step) {
            CTirvonDrawObject& copy = drawObjects_.Acquire(o.part, o.index, o.element, o.tick, o.measure);
            copy.CopyFrom(o);
            if (sub == 3 && (page - step - first) % 2 == 0) {
                copy.rect = {pageWidth_ - o.rect.right, o.rect.top, pageWidth_ - o.rect.left, o.rect.bottom};
                copy.anchor.x = pageWidth_ - o.anchor.x;
            }
            copy.page = static_cast<std::int16_t>(page);
        }
    }
}
