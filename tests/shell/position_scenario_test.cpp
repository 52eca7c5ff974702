// The position handlers on the real score view offscreen, driven by
// synthetic Qt events: for each kind of anchor a drag handed over from the
// area slot and a Space nudge, the length of a bracket line by its end
// handle, and the hand split of a staff's notes into two parts. Every
// scenario checks the score, then undoes to the original bytes and redoes
// to the edited ones; the drag in progress and the split are pictured.
#include "document/part_display_name.h"
#include "model/element_types.h"
#include "model/element_views.h"
#include "model/objpos.h"
#include "interaction/system_handlers.h"
#include "position_fixture.h"

#include <gtest/gtest.h>

namespace {

using positiontest::PositionFixture;

// Scenarios share one order of calls. startWith adds the objects, lays out the score and records
// its bytes. A drag or nudge then edits it through the view. The element is looked up again with
// find after an edit instead of reusing the earlier pointer, and checkUndoRedo comes last with the
// number of edits made. The helpers here work in page units and turn them into viewport pixels
// only at the mouse.
struct PositionScenario : PositionFixture {
    // A symbol of part 1 at the tick with the position given.
    static CMIDIevent& addSymbol(CTirvonDoc& d, int tick, const CObjPos& pos, const char* name = "major")
    {
        auto symbol = testdata::element(tn_type::Symbol, tick);
        symbol->text = name;
        symbol->pos[0] = pos;
        // The reference is taken before the move, because `symbol` no longer holds the element
        // afterwards.
        CMIDIevent& added = *symbol;
        // Added straight to the part inside startWith, before the original bytes are recorded, so
        // undoing a scenario leads back to a score that still has the symbol.
        d.GetPart(1)->Add(AddMode::Insert, std::move(symbol));
        return added;
    }

    static bool named(const CMIDIevent& e, const char* name) { return e.text == name; }

    // The y of a tick in the first measure, and a point there at x.
    // A pixel is about 26 page units at 100 %: points keep clear of the edges.
    QPoint atTick(std::int32_t x, int tick) { return at({x, measure(0).TickToY(tick) + 60}); }
    // A fine Space step from an offset: one grid unit on, past 2 back to -2.
    static std::int32_t stepped(std::int32_t offset) { return offset + 100 > 200 ? -200 : offset + 100; }
    // Read from the current layout at the call, so it needs a score that is already laid out.
    std::int32_t middleX() { return (measure(0).measureRect.left + measure(0).measureRect.right) / 2; }
};

TEST_F(PositionScenario, ANoteAnchoredSymbolIsDraggedToAnotherNoteAndNudged)
{
    CObjPos pos;
    // The symbol hangs on key 60 with offsets 300 and 200. Both the key and the 300 differ from
    // what is expected after the drop, so an untouched position would fail the checks.
    pos.Set(CObjPos::KindNote, 60, 1, 300, 200, false);
    startWith([&](CTirvonDoc& d) { addSymbol(d, 0, pos, "trill"); });
    const int quarter = doc().GetScore().division;
    const CTirvonDrawObject* object = objectOf(find(1, tn_type::Symbol));
    ASSERT_NE(object, nullptr);
    // The target lies 60 page units below the tick, a little over two pixels, so rounding to a
    // pixel cannot put it above the tick's own height.
    drag(centreOf(*object), atTick(middleX(), 2 * quarter), "position_drag_tracker");
    const CMIDIevent* moved = find(1, tn_type::Symbol);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->time, 2 * quarter);
    EXPECT_EQ(moved->pos[0].GetRefKind(), CObjPos::KindNote);
    EXPECT_NE(moved->pos[0].GetRefOffset(), 60) << "hung on the key under the pointer";
    EXPECT_EQ(moved->pos[0].x, 0);
    // rfind with start 0 can only match at the very beginning, so this tests that the undo text
    // starts with the word. Hanging the symbol on another note reads "Change", where the page,
    // staff and system drags below read "Move".
    EXPECT_EQ(doc().GetUndoText().rfind("Change", 0), 0u);

