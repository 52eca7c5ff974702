#include "render/view_selection.h"

#include "document/tirvon_doc.h"
#include "model/element.h"

int CBasicViewSelection::SetActiveHandler(int slot)
{
    tracker_ = {};
    slot_ = slot;
    return slot;
}

void CBasicViewSelection::ResetTracker(int mode, std::string* status)
{
    if (status != nullptr)
        status->clear();
    if (mode == TrackerClear || mode == TrackerErase)
        tracker_ = {};
}

void CBasicViewSelection::UpdateAllViews()
{
    ForgetHotObject();
    doc_.UpdateAllViews(nullptr, 0);
}

bool IsNoteSymbol(const CMIDIevent* element)
{
    if (element == nullptr || element->type != tn_type::Symbol)
        return false;
    const std::string& t = element->text;
    return t == "t-small" || t == "t-note" || t == "t-dot" || t == "t-stop" || t.starts_with("acc-")
        || element->GetAttrInt("grace.note") != 0;
}
