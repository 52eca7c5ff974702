/*
 * Checks what the painter draws for bar markers, line elements, text blocks, chord texts, the
 * measure grid and lyric markers. Nothing reaches a screen: a RecordingCanvas stores each drawing
 * call with its points, pen and colour, and the tests search that list. Elements are added to the
 * document first, Prepare follows, and then a draw object with a fixed rectangle is made and
 * painted. Selection, canvas target and active handler are set before painting, because they
 * decide which frames and highlights appear.
 */
#include "paint_fixture.h"
#include "render_test_support.h"

#include "model/element_views.h"
#include "model/text_edit.h"
#include "render/vis_measure.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using paint_test::PaintFixture;
using paint_test::SegmentsAt;
using paint_test::RecordedOp;
using paint_test::RecordingCanvas;
using render_test::CaseName;
using Segments = std::vector<std::pair<int, int>>;
using Point = platform::CanvasPoint;

// Matches the exact end points in the given direction, so a line drawn from the other end does not
// count.
bool HasLine(const RecordingCanvas& canvas, Point from, Point to)
{
    const auto lines = canvas.OpsOf(RecordedOp::Line);
    return std::any_of(lines.begin(), lines.end(), [&](const RecordedOp& op) {
        return op.points == std::vector<Point>{from, to};
    });
}

struct MarkerCase {
    const char* name;
    const char* label;
    bool lastOfArea;      // the marker stands at the end of its column area
    int mainY;
    Segments main;
    int secondY;
    Segments second;
    std::vector<std::string> texts; // written texts and glyphs, in order
    bool vertical;        // a volta's vertical line at R + 725
};

class BarMarkers : public PaintFixture, public ::testing::WithParamInterface<MarkerCase> {};

// A marker at L 1000, T 2000, R 3000, B 2400 of a measure whose rectangle
// runs from y 1000 to 5000.
TEST_P(BarMarkers, DrawTheirLinesSignsAndTexts)
{
    const MarkerCase& c = GetParam();
    Prepare();
    // The marker keeps a pointer to this measure, so it has to live until painting is done.
    CVisMeasure own;
    own.length = 1920;
    own.measureRect = {1000, 1000, 3000, 5000};
    own.flags = c.lastOfArea ? tn_meas::LastOfArea : 0;
    CTirvonDrawObject& marker = Object(tn_type::Marker, {1000, 2000, 3000, 2400}, c.label);
    marker.measure = &own;
    // A marker at the end of its area has the tick where the measure ends, any other the tick
    // where it starts.
    marker.tick = c.lastOfArea ? 1920 : 0;
    RecordingCanvas canvas;
    Painter(canvas).PaintBarMarker(marker);

    EXPECT_EQ(SegmentsAt(canvas, c.mainY), c.main);
    // Equal heights in a case mean that there is no second line to look for, as with the end mark.
    if (c.secondY != c.mainY) {
        EXPECT_EQ(SegmentsAt(canvas, c.secondY), c.second);
    }
    std::vector<std::string> texts;
    for (const RecordedOp& op : canvas.Ops())
        if (op.kind == RecordedOp::Text || op.kind == RecordedOp::Glyphs)
            texts.push_back(op.text);
    EXPECT_EQ(texts, c.texts);
    // The vertical line starts at the middle of the marker, 2200, and ends either at 4200 or at
    // the bottom of the measure, 5000. Either end counts as a volta line.
    EXPECT_EQ(HasLine(canvas, {3725, 2200}, {3725, 4200}) || HasLine(canvas, {3725, 2200}, {3725, 5000}), c.vertical);
}

