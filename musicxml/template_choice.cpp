#include "musicxml/template_choice.h"
#include "model/element_views.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace {

struct SPartInfoSetting {
    int part;     // counted in the score, part 0 being the global part
    int band;
    int leftHand; // -1: left as it is
};

struct STemplateChoice {
    std::string_view layout;
    std::string_view templateName;
    std::vector<SPartInfoSetting> settings;
};

const std::vector<STemplateChoice>& Choices()
{
    static const std::vector<STemplateChoice> choices = {
        {"bl", "FO3BAR", {}},
        {"lll", "FO3BAR", {}},
        {"rll", "FO3BAR", {}},
        {"ll", "OR4BAR", {{1, 1, 0}, {2, 1, 1}}},
        {"b", "OR4BAR", {}},
        {"rb", "PISOLO", {{1, 1, -1}, {2, 0, -1}, {3, 0, -1}}},
        {"rrb", "PI2SOLO", {{1, 2, -1}, {2, 1, -1}, {3, 0, -1}, {4, 0, -1}}},
        {"rbl", "FOSOLO", {{1, 2, -1}, {2, 1, -1}, {3, 1, -1}, {4, 0, -1}}},
    };
    return choices;
}

// Writes the staff band, and the hand unless it is -1, into the part's
// PartInfo element when the score has that part and the part has one.
void SetPartInfoData(CMIDIfile& score, int partNumber, int band, int leftHand)
{
    CMIDItrack* part = score.GetPart(partNumber);
    if (part == nullptr)
        return;
    CMIDIevent probe(tn_type::PartInfo);
    const int index = part->Find(tn_match::SameTimeAndType, probe, -1);
    CMIDIevent* info = part->GetAt(index);
    if (info == nullptr)
        return;
    AsPartInfo(*info).SetBand(band);
    if (leftHand >= 0)
        AsPartInfo(*info).SetLeftHand(leftHand);
}

} // namespace

std::string StaffLayoutText(const SMusicXmlImport& state, int partCount)
{
    // Per part: bit 0 a right-hand staff, bit 1 a left-hand one.
    std::vector<unsigned> hands(static_cast<std::size_t>(std::max(partCount, 0)), 0);
    for (const auto& map : state.partMaps) {
        if (map->part != nullptr && map->partIndex >= 0 && map->partIndex < partCount)
            hands[static_cast<std::size_t>(map->partIndex)] |= map->part->leftHand != 0 ? 2U : 1U;
    }
    std::string layout;
    for (const unsigned hand : hands)
        layout += hand == 3 ? 'b' : hand == 2 ? 'l' : 'r';
    return layout;
}

std::string ChooseTemplate(const std::string& layout, CMIDIfile& score)
{
    const auto& choices = Choices();
    const auto choice = std::find_if(choices.begin(), choices.end(),
        [&layout](const STemplateChoice& each) { return each.layout == layout; });
    if (choice == choices.end())
        return "DEF";
    for (const SPartInfoSetting& setting : choice->settings)
        SetPartInfoData(score, setting.part, setting.band, setting.leftHand);
    return std::string(choice->templateName);
}
