// Carrying the effect of global and part-settings elements into the document
// and its parts, one rule per element type. Only elements in their current
// form have an effect here.
#include "document/tirvon_doc.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace {

// Margins elements carry the page selector and the four margins.
constexpr int kMarginsWords = 5;
constexpr int kFirstPageSelector = 0;
constexpr int kOtherPagesSelector = 1;

std::string upperCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
        [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

SPageMargins marginsOf(const CMIDIevent& element)
{
    return {element.data[1], element.data[2], element.data[3], element.data[4]};
}

// A title text counts only when it is the document's own.
void setOwnText(std::string& target, const CMIDIevent& element)
{
    if (element.level == 0)
        target = element.text;
}

} // namespace

struct CTirvonDoc::NormalizeRules {
    using Apply = void (*)(CTirvonDoc& doc, CMIDIevent& element, int partIndex, CMIDItrack& part);
    struct Rule {
        std::uint16_t type;
        Apply apply;
    };

    static void Copyright(CTirvonDoc& doc, CMIDIevent& e, int, CMIDItrack&) { setOwnText(doc.titles_.copyright, e); }
    static void Title(CTirvonDoc& doc, CMIDIevent& e, int, CMIDItrack&) { setOwnText(doc.titles_.title, e); }
    static void SubTitle(CTirvonDoc& doc, CMIDIevent& e, int, CMIDItrack&) { setOwnText(doc.titles_.subtitle, e); }
    static void Author(CTirvonDoc& doc, CMIDIevent& e, int, CMIDItrack&) { setOwnText(doc.titles_.author, e); }
    static void CatalogueNumber(CTirvonDoc& doc, CMIDIevent& e, int, CMIDItrack&)
    {
        setOwnText(doc.titles_.catalogueNumber, e);
    }

    static void Name(CTirvonDoc&, CMIDIevent& e, int, CMIDItrack& part) { part.name = e.text; }

    static void Program(CTirvonDoc&, CMIDIevent& e, int, CMIDItrack& part)
    {
        if (e.time == 0)
            part.program = e.data[0];
    }

    static void Template(CTirvonDoc& doc, CMIDIevent& e, int, CMIDItrack&) { doc.templateCode_ = upperCase(e.text); }

    static void PartInfo(CTirvonDoc& doc, CMIDIevent& e, int, CMIDItrack& part)
    {
        part.leftHand = e.data[0] != 0 ? 1 : 0;
        part.band = e.data[1];
        part.pitchOffset = e.data[2];
        part.channel = e.data[3] - 1;
        part.program = e.data[4] - 1;
        doc.ValidatePartStaffs();
    }

    static void MeasureFormat(CTirvonDoc& doc, CMIDIevent& e, int, CMIDItrack&)
    {
        doc.measureNumberFormat_ = {e.data[2], e.data[1], e.data[0]};
    }

    static void MeasureNumber(CTirvonDoc& doc, CMIDIevent& e, int, CMIDItrack&)
    {
        doc.layout_->SetMeasureNumberOffset(e.data[0]);
    }

    static void StaffSetup(CTirvonDoc& doc, CMIDIevent& e, int, CMIDItrack&)
    {
        doc.layout_->SetStaffSetup(e.text, doc.symbolPercent_);
        doc.ValidatePartStaffs();
    }

    static void Margins(CTirvonDoc& doc, CMIDIevent& e, int, CMIDItrack&)
    {
        if (e.ndata < kMarginsWords)
            return;
        if (e.data[0] == kFirstPageSelector)
            doc.firstPageMargins_ = marginsOf(e);
        else if (e.data[0] == kOtherPagesSelector)
            doc.otherPageMargins_ = marginsOf(e);
    }

    static void Profile(CTirvonDoc& doc, CMIDIevent& e, int partIndex, CMIDItrack&)
    {
        // The map points into part 0 only, which every change rescans.
        if (partIndex == 0)
            doc.profileMap_[e.text] = &e;
    }

    static void Pagenumber(CTirvonDoc& doc, CMIDIevent& e, int, CMIDItrack&) { doc.firstPageNumber_ = e.data[0]; }

    // Sorted by type.
    static constexpr Rule kRules[] = {
        {tn_type::Copyright, &Copyright},
        {tn_type::Name, &Name},
        {tn_type::Program, &Program},
        {tn_type::Template, &Template},
        {tn_type::PartInfo, &PartInfo},
        {tn_type::MeasureFormat, &MeasureFormat},
        {tn_type::Title, &Title},
        {tn_type::SubTitle, &SubTitle},
        {tn_type::Author, &Author},
        {tn_type::CatalogueNumber, &CatalogueNumber},
        {tn_type::MeasureNumber, &MeasureNumber},
        {tn_type::StaffSetup, &StaffSetup},
        {tn_type::Margins, &Margins},
        {tn_type::Profile, &Profile},
        {tn_type::Pagenumber, &Pagenumber},
    };

    // The rule of a full type: a superseded element has none.
    static Apply Find(std::uint16_t type)
    {
        static_assert(std::is_sorted(std::begin(kRules), std::end(kRules),
                          [](const Rule& a, const Rule& b) { return a.type < b.type; }),
            "the rules are searched by type");
        const auto it = std::lower_bound(std::begin(kRules), std::end(kRules), type,
            [](const Rule& rule, std::uint16_t wanted) { return rule.type < wanted; });
        return it != std::end(kRules) && it->type == type ? it->apply : nullptr;
    }
};

CMIDIevent& CTirvonDoc::NormalizeEvent(CMIDIevent& element, int partIndex, [[maybe_unused]] int elementIndex)
{
    CMIDItrack& part = PartOrThrow(partIndex);
    if (const NormalizeRules::Apply apply = NormalizeRules::Find(element.type))
        apply(*this, element, partIndex, part);
    return element;
}

int CTirvonDoc::NormalizeTrack(int partIndex)
{
    CMIDItrack& part = PartOrThrow(partIndex);
    if (partIndex == 0)
        RescanGlobalPart();
    for (int i = 0; i < part.GetSize();) {
        const CMIDIevent& element = NormalizeEvent(*part.GetAt(i), partIndex, i);
        if (element.type == tn_type::DeletionMark)
            part.RemoveAt(i);
        else
            ++i;
    }
    return 0;
}
