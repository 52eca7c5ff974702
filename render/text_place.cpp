// The one placement rule of positioned texts, symbols and line ends, the
// rectangle of a key at a tick, the placeholders of texts and the
// rectangles of tempo ranges.
#include "render/core_view.h"

#include "document/tirvon_doc.h"
#include "model/attribute_keys.h"
#include "platform/numbers.h"
#include "platform/text_encoding.h"
#include "render/element_words.h"
#include "render/paint_resources.h"
#include "render/score_layout.h"
#include "render/text_placement.h"

#include <algorithm>

using namespace tn_words;

namespace {

// Right and bottom are built from left and top, so an odd size keeps its full extent: width 5
// about 10 gives 8 to 13.
SPageRect CentredBox(std::int32_t cx, std::int32_t cy, SPagePoint size)
{
    const std::int32_t left = cx - size.x / 2;
    const std::int32_t top = cy - size.y / 2;
    return {left, top, left + size.x, top + size.y};
}

std::int32_t DecodedWord(const CObjPos& pos, std::int32_t word)
{
    return CObjPos::Offset24(word < 0 ? pos.ref : word);
}

} // namespace

// Without a part or a measure the result is an empty rectangle and the out parameters stay
// untouched, so callers preset them. `sideMode` is passed on by address, and PlaceByNote reads it
// back afterwards.
SPageRect CTirvonCoreView::GetNoteRectAt(int part, int key, bool measureEnd, int tick, int& sideMode, std::int32_t* y,
    int* page, const CVisMeasure** measure, bool forcedBreak)
{
    const CMIDItrack* track = doc_.GetPart(part);
    if (track == nullptr)
        return {};
    const CVisMeasure* m = MeasureAt(tick, measureEnd, forcedBreak);
    if (m == nullptr)
        return {};
    const std::int32_t ty = m->TickToY(tick);
    if (y != nullptr)
        *y = ty;
    if (page != nullptr)
        *page = m->page;
    if (measure != nullptr)
        *measure = m;
    return Bands().GetNoteRect(key + track->pitchOffset, track->band, &sideMode).Offset(m->measureRect.left, ty);
}

// The element's own position rules unless its kind is automatic; then the profile's does. A helper
// makes the box for the kind, and the offsets are applied to it here, except on a page. Returns -1
// with `out` untouched if the tick has no measure, else 0; `size` may come back changed.
int CTirvonCoreView::PlaceTextObject(int part, const CMIDIevent& e, int variant, int posIndex, int tick,
    bool measureEnd, SPagePoint& size, STextPlacement& out, bool forcedBreak)
{
    const CVisMeasure* m = MeasureAt(tick, measureEnd, forcedBreak);
    if (m == nullptr)
        return -1;
    out.measure = m;
    out.anchorY = 0;
    out.side = 0;
    const CMIDItrack* track = doc_.GetPart(part);
    const bool hasBand = track != nullptr && track->band >= 0 && track->band < Bands().GetBandCount();
    const std::int32_t grid = PartBandSize(part);
    const CObjPos profilePos = doc_.GetProfileObjPos(&e, variant);
    const CObjPos& own = PositionOf(e, posIndex);
    const bool ownAuto = own.GetRefKind() == CObjPos::KindAuto;
    const CObjPos& chosen = ownAuto ? profilePos : own;
    SPlacementRequest request{
        part, e, tick, measureEnd, forcedBreak, *m, track, grid, chosen.GetSubOption(), chosen.GetRefOffset(), size};
    int kind = chosen.GetRefKind();
    out.page = m->page;
    out.kind = kind;
    // PlaceBySystem reads the track's band for a staff placement, so a part without a valid band
    // is placed at the system instead.
    if (kind == CObjPos::KindStaff && !hasBand)
        kind = CObjPos::KindSystem;
    if (kind == CObjPos::KindAuto) { // neither the element nor its profile places it: right of the bar line
        kind = CObjPos::KindSystem;
        request.sub = 1;
    }
    // On a page the offsets are the position itself and PlaceOnPage has already used them, so this
    // leaves before they could be added again.
    if (kind == CObjPos::KindPage) {
        PlaceOnPage(request, chosen.GetOffsets(grid), ownAuto ? &own : nullptr, out);
        size = request.size;
        return 0;
    }
    int direction = 1;
    SPageRect box;
    if (kind == CObjPos::KindNote)
        box = PlaceByNote(request, out);
    else if (kind == CObjPos::KindStem)
        box = PlaceByStem(request, out, direction);
    else
        box = PlaceBySystem(request, kind == CObjPos::KindStaff, direction);
    const CObjPos::Offsets offsets = chosen.GetOffsets(grid);
    // `direction` is -1 for boxes left of their reference, so a positive x offset leads away from
    // it on both sides: 40 moves such a box 40 to the left.
    box = box.Offset(direction * offsets.x, offsets.y);
    out.anchorY += offsets.y;
    // The own position of an automatic element still counts as a shift on top of the profile's.
    // Its x is mirrored by the track's hand, not by `direction`, and part 0 is exempt.
    if (ownAuto) {
        CObjPos::Offsets extra = own.GetOffsets(grid);
        if (track != nullptr && track->leftHand != 0 && part != 0)
            extra.x = -extra.x;
        box = box.Offset(extra.x, extra.y);
        out.anchorY += extra.y;
    } else if (profilePos.GetRefKind() == own.GetRefKind()) {
        // The profile's offsets are added to an own position of the same kind; with different
        // kinds they would refer to different places.
        const CObjPos::Offsets extra = profilePos.GetOffsets(grid);
        box = box.Offset(direction * extra.x, extra.y);
        out.anchorY += extra.y;
    }
    out.rect = box;
    return 0;
}

