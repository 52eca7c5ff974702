// The score view of a document window: the core view's window made
// interactive. It owns the view's selection with its handlers and is the
// selection's host; it turns the window's mouse, key, wheel, focus and
// activation events into calls of the selection, after giving the in-place
// text editor, the voice-connection lines, the lyric markers, the page
// margins and the symbol palette their turn. It runs three timers (the
// document's backup, the tooltip delay and the play cursor), shows delayed
// tooltips, draws the play cursor and turns the page with the music, zooms
// in steps and keeps the zoom, and carries the view's commands: tools, snap
// grids, the player, pages, zoom, undo and redo, printing, the picture copy
// and the layout commands.
//
// Points handed to the selection are client points of the view's viewport
// (pixels); margins, bands and rectangles of the page are page units
// (0.01 mm).
#pragma once

#include "document/tirvon_doc.h"
#include "interaction/selection.h"
#include "interaction/popup_menu.h"
#include "interaction/selection_host.h"
#include "platform/input_keys.h"
#include "platform/timers.h"
#include "render/view/core_view_window.h"
#include "shell/child_frame.h"
#include "shell/score_view_host.h"
#include "shell/sym_bar.h"

#include <QPoint>
#include <QLabel>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

class CMidiRecorder;
class CMultiPagePreviewView;
class CTirvonDoc;
class QAction;
class QMenu;
class QPrinter;

namespace commands {
class CElemList;
struct SElemEditServices;
class CTrackMeasureDialog;
} // namespace commands

namespace platform {
class Clipboard;
class MailProgram;
class DialogRunner;
class Settings;
} // namespace platform

namespace shell {

// Timers of the view window.
constexpr int kBackupTimerId = 19283;
constexpr int kBackupMilliseconds = 60000;
constexpr int kTooltipTimerId = 19284;
constexpr int kTooltipMilliseconds = 500;
constexpr int kPlayCursorTimerId = 19285;
constexpr int kPlayCursorMilliseconds = 16;

// Margin drag kinds.
namespace margin {
constexpr int None = 0;
constexpr int Left = 1;
constexpr int Right = 2;
constexpr int Top = 3;
constexpr int Bottom = 4;
} // namespace margin

// The printer the print setup chose; until then the views lay out on the
// default printer's paper.
struct SPrinterChoice {
    SPrinterChoice();
    ~SPrinterChoice();
    std::unique_ptr<QPrinter> printer;
    bool chosen = false;
};

// What the view reads and shows beside itself. Everything but the settings
// and the dialog runner may be left empty.
struct SScoreViewContext {
    platform::Settings& settings;
    platform::DialogRunner& dialogs;
    // The application's one player; null: the player commands are not offered.
    CMidiRecorder* player = nullptr;
    std::function<int()> readZoomBox{};           // the zoom the views bar's box shows
    std::function<void(int zoom)> showZoom{};     // writes a zoom into the box
    std::function<void(int barId)> showBar{};     // shows a bar of the main window
    std::function<void(int barId)> hideBar{};     // hides a bar of the main window
    std::function<CSymBar*()> palette{};          // the symbol palette, null when none
    std::function<void(const std::string& text)> showStatus{}; // the status bar's text (Windows-1252)
    // The timers of one view; empty: timers on the event loop.
    std::function<std::unique_ptr<platform::TimerService>()> makeTimers{};
    // The clipboard of the picture copy; null: the system's.
    platform::Clipboard* clipboard = nullptr;
    // Printing: chooses the printer (the print dialog) and the paper (the
    // print setup); false for Cancel. Empty: Qt's dialogs.
    std::function<bool(QPrinter& printer)> choosePrinter{};
    std::function<bool(QPrinter& printer)> setupPrinter{};
    // The application's printer as the print setup left it, shared by every
    // view; null: each view keeps its own.
    std::shared_ptr<SPrinterChoice> printer{};
    // Shows the print preview, which closes itself; empty: a window of its own.
    std::function<void(std::unique_ptr<CMultiPagePreviewView> preview)> showPreview{};
    // The mail program of Send as E-mail; null: the desktop's.
    platform::MailProgram* mail = nullptr;
    // Runs a popup menu at a screen point; the chosen item or null. Empty: QMenu::exec.
    std::function<QAction*(QMenu& menu, QPoint screenPoint)> runMenu{};
    // Every open document updates its views with a hint; empty: this view's document alone.
    std::function<void(ViewHint hint)> updateEveryDocument{};
    // Sends a command to the main window; empty: nothing is sent.
    std::function<void(int command)> sendToMainWindow{};
    // The application's command routing, through which a handler's context
    // menu routes its choice and asks its items' states; empty: the view's
    // own targets (its selection first, then the view).
    std::function<void(int command)> routeCommand{};
    std::function<platform::CommandUpdate(int command)> updateCommand{};
};

class CTirvonView;

// The window of the score view: the core view's window whose input goes to
// its CTirvonView, and whose pages get the margin frame and the play cursor
// on the screen.
class CScoreViewWindow final : public CCoreViewWindow {
public:
    CScoreViewWindow(CTirvonView& view, CTirvonDoc& doc, platform::Settings& settings,
        const platform::TextMetrics& metrics, QWidget* parent);
    // The view goes first: from then on the window hands nothing on.
    void Detach() { view_ = nullptr; }

