// The document's selection: its modes, the membership test and the walk over
// the selected elements.
#include "document/tirvon_doc.h"

#include "platform/errors.h"

int CTirvonDoc::GetSelection(int* start, int* end) const
{
    if (start != nullptr)
        *start = rangeStart_;
    if (end != nullptr)
        *end = rangeEnd_;
    return selectionMode_;
}

bool CTirvonDoc::IsSelected(int partIndex, int elementIndex) const
{
    switch (selectionMode_) {
    case tn_select::All:
        return true;
    case tn_select::Parts:
        return PartOrThrow(partIndex).selected != 0;
    case tn_select::Elements: {
        const CMIDItrack& part = PartOrThrow(partIndex);
        if (elementIndex < 0)
            return part.selected != 0;
        const CMIDIevent* element = part.GetAt(elementIndex);
        return element != nullptr && element->selected != 0;
    }
    case tn_select::Range: {
        const CMIDItrack& part = PartOrThrow(partIndex);
        if (elementIndex < 0)
            return true;
        if (elementIndex >= part.GetSize())
            platform::throwInvalidArgument("CTirvonDoc::IsSelected: element index out of range");
        return IsElementSelected(partIndex, part, elementIndex);
    }
    default:
        return false;
    }
}

bool CTirvonDoc::IsElementSelected(int partIndex, const CMIDItrack& part, int elementIndex) const
{
    const CMIDIevent& element = *part.GetAt(elementIndex);
    switch (selectionMode_) {
    case tn_select::All:
        return true;
    case tn_select::Parts:
        return part.selected != 0;
    case tn_select::Elements:
        return element.selected != 0;
    case tn_select::Range:
        // The global part's settings at the start of the score are never
        // part of a range.
        if (partIndex == 0 && element.time == 0)
            return false;
        return element.time >= rangeStart_ && element.time < rangeEnd_;
    default:
        return false;
    }
}

void CTirvonDoc::ClearAllFlags()
{
    for (const auto& part : score_.parts)
        part->SetSelected(false);
}

void CTirvonDoc::ClearSelection()
{
    selectionMode_ = tn_select::None;
    ClearAllFlags();
}

void CTirvonDoc::Select(int partIndex, int elementIndex, bool toggle, bool value)
{
    if (partIndex < 0) {
        selectionMode_ = toggle && selectionMode_ == tn_select::All ? tn_select::None : tn_select::All;
    } else if (elementIndex < 0) {
        CMIDItrack& part = PartOrThrow(partIndex);
        if (selectionMode_ != tn_select::Parts) {
            for (const auto& each : score_.parts)
                each->selected = 0;
        }
        selectionMode_ = tn_select::Parts;
        part.selected = (toggle ? part.selected == 0 : value) ? 1 : 0;
    } else {
        CMIDItrack& part = PartOrThrow(partIndex);
        CMIDIevent* element = part.GetAt(elementIndex);
        if (element == nullptr)
            platform::throwInvalidArgument("CTirvonDoc::Select: element index out of range");
        if (selectionMode_ != tn_select::Elements)
            ClearAllFlags();
        selectionMode_ = tn_select::Elements;
        part.selected = 1;
        element->selected = (toggle ? element->selected == 0 : value) ? 1 : 0;
    }
    rangeStart_ = 0;
    rangeEnd_ = selectionMode_ == tn_select::All ? score_.GetLength() : 0;
}

void CTirvonDoc::SelectRange(int start, int end, bool extend)
{
    if (start >= end) {
        selectionMode_ = tn_select::None;
        return;
    }
    if (selectionMode_ != tn_select::Range) {
        selectionMode_ = tn_select::Range;
        rangeStart_ = -1;
        rangeEnd_ = 0;
    }
    if (extend) {
        if (rangeStart_ < 0 || rangeStart_ > start)
            rangeStart_ = start;
        if (end > rangeEnd_)
            rangeEnd_ = end;
    } else {
        rangeStart_ = start;
        rangeEnd_ = end;
    }
}

CMIDIevent* CTirvonDoc::GetFirstSelected(int& partIndex, int& elementIndex)
{
    iteratorPart_ = 0;
    iteratorIndex_ = -1;
    return GetNextSelected(partIndex, elementIndex);
}

CMIDIevent* CTirvonDoc::GetNextSelected(int& partIndex, int& elementIndex)
{
    const int count = score_.GetPartCount();
    if (iteratorPart_ < 0 || iteratorPart_ >= count)
        return nullptr;
    for (;;) {
        ++iteratorIndex_;
        while (iteratorIndex_ >= GetPart(iteratorPart_)->GetSize()) {
            if (iteratorPart_ + 1 >= count)
                return nullptr;
            ++iteratorPart_;
            const CMIDItrack& part = *GetPart(iteratorPart_);
            const bool entered = selectionMode_ == tn_select::All || selectionMode_ == tn_select::Range
                || ((selectionMode_ == tn_select::Parts || selectionMode_ == tn_select::Elements) && part.selected != 0);
            iteratorIndex_ = entered ? 0 : part.GetSize();
        }
        const CMIDItrack& part = *GetPart(iteratorPart_);
        if (IsElementSelected(iteratorPart_, part, iteratorIndex_)) {
            partIndex = iteratorPart_;
            elementIndex = iteratorIndex_;
            return part.GetAt(iteratorIndex_);
        }
    }
}

void CTirvonDoc::KeepIteratorOnInsert(int partIndex, int elementIndex)
{
    if (partIndex == iteratorPart_ && elementIndex <= iteratorIndex_)
        ++iteratorIndex_;
}

void CTirvonDoc::KeepIteratorOnDelete(int partIndex, int elementIndex)
{
    if (partIndex == iteratorPart_ && elementIndex <= iteratorIndex_)
        --iteratorIndex_;
}