SPageRect CTirvonCoreView::PlaceByNote(const SPlacementRequest& r, STextPlacement& out)
{
    static const int sideModes[] = {2, 1, 0, 3};
    // A sub-option outside the table takes side mode 2, like sub-option 0. In the call below
    // `refOffset` serves as a key, not as a distance.
    int side = r.sub >= 0 && r.sub <= 3 ? sideModes[r.sub] : 2;
    std::int32_t noteY = 0;
    const SPageRect note
        = GetNoteRectAt(r.part, r.refOffset, r.measureEnd, r.tick, side, &noteY, nullptr, nullptr, r.forcedBreak);
    out.side = side;
    out.anchorY = noteY;
    SPageRect box = CentredBox((note.left + note.right) / 2, (note.top + note.bottom) / 2, r.size);
    // Fingering at a black key moves aside, away from the note before it.
    if (r.track != nullptr && r.element.profile == "FINGER" && IsBlackKey(r.refOffset + r.track->pitchOffset)) {
        // Without an earlier note, or with one of the same or a higher key, the shift goes left.
        int previousIndex = -1;
        const CMIDIevent* previous = r.track->FindPrevNote(r.tick, -1, previousIndex, false);
        box = box.Offset(previous != nullptr && AsNote(*previous).Key() < r.refOffset ? r.grid : -r.grid, 0);
    }
    // A bent stem lowers what stands at its notes as it lowers the notes.
    const CTirvonDrawObject* stem = stemLayout_.FindStemAt(r.part, r.tick);
    // The shift grows evenly from one end of the stem, the right one for bend kind 2, else the
    // left. An amount of 60 on a stem 400 wide lowers a box centred 100 from that end by 15. The
    // width test guards the division, and `anchorY` keeps the unbent height.
    if (stem != nullptr && stem->element != nullptr && stem->element->type == tn_type::Stem
        && AsStem(*stem->element).BendKind() > 1 && stem->rect.Width() != 0) {
        const std::int32_t cx = (box.left + box.right) / 2;
        const ConstStemView bend = AsStem(*stem->element);
        const std::int64_t along = bend.BendKind() == 2 ? stem->rect.right - cx : cx - stem->rect.left;
        box = box.Offset(0, static_cast<std::int32_t>(bend.BendAmount() * along / stem->rect.Width()));
    }
    return box;
}

