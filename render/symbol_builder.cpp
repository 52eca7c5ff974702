// Symbol elements: glyphs of the symbol font placed like texts, grace-note
// heads beside their target notes, and key-signature accidentals while they
// are marked.
#include "render/core_view.h"

#include "document/tirvon_doc.h"
#include "model/attribute_keys.h"
#include "model/symbols.h"
#include "platform/text_metrics.h"
#include "render/element_words.h"
#include "render/note_heads.h"
#include "render/score_layout.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

using namespace tn_words;

namespace {

// +1 for a key sharp, -1 for a key flat, 0 for every other symbol.
int AlterationOf(const std::string& text)
{
    return text == "key-sharp" ? 1 : text == "key-flat" ? -1 : 0;
}

// The area a key accidental is painted in: its head, drawn at `ref` as a note
// head is, widened by half its outline, and the alteration stroke that leaves
// the head's bottom for one band size down and one band size sideways
// (left for a sharp, right for a flat). None when the glyph is no head.
std::optional<SPageRect> AccidentalHeadRect(
    std::string_view glyph, SPagePoint ref, std::int32_t band, double symbolPercent, int alteration)
{
    const auto head = GetNoteHeadGeometry(glyph, ref, band, symbolPercent);
    if (!head)
        return std::nullopt;
    const std::int32_t half = head->lineWidth / 2;
    SPageRect r{head->rect.left - half, head->rect.top - half, head->rect.right + half, head->rect.bottom + half};
    r.bottom += band;
    const std::int32_t strokeEnd = ref.x - band * alteration;
    r.left = std::min(r.left, strokeEnd - half);
    r.right = std::max(r.right, strokeEnd + half);
    return r;
}

} // namespace

void CTirvonCoreView::BuildSymbol(int part, CMIDIevent& e, int index)
{
    const int alteration = AlterationOf(e.text);
    if (alteration != 0 && !options_.MarksAlterations())
        return;
    const int relative = tn_attr::GraceRelative.Of(e);
    if ((relative == -1 || relative == 1) && e.text == "t-small" && BuildGraceHead(part, e, index, relative))
        return;
    const SSymbolRow* row = CTirvonSymbol::FindByName(e.text);
    if (row == nullptr)
        return;
    SPagePoint size{0, 0};
    STextPlacement placed;
    if (PlaceTextObject(part, e, 0, 0, e.time, e.bot != 0, size, placed) != 0)
        return;
    const bool byNote = placed.kind == CObjPos::KindNote;
    SPagePoint ref = CentreOf(placed.rect);
    if (row->noteAttached != 0 && byNote)
        ref.y = placed.anchorY;
    const bool twoGlyphs = row->glyph2 != 0;
    const char glyph = twoGlyphs && byNote && placed.side == 0 ? row->glyph2 : row->glyph1;
    const std::string label(1, glyph);
    std::optional<SPageRect> box;
    if (alteration != 0)
        box = AccidentalHeadRect(label, ref, PartBandSize(part), doc_.GetSymbolPercent(), alteration);
    if (!box)
        box = GlyphBox(e, *row, label, placed, ref);
    CTirvonDrawObject& o = drawObjects_.Acquire(part, index, &e, e.time, placed.measure);
    o.SetShape(static_cast<std::int16_t>(placed.page), *box, nullptr, ref);
    o.SetOwnedLabel(label);
    // Over the notes: a symbol hung on a note head would otherwise lie under
    // the head's white inside.
    o.layer = tn_layer::Front;
}

