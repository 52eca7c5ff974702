/*
 * Checks where the layout puts measures: how many columns fit on a page, when a column or page is
 * full, and how margins, stretching, breaks and text blocks change that. A test adds elements to
 * the score and may change the page size or margins before it calls Build, which lays out the
 * given ticks and returns the index of the last page. The resulting rectangles and flags are then
 * compared with numbers worked out by hand in 0.01 mm.
 */
#include "layout_fixture.h"
#include "model/element_views.h"
#include "render_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using render_test::CaseName;
using render_test::element;
using render_test::LayoutFixture;
using render_test::measureSetup;
using render_test::messageTexts;
using render_test::textBlock;
using render_test::timeSignature;
using ::testing::ElementsAre;

constexpr std::int32_t kBar = LayoutFixture::kBar;
// Column lefts on A4 with 15 mm margins and the default band: 4 columns.
constexpr std::int32_t kColumn1 = 1500 + 4848;

struct ColumnCase {
    const char* name;
    const char* bands;
    std::int32_t pageWidth;
    int columns;
    std::int32_t pitch;
};

class Columns : public LayoutFixture, public ::testing::WithParamInterface<ColumnCase> {};

TEST_P(Columns, AsManyAsFitBetweenTheMargins)
{
    const ColumnCase& c = GetParam();
    // The bands have to be accepted first, because the column count and pitch are worked out from
    // their total width.
    ASSERT_TRUE(bands.SetStaffSetup(c.bands, 100));
    pageWidth = c.pageWidth;
    Build(kBar);
    EXPECT_EQ(measures.GetColumns(), c.columns);
    EXPECT_EQ(measures.GetColumnPitch(), c.pitch);
    EXPECT_EQ(measures.GetColumnWidth(), bands.GetTotalWidth());
}

// Margins take 1500 on either side, and the pitch is the remaining width less one column, divided
// by the steps between columns: on A4 (18000 - 3456) / 3 = 4848. In ExactlyTwo the second column
// ends right on the margin, 1500 + 4456 + 3456 = 10912 - 1500. Narrow has less than a column's
// width free and still gets one.
INSTANTIATE_TEST_SUITE_P(Pages, Columns,
    ::testing::Values(ColumnCase{"A4", CLayoutGenerator::DefaultBands, 21000, 4, 4848},
        ColumnCase{"Narrow", CLayoutGenerator::DefaultBands, 5000, 1, 0},
        ColumnCase{"ExactlyTwo", CLayoutGenerator::DefaultBands, 10912, 2, 4456},
        ColumnCase{"TwoBands", "Left,C2,B3,500,64:Right,C4,B5,500,64", 21000, 4, 4724},
        ColumnCase{"NegativeGapGivesOneColumn", "K,60,72,-2000,64", 21000, 1, 0}),
    CaseName{});

class PageLayout : public LayoutFixture {
protected:
    // Natural heights: 3000 per 4/4 measure, 8 to a column, 32 to a page.
    void NaturalBars(int count)
    {
        // Mode 0 turns stretching off. The setup element stays in the score, so a second layout of
        // the same score calls Build directly.
        Add(measureSetup(0, 750, 0));
        lastPage = Build(count * kBar);
    }

    int lastPage = -1;
};

