// The symbol palette: a tree of twelve categories of notation items (marks,
// keys, pedal marks, notes, accordion rows, dynamics, tempo words,
// instructions, ornaments, measure symbols, lines and slurs, stem shapes),
// each with its picture. The palette edits nothing itself: it turns the chosen
// item into a handler slot, an element type and a drop code and hands them to
// the active score view's selection, either when the user drags the item into
// the view, or, in persistent mode, at each click in the view while the item
// stays armed. A docking bar of the main frame holds it; the score view
// forwards its mouse input to it while an item is dragged or armed.
#pragma once

#include "shell/palette_items.h"

#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QWidget>

#include <optional>
#include <string>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace platform {
class Settings;
} // namespace platform

namespace shell {

// What the palette hands its items to: a score view's selection, which
// implements this. Points are in the view's client pixels; key flags are the
// view's mouse flags, passed on unchanged.
class PaletteDropTarget {
public:
    virtual ~PaletteDropTarget() = default;
    // Shows where the item would go; changes no document.
    virtual void HoverItem(int keyFlags, QPoint point, int handlerSlot, const std::string& dropCode) = 0;
    // Inserts the item at the point, as an undo step of its own.
    virtual void DropItem(int keyFlags, QPoint point, int handlerSlot, int elementType,
        const std::string& dropCode) = 0;
    // Inserts a slur between the two selected notes (or a grace note and its
    // note); false, changing nothing, when the selection is no such pair.
    virtual bool AddSlurToSelection(int placement) = 0;
};

// The score view of the main window's active document frame.
struct ActiveScoreView {
    QWidget* view = nullptr;
    PaletteDropTarget* selection = nullptr;
};

// The main frame's side of the palette.
class PaletteHost {
public:
    virtual ~PaletteHost() = default;
    // The active score view; nullopt without an active document frame showing one.
    virtual std::optional<ActiveScoreView> activeScoreView() = 0;
};

class CSymBar : public QWidget {
public:
    static constexpr int kTreeControlId = 1102;
    static constexpr int kMinimumSize = 120;
    // How far from its inner side edge and its bottom a press resizes the bar.
    static constexpr int kResizeEdge = 7;
    // The drag image's top left corner sits this far right of and above the pointer.
    static constexpr QPoint kDragImageOffset{10, -10};

    // Reads the persistent mode and the size from "Settings" and fills the
    // tree with the categories of the string table in the interface language.
    CSymBar(platform::Settings& settings, PaletteHost& host, QWidget* parent = nullptr);
    ~CSymBar() override;

    // Persistent mode: a chosen item stays armed, and each click in the view
    // inserts it. Written to "Settings"/"PersistentObjectsPalette".
    void SetPersistentMode(bool on);
    bool IsPersistentMode() const { return persistentMode_; }
    bool IsArmed() const { return armed_; }

    // The current item's handler slot and element type (0 and 0 without one,
    // leaving `dropCode` unchanged) and drop code; returns 1 while dragging, else 0.
    int GetCurrentSymbol(int& handlerSlot, int& elementType, std::string& dropCode) const;

    // While dragging, moves the drag image to `point` (the target view's client
    // pixels) and returns 1; otherwise returns 0.
    int MoveDragImage(int keyFlags, QPoint point);
    // Hides the drag image while the view draws feedback, or shows it again
    // where the pointer last was.
    void SuspendDragImage(bool hide);
    // While dragging: ends the drag (the view lets the mouse go and gets the
    // focus) and returns 3; otherwise returns 0. Esc and the program losing
    // the focus end a drag the same way, without a drop.
    int EndDrag();
    bool IsDragging() const { return dragging_; }

    // When armed with a current item: shows the feedback and inserts the item,
    // staying armed; returns whether it did.
    bool InsertArmedSymbol(PaletteDropTarget* selection, int keyFlags, QPoint point);
    // When armed with a current item: shows the feedback; returns whether it did.
    bool TrackArmedSymbol(PaletteDropTarget* selection, int keyFlags, QPoint point);
    void Disarm() { armed_ = false; }

    // Enables the tree only while there is an active score view; the frame calls
    // it with its other idle-time updates.
    void UpdateEnabled();

    // Which edges a press at `point` (this widget's pixels) would move: 1 the
    // inner side edge, 2 the bottom, 3 both; 0 when floating or not docked at
    // the left or right.
    int ResizeHitTest(QPoint point) const;

    QTreeWidget& Tree() { return *tree_; }
    bool HasCurrentItem() const { return currentDrop_.has_value(); }
    QSize DockedSize() const { return dockedSize_; }
    QSize sizeHint() const override;

    // Called by the tree when the user starts to drag `item`.
    void OnBeginDrag(QTreeWidgetItem* item);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Dock { Floating, Left, Right, Elsewhere };

    void AddCategory(int stringId, int categoryIndex);
    void SetCurrentItemCode(const std::string& code);
    void OnSelectionChanged(QTreeWidgetItem* item);
    void OnClick(QTreeWidgetItem* item);
    void ExpandOnly(QTreeWidgetItem* root);
    Dock DockSide() const;
    bool DockedAtSide() const;
    void LayoutTree();
    void WatchDock();
    int LimitedDockedHeight(int height) const;
    int FrameClientWidth() const;
    int FrameClientHeight() const;
    void ApplyDockedSize(QSize size);
    void ShowResizeCursor(int edges);
    void ShowDragImageAt(QPoint point);
    void EndResize(bool store);

    platform::Settings& settings_;
    PaletteHost& host_;
    QTreeWidget* tree_ = nullptr; // child widget
    QSize defaultSize_;
    QSize floatingSize_;
    QSize dockedSize_;
    bool resizing_ = false;
    int resizeEdges_ = 0;
    QPoint pressPoint_;
    QSize startSize_;
    // The current item; none when nothing is chosen or its code's letter is unknown.
    std::optional<PaletteDrop> currentDrop_;
    QPointer<QLabel> dragImage_; // a child of the drag target while dragging
    QPointer<QWidget> dragTarget_;
    QPointer<QWidget> watchedDock_;
    QPoint lastDragPoint_;
    bool dragging_ = false;
    bool armed_ = false;
    bool persistentMode_ = false;
};

} // namespace shell
