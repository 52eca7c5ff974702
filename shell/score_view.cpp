// The score view's lifetime, its window's events, the selection's host and
// the backup timer.
#include "shell/score_view.h"

#include "commands/element_list.h"
#include "commands/part_overview.h"
#include "platform/app_commands.h"
#include "platform/message_format.h"
#include "platform/numbers.h"
#include "platform/qt_canvas.h"
#include "platform/qt_input.h"
#include "platform/settings.h"
#include "platform/string_table.h"
#include "platform/text_encoding.h"
#include "playback/midi_recorder.h"
#include "render/draw_object.h"
#include "render/view/preview_view.h"
#include "render/view/rich_text_editor.h"
#include "shell/frame_string_ids.h"
#include "shell/score_view_handlers.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPrinter>
#include <QWheelEvent>

namespace shell {

// --- the window ---------------------------------------------------------------------

CScoreViewWindow::CScoreViewWindow(CTirvonView& view, CTirvonDoc& doc, platform::Settings& settings,
    const platform::TextMetrics& metrics, QWidget* parent)
    : CCoreViewWindow(doc, settings, metrics, parent), view_(&view)
{
    // Without tracking, Qt reports moves only while a button is down, and the view would learn
    // nothing of a mouse that merely hovers.
    viewport()->setMouseTracking(true);
}

void CScoreViewWindow::ZoomIn()
{
    if (view_ != nullptr)
        view_->ZoomIn();
}

void CScoreViewWindow::ZoomOut()
{
    if (view_ != nullptr)
        view_->ZoomOut();
}

// The modifiers are taken from the event before the view is called, because its handlers ask the
// keyboard state for Alt and Shift, and a key pressed while another widget had the focus never
// reached keyPressEvent. Buttons other than left and right are swallowed without effect.
void CScoreViewWindow::mousePressEvent(QMouseEvent* event)
{
    if (view_ == nullptr)
        return;
    const QPoint point = event->position().toPoint();
    view_->Keyboard().SetAltFromEvent(event->modifiers().testFlag(Qt::AltModifier));
    view_->Keyboard().SetShiftFromEvent(event->modifiers().testFlag(Qt::ShiftModifier));
    const unsigned flags = platform::input::MouseFlagsFromEvent(*event);
    if (event->button() == Qt::LeftButton)
        view_->OnLButtonDown(flags, point);
    else if (event->button() == Qt::RightButton)
        view_->OnRButtonDown(flags, point);
    event->accept();
}

// Only the left button has a release to handle; the right button does all its work on the press.
void CScoreViewWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (view_ == nullptr)
        return;
    view_->Keyboard().SetAltFromEvent(event->modifiers().testFlag(Qt::AltModifier));
    if (event->button() == Qt::LeftButton)
        view_->OnLButtonUp(platform::input::MouseFlagsFromEvent(*event), event->position().toPoint());
    event->accept();
}

void CScoreViewWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (view_ == nullptr)
        return;
    view_->Keyboard().SetAltFromEvent(event->modifiers().testFlag(Qt::AltModifier));
    view_->OnMouseMove(platform::input::MouseFlagsFromEvent(*event), event->position().toPoint());
    event->accept();
}

// Qt sends the second press of a double click here instead of to mousePressEvent, so OnLButtonDown
// runs once for the pair, while the release after it still arrives as usual.
void CScoreViewWindow::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (view_ != nullptr && event->button() == Qt::LeftButton)
        view_->OnLButtonDblClk(event->position().toPoint());
    event->accept();
}

void CScoreViewWindow::wheelEvent(QWheelEvent* event)
{
    // The view gets the first turn; only when it returns false does the page view scroll or zoom.
    if (view_ != nullptr && view_->OnMouseWheel(event->angleDelta().y(), event->position().toPoint())) {
        event->accept();
        return;
    }
    BaseWheel(event);
}

void CScoreViewWindow::keyPressEvent(QKeyEvent* event)
{
    if (view_ == nullptr)
        return;
    // Tracked before the code is looked at, so that a key with code 0 still updates the keyboard
    // state, and OnKeyDown already sees the new state.
    platform::input::TrackKeyEvent(view_->Keyboard(), *event, true);
    const int code = platform::input::KeyCodeFromEvent(*event);
    if (code != 0)
        view_->OnKeyDown(code);
    event->accept();
}

void CScoreViewWindow::keyReleaseEvent(QKeyEvent* event)
{
    if (view_ != nullptr)
        platform::input::TrackKeyEvent(view_->Keyboard(), *event, false);
    event->accept();
}

