// The area-selection handler over a real layout: clicks, the rubber band,
// the hand-over of sideways drags, and the time stretch with its preview,
// limits, snapping, refusals, Esc and undo.
#include "selection_fixture.h"

#include "interaction/area_handler.h"
#include "model/element_views.h"
#include "platform/input_keys.h"
#include "render/vis_meas_creator.h"
#include "render/vis_measure.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>

namespace interaction_test {
namespace {

using build_test::note;
namespace in = platform::input;

constexpr int kQuarter = 480;

// Tests speak in ticks, and the helpers here turn ticks into page points and real mouse calls, so
// an expected result can be read straight from the numbers of the notes.
class AreaHandler : public SelectionFixture {
protected:
    // Opens the score with the area handler active.
    void OpenArea(int length = kBar)
    {
        Open(length);
        auto handler = std::make_unique<CTirvonSelectArea>();
        // The raw pointer is taken before the move, because the unique_ptr is empty once
        // InstallHandler has its argument.
        area = handler.get();
        selection->InstallHandler(tn_handler::Area, std::move(handler));
        selection->SetActiveHandler(tn_handler::Area);
        // With the grid off a drag can land on any tick, which results such as 360 or 241 depend
        // on. The snapping test sets its own grid later.
        selection->snapGrid = 0;
    }

    // Finds the first note in part order that starts at `time`; a negative key accepts any pitch.
    // It throws instead of returning -1, so a wrong setup ends the test rather than passing a bad
    // index on. Look an index up again after an edit, since notes may have moved.
    int IndexAt(int part, int time, int key = -1)
    {
        for (int i = 0; i < Part(part).GetSize(); ++i) {
            const CMIDIevent& e = *Part(part).GetAt(i);
            if (e.type == tn_type::Note && e.time == time && (key < 0 || AsNote(e).Key() == key))
                return i;
        }
        throw std::logic_error("no note at " + std::to_string(time));
    }

    // Replaces the selection with notes of part 1. The selection is cleared once, before the loop,
    // and the Select calls then add to it.
    void SelectNotes(std::initializer_list<int> times)
    {
        doc->ClearSelection();
        for (const int time : times)
            doc->Select(1, IndexAt(1, time), false, true);
    }

    // The centre of the head of the note of part 1 at `time`.
    SPagePoint HeadAt(int time)
    {
        // Both the tick of the drawn head and the start of its element must match, so a head drawn
        // at another tick than its note's start is passed over.
        for (const CTirvonDrawObject* o : view->GetDrawObjects())
            if (o->ResolvedKind() == tn_kind::NoteHead && o->part == 1 && o->GetTick() == time
                && o->element != nullptr && o->element->time == time)
                return CentreOf(*o);
        throw std::logic_error("no head at " + std::to_string(time));
    }

    // The point a drag from `from` (pressed at tick `pressed`) reaches to
    // move that tick to `target`, both in the first measure.
    SPagePoint DragTarget(SPagePoint from, int pressed, int target)
    {
        // Time runs down the page, so only y changes. Adding the difference of two tick positions,
        // rather than jumping to the target's y, keeps the pointer as far from the tick line as it
        // was at the press.
        const CVisMeasure& m = Measures().GetMeasure(0);
        return {from.x, from.y + m.TickToY(target) - m.TickToY(pressed)};
    }

    // The move without a button comes first, so the selection has seen the pointer at this point
    // before the button goes down. `flags` carries modifiers such as Ctrl.
    void Press(SPagePoint p, unsigned flags = 0)
    {
        selection->OnMouseMove(flags, p);
        selection->OnLButtonDown(in::MouseLeft | flags, p);
    }
    // Passes no modifier, so a Ctrl gesture has to give its flag to both Press and Release.
    void DragTo(SPagePoint p) { selection->OnMouseMove(in::MouseLeft, p); }
    void Release(SPagePoint p, unsigned flags = 0) { selection->OnLButtonUp(flags, p); }

