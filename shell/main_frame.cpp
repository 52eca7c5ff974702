/*
 * Builds the main window around an MDI area and sends commands from tool bars, menus and shortcuts
 * through one router. SendCommand runs a command along RoutingChain, and UpdateBars then asks the
 * same router how the actions and status panes should look; an idle timer repeats that refresh.
 * Menus come from resource tables and are brought up to date just before they open. OnCreate must
 * run before documents are shown, because it creates the bars that the refresh and the switch
 * between documents use. Placement and bar layout are stored on closing and read back in OnCreate.
 */
#include "shell/main_frame.h"

#include "document/tirvon_doc.h"
#include "platform/app_commands.h"
#include "platform/language.h"
#include "platform/numbers.h"
#include "platform/string_table.h"
#include "platform/text_encoding.h"
#include "playback/midi_recorder.h"
#include "render/page_mapping.h"
#include "shell/child_frame.h"
#include "shell/diagnostic_log.h"
#include "shell/frame_resources.h"
#include "shell/frame_string_ids.h"
#include "shell/language_dialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QSvgRenderer>

#include <algorithm>
#include <climits>
#include <cstdio>

namespace shell {
namespace {

QString text(int id)
{
    return QString::fromStdString(platform::cp1252ToUtf8(platform::loadString(static_cast<unsigned>(id))));
}

// A bar's title, or the fallback's text when its string is missing.
QString textOr(int id, int fallbackId)
{
    const QString found = text(id);
    return found.isEmpty() ? text(fallbackId) : found;
}

// The tooltip part of a command's string ("prompt\ntip").
QString tipOf(int commandId)
{
    const QString whole = text(commandId);
    const auto newline = whole.indexOf(QLatin1Char('\n'));
    return newline < 0 ? whole : whole.mid(newline + 1);
}

// The part before the newline, shown in the status bar. "Open a file\nOpen" gives the prompt "Open
// a file" and the tip "Open"; a string without a newline serves as both.
QString promptOf(int commandId)
{
    const QString whole = text(commandId);
    const auto newline = whole.indexOf(QLatin1Char('\n'));
    return newline < 0 ? whole : whole.left(newline);
}

// Draws the command's SVG at two sizes, so that Qt can pick the nearer one instead of scaling. A
// command without a drawing gets a null icon.
QIcon iconOf(int commandId)
{
    const std::optional<std::string_view> svg = iconSvg(commandId);
    if (!svg)
        return {};
    QSvgRenderer renderer(QByteArray(svg->data(), static_cast<qsizetype>(svg->size())));
    QIcon icon;
    for (const int size : {16, 32}) {
        QPixmap pixmap(size, size);
        // A new pixmap has undefined contents, so it is cleared before the drawing goes on top.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter);
        // The painter has to let go of the pixmap before the icon takes it.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

// The bar ids a saved docking layout names, kept beside it.
constexpr const char* kLayoutStateKey = "State";
constexpr const char* kLayoutBarsKey = "Bars";
// Passed to both saveState and restoreState. Qt refuses a state saved under a different number, so
// changing it drops the layouts users have stored.
constexpr int kLayoutVersion = 1;

// What a document window keeps of the bars while another one is active.
constexpr const char* kPositionProperty = "positionText";
constexpr const char* kStatusProperty = "statusText";

} // namespace

// Writes ten numbers in the order FromText reads them. The last two are exclusive edges, left plus
// width and top plus height, because QRect::right() would be one less: left 100 and width 800 give
// 900.
std::string SWindowPlacement::ToText() const
{
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, "%u,%u,%d,%d,%d,%d,%d,%d,%d,%d", flags, showCommand, minPosition.x(),
        minPosition.y(), maxPosition.x(), maxPosition.y(), normal.left(), normal.top(), normal.left() + normal.width(),
        normal.top() + normal.height());
    return buffer;
}

std::optional<SWindowPlacement> SWindowPlacement::FromText(const std::string& text)
{
    constexpr int kLimit = platform::kMaxStoredWindowCoordinate;
    // The indexing below relies on getting ten values. The limit on both sides also keeps the
    // subtractions for width and height from overflowing.
    const std::optional<std::vector<int>> numbers = platform::parseBoundedIntegers(text, ',', 10, -kLimit, kLimit);
    // Flags and show command become unsigned below, where a negative number would turn into a huge
    // one.
    if (!numbers || (*numbers)[0] < 0 || (*numbers)[1] < 0)
        return std::nullopt;
    const std::vector<int>& n = *numbers;
    // An empty normal rectangle is no placement the program ever wrote.
    if (n[8] <= n[6] || n[9] <= n[7])
        return std::nullopt;
    SWindowPlacement p;
    p.flags = static_cast<unsigned>(n[0]);
    p.showCommand = static_cast<unsigned>(n[1]);
    p.minPosition = QPoint(n[2], n[3]);
    p.maxPosition = QPoint(n[4], n[5]);
    // Turns the exclusive edges back into a size: 100 and 900 give left 100 and width 800.
    p.normal = QRect(n[6], n[7], n[8] - n[6], n[9] - n[7]);
    return p;
}

// Decides from the show command first and looks at the flags only for a minimised window.
// savePlacement writes just the maximised or the normal command, so the minimised case matters for
// values stored in another way.
bool SWindowPlacement::OpensMaximized() const
{
    if (showCommand == kShowMaximized)
        return true;
    // A window closed while minimised reopens as it stood before it was minimised.
    return showCommand == kShowMinimized && (flags & kRestoreToMaximized) != 0;
}

// Moves a rectangle fully onto the screen it overlaps most, shrinking it if it is too large. On a
// 1920 by 1080 screen at the origin, a window 800 wide at left 1800 overlaps by 120 and is moved
// to left 1120. Without screens the rectangle comes back unchanged.
QRect ClampOntoScreens(const QRect& rect, const std::vector<QRect>& screens)
{
    if (screens.empty())
        return rect;
    const QRect* best = &screens.front();
    // Below zero, so that the first screen is taken even when nothing overlaps. On equal areas the
    // earlier screen stays.
    long long bestArea = -1;
    for (const QRect& screen : screens) {
        const QRect overlap = screen.intersected(rect);
        // The factor 1LL makes the product a long long, so large overlaps do not overflow int.
        const long long area = overlap.isEmpty() ? 0 : 1LL * overlap.width() * overlap.height();
        if (area > bestArea) {
            bestArea = area;
            best = &screen;
        }
    }
    QRect result = rect;
    // The size is fitted before the position. Once the width is no more than the screen's, the
    // upper limit for the left edge cannot fall below the lower one, which std::clamp requires.
    result.setWidth(std::clamp(rect.width(), 1, best->width()));
    result.setHeight(std::clamp(rect.height(), 1, best->height()));
    result.moveLeft(std::clamp(result.left(), best->left(), best->left() + best->width() - result.width()));
    result.moveTop(std::clamp(result.top(), best->top(), best->top() + best->height() - result.height()));
    return result;
}

// Gives the player access to the position box, the timer and the wait cursor without knowing the
// frame. The frame's constructor creates it before the bars exist, so the methods that use the
// recorder bar test for it first.
class CMainFrame::PlayerWindows final : public playback::PlayerHost {
public:
    explicit PlayerWindows(CMainFrame& frame) : frame_(frame) {}