void CScoreViewWindow::focusOutEvent(QFocusEvent* event)
{
    if (view_ != nullptr) {
        view_->Selection().ResetTracker(IViewSelection::TrackerErase, nullptr);
        // A focus that goes to the in-place editor is no end of the press.
        if (GetRichEditor() == nullptr || !GetRichEditor()->isAncestorOf(QApplication::focusWidget()))
            view_->CancelPress();
        // The release of a key still held now goes to another widget; without this, Alt or Shift
        // would seem to stay down.
        view_->Keyboard().Clear();
    }
    CCoreViewWindow::focusOutEvent(event);
}

void CScoreViewWindow::contextMenuEvent(QContextMenuEvent* event)
{
    // A mouse's right button already went through the press; the keyboard's
    // menu key comes here alone.
    if (view_ != nullptr && event->reason() == QContextMenuEvent::Keyboard)
        view_->OnRButtonDown(0, QPoint(-1, -1));
    event->accept();
}

void CScoreViewWindow::changeEvent(QEvent* event)
{
    // This event comes both when the window becomes active and when it stops being so; the
    // isActiveWindow test lets only the loss end a press.
    if (view_ != nullptr && event->type() == QEvent::ActivationChange && !isActiveWindow())
        view_->CancelPress();
    CCoreViewWindow::changeEvent(event);
}

bool CScoreViewWindow::viewportEvent(QEvent* event)
{
    // A grab taken by another widget (a popup, a drag) ends the press.
    if (view_ != nullptr && event->type() == QEvent::UngrabMouse)
        view_->CancelPress();
    return CCoreViewWindow::viewportEvent(event);
}

bool CScoreViewWindow::event(QEvent* event)
{
    // Esc is the area tool's shortcut; while a voice-connection line is
    // selected it first clears that selection, as a key of the view. While
    // a press is held every key goes to the press: Esc ends a stretch, and
    // no shortcut edits the score under a drag's preview.
    if (view_ != nullptr && event->type() == QEvent::ShortcutOverride) {
        // Accepting a ShortcutOverride makes Qt deliver the key as an ordinary key press instead
        // of running a shortcut, so it arrives in keyPressEvent. With a line selected only the
        // bare Esc is taken: Shift+Esc stays a shortcut unless a button is held.
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier
                && Core().GetSelectedVoiceConnection() != nullptr)
            || view_->Selection().IsButtonHeld()) {
            event->accept();
            return true;
        }
    }
    return CCoreViewWindow::event(event);
}

// --- the view -------------------------------------------------------------------------------

CTirvonView::CTirvonView(CTirvonDoc& doc, const SScoreViewContext& context,
    std::shared_ptr<const platform::TextMetrics> metrics, QWidget* parent)
    : doc_(doc), context_(context), metrics_(std::move(metrics)),
      window_(new CScoreViewWindow(*this, doc, context.settings, *metrics_, parent)), positions_(doc),
      timers_(context.makeTimers ? context.makeTimers() : std::make_unique<platform::TimerSet>())
{
    window_->setObjectName(QStringLiteral("scoreView"));
    // From here on the printer choice is never null. It is set in the view's own copy of the
    // context, so a choice made here is not shared with other views.
    if (context_.printer == nullptr)
        context_.printer = std::make_shared<SPrinterChoice>();
    // The function holds its own share of the choice and reads it at each call, so a later print
    // setup takes effect without installing it again. Until then it reports no paper.
    window_->SetPaperSource([choice = context_.printer]() -> std::optional<platform::PaperSize> {
        return choice->chosen ? std::optional(platform::PaperOf(*choice->printer)) : std::nullopt;
    });
    // Captures the view, so the window must not call it once the view is gone; the destructor
    // therefore ends an open edit itself.
    window_->SetRichEditBar([this](bool shown) {
        const std::function<void(int)>& change = shown ? context_.showBar : context_.hideBar;
        if (change)
            change(cmd::BarRich);
    });
    // Needs the window's core, so it follows the window; the handlers installed next need the
    // selection.
    selection_ = std::make_unique<CTirvonSelection>(window_->Core(), *this);
    InstallHandlers(*this);
    AddToolCommands();
    AddViewCommands();
    AddEditCommands();
    AddFileCommands();
    AddLayoutCommands();
    AddDocumentEditCommands();
    AddOptionCommands();
    AddScoreToolCommands();
    AddPartOverviewCommands();
    AddElementListCommands();
    if (context_.player != nullptr)
        AddPlayerCommands();
    window_->OnInitialUpdate();
    if (context_.showZoom)
        context_.showZoom(window_->GetZoom());
    // Comes last, as the timer callbacks use the window, the selection and the player.
    StartTimers();
}

