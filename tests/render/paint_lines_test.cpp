#include "paint_fixture.h"
#include "render_test_support.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using paint_test::PaintFixture;
using paint_test::PiecesAt;
using paint_test::RecordedOp;
using paint_test::RecordingCanvas;
using render_test::CaseName;
using Pieces = std::vector<std::pair<int, int>>;

constexpr int kY = 1000;

struct GapObject {
    std::int32_t kind;
    SPageRect rect;
    std::int16_t layer = tn_layer::Normal;
};

struct GapCase {
    const char* name;
    int mode;
    std::int32_t from;
    std::vector<GapObject> objects;
    Pieces pieces;
};

class LineGaps : public PaintFixture, public ::testing::WithParamInterface<GapCase> {};

// A bar line at y 1000 from `from` to 3000 across the objects of the case.
TEST_P(LineGaps, LeaveRoomAroundInterruptingObjects)
{
    const GapCase& c = GetParam();
    Prepare();
    for (const GapObject& g : c.objects) {
        CTirvonDrawObject& o = Object(g.kind, g.rect, "t");
        o.layer = g.layer;
    }
    paint.lineGapMode = c.mode;
    RecordingCanvas canvas;
    CPagePainter painter = Painter(canvas);
    painter.DrawLineWithGaps(measure, kY, tn_linekind::Bar, c.from, 3000);
    EXPECT_EQ(PiecesAt(canvas, kY), c.pieces);
}

INSTANTIATE_TEST_SUITE_P(Cases, LineGaps,
    ::testing::Values(GapCase{"symbolGapIsWidenedBy100", 3, 0, {{tn_type::Symbol, {1000, 900, 1200, 1100}}},
                          {{0, 900}, {1300, 3000}}},
        GapCase{"noteHeadInMode1LeavesItsOwnWidth", 1, 0, {{tn_kind::NoteHead, {1000, 950, 1100, 1050}}},
            {{0, 1000}, {1100, 3000}}},
        GapCase{"noteHeadInMode0DoesNotInterrupt", 0, 0, {{tn_kind::NoteHead, {1000, 950, 1100, 1050}}},
            {{0, 3000}}},
        GapCase{"aPieceOf50IsLeftOut", 3, 850, {{tn_type::Symbol, {1000, 900, 1200, 1100}}}, {{1300, 3000}}},
        GapCase{"aPieceOf51IsDrawn", 3, 849, {{tn_type::Symbol, {1000, 900, 1200, 1100}}},
            {{849, 900}, {1300, 3000}}},
        GapCase{"objectsOfALaterLayerInterruptToo", 3, 0,
            {{tn_type::Symbol, {2000, 5000, 2100, 5100}}, {tn_type::Symbol, {1500, 950, 1600, 1050}, tn_layer::Front}},
            {{0, 1400}, {1700, 3000}}},
        GapCase{"rightToLeftRectanglesAreNormalised", 3, 0, {{tn_type::Symbol, {1200, 1100, 1000, 900}}},
            {{0, 900}, {1300, 3000}}},
        GapCase{"flatObjectsArePassedOver", 3, 0, {{tn_type::Symbol, {1000, 1000, 1200, 1000}}}, {{0, 3000}}},
        GapCase{"measureGridNeverInterrupts", 1, 0, {{tn_kind::VisMeas, {0, 0, 3000, 3000}}}, {{0, 3000}}}),
    CaseName());

TEST_F(LineGaps, SilverLinesAreDashedOnScreenAndLeftOutOfPrint)
{
    Prepare();
    RecordingCanvas screen;
    Painter(screen).DrawLineWithGaps(measure, kY, tn_linekind::DashedSilver, 0, 1000);
    const auto dashes = screen.OpsOf(RecordedOp::Line);
    ASSERT_GT(dashes.size(), 1u);
    EXPECT_EQ(dashes[0].pen.color, 0xC0C0C0u);
    RecordingCanvas printer(platform::CanvasTarget::Printer);
    Painter(printer).DrawLineWithGaps(measure, kY, tn_linekind::DashedSilver, 0, 1000);
    EXPECT_TRUE(printer.Ops().empty());
    RecordingCanvas blue(platform::CanvasTarget::Printer);
    Painter(blue).DrawLineWithGaps(measure, kY, tn_linekind::BarBlue, 0, 1000);
    ASSERT_EQ(blue.OpsOf(RecordedOp::Line).size(), 1u);
    EXPECT_EQ(blue.OpsOf(RecordedOp::Line)[0].pen.width, 14); // printed with the bar pen
}

struct LabelKindCase {
    const char* label;
    int kind;
};

