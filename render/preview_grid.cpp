/*
 * Keeps the state of a multi-page preview and derives page positions from it. Choosing a grid,
 * zooming, clicking and scrolling change the state, and page changes end in SetCurrentPage, which
 * keeps the page within the document. The geometry runs from the window size to a cell, to the
 * ratio that fits a page in it, to the ratio of the zoom state, and last to the page's rectangle,
 * without changing the state.
 */
#include "render/preview_grid.h"

#include <algorithm>
#include <iterator>

namespace {

struct SGridShape {
    int pages;
    int columns;
    int rows;
};

constexpr SGridShape kGridShapes[] = {{1, 1, 1}, {2, 2, 1}, {3, 3, 1}, {4, 2, 2}, {6, 3, 2}, {9, 3, 3}};

// The product is formed in 64 bits because a size times a numerator can exceed 32 bits. The
// quotient is cut toward zero, and a zero denominator leaves the value as it is.
std::int32_t Scale(std::int32_t value, SScaleRatio ratio)
{
    return ratio.den == 0 ? value : static_cast<std::int32_t>(static_cast<std::int64_t>(value) * ratio.num / ratio.den);
}

} // namespace

CPreviewGrid::CPreviewGrid(int lastPage, int currentPage)
    : lastPage_(std::max(lastPage, 0))
{
    SetCurrentPage(currentPage);
}

void CPreviewGrid::SetLastPage(int lastPage)
{
    lastPage_ = std::max(lastPage, 0);
    SetCurrentPage(currentPage_);
}

void CPreviewGrid::SetCurrentPage(int page)
{
    currentPage_ = std::clamp(page, 0, lastPage_);
}

// With last page 9, current page 8 and a grid of 4, min(4, 2) gives 2 pages.
int CPreviewGrid::PagesDrawn() const
{
    return std::max(1, std::min(pageCount_, lastPage_ - currentPage_ + 1));
}

bool CPreviewGrid::ChoosePages(int count)
{
    const auto* shape = std::find_if(std::begin(kGridShapes), std::end(kGridShapes),
        [count](const SGridShape& s) { return s.pages == count; });
    if (shape == std::end(kGridShapes))
        return false;
    columns_ = shape->columns;
    rows_ = shape->rows;
    gridPageCount_ = count;
    // While zoomed in, pageCount_ must stay 1, so only gridPageCount_ takes the new count;
    // ApplyZoomState copies it back on return to the whole grid.
    if (zoomState_ == 0) {
        pageCount_ = count;
        PullBackToLastGroup();
    }
    SetCurrentPage(currentPage_);
    return true;
}

void CPreviewGrid::PullBackToLastGroup()
{
    // With last page 9 and 4 pages the last group starts at 6. A document shorter than the grid
    // gives a negative start, which SetCurrentPage raises to 0.
    const int lastGroupStart = lastPage_ - pageCount_ + 1;
    if (currentPage_ > lastGroupStart)
        SetCurrentPage(lastGroupStart);
}

// Expects zoomState_ to be set already. The slot counts from the current page and is added only
// when zoomed in, so a plain zoom step passes 0 to stay on its page.
void CPreviewGrid::ApplyZoomState(int slot)
{
    if (zoomState_ > 0) {
        pageCount_ = 1;
        SetCurrentPage(currentPage_ + slot);
    } else {
        pageCount_ = gridPageCount_;
        SetCurrentPage(currentPage_);
    }
}

void CPreviewGrid::ZoomIn()
{
    if (!CanZoomIn())
        return;
    ++zoomState_;
    ApplyZoomState(0);
}

void CPreviewGrid::ZoomOut()
{
    if (!CanZoomOut())
        return;
    --zoomState_;
    ApplyZoomState(0);
}

void CPreviewGrid::ClickPage(int slot)
{
    if (fullScreen_) {
        fullScreen_ = false;
        return;
    }
    zoomState_ = zoomState_ == tn_preview::ZoomStates - 1 ? 0 : zoomState_ + 1;
    ApplyZoomState(slot);
    if (zoomState_ == 0)
        PullBackToLastGroup();
}

