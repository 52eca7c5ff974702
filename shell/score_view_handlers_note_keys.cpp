// What the note handler's keys need of the application: the insert-chord
// dialog, run by the view's dialog runner over the view's window, and the
// setting that makes the accordion chord entry write its text as well.
#include "shell/score_view_handlers.h"

#include "commands/staff_chord_dialogs.h"
#include "document/tirvon_doc.h"
#include "platform/qt_dialog_base.h"
#include "platform/settings.h"
#include "shell/score_view.h"

namespace shell {

SNoteKeyServices NoteKeyServices(CTirvonView& view)
{
    SNoteKeyServices services;
    services.askChordText = [&view](std::string& text) {
        commands::CInsertChordDialog dialog(view.Document().GetServices().prompts, &view.Window());
        dialog.chord = text;
        if (view.Context().dialogs.runModal(dialog) != platform::kIdOk)
            return false;
        text = dialog.chord;
        return true;
    };
    services.writeAccordionChordText = [&view] {
        return view.Context().settings.getInt("Settings", "AccordionChordText", 0) != 0;
    };
    return services;
}

} // namespace shell