    void DrawPage(platform::Canvas& canvas, int page) override;
    void ZoomIn() override;
    void ZoomOut() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    friend class CTirvonView;
    // The page view's own wheel handling (zoom with Shift or Ctrl, else scroll).
    void BaseWheel(QWheelEvent* event) { CCoreViewWindow::wheelEvent(event); }

    CTirvonView* view_;
};

class CTirvonView final : public CScoreViewHost, public ISelectionHost, public PaletteDropTarget {
public:
    // `doc` and everything the context names must outlive the view. The
    // window is made as a child of `parent` and shown by its frame.
    CTirvonView(CTirvonDoc& doc, const SScoreViewContext& context,
        std::shared_ptr<const platform::TextMetrics> metrics, QWidget* parent);
    // Lets go of the player when it plays this view's document.
    ~CTirvonView() override;
    CTirvonView(const CTirvonView&) = delete;
    CTirvonView& operator=(const CTirvonView&) = delete;

    // --- CScoreViewHost -------------------------------------------------------------
    QWidget* Widget() override;
    CTirvonDoc& Document() override { return doc_; }
    void OnUpdate(ViewHint hint) override;
    QString PageText() const override;
    std::optional<int> Zoom() const override { return window_->GetZoom(); }
    platform::CommandTarget* FrontTarget() override { return &front_; }
    void OnUndoApplied(CDocAtomAction& atom) override { selection_->OnUndoApplied(atom); }
    // Prints every page on the default printer, on the paper of the print
    // setup; with no printer configured, into a PDF file beside the
    // document's file (its name with ".pdf"). False when nothing could be
    // printed (also for a document that has no file and no printer).
    bool PrintWithoutAsking() override;

    CScoreViewWindow& Window() { return *window_; }
    CTirvonSelection& Selection() { return *selection_; }
    // Shows the part overview window and brings it to the top.
    void ShowPartOverview();
    // What the view was made with; the handlers' services read it.
    const SScoreViewContext& Context() const { return context_; }
    platform::TimerService& Timers() { return *timers_; }
    const CLayoutPositions& Positions() const { return positions_; }

    // --- zoom (percent; 0 page width, -1 full page) -------------------------------
    // One step in or out from the effective zoom: +10 below 150, else +100,
    // at most 1600; out: 10 below 20, -10 up to 150, else -100.
    static int ZoomInStep(int effectiveZoom);
    static int ZoomOutStep(int effectiveZoom);
    void ZoomIn();
    void ZoomOut();
    // Sets the zoom, stores it in "Settings"/"Zoom" and shows it in the zoom box.
    void SetZoomAndStore(int zoom);

    // --- margins, timers, the play cursor -----------------------------------------------
    // The page's music rectangle (page units): its margins taken from the page.
    SPageRect GetMusicRect(int page) const;
    // The margin (margin::*) of the current page within 5 pixels of a client
    // point; only while the staff header handler is active.
    int HitPageMargin(QPoint client);
    int GetMarginDragKind() const { return marginDrag_.kind; }
    // Starts or stops the backup timer by the player's state.
    void UpdateBackupTimer();
    bool IsBackupSuspended() const { return backupSuspended_; }
    // Follows the player's position (the 16 ms timer calls it).
    void UpdatePlayCursor();
    const SPageRect& GetPlayCursorRect() const { return cursorRect_; }
    int GetPlayCursorPage() const { return cursorPage_; }