    nudge(centreOf(*objectOf(moved)));
    moved = find(1, tn_type::Symbol);
    EXPECT_EQ(CObjPos::Offset24(moved->pos[0].x), 100) << "one grid step to the right";
    // The drag and the nudge are one undo step each. With a count of 1 the drag would remain and
    // the bytes would differ from the original.
    checkUndoRedo(2);
}

TEST_F(PositionScenario, APageTextBlockFollowsThePointerAndIsNudged)
{
    startWith([](CTirvonDoc& d) {
        auto text = testdata::element(tn_type::RichText, 0);
        text->text = "{\\rtf1 Fine}";
        text->pos[0].Set(CObjPos::KindPage, 0, 0, 9000, 6000, false);
        d.GetPart(1)->Add(AddMode::Insert, std::move(text));
    });
    const CTirvonDrawObject* object = objectOf(find(1, tn_type::RichText));
    ASSERT_NE(object, nullptr);
    const QPoint from = centreOf(*object);
    const QPoint to = from + QPoint(-60, 40);
    // Both ends are converted and subtracted, which leaves the distance in page units as the view
    // itself rounds it. Sixty pixels to the left come to roughly -1560 units, so the block ends
    // near x 7440.
    const SPagePoint travel = view().DeviceToLogical({to.x(), to.y()}, true)
        - view().DeviceToLogical({from.x(), from.y()}, true);
    drag(from, to);
    const CMIDIevent* moved = find(1, tn_type::RichText);
    EXPECT_EQ(moved->pos[0].x, 9000 + travel.x);
    EXPECT_EQ(moved->pos[0].y, 6000 + travel.y);
    EXPECT_EQ(doc().GetUndoText().rfind("Move", 0), 0u);
    nudge(centreOf(*objectOf(moved)));
    moved = find(1, tn_type::RichText);
    // Negative offsets are stored in 24 bits, so -200 is compared as 0xFFFF38. The block's x was
    // far above 200 before the nudge, which is why a single step lands on -200.
    EXPECT_EQ(moved->pos[0].x, -200 & 0xFFFFFF) << "a nudge past 200 wraps, in page units still";
    checkUndoRedo(2);
}

TEST_F(PositionScenario, AStaffAnchoredSymbolMovesInTimeAndIsNudged)
{
    CObjPos pos;
    pos.Set(CObjPos::KindStaff, 0, 0, -1500, 0, false);
    startWith([&](CTirvonDoc& d) { addSymbol(d, 480, pos, "major"); });
    const int quarter = doc().GetScore().division;
    const CTirvonDrawObject* object = objectOf(find(1, tn_type::Symbol));
    ASSERT_NE(object, nullptr);
    const QPoint from = centreOf(*object);
    // Only the y of atTick is used, and the 0 given as its x has no effect. The pointer moves 15
    // pixels sideways and down to the third quarter's tick.
    drag(from, QPoint(from.x() + 15, atTick(0, 3 * quarter).y()));
    const CMIDIevent* moved = find(1, tn_type::Symbol);
    EXPECT_EQ(moved->time, 3 * quarter);
    EXPECT_EQ(moved->pos[0].GetRefKind(), CObjPos::KindStaff);
    EXPECT_EQ(doc().GetUndoText().rfind("Move", 0), 0u);
    // The offset the drag left is read as a signed number before the nudge, so the expected step
    // starts from there: -1110, for example, would become -1010.
    const std::int32_t x = CObjPos::Offset24(moved->pos[0].x);
    nudge(centreOf(*objectOf(moved)));
    moved = find(1, tn_type::Symbol);
    EXPECT_EQ(moved->pos[0].x, stepped(x) & 0xFFFFFF) << "one step, in page units still";
    checkUndoRedo(2);
}