    bool PositionBoxHasFocus() const override
    {
        return frame_.recorderBar_ != nullptr && frame_.recorderBar_->positionBox().hasFocus();
    }
    void SetPositionText(const std::string& text) override
    {
        if (frame_.recorderBar_ != nullptr)
            frame_.recorderBar_->positionBox().setText(QString::fromStdString(platform::cp1252ToUtf8(text)));
    }
    void SendCommand(int commandId) override { frame_.SendCommand(commandId); }
    void StartPositionTimer() override
    {
        CMidiRecorder* player = frame_.services_.player;
        if (player == nullptr)
            return;
        // The callback keeps a plain pointer to the player, so the timer must be stopped before
        // the player goes away. closeEvent does this once closing is accepted.
        frame_.timers_.setTimer(playback::kPositionTimerId, playback::kPositionTimerMilliseconds,
            [player] { player->PositionTimerProc(); });
    }
    void StopPositionTimer() override { frame_.timers_.killTimer(playback::kPositionTimerId); }
    // Qt keeps override cursors on a stack, so each BeginWaitCursor needs exactly one
    // EndWaitCursor.
    void BeginWaitCursor() override { QApplication::setOverrideCursor(Qt::WaitCursor); }
    void EndWaitCursor() override { QApplication::restoreOverrideCursor(); }

private:
    CMainFrame& frame_;
};

// The router receives a function instead of a fixed list, because the targets depend on which
// document window is active when a command arrives. Bars, actions and menus wait for OnCreate.
CMainFrame::CMainFrame(const SMainFrameServices& services)
    : services_(services), router_([this] { return RoutingChain(); }),
      playerWindows_(std::make_unique<PlayerWindows>(*this))
{
    setObjectName(QStringLiteral("mainFrame"));
    setWindowTitle(text(str::AppName));
    mdi_ = new QMdiArea(this);
    mdi_->setObjectName(QStringLiteral("mdiArea"));
    mdi_->setViewMode(QMdiArea::SubWindowView);
    mdi_->setBackground(palette().brush(QPalette::Dark));
    setCentralWidget(mdi_);
    // Qt also sends this signal with a null window when none is active. The argument is therefore
    // dropped and onActiveChildChanged asks ActiveChild itself.
    connect(mdi_, &QMdiArea::subWindowActivated, this, [this] { onActiveChildChanged(); });
}

CMainFrame::~CMainFrame()
{
    qApp->removeEventFilter(this);
    // The MDI area reports its windows going while the base class destroys it.
    disconnect(mdi_, nullptr, this, nullptr);
    timers_.killTimer(kIdleTimerId);
    // OnCreate registered the frame as host, so the pointer is withdrawn before the frame is gone.
    services_.documents.SetHost(nullptr);
}

// The order matters. Actions come first because the tool bars look them up, and the bars must
// exist before they can be docked. The default docking is applied before a stored layout, so a
// layout that is skipped or refused leaves a usable arrangement.
void CMainFrame::OnCreate(bool ignoreLayout)
{
    createActions();
    addFrameCommands();
    createToolBars();
    createStatusBar();
    createDockBars();
    dockDefault();
    restorePlacement();
    // Reads the keyboard as it is now, since no key event may have reached the program this early.
    // Holding Shift while starting skips the stored layout, as ignoreLayout does.
    const bool shiftHeld = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
    // AttachPalette reads this result later to decide whether it should open the palette's dock
    // itself.
    layoutRestored_ = !ignoreLayout && !shiftHeld && restoreLayout();
    buildMenuBar(kMainMenuId);
    services_.documents.SetHost(this);
    // Picks up changes that no command causes, such as a lock key being pressed.
    timers_.setTimer(kIdleTimerId, kIdleMilliseconds, [this] { UpdateBars(); });
    UpdateBars();
}

void CMainFrame::createActions()
{
    // Makes one action per entry of the command table, used by the tool bars and the shortcuts.
    // Menu items have actions of their own, made in fillMenu.
    for (const platform::CommandEntry& entry : platform::commandTable()) {
        auto* action = new QAction(this);
        action->setData(entry.id);
        action->setIcon(iconOf(entry.id));
        action->setToolTip(tipOf(entry.id));
        action->setStatusTip(promptOf(entry.id));
        action->setText(tipOf(entry.id));
        connect(action, &QAction::triggered, this, [this, id = entry.id] { SendCommand(id); });
        actions_[entry.id] = action;
    }
    for (const platform::ui::Accelerator& accelerator : accelerators()) {
        // Throws if an accelerator names a command that the command table does not contain.
        QAction* action = actions_.at(accelerator.commandId);
        // Appends to the keys already set, so a command listed with two accelerators answers to
        // both.
        QList<QKeySequence> keys = action->shortcuts();
        keys.append(QKeySequence(QString::fromLatin1(accelerator.keys.data(),
            static_cast<qsizetype>(accelerator.keys.size()))));
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        // A shortcut works only while its action belongs to a widget. Adding it to the frame makes
        // it work without a button or menu item for it.
        addAction(action);
    }
}

// Throws for an unknown id instead of returning null, so callers can use the result without a
// test.
QAction* CMainFrame::Action(int commandId)
{
    auto it = actions_.find(commandId);
    if (it == actions_.end())
        throw std::invalid_argument("no action for that command id");
    return it->second;
}

void CMainFrame::createToolBars()
{
    const ActionForCommand actionFor = [this](int id) { return Action(id); };
    struct BarDefinition {
        int controlId;
        int titleId;
        int resourceId;
    };
    const BarDefinition definitions[] = {
        {cmd::BarFile, str::FileToolbarTitle, kFileBarId},
        {cmd::BarEdit, str::EditToolbarTitle, kEditBarId},
        {cmd::BarRich, str::RichToolbarTitle, kRichBarId},
        {cmd::BarAdvanced, str::AdvancedToolbarTitle, kAdvancedBarId},
    };
    for (const BarDefinition& definition : definitions) {
        QString title = textOr(definition.titleId, str::UntitledBarTitle);
        // The file bar's string is its toggle's prompt; its title is the tip.
        if (definition.controlId == cmd::BarFile)
            title = tipOf(cmd::BarFile);
        auto* bar = new CToolBarXP(title, definition.controlId, this);
        addResourceButtons(*bar, definition.resourceId, actionFor);
        toolBars_.push_back(bar);
    }
    // The arrow beside the open button goes through the router like any other command and ends in
    // showOpenDropDown.
    if (FlatToolButton* open = Bar(cmd::BarFile)->button(cmd::FileOpen))
        open->setDropDown([this] { SendCommand(cmd::OpenDropDown); });
    viewsBar_ = new CViewBar(this, actionFor);
    // Typed text goes to the player in code page 1252; SetPositionText converts the other way for
    // the same box.
    recorderBar_ = new CRecBar(this, actionFor, [this](const QString& typed) {
        if (services_.player != nullptr)
            services_.player->SetStartPosition(platform::utf8ToCp1252(typed.toStdString()));
    });
    // With these two in the list as well, Bar, the button refresh and saveLayout treat them like
    // the bars built from resources.
    toolBars_.push_back(viewsBar_);
    toolBars_.push_back(recorderBar_);
    CZoomBox& zoom = viewsBar_->zoomBox();
    connect(&zoom, &QComboBox::activated, this, [this] { SendCommand(cmd::ZoomBox); });
    // A combo box has a line edit only while it is editable. Choosing from the list and finishing
    // a typed value both send the same command.
    if (zoom.lineEdit() != nullptr)
        connect(zoom.lineEdit(), &QLineEdit::editingFinished, this, [this] { SendCommand(cmd::ZoomBox); });
    zoom.SetZoom(services_.settings.getIntInRange(kSection, "Zoom", tn_zoom::FitWidth, INT_MIN, tn_zoom::MaxTyped));
}

void CMainFrame::createStatusBar()
{
    statusBar_ = new CStatusBarXP(this);
    std::vector<std::pair<int, QString>> panes;
    // Entries with id 0 get no pane of their own.
    for (const platform::ui::StatusPane& pane : statusPanes())
        if (pane.id != 0)
            panes.emplace_back(pane.id, text(pane.stringId));
    statusBar_->setIndicators(panes);
    setStatusBar(statusBar_);
    statusBar_->showMessage(text(str::ReadyMessage));
}

void CMainFrame::createDockBars()
{
    paletteDock_ = new QDockWidget(text(str::SymbolsBarTitle), this);
    // Qt's saved state identifies bars by object name, and restoreLayout searches for the same
    // "bar" plus id pattern. Changing the name would disconnect the dock from stored layouts.
    paletteDock_->setObjectName(QStringLiteral("bar%1").arg(cmd::BarSymbols));
    paletteDock_->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    addDockWidget(Qt::RightDockWidgetArea, paletteDock_);
    // Until a palette attaches the docking place stays closed.
    paletteDock_->hide();
}

void CMainFrame::AttachPalette(QWidget* palette)
{
    paletteDock_->setWidget(palette);
    // A restored layout already shows or hides the palette as the user left it.
    if (!layoutRestored_)
        paletteDock_->show();
}

// Sets how the frame learns that a palette symbol is armed and how it disarms it. The filter sees
// the whole application's events, so it is installed only when both functions are given; passing
// an empty one switches it off.
void CMainFrame::SetPaletteArming(std::function<bool()> isArmed, std::function<void()> disarm)
{
    paletteArmed_ = std::move(isArmed);
    disarmPalette_ = std::move(disarm);
    qApp->removeEventFilter(this);
    if (paletteArmed_ && disarmPalette_)
        qApp->installEventFilter(this);
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    // The press that follows a shortcut override the palette took goes no further either.
    if (escapeTaken_ && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // Cleared here so that one press is swallowed, not later ones. This test comes before the
        // armed test because the palette was already disarmed by the override.
        escapeTaken_ = false;
        return true;
    }
    if (!paletteArmed_ || !paletteArmed_())
        return QMainWindow::eventFilter(watched, event);
    // Esc is a shortcut of its own (the area tool): the palette takes it first.
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        disarmPalette_();
        // An accepted ShortcutOverride tells Qt not to run the shortcut but to deliver the key as
        // an ordinary press, which the test at the top then stops.
        event->accept();
        // Remembered only for the override. A direct key press is finished once it returns true,
        // with no second event to swallow.
        escapeTaken_ = event->type() == QEvent::ShortcutOverride;
        return true;
    }
    // A press travels up from the widget under the pointer to its parents;
    // each copy is judged by that widget, so the answer is the same.
    if (qobject_cast<QWidget*>(watched) != nullptr && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // Uses the screen position, because the watched object may be a parent of the widget that
        // was really hit.
        QWidget* pressed = QApplication::widgetAt(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        const CChildFrame* child = ActiveChild();
        QWidget* view = child != nullptr ? child->widget() : nullptr;
        const bool onPalette = pressed != nullptr && (pressed == paletteDock_ || paletteDock_->isAncestorOf(pressed));
        const bool onView = pressed != nullptr && view != nullptr && (pressed == view || view->isAncestorOf(pressed));
        // A click on the palette may choose another symbol and a click in the active view may
        // place one, so both keep it armed. Elsewhere it is disarmed, and the click still goes on
        // to its target.
        if (!onPalette && !onView)
            disarmPalette_();
    }
    return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::dockDefault()
{
    // The file bar at the top with the views and recorder bars after it in
    // the same row; the rich-editing and advanced bars in a second row,
    // hidden; the edit bar at the left.
    addToolBar(Qt::TopToolBarArea, Bar(cmd::BarFile));
    addToolBar(Qt::TopToolBarArea, viewsBar_);
    addToolBar(Qt::TopToolBarArea, recorderBar_);
    addToolBarBreak(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, Bar(cmd::BarRich));
    addToolBar(Qt::TopToolBarArea, Bar(cmd::BarAdvanced));
    addToolBar(Qt::LeftToolBarArea, Bar(cmd::BarEdit));
    Bar(cmd::BarRich)->hide();
    Bar(cmd::BarAdvanced)->hide();
}

// Searches the tool bars only and returns null for other ids, among them the status bar and the
// symbols dock. dockDefault uses the results untested and so must run after createToolBars.
CToolBarXP* CMainFrame::Bar(int controlId) const
{
    for (CToolBarXP* bar : toolBars_)
        if (bar->controlId() == controlId)
            return bar;
    return nullptr;
}

QWidget* CMainFrame::barWidget(int controlId) const
{
    // The dock counts as a bar only once a palette is attached. Until then its toggle command is
    // disabled and showing or hiding it does nothing.
    if (controlId == cmd::BarSymbols)
        return paletteDock_ != nullptr && paletteDock_->widget() != nullptr ? paletteDock_ : nullptr;
    if (controlId == cmd::BarStatus)
        return statusBar_;
    return Bar(controlId);
}

void CMainFrame::ShowBar(int controlId)
{
    if (QWidget* bar = barWidget(controlId))
        bar->show();
}

void CMainFrame::HideBar(int controlId)
{
    if (QWidget* bar = barWidget(controlId))
        bar->hide();
}

void CMainFrame::toggleBar(int controlId)
{
    if (QWidget* bar = barWidget(controlId))
        bar->setVisible(!bar->isVisible());
}

void CMainFrame::addFrameCommands()
{
    for (const int id : {cmd::BarViews, cmd::BarEdit, cmd::BarRecorder, cmd::BarRich, cmd::BarAdvanced,
             cmd::BarSymbols, cmd::BarFile, cmd::BarStatus}) {
        // A command for which no bar exists is passed on.
        onCommandOrPass(id, [this, id] {
            if (barWidget(id) == nullptr)
                return false;
            toggleBar(id);
            return true;
        });
        // The check mark follows the actual visibility, so it is also right after the user closes
        // a bar by other means.
        onUpdate(id, [this, id](platform::CommandUpdate& update) {
            QWidget* bar = barWidget(id);
            update.enable(bar != nullptr);
            update.setCheck(bar != nullptr && bar->isVisible());
        });
    }
    onCommand(cmd::SetupMidiDevices, [this] {
        if (services_.player != nullptr)
            services_.player->SetupDevices();
    });
    // A lock key's pane shows its name while the key is on.
    onUpdate(str::CapsPane, [this](platform::CommandUpdate& update) { update.enable(readLockKeys_().caps); });
    onUpdate(str::NumPane, [this](platform::CommandUpdate& update) { update.enable(readLockKeys_().num); });
    onUpdate(str::ScrollPane, [this](platform::CommandUpdate& update) { update.enable(readLockKeys_().scroll); });
    onCommand(cmd::LanguageOptions, [this] { runLanguageDialog(); });
    onCommand(cmd::OpenDropDown, [this] { showOpenDropDown(); });
    onCommand(cmd::AppExit, [this] { close(); });
    onCommand(cmd::WindowCascade, [this] { mdi_->cascadeSubWindows(); });
    onCommand(cmd::WindowTile, [this] { mdi_->tileSubWindows(); });
    onCommand(cmd::WindowArrange, [this] { mdi_->tileSubWindows(); });
    // The id gives the place in the list: FileMruFirst + 2 opens the third file. An id past the
    // end is ignored, and a file that fails to open is taken off the list.
    onCommandRange(cmd::FileMruFirst, cmd::FileMruLast, [this](int id) {
        const int index = id - cmd::FileMruFirst;
        const auto& files = services_.recentFiles.Files();
        if (index >= static_cast<int>(files.size()))
            return;
        // Copied before opening, because opening a file may reorder the list that the reference
        // points into.
        const std::filesystem::path path = files[static_cast<std::size_t>(index)];
        if (services_.documents.OpenDocumentFile(path) == nullptr)
            services_.recentFiles.Remove(index);
    });
    onUpdateRange(cmd::FileMruFirst, cmd::FileMruLast, [this](platform::CommandUpdate& update) {
        update.enable(update.id() - cmd::FileMruFirst < static_cast<int>(services_.recentFiles.Files().size()));
    });
}

void CMainFrame::runLanguageDialog()
{
    CLanguageRestartDialog dialog(services_.settings, services_.prompts, platform::systemLanguageAbbreviation(), this);
    services_.dialogs.runModal(dialog);
}

// Actions, menu items and the player all run commands through here. The bars are refreshed at
// once, handled or not, instead of waiting for the idle timer. The result tells whether a target
// took the command.
bool CMainFrame::SendCommand(int id)
{
    const bool handled = router_.execute(id);
    UpdateBars();
    return handled;
}

CChildFrame* CMainFrame::ActiveChild() const
{
    QMdiSubWindow* active = mdi_->activeSubWindow();
    // Qt reports no active subwindow while the whole application is inactive. The current one
    // stands in, so commands and titles keep their document when the user switches to another
    // program.
    if (active == nullptr && !mdi_->subWindowList().isEmpty())
        active = mdi_->currentSubWindow();
    return dynamic_cast<CChildFrame*>(active);
}

// Lists the targets from the most specific to the most general, so a view can answer a command
// before the frame or the application does. Without a view the first two entries are null, which
// the router has to accept.
std::vector<platform::CommandTarget*> CMainFrame::RoutingChain()
{
    CChildFrame* child = ActiveChild();
    if (child == nullptr)
        return {this, services_.application};
    CScoreViewHost* view = child->View();
    return {view != nullptr ? view->FrontTarget() : nullptr, view, &child->DocumentTarget(), child, this,
        services_.application};
}

void CMainFrame::applyUpdate(QAction& action, const platform::CommandUpdate& update, bool inMenu)
{
    action.setEnabled(update.enabled());
    // Qt ignores setChecked on an action that is not checkable, so this comes first. An action
    // that was checked once stays checkable, which lets it be unchecked later.
    action.setCheckable(update.checked() || action.isCheckable());
    action.setChecked(update.checked());
    action.setVisible(!update.removed());
    if (inMenu) {
        // When a handler supplies no text, the label from the resource returns; otherwise a text
        // set by an earlier update would stay. Tool bar actions keep their text.
        const QString own = action.property("ownText").toString();
        action.setText(update.text() ? QString::fromStdString(platform::cp1252ToUtf8(*update.text())) : own);
    }
}

void CMainFrame::UpdateBars()
{
    bool retitled = false;
    // UpdateTitle stands before the || so that it runs for each child window; the other way round,
    // the first changed title would stop the rest from being updated. The frame's own title is
    // rebuilt only after a change.
    for (QMdiSubWindow* window : mdi_->subWindowList())
        if (auto* child = dynamic_cast<CChildFrame*>(window))
            retitled = child->UpdateTitle() || retitled;
    if (retitled)
        UpdateTitle();
    for (auto& [id, action] : actions_)
        applyUpdate(*action, router_.update(id), false);
    // Runs after the actions have their new state, which the buttons show.
    for (CToolBarXP* bar : toolBars_)
        bar->syncButtons();
    const bool hasView = ActiveChild() != nullptr && ActiveChild()->View() != nullptr;
    recorderBar_->positionBox().setEnabled(hasView);
    viewsBar_->zoomBox().setEnabled(hasView);
    for (const int id : statusBar_->paneIds()) {
        QLabel* pane = statusBar_->pane(id);
        // A pane's string id doubles as its command id, so a pane such as CapsPane gets its state
        // through the same router as a command.
        const platform::CommandUpdate update = router_.update(id);
        // A pane that nobody enables shows no text, as a lock key that is off.
        if (!update.enabled())
            pane->setText(QString());
        else
            pane->setText(update.text() ? QString::fromStdString(platform::cp1252ToUtf8(*update.text())) : text(id));
    }
}

// Replaces the whole menu bar from a resource table. The table is one flat list: a popup entry,
// its items, an End entry, then the next popup. fillMenu advances the shared span past the End, so
// each turn of the loop begins at a popup.
void CMainFrame::buildMenuBar(int menuId)
{
    menuBarId_ = menuId;
    QMenuBar* bar = menuBar();
    bar->clear();
    // The popups of the previous menu bar go once their events are done.
    for (QMenu* old : bar->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly)) {
        // The old menu stays a child of the bar until the event loop deletes it. Without its name,
        // a search by name finds the new menu instead.
        old->setObjectName(QString());
        old->deleteLater();
    }
    std::span<const platform::ui::MenuEntry> entries = menuResource(menuId);
    while (!entries.empty()) {
        const platform::ui::MenuEntry popup = entries.front();
        entries = entries.subspan(1);
        if (popup.kind != platform::ui::MenuKind::Popup)
            throw std::logic_error("a menu bar holds popups only");
        QMenu* menu = bar->addMenu(text(popup.stringId));
        menu->setObjectName(QStringLiteral("menu%1").arg(popup.stringId));
        if (popup.stringId == str::MenuView) {
            // The toolbars submenu has a table of its own and becomes the first entry of the View
            // menu. Its first element is the heading, used for the title, so filling starts at the
            // second.
            std::span<const platform::ui::MenuEntry> toolbars = toolbarsSubmenu().subspan(1);
            QMenu* sub = menu->addMenu(text(toolbarsSubmenu().front().stringId));
            sub->setObjectName(QStringLiteral("menuToolbars"));
            fillMenu(*sub, toolbars);
            connect(sub, &QMenu::aboutToShow, this, [this, sub] { updateMenu(*sub); });
        }
        fillMenu(*menu, entries);
        connect(menu, &QMenu::aboutToShow, this, [this, menu] { updateMenu(*menu); });
    }
}

// Takes entries off the front of the caller's span until it meets an End. The span is passed by
// reference, so after a nested popup the outer call continues behind that popup's End.
void CMainFrame::fillMenu(QMenu& menu, std::span<const platform::ui::MenuEntry>& entries)
{
    using platform::ui::MenuKind;
    while (!entries.empty()) {
        const platform::ui::MenuEntry entry = entries.front();
        entries = entries.subspan(1);
        switch (entry.kind) {
        case MenuKind::End: return;
        case MenuKind::Separator: menu.addSeparator(); break;
        case MenuKind::Popup: {
            QMenu* sub = menu.addMenu(text(entry.stringId));
            fillMenu(*sub, entries);
            connect(sub, &QMenu::aboutToShow, this, [this, sub] { updateMenu(*sub); });
            break;
        }
        case MenuKind::Item: {
            QAction* item = menu.addAction(text(entry.stringId));
            item->setData(entry.commandId);
            // Keeps the label for applyUpdate to put back. fillRecentFiles also uses this property
            // to recognise its placeholder.
            item->setProperty("ownText", item->text());
            item->setStatusTip(promptOf(entry.commandId));
            connect(item, &QAction::triggered, this, [this, id = entry.commandId] { SendCommand(id); });
            break;
        }
        }
    }
}

void CMainFrame::updateMenu(QMenu& menu)
{
    for (QAction* item : menu.actions()) {
        // Window and recent file entries carry no command id as data, so the router is not asked
        // about them.
        if (item->isSeparator() || item->menu() != nullptr || !item->data().isValid())
            continue;
        applyUpdate(*item, router_.update(item->data().toInt()), true);
    }
    // After the updates, which would show the placeholder the list hides.
    fillRecentFiles(menu);
    if (menu.objectName() == QStringLiteral("menu%1").arg(str::MenuWindow))
        fillWindowList(menu);
}

void CMainFrame::fillWindowList(QMenu& menu)
{
    // actions() returns a copy of the list, so items can be removed inside the loop. The separator
    // carries the same mark and goes too, leaving no spare one when the list is rebuilt.
    for (QAction* item : menu.actions())
        if (item->property("documentWindow").toBool()) {
            menu.removeAction(item);
            item->deleteLater();
        }
    const QList<QMdiSubWindow*> windows = mdi_->subWindowList();
    if (windows.isEmpty())
        return;
    QAction* separator = menu.addSeparator();
    separator->setProperty("documentWindow", true);
    const QMdiSubWindow* active = ActiveChild();
    for (qsizetype i = 0; i < windows.size(); ++i) {
        QMdiSubWindow* window = windows[i];
        auto* item = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(window->windowTitle()), &menu);
        item->setProperty("documentWindow", true);
        item->setCheckable(true);
        item->setChecked(window == active);
        // The guarded pointer turns null if the window is destroyed while the menu still lists it,
        // and choosing the entry then does nothing.
        connect(item, &QAction::triggered, this, [this, window = QPointer<QMdiSubWindow>(window)] {
            if (window != nullptr)
                activateChild(*window);
        });
        menu.addAction(item);
    }
}

// Brings a window forward. A minimised one is restored first, as it would otherwise become active
// while still an icon.
void CMainFrame::activateChild(QMdiSubWindow& window)
{
    if (window.isMinimized())
        window.showNormal();
    mdi_->setActiveSubWindow(&window);
}

// Rebuilds the recent file entries in front of a placeholder item. Menus without that placeholder
// are left as they are, so updateMenu can call this for any menu.
void CMainFrame::fillRecentFiles(QMenu& menu)
{
    QAction* marker = nullptr;
    for (QAction* item : menu.actions()) {
        if (item->property("recentFile").toBool()) {
            menu.removeAction(item);
            item->deleteLater();
        } else if (item->data().toInt() == cmd::FileMruFirst && !item->property("ownText").toString().isEmpty()) {
            // The placeholder is the item with the first recent file id and a stored label. The
            // entries made below have neither, so they cannot be mistaken for it.
            marker = item;
        }
    }
    if (marker == nullptr)
        return;
    const auto& files = services_.recentFiles.Files();
    // The placeholder stands (disabled) while the list is empty.
    for (std::size_t i = 0; i < files.size() && i < 8; ++i) {
        const QString label = QStringLiteral("&%1 %2").arg(i + 1).arg(QString::fromStdString(files[i].string()));
        auto* item = new QAction(label, &menu);
        item->setProperty("recentFile", true);
        // Matches the range handled in addFrameCommands: the entry labelled 3 has index 2 and
        // sends FileMruFirst + 2.
        const int id = cmd::FileMruFirst + static_cast<int>(i);
        connect(item, &QAction::triggered, this, [this, id] { SendCommand(id); });
        menu.insertAction(marker, item);
    }
    // Hidden instead of removed, because it marks where the entries go the next time.
    marker->setVisible(files.empty());
    marker->setEnabled(false);
}

// Qt calls this for a right click on a bar or dock and the caller owns the menu. It is updated
// here directly, since its own aboutToShow signal is not connected to updateMenu.
QMenu* CMainFrame::createPopupMenu()
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("barContextMenu"));
    std::span<const platform::ui::MenuEntry> entries = toolbarsSubmenu().subspan(1);
    fillMenu(*menu, entries);
    updateMenu(*menu);
    return menu;
}

