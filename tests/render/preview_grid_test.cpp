/*
 * Checks the arithmetic of a print-preview window: which pages are shown, how they are split into
 * rows and columns, how large they are and how clicks, scrolling and zooming move between them.
 * The tests build a grid from the index of the last page, sometimes with a starting page, change
 * its state and read the result back. Page count, current page and zoom state live in the grid, so
 * the order of calls within a test matters.
 */
#include "render/preview_grid.h"
#include "render_test_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using render_test::CaseName;

// Pages count from 0 here; the cases name them as a reader counts, from 1.
struct ChooseCase {
    const char* name;
    int lastPage;
    int count;
    // Zero-based: six of ten pages can start no later than 9 - 6 + 1 = 4, so index 6 is pulled
    // back to 4. With nine pages on a score of three the sum is negative and the start becomes 0.
    int currentBefore;
    int currentAfter;
};

class PreviewChoosePages : public ::testing::TestWithParam<ChooseCase> {};

TEST_P(PreviewChoosePages, PullsTheCurrentPageBackToTheLastFullGroup)
{
    const ChooseCase& c = GetParam();
    CPreviewGrid grid(c.lastPage, c.currentBefore);
    ASSERT_TRUE(grid.ChoosePages(c.count));
    EXPECT_EQ(grid.CurrentPage(), c.currentAfter);
    // The count stays as chosen even where the score has fewer pages, as with 9 on a score of 3.
    EXPECT_EQ(grid.PageCount(), c.count);
}

INSTANTIATE_TEST_SUITE_P(Cases, PreviewChoosePages,
    ::testing::Values(ChooseCase{"six_of_ten_from_page7_to_page5", 9, 6, 6, 4},
        ChooseCase{"nine_of_ten_page1_stays", 9, 9, 0, 0}, ChooseCase{"nine_of_ten_page2_stays", 9, 9, 1, 1},
        ChooseCase{"nine_of_ten_page3_to_page2", 9, 9, 2, 1},
        ChooseCase{"more_than_the_score_starts_at_page1", 2, 9, 2, 0}),
    CaseName());

struct ShapeCase {
    const char* name;
    int count;
    int columns;
    int rows;
};

class PreviewGridShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(PreviewGridShapes, GiveColumnsAndRows)
{
    // With 21 pages, each count tested fits the score, so the shape depends on the count alone.
    CPreviewGrid grid(20);
    ASSERT_TRUE(grid.ChoosePages(GetParam().count));
    EXPECT_EQ(grid.Columns(), GetParam().columns);
    EXPECT_EQ(grid.Rows(), GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(Counts, PreviewGridShapes,
    ::testing::Values(ShapeCase{"one", 1, 1, 1}, ShapeCase{"two", 2, 2, 1}, ShapeCase{"three", 3, 3, 1},
        ShapeCase{"four", 4, 2, 2}, ShapeCase{"six", 6, 3, 2}, ShapeCase{"nine", 9, 3, 3}),
    CaseName());

TEST(PreviewGrid, StartsWithTwoPagesAndRefusesOtherCounts)
{
    CPreviewGrid grid(9);
    EXPECT_EQ(grid.Columns(), 2);
    EXPECT_EQ(grid.Rows(), 1);
    EXPECT_EQ(grid.PageCount(), 2);
    // A refused count returns false and leaves the earlier count in force.
    EXPECT_FALSE(grid.ChoosePages(5));
    EXPECT_EQ(grid.PageCount(), 2);
}

TEST(PreviewGrid, NextAndPreviousMoveByTheGridAndClamp)
{
    CPreviewGrid grid(9);
    grid.ChoosePages(4);
    grid.NextPages();
    // Steps are as long as the page count: 0 + 4 = 4, then 2 - 4 is held at 0. At the end the
    // limit is the last page, 9, and not the last full group, which starts at 6.
    EXPECT_EQ(grid.CurrentPage(), 4);
    grid.SetCurrentPage(2);
    grid.PreviousPages();
    EXPECT_EQ(grid.CurrentPage(), 0);
    grid.SetCurrentPage(8);
    grid.NextPages();
    EXPECT_EQ(grid.CurrentPage(), 9);
}

TEST(PreviewGrid, ClickingSixTimesCyclesThroughTheZoomStates)
{
    CPreviewGrid grid(9);
    std::vector<int> states;
    for (int i = 0; i < 6; ++i) {
        grid.ClickPage(0);
        states.push_back(grid.ZoomState());
        // State 5 is the deepest zoom: zooming in is refused there, yet one more click wraps round
        // to state 0.
        if (grid.ZoomState() == 5) {
            EXPECT_FALSE(grid.CanZoomIn());
            EXPECT_TRUE(grid.CanZoomOut());
        }
    }
    EXPECT_EQ(states, (std::vector<int>{1, 2, 3, 4, 5, 0}));
    EXPECT_FALSE(grid.CanZoomOut());
    EXPECT_EQ(grid.PageCount(), 2);
}

TEST(PreviewGrid, ClickingTheSecondSlotZoomsInOnThatPage)
{
    CPreviewGrid grid(9, 4);
    // Slots count from the current page: slot 1 with page 4 first is page 5, which is then shown
    // alone. Zooming out brings back the two-page grid.
    grid.ClickPage(1);
    EXPECT_EQ(grid.ZoomState(), 1);
    EXPECT_EQ(grid.PageCount(), 1);
    EXPECT_EQ(grid.CurrentPage(), 5);
    grid.ZoomOut();
    EXPECT_EQ(grid.PageCount(), 2);
}

TEST(PreviewGrid, AClickInFullScreenOnlyLeavesIt)
{
    CPreviewGrid grid(9);
    grid.SetFullScreen(true);
    // The click is used up by leaving full screen, so the zoom state stays 0.
    grid.ClickPage(0);
    EXPECT_FALSE(grid.FullScreen());
    EXPECT_EQ(grid.ZoomState(), 0);
}

TEST(PreviewGrid, TheLastGroupDrawsOnlyTheRemainingPages)
{
    CPreviewGrid grid(9);
    grid.ChoosePages(4);
    grid.SetCurrentPage(8);
    // SetCurrentPage does not pull back to a full group: from page 8 of 0 to 9 two pages remain
    // for four slots.
    EXPECT_EQ(grid.PagesDrawn(), 2);
    grid.SetCurrentPage(0);
    EXPECT_EQ(grid.PagesDrawn(), 4);
}

struct ScrollCase {
    const char* name;
    PreviewScroll code;
    // Counts for ThumbPosition alone; ThumbTrack gets 17 as well but leaves the page where it was.
    int position;
    int before;
    // With two pages shown, line down stops at 24 - 2 + 1 = 23, while Bottom goes on to the last
    // page, 24.
    int after;
};

class PreviewScrolling : public ::testing::TestWithParam<ScrollCase> {};

TEST_P(PreviewScrolling, MovesTheCurrentPage)
{
    const ScrollCase& c = GetParam();
    CPreviewGrid grid(24, c.before); // 25 pages: a page step of 3
    grid.Scroll(c.code, c.position);
    EXPECT_EQ(grid.CurrentPage(), c.after);
}

INSTANTIATE_TEST_SUITE_P(Codes, PreviewScrolling,
    ::testing::Values(ScrollCase{"lineUp", PreviewScroll::LineUp, 0, 5, 4},
        ScrollCase{"lineUpAtTop", PreviewScroll::LineUp, 0, 0, 0},
        ScrollCase{"lineDown", PreviewScroll::LineDown, 0, 5, 6},
        ScrollCase{"lineDownAtLastGroup", PreviewScroll::LineDown, 0, 23, 23},
        ScrollCase{"pageDown", PreviewScroll::PageDown, 0, 5, 8},
        ScrollCase{"pageUp", PreviewScroll::PageUp, 0, 5, 2},
        ScrollCase{"thumb", PreviewScroll::ThumbPosition, 17, 5, 17},
        ScrollCase{"tracking", PreviewScroll::ThumbTrack, 17, 5, 5},
        ScrollCase{"top", PreviewScroll::Top, 0, 5, 0}, ScrollCase{"bottom", PreviewScroll::Bottom, 0, 5, 24}),
    CaseName());

TEST(PreviewGrid, CellsSplitTheWindowWithEightPixelMargins)
{
    CPreviewGrid grid(9);
    grid.ChoosePages(6);
    const SPreviewCell cell = grid.CellSize(1016, 816, 16);
    // 1000 wide after the bar: (1000 - 24 - 8) / 3; rows (816 - 16 + 8) / 2 = 404.
    EXPECT_EQ(cell.width, 322);
    EXPECT_EQ(cell.columnPitch, 330);
    EXPECT_EQ(cell.rowPitch, 412);
    EXPECT_EQ(cell.height, 388);
}

TEST(PreviewGrid, ZoomRatiosFollowTheFittingRatio)
{
    const SScaleRatio fit{1, 4};
    EXPECT_EQ(CPreviewGrid::StateRatio(0, fit), fit);
    EXPECT_EQ(CPreviewGrid::StateRatio(1, fit), (SScaleRatio{2, 4}));
    EXPECT_EQ(CPreviewGrid::StateRatio(2, fit), (SScaleRatio{1, 1}));
    EXPECT_EQ(CPreviewGrid::StateRatio(3, fit), (SScaleRatio{15, 10}));
    EXPECT_EQ(CPreviewGrid::StateRatio(5, fit), (SScaleRatio{4, 1}));
    // A page that already fits at 3/2 would shrink at 1/1, so state 2 gives the larger 4/2 here.
    EXPECT_EQ(CPreviewGrid::StateRatio(2, (SScaleRatio{3, 2})), (SScaleRatio{4, 2}));
}

TEST(PreviewGrid, PagesStandCentredInTheirCells)
{
    CPreviewGrid grid(9);
    // Two columns in 1016 by 816: cells 488 by 800, pitch 496.
    const SPageRect first = grid.PageRect(0, 1016, 816, 16, 793, 1122);
    const SPageRect second = grid.PageRect(1, 1016, 816, 16, 793, 1122);
    EXPECT_EQ(second.left - first.left, 496);
    EXPECT_EQ(second.top, first.top);
    EXPECT_LE(first.bottom, 816);
    EXPECT_GE(first.left, 0);
    // The page keeps its shape: 793 by 1122 scaled to the cell's height.
    EXPECT_NEAR(static_cast<double>(first.Width() - 3) / (first.Height() - 3), 793.0 / 1122.0, 0.01);
}

} // namespace