// The glyph's extent in the layout's symbol font, scaled and centred on the
// reference point and, for a symbol centred at a fixed distance from its
// tick, moved to that place (the reference point moves with it). The painter
// writes the glyph at the reference point, and the symbol font draws every
// symbol's ink about the point it is written at, so the box is not moved by
// the symbol's vertical offset: moved, it would leave the ink (a comma's box
// stood a centimetre above the comma) and the pointer and the selection would
// miss the symbol.
SPageRect CTirvonCoreView::GlyphBox(
    const CMIDIevent& e, const SSymbolRow& row, const std::string& label, const STextPlacement& placed, SPagePoint& ref)
{
    const platform::TextExtent extent = metrics_.Measure(FontOf(Bands().GetSymbolFont()), label);
    const std::int32_t height = extent.height * row.sizePercent / 100;
    SPageRect box{ref.x - extent.width / 2, ref.y - height / 2, ref.x - extent.width / 2 + extent.width,
        ref.y - height / 2 + height};
    if (tn_attr::NoteCenterFixed.Of(e) && placed.measure != nullptr) {
        const std::int32_t dy
            = placed.measure->TickToY(e.time) + tn_attr::NoteCenterY.Of(e) - (box.top + box.bottom) / 2;
        box = box.Offset(0, dy);
        ref.y += dy;
    }
    return box;
}

// A grace note drawn as a small head beside its target note; false when the
// target is missing (the symbol is then drawn as an ordinary one).
bool CTirvonCoreView::BuildGraceHead(int part, CMIDIevent& e, int index, int relative)
{
    const CMIDItrack* track = doc_.GetPart(part);
    if (track == nullptr)
        return false;
    const CTirvonDrawObject* target = nullptr;
    if (!tn_attr::GraceIndependent.Of(e)) {
        const auto glyph = e.attributes.find("grace.target.glyph");
        const std::string wanted = glyph != e.attributes.end() ? glyph->second : std::string();
        for (const CTirvonDrawObject* head : drawObjects_.Find(part, e.time)) {
            const CMIDIevent* n = head->element;
            if (n != nullptr && AsNote(*n).Key() == e.GetAttrInt("grace.target.pitch")
                && AsNote(*n).Shape() == e.GetAttrInt("grace.target.shape") && head->label != nullptr
                && wanted == head->label) {
                target = head;
                break;
            }
        }
        if (target == nullptr)
            return false;
    }
    const CVisMeasure* m = MeasureAt(e.time, false, tn_attr::NextBar.Of(e));
    if (m == nullptr)
        return true;
    const std::int32_t key = PositionOf(e, 0).GetRefOffset();
    const std::int32_t y = m->TickToY(e.time);
    int side = 2;
    const SPageRect head
        = Bands().GetNoteRect(key + track->pitchOffset, track->band, &side).Offset(m->measureRect.left, y);
    const std::int32_t band = PartBandSize(part);
    SPagePoint centre{(head.left + head.right) / 2, y};
    if (target != nullptr) {
        std::int32_t targetKey = AsNote(*target->element).Key();
        std::int32_t bandKind = -1;
        Bands().GetBandInfo(track->band, nullptr, nullptr, nullptr, nullptr, nullptr, &bandKind);
        if (bandKind == tn_band::Accordion && target->element->ndata > 5)
            targetKey = AsNote(*target->element).AccordionKey();
        const std::int32_t dx = Bands().GetNotePoint(key + track->pitchOffset, track->band).x
            - Bands().GetNotePoint(targetKey + track->pitchOffset, track->band).x;
        centre = {(target->rect.left + target->rect.right) / 2 + dx,
            (target->rect.top + target->rect.bottom) / 2 + 2 * band * relative};
    }
    const CObjPos::Offsets offsets = PositionOf(e, 0).GetOffsets(band);
    centre = {centre.x + offsets.x, centre.y + offsets.y};
    if (tn_attr::NoteCenterFixed.Of(e))
        centre.y = y + tn_attr::NoteCenterY.Of(e);
    const SPagePoint unmoved = CentreOf(head);
    const SPageRect moved = head.Offset(centre.x - unmoved.x, centre.y - unmoved.y);
    const CVisMeasure* measure = target != nullptr ? target->measure : m;
    const int page = target != nullptr ? target->page : m->page;
    CTirvonDrawObject& o = drawObjects_.Acquire(part, index, &e, e.time, measure);
    o.SetShape(static_cast<std::int16_t>(page), moved, side == 1 ? "U" : "T",
        {unmoved.x + centre.x - unmoved.x, y + centre.y - unmoved.y});
    return true;
}