void CMainFrame::showOpenDropDown()
{
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("recentDropDown"));
    QAction* placeholder = menu.addAction(text(str::RecentFileEntry));
    // Gives the item the same data and label property as fillMenu would, so that fillRecentFiles
    // accepts it as the placeholder.
    placeholder->setData(cmd::FileMruFirst);
    placeholder->setProperty("ownText", placeholder->text());
    fillRecentFiles(menu);
    // The menu is a local object, so trackDropDownMenu must be finished with it when it returns.
    Bar(cmd::BarFile)->trackDropDownMenu(cmd::FileOpen, menu);
}

void CMainFrame::restorePlacement()
{
    const std::string stored = services_.settings.getString(kSection, kWindowPosKey, "");
    const std::optional<SWindowPlacement> placement = SWindowPlacement::FromText(stored);
    std::vector<QRect> screens;
    for (QScreen* screen : QGuiApplication::screens())
        screens.push_back(screen->availableGeometry());
    if (!placement) {
        // First start: most of the first screen.
        const QRect screen = screens.empty() ? QRect(0, 0, 1280, 900) : screens.front();
        // Nine tenths of the screen, centred: 1920 by 1080 gives 1728 by 972, placed 96 from the
        // left and 54 from the top.
        const QSize size(screen.width() * 9 / 10, screen.height() * 9 / 10);
        setGeometry(QRect(screen.topLeft() + QPoint((screen.width() - size.width()) / 2,
            (screen.height() - size.height()) / 2), size));
        return;
    }
    // The normal rectangle is set even for a window that opens maximised, so that it has a size to
    // return to. Clamping covers a screen that has been removed or made smaller since.
    setGeometry(ClampOntoScreens(placement->normal, screens));
    if (placement->OpensMaximized())
        setWindowState(Qt::WindowMaximized);
}

