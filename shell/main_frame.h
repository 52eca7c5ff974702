// The main window: the menu bar, the file, edit, rich-editing and advanced
// toolbars, the views and recorder bars, the status bar, the docking place
// of the symbol palette and the MDI area of the document windows. It
// routes commands (the active view, its document, its frame, this frame,
// then the application), updates menus when they open and the bars on an
// idle timer, and keeps its placement and docking layout in the settings.
#pragma once

#include "platform/command_router.h"
#include "platform/lock_keys.h"
#include "platform/qt_dialog_base.h"
#include "platform/settings.h"
#include "platform/timers.h"
#include "platform/ui_resources.h"
#include "playback/player_host.h"
#include "shell/doc_manager.h"
#include "shell/player_bars.h"
#include "shell/score_view_host.h"

#include <QDockWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QPointer>
#include <QRect>

#include <functional>
#include <map>
#include <span>
#include <memory>
#include <optional>
#include <vector>

class CMidiRecorder;

namespace shell {

class CChildFrame;

// A window placement as kept in "Settings"/"WindowPos": flags, show
// command, minimised and maximised positions and the normal rectangle.
struct SWindowPlacement {
    static constexpr unsigned kRestoreToMaximized = 2;
    static constexpr unsigned kShowNormal = 1;
    static constexpr unsigned kShowMinimized = 2;
    static constexpr unsigned kShowMaximized = 3;

    unsigned flags = 0;
    unsigned showCommand = kShowNormal;
    QPoint minPosition{-1, -1};
    QPoint maxPosition{-1, -1};
    QRect normal; // left, top, right, bottom as stored

    std::string ToText() const;
    // Ten numbers "%u,%u,%d,%d,%d,%d,%d,%d,%d,%d", each within
    // platform::kMaxStoredWindowCoordinate of 0, the first two not negative,
    // the normal rectangle not empty; nullopt for anything else.
    static std::optional<SWindowPlacement> FromText(const std::string& text);
    // Whether the window opens maximised; a window that was minimised opens
    // as it was before (maximised when the restore flag says so).
    bool OpensMaximized() const;
};

// The rectangle moved (and shrunk where needed) to lie on one of `screens`:
// the one it overlaps most, else the first.
QRect ClampOntoScreens(const QRect& rect, const std::vector<QRect>& screens);

struct SMainFrameServices {
    platform::Settings& settings;
    platform::Prompts& prompts;
    platform::DialogRunner& dialogs;
    CDocManager& documents;
    CRecentFileList& recentFiles;
    ViewFactory makeView;
    CMidiRecorder* player = nullptr;
    // The application, last in the routing order; may be null.
    platform::CommandTarget* application = nullptr;
};

class CMainFrame final : public QMainWindow, public platform::CommandTarget, public CDocWindowHost {
public:
    static constexpr const char* kSection = "Settings";
    static constexpr const char* kWindowPosKey = "WindowPos";
    // The one spelling of the docking layout's section, read and written.
    static constexpr const char* kToolbarSection = "ToolbarInfo";
    static constexpr int kIdleTimerId = 1;
    static constexpr int kIdleMilliseconds = 250;

    explicit CMainFrame(const SMainFrameServices& services);
    ~CMainFrame() override;

    // Builds bars, menus and status bar, restores placement and layout
    // (the saved layout is skipped while Shift is held or `ignoreLayout`).
    void OnCreate(bool ignoreLayout = false);

    const platform::CommandRouter& Router() const { return router_; }
    // Runs a command through the routing order; false when nobody took it.
    bool SendCommand(int id);
    // The targets in routing order, null where there is none.
    std::vector<platform::CommandTarget*> RoutingChain();

    QAction* Action(int commandId);
    QMdiArea& MdiArea() { return *mdi_; }
    CChildFrame* ActiveChild() const;

    CToolBarXP* Bar(int controlId) const;
    CRecBar* RecorderBar() const { return recorderBar_; }
    CViewBar* ViewsBar() const { return viewsBar_; }
    CStatusBarXP* StatusBar() const { return statusBar_; }
    // The docking place of the symbol palette, on the right; empty until a palette attaches.
    QDockWidget* PaletteDock() const { return paletteDock_; }
    // Puts the palette into its docking place, shown unless a restored layout hid it.
    void AttachPalette(QWidget* palette);
    // While the attached palette is armed (an item waits to be placed), Esc
    // disarms it and goes no further, and a press anywhere but on the palette
    // or the active view disarms it too.
    void SetPaletteArming(std::function<bool()> isArmed, std::function<void()> disarm);
    // Shows the bar with that control id (the play commands show the recorder bar).
    void ShowBar(int controlId);
    void HideBar(int controlId);
    // Where the lock-key panes read the keys' state; the X display's by default.
    void SetLockKeyReader(std::function<platform::LockKeys()> read) { readLockKeys_ = std::move(read); }

    // Updates the toolbar buttons, bar controls and status panes now (the
    // idle timer does this too).
    void UpdateBars();
    // The menu bar now in use: 128 without documents, 129 over one.
    int MenuBarId() const { return menuBarId_; }

    // The player's view of the windows.
    playback::PlayerHost& PlayerHost();

    // CDocWindowHost
    void ShowDocument(CTirvonDoc& doc) override;
    void ActivateDocument(CTirvonDoc& doc) override;
    void CloseDocumentWindows(CTirvonDoc& doc) override;

    // The toolbars menu, shown by a right click on any bar.
    QMenu* createPopupMenu() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class PlayerWindows;

    void createActions();
    void createToolBars();
    void createStatusBar();
    void createDockBars();
    void addFrameCommands();
    void buildMenuBar(int menuId);
    void fillMenu(QMenu& menu, std::span<const platform::ui::MenuEntry>& entries);
    void updateMenu(QMenu& menu);
    void fillRecentFiles(QMenu& menu);
    // The Window menu's numbered list of the document windows, the active one checked.
    void fillWindowList(QMenu& menu);
    void activateChild(QMdiSubWindow& window);
    void applyUpdate(QAction& action, const platform::CommandUpdate& update, bool inMenu);
    void toggleBar(int controlId);
    QWidget* barWidget(int controlId) const;
    void dockDefault();
    void restorePlacement();
    void savePlacement();
    bool restoreLayout();
    void saveLayout();
    void showOpenDropDown();
    void runLanguageDialog();
    void onActiveChildChanged();
    // The bars show what belongs to the window now active.
    void showChildState(CChildFrame* child);
    // The active document's window title and the program's name.
    void UpdateTitle();

    SMainFrameServices services_;
    platform::CommandRouter router_;
    platform::TimerSet timers_;
    std::map<int, QAction*> actions_;
    std::map<int, QString> actionTexts_;
    QMdiArea* mdi_ = nullptr;
    std::vector<CToolBarXP*> toolBars_;
    CRecBar* recorderBar_ = nullptr;
    CViewBar* viewsBar_ = nullptr;
    CStatusBarXP* statusBar_ = nullptr;
    QDockWidget* paletteDock_ = nullptr;
    int menuBarId_ = 0;
    bool layoutRestored_ = false;
    std::function<bool()> paletteArmed_;
    std::function<void()> disarmPalette_;
    std::function<platform::LockKeys()> readLockKeys_ = platform::ReadLockKeys;
    bool escapeTaken_ = false;
    std::unique_ptr<PlayerWindows> playerWindows_;
    QPointer<CChildFrame> shownChild_;
};

} // namespace shell
