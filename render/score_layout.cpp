/*
 * Ties a document to its measure and band layout and answers questions about measures, band sizes
 * and title texts from it. BuildMeasureLayout fills the measures and bands that the query methods
 * read, so their answers reflect the last build. FindTitleBlockMoves runs that build itself, then
 * lets the title block rules work with a placer that measures and positions texts on the page.
 */
#include "render/score_layout.h"

#include "document/tirvon_doc.h"
#include "platform/errors.h"
#include "render/layout_fonts.h"
#include "render/measure_builder.h"
#include "render/text_placement.h"
#include "render/title_block.h"

#include <optional>

namespace {

// The title block's texts measured with the device's metrics and placed
// where their page references put them; a text placed otherwise (by a
// measure, a note or a stem) needs a build and is not placed here.
class CPagePlacer final : public ITitleBlockPlacer {
public:
    CPagePlacer(CTirvonDoc& doc, const CVisMeasCreator& measures, const platform::TextMetrics& metrics,
        const TitleBlockMoves& moves, std::int32_t grid)
        : doc_(doc)
        , measures_(measures)
        , metrics_(metrics)
        , moves_(moves)
        , grid_(grid)
    {
    }

    platform::TextExtent MeasureText(const CMIDIevent& e, std::string_view text) override
    {
        return MeasureProfileText(doc_, metrics_, e, text);
    }

    std::optional<STitleTextBox> PlaceText(const CMIDIevent& e) override
    {
        if (e.time < 0)
            return std::nullopt;
        // The moves are held by reference and shared with the rules, so the lookup sees the map as
        // it stands at this call.
        const CObjPos& own = TitleBlockPosition(moves_, e);
        const bool ownAuto = own.GetRefKind() == CObjPos::KindAuto;
        // An automatic position defers to the one the profile gives; any other kind of own
        // position is used directly.
        const CObjPos chosen = ownAuto ? doc_.GetProfileObjPos(&e, 0) : own;
        if (chosen.GetRefKind() != CObjPos::KindPage)
            return std::nullopt;
        // The placeholders are expanded before measuring, since the box must fit the text as
        // shown. The first measure serves as the context, so the measures must be built by now.
        const std::string text = ExpandTextPlaceholders(doc_, measures_, e.text, &measures_.GetMeasure(0));
        const platform::TextExtent extent = MeasureText(e, text);
        SPagePoint size{extent.width, extent.height};
        const CObjPos::Offsets extra = own.GetOffsets(grid_);
        // The element's own offsets are passed as an extra only when the profile's position was
        // chosen. Otherwise they are already the main offsets and would be given twice.
        const SPageRect rect = PlaceBoxOnPage({doc_.GetPageWidth(), doc_.GetPageHeight()}, chosen.GetOffsets(grid_),
            ownAuto ? &extra : nullptr, size);
        return STitleTextBox{chosen.GetSubOption() == 0 ? chosen.GetRefOffset() : -1, rect};
    }

private:
    CTirvonDoc& doc_;
    const CVisMeasCreator& measures_;
    const platform::TextMetrics& metrics_;
    const TitleBlockMoves& moves_;
    std::int32_t grid_;
};

} // namespace

CScoreLayout::CScoreLayout(CTirvonDoc& doc, const CLayoutFonts* fonts)
    : doc_(doc)
    , fonts_(fonts)
    , bands_(doc.GetServices().prompts, fonts)
    , measures_(doc.GetServices().prompts)
{
}

int CScoreLayout::BuildMeasureLayout()
{
    const CMIDIfile& score = doc_.GetScore();
    const CMIDItrack* global = score.GetPart(0);
    // The margins come from part 0; without that part the map is empty and only the document's
    // first page margins are handed over.
    SMeasureLayoutInput input{score, doc_.GetPageWidth(), doc_.GetPageHeight(), doc_.GetFirstPageMargins(),
        global != nullptr ? PageMarginsOf(*global) : CVisMeasCreator::PageMarginMap{},
        [this](const CMIDIevent& element) { return doc_.GetProfileObjPos(&element); }};
    return BuildMeasures(measures_, bands_, input);
}

int CScoreLayout::GetFirstMeasureLength() const
{
    return measures_.IsEmpty() ? 0 : measures_.GetMeasure(0).length;
}

int CScoreLayout::GetBandLowestKey(int band) const
{
    // Stays -1, the answer for an unknown band, unless the band lookup fills it in.
    std::int32_t low = -1;
    if (band < 0 || !bands_.GetBandInfo(band, nullptr, &low))
        return -1;
    return low;
}

SMeasureMeter CScoreLayout::GetMeasureMeter(int index) const
{
    const CVisMeasure& measure = measures_.GetMeasure(index);
    return SMeasureMeter{measure.startTick, measure.length, measure.upbeat, measure.beats, measure.fullBeats,
        measure.denominator, measure.HasFlag(tn_meas::ShowsMeter)};
}

int CScoreLayout::GetPartBandSize(int partIndex) const
{
    const CMIDItrack* part = doc_.GetPart(partIndex);
    // A missing part or a band number outside the built bands gets the fallback size 100, so this
    // can be called before any build.
    if (part == nullptr || part->band < 0 || part->band >= bands_.GetBandCount())
        return 100;
    return bands_.GetBand(part->band).AbsSize();
}

int CScoreLayout::GetFirstBandSize() const
{
    // Starts at 1 because part 0 is the global part. The first part with a valid band decides, and
    // 64 is returned if there is none.
    for (int i = 1; i < doc_.GetScore().GetPartCount(); ++i) {
        const CMIDItrack* part = doc_.GetPart(i);
        if (part->band >= 0 && part->band < bands_.GetBandCount())
            return bands_.GetBand(part->band).AbsSize();
    }
    return 64;
}

std::optional<std::map<const CMIDIevent*, CObjPos>> CScoreLayout::FindTitleBlockMoves()
{
    const platform::TextMetrics* metrics = fonts_ != nullptr ? fonts_->GetTextMetrics() : nullptr;
    const CMIDItrack* global = doc_.GetPart(0);
    // Leaves before the build when there is nothing to measure with or no title text, so the
    // existing layout stays untouched. The empty optional also differs from an empty map, which
    // means the rules ran and moved nothing.
    if (metrics == nullptr || global == nullptr || !HasTitleBlockTexts(*global))
        return std::nullopt;
    // Must come before the placer is made: the placer reads these measures, and its grid value is
    // the size of part 0's band, which would otherwise come from an earlier build.
    BuildMeasureLayout();
    TitleBlockMoves moves;
    CPagePlacer placer(doc_, measures_, *metrics, moves, GetPartBandSize(0));
    ApplyTitleBlockRules(doc_, measures_, placer, moves);
    return moves;
}

DocLayoutFactory MakeScoreLayoutFactory(const CLayoutFonts* fonts)
{
    // The factory captures the bare pointer and hands it to each layout, so the fonts must outlive
    // both; null is allowed and makes FindTitleBlockMoves return nothing.
    return [fonts](CTirvonDoc& doc) -> std::unique_ptr<CDocLayout> { return std::make_unique<CScoreLayout>(doc, fonts); };
}

CScoreLayout& ScoreLayoutOf(CTirvonDoc& doc)
{
    // Casting the pointer rather than the reference yields null for another kind of layout, so the
    // mismatch can be reported with a message of its own.
    auto* layout = dynamic_cast<CScoreLayout*>(&doc.GetLayout());
    if (layout == nullptr)
        platform::throwInvalidArgument("ScoreLayoutOf: the document's layout is not a score layout");
    return *layout;
}