void CMainFrame::savePlacement()
{
    SWindowPlacement placement;
    // A minimised window can still carry the maximised state, which is what it returns to.
    const bool maximized = isMaximized() || (isMinimized() && windowState().testFlag(Qt::WindowMaximized));
    placement.flags = maximized ? SWindowPlacement::kRestoreToMaximized : 0;
    // A minimised window is stored as it will reopen, never minimised.
    placement.showCommand = maximized ? SWindowPlacement::kShowMaximized : SWindowPlacement::kShowNormal;
    // While maximised, normalGeometry is the rectangle to return to; geometry would be the full
    // screen. The latter serves only if Qt has no valid normal rectangle.
    placement.normal = normalGeometry().isValid() ? normalGeometry() : geometry();
    services_.settings.setString(kSection, kWindowPosKey, placement.ToText());
}

// Returns true only if Qt accepted the stored layout. False means nothing is stored, a named bar
// does not exist or the data does not fit the version.
bool CMainFrame::restoreLayout()
{
    const std::string state = services_.settings.getString(kToolbarSection, kLayoutStateKey, "");
    const std::string bars = services_.settings.getString(kToolbarSection, kLayoutBarsKey, "");
    if (state.empty())
        return false;
    // Applied only when every bar it names exists here.
    for (const QString& id : QString::fromStdString(bars).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // Only the low 16 bits count as the bar id, so 65540 is looked up as 4.
        const int barId = platform::atoiCompat(id.toStdString()) & 0xFFFF;
        if (findChild<QWidget*>(QStringLiteral("bar%1").arg(barId)) == nullptr)
            return false;
    }
    return restoreState(QByteArray::fromBase64(QByteArray::fromStdString(state)), kLayoutVersion);
}