// The long lines reach 650 beyond both sides, 1000 - 650 = 350 to 3000 + 650 = 3650. A repeat
// start has its long line at the top of the marker, a repeat at the bottom. Volta lines run on to
// 3000 + 725 = 3725, where the vertical line stands.
INSTANTIATE_TEST_SUITE_P(Labels, BarMarkers,
    ::testing::Values(MarkerCase{"repeatStartAtTheEnd", "repeat-start", true, 2000, {{350, 3650}}, 2200,
                          {{1000, 3000}}, {";", ";"}, false},
        MarkerCase{"numberedVolta", "repeat-3", false, 2200, {{1000, 3000}}, 2400, {{1000, 3725}}, {"3"}, true},
        MarkerCase{"firstVoltaReachesTheBottom", "repeat-1", false, 2200, {{1000, 3725}}, 2400, {{1000, 3725}},
            {"1"}, true},
        MarkerCase{"repeatDots", "repeat", false, 2200, {{1000, 3000}}, 2400, {{350, 3650}}, {":", ":"}, false},
        MarkerCase{"placeNameLeavesItsTextToItsTextObject", "fine", false, 2200, {{1000, 3000}}, 2400, {{1000, 3000}},
            {}, false},
        MarkerCase{"endIsOneWideLine", "end", false, 2200, {{1000, 3000}}, 2200, {}, {}, false}),
    CaseName());

// This test has no case of its own and must not call GetParam(), although it shares the fixture
// with the parameterised tests.
TEST_F(BarMarkers, TheEndMarkUsesTheWideBarPen)
{
    Prepare();
    CTirvonDrawObject& marker = Object(tn_type::Marker, {1000, 2000, 3000, 2400}, "end");
    RecordingCanvas canvas;
    Painter(canvas).PaintBarMarker(marker);
    ASSERT_EQ(canvas.OpsOf(RecordedOp::Line).size(), 1u);
    EXPECT_EQ(canvas.OpsOf(RecordedOp::Line)[0].pen.width, 15);
}

class LineElements : public PaintFixture {
protected:
    // Runs the whole path for one element. The element has to be in the document before Prepare,
    // and its index is looked up afterwards for the draw object. The anchor matters to slurs,
    // whose curves bend towards it.
    RecordingCanvas PaintBlock(std::unique_ptr<CMIDIevent> e, SPageRect rect, SPagePoint anchor = {})
    {
        CMIDIevent& element = AddElement(std::move(e));
        Prepare();
        CTirvonDrawObject& block = Object(tn_kind::Block, rect, nullptr, &element, 1, IndexOf(element));
        block.anchor = anchor;
        RecordingCanvas canvas;
        Painter(canvas).PaintLineElement(block);
        return canvas;
    }
    std::unique_ptr<CMIDIevent> Slur(int type)
    {
        // The slur finds this profile by its name, and the border style of 40 becomes the width of
        // its pen. The type is the sixth value of the element.
        Part(0).Add(AddMode::Insert, paint_test::profile("MYSLUR", CED_Profile::AspectBorder, {{"bstyle", "40"}}));
        auto slur = build_test::element(tn_type::Slur, 0, {0, 0, 0, 0, 0, type});
        slur->profile = "MYSLUR";
        return slur;
    }
};

// The three curves share their end points and differ in the x of their control points, 1480, 1500
// and 1520 around the anchor. They therefore lie apart in the middle and meet at the ends, which
// makes the slur thick in the middle and thin at its tips. The control points lie 200 above and
// below the anchor's y of 1300.
TEST_F(LineElements, ASlurIsThreeCurvesThickInTheMiddle)
{
    const RecordingCanvas canvas = PaintBlock(Slur(1), {1000, 1000, 2000, 1600}, {1500, 1300});
    const auto curves = canvas.OpsOf(RecordedOp::Bezier);
    ASSERT_EQ(curves.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const int x = 1500 + (static_cast<int>(i) - 1) * 20;
        EXPECT_EQ(curves[i].points, (std::vector<Point>{{1000, 1000}, {x, 1100}, {x, 1500}, {2000, 1600}}));
        EXPECT_EQ(curves[i].pen.dashOn, 0);
    }
}

TEST_F(LineElements, ASlurOfType2IsDashed150On100Off)
{
    const auto curves = PaintBlock(Slur(2), {1000, 1000, 2000, 1600}, {1500, 1300}).OpsOf(RecordedOp::Bezier);
    ASSERT_EQ(curves.size(), 3u);
    EXPECT_EQ(curves[0].pen.dashOn, 150);
    EXPECT_EQ(curves[0].pen.dashOff, 100);
    EXPECT_EQ(curves[0].pen.width, 40);
}

