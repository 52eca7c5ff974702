// The state of the multi-page print preview without a window: the grid of
// pages (1, 2, 3, 4, 6 or 9 in up to three columns and three rows), the six
// zoom steps, the current page and the page moves, and where each page of
// the grid stands in the window. Pages count from 0; sizes are pixels.
#pragma once

#include "render/page_geometry.h"

#include <cstdint>

namespace tn_preview {
constexpr int ZoomStates = 6; // 0: the whole grid fits; 1 to 5 zoom in on one page
} // namespace tn_preview

// A scale of numerator / denominator.
struct SScaleRatio {
    std::int32_t num = 1;
    std::int32_t den = 1;
    bool operator==(const SScaleRatio&) const = default;
};

// The grid cell and the distance between neighbouring cells.
struct SPreviewCell {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t columnPitch = 0;
    std::int32_t rowPitch = 0;
    bool operator==(const SPreviewCell&) const = default;
};

// Scroll-bar codes of the page scrolling in the whole-grid state.
enum class PreviewScroll { LineUp, LineDown, PageUp, PageDown, ThumbPosition, ThumbTrack, Top, Bottom };

class CPreviewGrid {
public:
    // A document of pages 0..lastPage.
    explicit CPreviewGrid(int lastPage = 0, int currentPage = 0);

    int Columns() const { return columns_; }
    int Rows() const { return rows_; }
    // Pages the grid holds (1 when zoomed in on one page).
    int PageCount() const { return pageCount_; }
    int GridPageCount() const { return gridPageCount_; }
    int ZoomState() const { return zoomState_; }
    int CurrentPage() const { return currentPage_; }
    int LastPage() const { return lastPage_; }
    bool FullScreen() const { return fullScreen_; }

    void SetLastPage(int lastPage);
    // Clamped to 0..last page.
    void SetCurrentPage(int page);
    // The pages drawn from the current one: the grid's count, fewer on the
    // last group.
    int PagesDrawn() const;

    // 1, 2, 3, 4, 6 or 9 pages; false (and nothing changes) for other counts.
    bool ChoosePages(int count);
    void NextPages() { SetCurrentPage(currentPage_ + pageCount_); }
    void PreviousPages() { SetCurrentPage(currentPage_ - pageCount_); }
    bool CanZoomIn() const { return zoomState_ < tn_preview::ZoomStates - 1; }
    bool CanZoomOut() const { return zoomState_ > 0; }
    void ZoomIn();
    void ZoomOut();
    // A click on the page in grid slot `slot`: the next zoom state, from
    // the last back to the whole grid; in full-screen mode the click only
    // leaves it.
    void ClickPage(int slot);
    void SetFullScreen(bool on) { fullScreen_ = on; }
    // The vertical bar in the whole-grid state moves by pages.
    void Scroll(PreviewScroll code, int position = 0);
    // The page range the vertical bar offers in the whole-grid state.
    int ScrollMaximum() const;

    // The cell of the grid in a client of this size; `scrollBarWidth` is
    // taken off while the whole grid shows more than one page.
    SPreviewCell CellSize(int clientWidth, int clientHeight, int scrollBarWidth) const;
    // The ratio at which a page of `pageSize` pixels fits the cell.
    static SScaleRatio FitRatio(const SPreviewCell& cell, std::int32_t pageWidth, std::int32_t pageHeight);
    // The ratio of a zoom state from the fitting ratio.
    static SScaleRatio StateRatio(int zoomState, SScaleRatio fit);
    // Where the page of grid slot `slot` stands, in pixels (before
    // scrolling when zoomed in), for pages of `pageWidth` by `pageHeight`
    // pixels at their true size.
    SPageRect PageRect(int slot, int clientWidth, int clientHeight, int scrollBarWidth, std::int32_t pageWidth,
        std::int32_t pageHeight) const;

private:
    void ApplyZoomState(int slot);
    // In the whole grid, the last group starts no later than last − count + 1.
    void PullBackToLastGroup();

    int columns_ = 2;
    int rows_ = 1;
    int pageCount_ = 2;
    int gridPageCount_ = 2;
    int zoomState_ = 0;
    int currentPage_ = 0;
    int lastPage_ = 0;
    bool fullScreen_ = false;
};