TEST(LineKinds, FollowTheRhythmMarkLabels)
{
    const LabelKindCase cases[] = {{"M", 33}, {" ", 21}, {"S", 21}, {"W", 21}, {"N", 11}, {"H", 23}, {"B", 22},
        {"Q", 24}, {"Z", 11}};
    for (const LabelKindCase& c : cases)
        EXPECT_EQ(LineKindOfLabel(c.label), c.kind) << '"' << c.label << '"';
}

// --- stems -----------------------------------------------------------------------

class StemPainting : public PaintFixture {
protected:
    // A stem element with `words` and its line object from (1000, 2000) to
    // (3000, 2000) on a right-hand part.
    RecordingCanvas PaintStem(std::initializer_list<std::int32_t> words,
        const std::function<void(CMIDIevent&)>& setUp = {}, SPageRect rect = {1000, 2000, 3000, 2000})
    {
        auto e = build_test::element(tn_type::Stem, 0, words);
        if (setUp)
            setUp(*e);
        CMIDIevent& stem = AddElement(std::move(e));
        Prepare();
        Object(tn_kind::Line, rect, nullptr, &stem, 1, IndexOf(stem));
        return Paint();
    }
};

TEST_F(StemPainting, AnEndBendContinuesAtItsHeight)
{
    const RecordingCanvas canvas
        = PaintStem({0, 0, 0, 0, 0, 1}, [](CMIDIevent& s) { s.SetStemBend(0, 1000, 300, 1000); });
    const auto lines = canvas.OpsOf(RecordedOp::Line);
    const auto curves = canvas.OpsOf(RecordedOp::Bezier);
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_EQ(curves.size(), 1u);
    EXPECT_EQ(lines[0].points, (std::vector<platform::CanvasPoint>{{1000, 2000}, {1936, 2000}}));
    EXPECT_EQ(curves[0].points,
        (std::vector<platform::CanvasPoint>{{1936, 2000}, {1968, 2000}, {2032, 2300}, {2064, 2300}}));
    EXPECT_EQ(lines[1].points, (std::vector<platform::CanvasPoint>{{2064, 2300}, {3000, 2300}}));
    EXPECT_EQ(lines[0].pen.width, 11);
}

TEST_F(StemPainting, AMiddleBendReturnsToItsOwnHeight)
{
    const RecordingCanvas canvas = PaintStem({0, 0, 0, 0, 0, 1}, [](CMIDIevent& s) {
        s.SetStemBend(0, 1000, 300, 1000);
        s.attributes["stem.bend.mode"] = "middle";
    });
    const auto curves = canvas.OpsOf(RecordedOp::Bezier);
    ASSERT_EQ(curves.size(), 1u);
    EXPECT_EQ(curves[0].points, (std::vector<platform::CanvasPoint>{{1600, 2000}, {1800, 2000}, {1867, 2300},
                                    {2000, 2300}, {2133, 2300}, {2200, 2000}, {2400, 2000}}));
    const auto lines = canvas.OpsOf(RecordedOp::Line);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].points, (std::vector<platform::CanvasPoint>{{2400, 2000}, {3000, 2000}}));
}

TEST_F(StemPainting, ABracketIsOneCurveThroughItsMiddleHeight)
{
    const RecordingCanvas canvas = PaintStem({200, 1800, -300, 100, 0, 0});
    const auto curves = canvas.OpsOf(RecordedOp::Bezier);
    ASSERT_EQ(curves.size(), 1u);
    EXPECT_EQ(curves[0].points,
        (std::vector<platform::CanvasPoint>{{1000, 2000}, {1000, 2000}, {1200, 2000}, {1200, 2000}, {1400, 2000},
            {1600, 1700}, {2000, 1700}, {2400, 1700}, {2600, 2100}, {2800, 2100}, {2800, 2100}, {3000, 2100},
            {3000, 2100}}));
}

TEST_F(StemPainting, SlantedFormsOfNoWidthDoNotDivideByZero)
{
    const RecordingCanvas canvas = PaintStem({0, 0, 0, 100, 0, 2}, {}, {1000, 2000, 1000, 2000});
    const auto lines = canvas.OpsOf(RecordedOp::Line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].points, (std::vector<platform::CanvasPoint>{{1000, 2100}, {1000, 2000}}));
}

TEST_F(StemPainting, AHiddenStemDrawsNothing)
{
    const RecordingCanvas canvas = PaintStem({0, 0, 0, 0, 0, 1}, [](CMIDIevent& s) { s.SetAttrInt("stem.hidden", 1); });
    EXPECT_TRUE(canvas.Ops().empty());
}

} // namespace
