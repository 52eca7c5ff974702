/*
 * Checks note heads and voice wedges in two stages: calculations that turn a label or a voice into
 * geometry, and drawing calls that turn geometry into canvas operations. The calculations run
 * mostly as tables of literal results, so a change of proportions shows up as changed numbers. The
 * drawing tests need no laid-out document; they pass rectangles straight to the drawing functions
 * and examine the operations a recording canvas kept.
 */
#include "paint_fixture.h"
#include "render/note_heads.h"
#include "render_test_support.h"

#include <gtest/gtest.h>

namespace {

using paint_test::RecordedOp;
using paint_test::RecordingCanvas;
using render_test::CaseName;

struct HeadCase {
    const char* name;
    const char* label;
    SPageRect rect;
    bool filled;
    int lineWidth;
};

class NoteHeadGeometry : public ::testing::TestWithParam<HeadCase> {};

// Anchor (1000, 1000), band size 64, symbol size 100 %.
TEST_P(NoteHeadGeometry, GivesRectangleFillAndOutline)
{
    const HeadCase& c = GetParam();
    const auto head = GetNoteHeadGeometry(c.label, {1000, 1000}, 64, 100);
    ASSERT_TRUE(head);
    EXPECT_EQ(head->rect, c.rect);
    EXPECT_EQ(head->filled, c.filled);
    EXPECT_EQ(head->lineWidth, c.lineWidth);
}

// At band size 64 the head t is two bands wide, 64 either side of the anchor: 936 to 1064. The
// label also decides the vertical place: o hangs from y 1000, p ends there, t is centred on it,
// and R ends 15 below it.
INSTANTIATE_TEST_SUITE_P(Glyphs, NoteHeadGeometry,
    ::testing::Values(HeadCase{"openStartsAtAnchor_o", "o", {935, 1000, 1065, 1130}, false, 34},
        HeadCase{"filledEndsAtAnchor_p", "p", {936, 872, 1064, 1000}, true, 30},
        HeadCase{"bigFilledMovedDown_R", "R", {910, 835, 1090, 1015}, true, 1},
        HeadCase{"bigOpen_Q", "Q", {910, 1000, 1090, 1180}, false, 34},
        HeadCase{"centred_t", "t", {936, 936, 1064, 1064}, false, 0},
        HeadCase{"smallCentredFilled_U", "U", {955, 955, 1045, 1045}, true, 0},
        HeadCase{"small_q", "q", {955, 1000, 1045, 1090}, false, 0}),
    CaseName());

TEST(NoteHeadGeometry, OtherLabelsAreNoHeads)
{
    // A lookup by first character alone would take "oo" for the head o, so the whole label has to
    // match.
    for (const char* label : {"", "oo", "x", "."})
        EXPECT_FALSE(GetNoteHeadGeometry(label, {0, 0}, 64, 100)) << label;
}

TEST(NoteHeadGeometry, FollowsTheSymbolSize)
{
    // Half of the 128 that t measures at 100 %, with the band size unchanged.
    const auto head = GetNoteHeadGeometry("t", {0, 0}, 64, 50);
    ASSERT_TRUE(head);
    EXPECT_EQ(head->rect.Width(), 64);
}

struct WedgeCase {
    const char* name;
    int voice;
    bool eight;
    SPagePoint direction;
};

class VoiceWedges : public ::testing::TestWithParam<WedgeCase> {};

TEST_P(VoiceWedges, PointTheirVoicesWay)
{
    EXPECT_EQ(VoiceWedgeDirection(GetParam().voice, GetParam().eight), GetParam().direction);
}

// y grows downwards, so {0, -1} is up. With eight false, voice 6 shares the direction of voice 2;
// with eight true it gets a diagonal of its own.
INSTANTIATE_TEST_SUITE_P(Voices, VoiceWedges,
    ::testing::Values(WedgeCase{"voice1Up", 1, false, {0, -1}}, WedgeCase{"voice2Right", 2, false, {1, 0}},
        WedgeCase{"voice3Down", 3, false, {0, 1}}, WedgeCase{"voice6RightAsVoice2", 6, false, {1, 0}},
        WedgeCase{"voice6EightDownLeft", 6, true, {-1, 1}}, WedgeCase{"voice8EightUpLeft", 8, true, {-1, -1}}),
    CaseName());

TEST(DrawNoteHead, PrintsAnOpenHeadAsARingWithoutAntiAliasing)
{
    RecordingCanvas printer(platform::CanvasTarget::Printer);
    printer.SetTextColor(0x123456);
    // Without a pen the last argument sets the outline: 20 puts its outer edge 10 outside the
    // rectangle and its inner edge 10 inside. The white ellipse must come second, because it makes
    // the hole by painting over the first.
    DrawNoteHead(printer, {0, 0, 100, 100}, false, nullptr, 20);
    const auto ellipses = printer.OpsOf(RecordedOp::Ellipse);
    ASSERT_EQ(ellipses.size(), 2u);
    EXPECT_EQ(ellipses[0].rect, (platform::CanvasRect{-10, -10, 110, 110}));
    EXPECT_EQ(ellipses[0].brush.color, 0x123456u);
    EXPECT_EQ(ellipses[1].rect, (platform::CanvasRect{10, 10, 90, 90}));
    EXPECT_EQ(ellipses[1].brush.color, 0xFFFFFFu);
    EXPECT_FALSE(ellipses[0].antiAliased);
    EXPECT_EQ(printer.SaveDepth(), 0u);
}

TEST(DrawNoteHead, OnScreenAFilledHeadIsOneAntiAliasedEllipseOfThePensWidth)
{
    RecordingCanvas screen;
    // The negative width counts by its size: 6 grows the ellipse by 3 on each side, although the
    // outline argument is 0.
    const platform::PenSpec pen{platform::PenStyle::Solid, -6, 0};
    DrawNoteHead(screen, {0, 0, 100, 100}, true, &pen, 0);
    const auto ellipses = screen.OpsOf(RecordedOp::Ellipse);
    ASSERT_EQ(ellipses.size(), 1u);
    EXPECT_TRUE(ellipses[0].antiAliased);
    EXPECT_EQ(ellipses[0].rect, (platform::CanvasRect{-3, -3, 103, 103}));
}

TEST(DrawVoiceWedge, FillsASliceInsideTheHead)
{
    RecordingCanvas canvas;
    DrawVoiceWedge(canvas, {0, 0, 100, 100}, 2, true, 10, false);
    const auto polygons = canvas.OpsOf(RecordedOp::Polygon);
    ASSERT_EQ(polygons.size(), 1u);
    const RecordedOp& wedge = polygons[0];
    EXPECT_EQ(wedge.brush.color, 0xFFFFFFu); // white on a filled head
    EXPECT_EQ(wedge.points[0], (platform::CanvasPoint{50, 50}));
    // Pointing right, 20 degrees either side, as long as the head is wide.
    EXPECT_GT(wedge.points[1].x, 140);
    EXPECT_LT(wedge.points[1].y, 50);
    EXPECT_GT(wedge.points[2].y, 50);
    // At length 100 the outer points lie near x 144, beyond the head's edge at 100, so only the
    // elliptical clip keeps the slice inside.
    ASSERT_TRUE(wedge.clipEllipse);
    EXPECT_EQ(*wedge.clipEllipse, (platform::CanvasRect{0, 0, 100, 100}));

    RecordingCanvas none;
    // Voice 9 does not wrap round to an earlier direction as voice 6 does; it gets no wedge.
    DrawVoiceWedge(none, {0, 0, 100, 100}, 9, true, 10, false);
    EXPECT_TRUE(none.Ops().empty());
}

} // namespace