    // Each note of part 1 as "time+duration", in part order.
    std::vector<std::string> Notes()
    {
        // Reads the part itself, not the drawing. During a drag the list therefore holds the
        // preview, and after a cancel it shows whether the part was put back.
        std::vector<std::string> notes;
        for (const auto& e : Part(1).GetElements())
            if (e->type == tn_type::Note)
                notes.push_back(std::to_string(e->time) + "+" + std::to_string(e->duration));
        return notes;
    }

    // Compares the whole written score, which also catches changes that the list of times and
    // durations leaves out.
    std::vector<std::uint8_t> Bytes() { return doc->GetScore().WriteToBytes(CMIDIfile::WriteDocument); }

    // Two selected notes at 0 and 480 (the later one lasting to 1440) with a
    // third note between them.
    void OpenThreeNotes()
    {
        // The middle note stays unselected on purpose: it lies inside the range, so a stretch has
        // to carry it along.
        Add(1, note(0, 60, 240));
        Add(1, note(240, 62, 240));
        Add(1, note(480, 64, 960));
        OpenArea();
        SelectNotes({0, 480});
    }

    // Not owned: the handler was moved into the selection. Null until OpenArea has run.
    CTirvonSelectArea* area = nullptr;
};

TEST_F(AreaHandler, DraggingTheLaterNoteStretchesTheRangeAsOneUndoStep)
{
    OpenThreeNotes();
    const std::vector<std::uint8_t> before = Bytes();
    const SPagePoint head = HeadAt(480);
    Press(head);
    // The press only prepares the stretch; it begins with the drag, which the next assertion
    // checks.
    ASSERT_TRUE(area->IsStretchPrepared());
    DragTo(DragTarget(head, 480, 960));
    ASSERT_TRUE(area->IsStretching());
    EXPECT_EQ(area->GetNewStart(), 960);
    EXPECT_TRUE(area->IsPreviewShown());
    // Moving 480 to 960 from the anchor at 0 is a scale of 2. The first note grows from 240 to
    // 480, the middle one goes from 240+240 to 480+480, and the dragged one keeps its end at 1440,
    // so 960 ticks shrink to 480.
    EXPECT_EQ(Notes(), (std::vector<std::string>{"0+480", "480+480", "960+480"})) << "the preview";
    EXPECT_FALSE(doc->IsModified()) << "the preview is no edit";
    EXPECT_TRUE(doc->GetUndoText().empty());

    Release(DragTarget(head, 480, 960));
    EXPECT_FALSE(area->IsStretching());
    EXPECT_FALSE(area->IsPreviewShown());
    EXPECT_EQ(Notes(), (std::vector<std::string>{"0+480", "480+480", "960+480"}));
    // A search from the back limited to position 0 can only match at the start, so this tests the
    // beginning of the step's name and leaves the rest open.
    EXPECT_EQ(doc->GetUndoText().rfind("Change", 0), 0u) << doc->GetUndoText();
    // Taken before the undo, so that the redo can be held against the committed state byte for
    // byte.
    const std::vector<std::uint8_t> after = Bytes();
    doc->Undo();
    EXPECT_EQ(Bytes(), before);
    doc->Redo();
    EXPECT_EQ(Bytes(), after);
}

TEST_F(AreaHandler, EscAndACancelledPressPutThePassageBackInEveryView)
{
    OpenThreeNotes();
    // A second view of the same document, built once up front. When it is stale later on, the
    // preview or its removal has made it so.
    CTirvonCoreView second(*doc, settings, metrics);
    second.Rebuild();
    const std::vector<std::uint8_t> before = Bytes();
    const SPagePoint head = HeadAt(480);
    const std::pair<const char*, std::function<void()>> ends[] = {
        {"Esc", [&] { EXPECT_TRUE(selection->OnKeyDown(in::vk::Escape)); }},
        {"cancel", [&] { selection->CancelPress(); }},
    };
    for (const auto& [name, end] : ends) {
        // The last check of a round finds the note at 0 deselected, so the pair has to be selected
        // again for the next one. `head` stays valid because the score is back to its old bytes.
        SelectNotes({0, 480});
        Press(head);
        DragTo(DragTarget(head, 480, 960));
        ASSERT_TRUE(area->IsPreviewShown()) << name;
        EXPECT_TRUE(second.IsStale()) << name << ": the other view builds the preview";
        // Clears the stale state, otherwise the check after the end of the press would still see
        // the mark left by the preview.
        second.EnsureCurrent();
        end();
        EXPECT_FALSE(area->IsPreviewShown()) << name;
        EXPECT_FALSE(selection->IsButtonHeld()) << name;
        EXPECT_TRUE(second.IsStale()) << name << ": the other view builds the restored passage";
        second.EnsureCurrent();
        EXPECT_EQ(Bytes(), before) << name;
        // The button comes up after the stretch has already ended, as it does when a user presses
        // Esc while still holding the mouse.
        Release(DragTarget(head, 480, 960));
        EXPECT_EQ(Bytes(), before) << name << ": the release commits nothing";
        EXPECT_TRUE(doc->GetUndoText().empty()) << name;
        EXPECT_FALSE(doc->IsSelected(1, IndexAt(1, 0))) << name << ": the release acted as a click";
    }
}

// Here the later note at 960 is the anchor and the earlier one moves. The note in front of the
// range is not selected, yet gives up length so that it still ends where the range begins.
TEST_F(AreaHandler, DraggingTheEarlierNoteBackShortensTheNoteBeforeItNeverBelowOneTick)
{
    Add(1, note(240, 60, 240));
    Add(1, note(480, 62, 480));
    Add(1, note(960, 64, 480));
    OpenArea();
    SelectNotes({480, 960});
    const SPagePoint head = HeadAt(480);
    Press(head);
    DragTo(DragTarget(head, 480, 360));
    EXPECT_EQ(area->GetNewStart(), 360);
    // The range grows from 480 to 600 ticks, so the dragged note's 480 ticks become 600 and it
    // still ends at 960. The note before it now ends at 360: 240+120.
    EXPECT_EQ(Notes(), (std::vector<std::string>{"240+120", "360+600", "960+480"})) << "the preview";
    DragTo(DragTarget(head, 480, 100));
    // Tick 100 lies before the start of the neighbour at 240, so the drag stops at 241. That
    // leaves the neighbour 1 tick and the dragged note 960 - 241 = 719.
    EXPECT_EQ(area->GetNewStart(), 240 + 1) << "the note before keeps one tick";
    Release(DragTarget(head, 480, 100));
    EXPECT_EQ(Notes(), (std::vector<std::string>{"240+1", "241+719", "960+480"}));
}

TEST_F(AreaHandler, TheLaterNoteStopsOneTickBeforeItsOwnEndAndSnapsToTheGrid)
{
    OpenThreeNotes();
    const SPagePoint head = HeadAt(480);
    Press(head);
    DragTo(DragTarget(head, 480, 1800));
    EXPECT_EQ(area->GetNewStart(), 1440 - 1) << "grid off: one tick before its end";
    // Changed while the button is still down: the next mouse move already follows the new grid.
    selection->snapGrid = 8; // eighths: 240 ticks
    DragTo(DragTarget(head, 480, 1000));
    // Tick 1000 is 40 away from 960 and 200 away from 1200.
    EXPECT_EQ(area->GetNewStart(), 960) << "the nearest grid line";
    DragTo(DragTarget(head, 480, 1800));
    // The grid line at 1440 is the note's own end and would leave it no length, so the limit falls
    // back to 1200 rather than to the 1439 allowed without a grid.
    EXPECT_EQ(area->GetNewStart(), 1440 - 240) << "the last grid line before the end";
    selection->CancelPress();
}

TEST_F(AreaHandler, AStretchDraggedBackToItsStartIsNoUndoStep)
{
    OpenThreeNotes();
    const std::vector<std::uint8_t> before = Bytes();
    const SPagePoint head = HeadAt(480);
    Press(head);
    DragTo(DragTarget(head, 480, 960));
    // Makes sure a preview was really there, so that its absence after the drag back means
    // something.
    ASSERT_TRUE(area->IsPreviewShown());
    DragTo(head);
    EXPECT_FALSE(area->IsPreviewShown()) << "back at its start the part shows as it is";
    Release(head);
    EXPECT_EQ(Bytes(), before);
    EXPECT_TRUE(doc->GetUndoText().empty());
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(AreaHandler, SidewaysDragsAreHandedOnAndVerticalOnesStretch)
{
    OpenThreeNotes();
    LoggingHandler& taker = Install(tn_handler::Note, "note");
    taker.wantsDrag = true;
    const SPagePoint head = HeadAt(480);
    Press(head);
    // Nine units sideways still count as part of the press, twelve do not; the direction is judged
    // only once the pointer has left that square.
    DragTo({head.x + 9, head.y + 3});
    EXPECT_EQ(selection->GetActiveSlot(), tn_handler::Area) << "within the press square";
    DragTo({head.x + 12, head.y + 3});
    EXPECT_EQ(selection->GetActiveSlot(), tn_handler::Note) << "sideways: handed on";
    Release({head.x + 12, head.y + 3});
    // The hand-over lasts for one press: the release makes the area handler active again.
    EXPECT_EQ(selection->GetActiveSlot(), tn_handler::Area);
    EXPECT_EQ(Notes(), (std::vector<std::string>{"0+240", "240+240", "480+960"}));

    SelectNotes({0, 480});
    Press(head);
    DragTo({head.x + 3, head.y + 12});
    EXPECT_TRUE(area->IsStretching()) << "mostly vertical: a stretch";
    EXPECT_EQ(selection->GetActiveSlot(), tn_handler::Area);
    selection->CancelPress();
}

TEST_F(AreaHandler, ANoteLikeSymbolInTheRangeMovesByWhereItIsDrawnAndKeepsALength)
{
    Add(1, note(0, 60, 480));
    // A symbol whose position refers to a note pitch (62). Its one tick of length is the smallest
    // there is, so scaling must not round it away.
    auto symbol = testdata::element(tn_type::Symbol, 480, {}, "t-note");
    symbol->duration = 1;
    symbol->pos[0].Set(CObjPos::KindNote, 62, 0, 0, 0, false);
    Add(1, std::move(symbol));
    Add(1, note(960, 64, 480));
    OpenArea();
    SelectNotes({0, 960});
    const SPagePoint head = HeadAt(960);
    Press(head);
    DragTo(DragTarget(head, 960, 1200));
    ASSERT_EQ(area->GetNewStart(), 1200);
    Release(DragTarget(head, 960, 1200));
    const CMIDIevent* moved = nullptr;
    // Searched anew, since `symbol` gave its element away when it was added.
    for (const auto& e : Part(1).GetElements())
        if (e->type == tn_type::Symbol)
            moved = e.get();
    ASSERT_NE(moved, nullptr);
    // Drawn near its tick, the symbol moves by the scale of 5/4.
    EXPECT_NEAR(moved->time, 480 * 5 / 4, 30);
    EXPECT_GE(moved->duration, 1) << "a length of its own stays at least one tick";
    // The symbol keeps its tie to pitch 62; only its time moves.
    EXPECT_EQ(moved->pos[0].GetRefKind(), CObjPos::KindNote);
    EXPECT_EQ(moved->pos[0].GetRefOffset(), 62);
    EXPECT_EQ(moved->GetAttrInt("note.center.fixed"), 1);
    EXPECT_EQ(moved->attributes.count("note.center.y"), 0u);
}

TEST_F(AreaHandler, AStretchIsPreparedOnlyForExactlyTwoSelectedNotesOfOnePart)
{
    struct Row {
        const char* name;
        std::function<void()> arrange;
        bool prepared;
    };
    const Row rows[] = {
        {"two notes", [this] { SelectNotes({0, 480}); }, true},
        {"three notes", [this] { SelectNotes({0, 240, 480}); }, false},
        {"one note", [this] { SelectNotes({480}); }, false},
        {"a note of another part", [this] {
             SelectNotes({480});
             doc->Select(2, IndexAt(2, 0), false, true);
         }, false},
        {"Alt held", [this] {
             SelectNotes({0, 480});
             host.alt = true;
         }, false},
        {"a time range", [this] { doc->SelectRange(0, 960, false); }, false},
    };
    Add(1, note(0, 60, 240));
    Add(1, note(240, 62, 240));
    Add(1, note(480, 64, 960));
    AddPart(0);
    Add(2, note(0, 67, 480));
    OpenArea();
    for (const Row& row : rows) {
        // Alt is released before every row, or it would still be held in the row after the one
        // that sets it.
        host.alt = false;
        row.arrange();
        Press(HeadAt(480));
        EXPECT_EQ(area->IsStretchPrepared(), row.prepared) << row.name;
        selection->CancelPress();
    }
}

TEST_F(AreaHandler, AStretchOverATemplateNoteCommitsNothing)
{
    Add(1, note(0, 60, 240));
    Add(1, note(240, 62, 240));
    Add(1, note(480, 64, 960));
    OpenArea();
    // Level 1 marks the middle note as belonging to the template. The two selected notes are the
    // score's own, so the refusal comes from a note that is merely inside the range.
    Part(1).GetAt(IndexAt(1, 240))->level = 1;
    SelectNotes({0, 480});
    const std::vector<std::string> notes = Notes();
    const SPagePoint head = HeadAt(480);
    Press(head);
    DragTo(DragTarget(head, 480, 960));
    // The drag would take the middle note from 240 to 480. As that note may not change, the whole
    // stretch is refused, and the selected notes stay put too.
    EXPECT_EQ(Notes(), notes) << "the preview shows the part unchanged";
    Release(DragTarget(head, 480, 960));
    EXPECT_EQ(Notes(), notes) << "no note is deleted and none stands twice";
    EXPECT_TRUE(doc->GetUndoText().empty()) << "no undo step";
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(AreaHandler, AGraceNoteInTheRangeShiftsTheTimeMapByTheHeadsAroundIt)
{
    Add(1, note(0, 60, 240));
    auto grace = note(240, 62, 120);
    // Class 1 makes this the grace note, whose head sits differently from its neighbours' and so
    // bends the map between tick and drawn place.
    AsNote(*grace).SetClass(1);
    Add(1, std::move(grace));
    Add(1, note(480, 64, 960));
    OpenArea();
    SelectNotes({0, 480});
    Press(HeadAt(480));
    ASSERT_TRUE(area->IsStretchPrepared());
    const CVisMeasure& m = Measures().GetMeasure(0);
    const double height = m.measureRect.bottom - m.measureRect.top;
    // The size of a head expressed in ticks: page units times the ticks per page unit of this
    // measure.
    const double head = doc->GetLayout().GetPartBandSize(1) * m.length / height;
    // White keys: a normal head leads by 0.75 and trails by -1.5 head heights.
    const std::vector<std::pair<double, double>> expected {{0, 0}, {240, -1.5 * head}, {480, -0.75 * head}};
    ASSERT_EQ(area->GetTimeMap().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_DOUBLE_EQ(area->GetTimeMap()[i].first, expected[i].first) << i;
        EXPECT_NEAR(area->GetTimeMap()[i].second, expected[i].second, 1e-9) << i;
    }
    // Tick 120 is halfway between the entries 0 and -1.5 heads, so the map interpolates to -0.75.
    // Past the last entry, at 2000, it holds the last offset.
    EXPECT_DOUBLE_EQ(area->TimeMapAt(120), -0.75 * head);
    EXPECT_DOUBLE_EQ(area->TimeMapAt(2000), -0.75 * head);
    double scale = 0;
    // A new start on the anchor would squeeze the range to nothing, so no scale is given and the
    // caller has to check the result.
    EXPECT_FALSE(area->ComputeStretchScale(0, 480, 0, scale)) << "no stretch onto the anchor";
    ASSERT_TRUE(area->ComputeStretchScale(0, 480, 960, scale));
    selection->CancelPress();
}

TEST_F(AreaHandler, AClickSelectsTheElementUnderThePointerAndCtrlAddsToTheSelection)
{
    OpenThreeNotes();
    Press(HeadAt(240));
    Release(HeadAt(240));
    EXPECT_TRUE(doc->IsSelected(1, IndexAt(1, 240)));
    EXPECT_FALSE(doc->IsSelected(1, IndexAt(1, 480))) << "the click cleared the selection first";
    Press(HeadAt(480), in::MouseControl);
    Release(HeadAt(480), in::MouseControl);
    EXPECT_TRUE(doc->IsSelected(1, IndexAt(1, 240)));
    EXPECT_TRUE(doc->IsSelected(1, IndexAt(1, 480)));
    // The second Ctrl click on the same note takes it out again.
    Press(HeadAt(480), in::MouseControl);
    Release(HeadAt(480), in::MouseControl);
    EXPECT_FALSE(doc->IsSelected(1, IndexAt(1, 480))) << "Ctrl toggles";
    EXPECT_TRUE(doc->GetUndoText().empty()) << "selecting is no edit";
}

TEST_F(AreaHandler, ARubberBandSelectsTheObjectsItTouches)
{
    Add(1, note(0, 60, 240));
    Add(1, note(480, 64, 240));
    Add(1, note(960, 67, 240));
    Add(1, note(1440, 72, 240));
    OpenArea();
    const SPagePoint second = HeadAt(480);
    const SPagePoint third = HeadAt(960);
    // The corners lie 60 units above the second head and 60 below the third, and reach 150 past
    // both sideways. The band thus starts on empty space and leaves out the notes at 0 and 1440.
    const SPagePoint left {std::min(second.x, third.x) - 150, second.y - 60};
    const SPagePoint right {std::max(second.x, third.x) + 150, third.y + 60};
    // Selected beforehand so that the band has something to replace.
    doc->Select(1, IndexAt(1, 0), false, true);
    Press(left);
    ASSERT_TRUE(area->IsBanding());
    DragTo(right);
    EXPECT_EQ(selection->GetTrackerRect(), (SPageRect{left.x, left.y, right.x, right.y})) << "the band shows";
    Release(right);
    EXPECT_FALSE(area->IsBanding());
    EXPECT_FALSE(doc->IsSelected(1, IndexAt(1, 0))) << "without Ctrl the band replaces the selection";
    EXPECT_TRUE(doc->IsSelected(1, IndexAt(1, 480)));
    EXPECT_TRUE(doc->IsSelected(1, IndexAt(1, 960)));
    EXPECT_FALSE(doc->IsSelected(1, IndexAt(1, 1440)));

    const SPagePoint fourth = HeadAt(1440);
    Press({left.x, fourth.y - 30}, in::MouseControl);
    DragTo({fourth.x + 150, fourth.y + 30});
    Release({fourth.x + 150, fourth.y + 30}, in::MouseControl);
    EXPECT_TRUE(doc->IsSelected(1, IndexAt(1, 480))) << "Ctrl adds";
    EXPECT_TRUE(doc->IsSelected(1, IndexAt(1, 1440)));

    // Press and release at one point make a band without size, which counts as a click.
    Press(left);
    Release(left);
    EXPECT_EQ(doc->GetSelection(), tn_select::None) << "a click on empty space clears the selection";
}

// Works on a hand-made measure without a score, as the function is static and needs only the
// rectangle, start and length.
TEST(TickFromY, LongMeasuresKeepTheirTicks)
{
    CVisMeasure m;
    m.startTick = 1000;
    m.length = 2000000000;
    m.measureRect = {0, 100, 1000, 200};
    // Halfway down, 50 of 100 units, gives half of the length. The product 50 * 2000000000 does
    // not fit in 32 bits, so the sum has to be done in a wider type.
    EXPECT_EQ(CTirvonSelectionHandler::TickFromY(m, {0, 150}), 1000 + 1000000000);
    // Ten heights down would be tick 20000001000, so the result is held at the largest 32-bit
    // value instead of wrapping round.
    EXPECT_EQ(CTirvonSelectionHandler::TickFromY(m, {0, 100 + 1000}), std::numeric_limits<std::int32_t>::max());
    m.measureRect.bottom = 100;
    EXPECT_EQ(CTirvonSelectionHandler::TickFromY(m, {0, 150}), -1) << "no height";
}

} // namespace
} // namespace interaction_test
