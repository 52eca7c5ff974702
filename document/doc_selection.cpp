// The document's selection: its modes, the membership test and the walk over
// the selected elements.
#include "document/doc_selection.h"

#include "platform/errors.h"

#include <string>

// Decides which parts and elements are selected by combining a mode and tick range held here with
// the selected flags stored in the score. The mode picks which of these counts, so flags left from
// an earlier mode mean nothing until a mode that reads them is set. The walk tests elements with
// the same function as a single query in range mode. First resets the walk position and Next
// resumes from it, so one object carries one walk at a time.
CDocSelection::CDocSelection(CMIDIfile& score)
    : score_(score)
{
}

CMIDItrack& CDocSelection::PartOrThrow(int partIndex) const
{
    CMIDItrack* part = score_.GetPart(partIndex);
    if (part == nullptr)
        platform::throwInvalidArgument("CDocSelection: part index " + std::to_string(partIndex) + " out of range");
    return *part;
}

int CDocSelection::Get(int* start, int* end) const
{
    if (start != nullptr)
        *start = rangeStart_;
    if (end != nullptr)
        *end = rangeEnd_;
    return mode_;
}

void CDocSelection::Set(int mode, std::int32_t start, std::int32_t end)
{
    mode_ = mode;
    SetRange(start, end);
}

void CDocSelection::SetRange(std::int32_t start, std::int32_t end)
{
    rangeStart_ = start;
    rangeEnd_ = end;
}

bool CDocSelection::IsSelected(int partIndex, int elementIndex) const
{
    switch (mode_) {
    case tn_select::All:
        return true;
    case tn_select::Parts:
        return PartOrThrow(partIndex).selected != 0;
    case tn_select::Elements: {
        const CMIDItrack& part = PartOrThrow(partIndex);
        // Select sets the part's flag along with an element's, so in this mode the flag tells that
        // elements of the part were picked.
        if (elementIndex < 0)
            return part.selected != 0;
        const CMIDIevent* element = part.GetAt(elementIndex);
        return element != nullptr && element->selected != 0;
    }
    case tn_select::Range: {
        const CMIDItrack& part = PartOrThrow(partIndex);
        // A range runs across the parts, so the part itself counts as selected whatever its flag
        // says.
        if (elementIndex < 0)
            return true;
        // Checked here because IsElementSelected dereferences the element without a test.
        if (elementIndex >= part.GetSize())
            platform::throwInvalidArgument("CDocSelection::IsSelected: element index out of range");
        return IsElementSelected(partIndex, part, elementIndex);
    }
    default:
        return false;
    }
}

bool CDocSelection::IsElementSelected(int partIndex, const CMIDItrack& part, int elementIndex) const
{
    const CMIDIevent& element = *part.GetAt(elementIndex);
    switch (mode_) {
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
        // The end is exclusive and only the start time counts: for [480, 960) an element at 480 is
        // in, one at 960 is out, and so is a long note that begins at 470.
        return element.time >= rangeStart_ && element.time < rangeEnd_;
    default:
        return false;
    }
}

void CDocSelection::ClearFlags()
{
    for (const auto& part : score_.parts)
        part->SetSelected(false);
}

void CDocSelection::Clear()
{
    mode_ = tn_select::None;
    ClearFlags();
}

void CDocSelection::Select(int partIndex, int elementIndex, bool toggle, bool value)
{
    if (partIndex < 0) {
        // Only the mode changes; the flags stay as they were. With toggle, All becomes None and
        // any other mode becomes All.
        mode_ = toggle && mode_ == tn_select::All ? tn_select::None : tn_select::All;
    } else if (elementIndex < 0) {
        CMIDItrack& part = PartOrThrow(partIndex);
        // Part flags left from another mode would join the new selection. Within Parts mode they
        // stay, so several parts can be picked one after another.
        if (mode_ != tn_select::Parts) {
            for (const auto& each : score_.parts)
                each->selected = 0;
        }
        mode_ = tn_select::Parts;
        part.selected = (toggle ? part.selected == 0 : value) ? 1 : 0;
    } else {
        CMIDItrack& part = PartOrThrow(partIndex);
        CMIDIevent* element = part.GetAt(elementIndex);
        // Thrown before the mode or a flag changes, so a bad index leaves the selection as it was.
        if (element == nullptr)
            platform::throwInvalidArgument("CDocSelection::Select: element index out of range");
        if (mode_ != tn_select::Elements)
            ClearFlags();
        mode_ = tn_select::Elements;
        // Next skips a part whose flag is 0 in this mode, so without this the walk would miss the
        // element.
        part.selected = 1;
        element->selected = (toggle ? element->selected == 0 : value) ? 1 : 0;
    }
    rangeStart_ = 0;
    rangeEnd_ = mode_ == tn_select::All ? score_.GetLength() : 0;
}

void CDocSelection::SelectRange(int start, int end, bool extend)
{
    if (start >= end) {
        mode_ = tn_select::None;
        return;
    }
    if (mode_ != tn_select::Range) {
        mode_ = tn_select::Range;
        // A start of -1 means no range yet, so an extending call takes its own start. Extending by
        // [480, 960) and then by [240, 720) gives [240, 960).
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

CMIDIevent* CDocSelection::First(int& partIndex, int& elementIndex)
{
    walkPart_ = 0;
    // Next increments before it looks, so -1 makes element 0 of part 0 the first one tested.
    walkIndex_ = -1;
    return Next(partIndex, elementIndex);
}

CMIDIevent* CDocSelection::Next(int& partIndex, int& elementIndex)
{
    const int count = score_.GetPartCount();
    if (walkPart_ < 0 || walkPart_ >= count)
        return nullptr;
    for (;;) {
        ++walkIndex_;
        // A loop, since several empty or skipped parts can follow one another.
        while (walkIndex_ >= score_.GetPart(walkPart_)->GetSize()) {
            if (walkPart_ + 1 >= count)
                return nullptr;
            ++walkPart_;
            const CMIDItrack& part = *score_.GetPart(walkPart_);
            const bool entered = mode_ == tn_select::All || mode_ == tn_select::Range
                || ((mode_ == tn_select::Parts || mode_ == tn_select::Elements) && part.selected != 0);
            // An index equal to the size keeps the loop condition true, so an unselected part is
            // passed over without testing its elements.
            walkIndex_ = entered ? 0 : part.GetSize();
        }
        const CMIDItrack& part = *score_.GetPart(walkPart_);
        if (IsElementSelected(walkPart_, part, walkIndex_)) {
            partIndex = walkPart_;
            elementIndex = walkIndex_;
            return part.GetAt(walkIndex_);
        }
    }
}

void CDocSelection::KeepWalkOnInsert(int partIndex, int elementIndex)
{
    // With the walk at 5, an insertion at 3 moves its element to 6; the index follows, so Next
    // does not return that element twice.
    if (partIndex == walkPart_ && elementIndex <= walkIndex_)
        ++walkIndex_;
}

void CDocSelection::KeepWalkOnDelete(int partIndex, int elementIndex)
{
    // Deleting the walk's own element at 5 sets the index to 4, and Next then looks at 5, where
    // the following element has moved.
    if (partIndex == walkPart_ && elementIndex <= walkIndex_)
        --walkIndex_;
}
