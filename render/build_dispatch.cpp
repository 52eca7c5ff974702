// The second pass's dispatcher with the small builders that live in it, the
// placement of the title block at the start of a build and the copying of
// page-positioned objects onto every page they repeat on.
#include "render/core_view.h"

#include "document/tirvon_doc.h"
#include "platform/text_encoding.h"
#include "platform/text_metrics.h"
#include "render/element_words.h"
#include "render/score_layout.h"
#include "render/title_block.h"

#include <algorithm>

using namespace tn_words;

// Chooses the builder by element type; a type without a case draws nothing here. The part and
// index go along so that each draw object can be traced back to its element.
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
    // The box takes the size stored in the element, so no text is measured for it.
    case tn_type::RichText:
        BuildPlacedBox(part, e, index, {AsRichText(e).Width(), AsRichText(e).Height()}, "(txtblock)", tn_layer::Front);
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
        if (!AsBeam(e).HasFlag(BeamFlag::RemovedAutoBeam))
            BuildCodeLabel(part, e, index);
        break;
    case tn_type::Beatline:
        // A beat line of length 0, or one whose tick finds no measure, gets no box.
        if (AsBeatline(e).Length() != 0 && MeasureAt(e.time, false) != nullptr)
            BuildPlacedBox(part, e, index, {AsBeatline(e).Length(), 50}, "B", tn_layer::Normal);
        break;
    default:
        break;
    }
}

// Shared by the builders whose element is a single labelled box. The caller supplies the size, and
// PlaceTextObject determines the page, the rectangle and the measure.
void CTirvonCoreView::BuildPlacedBox(
    int part, CMIDIevent& e, int index, SPagePoint size, const char* label, std::int16_t layer)
{
    STextPlacement placed;
    // Placement comes before Acquire, so an element that cannot be placed leaves no empty draw
    // object behind.
    if (PlaceTextObject(part, e, 0, 0, e.time, e.bot != 0, size, placed) != 0)
        return;
    CTirvonDrawObject& o = drawObjects_.Acquire(part, index, &e, -1, placed.measure);
    // A negative page is kept as it is: it marks the object for ReplicateAllPageObjects, which
    // assigns the real pages.
    o.SetShape(static_cast<std::int16_t>(placed.page), placed.rect, label);
    o.layer = layer;
}

void CTirvonCoreView::BuildPedalMark(int part, CMIDIevent& e, int index)
{
    // Controller 64 is the sustain pedal in MIDI; other controllers have no mark.
    if (AsController(e).Number() != 64)
        return;
    // Only fully up (0) and fully down (127) are drawn. A half-pedal value such as 64 leaves the
    // label null and draws nothing.
    const char* label = AsController(e).Value() == 0 ? "*" : (AsController(e).Value() == 127 ? "P" : nullptr);
    if (label == nullptr)
        return;
    // The label is measured in the symbol font, so that the box fits the sign and not a letter of
    // a text font.
    const platform::TextExtent extent = metrics_.Measure(FontOf(Bands().GetSymbolFont()), label);
    BuildPlacedBox(part, e, index, {extent.width, extent.height}, label, tn_layer::Normal);
}

void CTirvonCoreView::BuildMeasureBreakMark(int part, CMIDIevent& e, int index)
{
    const CVisMeasure* m = MeasureAt(e.time, true);
    if (m == nullptr)
        return;
    // A kind other than 1 or 2 still gets a visible mark, the question mark.
    const char* label = AsMeasureBreak(e).Kind() == 1 ? "B" : (AsMeasureBreak(e).Kind() == 2 ? "C" : "?");
    const platform::TextExtent extent = metrics_.Measure(FontOf(Bands().GetSymbolFont()), label);
    // The mark stands 100 units to the right of the bar and grows upward from the measure's bottom
    // edge: with bottom 5000 and height 300 its top is at 4700.
    const std::int32_t left = m->barRightX + 100;
    const std::int32_t bottom = m->measureRect.bottom;
    CTirvonDrawObject& o = drawObjects_.Acquire(part, index, &e, -1, m);
    o.SetShape(static_cast<std::int16_t>(m->page), {left, bottom - extent.height, left + extent.width, bottom}, label);
}

void CTirvonCoreView::BuildCrescendoOrOrnament(int part, CMIDIevent& e, int index)
{
    // Both ends start as handles placed at the element's first and last tick; the branches below
    // then adjust them by type.
    SPagePoint start = PlaceLineEndHandle(part, e, 0, index, 0, e.time, false);
    SPagePoint end = PlaceLineEndHandle(part, e, 0, index, 0, e.time + e.duration, false);
    if (e.type == tn_type::Crescendo) {
        // A crescendo reaches 75 units beyond its ticks on either side.
        start.x -= 75;
        end.x += 75;
    } else {
        // An ornament's width follows the band size and not its duration: the x of the end handle
        // is replaced by one measured from the start. With a band size of 64, g is 128, so the
        // start moves down 128 and the end lies 128 to the right or left of it.
        const std::int32_t g = 2 * PartBandSize(part);
        start.y += g;
        end.x = OrnamentRightward(e) != 0 ? start.x + g : start.x - g;
    }
    BuildLineSegments(part, e, index, start, end, e.time, e.time + e.duration, true, false);
}

