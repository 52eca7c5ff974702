// The interaction handlers of a score view, each put into its selection slot
// with the services it needs of the application: dialogs, the player's
// audition, settings. The view calls InstallHandlers once, right after
// making its selection; until a group is installed its slots hold the idle
// base handler.
#pragma once

#include "interaction/note_handler.h"

namespace shell {

class CTirvonView;

void InstallNoteHandler(CTirvonView& view);          // slot 1 (score_view_handlers_note.cpp)
// The note handler's chord dialog and settings (score_view_handlers_note_keys.cpp).
SNoteKeyServices NoteKeyServices(CTirvonView& view);
void InstallAreaAndTickHandlers(CTirvonView& view);  // slots 12 and 10 (score_view_handlers_area.cpp)
void InstallTextAndLyricHandlers(CTirvonView& view); // slots 2, 3 and 13 (score_view_handlers_text.cpp)
void InstallPositionHandlers(CTirvonView& view);     // slots 4, 5, 7, 8, 9, 11 (score_view_handlers_position.cpp)
void InstallStemHandler(CTirvonView& view);          // slot 6 (score_view_handlers_stem.cpp)
void InstallStaffHeaderHandler(CTirvonView& view);   // slot 14 (score_view_handlers_staff.cpp)

inline void InstallHandlers(CTirvonView& view)
{
    InstallNoteHandler(view);
    InstallAreaAndTickHandlers(view);
    InstallTextAndLyricHandlers(view);
    InstallPositionHandlers(view);
    InstallStemHandler(view);
    InstallStaffHeaderHandler(view);
}

} // namespace shell