// Stores Qt's binary state as Base64, because the settings hold text, together with the ids
// restoreLayout checks first. The status bar is left out, as saveState covers tool bars and docks
// only.
void CMainFrame::saveLayout()
{
    QStringList bars;
    for (CToolBarXP* bar : toolBars_)
        bars << QString::number(bar->controlId());
    bars << QString::number(cmd::BarSymbols);
    services_.settings.setString(kToolbarSection, kLayoutStateKey, saveState(kLayoutVersion).toBase64().toStdString());
    services_.settings.setString(kToolbarSection, kLayoutBarsKey, bars.join(QLatin1Char(',')).toStdString());
}

// Layout, placement and the child's maximised state are stored first, while the active document
// window still exists. They are therefore kept even when the close is then refused.
void CMainFrame::closeEvent(QCloseEvent* event)
{
    LogWindowEvent("main.close.begin", this, 0);
    saveLayout();
    savePlacement();
    if (CChildFrame* child = ActiveChild())
        child->SaveMaxState();
    LogWindowEvent("main.close.framework", this, 0);
    // A false result keeps the program running: the event is ignored and no document is closed.
    // The last log value is 1 for this outcome and 0 for a completed close.
    if (!services_.documents.SaveAllModified()) {
        event->ignore();
        LogWindowEvent("main.close.end", this, 1);
        return;
    }
    services_.documents.CloseAllDocuments();
    // Both timers stop here because the frame object can outlive its closing, and their callbacks
    // would go on using the bars and the player.
    timers_.killTimer(kIdleTimerId);
    timers_.killTimer(playback::kPositionTimerId);
    event->accept();
    LogWindowEvent("main.close.end", this, 0);
}

