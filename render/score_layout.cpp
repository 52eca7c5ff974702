#include "render/score_layout.h"

#include "document/tirvon_doc.h"
#include "model/profile.h"
#include "platform/errors.h"
#include "render/measure_builder.h"

namespace {

constexpr const char* kRootProfile = "ROOT";
constexpr const char* kTextProfile = "TEXT";

CED_Profile* profileData(CMIDIevent& profile)
{
    return dynamic_cast<CED_Profile*>(profile.GetExtraData(tn_type::Profile));
}

// The profile that gives an element its position: its own profile (or
// "TEXT" for texts, "ROOT" for anything else), else that name with "$", else
// the root profile; a profile that does not define positions hands on to its
// parent (its own profile name). A cycle of parents ends at the root.
CMIDIevent& positionProfile(CTirvonDoc& doc, const CMIDIevent& element)
{
    std::string name = element.profile;
    if (name.empty()) {
        const std::uint16_t type = element.TypeCode();
        name = type == tn_type::Text || type == tn_type::RichText ? kTextProfile : kRootProfile;
    }
    const CTirvonDoc::ProfileMap& map = doc.GetProfileMap();
    auto found = map.find(name);
    if (found == map.end())
        found = map.find(name + "$");
    CMIDIevent& candidate = found != map.end() ? *found->second : doc.GetRootProfile();
    CED_Profile* data = profileData(candidate);
    if (data == nullptr || (data->validBits & CED_Profile::Resolving) != 0)
        return doc.GetRootProfile();
    if ((data->flags & CED_Profile::AspectPosition) != 0)
        return candidate;
    data->validBits |= CED_Profile::Resolving;
    CMIDIevent& parent = positionProfile(doc, candidate);
    data->validBits &= ~CED_Profile::Resolving;
    return parent;
}

} // namespace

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
        [this](const CMIDIevent& element) { return positionProfile(doc_, element).pos[0]; }};
    return BuildMeasures(measures_, bands_, input);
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
