/*
 * Checks the arithmetic between page units of 0.01 mm and device pixels. MapPage turns zoom,
 * resolution, client size and scroll position into the sheet's size and origin, and ScrollSizesOf
 * derives the scroll bar values from that result. ClampTypedZoom and WheelScrollAmount are checked
 * on their own with plain numbers.
 */
#include "render/page_mapping.h"
#include "render_test_support.h"

#include <gtest/gtest.h>

namespace {

using render_test::CaseName;

struct MappingCase {
    const char* name;
    int zoom;
    int dpi;
    int clientWidth;
    int clientHeight;
    int effectiveZoom;
    int viewportWidth;
    int viewportHeight;
};

class PageMappingOfA4 : public ::testing::TestWithParam<MappingCase> {};

TEST_P(PageMappingOfA4, GivesZoomAndExtent)
{
    const MappingCase& c = GetParam();
    SPageMappingInput in;
    in.zoom = c.zoom;
    in.dpiX = in.dpiY = c.dpi;
    in.clientWidth = c.clientWidth;
    in.clientHeight = c.clientHeight;
    const SPageMapping m = MapPage(in);
    EXPECT_EQ(m.effectiveZoom, c.effectiveZoom);
    EXPECT_EQ(m.viewportWidth, c.viewportWidth);
    EXPECT_EQ(m.viewportHeight, c.viewportHeight);
}

// Sizes are page units * dpi * zoom / 100 / 2540, rounded down: 21000 * 96 / 2540 gives 793. The
// fitting modes first settle on a whole percentage and take the size from it, so a 1000 pixel
// client gets zoom 120 and a sheet of 952. FitPage goes by the height: its 539 pixels are wider
// than the 500 of the client. The zoom does not fall below 1.
INSTANTIATE_TEST_SUITE_P(Zooms, PageMappingOfA4,
    ::testing::Values(MappingCase{"z100_96dpi", 100, 96, 500, 500, 100, 793, 1122},
        MappingCase{"z50_96dpi", 50, 96, 500, 500, 50, 396, 561},
        MappingCase{"z200_96dpi", 200, 96, 500, 500, 200, 1587, 2245},
        MappingCase{"z100_120dpi", 100, 120, 500, 500, 100, 992, 1403},
        MappingCase{"z50_120dpi", 50, 120, 500, 500, 50, 496, 701},
        MappingCase{"z200_120dpi", 200, 120, 500, 500, 200, 1984, 2806},
        MappingCase{"fitWidth_1000px", tn_zoom::FitWidth, 96, 1000, 500, 120, 952, 1347},
        MappingCase{"fitPage_800px", tn_zoom::FitPage, 96, 500, 800, 68, 539, 763},
        MappingCase{"fitPage_anyNegative", -7, 96, 500, 800, 68, 539, 763},
        MappingCase{"fitWidth_tinyClient", tn_zoom::FitWidth, 96, 3, 3, 1, 7, 11}),
    CaseName());

struct CentringCase {
    const char* name;
    int clientWidth;
    int centreX;
};

class PageCentring : public ::testing::TestWithParam<CentringCase> {};

// A sheet 700 pixels wide: zoom 700 / 793 of A4 at 96 dpi is not an integer,
// so the width comes from a page of 18521 units at zoom 100 (700 pixels).
TEST_P(PageCentring, CentresOnlyWithRoomToSpare)
{
    SPageMappingInput in;
    in.pageWidth = 18521;
    in.clientWidth = GetParam().clientWidth;
    in.clientHeight = 100;
    const SPageMapping m = MapPage(in);
    ASSERT_EQ(m.viewportWidth, 700);
    EXPECT_EQ(m.centreX, GetParam().centreX);
    EXPECT_EQ(m.originX, SPageMapping::SheetInset + GetParam().centreX);
}

// Centring needs more than 128 pixels to spare: 828 - 700 is just 128 and gives 0, while 829 gives
// 129 / 2 = 64, rounded down.
INSTANTIATE_TEST_SUITE_P(Widths, PageCentring,
    ::testing::Values(CentringCase{"tooNarrow_800", 800, 0}, CentringCase{"exactlyEnough_828", 828, 0},
        CentringCase{"wider_829", 829, 64}),
    CaseName());

TEST(PageMapping, ScreenOriginIsInsetScrolledAndCentred)
{
    SPageMappingInput in;
    in.dpiX = in.dpiY = 120;
    in.clientWidth = 2000;
    in.clientHeight = 600;
    in.scrollX = 0;
    in.scrollY = 250;
    const SPageMapping m = MapPage(in);
    EXPECT_EQ(m.centreX, (2000 - 992) / 2);
    // The sheet is 1403 pixels high in a client of 600, so there is nothing to centre vertically.
    EXPECT_EQ(m.centreY, 0);
    EXPECT_EQ(m.originX, 4 + (2000 - 992) / 2);
    EXPECT_EQ(m.originY, 4 - 250);
    EXPECT_EQ(m.ToDeviceX(21000), m.originX + 992);
    // A pixel covers about 21 units; the round trip stays within one pixel.
    EXPECT_NEAR(m.ToPageY(m.ToDeviceY(14850)), 14850, 22);
}

// Printing ignores the fitting mode, client width and scroll position. The origin moves back by
// the printer's physical offset, without the inset used on screen, so that page coordinates count
// from the edge of the paper.
TEST(PageMapping, PrintingUsesZoom100AndThePapersEdge)
{
    SPageMappingInput in;
    in.zoom = tn_zoom::FitPage;
    in.printing = true;
    in.dpiX = in.dpiY = 600;
    in.clientWidth = 3000;
    in.scrollX = 500;
    in.physicalOffsetX = 50;
    in.physicalOffsetY = 60;
    const SPageMapping m = MapPage(in);
    EXPECT_EQ(m.effectiveZoom, 100);
    EXPECT_EQ(m.viewportWidth, 4960);
    EXPECT_EQ(m.centreX, 0);
    EXPECT_EQ(m.originX, -50);
    EXPECT_EQ(m.originY, -60);
}

// MapPage reads negative zooms such as -7 as a fitting mode, so a typed -1 has to become 10 before
// it gets there.
TEST(PageMapping, TypedZoomIsClampedToTenTo1600)
{
    EXPECT_EQ(ClampTypedZoom(0), 10);
    EXPECT_EQ(ClampTypedZoom(-1), 10);
    EXPECT_EQ(ClampTypedZoom(9), 10);
    EXPECT_EQ(ClampTypedZoom(10), 10);
    EXPECT_EQ(ClampTypedZoom(250), 250);
    EXPECT_EQ(ClampTypedZoom(1600), 1600);
    EXPECT_EQ(ClampTypedZoom(5000), 1600);
}

TEST(PageMapping, ScrollStepsAreATenthAndAHundredth)
{
    SPageMappingInput in;
    const SScrollSizes s = ScrollSizesOf(MapPage(in));
    EXPECT_EQ(s.totalWidth, 793);
    EXPECT_EQ(s.totalHeight, 1122);
    EXPECT_EQ(s.pageStepY, 112);
    EXPECT_EQ(s.lineStepY, 11);
}

struct WheelCase {
    const char* name;
    int delta;
    int lines;
    int amount;
};

class WheelScroll : public ::testing::TestWithParam<WheelCase> {};

TEST_P(WheelScroll, MovesLineStepsUpToAPage)
{
    EXPECT_EQ(WheelScrollAmount(GetParam().delta, GetParam().lines, 11, 112), GetParam().amount);
}

// A notch is 120, and a positive amount scrolls down: one notch of 3 lines at 11 pixels gives 33.
// Ten notches would give 330 and are capped at the page step of 112. A line setting of -1 means
// whole pages, and a delta of 40, which works out to minus one line, also moves a page.
INSTANTIATE_TEST_SUITE_P(Notches, WheelScroll,
    ::testing::Values(WheelCase{"oneNotchTowardsUser", -120, 3, 33}, WheelCase{"oneNotchAway", 120, 3, -33},
        WheelCase{"cappedAtAPage", -1200, 3, 112}, WheelCase{"wholePages", -120, -1, 112},
        WheelCase{"minusOneLineIsAPageUp", 40, 3, -112}),
    CaseName());

} // namespace