SPageRect CTirvonCoreView::PlaceBySystem(const SPlacementRequest& r, bool staff, int& direction)
{
    const bool leftHand = r.track != nullptr && r.track->leftHand != 0;
    // Sub-option 2 follows the hand: left for a left-hand track, right otherwise. What is not 0
    // after this goes right.
    const int sub = r.sub == 2 ? (leftHand ? 0 : 1) : r.sub;
    const CVisMeasure& m = r.measure;
    const std::int32_t leftEdge = staff ? m.barLeftX + Bands().GetBandLeft(r.track->band) : m.barLeftX;
    const std::int32_t rightEdge = staff ? m.barLeftX + Bands().GetBandRight(r.track->band) : m.barRightX;
    const std::int32_t top = m.TickToY(r.tick) - r.size.y / 2;
    if (sub == 0) {
        direction = -1;
        return {leftEdge - r.refOffset - r.size.x, top, leftEdge - r.refOffset, top + r.size.y};
    }
    return {rightEdge + r.refOffset, top, rightEdge + r.refOffset + r.size.x, top + r.size.y};
}

SPageRect CTirvonCoreView::PlaceByStem(const SPlacementRequest& r, STextPlacement& out, int& direction)
{
    const CTirvonDrawObject* stem = stemLayout_.FindStemAt(r.part, r.tick);
    if (stem == nullptr) {
        SPlacementRequest right = r;
        right.sub = 1;
        return PlaceBySystem(right, false, direction);
    }
    out.page = stem->page;
    const bool leftHand = r.track != nullptr && r.track->leftHand != 0;
    bool leftSide = r.sub == 0;
    // Sub-option 2 puts the box left of the stem for a right-hand track and right of it for a
    // left-hand one; 3 is the reverse.
    if (r.sub == 2)
        leftSide = !leftHand;
    else if (r.sub == 3)
        leftSide = leftHand;
    if (leftSide)
        direction = -1;
    const std::int32_t x = leftSide ? stem->rect.left - r.refOffset : stem->rect.right + r.refOffset;
    // The box is centred on x, so half its width reaches back towards the stem from the distance
    // `refOffset`.
    return CentredBox(x, (stem->rect.top + stem->rect.bottom) / 2, r.size);
}

void CTirvonCoreView::PlaceOnPage(
    SPlacementRequest& r, const CObjPos::Offsets& offsets, const CObjPos* own, STextPlacement& out)
{
    // With sub-option 0 `refOffset` is the page itself; otherwise -1 replaces the measure's page
    // that PlaceTextObject had set.
    out.page = r.sub == 0 ? r.refOffset : -1;
    CObjPos::Offsets extra{};
    if (own != nullptr)
        extra = own->GetOffsets(r.grid);
    out.rect = PlaceBoxOnPage(pages_.GetPageSize(), offsets, own != nullptr ? &extra : nullptr, r.size);
}

std::string CTirvonCoreView::ExpandTextPlaceholders(std::string_view text, const CVisMeasure* m, int pageOverride)
{
    return ::ExpandTextPlaceholders(doc_, Measures(), text, m, pageOverride);
}

platform::TextExtent MeasureProfileText(CTirvonDoc& doc, const platform::TextMetrics& metrics,
    const CMIDIevent& element, std::string_view text, int variant)
{
    // An empty text is measured as one blank, so that it still has the height of a line.
    const std::string utf8 = platform::cp1252ToUtf8(text.empty() ? std::string_view(" ") : text);
    return metrics.Measure(FontSpecOf(doc.GetProfileFont(&element, variant)), utf8);
}

// On a page 2000 wide, offset -300 and width 500 give a box from 1200 to 1700, and `size.x` comes
// back as -500. A negative y counts from the bottom edge, yet the box still extends downwards.
// `extra` is added after the edge is chosen, so it cannot switch edges.
SPageRect PlaceBoxOnPage(
    SPagePoint pageSize, const CObjPos::Offsets& offsets, const CObjPos::Offsets* extra, SPagePoint& size)
{
    std::int32_t x = offsets.x;
    std::int32_t width = size.x;
    // A negative offset counts from the right edge, and the box extends leftwards.
    if (x < 0) {
        x = pageSize.x + offsets.x;
        width = -width;
        size.x = -size.x;
    }
    std::int32_t y = offsets.y < 0 ? pageSize.y + offsets.y : offsets.y;
    if (extra != nullptr) {
        x += extra->x;
        y += extra->y;
    }
    return {std::min(x, x + width), std::min(y, y + size.y), std::max(x, x + width), std::max(y, y + size.y)};
}

