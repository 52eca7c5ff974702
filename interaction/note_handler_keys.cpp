// The note entry handler's keys, chord entry, context menu and commands.
#include "interaction/note_handler.h"

void CTirvonSelectNote::RegisterCommands() {}
void CTirvonSelectNote::OnContextMenu() { CTirvonSelectionHandler::OnContextMenu(); }
bool CTirvonSelectNote::OnKeyDown(int) { return false; }
bool CTirvonSelectNote::EnterChord(int) { return false; }
bool CTirvonSelectNote::IsValidChordText(std::string_view) { return false; }
void CTirvonSelectNote::TogglePart() {}
int CTirvonSelectNote::CreateSiblingPart(int) { return -1; }
void CTirvonSelectNote::ToggleShape(int) {}
void CTirvonSelectNote::InsertNoteAtCursor() {}
void CTirvonSelectNote::AddOctave(bool, bool) {}
void CTirvonSelectNote::InsertStop() {}
void CTirvonSelectNote::InsertContinuation() {}
void CTirvonSelectNote::OnDelete() {}