TEST_F(PositionScenario, AProfilePlacedSymbolMovesInTimeOnlyAndIsNudged)
{
    startWith([&](CTirvonDoc& d) { addSymbol(d, 0, CObjPos {}, "trill"); });
    const int quarter = doc().GetScore().division;
    const CTirvonDrawObject* object = objectOf(find(1, tn_type::Symbol));
    ASSERT_NE(object, nullptr);
    // The pointer also goes sideways to the middle of the measure, yet the position must stay the
    // default one: here a drag changes the time alone.
    drag(centreOf(*object), atTick(middleX(), quarter));
    const CMIDIevent* moved = find(1, tn_type::Symbol);
    EXPECT_EQ(moved->time, quarter);
    EXPECT_EQ(moved->pos[0], CObjPos {}) << "still placed by its profile";
    nudge(centreOf(*objectOf(moved)));
    moved = find(1, tn_type::Symbol);
    EXPECT_EQ(moved->pos[0].x, 100) << "a step from 0, in page units";
    checkUndoRedo(2);
}

TEST_F(PositionScenario, ASystemAnchoredSymbolMovesAndIsNudged)
{
    CObjPos pos;
    pos.Set(CObjPos::KindSystem, 0, 1, -1800, 0, false);
    startWith([&](CTirvonDoc& d) { addSymbol(d, 480, pos, "segno"); });
    const int quarter = doc().GetScore().division;
    const CTirvonDrawObject* object = objectOf(find(1, tn_type::Symbol));
    ASSERT_NE(object, nullptr);
    // The width is taken before the drag, while `object` still comes from the list of draw objects
    // it was found in.
    const std::int32_t w = std::abs(object->rect.right - object->rect.left);
    const QPoint to = atTick(middleX(), 2 * quarter);
    drag(centreOf(*object), to);
    const CMIDIevent* moved = find(1, tn_type::Symbol);
    EXPECT_EQ(moved->time, 2 * quarter);
    const CVisMeasure& m = measure(0);
    // Converted back from the pixel actually used, since middleX() can differ from it by the
    // rounding to whole pixels.
    const std::int32_t xOffset = view().DeviceToLogical({to.x(), to.y()}, true).x - m.measureRect.left;
    // The left edge cancels out: what remains is the pointer's x less half the symbol's width,
    // measured from the measure's right edge. With a measure from 2000 to 18000, the pointer at
    // 10000 and a width of 400, the offset is 10000 - 200 - 18000 = -8200.
    EXPECT_EQ(CObjPos::Offset24(moved->pos[0].x), xOffset + m.measureRect.left - w / 2 - m.measureRect.right);
    EXPECT_EQ(doc().GetUndoText().rfind("Move", 0), 0u);
    nudge(centreOf(*objectOf(moved)));
    EXPECT_EQ(doc().GetUndoText().rfind("Change", 0), 0u) << "Space nudged it";
    checkUndoRedo(2);
}

TEST_F(PositionScenario, TheEndHandleOfASelectedBracketLineSetsItsLength)
{
    int index = -1;
    startWith([&](CTirvonDoc& d) {
        auto line = testdata::element(tn_type::Line, 0, {5});
        line->pos[0].Set(CObjPos::KindSystem, 0, 1, -2000, 0, true);
        line->pos[1].Set(CObjPos::KindSystem, 0, 1, -600, 0, true);
        // Add returns the element's index in the part, which the selection below needs.
        index = d.GetPart(1)->Add(AddMode::Insert, std::move(line));
    });
    doc().Select(1, index, false, true);
    // Rebuilt after the selection, so that objectOf searches a list made with the line selected
    // and can find its end handle.
    window().Core().RebuildDrawObjects();
    CMIDIevent* line = find(1, tn_type::Line);
    const CTirvonDrawObject* handle = objectOf(line, true);
    ASSERT_NE(handle, nullptr);
    const QPoint from = centreOf(*handle);
    // Forty pixels are roughly 1040 page units, which brings the end from -600 to about -1640.
    // That is still right of the start at -2000, so the line gets shorter without turning over.
    drag(from, from + QPoint(-40, 0), "position_line_length");
    line = find(1, tn_type::Line);
    EXPECT_LT(CObjPos::Offset24(line->pos[1].x), -600) << "shorter";
    EXPECT_EQ(CObjPos::Offset24(line->pos[0].x), -2000) << "the start stays";
    EXPECT_EQ(view().Selection().GetActiveSlot(), tn_handler::Area) << "back after the release";
    checkUndoRedo(1);
}

