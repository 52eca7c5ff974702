// Carrying the effect of global and part-settings elements into the document
// and its parts. Only elements in their current form have an effect here.
#include "document/tirvon_doc.h"

#include <algorithm>
#include <cctype>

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

} // namespace

CMIDIevent& CTirvonDoc::NormalizeEvent(CMIDIevent& element, int partIndex, [[maybe_unused]] int elementIndex)
{
    CMIDItrack& part = PartOrThrow(partIndex);
    // The full type: a superseded element has no effect.
    switch (element.type) {
    case tn_type::Name:
        part.name = element.text;
        break;
    case tn_type::Program:
        if (element.time == 0)
            part.program = element.data[0];
        break;
    case tn_type::PartInfo:
        part.leftHand = element.data[0] != 0 ? 1 : 0;
        part.band = element.data[1];
        part.pitchOffset = element.data[2];
        part.channel = element.data[3] - 1;
        part.program = element.data[4] - 1;
        ValidatePartStaffs();
        break;
    case tn_type::StaffSetup:
        layout_->SetBandSpec(element.text, symbolPercent_);
        ValidatePartStaffs();
        break;
    default:
        ApplyGlobalElement(element, part);
        break;
    }
    return element;
}

void CTirvonDoc::ApplyGlobalElement(CMIDIevent& element, CMIDItrack& part)
{
    const bool ownElement = element.level == 0;
    switch (element.type) {
    case tn_type::Copyright:
        if (ownElement)
            titles_.copyright = element.text;
        break;
    case tn_type::Title:
        if (ownElement)
            titles_.title = element.text;
        break;
    case tn_type::SubTitle:
        if (ownElement)
            titles_.subtitle = element.text;
        break;
    case tn_type::Author:
        if (ownElement)
            titles_.author = element.text;
        break;
    case tn_type::CatalogueNumber:
        if (ownElement)
            titles_.catalogueNumber = element.text;
        break;
    case tn_type::Template:
        templateCode_ = upperCase(element.text);
        break;
    case tn_type::MeasureFormat:
        measureNumberFormat_ = {element.data[2], element.data[1], element.data[0]};
        break;
    case tn_type::MeasureNumber:
        layout_->SetMeasureNumberOffset(element.data[0]);
        break;
    case tn_type::Margins:
        if (element.ndata >= kMarginsWords) {
            if (element.data[0] == kFirstPageSelector)
                firstPageMargins_ = marginsOf(element);
            else if (element.data[0] == kOtherPagesSelector)
                otherPageMargins_ = marginsOf(element);
        }
        break;
    case tn_type::Profile:
        // The map points into part 0 only, which every change rescans.
        if (&part == GetPart(0))
            profileMap_[element.text] = &element;
        break;
    case tn_type::Pagenumber:
        firstPageNumber_ = element.data[0];
        break;
    default:
        break;
    }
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