// Tears down in a fixed order: the player lets go of the score, the timers stop, the window is cut
// off, and only then do the list and the selection go. The window belongs to its parent widget but
// is used throughout, so the view has to be destroyed before it.
CTirvonView::~CTirvonView()
{
    HideToolTip();
    delete tip_.data();
    // Another document's playback goes on; this one's stops and the player
    // forgets the score that is about to go.
    if (context_.player != nullptr && PlaysThisDocument()) {
        // Stop comes first, while the score and positions_ it is given still exist; then the
        // player's pointers to them are cleared.
        context_.player->Command(&doc_.GetScore(), &positions_, CMidiRecorder::PlayCommand::Stop);
        context_.player->SetSource(nullptr, nullptr);
    }
    timers_->killTimer(kBackupTimerId);
    timers_->killTimer(kPlayCursorTimerId);
    // From here on window events find a null view and are dropped, so none can reach a selection
    // that is being destroyed.
    window_->Detach();
    // An edit still open ends here, and takes the rich-editing bar with it.
    if (window_->GetRichEditedElement() != nullptr)
        window_->EndRichEdit();
    elementList_.reset();
    selection_.reset();
}

QWidget* CTirvonView::Widget()
{
    return window_;
}

// The window goes first: the last page is read from its updated core, and the two list windows are
// refreshed after that.
void CTirvonView::OnUpdate(ViewHint hint)
{
    window_->OnUpdate(hint);
    window_->SetLastPage(window_->Core().GetLastPage());
    RefreshPartOverview();
    RefreshElementList();
}

QString CTirvonView::PageText() const
{
    // Pages count from 0 inside and from 1 for the user: current page 0 with last page 4 reads
    // "1/5".
    const std::string pages = platform::cformat("%d/%d", window_->GetCurrentPage() + 1, window_->GetLastPage() + 1);
    return QString::fromStdString(platform::cp1252ToUtf8(
        platform::formatMessage(platform::loadString(str::PageOfPages), {pages})));
}

// --- timers ---------------------------------------------------------------------------------

void CTirvonView::StartTimers()
{
    // backupSuspended_ starts as false, which stands for a running timer, so the timer is set
    // first. The update that follows stops it again at once if the player is already busy.
    timers_->setTimer(kBackupTimerId, kBackupMilliseconds, [this] { OnBackupTimer(); });
    UpdateBackupTimer();
    // Checking the player here as well lets the backup timer stop or resume within about 16 ms of
    // a change, not at the next backup.
    timers_->setTimer(kPlayCursorTimerId, kPlayCursorMilliseconds, [this] {
        UpdateBackupTimer();
        UpdatePlayCursor();
    });
}

void CTirvonView::UpdateBackupTimer()
{
    bool busy = false;
    if (context_.player != nullptr) {
        const CMidiRecorder::State state = context_.player->GetState();
        busy = state != CMidiRecorder::State::Idle && state != CMidiRecorder::State::PlainOutput;
    }
    // Acts on a change only. Setting the timer anew on every 16 ms tick could keep its 60 seconds
    // from ever running out.
    if (busy == backupSuspended_)
        return;
    if (busy)
        timers_->killTimer(kBackupTimerId);
    else
        timers_->setTimer(kBackupTimerId, kBackupMilliseconds, [this] { OnBackupTimer(); });
    backupSuspended_ = busy;
}

void CTirvonView::OnBackupTimer()
{
    // Asked again here, as the player may have started since the last tick. A backup that is
    // passed over is not made up for; the next try is the next turn of the timer.
    UpdateBackupTimer();
    // A backup in the middle of a press would write a preview or a live edit.
    if (backupSuspended_ || selection_->IsButtonHeld() || marginDrag_.kind != margin::None)
        return;
    // The time comes from the view's own timer service, so one supplied through makeTimers also
    // sets the clock for backups.
    doc_.AutoSave(timers_->tickCount());
}

// --- the selection's host ---------------------------------------------------------------------

SPagePoint CTirvonView::DeviceToLogical(SPagePoint client, bool) const
{
    // The argument holds client pixels in spite of its type; the result is in page units. The
    // second parameter makes no difference here.
    return window_->DeviceToPage(QPoint(client.x, client.y));
}

SPagePoint CTirvonView::PagePoint(QPoint client) const
{
    return window_->DeviceToPage(client);
}

void CTirvonView::SetStatusText(const std::string& text)
{
    if (context_.showStatus)
        context_.showStatus(text);
}

void CTirvonView::SetCapture(bool capture)
{
    // Only notes the state for HasCapture. Qt itself keeps sending moves to the widget that was
    // pressed until the button is released.
    captured_ = capture;
}

void CTirvonView::InvalidateOverlay()
{
    // Asks for a repaint later instead of painting now, so several calls in a row can end in one
    // repaint.
    window_->viewport()->update();
}

void CTirvonView::RunViewCommand(int id)
{
    SendViewCommand(id);
}

bool CTirvonView::SendViewCommand(int id)
{
    // The second target is asked only when the first returns false, so a command runs in one place
    // at most.
    return front_.runCommand(id) || runCommand(id);
}