playback::PlayerHost& CMainFrame::PlayerHost()
{
    return *playerWindows_;
}

// Creates a window for the document and hands it to the MDI area, which owns it from then on. The
// final call brings menu, title and bars up to date even if activation sent no signal; a second
// run for the same child does no harm.
void CMainFrame::ShowDocument(CTirvonDoc& doc)
{
    const SChildFrameServices childServices{services_.settings, services_.documents};
    auto* frame = new CChildFrame(doc, services_.makeView, childServices);
    mdi_->addSubWindow(frame);
    frame->ShowInitial();
    mdi_->setActiveSubWindow(frame);
    onActiveChildChanged();
}

void CMainFrame::ActivateDocument(CTirvonDoc& doc)
{
    for (QMdiSubWindow* window : mdi_->subWindowList())
        if (auto* child = dynamic_cast<CChildFrame*>(window); child != nullptr && &child->Document() == &doc) {
            activateChild(*child);
            return;
        }
}

// Releases all windows of the document. The loop runs over a copy of the window list, so windows
// may leave the area meanwhile.
void CMainFrame::CloseDocumentWindows(CTirvonDoc& doc)
{
    bool closedMaximized = false;
    for (QMdiSubWindow* window : mdi_->subWindowList())
        if (auto* child = dynamic_cast<CChildFrame*>(window); child != nullptr && &child->Document() == &doc) {
            // Read before Release, while the window still has its state.
            closedMaximized = closedMaximized || child->isMaximized();
            child->Release();
        }
    // The window that comes forward keeps the maximised state the closed one had.
    if (CChildFrame* next = ActiveChild(); next != nullptr && closedMaximized) {
        mdi_->setActiveSubWindow(next);
        next->showMaximized();
    }
    onActiveChildChanged();
}