// A column has 27500 - 2200 = 25300 of height: eight measures take 24000, and a ninth would need
// 27000. So measure 7 ends column 0, measure 8 opens column 1 and measure 4 * 8 = 32 opens page 1.
TEST_F(PageLayout, MeasuresFillColumnsThenPages)
{
    NaturalBars(70);
    EXPECT_EQ(lastPage, 2);
    EXPECT_EQ(M(7).page, 0);
    EXPECT_TRUE(M(7).HasFlag(tn_meas::LastOfArea));
    EXPECT_EQ(M(7).measureRect, (SPageRect{1500, 23200, 1500 + 3392, 26200}));
    EXPECT_TRUE(M(8).HasFlag(tn_meas::FirstOfArea));
    EXPECT_EQ(M(8).columnRect, (SPageRect{kColumn1, 2000, kColumn1 + 3456, 5400}));
    EXPECT_EQ(M(32).page, 1);
    EXPECT_EQ(M(32).measureRect.left, 1500);
    EXPECT_EQ(M(69).page, 2);
    EXPECT_TRUE(M(69).HasFlag(tn_meas::LastOfScore));
    EXPECT_EQ(measures.FirstMeasureOnPage(1), 32);
    EXPECT_EQ(measures.FirstMeasureOnPage(2), 64);
    EXPECT_EQ(measures.FirstMeasureOnPage(3), -1);
    EXPECT_TRUE(M(0).IsSameArea(M(7)));
    EXPECT_FALSE(M(7).IsSameArea(M(8)));
    EXPECT_FALSE(M(0).IsSameArea(M(32)));
}

// Page 0 keeps its usual 32 measures. Page 1 has 29700 - 2000 = 27700 per column, room for nine
// measures, and its columns stand (20000 - 3456) / 3 = 5514 apart, rounded down.
TEST_F(PageLayout, PagesWithMarginsOfTheirOwn)
{
    pageMargins[1] = {500, 1000, 500, 1000};
    NaturalBars(45);
    // Page 1 holds 9 measures a column, its columns 5514 apart.
    EXPECT_EQ(M(32).page, 1);
    EXPECT_EQ(M(32).measureRect.top, 1000);
    EXPECT_EQ(M(32).measureRect.left, 500);
    EXPECT_EQ(M(40).page, 1);
    EXPECT_EQ(M(40).measureRect.left, 500);
    EXPECT_EQ(M(41).measureRect.left, 500 + 5514);
    EXPECT_EQ(M(41).measureRect.top, 1000);
}

// Both elements that start with 3 go to key 1, and the one at tick 10 wins. The element with only
// four values and the one that starts with 1 leave no entry.
TEST_F(PageLayout, MarginsElementsGiveThePageMarginMap)
{
    Add(element(tn_type::Margins, 0, {3, 500, 1000, 500, 1000}));
    Add(element(tn_type::Margins, 10, {3, 400, 800, 400, 800}));
    Add(element(tn_type::Margins, 0, {4, 1, 2, 3}));
    Add(element(tn_type::Margins, 0, {1, 9, 9, 9, 9}));
    const CVisMeasCreator::PageMarginMap map = PageMarginsOf(*score.parts[0]);
    ASSERT_EQ(map.size(), 1u);
    ASSERT_EQ(map.count(1), 1u);
    EXPECT_EQ(map.at(1), (SPageMargins{400, 800, 400, 800}));
}

// The mode goes into the setup element: 0 keeps natural heights, 1 stretches the last column, 2
// spreads the measures over the columns of the last page.
struct StretchCase {
    const char* name;
    int mode;
    std::vector<std::string> areas;
    std::vector<std::string> heights;
    int bars = 4;
};

// The music area of a page: from the top margin to the page height less the
// bottom margin, 0.01 mm.
constexpr int kAreaTop = 2200;
constexpr int kAreaBottom = 29700 - 2200;
// A measure's own height: 750 per quarter note, four quarters.
constexpr int kBarHeight = 750 * 4;

// `count` measures one after the other from `top`, each `height` high, as
// Heights() shows them.
std::vector<std::string> spans(int top, int height, int count)
{
    std::vector<std::string> list;
    for (int i = 0; i < count; ++i)
        list.push_back(std::to_string(top + i * height) + "-" + std::to_string(top + (i + 1) * height));
    return list;
}

std::string area(int page, int column, int bottom)
{
    return std::to_string(page) + " " + std::to_string(column) + " " + std::to_string(kAreaTop) + "-"
        + std::to_string(bottom);
}

