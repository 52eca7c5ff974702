/*
 * Fills six selection slots with the handlers for the page, notes, systems, bars, profiles and
 * splitting, giving services only to the two that ask something of the view or the application.
 */
#include "shell/score_view_handlers.h"

#include "interaction/objpos_handlers.h"
#include "interaction/system_handlers.h"
#include "render/view/core_view_window.h"
#include "shell/score_view.h"

#include <QApplication>
#include <QCursor>

namespace shell {

void InstallPositionHandlers(CTirvonView& view)
{
    CTirvonSelection& selection = view.Selection();
    SObjPosPageServices page;
    // The lambda holds the view by reference and asks its window at each call, so it reports an
    // editor opened long after installation.
    page.isTextEditOpen = [&view] { return view.Window().GetRichEditor() != nullptr; };
    selection.InstallHandler(tn_handler::ObjPosPage, std::make_unique<CTirvonSelectObjPosPage>(std::move(page)));
    selection.InstallHandler(tn_handler::ObjPosNote, std::make_unique<CTirvonSelectObjPosNote>());
    selection.InstallHandler(tn_handler::ObjPosSystem, std::make_unique<CTirvonSelectObjPosSys>());
    selection.InstallHandler(tn_handler::ObjPosBar, std::make_unique<CTirvonSelectObjPosBar>());
    selection.InstallHandler(tn_handler::ObjPosProfile, std::make_unique<CTirvonSelectObjPosProfile>());
    SSplitServices split;
    // Qt keeps override cursors on a stack, so each true needs one false after it, or the wait
    // cursor stays.
    split.showBusy = [](bool busy) {
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    };
    selection.InstallHandler(tn_handler::Split, std::make_unique<CTirvonSelectSplit>(std::move(split)));
}

} // namespace shell