void CMainFrame::UpdateTitle()
{
    if (CChildFrame* child = ActiveChild())
        setWindowTitle(child->windowTitle() + QStringLiteral(" - ") + text(str::AppName));
    else
        setWindowTitle(text(str::AppName));
}

void CMainFrame::onActiveChildChanged()
{
    const bool anyDocument = !mdi_->subWindowList().isEmpty();
    const int wanted = anyDocument ? kDocumentMenuId : kMainMenuId;
    // Rebuilds only when the first document opens or the last one goes, not on a switch between
    // two documents. An id of 0 means OnCreate has not built a menu bar yet.
    if (wanted != menuBarId_ && menuBarId_ != 0)
        buildMenuBar(wanted);
    UpdateTitle();
    // This method can run more than once for one activation. Without the test, a repeat would put
    // the stored position and message back over newer ones.
    if (ActiveChild() != shownChild_)
        showChildState(ActiveChild());
    UpdateBars();
}

// Saves the outgoing window's position text and status message as properties on that window, then
// shows those of the incoming one. The saving must come first, because both share the same box and
// status bar.
void CMainFrame::showChildState(CChildFrame* child)
{
    // The position box and the status message belong to the document they were shown over.
    if (shownChild_ != nullptr) {
        shownChild_->setProperty(kPositionProperty, recorderBar_->positionBox().text());
        shownChild_->setProperty(kStatusProperty, statusBar_->currentMessage());
    }
    shownChild_ = child;
    // A window shown for the first time has no stored properties and gets the start position and
    // the ready message, as does the frame without a document.
    const auto stored = [child](const char* name, const QString& fallback) {
        const QVariant value = child != nullptr ? child->property(name) : QVariant();
        return value.isValid() ? value.toString() : fallback;
    };
    recorderBar_->positionBox().setText(stored(kPositionProperty, QString::fromLatin1(CRecBar::kStartPosition)));
    statusBar_->showMessage(stored(kStatusProperty, text(str::ReadyMessage)));
    // Without a view, or with a view that reports no zoom, the box keeps its last value.
    if (CScoreViewHost* view = child != nullptr ? child->View() : nullptr)
        if (const std::optional<int> zoom = view->Zoom())
            viewsBar_->zoomBox().SetZoom(*zoom);
}

} // namespace shell