// Time runs down the page, so an opening hairpin has its point at the top, halfway between the
// sides at x 1200, and a closing one at the bottom.
TEST_F(LineElements, CrescendosOpenAndDiminuendosClose)
{
    const SPageRect rect{1000, 1000, 1400, 3000};
    const RecordingCanvas opening = PaintBlock(build_test::element(tn_type::Crescendo, 0, {0}), rect);
    EXPECT_TRUE(HasLine(opening, {1200, 1000}, {1000, 3000}));
    EXPECT_TRUE(HasLine(opening, {1200, 1000}, {1400, 3000}));
    // Drops the draw object of the first hairpin before the second one is made.
    objects.Reset();
    const RecordingCanvas closing = PaintBlock(build_test::element(tn_type::Crescendo, 0, {1}), rect);
    EXPECT_TRUE(HasLine(closing, {1200, 3000}, {1000, 1000}));
    EXPECT_TRUE(HasLine(closing, {1200, 3000}, {1400, 1000}));
}

struct ZigzagCase {
    const char* name;
    int height;
    std::size_t zigzags;
};

class OrnamentZigzags : public LineElements, public ::testing::WithParamInterface<ZigzagCase> {};

// An ornament 100 wide: each zigzag is 100 high.
TEST_P(OrnamentZigzags, FitTheirHeight)
{
    const auto zigzags = PaintBlock(build_test::element(tn_type::Ornament, 0, {0}),
        {1000, 1000, 1100, 1000 + GetParam().height}).OpsOf(RecordedOp::Polyline);
    ASSERT_EQ(zigzags.size(), GetParam().zigzags);
    if (!zigzags.empty()) {
        EXPECT_EQ(zigzags[0].points, (std::vector<Point>{{1000, 1000}, {1100, 1050}, {1000, 1100}}));
    }
}

// Only whole zigzags are drawn: a height of 99 gives none, and 350 gives three with 50 left over.
INSTANTIATE_TEST_SUITE_P(Heights, OrnamentZigzags,
    ::testing::Values(ZigzagCase{"tooShort", 99, 0}, ZigzagCase{"exactlyOne", 100, 1}, ZigzagCase{"three", 350, 3}),
    CaseName());

TEST_F(LineElements, ABracketLineHasTailsAndASelectedOneCrossesThem)
{
    auto line = build_test::element(tn_type::Line, 0, {5});
    // Turns off the right tail alone; the left one has no attribute and is drawn.
    line->attributes["horizontal.line.right.tail"] = "0";
    CMIDIevent& element = AddElement(std::move(line));
    Prepare();
    // PaintBlock cannot be used here, because the selection has to come between Prepare and
    // painting. It names the element by the same 1 and index as the draw object.
    doc->Select(1, IndexOf(element), false, true);
    CTirvonDrawObject& block = Object(tn_kind::Block, {1000, 1000, 3000, 1000}, nullptr, &element, 1, IndexOf(element));
    RecordingCanvas canvas;
    Painter(canvas).PaintLineElement(block);
    EXPECT_TRUE(HasLine(canvas, {1000, 1000}, {3000, 1000}));
    EXPECT_TRUE(HasLine(canvas, {1000, 1000}, {936, 1064}));     // the left tail, one band size
    EXPECT_FALSE(HasLine(canvas, {3000, 1000}, {3064, 1064}));
    // The cross has its centre 64 to the left of the line's start and 96 below it, and reaches 32
    // to each side. One of its diagonals is enough to find it.
    EXPECT_TRUE(HasLine(canvas, {936 - 32, 1096 - 32}, {936 + 32, 1096 + 32})); // the red cross
}

// --- text blocks and chord texts ---------------------------------------------------

