/*
 * Compares where each default title-block text stands with a spot computed from the page size, the
 * layout and the text's extent, and records a new page position where a rule applies. The title,
 * subtitle and composer rules run in that order because the later two each need the placed box of
 * the text before; the catalogue rule stands alone. Positions are read through the moves found so
 * far, so another order could give other results. The map is keyed by element pointers, so its
 * entries hold only while those elements live.
 */
#include "render/title_block.h"

#include "document/tirvon_doc.h"
#include "model/element_types.h"
#include "render/element_words.h"
#include "render/vis_meas_creator.h"

#include <algorithm>

namespace {

// A word of a position decoded; a negative word stands for the reference word.
std::int32_t DecodedWord(const CObjPos& pos, std::int32_t word)
{
    // The reference word is put in before decoding, so the rules compare decoded values and not
    // the raw words.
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
const CMIDIevent* FindTextWith(const CMIDItrack& global, std::string_view placeholder)
{
    // A text that merely contains the placeholder ends the search, while the rules want an exact
    // match: with "Title: %T" ahead of a plain "%T", the first is returned and the title rule does
    // nothing.
    for (const auto& e : global.GetElements())
        if (e->type == tn_type::Text && e->text.find(placeholder) != std::string::npos)
            return e.get();
    return nullptr;
}

bool IsDefaultTitleText(const CMIDIevent* e, const char* profile, const char* text)
{
    // Null gives false, so a failed search can be passed in directly.
    return e != nullptr && e->level == 0 && e->profile == profile && e->text == text;
}

// The largest bar-line centre among the measures on the page.
std::int32_t RightmostBarLineCentre(const CVisMeasCreator& measures, int page)
{
    // Stays 0 when no measure lies on the page. Bar edges at 19000 and 19100 give 19050.
    std::int32_t x = 0;
    for (int i = 0; i < measures.GetMeasureCount(); ++i) {
        const CVisMeasure& m = measures.GetMeasure(i);
        if (m.page == page)
            x = std::max(x, (m.barLeftX + m.barRightX) / 2);
    }
    return x;
}

} // namespace

bool HasTitleBlockTexts(const CMIDItrack& global)
{
    // Neither alignment nor position is tested, so true does not mean that a rule will move
    // something.
    return IsDefaultTitleText(FindTextWith(global, "%T"), "TITLE", "%T")
        || IsDefaultTitleText(FindTextWith(global, "%s"), "SUBTITLE", "%s")
        || IsDefaultTitleText(FindTextWith(global, "%C"), "COMPOSER", "%C")
        || IsDefaultTitleText(FindTextWith(global, "%n"), "CATALOGUE", "%n");
}

const CObjPos& TitleBlockPosition(const TitleBlockMoves& moves, const CMIDIevent& element)
{
    // The result refers into the map or the element, not to a copy; a later move of the same
    // element changes what a reference into the map shows.
    const auto it = moves.find(&element);
    return it != moves.end() ? it->second : element.pos[0];
}

void ApplyTitleBlockRules(
    const CTirvonDoc& doc, const CVisMeasCreator& measures, ITitleBlockPlacer& placer, TitleBlockMoves& moves)
{
    const CMIDItrack* global = doc.GetPart(0);
    if (global == nullptr || measures.IsEmpty())
        return;
    const CVisMeasure& first = measures.GetMeasure(0);
    const int p = first.page;
    const std::int32_t w = doc.GetPageWidth();
    const std::int32_t h = doc.GetPageHeight();
    const std::int32_t top = first.measureRect.top;
    const STitleTexts& titles = doc.GetTitleTexts();
    const CMIDIevent* title = FindTextWith(*global, "%T");
    const CMIDIevent* subtitle = FindTextWith(*global, "%s");
    const CMIDIevent* composer = FindTextWith(*global, "%C");
    const CMIDIevent* catalogue = FindTextWith(*global, "%n");
    // A box on another page has coordinates unrelated to the first measure, so it counts as not
    // placed; page -1 repeats on the first page too and is accepted.
    const auto placeOnFirstPage = [&](const CMIDIevent& e) {
        std::optional<STitleTextBox> placed = placer.PlaceText(e);
        if (placed && placed->page != p && placed->page != -1)
            placed.reset();
        return placed;
    };
    const auto position = [&](const CMIDIevent& e) -> const CObjPos& { return TitleBlockPosition(moves, e); };

    // The title moves 3 mm up from the middle between the page top and the first measure.
    if (IsDefaultTitleText(title, "TITLE", "%T") && tn_words::TextAlignment(*title) == 2) {
        const CObjPos& pos = position(*title);
        // The height is that of the document's real title, not of the two characters "%T". With w
        // 21000, top 4000 and height 1000, only a title at (10500, 1500) moves, to y 1200; on a
        // second run 1200 no longer equals 1500, so it stays.
        const std::int32_t th = placer.MeasureText(*title, titles.title).height;
        if (IsPageReferenceTo(pos, p) && DecodedWord(pos, pos.x) == w / 2 && DecodedWord(pos, pos.y) == (top - th) / 2)
            moves[title] = PagePosition(p, w / 2, (top - th) / 2 - 300);
    }
    // The subtitle moves 2 mm up from the middle between the title and the first measure.
    std::optional<STitleTextBox> titlePlaced;
    // The placer is asked last, only once the other conditions hold. The title may be any text
    // containing %T here, not just the default one.
    if (title != nullptr && IsDefaultTitleText(subtitle, "SUBTITLE", "%s")
        && (titlePlaced = placeOnFirstPage(*title))) {
        const CObjPos& pos = position(*subtitle);
        const std::int32_t sh = placer.MeasureText(*subtitle, titles.subtitle).height;
        // Leaves equal space above and below the subtitle. With the moved title ending at 2200,
        // top 4000 and height 600, y is 2800 and the subtitle goes to 2600.
        const std::int32_t y = (top - sh + titlePlaced->rect.bottom) / 2;
        if (IsPageReferenceTo(pos, p) && DecodedWord(pos, pos.x) == w / 2 && DecodedWord(pos, pos.y) == y)
            moves[subtitle] = PagePosition(p, w / 2, y - 200);
    }
    // The composer stands at the rightmost bar line, level with the subtitle's top.
    std::optional<STitleTextBox> subtitlePlaced;
    if (IsDefaultTitleText(composer, "COMPOSER", "%C") && tn_words::TextAlignment(*composer) == 2
        && IsPageReferenceTo(position(*composer), p) && subtitle != nullptr
        && (subtitlePlaced = placeOnFirstPage(*subtitle))) {
        // Unlike the two rules above, this one corrects any differing position on the first page,
        // so the composer follows the bar line and the subtitle's new top.
        const std::int32_t x = RightmostBarLineCentre(measures, p);
        const CObjPos& pos = position(*composer);
        if (DecodedWord(pos, pos.x) != x || DecodedWord(pos, pos.y) != subtitlePlaced->rect.top)
            moves[composer] = PagePosition(p, x, subtitlePlaced->rect.top);
    }
    // The catalogue number stands centred above the bottom margin of the later pages.
    if (IsDefaultTitleText(catalogue, "CATALOGUE", "%n")) {
        const CObjPos& pos = position(*catalogue);
        const platform::TextExtent extent = placer.MeasureText(*catalogue, titles.catalogueNumber);
        const std::int32_t x = (w - extent.width) / 2;
        const std::int32_t y = h - extent.height - doc.GetPageMargins(true).bottom;
        const bool automatic = pos.GetRefKind() == CObjPos::KindAuto;
        // Only x has to match here: a page reference with another x is left alone, while one with
        // the right x but another y is brought to the computed y. An automatic position is always
        // replaced.
        const bool standsThere = IsPageReferenceTo(pos, p) && DecodedWord(pos, pos.x) == x;
        if ((automatic || standsThere) && !(standsThere && DecodedWord(pos, pos.y) == y))
            moves[catalogue] = PagePosition(p, x, y);
    }
}