TEST_F(PositionScenario, TheSplitToolMovesAStaffsNotesIntoItsTwoHands)
{
    startWith([](CTirvonDoc&) {});
    ASSERT_TRUE(frame().SendCommand(cmd::ToolSplitHands));
    ASSERT_EQ(view().Selection().GetActiveSlot(), tn_handler::Split);
    const int staff = doc().GetPart(1)->band;
    int left = -1;
    int right = -1;
    // Starts at 1 to pass over the global part. Both hands share the staff's band and differ in
    // leftHand; the checks after the loop make sure that each was found.
    for (int i = 1; i < doc().GetScore().GetPartCount(); ++i) {
        if (doc().GetPart(i)->band != staff)
            continue;
        (doc().GetPart(i)->leftHand != 0 ? left : right) = i;
    }
    ASSERT_GE(left, 0);
    ASSERT_GE(right, 0);
    // Split at E5: the right hand's C and D go to the left hand.
    const auto notesOf = [&](int part) {
        std::vector<int> keysOf;
        for (const auto& e : doc().GetPart(part)->GetElements())
            if (e->type == tn_type::Note)
                keysOf.push_back(AsNote(*e).Key());
        return keysOf;
    };
    const SPageRect r = ScoreLayoutOf(doc()).GetBands().GetNoteRect(76, staff);
    const CVisMeasure& last = measure(ScoreLayoutOf(doc()).GetMeasures().GetMeasureCount() - 1);
    // The note rectangle's x counts from the measure's left edge, so that edge is added to get a
    // page point.
    const std::int32_t x = measure(0).measureRect.left + (r.left + r.right) / 2;
    // A little below the first measure's top: the press tick snaps to 0.
    const QPoint press = at({x, measure(0).TickToY(0) + 60});
    QTest::mouseMove(port(), press);
    QTest::mousePress(port(), Qt::LeftButton, {}, press);
    // Read while the button is still down, because the message belongs to the split in progress;
    // it is checked at the end.
    const std::string status = frame().statusBar()->currentMessage().toStdString();
    // The pointer follows key 76 down the page in steps of half a quarter, eight to a 4/4 measure,
    // adding the left edge of the measure that holds the tick.
    for (int tick = 0; tick < last.EndTick(); tick += doc().GetScore().division / 2) {
        const CVisMeasure& m = ScoreLayoutOf(doc()).GetMeasures().GetMeasure(
            ScoreLayoutOf(doc()).GetMeasures().TickToMeasureIndex(tick, false));
        // The viewport points are those of the page on show, so the trace stops at the first
        // measure on another page.
        if (m.page != window().GetCurrentPage())
            break;
        QTest::mouseMove(port(), at({m.measureRect.left + (r.left + r.right) / 2, m.TickToY(tick) + 60}));
    }
    // EndTick() is already the first tick after the measure, so one less is the last tick inside
    // it.
    QTest::mouseRelease(port(), Qt::LeftButton, {}, at({x, last.TickToY(last.EndTick() - 1)}));
    shelltest::saveShot(window(), "position_split_result");
    const SPageRect first = measure(0).measureRect;
    saveCrop("position_split_result_detail",
        {first.left - 500, first.top - 500, first.right + 500, last.measureRect.bottom});
    for (const int key : notesOf(left))
        EXPECT_LT(key, 76);
    // A note exactly on the split key belongs to the right hand, hence 76 itself is allowed here
    // and not in the left.
    for (const int key : notesOf(right))
        EXPECT_GE(key, 76);
    // Without these two checks the loops above would pass on an empty part.
    EXPECT_FALSE(notesOf(left).empty());
    EXPECT_FALSE(notesOf(right).empty());
    EXPECT_EQ(doc().GetUndoText(), "Split left/right hand");
    EXPECT_NE(status.find("Splitting into part"), std::string::npos) << status;
    // The notes of both parts change in one undo step.
    checkUndoRedo(1);
}

} // namespace
