#include "paint_fixture.h"
#include "render_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>
#include <utility>

namespace {

using paint_test::PaintFixture;
using paint_test::SegmentsAt;
using paint_test::RecordedOp;
using paint_test::RecordingCanvas;
using render_test::CaseName;
using Segments = std::vector<std::pair<int, int>>;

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
    Segments segments;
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
    EXPECT_EQ(SegmentsAt(canvas, kY), c.segments);
}

INSTANTIATE_TEST_SUITE_P(Cases, LineGaps,
    ::testing::Values(GapCase{"symbolGapIsWidenedBy100", 3, 0, {{tn_type::Symbol, {1000, 900, 1200, 1100}}},
                          {{0, 900}, {1300, 3000}}},
        GapCase{"noteHeadInMode1LeavesItsOwnWidth", 1, 0, {{tn_kind::NoteHead, {1000, 950, 1100, 1050}}},
            {{0, 1000}, {1100, 3000}}},
        GapCase{"noteHeadInMode0DoesNotInterrupt", 0, 0, {{tn_kind::NoteHead, {1000, 950, 1100, 1050}}},
            {{0, 3000}}},
        GapCase{"aSegmentOf50IsLeftOut", 3, 850, {{tn_type::Symbol, {1000, 900, 1200, 1100}}}, {{1300, 3000}}},
        GapCase{"aSegmentOf51IsDrawn", 3, 849, {{tn_type::Symbol, {1000, 900, 1200, 1100}}},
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

// The stem line of every stem test runs from L to R at Y; the fixture's part
// stands on the default band, whose size is 64.
constexpr std::int32_t kL = 1000;
constexpr std::int32_t kR = 3000;
constexpr std::int32_t kStemY = 2000;
constexpr std::int32_t kBandSize = 64;

class StemPainting : public PaintFixture {
protected:
    // A stem element with `words` and its line object from (1000, 2000) to
    // (3000, 2000) on a right-hand part, or on a left-hand one.
    RecordingCanvas PaintStem(std::initializer_list<std::int32_t> words,
        const std::function<void(CMIDIevent&)>& setUp = {}, SPageRect rect = {kL, kStemY, kR, kStemY},
        bool leftHand = false)
    {
        auto e = build_test::element(tn_type::Stem, 0, words);
        if (setUp)
            setUp(*e);
        CMIDIevent& stem = AddElement(std::move(e));
        Part(1).leftHand = leftHand ? 1 : 0;
        Prepare();
        Object(tn_kind::Line, rect, nullptr, &stem, 1, IndexOf(stem));
        return Paint();
    }
};

using Points = std::vector<platform::CanvasPoint>;

struct StemOp {
    RecordedOp::Kind kind;
    Points points;
    bool operator==(const StemOp&) const = default;
};

void PrintTo(const StemOp& op, std::ostream* out)
{
    *out << (op.kind == RecordedOp::Line ? "line" : op.kind == RecordedOp::Bezier ? "curve" : "other");
    for (const platform::CanvasPoint& p : op.points)
        *out << " (" << p.x << ", " << p.y << ")";
}

struct StemCase {
    const char* name;
    bool leftHand;
    std::vector<std::int32_t> words;
    // A bend point 0 at (x, y) relative to the line's start, strength 1000.
    std::optional<std::pair<std::int32_t, std::int32_t>> bend;
    bool middleBend = false;
    std::vector<StemOp> ops;
};

void PrintTo(const StemCase& c, std::ostream* out)
{
    *out << c.name;
}

class StemForms : public StemPainting, public ::testing::WithParamInterface<StemCase> {};

// Every row draws with the stem pen; a left-hand part's stem starts at R and
// its forms are the right hand's mirrored.
TEST_P(StemForms, DrawTheLineOfTheirFormOnTheirHandsSide)
{
    const StemCase& c = GetParam();
    const RecordingCanvas canvas = PaintStem({}, [&c](CMIDIevent& s) {
        SetDataWords(s, c.words);
        if (c.bend)
            s.SetStemBend(0, c.bend->first, c.bend->second, 1000);
        if (c.middleBend)
            s.attributes["stem.bend.mode"] = "middle";
    }, {kL, kStemY, kR, kStemY}, c.leftHand);
    std::vector<StemOp> ops;
    for (const RecordedOp& op : canvas.Ops()) {
        if (op.kind == RecordedOp::Line || op.kind == RecordedOp::Bezier) {
            ops.push_back({op.kind, op.points});
            EXPECT_EQ(op.pen.width, 11);
        }
    }
    EXPECT_EQ(ops, c.ops);
}

constexpr auto kLine = RecordedOp::Line;
constexpr auto kCurve = RecordedOp::Bezier;

// An end bend at x 2000, 300 below: g = min(|start - 2000|, |2000 - end|) =
// 1000, the half width h = max(min(2 * band size, g) / 2, 1) = 64, s = h in
// the drawing direction. The line goes to 2000 - s, the curve rises to the
// bend's height by 2000 + s and the line goes on at that height.
constexpr std::int32_t kEndS = std::min(2 * kBandSize, 1000) / 2;
// A middle bend's half width: h = strength * g / 2500 = 1000 * 1000 / 2500.
constexpr std::int32_t kMiddleS = 1000 * 1000 / 2500;
// Forms 2 and 3 slant by 8 band sizes over the width times the bend amount
// (25.6, truncated).
constexpr std::int32_t kSlant = static_cast<std::int32_t>(8.0 * kBandSize / (kR - kL) * 100);
constexpr std::int32_t kBend = kStemY + 300;

INSTANTIATE_TEST_SUITE_P(Rows, StemForms,
    ::testing::Values(
        StemCase{"plainRight", false, {0, 0, 0, 0, 0, 1}, {}, false, {{kLine, {{kL, kStemY}, {kR, kStemY}}}}},
        StemCase{"plainLeft", true, {0, 0, 0, 0, 0, 1}, {}, false, {{kLine, {{kL, kStemY}, {kR, kStemY}}}}},
        StemCase{"endBendRight", false, {0, 0, 0, 0, 0, 1}, std::pair{1000, 300}, false,
            {{kLine, {{kL, kStemY}, {2000 - kEndS, kStemY}}},
                {kCurve, {{2000 - kEndS, kStemY}, {2000 - kEndS / 2, kStemY}, {2000 + kEndS / 2, kBend},
                             {2000 + kEndS, kBend}}},
                {kLine, {{2000 + kEndS, kBend}, {kR, kBend}}}}},
        // Drawn from R towards L: the bend's x counts leftwards from R.
        StemCase{"endBendLeft", true, {0, 0, 0, 0, 0, 1}, std::pair{-1000, 300}, false,
            {{kLine, {{kR, kStemY}, {2000 + kEndS, kStemY}}},
                {kCurve, {{2000 + kEndS, kStemY}, {2000 + kEndS / 2, kStemY}, {2000 - kEndS / 2, kBend},
                             {2000 - kEndS, kBend}}},
                {kLine, {{2000 - kEndS, kBend}, {kL, kBend}}}}},
        StemCase{"middleBendRight", false, {0, 0, 0, 0, 0, 1}, std::pair{1000, 300}, true,
            {{kLine, {{kL, kStemY}, {2000 - kMiddleS, kStemY}}},
                {kCurve, {{2000 - kMiddleS, kStemY}, {2000 - kMiddleS / 2, kStemY}, {2000 - kMiddleS / 3, kBend},
                             {2000, kBend}, {2000 + kMiddleS / 3, kBend}, {2000 + kMiddleS / 2, kStemY},
                             {2000 + kMiddleS, kStemY}}},
                {kLine, {{2000 + kMiddleS, kStemY}, {kR, kStemY}}}}},
        StemCase{"middleBendLeft", true, {0, 0, 0, 0, 0, 1}, std::pair{-1000, 300}, true,
            {{kLine, {{kR, kStemY}, {2000 + kMiddleS, kStemY}}},
                {kCurve, {{2000 + kMiddleS, kStemY}, {2000 + kMiddleS / 2, kStemY}, {2000 + kMiddleS / 3, kBend},
                             {2000, kBend}, {2000 - kMiddleS / 3, kBend}, {2000 - kMiddleS / 2, kStemY},
                             {2000 - kMiddleS, kStemY}}},
                {kLine, {{2000 - kMiddleS, kStemY}, {kL, kStemY}}}}},
        // A bracket from a = 200 to b = 1000 with its middle 300 up and its
        // end 100 down: o = L + a, c = L + b, k = (c - o) / 4.
        StemCase{"bracketRight", false, {200, 1000, -300, 100, 0, 0}, {}, false,
            {{kCurve, {{kL, kStemY}, {kL, kStemY}, {1200, kStemY}, {1200, kStemY}, {1200 + 100, kStemY},
                          {1200 + 200, 1700}, {1600, 1700}, {2000 - 200, 1700}, {2000 - 100, 2100}, {2000, 2100},
                          {2000, 2100}, {kR, 2100}, {kR, 2100}}}}},
        // Mirrored: o = R - b, c = R - a, the bend amount at the start.
        StemCase{"bracketLeft", true, {200, 1000, -300, 100, 0, 0}, {}, false,
            {{kCurve, {{kL, 2100}, {kL, 2100}, {2000, 2100}, {2000, 2100}, {2000 + 100, 2100}, {2000 + 200, 1700},
                          {2400, 1700}, {2800 - 200, 1700}, {2800 - 100, kStemY}, {2800, kStemY}, {2800, kStemY},
                          {kR, kStemY}, {kR, kStemY}}}}},
        // a + b = R - L: the right-hand bracket is its own mirror image but
        // for the end heights.
        StemCase{"symmetricBracketRight", false, {200, 1800, -300, 100, 0, 0}, {}, false,
            {{kCurve, {{1000, 2000}, {1000, 2000}, {1200, 2000}, {1200, 2000}, {1400, 2000}, {1600, 1700},
                          {2000, 1700}, {2400, 1700}, {2600, 2100}, {2800, 2100}, {2800, 2100}, {3000, 2100},
                          {3000, 2100}}}}},
        StemCase{"slantDownRight", false, {0, 0, 0, 100, 0, 2}, {}, false,
            {{kLine, {{kL, kStemY + 100 - kSlant}, {kR, kStemY - kSlant}}}}},
        StemCase{"slantDownLeft", true, {0, 0, 0, 100, 0, 2}, {}, false,
            {{kLine, {{kL, kStemY + 100}, {kR, kStemY}}}}},
        StemCase{"slantUpRight", false, {0, 0, 0, 100, 0, 3}, {}, false,
            {{kLine, {{kL, kStemY}, {kR, kStemY + 100}}}}},
        StemCase{"slantUpLeft", true, {0, 0, 0, 100, 0, 3}, {}, false,
            {{kLine, {{kL, kStemY - kSlant}, {kR, kStemY + 100 - kSlant}}}}}),
    CaseName());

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