// --- the title block -----------------------------------------------------------

void CTirvonCoreView::PlaceTitleBlock()
{
    // The build's own text measuring and placement, so the rules see the
    // texts where this build puts them.
    class CViewPlacer final : public ITitleBlockPlacer {
    public:
        explicit CViewPlacer(CTirvonCoreView& view)
            : view_(view)
        {
        }
        platform::TextExtent MeasureText(const CMIDIevent& e, std::string_view text) override
        {
            return view_.MeasureTextExtent(e, text);
        }
        std::optional<STitleTextBox> PlaceText(const CMIDIevent& e) override
        {
            // Placeholders are expanded as for the first measure, so the measures must be laid out
            // before the title block is placed.
            const CVisMeasure& first = view_.Measures().GetMeasure(0);
            const std::string text = view_.ExpandTextPlaceholders(e.text, &first);
            // The expanded text is what gets measured, since a placeholder and its replacement can
            // differ in width.
            const platform::TextExtent extent = view_.MeasureTextExtent(e, text);
            SPagePoint size{extent.width, extent.height};
            STextPlacement placed;
            // The text is placed as an element of part 0. A failed placement is reported as no
            // box, so the rules can tell it from a box at the origin.
            if (view_.PlaceTextObject(0, e, 0, 0, e.time, e.bot != 0, size, placed) != 0)
                return std::nullopt;
            return STitleTextBox{placed.page, placed.rect};
        }

    private:
        CTirvonCoreView& view_;
    };
    // Emptied first, so that no position from an earlier build remains among the new ones.
    titlePositions_.clear();
    CViewPlacer placer(*this);
    ApplyTitleBlockRules(doc_, Measures(), placer, titlePositions_);
}

// --- page-positioned objects on every page --------------------------------------

void CTirvonCoreView::ReplicateAllPageObjects()
{
    // Only the objects of the build are walked, never the copies made here.
    const int lastPage = pages_.GetLastPage();
    const std::int32_t width = pages_.GetPageWidth();
    const std::size_t built = drawObjects_.GetCount();
    for (std::size_t i = 0; i < built; ++i) {
        // This reference is still read after Acquire has added objects, so the container must keep
        // references valid while it grows.
        CTirvonDrawObject& o = drawObjects_.At(i);
        // A negative page marks an object positioned on the page. Objects without an element are
        // passed over because the repeat rule is read from the element's position.
        if (o.page >= 0 || o.element == nullptr)
            continue;
        CObjPos pos = PositionOf(*o.element, o.subIndex);
        // An automatic position says nothing about repetition, so the one from the document's
        // profile takes its place.
        if (pos.GetRefKind() == CObjPos::KindAuto)
            pos = doc_.GetProfileObjPos(o.element);
        // The sub-option sets the pattern: 0 starts at page 0, 2 takes every second page, and 3
        // mirrors alternate pages. Outside 0 the first page is the low 16 bits of the reference
        // read as signed, so 0xFFFF means -1 and is raised to 0.
        const int sub = pos.GetSubOption();
        // A first page of sub-option 0 stands for page 0 (the reference is
        // cleared in the copy the build works on, never in the document).
        const int first = sub == 0 ? 0 : std::max(0, static_cast<int>(static_cast<std::int16_t>(pos.ref & 0xFFFF)));
        // With sub-option 2, first page 1 and last page 6, the object appears on pages 1, 3 and 5.
        const int step = sub == 2 ? 2 : 1;
        // The built object itself becomes the one on the first page, and copies are made only for
        // later pages. If the first page lies beyond the last, it keeps that page number and gets
        // no copies.
        o.page = static_cast<std::int16_t>(first);
        for (int page = first + step; page <= lastPage; page += step) {
            CTirvonDrawObject& copy = drawObjects_.Acquire(o.part, o.index, o.element, o.tick, o.measure);
            copy.CopyFrom(o);
            // The step is 1 here, so the copies at an odd distance from the first page are
            // mirrored: from page 0, pages 1, 3 and 5 are, while 2 and 4 are not.
            if (sub == 3 && (page - step - first) % 2 == 0) {
                // Left and right change places so that the rectangle keeps its left edge below its
                // right: on a width of 21000, 1000 to 3000 becomes 18000 to 20000.
                copy.rect = {width - o.rect.right, o.rect.top, width - o.rect.left, o.rect.bottom};
                copy.anchor.x = width - o.anchor.x;
            }
            // Set after CopyFrom, so that the page of the original cannot replace it.
            copy.page = static_cast<std::int16_t>(page);
        }
    }
}