std::string ExpandTextPlaceholders(const CTirvonDoc& doc, const CVisMeasCreator& measures, std::string_view text,
    const CVisMeasure* m, int pageOverride)
{
    // Without a measure nothing is expanded, not even the titles, which do not depend on one.
    if (m == nullptr)
        return std::string(text);
    const STitleTexts& titles = doc.GetTitleTexts();
    const int pageOffset = doc.GetFirstPageNumber();
    const int lastPage = measures.GetLastPage();
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 1 == text.size()) {
            out += '%';
            break;
        }
        const char c = text[++i];
        switch (c) {
        case 'T':
            out += titles.title;
            break;
        case 's':
            out += titles.subtitle;
            break;
        case 'C':
            out += titles.author;
            break;
        case 'c':
            out += titles.copyright;
            break;
        case 'n':
            out += titles.catalogueNumber;
            break;
        case 'f':
            out += doc.GetPathName();
            break;
        case 'F': {
            std::string name = doc.GetPathName();
            const std::size_t slash = name.find_last_of("\\/");
            if (slash != std::string::npos)
                name.erase(0, slash + 1);
            // The dot is sought after the folders are gone, so one in a folder name cuts nothing:
            // "a.b/song.v2.x" gives "song.v2".
            const std::size_t dot = name.rfind('.');
            if (dot != std::string::npos)
                name.erase(dot);
            out += name;
            break;
        }
        case 'p':
            out += std::to_string((pageOverride >= 0 ? pageOverride : m->page) + pageOffset);
            break;
        case 'P':
            // This total includes the first page number, as %p does, while %Q is the bare last
            // page: 5 and 3 give 8 here and 3 there.
            out += std::to_string(pageOffset + lastPage);
            break;
        case 'Q':
            out += std::to_string(lastPage);
            break;
        case 'M':
            out += std::to_string(measures.GetMeasureCount());
            break;
        case 'm':
            out += std::to_string(measures.GetMeasureNumberOffset() + 1 + m->index);
            break;
        case '{': {
            // A braced part vanishes from the output; without a closing brace the rest of the text
            // goes with it.
            const std::size_t close = text.find('}', i);
            i = close == std::string_view::npos ? text.size() : close;
            break;
        }
        default:
            // An unknown letter loses its percent sign, and so "%%" prints a single one.
            out += c;
            break;
        }
    }
    return out;
}

std::vector<STempoRangeRect> CTirvonCoreView::GetTempoRangeRects(const CMIDIevent& e)
{
    std::vector<STempoRangeRect> rects;
    if (e.type != tn_type::Text || !tn_attr::TempoRange.Of(e) || e.duration <= 0 || Measures().IsEmpty())
        return rects;
    const std::int32_t t0 = e.time;
    const std::int32_t t1 = e.time + e.duration;
    const CObjPos& pos = PositionOf(e, 0);
    const std::int32_t dx = DecodedWord(pos, pos.x);
    const std::int32_t dy = DecodedWord(pos, pos.y);
    const CVisMeasure* previous = nullptr;
    for (int i = std::max(0, Measures().TickToMeasureIndex(std::max(0, t0), false)); i < Measures().GetMeasureCount();
         ++i) {
        const CVisMeasure& m = Measures().GetMeasure(i);
        if (m.startTick >= t1)
            break;
        // A measure that ends just where the range begins shares no tick with it and would add an
        // empty rectangle.
        if (m.EndTick() <= t0)
            continue;
        const std::int32_t a = std::max(m.startTick, t0);
        const std::int32_t b = std::min(m.EndTick(), t1);
        const SPageRect r{m.barRightX + dx, m.TickToY(a) + dy, m.barRightX + dx + 500, m.TickToY(b) + dy};
        // Measures stacked in one column share a rectangle, whose bottom grows with each; a new
        // page, other bar edges or the start of an area opens the next. The first measure has no
        // predecessor and opens one, so `rects.back()` exists when it is reached.
        const bool startsEntry = previous == nullptr || previous->page != m.page || previous->barLeftX != m.barLeftX
            || previous->barRightX != m.barRightX || m.HasFlag(tn_meas::FirstOfArea);
        if (startsEntry)
            rects.push_back({&m, r});
        else
            rects.back().rect.bottom = r.bottom;
        previous = &m;
    }
    return rects;
}