class TextBlocks : public PaintFixture {
protected:
    // Builds a text block "Allegro" with a profile whose box pen is 30 wide, so that a box can be
    // told from other frames by its pen. The style decides about box and brackets, and the target
    // and handler about frame and highlight.
    RecordingCanvas PaintTextBlock(int style, bool selected, platform::CanvasTarget target, int handler)
    {
        auto e = build_test::element(tn_type::RichText, 0, {2000, 1000, style});
        CMIDIevent& block = AddElement(std::move(e));
        dynamic_cast<CED_TextEdit*>(block.GetExtraData(tn_type::RichText))->SetPlainText("Allegro");
        Part(0).Add(AddMode::Insert,
            paint_test::profile("BOXED", CED_Profile::AspectBorder, {{"bstyle", "30"}, {"istyle", "0"}}));
        block.profile = "BOXED";
        Prepare();
        if (selected)
            doc->Select(1, IndexOf(block), false, true);
        paint.activeHandler = handler;
        // Left and right are swapped on purpose, to show that the painter puts the rectangle in
        // order before it draws.
        CTirvonDrawObject& o = Object(tn_type::RichText, {3000, 2000, 1000, 3000}, nullptr, &block, 1, IndexOf(block));
        RecordingCanvas canvas(target);
        Painter(canvas).PaintTextBlock(o);
        return canvas;
    }
};

// Style 0 has no box although the profile defines one, so the single rectangle found is the grey
// frame.
TEST_F(TextBlocks, AreDrawnFromTheirRichTextWithAFrameOnScreen)
{
    const RecordingCanvas canvas = PaintTextBlock(0, false, platform::CanvasTarget::Screen, tn_handler::Idle);
    const auto texts = canvas.OpsOf(RecordedOp::RichText);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "Allegro");
    EXPECT_EQ(texts[0].rect, (platform::CanvasRect{1000, 2000, 3000, 3000})); // normalised
    EXPECT_EQ(texts[0].color, RecordingCanvas::kNoBackground);
    const auto frames = canvas.OpsOf(RecordedOp::Rectangle);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].rasterOp, platform::RasterOp::NotXorPen);
    EXPECT_EQ(frames[0].pen.color, 0xC0C0C0u);
}

// Style 2 would have the profile's box, 30 wide. On a selected block under the text handler the
// tracker frame with pen width 0 takes its place, and its handles give the eight fills.
TEST_F(TextBlocks, ASelectedBlockIsHighlightedAndShowsNoBox)
{
    const RecordingCanvas canvas = PaintTextBlock(2, true, platform::CanvasTarget::Screen, tn_handler::Text);
    ASSERT_EQ(canvas.OpsOf(RecordedOp::RichText).size(), 1u);
    EXPECT_EQ(canvas.OpsOf(RecordedOp::RichText)[0].color, 0xFF8080u);
    // The tracker frame only, no profile box; its handles are filled squares.
    const auto frames = canvas.OpsOf(RecordedOp::Rectangle);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].pen.width, 0);
    EXPECT_EQ(canvas.OpsOf(RecordedOp::Fill).size(), 8u);
}

// Style, selection and handler are the same as in the test above; the printer target alone brings
// back the box and removes highlight and tracker.
TEST_F(TextBlocks, PrintedBlocksHaveTheirBoxButNoFrame)
{
    const RecordingCanvas canvas = PaintTextBlock(2, true, platform::CanvasTarget::Printer, tn_handler::Text);
    const auto boxes = canvas.OpsOf(RecordedOp::Rectangle);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].pen.width, 30);
    EXPECT_EQ(canvas.OpsOf(RecordedOp::RichText)[0].color, RecordingCanvas::kNoBackground);
}

struct BracketCase {
    const char* name;
    int style;
    bool left;
    bool right;
    bool box;
};

class TextBlockBrackets : public TextBlocks, public ::testing::WithParamInterface<BracketCase> {};

TEST_P(TextBlockBrackets, DrawTheirEnds)
{
    const BracketCase& c = GetParam();
    const RecordingCanvas canvas = PaintTextBlock(c.style, false, platform::CanvasTarget::Printer, tn_handler::Idle);
    EXPECT_EQ(HasLine(canvas, {1000, 3000}, {1050, 2900}), c.left);
    EXPECT_EQ(HasLine(canvas, {2950, 2900}, {3000, 3000}), c.right);
    // The line between the ends is there in each of these styles. It stands 100 above the bottom
    // of the block and keeps 50 + 16 clear on both sides, so it runs from 1066 to 2934.
    EXPECT_TRUE(HasLine(canvas, {1000 + 50 + 16, 2900}, {3000 - 16 - 50, 2900}));
    EXPECT_EQ(canvas.OpsOf(RecordedOp::Rectangle).size(), c.box ? 1u : 0u);
}