    // --- tooltips ---------------------------------------------------------------------------
    // The tip for a client point; false when there is none.
    bool GetToolTipText(QPoint client, std::string& text);
    void HideToolTip();
    bool IsTipShown() const { return tipShown_; }
    // The tip's window while it exists (null before the first tip).
    QLabel* TipWindow() const { return tip_; }

    // --- input from the window ----------------------------------------------------------------
    void OnLButtonDown(unsigned flags, QPoint point);
    void OnLButtonUp(unsigned flags, QPoint point);
    void OnMouseMove(unsigned flags, QPoint point);
    void OnLButtonDblClk(QPoint point);
    // False when the view did not use the turn (the page view scrolls or zooms).
    bool OnMouseWheel(int delta, QPoint point);
    void OnRButtonDown(unsigned flags, QPoint point);
    void OnKeyDown(int code);
    // The press ends without its release: capture lost, focus out, window
    // deactivated, a modal loop inside the press. Margin and marker drags
    // end without writing more; the selection cancels its press.
    void CancelPress();
    // Hides the selected voice connection, as one undo step; false when none
    // is selected.
    bool HideSelectedVoiceConnection();
    // Moves the lyric line of the marker dragged from `from` to `to`.
    void DropLyricProfileMarker(SPagePoint from, SPagePoint to);

    // --- ISelectionHost -----------------------------------------------------------------------
    SPagePoint DeviceToLogical(SPagePoint client, bool ownWindow) const override;
    void SetStatusText(const std::string& text) override;
    void SetCapture(bool capture) override;
    void InvalidateOverlay() override;
    bool IsAltDown() const override { return keyboard_.IsAltDown(); }
    bool IsLeftShiftDown() const override { return keyboard_.IsLeftShiftDown(); }
    bool ShowVoiceConnectionMenu(SPagePoint client) override;
    void RunViewCommand(int id) override;
    void LayOutAgain() override;
    void ShowPopupMenu(const SPopupMenu& menu) override;
    EElementEditResult EditElement(const SElementEdit& request, CMIDIevent& result, int& changedFields) override;
    SMeasureNumberFormatValues GetMeasureNumberFormat() override;
    bool RefreshMeasureNumbers(const SMeasureNumberFormatValues& format) override;
    bool HasCapture() const { return captured_; }
    platform::input::KeyboardState& Keyboard() { return keyboard_; }

    // --- PaletteDropTarget ------------------------------------------------------------------
    void HoverItem(int keyFlags, QPoint point, int handlerSlot, const std::string& dropCode) override;
    void DropItem(int keyFlags, QPoint point, int handlerSlot, int elementType, const std::string& dropCode) override;
    bool AddSlurToSelection(int placement) override;

    // --- what the commands use ------------------------------------------------------------------
    // The current page as SVG (its true size in mm) and PNG on the clipboard.
    bool CopyPageAsImage();
    // The page painted for a picture: no margin frame, no play cursor.
    QByteArray PageSvg(int page);
    // The view's element list window (hidden until the View command shows it).
    commands::CElemList* ElementListWindow() const { return elementList_.get(); }

private:
    struct SMarginDrag {
        int kind = margin::None;
        int page = 0;
        bool changed = false;
        SPagePoint start;
        SPageMargins startMargins;
    };
    struct SMarkerDrag {
        bool active = false;
        SPagePoint start;
    };

    // score_view_input.cpp
    void StartMarginDrag(int kind, QPoint point);
    void StepMarginDrag(QPoint point);
    void EndMarginDrag(QPoint point);
    void ApplyMarginsToAllPages();
    void ShowSizingCursor(int kind);
    void ScheduleTip(QPoint point, unsigned flags);
    void OnTipTimer();
    bool StemTipCondition();
    bool HandleViewKey(int code);
    void Scroll(int horizontal, int vertical);
    SPagePoint PagePoint(QPoint client) const;
    CSymBar* Palette() const;