// --- the commands before the view's own ----------------------------------------------------

bool CTirvonView::CFrontCommands::runCommand(int id)
{
    CScoreViewWindow& window = *view_.window_;
    // An open text editor comes first, and a command it does not execute goes on down the chain.
    // Delete then hides a selected voice connection; with none selected that call returns false,
    // and the selection gets the command.
    if (CRichTextEditor* editor = window.GetRichEditor(); editor != nullptr && editor->ExecuteCommand(id))
        return true;
    if (id == cmd::EditDelete && view_.HideSelectedVoiceConnection())
        return true;
    return view_.selection_->OnCmdMsg(id);
}

// Asks the editor and the voice connection in the same order as runCommand, so that a menu item
// shows the state of the target that would run it. Keep the two in step when adding a target.
bool CTirvonView::CFrontCommands::runUpdate(platform::CommandUpdate& update)
{
    CScoreViewWindow& window = *view_.window_;
    if (CRichTextEditor* editor = window.GetRichEditor()) {
        if (const auto state = editor->CommandState(update.id())) {
            update.enable(state->enabled);
            update.setCheck(state->checked);
            return true;
        }
    }
    if (update.id() == cmd::EditDelete && window.Core().GetSelectedVoiceConnection() != nullptr) {
        update.enable(true);
        return true;
    }
    CTirvonSelectionHandler& owner = Owner();
    CTirvonSelectionHandler& idle = view_.selection_->GetHandler(tn_handler::Idle);
    // The idle handler is the fallback for what the owner does not know; comparing the addresses
    // avoids asking it twice when it is the owner itself.
    return owner.runUpdate(update) || (&owner != &idle && idle.runUpdate(update));
}

// Follows the order of runUpdate but only reports whether a target exists; it neither runs a
// command nor sets a state.
bool CTirvonView::CFrontCommands::hasCommandHandler(int id) const
{
    CScoreViewWindow& window = *view_.window_;
    if (CRichTextEditor* editor = window.GetRichEditor(); editor != nullptr && editor->CommandState(id).has_value())
        return true;
    if (id == cmd::EditDelete && window.Core().GetSelectedVoiceConnection() != nullptr)
        return true;
    CTirvonSelectionHandler& owner = Owner();
    return owner.hasCommandHandler(id) || view_.selection_->GetHandler(tn_handler::Idle).hasCommandHandler(id);
}

// The handler the selection offers a command to first: the owner of the
// object under the mouse, else the active handler.
CTirvonSelectionHandler& CTirvonView::CFrontCommands::Owner() const
{
    return view_.selection_->OwnerOfHot();
}

void CTirvonView::LayOutAgain()
{
    window_->Rebuild();
}

QPoint CTirvonView::ScreenPoint(QPoint client) const
{
    // Client points count from the viewport's corner, so the viewport has to map them; the
    // window's own corner can lie elsewhere.
    return window_->viewport()->mapToGlobal(client);
}

// --- the palette's drops ---------------------------------------------------------------------

void CTirvonView::HoverItem(int keyFlags, QPoint point, int handlerSlot, const std::string& dropCode)
{
    // Slots run from 0 to Count - 1. Any other value, such as -1, means that the item names no
    // handler, and the active one takes it.
    if (handlerSlot < 0 || handlerSlot >= tn_handler::Count)
        handlerSlot = selection_->GetActiveSlot();
    selection_->HoverItem(static_cast<unsigned>(keyFlags), {point.x(), point.y()}, handlerSlot, dropCode);
}

void CTirvonView::DropItem(int keyFlags, QPoint point, int handlerSlot, int elementType, const std::string& dropCode)
{
    // The same fallback as in HoverItem, but worked out anew at the drop, so the handler active at
    // that moment receives the item.
    if (handlerSlot < 0 || handlerSlot >= tn_handler::Count)
        handlerSlot = selection_->GetActiveSlot();
    selection_->DropItem(static_cast<unsigned>(keyFlags), {point.x(), point.y()}, handlerSlot, elementType, dropCode);
}

bool CTirvonView::AddSlurToSelection(int placement)
{
    return selection_->AddSlurToSelection(placement);
}

// --- the factory ------------------------------------------------------------------------------

ViewFactory ScoreViewFactory(SScoreViewContext context)
{
    // Made once and shared by all views of this factory; each view holds a share, so the metrics
    // outlive the factory if need be.
    auto metrics = std::make_shared<const platform::QtTextMetrics>();
    // The context is kept by value and copied into each view, but its settings, dialogs and player
    // are only referred to and must outlive them all.
    return [context = std::move(context), metrics](
               CTirvonDoc& doc, QWidget* parent) -> std::unique_ptr<CScoreViewHost> {
        return std::make_unique<CTirvonView>(doc, context, metrics, parent);
    };
}

} // namespace shell
