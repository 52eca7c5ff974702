#include "render/score_layout.h"

#include "document/tirvon_doc.h"
#include "platform/errors.h"
#include "render/measure_builder.h"

CScoreLayout::CScoreLayout(CTirvonDoc& doc, const CLayoutFonts* fonts)
    : doc_(doc)
    , bands_(doc.GetServices().prompts, fonts)
    , measures_(doc.GetServices().prompts)
{
}

int CScoreLayout::LayOutMeasures()
{
    const CMIDIfile& score = doc_.GetScore();
    const CMIDItrack* global = score.GetPart(0);
    SMeasureLayoutInput input{score, doc_.GetPageWidth(), doc_.GetPageHeight(), doc_.GetFirstPageMargins(),
        global != nullptr ? PageMarginsOf(*global) : CVisMeasCreator::PageMarginMap{},
        [this](const CMIDIevent& element) { return doc_.GetProfileObjPos(&element); }};
    const int lastPage = BuildMeasures(measures_, bands_, input);
    // The automatic beams follow the meters of the measures just laid out.
    if (lastPage >= 0)
        doc_.AutoBeamByMeter();
    return lastPage;
}

int CScoreLayout::GetFirstMeasureLength() const
{
    return measures_.IsEmpty() ? 0 : measures_.GetMeasure(0).length;
}

int CScoreLayout::GetBandLowestKey(int band) const
{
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
    if (part == nullptr || part->band < 0 || part->band >= bands_.GetBandCount())
        return 100;
    return bands_.GetBand(part->band).AbsSize();
}

int CScoreLayout::GetFirstBandSize() const
{
    for (int i = 1; i < doc_.GetScore().GetPartCount(); ++i) {
        const CMIDItrack* part = doc_.GetPart(i);
        if (part->band >= 0 && part->band < bands_.GetBandCount())
            return bands_.GetBand(part->band).AbsSize();
    }
    return 64;
}

DocLayoutFactory MakeScoreLayoutFactory(const CLayoutFonts* fonts)
{
    return [fonts](CTirvonDoc& doc) -> std::unique_ptr<CDocLayout> { return std::make_unique<CScoreLayout>(doc, fonts); };
}

CScoreLayout& ScoreLayoutOf(CTirvonDoc& doc)
{
    auto* layout = dynamic_cast<CScoreLayout*>(&doc.GetLayout());
    if (layout == nullptr)
        platform::throwInvalidArgument("ScoreLayoutOf: the document's layout is not a score layout");
    return *layout;
}
