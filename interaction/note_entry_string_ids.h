// String-table ids of the note entry handler; the English texts are in
// resources/strings/note_entry.inc.
#pragma once

namespace str {

constexpr int NoteSelected = 41499;  // the status text over a note
constexpr int NoteModifying = 41500; // the status text while a press edits a note
constexpr int NoteInserting = 41501; // the status text while a press writes a new note
constexpr int NoteCursor = 41502;    // the status text of the note the pointer would write

} // namespace str
