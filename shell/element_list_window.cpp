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
#include "shell/frame_resources.h"
#include "shell/main_frame.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

namespace shell {
namespace {

// The window's frame on a screen, its title bar included, which the
// window's own rectangle leaves out until the window manager framed it.
void keepOnScreen(QWidget& window)
{
    std::vector<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens.push_back(screen->availableGeometry());
    const int titleBar = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const QRect frame = window.frameGeometry();
    const bool framed = frame.top() < window.geometry().top();
    const QRect wanted = framed ? frame : frame.adjusted(0, -titleBar, 0, 0);
    const QRect placed = ClampOntoScreens(wanted, screens);
    if (placed != wanted)
        window.move(window.pos() + placed.topLeft() - wanted.topLeft());
}

} // namespace

void CTirvonView::AddElementListCommands()
{
    commands::SElementListServices services{doc_, doc_.GetServices().prompts, context_.dialogs,
        [this]() -> const CVisMeasCreator* { return &ScoreLayoutOf(doc_).GetMeasures(); }};
    if (context_.player != nullptr)
        services.programName = [player = context_.player](int program) { return player->GetProgramName(program); };
    services.rebuild = [this] { window_->Rebuild(); };
    services.rebuildDrawObjects = [this] { window_->Core().RebuildDrawObjects(); };
    services.updateAllViews = [this] { doc_.UpdateAllViews(nullptr, ViewHint::Repaint); };
    services.log = [](std::string_view tag, const QWidget* window, int detail) { LogWindowEvent(tag, window, detail); };
    services.settings = &context_.settings;
    // No Qt parent: the view's window may go first.
    elementList_ = std::make_unique<commands::CElemList>(std::move(services));
    elementList_->setWindowFlag(Qt::Tool);
    elementList_->setObjectName(QStringLiteral("elementList"));
    elementListPlaced_ = elementList_->RestorePlacement();
    if (elementList_->isVisible())
        keepOnScreen(*elementList_);
    // The list is a window of its own: the undo keys of the main window reach it here.
    for (const platform::ui::Accelerator& accelerator : accelerators()) {
        if (accelerator.commandId != cmd::EditUndo && accelerator.commandId != cmd::EditRedo)
            continue;
        auto* action = new QAction(elementList_.get());
        action->setShortcut(QKeySequence(QString::fromLatin1(accelerator.keys.data(),
            static_cast<qsizetype>(accelerator.keys.size()))));
        action->setShortcutContext(Qt::WindowShortcut);
        const int id = accelerator.commandId;
        QObject::connect(action, &QAction::triggered, window_, [this, id] { SendViewCommand(id); });
        elementList_->addAction(action);
    }

    onCommand(cmd::ViewElements, [this] {
        LogWindowEvent("view.toggle-list", elementList_.get(), elementList_->isVisible() ? 1 : 0);
        if (elementList_->isVisible())
            elementList_->hide();
        else
            ShowElementList();
    });
    onUpdate(cmd::ViewElements, [this](platform::CommandUpdate& u) { u.setCheck(elementList_->isVisible()); });
}

void CTirvonView::RefreshElementList()
{
    if (elementList_ != nullptr && elementList_->isVisible())
        elementList_->Refresh();
}

void CTirvonView::ShowElementList()
{
    if (!elementListPlaced_) {
        // The first time, over the window it belongs to rather than at the screen's corner.
        elementList_->adjustSize();
        QRect placed(QPoint(), elementList_->size());
        placed.moveCenter(window_->window()->frameGeometry().center());
        elementList_->move(placed.topLeft());
        elementListPlaced_ = true;
    }
    elementList_->show();
    keepOnScreen(*elementList_);
}

void CTirvonView::ShowPartInElementList(int part)
{
    ShowElementList();
    elementList_->Fill(commands::FilterShowingPart(commands::tn_list_filter::General, part), -1, -1);
    elementList_->raise();
}

} // namespace shell
