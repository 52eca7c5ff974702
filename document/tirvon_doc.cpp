/*
 * Sets up a document with its layout and settings, passes updates on to the views and looks up
 * parts and elements. The public lookups answer a bad part index with null or -1, while
 * PartOrThrow raises an error before its caller has a part to change.
 */
#include "document/tirvon_doc.h"

#include "platform/errors.h"

CTirvonDoc::CTirvonDoc(const SDocServices& services)
    : services_(services)
    , undo_(*this)
{
    if (!services_.makeLayout)
        platform::throwInvalidArgument("CTirvonDoc: no layout factory in the document services");
    // The factory receives this document before its settings are loaded, so the layout cannot rely
    // on them while it is being made.
    layout_ = services_.makeLayout(*this);
    if (!layout_)
        platform::throwInvalidArgument("CTirvonDoc: the layout factory made no layout");
    SetPageSize(DefaultPageWidth, DefaultPageHeight);
    LoadSettings();
    ClearSelection();
}

CTirvonDoc::~CTirvonDoc() = default;

void CTirvonDoc::UpdateAllViews(const void* sender, ViewHint hint)
{
    if (views_ != nullptr)
        views_->UpdateAllViews(sender, hint);
}

CMIDIevent* CTirvonDoc::GetEvent(int partIndex, int elementIndex) const
{
    const CMIDItrack* part = GetPart(partIndex);
    return part == nullptr ? nullptr : part->GetAt(elementIndex);
}

int CTirvonDoc::IndexOfEvent(int partIndex, const CMIDIevent& element) const
{
    const CMIDItrack* part = GetPart(partIndex);
    return part == nullptr ? -1 : part->IndexOf(element);
}

CMIDItrack& CTirvonDoc::PartOrThrow(int partIndex) const
{
    CMIDItrack* part = GetPart(partIndex);
    if (part == nullptr)
        platform::throwInvalidArgument("CTirvonDoc: part index " + std::to_string(partIndex) + " out of range");
    return *part;
}