    // score_view_play.cpp
    void AddPlayerCommands();
    // Options, Settings, selection by rules, clean-up, chords, meter and tempo,
    // and the part overview (score_view_options.cpp).
    void AddOptionCommands();
    void AddScoreToolCommands();
    void AddPartOverviewCommands();
    // Where a command at the music starts: the selected range's start, else
    // the object under the mouse, else the selection's cursor; at least 0.
    std::int32_t CommandTick() const;
    void RefreshPartOverview();
    // The part overview window, made on first use.
    commands::CTrackMeasureDialog& PartOverview();
    // The element list (element_list_window.cpp): the View command, the
    // refresh after a rebuild, and a part shown from the part overview.
    void AddElementListCommands();
    void RefreshElementList();
    void ShowPartInElementList(int part);
    // Shows the list, over the score's window the first time, its frame kept on a screen.
    void ShowElementList();
    void PlayerCommand(int command);
    void PlayFromSelection();
    void MoveOneMeasure(bool forward);
    bool PlaysThisDocument() const;
    void InvalidatePageRect(const SPageRect& rect);
    const CVisMeasure* QuietMeasureAt(int tick) const;

    // score_view_commands.cpp
    void AddToolCommands();
    void AddViewCommands();
    void AddEditCommands();
    void AddFileCommands();
    void AddLayoutCommands();
    void AddDocumentEditCommands();
    void RunTool(int slot);
    void TurnPage(int delta);
    // The paper of the print setup, A4 without a printer.
    void PreparePrinter(QPrinter& printer) const;
    void Print();
    void PrintPreview();
    void PrintSetup();
    // Send as E-mail: the document's file when it is saved and unchanged,
    // else a copy of it as it stands; none when the copy failed (reported).
    std::optional<std::filesystem::path> MailAttachment();
    // What the element property dialog reads beside its element.
    commands::SElemEditServices ElementDialogServices() const;
    platform::MailProgram& Mail();

    bool SendViewCommand(int id);
    // score_view_menus.cpp
    platform::CommandUpdate UpdateRoutedCommand(int id);
    void RouteCommand(int id);
    void FillMenu(QMenu& menu, const std::vector<SPopupMenu::SEntry>& entries, std::map<QAction*, int>& ids);
    void StartTimers();
    void OnBackupTimer();
    QPoint ScreenPoint(QPoint client) const;

    CTirvonDoc& doc_;
    SScoreViewContext context_;
    std::shared_ptr<const platform::TextMetrics> metrics_;
    CScoreViewWindow* window_; // owned by its parent widget
    CLayoutPositions positions_;
    // The in-place editor, the Delete of a selected voice-connection line,
    // then the selection with its handlers.
    class CFrontCommands final : public platform::CommandTarget {
    public:
        explicit CFrontCommands(CTirvonView& view) : view_(view) {}
        bool runCommand(int id) override;
        bool runUpdate(platform::CommandUpdate& update) override;
        bool hasCommandHandler(int id) const override;

    private:
        CTirvonSelectionHandler& Owner() const;
        CTirvonView& view_;
    };
    CFrontCommands front_{*this};
    std::unique_ptr<CTirvonSelection> selection_;
    std::unique_ptr<platform::TimerService> timers_;
    platform::input::KeyboardState keyboard_;
    bool captured_ = false;

    // The tooltip.
    QPointer<QLabel> tip_;
    std::string tipText_;
    CDrawObjectRef hoveredStem_;
    QPoint hoverPoint_;
    bool tipShown_ = false;
    // The part overview window, made when first shown; no Qt parent, as the
    // view's window may go first.
    std::unique_ptr<commands::CTrackMeasureDialog> partOverview_;
    std::unique_ptr<commands::CElemList> elementList_;
    bool elementListPlaced_ = false;
    bool textTip_ = false;

    bool backupSuspended_ = false;
    SPageRect cursorRect_;
    int cursorPage_ = -1;
    bool updatingCursor_ = false;

    SMarginDrag marginDrag_;
    SMarkerDrag markerDrag_;
    std::unique_ptr<CMultiPagePreviewView> preview_;
};

// The score view for each document window.
ViewFactory ScoreViewFactory(SScoreViewContext context);

} // namespace shell