// Styles come in pairs, the odd one without a box and the even one with it: 3 and 4 have both
// ends, 5 and 6 the left, 7 and 8 the right.
INSTANTIATE_TEST_SUITE_P(Styles, TextBlockBrackets,
    ::testing::Values(BracketCase{"both", 3, true, true, false}, BracketCase{"boxAndBoth", 4, true, true, true},
        BracketCase{"leftOnly", 5, true, false, false}, BracketCase{"boxAndLeft", 6, true, false, true},
        BracketCase{"rightOnly", 7, false, true, false}, BracketCase{"boxAndRight", 8, false, true, true}),
    CaseName());

TEST_F(TextBlocks, ChordTextsUnderlineTheBassLetterWhenTheFontCannot)
{
    Prepare();
    RecordingCanvas canvas;
    // Without glyphs for underlined letters the painter has to draw the underlines itself as
    // lines.
    canvas.SetHasGlyphs(false);
    platform::FontSpec font;
    font.height = 400;
    canvas.SetFont(font);
    // A slash chord whose bass letter is underlined twice.
    const SChordText display = FormatChordText("/E=", nullptr, nullptr);
    ASSERT_EQ(display.underline, 2);
    Painter(canvas).DrawChordText("/E=", {1000, 1000, 3000, 1500}, 0);
    const auto lines = canvas.OpsOf(RecordedOp::Line);
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(display.underline));
    // Characters are 200 wide here; the ascent 320 and the gap max(80 / 3, 2).
    const int x1 = 1000 + 200 * display.underlineIndex;
    EXPECT_EQ(lines[0].points, (std::vector<Point>{{x1, 1000 + 320 + 26}, {x1 + 200, 1000 + 320 + 26}}));
    EXPECT_EQ(lines[0].pen.width, 50);
    // The second line lies one gap and one pen width under the first: 1346 + 26 + 50 = 1422.
    EXPECT_EQ(lines[1].points[0].y, 1000 + 320 + 26 + 26 + 50);
}

// --- the measure grid and the lyric markers ----------------------------------------

TEST_F(TextBlocks, TheMeasureGridDrawsTheStaffLinesWithTheirPens)
{
    Prepare();
    RecordingCanvas canvas;
    Painter(canvas).PaintMeasureGrid(*measure);
    const auto lines = canvas.OpsOf(RecordedOp::Line);
    // Without any lines the loop below would pass without checking anything.
    ASSERT_FALSE(lines.empty());
    for (const RecordedOp& line : lines) {
        EXPECT_EQ(line.points[0].x, line.points[1].x); // vertical staff lines
        EXPECT_TRUE(line.pen.width == 12 || line.pen.width == 13);
    }
}

TEST_F(TextBlocks, LyricMarkersShowOnlyOnScreenUnderTheSystemHandler)
{
    Prepare();
    // Both markers have the same rectangle, so their labels would cover each other if each were
    // drawn at its own place.
    const std::vector<SLyricMarker> markers{{"Lyric", {1000, 1000, 1180, 1180}}, {"Right", {1000, 1000, 1180, 1180}}};
    // With the handler already right, the empty printer and picture canvases can be put down to
    // their target alone.
    paint.activeHandler = tn_handler::System;
    for (const auto target : {platform::CanvasTarget::Printer, platform::CanvasTarget::Picture}) {
        RecordingCanvas canvas(target);
        Painter(canvas).PaintLyricProfileMarkers(markers);
        EXPECT_TRUE(canvas.Ops().empty());
    }
    RecordingCanvas screen;
    Painter(screen).PaintLyricProfileMarkers(markers);
    const auto texts = screen.OpsOf(RecordedOp::Text);
    ASSERT_EQ(texts.size(), 2u);
    // The second label moves up above the first instead of covering it.
    EXPECT_LT(texts[1].points[0].y, texts[0].points[0].y);
    EXPECT_EQ(texts[0].color, 0x008000u);
    // The reverse check: the same canvas type that showed both labels stays empty once the handler
    // changes.
    paint.activeHandler = tn_handler::Idle;
    RecordingCanvas idle;
    Painter(idle).PaintLyricProfileMarkers(markers);
    EXPECT_TRUE(idle.Ops().empty());
}

} // namespace
