// The multi-page print preview: the pages as they will be printed, in a
// grid of 1, 2, 3, 4, 6 or 9 pages, with six zoom steps (a click on a page
// zooms in one step, after the last back to the grid), page-wise scrolling,
// a full-screen mode and a toolbar. Pages are painted by the print path of
// the score view; the grid's state is CPreviewGrid.
#pragma once

#include "platform/qt_canvas.h"
#include "render/preview_grid.h"

#include <QAbstractScrollArea>
#include <QCursor>
#include <QWidget>

#include <functional>
#include <map>

class QToolButton;

class CMultiPagePreviewView : public QWidget {
public:
    // Control ids of the toolbar.
    static constexpr int IdPrint = 58116;
    static constexpr int IdPrevious = 58115;
    static constexpr int IdNext = 58114;
    static constexpr int IdChoosePages = 19100;
    static constexpr int IdZoomIn = 58117;
    static constexpr int IdZoomOut = 58118;
    static constexpr int IdFullScreen = 1231;
    static constexpr int IdClose = 58112;

    // Pages 0..lastPage of `paper`, drawn by `paint`; `print` prints through
    // the normal path and `close` ends the preview.
    CMultiPagePreviewView(platform::PaperSize paper, int lastPage, int currentPage, platform::PagePainter paint,
        std::function<void()> print, std::function<void()> close, QWidget* parent = nullptr);

    CPreviewGrid& Grid() { return grid_; }
    const CPreviewGrid& Grid() const { return grid_; }
    QToolButton* Button(int id) const;
    QAbstractScrollArea* PageArea() const;

    // The commands of the toolbar.
    void NextPages();
    void PreviousPages();
    void ZoomIn();
    void ZoomOut();
    void ChoosePages(int count);
    void ToggleFullScreen();
    bool IsFullScreen() const { return grid_.FullScreen(); }
    // A click at a point of the page area.
    void ClickAt(QPoint point);
    // The rectangle of grid slot `slot` in the page area, before scrolling.
    QRect SlotRect(int slot) const;
    // The cursor over a page that a click zooms in on: a magnifying glass.
    static const QCursor& MagnifierCursor();

protected:
    // Losing the window's activation ends full-screen mode.
    bool event(QEvent* event) override;

private:
    class CPageArea;
    // The magnifying cursor over a page that a click can zoom in on, the
    // arrow elsewhere.
    void UpdateCursor(QPoint point);
    void Refresh();
    void UpdateScrollBars();
    void PaintPages(QPainter& painter);
    void OpenPagesMenu();

    platform::PaperSize paper_;
    CPreviewGrid grid_;
    platform::PagePainter paint_;
    std::function<void()> print_;
    std::function<void()> close_;
    CPageArea* area_ = nullptr;
    std::map<int, QToolButton*> buttons_;
    QWidget* savedParent_ = nullptr;
};
