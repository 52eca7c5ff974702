// The score view's element list window: made hidden with the view, shown
// and hidden by the View command, filled again after every update of the
// view while it shows, and asked by the part overview to show a part.
#include "shell/score_view.h"

#include "commands/element_list.h"
#include "platform/app_commands.h"
#include "playback/midi_recorder.h"
#include "render/score_layout.h"
#include "render/vis_meas_creator.h"
#include "shell/diagnostic_log.h"

namespace shell {

void CTirvonView::AddElementListCommands()
{
    commands::SElementListServices services{doc_, doc_.GetServices().prompts, context_.dialogs,
        [this]() -> const CVisMeasCreator* { return &ScoreLayoutOf(doc_).GetMeasures(); }};
    if (context_.player != nullptr)
        services.programName = [player = context_.player](int program) { return player->GetProgramName(program); };
    services.rebuild = [this] { window_->Rebuild(); };
    services.rebuildDrawObjects = [this] { window_->Core().RebuildDrawObjects(); };
    services.updateAllViews = [this] { doc_.UpdateAllViews(nullptr, 0); };
    services.log = [](std::string_view tag, const QWidget* window, int detail) { LogWindowEvent(tag, window, detail); };
    services.settings = &context_.settings;
    // No Qt parent: the view's window may go first.
    elementList_ = std::make_unique<commands::CElemList>(std::move(services));
    elementList_->setWindowFlag(Qt::Tool);
    elementList_->setObjectName(QStringLiteral("elementList"));
    elementList_->RestorePlacement();

    onCommand(cmd::ViewElements, [this] {
        LogWindowEvent("view.toggle-list", elementList_.get(), elementList_->isVisible() ? 1 : 0);
        elementList_->setVisible(!elementList_->isVisible());
    });
    onUpdate(cmd::ViewElements, [this](platform::CommandUpdate& u) { u.setCheck(elementList_->isVisible()); });
}

void CTirvonView::RefreshElementList()
{
    if (elementList_ != nullptr && elementList_->isVisible())
        elementList_->Refresh();
}

void CTirvonView::ShowPartInElementList(int part)
{
    elementList_->show();
    elementList_->Fill(commands::FilterShowingPart(commands::tn_list_filter::General, part), -1, -1);
    elementList_->raise();
}

} // namespace shell