std::vector<std::string> joined(std::vector<std::string> first, const std::vector<std::string>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

class StretchModes : public LayoutFixture, public ::testing::WithParamInterface<StretchCase> {};

TEST_P(StretchModes, FillTheLastColumnOrPage)
{
    pageWidth = 15368; // three columns
    Add(measureSetup(0, 750, GetParam().mode));
    EXPECT_EQ(Build(GetParam().bars * kBar), 0);
    EXPECT_EQ(Areas(), GetParam().areas);
    EXPECT_EQ(Heights(), GetParam().heights);
}

// With 25300 to fill, four measures get 6325 each and two get 12650. Three get 8433 each and end
// at 27499, while their area still ends at 27500.
INSTANTIATE_TEST_SUITE_P(Modes, StretchModes,
    ::testing::Values(StretchCase{"None", 0, {area(0, 0, kAreaTop + 4 * kBarHeight)}, spans(kAreaTop, kBarHeight, 4)},
        StretchCase{"LastColumn", 1, {area(0, 0, kAreaBottom)}, spans(kAreaTop, (kAreaBottom - kAreaTop) / 4, 4)},
        StretchCase{"LastPage", 2, {area(0, 0, kAreaBottom), area(0, 1, kAreaBottom), area(0, 2, kAreaBottom)},
            // one measure in each of the first two columns, two in the last
            joined(joined(spans(kAreaTop, kAreaBottom - kAreaTop, 1), spans(kAreaTop, kAreaBottom - kAreaTop, 1)),
                spans(kAreaTop, (kAreaBottom - kAreaTop) / 2, 2))},
        // Spreading rounds each height down: three measures leave the
        // remainder of the division at the bottom of the column.
        StretchCase{"LastColumnOfThreeBars", 1, {area(0, 0, kAreaBottom)},
            spans(kAreaTop, (kAreaBottom - kAreaTop) / 3, 3), 3},
        StretchCase{"OneBarFillsTheColumn", 1, {area(0, 0, kAreaBottom)}, spans(kAreaTop, kAreaBottom - kAreaTop, 1),
            1}),
    CaseName{});

// No setup element is added, and both columns come out stretched. The break splits six measures
// into two of 12650 and four of 6325; its flag sits on the measure after the break.
TEST_F(PageLayout, MeasureBreakInTheMiddleOfAColumnStartsTheNext)
{
    Add(element(tn_type::MeasureBreak, 2 * kBar, {1}));
    Build(6 * kBar);
    EXPECT_TRUE(M(2).HasFlag(tn_meas::ColumnBreak));
    EXPECT_TRUE(M(1).HasFlag(tn_meas::LastOfArea));
    EXPECT_TRUE(M(2).HasFlag(tn_meas::FirstOfArea));
    EXPECT_EQ(M(2).measureRect.left, kColumn1);
    EXPECT_EQ(Areas(), (std::vector<std::string>{"0 0 2200-27500", "0 1 2200-27500"}));
    EXPECT_THAT(Heights(),
        ElementsAre("2200-14850", "14850-27500", "2200-8525", "8525-14850", "14850-21175", "21175-27500"));
}

// The four measures before the break stop at 14200, yet their area reaches down to 27500. The area
// that holds the end of the score stops with its last measure, at 2200 + 6 * 3000 = 20200.
TEST_F(PageLayout, MeasureBreakMovesTheRestIntoTheFollowingArea)
{
    Add(element(tn_type::MeasureBreak, 4 * kBar, {1}));
    NaturalBars(10);
    EXPECT_EQ(Areas(), (std::vector<std::string>{"0 0 2200-27500", "0 1 2200-20200"}));
    EXPECT_EQ(M(3).measureRect, (SPageRect{1500, 11200, 1500 + 3392, 14200}));
    EXPECT_EQ(M(4).measureRect, (SPageRect{kColumn1, 2200, kColumn1 + 3392, 5200}));
    EXPECT_EQ(M(9).measureRect.bottom, 20200);
    EXPECT_TRUE(prompts.messages().empty());
}

// Measure 8 already opens column 1, so a break there sets the flag but must not leave an empty
// column behind.
TEST_F(PageLayout, MeasureBreakOnTheFirstMeasureOfAColumnMovesNothing)
{
    NaturalBars(10);
    const std::vector<std::string> areas = Areas();
    const std::vector<std::string> heights = Heights();
    Add(element(tn_type::MeasureBreak, 8 * kBar, {1}));
    Build(10 * kBar);
    EXPECT_TRUE(M(8).HasFlag(tn_meas::ColumnBreak));
    EXPECT_EQ(Areas(), areas);
    EXPECT_EQ(Heights(), heights);
}

// FindMeasureForTick gives a tick 100 before a new column to the measure that opens it, while
// GetMeasureAtTick goes by the tick alone. At 481 before, just over a quarter note, and inside a
// column nothing is shifted. With true as second argument, a tick on the boundary goes to the
// measure that ends there.
TEST_F(PageLayout, TheLastBeatBeforeAColumnBelongsToItsFirstMeasure)
{
    NaturalBars(10);
    ASSERT_TRUE(M(8).HasFlag(tn_meas::FirstOfArea));
    EXPECT_EQ(measures.FindMeasureForTick(8 * kBar - 100)->index, 8);
    EXPECT_EQ(measures.GetMeasureAtTick(8 * kBar - 100)->index, 7);
    EXPECT_EQ(measures.FindMeasureForTick(8 * kBar - 481)->index, 7);
    EXPECT_EQ(measures.FindMeasureForTick(5 * kBar - 100)->index, 4);
    EXPECT_EQ(measures.FindMeasureForTick(8 * kBar, true)->index, 7);
}

TEST_F(PageLayout, AreaBounds)
{
    NaturalBars(10);
    const CVisMeasure* last = nullptr;
    const CVisMeasure* next = nullptr;
    EXPECT_TRUE(measures.GetAreaBounds(M(3), &last, &next));
    EXPECT_EQ(last, &M(7));
    EXPECT_EQ(next, &M(8));
    // The result says whether another area follows. In the last area next has to be set to null,
    // as it still holds measure 8 from the call before.
    EXPECT_FALSE(measures.GetAreaBounds(M(9), &last, &next));
    EXPECT_EQ(last, &M(9));
    EXPECT_EQ(next, nullptr);
}

// The block spans the page width from 5000 to 8000 and so cuts through the columns. The 2800 above
// it cannot hold a measure of 3000. Below it six measures run from 8005 to 26005, and the seventh
// moves to the next column.
TEST_F(PageLayout, TextBlocksOnThePageKeepTheirRectangleFree)
{
    Add(textBlock(0, CVisMeasCreator::pagerect::EveryPage, 0, 5000, 21000, 3000));
    NaturalBars(8);
    EXPECT_EQ(M(0).measureRect.top, 8005);
    EXPECT_EQ(M(5).measureRect.bottom, 26005);
    EXPECT_EQ(M(6).measureRect.left, kColumn1);
    EXPECT_EQ(M(6).measureRect.top, 8005);
    ASSERT_EQ(measures.GetPageRects().size(), 1u);
    EXPECT_EQ(measures.GetPageRects()[0].rect, (SPageRect{0, 5000, 21000, 8000}));
}

struct FilterCase {
    const char* name;
    std::int32_t filter;
    std::vector<int> pagesWithRect;
};

class PageFilters : public PageLayout, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(PageFilters, ReservedRectanglesOnTheirPagesOnly)
{
    pageWidth = 5000; // one column, 8 measures a page unless reserved
    Add(textBlock(0, GetParam().filter, 0, 5000, 21000, 3000));
    NaturalBars(40);
    std::vector<int> reserved;
    // A page with the rectangle takes six measures instead of eight, so forty measures fill more
    // than five pages under each filter.
    for (int page = 0; page <= measures.GetLastPage() && page < 5; ++page) {
        // The space above the block holds no measure, so a first measure at 8005 shows that the
        // page has the rectangle.
        if (M(measures.FirstMeasureOnPage(page)).measureRect.top == 8005)
            reserved.push_back(page);
    }
    EXPECT_EQ(reserved, GetParam().pagesWithRect);
}

INSTANTIATE_TEST_SUITE_P(Filters, PageFilters,
    ::testing::Values(FilterCase{"Every", CVisMeasCreator::pagerect::EveryPage, {0, 1, 2, 3, 4}},
        FilterCase{"Odd", CVisMeasCreator::pagerect::OddPages, {1, 3}},
        FilterCase{"Even", CVisMeasCreator::pagerect::EvenPages, {0, 2, 4}}, FilterCase{"PageTwo", 2, {2}}),
    CaseName{});

// The first block is left out for its shape, the second because its position is tied to a system
// and not to the page.
TEST_F(PageLayout, OnlyWrappingTextBlocksOnThePageReserve)
{
    auto inFlow = textBlock(0, -1, 0, 5000, 21000, 3000);
    AsRichText(*inFlow).SetShape(1);
    Add(std::move(inFlow));
    auto onSystem = textBlock(0, -1, 0, 5000, 21000, 3000);
    onSystem->pos[0].Set(CObjPos::KindSystem, 0, 0, 0, 0, false);
    Add(std::move(onSystem));
    NaturalBars(2);
    EXPECT_TRUE(measures.GetPageRects().empty());
}

TEST_F(PageLayout, AnAutomaticTextBlockTakesItsProfilePosition)
{
    profilePosition = [](const CMIDIevent&) {
        CObjPos pos;
        pos.Set(CObjPos::KindPage, 0, 0, 100, 200, false);
        return pos;
    };
    // The element brings its size, 300 by 400, but no position, so the rectangle runs from the
    // 100, 200 of the hook to 400, 600.
    Add(render_test::element(tn_type::RichText, 0, {300, 400, 0}));
    NaturalBars(2);
    ASSERT_EQ(measures.GetPageRects().size(), 1u);
    EXPECT_EQ(measures.GetPageRects()[0].rect, (SPageRect{100, 200, 400, 600}));
    EXPECT_EQ(measures.GetPageRects()[0].pageFilter, 0);
}

TEST_F(PageLayout, AreasOfFiftyOrLessAreDropped)
{
    Add(measureSetup(0, 10, 0)); // 40 per 4/4 measure, areas from 30 kept
    Add(textBlock(0, -1, 0, 2300, 21000, 2700));
    Build(4 * kBar);
    EXPECT_EQ(Areas(), (std::vector<std::string>{"0 0 2200-2290", "0 0 5005-5085"}));
    // A new track drops the first setup and block, whose rectangle would otherwise stay reserved.
    // The new block leaves just 30 above it, less than one measure, so all four go below it: 5005
    // + 4 * 40 = 5165.
    score.parts[0] = std::make_unique<CMIDItrack>();
    Add(measureSetup(0, 10, 0));
    Add(textBlock(0, -1, 0, 2230, 21000, 2770));
    Build(4 * kBar);
    EXPECT_EQ(Areas(), (std::vector<std::string>{"0 0 5005-5165"}));
}

TEST_F(PageLayout, MeasuresLeftOutsideEveryAreaAreReported)
{
    // The area above the text block is too low to keep after stretching;
    // its measure does not fit in the area below it.
    Add(measureSetup(0, 750, 0));
    // Makes each measure a single quarter note, 480 ticks long and 750 high.
    Add(timeSignature(0, 1, 2));
    Add(textBlock(0, -1, 0, 3300, 21000, 6700));
    Build(4 * 480);
    EXPECT_THAT(messageTexts(prompts), ElementsAre("Internal Error: 3, 4\n 0, 3"));
    // The measure without a place keeps an empty rectangle and page 0, and LastOfScore goes to the
    // last measure that was placed.
    EXPECT_EQ(M(3).measureRect, SPageRect{});
    EXPECT_EQ(M(3).page, 0);
    EXPECT_TRUE(M(2).HasFlag(tn_meas::LastOfScore));
}

} // namespace
