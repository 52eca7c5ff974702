// The staff header handler with its two dialogs and the part overview.
#include "shell/score_view_handlers.h"

#include "commands/staff_chord_dialogs.h"
#include "commands/system_grid_dialog.h"
#include "document/tirvon_doc.h"
#include "interaction/staff_header_handler.h"
#include "platform/qt_dialog_base.h"
#include "shell/score_view.h"

namespace shell {

// Prompts, runner and parent widget are looked up once and kept in the handler's lambdas by
// reference or plain pointer, so they must outlive the handler.
void InstallStaffHeaderHandler(CTirvonView& view)
{
    platform::Prompts& prompts = view.Document().GetServices().prompts;
    platform::DialogRunner& runner = view.Context().dialogs;
    QWidget* parent = view.Widget();
    SStaffHeaderServices services;
    // The dialog starts from the caller's grid size, which is written back only on OK; after a
    // cancel the caller keeps its value and gets false.
    services.editGridSize = [&prompts, &runner, parent](int& gridSize) {
        commands::CSystemGridDialog dialog(prompts, parent);
        dialog.grid = gridSize;
        if (runner.runModal(dialog) != platform::kIdOk)
            return false;
        gridSize = dialog.grid;
        return true;
    };
    // Cancel gives nullopt rather than a default choice. On OK the four answers are copied out
    // while the dialog still exists on the stack.
    services.chooseNewStaff = [&prompts, &runner, parent](const std::array<int, 5>& grids,
                                  const std::vector<std::string>& parts) -> std::optional<SNewStaffChoice> {
        commands::CAddBarDialog dialog(grids, parts, prompts, parent);
        if (runner.runModal(dialog) != platform::kIdOk)
            return std::nullopt;
        return SNewStaffChoice{
            dialog.GetBarDefinition(), dialog.IsNewPart(), dialog.GetPartName(), dialog.GetPartIndex()};
    };
    services.showPartOverview = [&view] { view.ShowPartOverview(); };
    view.Selection().InstallHandler(tn_handler::System, std::make_unique<CTirvonSelectSystem>(std::move(services)));
}

} // namespace shell
