// The base handler's helpers: tick snapping, part lookup, point-to-pitch,
// the status text, the tracker and the idle behaviour.
#include "selection_fixture.h"

#include "platform/recording_canvas.h"
#include "render/vis_meas_creator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace interaction_test {
namespace {

using build_test::meter;
using build_test::note;
using ::testing::HasSubstr;

// Idle() asks the selection for the handler on each call and returns it as the base type, so the
// helpers are exercised through the interface that the special handlers share.
class HandlerHelpers : public SelectionFixture {
protected:
    CTirvonSelectionHandler& Idle() { return selection->GetHandler(tn_handler::Idle); }
};

// The grid number divides a whole note of 1920 ticks: grid 8 gives steps of 240, grid 4 steps of
// 480. Steps are counted from the start of the measure that holds the tick. For tick 480 that
// start is 360, the offset 120 is exactly half a step, and the result is 360 + 240 = 600; counted
// from tick 0 it would have been 480.
TEST_F(HandlerHelpers, TicksSnapToTheGridCountedFromTheirMeasure)
{
    // 3/16 measures of 360 ticks: the second starts off the grid of the first.
    Add(0, meter(0, 3, 4));
    Open(3 * 360);
    // The second-measure rows below rest on this start. If the layout put it elsewhere, their
    // expected values would mean nothing, so the test stops here.
    ASSERT_EQ(ScoreLayoutOf(*doc).GetMeasures().GetMeasure(1).startTick, 360);
    struct Case {
        const char* name;
        int grid;
        bool leftShift;
        int tick;
        int reference;
        int snapped;
    };
    const Case cases[] = {
        {"below half a step", 8, false, 119, -1, 0},
        {"half a step rounds up", 8, false, 120, -1, 240},
        {"near the reference keeps it", 8, false, 130, 240, 240},
        {"far from the reference snaps", 8, false, 119, 240, 0},
        {"second measure's start", 8, false, 460, -1, 360},
        {"second measure's grid", 8, false, 480, -1, 600},
        {"quarter grid", 4, false, 239, -1, 0},
        {"grid off", 0, false, 119, -1, 119},
        {"left Shift held", 8, true, 119, -1, 119},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        selection->snapGrid = c.grid;
        host.leftShift = c.leftShift;
        // The helper writes the snapped tick back through its argument as well as returning it. A
        // copy per row keeps the table constant and lets both results be compared.
        int tick = c.tick;
        EXPECT_EQ(Idle().SnapTickToGrid(tick, c.reference), c.snapped);
        EXPECT_EQ(tick, c.snapped);
    }
    EXPECT_TRUE(prompts.messages().empty());
}

// With a reference key, the key's side of it chooses the hand: on staff 0, key 50 lies below 60
// and finds the left part, key 70 finds part 1. With reference -1 the staff's active part is
// taken, here the left one, whatever the key.
TEST_F(HandlerHelpers, KeysFindTheHandPartOfTheirStaffElseItsActivePart)
{
    Open(kBar);
    Part(1).band = 0;
    const int left = AddPart(0, true);
    Part(left).active = 1;
    const int other = AddPart(1);
    struct Case {
        int staff;
        int value;
        int reference;
        int part;
    };
    // Staff 1 has one part, which is not a left-hand one. Key 50 below 60 therefore gives -1
    // instead of falling back to that part, and staff 2, which has no part, gives -1 too.
    for (const Case c : {Case {0, 50, 60, left}, Case {0, 70, 60, 1}, Case {0, 70, -1, left}, Case {1, 70, 60, other},
             Case {1, 50, 60, -1}, Case {2, 70, -1, -1}}) {
        SCOPED_TRACE(std::to_string(c.staff) + "/" + std::to_string(c.value) + "/" + std::to_string(c.reference));
        EXPECT_EQ(Idle().FindPartForKey(c.staff, c.value, c.reference), c.part);
    }
}

TEST_F(HandlerHelpers, PointsInsideAMeasureGiveItsStaffKeyAndTick)
{
    Add(1, note(0, 60, 480));
    Open(2 * kBar);
    const CVisMeasure& first = ScoreLayoutOf(*doc).GetMeasures().GetMeasure(0);
    const SPagePoint head = CentreOf(*OfKind(tn_kind::NoteHead).at(0));
    int measure = -1;
    int staff = -1;
    int key = -1;
    int tick = -1;
    ASSERT_TRUE(Idle().HitTestPitch(head, measure, staff, key, tick, false));
    EXPECT_EQ(measure, 0);
    EXPECT_EQ(staff, 0);
    EXPECT_EQ(key, 60);
    // The tick is not compared with 0, because the centre of the head lies a little below the line
    // of its tick. It has to agree with TickFromY for the same point and stay within the first 240
    // ticks.
    EXPECT_EQ(tick, CTirvonSelectionHandler::TickFromY(first, head));
    EXPECT_GE(tick, 0);
    EXPECT_LT(tick, 240) << "the head sits at the measure's start";

    // Time runs down the page in proportion to height, so half the height of a measure of 1920
    // ticks is tick 960. The x of the point plays no part in that.
    const SPagePoint middle {head.x, (first.measureRect.top + first.measureRect.bottom) / 2};
    EXPECT_EQ(CTirvonSelectionHandler::TickFromY(first, middle), first.length / 2);

    // The measure argument is read as well as written: it carries the previous measure of a
    // movement. Set to -1, it gives the search nothing to continue from, so a point far off the
    // page finds no measure.
    measure = -1;
    EXPECT_FALSE(Idle().HitTestPitch({-5000, -5000}, measure, staff, key, tick, false));
    EXPECT_EQ(measure, -1);
    EXPECT_EQ(Idle().FindVisibleMeasure({-5000, -5000}), -1);
    // The length is set so that the missing height is the one thing wrong. The answer is then -1,
    // not a division by zero.
    CVisMeasure flat;
    flat.length = 1920;
    EXPECT_EQ(CTirvonSelectionHandler::TickFromY(flat, head), -1) << "a measure without height";
}

TEST_F(HandlerHelpers, APointBesideTheMeasuresFollowsThePreviousMeasureDownItsColumn)
{
    Open(4 * kBar);
    const CVisMeasCreator& measures = ScoreLayoutOf(*doc).GetMeasures();
    ASSERT_GE(measures.GetMeasureCount(), 2);
    const CVisMeasure& first = measures.GetMeasure(0);
    const CVisMeasure& second = measures.GetMeasure(1);
    // The step to the next measure is expected within one column, so both measures must share an
    // area. If the layout broke the column after the first measure, the expectation below would
    // not apply.
    ASSERT_TRUE(second.IsSameArea(first));
    const SPagePoint beside {second.measureRect.right + 500, (second.measureRect.top + second.measureRect.bottom) / 2};
    ASSERT_EQ(Idle().FindVisibleMeasure(beside), -1);
    // Measure 0 goes in as the previous measure. The point lies beside measure 1 and inside no
    // measure, so the answer can come only from following the column down from measure 0.
    int measure = 0;
    int staff = 0;
    int key = -1;
    int tick = -1;
    Idle().HitTestPitch(beside, measure, staff, key, tick, false);
    EXPECT_EQ(measure, 1) << "below the previous measure: the next one of its column";

    const int last = measures.GetMeasureCount() - 1;
    const CVisMeasure& end = measures.GetMeasure(last);
    measure = last;
    EXPECT_FALSE(Idle().HitTestPitch({end.measureRect.right + 500, end.measureRect.bottom + 5000}, measure, staff, key,
        tick, false));
    EXPECT_EQ(measure, -1) << "running off the last measure";
}

// The expected position 1:2 comes from tick 480, the second quarter of the first measure. The
// voice is the last argument of the note, and the alteration is shown as the raw attribute value.
TEST_F(HandlerHelpers, HoverDescribesTheObjectUnderTheMouseAndFramesIt)
{
    auto n = note(480, 62, 480, 0, 2);
    n->attributes["alterated"] = "#";
    Add(1, std::move(n));
    Open(kBar);
    Part(1).name = "Melody";
    const CTirvonDrawObject& head = *OfKind(tn_kind::NoteHead).at(0);
    selection->OnMouseMove(0, CentreOf(head));
    ASSERT_EQ(selection->GetHotObject(), &head);
    EXPECT_THAT(host.status, HasSubstr(", voice 2, alterated=#, Part \"Melody\" at 1:2"));
    // Searching backwards from position 0 finds the text only at the very start, so this is a
    // prefix test: the status must begin with the type name.
    EXPECT_EQ(host.status.rfind(head.element->GetTypeName() + " ", 0), 0u);
    const SPageRect tracker = selection->GetTrackerRect();
    EXPECT_LE(tracker.left, head.rect.left);
    EXPECT_GE(tracker.right - tracker.left, 100) << "a small object gets a frame of at least 100 units";

    selection->OnMouseMove(0, {10, 10});
    EXPECT_EQ(host.status, "Ready");
    EXPECT_EQ(selection->GetTrackerRect(), SPageRect {}) << "nothing under the mouse, no frame";
    // The mouse is already over nothing here. Moving to another empty point changes neither hot
    // object nor frame, so it must not cost a repaint.
    const int repaints = host.repaints;
    selection->OnMouseMove(0, {-1, -1});
    EXPECT_EQ(host.repaints, repaints);
}

TEST_F(HandlerHelpers, TrackerFrameIsPaintedOverThePageAsFourBands)
{
    Open(kBar);
    platform::RecordingCanvas canvas;
    selection->DrawTrackerRect(canvas);
    EXPECT_TRUE(canvas.Ops().empty()) << "no tracker, nothing drawn";
    // The rectangle is only 2 units high. The outer edges of the painted bands, 1996 and 2006, lie
    // 4 units beyond it on either side, which makes the frame visible.
    selection->SetTrackerRect(SPageRect {1000, 2000, 3000, 2002});
    selection->DrawTrackerRect(canvas);
    const auto fills = canvas.OpsOf(platform::RecordedOp::Fill);
    ASSERT_EQ(fills.size(), 4u);
    EXPECT_EQ(fills[0].rect.top, 1996) << "a flat tracker grows to be seen";
    EXPECT_EQ(fills[1].rect.bottom, 2006);
    selection->ResetTracker(IViewSelection::TrackerErase, nullptr);
    EXPECT_EQ(selection->GetTrackerRect(), SPageRect {});
}

TEST_F(HandlerHelpers, IdleHandlerReportsADropNobodyTakesAndLeavesTheRestAlone)
{
    Open(kBar);
    // The message gives the type in decimal: 0x1092 is 4242.
    Idle().DropItem(0, {0, 0}, 0x1092, "n3");
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_THAT(prompts.messages()[0].text, HasSubstr("no drop receiver for type 4242"));
    // The old text shows that the tip is cleared even when the handler has none to give and
    // returns false.
    std::string tip = "old";
    EXPECT_FALSE(selection->GetToolTipText(tip));
    EXPECT_EQ(tip, "");
    // False means not handled, which leaves the key and the wheel to the caller.
    EXPECT_FALSE(selection->OnKeyDown('A'));
    EXPECT_FALSE(selection->OnMouseWheel(120, {0, 0})) << "the view scrolls";
}

// The voice is read from the fifth data word, and a note with four words reports voice 0. Of the
// alteration values, the four in the loop are shown, while "x" is left out of the text without an
// error.
TEST(HandlerTexts, NoteAttributesAndMeasureNumberTexts)
{
    auto n = testdata::element(tn_type::Note, 0, {60, 80, 0, 0});
    EXPECT_EQ(DescribeNoteAttributes(*n), ", voice 0") << "four data words: no voice";
    n = testdata::element(tn_type::Note, 0, {60, 80, 0, 0, 3});
    for (const char* value : {"#", "1", "b", "-1"}) {
        n->attributes["alterated"] = value;
        EXPECT_EQ(DescribeNoteAttributes(*n), std::string(", voice 3, alterated=") + value);
    }
    n->attributes["alterated"] = "x";
    n->attributes["voice.connection.hidden"] = "*";
    EXPECT_EQ(DescribeNoteAttributes(*n), ", voice 3, voice connections suppressed");

    // Either the profile or the text is enough to make a Text element a measure number, and blanks
    // around the text do not matter. A Symbol does not count, even with a profile of that family.
    CMIDIevent text(tn_type::Text);
    EXPECT_FALSE(IsMeasureNumberText(text));
    text.profile = "MEASNUMLEFT";
    EXPECT_TRUE(IsMeasureNumberText(text));
    text.profile.clear();
    text.text = " %m ";
    EXPECT_TRUE(IsMeasureNumberText(text));
    CMIDIevent symbol(tn_type::Symbol);
    symbol.profile = "MEASNUMRIGHT";
    EXPECT_FALSE(IsMeasureNumberText(symbol));
}

} // namespace
} // namespace interaction_test
