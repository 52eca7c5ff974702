// The note entry handler's pointer, drops and status text.
#include "interaction/note_handler.h"

CTirvonSelectNote::CTirvonSelectNote(SNoteEntryServices entry, SNoteKeyServices keys)
    : entry_(std::move(entry)), keys_(std::move(keys))
{
    RegisterCommands();
}

CTirvonSelectNote::~CTirvonSelectNote() = default;

bool CTirvonSelectNote::WantsDragFrom(CTirvonDrawObject&, SPagePoint) { return false; }
bool CTirvonSelectNote::OwnsObject(CTirvonDrawObject&) { return false; }
void CTirvonSelectNote::DropItem(unsigned, SPagePoint, int, const char*) {}
void CTirvonSelectNote::OnHover(SPagePoint point) { CTirvonSelectionHandler::OnHover(point); }
void CTirvonSelectNote::OnDrag(SPagePoint) {}
void CTirvonSelectNote::OnLButtonUp(unsigned, SPagePoint) {}
void CTirvonSelectNote::OnLButtonDown(unsigned, SPagePoint) {}
void CTirvonSelectNote::GetStatusText(std::string& text) { CTirvonSelectionHandler::GetStatusText(text); }
void CTirvonSelectNote::CancelPress() { CTirvonSelectionHandler::CancelPress(); }
bool CTirvonSelectNote::IsDrawnInNextBar(int, int) const { return false; }
void CTirvonSelectNote::CutAtInsert(int, int, unsigned) {}
CMIDIevent* CTirvonSelectNote::FindNoteAtCursor(int&, int&, bool) const { return nullptr; }