void CPreviewGrid::Scroll(PreviewScroll code, int position)
{
    if (zoomState_ != 0)
        return;
    // A tenth of the last page number, rounded up: 25 gives 3.
    const int pageStep = (lastPage_ + 9) / 10;
    int page = currentPage_;
    switch (code) {
    case PreviewScroll::LineUp: page = std::max(page - 1, 0); break;
    case PreviewScroll::LineDown:
        // Stops at the same page as ScrollMaximum: with last page 10 and 4 pages, 6 still advances
        // to 7, but 7 stays.
        if (page <= lastPage_ - pageCount_)
            ++page;
        break;
    case PreviewScroll::PageUp: page -= pageStep; break;
    case PreviewScroll::PageDown: page += pageStep; break;
    case PreviewScroll::ThumbPosition: page = position; break;
    case PreviewScroll::Top: page = 0; break;
    case PreviewScroll::Bottom: page = lastPage_; break;
    case PreviewScroll::ThumbTrack: return;
    }
    SetCurrentPage(page);
}

int CPreviewGrid::ScrollMaximum() const
{
    return std::max(0, lastPage_ - pageCount_ + 1);
}

SPreviewCell CPreviewGrid::CellSize(int clientWidth, int clientHeight, int scrollBarWidth) const
{
    int width = clientWidth;
    int height = clientHeight;
    if (zoomState_ == 0 && lastPage_ > 0)
        width -= scrollBarWidth;
    SPreviewCell cell;
    if (rows_ > 1) {
        // Neighbouring rows are 8 pixels apart: a height of 600 in 2 rows gives (600 - 16 + 8) / 2
        // = 296, with a pitch of 304.
        height = (height - 8 * rows_ + 8) / rows_;
        cell.rowPitch = height + 8;
    }
    cell.columnPitch = (width - 8) / std::max(columns_, 2);
    cell.width = (width - 8 * columns_ - 8) / columns_;
    cell.height = height - 16;
    return cell;
}

SScaleRatio CPreviewGrid::FitRatio(const SPreviewCell& cell, std::int32_t pageWidth, std::int32_t pageHeight)
{
    if (pageWidth <= 0 || pageHeight <= 0)
        return {1, 1};
    // Fits by height first and turns to the width only if the page would be too wide. A 600 by 800
    // page in a 388 by 584 cell would become 438 wide, so the ratio is 388/600.
    SScaleRatio ratio{cell.height, pageHeight};
    if (Scale(pageWidth, ratio) > cell.width)
        ratio = {cell.width, pageWidth};
    return ratio;
}

SScaleRatio CPreviewGrid::StateRatio(int zoomState, SScaleRatio fit)
{
    const std::int32_t zx = fit.num;
    const std::int32_t zy = fit.den;
    switch (zoomState) {
    // For a page shrunk to fit, state 1 lies halfway to true size and state 2 is true size.
    // Otherwise they enlarge beyond the fit: 6/4 becomes 7/4, then 8/4.
    case 1: return zx < zy ? SScaleRatio{(zy + zx) / 2, zy} : SScaleRatio{(3 * zx - zy) / 2, zy};
    case 2: return zx < zy ? SScaleRatio{1, 1} : SScaleRatio{2 * zx - zy, zy};
    case 3: return {15, 10};
    case 4: return {25, 10};
    case 5: return {4, 1};
    default: return fit;
    }
}

SPageRect CPreviewGrid::PageRect(int slot, int clientWidth, int clientHeight, int scrollBarWidth,
    std::int32_t pageWidth, std::int32_t pageHeight) const
{
    const SPreviewCell cell = CellSize(clientWidth, clientHeight, scrollBarWidth);
    const SScaleRatio ratio = StateRatio(zoomState_, FitRatio(cell, pageWidth, pageHeight));
    SPageRect rect{8, 8, Scale(pageWidth, ratio) + 11, Scale(pageHeight, ratio) + 11};
    if (zoomState_ > 0)
        return rect;
    // Centres the page in the first cell, then moves it by whole pitches; in three columns, slot 4
    // goes to column 1 of row 1.
    rect = rect.Offset((cell.width - rect.Width()) / 2 - 1, (cell.height - rect.Height()) / 2 - 1);
    return rect.Offset(cell.columnPitch * (slot % columns_), cell.rowPitch * (slot / columns_));
}
