// The system-position handler (bracket lines dragged whole or by their end,
// system-anchored objects moved) and the hand split, on a real layout with
// the host double.
#include "selection_fixture.h"

#include "document/part_display_name.h"
#include "interaction/system_handlers.h"
#include "model/element_views.h"
#include "model/objpos.h"
#include "platform/input_keys.h"
#include "render/core_view.h"
#include "render/layout_generator.h"
#include "render/vis_meas_creator.h"
#include "render/vis_measure.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace interaction_test {
namespace {

using build_test::note;
using testdata::element;
namespace keys = platform::input;

// Drives mouse gestures through the selection object and compares the edited document with
// positions worked out from the layout. A test fills part 1 first and then opens the score with
// the handlers, so that the layout contains the elements. It sends hover, press, moves and release
// from a drawn object or a key column, then looks the elements up again in their part. Horizontal
// offsets are counted from a system edge, while the height on the page stands for time. The undo
// manager shows whether a gesture left a step.
class SystemHandlers : public SelectionFixture {
protected:
    void OpenWithHandlers(int length = 3 * kBar)
    {
        Open(length);
        selection->InstallHandler(tn_handler::ObjPosSystem, std::make_unique<CTirvonSelectObjPosSys>());
        selection->InstallHandler(tn_handler::Split, std::make_unique<CTirvonSelectSplit>());
        Install(tn_handler::Area, "area").takesOverDrags = true;
        selection->SetActiveHandler(tn_handler::Area);
    }

    // A bracket line at the tick with both ends relative to the system's
    // right edge, in percent of the grid.
    CMIDIevent& AddBracket(int tick, std::int32_t start, std::int32_t end)
    {
        auto line = element(tn_type::Line, tick, {5});
        // Set takes the reference kind, its offset, the sub-option, x, y and whether x is a
        // percentage. A start of -1500 puts that end 15 grid units left of the right edge.
        line->pos[0].Set(CObjPos::KindSystem, 0, 1, start, 0, true);
        line->pos[1].Set(CObjPos::KindSystem, 0, 1, end, 0, true);
        CMIDIevent& added = *line;
        Add(1, std::move(line));
        return added;
    }

    // With handle true, select-only objects of other kinds are skipped and the StemHandle one is
    // taken. The result belongs to the view's current list, so fetch it again after a rebuild.
    const CTirvonDrawObject& ObjectOf(const CMIDIevent* e, bool handle = false) const
    {
        for (const CTirvonDrawObject* o : view->GetDrawObjects())
            if (o->element == e && o->selectOnly == handle && (!handle || o->kind == tn_kind::StemHandle))
                return *o;
        throw std::logic_error("the element was not built");
    }

    // Returns the first match in the part's order, or null. Tests call it again after a gesture
    // and do not rely on the edit keeping the same object.
    CMIDIevent* Find(int part, std::uint16_t type)
    {
        for (const auto& e : Part(part).GetElements())
            if (e->type == type)
                return e.get();
        return nullptr;
    }

    // The hover comes first so that the object under the pointer is known when the button goes
    // down. With the halfway move the handler gets two moves, so a distance counted twice would
    // show in the result.
    void Drag(SPagePoint from, SPagePoint to)
    {
        selection->OnMouseMove(0, from);
        selection->OnLButtonDown(keys::MouseLeft, from);
        selection->OnMouseMove(keys::MouseLeft, {(from.x + to.x) / 2, (from.y + to.y) / 2});
        selection->OnMouseMove(keys::MouseLeft, to);
        selection->OnLButtonUp(0, to);
    }

    const CVisMeasure& Measure(int i) const { return ScoreLayoutOf(*doc).GetMeasures().GetMeasure(i); }
    int Grid() { return doc->GetLayout().GetPartBandSize(1); }
    CTirvonSelectSplit& Split()
    {
        return dynamic_cast<CTirvonSelectSplit&>(selection->GetHandler(tn_handler::Split));
    }
    // The keys of the notes of a part, in order.
    std::vector<int> Keys(int part)
    {
        std::vector<int> keysOfPart;
        for (const auto& e : Part(part).GetElements())
            if (e->type == tn_type::Note)
                keysOfPart.push_back(AsNote(*e).Key());
        return keysOfPart;
    }
    // The page point of a key column of staff 0 at a tick.
    SPagePoint KeyPoint(int key, int tick)
    {
        const CVisMeasCreator& measures = ScoreLayoutOf(*doc).GetMeasures();
        const CVisMeasure& m = measures.GetMeasure(measures.TickToMeasureIndex(tick, false));
        const SPageRect r = ScoreLayoutOf(*doc).GetBands().GetNoteRect(key, 0);
        // The key's rectangle is relative to the measure, so the measure's left edge is added:
        // with left edge 1000 and a column from 200 to 240, x is 1220. The extra unit puts y just
        // past the tick's own line.
        return {m.measureRect.left + (r.left + r.right) / 2, m.TickToY(tick) + 1};
    }
};

TEST_F(SystemHandlers, ABracketLineDraggedWholeMovesBothEndsAndItsTick)
{
    Add(1, note(0, 60, 480));
    const CMIDIevent& line = AddBracket(0, -1500, -200);
    OpenWithHandlers();
    const SPagePoint from = CentreOf(ObjectOf(&line));
    const std::int32_t beat = Measure(0).TickToY(480) - Measure(0).TickToY(0);
    Drag(from, from + SPagePoint {2 * Grid(), beat});
    const CMIDIevent& moved = *Find(1, tn_type::Line);
    EXPECT_EQ(moved.time, 480);
    // Two grid units are 200 percent, so the start goes from -1500 to -1300 and the end from -200
    // to 0; the length is kept.
    EXPECT_EQ(CObjPos::Offset24(moved.pos[0].x), -1500 + 200) << "two grid units further right";
    EXPECT_EQ(CObjPos::Offset24(moved.pos[1].x), -200 + 200);
    // Bit 0x1000000 lies just above the 24 offset bits and marks a percentage; Offset24 leaves it
    // out.
    EXPECT_NE(moved.pos[1].x & 0x1000000, 0) << "written as percentages";
    EXPECT_EQ(moved.pos[1].GetRefKind(), CObjPos::KindSystem);
    EXPECT_EQ(doc->GetUndoText().rfind("Change", 0), 0u);

    // Dragged and brought back: nothing changes and no step is recorded.
    view->Rebuild();
    // The step's address is compared and not its text, because a second drag could record a new
    // step with the same text.
    const CDocAction* step = doc->GetUndoManager().GetUndoStep();
    const SPagePoint again = CentreOf(ObjectOf(&moved));
    selection->OnMouseMove(0, again);
    selection->OnLButtonDown(keys::MouseLeft, again);
    selection->OnMouseMove(keys::MouseLeft, again + SPagePoint {0, 900});
    selection->OnMouseMove(keys::MouseLeft, again);
    selection->OnLButtonUp(0, again);
    EXPECT_EQ(doc->GetUndoManager().GetUndoStep(), step);
}

TEST_F(SystemHandlers, TheEndHandleOfASelectedLineSetsItsLengthButNotLeftOfItsText)
{
    Add(1, note(0, 60, 480));
    AddBracket(0, -1500, -200);
    OpenWithHandlers();
    CMIDIevent* line = Find(1, tn_type::Line);
    // The length handle belongs to a selected line, so the selection and a rebuild must come
    // before it is looked up.
    doc->Select(1, Part(1).IndexOf(*line), false, true);
    view->RebuildDrawObjects();
    const CTirvonDrawObject& handle = ObjectOf(line, true);
    const SPagePoint from = CentreOf(handle);
    const std::int64_t right = Measure(0).columnRect.right;
    const std::int64_t grid = Grid();
    // Further right: the end follows the pointer.
    const SPagePoint to = from + SPagePoint {3 * Grid(), 0};
    selection->OnMouseMove(0, from);
    selection->OnLButtonDown(keys::MouseLeft, from);
    EXPECT_EQ(selection->GetActiveSlot(), tn_handler::ObjPosSystem) << "the length handle's press switch";
    selection->OnMouseMove(keys::MouseLeft, to);
    selection->OnLButtonUp(0, to);
    line = Find(1, tn_type::Line);
    // The end lands 50 page units left of the pointer: 5000 is 50 times the 100 that turns units
    // into percent. With a grid of 100 and the pointer 400 left of the edge, (-40000 - 5000) / 100
    // gives -450.
    EXPECT_EQ(CObjPos::Offset24(line->pos[1].x), static_cast<std::int32_t>(((to.x - right) * 100 - 5000) / grid));
    EXPECT_EQ(CObjPos::Offset24(line->pos[0].x), -1500) << "the start stays";

    // Far left, past the line's start: the end stops a grid unit beyond the text's left edge.
    SPagePoint size {100, 100};
    STextPlacement text;
    ASSERT_GE(view->PlaceTextObject(1, *line, 0, 0, 0, false, size, text), 0);
    const std::int64_t textLeft = (text.rect.left + text.rect.right) / 2 - std::abs(size.x) / 2;
    view->RebuildDrawObjects();
    const SPagePoint again = CentreOf(ObjectOf(line, true));
    selection->OnMouseMove(0, again);
    selection->OnLButtonDown(keys::MouseLeft, again);
    // Forty grid units reach well past the start, which is 15 units left of the edge, so the limit
    // decides the result and not the pointer.
    selection->OnMouseMove(keys::MouseLeft, again - SPagePoint {40 * Grid(), 0});
    selection->OnLButtonUp(0, again - SPagePoint {40 * Grid(), 0});
    line = Find(1, tn_type::Line);
    // The added 100 is one grid unit in percent: with a grid of 100 and the text starting 1600
    // left of the edge, the end stops at -1500.
    EXPECT_EQ(CObjPos::Offset24(line->pos[1].x), static_cast<std::int32_t>((textLeft - right) * 100 / grid + 100));
}

TEST_F(SystemHandlers, ASystemAnchoredSymbolMovesToTheCursorTickAndItsX)
{
    Add(1, note(0, 60, 480));
    auto symbol = element(tn_type::Symbol, 0);
    symbol->text = "major";
    symbol->pos[0].Set(CObjPos::KindSystem, 0, 1, -300, 0, false);
    const CMIDIevent* added = symbol.get();
    Add(1, std::move(symbol));
    OpenWithHandlers();
    const CTirvonDrawObject& object = ObjectOf(added);
    const std::int32_t w = std::abs(object.rect.right - object.rect.left);
    const SPagePoint from = CentreOf(object);
    const CVisMeasure& m = Measure(0);
    const SPagePoint to {(m.measureRect.left + m.measureRect.right) / 2, m.TickToY(960)};
    Drag(from, to);
    auto& system = dynamic_cast<CTirvonSelectObjPosSys&>(selection->GetHandler(tn_handler::ObjPosSystem));
    const CMIDIevent& moved = *Find(1, tn_type::Symbol);
    EXPECT_EQ(moved.time, 960);
    EXPECT_EQ(system.GetXOffset(), to.x - m.measureRect.left);
    const std::int32_t fromRight = system.GetXOffset() + m.measureRect.left - m.measureRect.right;
    // The stored x lies half the symbol's width left of the pointer. In a measure 3000 wide, with
    // the pointer at 1500 and a symbol 200 wide, 1500 - 3000 - 100 gives -1600.
    EXPECT_EQ(CObjPos::Offset24(moved.pos[0].x), fromRight - w / 2);
    EXPECT_EQ(doc->GetUndoText().rfind("Move", 0), 0u);
}

TEST_F(SystemHandlers, ASplitDragMovesNotesAndTheirSymbolsIntoTheHandParts)
{
    const int keysIn[] = {60, 62, 64, 65, 67, 69};
    for (int i = 0; i < 6; ++i)
        Add(1, note(i * 480, keysIn[i], 480));
    auto fingering = element(tn_type::Symbol, 480);
    fingering->text = "major";
    // The symbol stands at tick 480, where note 62 starts, but refers to key 67. It must end in
    // the right part although 62 goes left.
    fingering->pos[0].Set(CObjPos::KindNote, 67, 0, 0, 0, false);
    Add(1, std::move(fingering));
    Part(1).active = 1;
    OpenWithHandlers();
    const std::string name = GetPartDisplayName(*doc, 1);
    selection->SetActiveHandler(tn_handler::Split);
    // Between E (64) and F (65): the key column of F is the split key.
    const SPagePoint from = KeyPoint(65, 0);
    const SPagePoint to = KeyPoint(65, 2 * kBar - 10);
    selection->OnMouseMove(0, from);
    selection->OnLButtonDown(keys::MouseLeft, from);
    selection->OnMouseMove(keys::MouseLeft, to);
    std::string status;
    selection->GetActiveHandler().GetStatusText(status);
    selection->OnLButtonUp(0, to);
    ASSERT_EQ(doc->GetScore().GetPartCount(), 3) << "the staff's part is its right hand; a left one is made";
    const int left = Split().GetLeftPart();
    const int right = Split().GetRightPart();
    ASSERT_EQ(right, 1);
    EXPECT_EQ(Part(left).name, name + " (Left)");
    EXPECT_EQ(Part(left).leftHand, 1);
    EXPECT_EQ(status, "Splitting into part \"" + name + " (Left)\" and \"" + name + "\"");
    // Keys below 65 go left and 65 itself goes right, so the split key is the lowest one of the
    // right hand.
    EXPECT_THAT(Keys(left), ::testing::ElementsAre(60, 62, 64));
    EXPECT_THAT(Keys(right), ::testing::ElementsAre(65, 67, 69));
    ASSERT_NE(Find(right, tn_type::Symbol), nullptr) << "the symbol hung on 67 went along";
    EXPECT_EQ(doc->GetUndoText(), "Split left/right hand");
    doc->Undo();
    EXPECT_EQ(doc->GetScore().GetPartCount(), 2) << "one step undoes the whole gesture";
    EXPECT_EQ(Find(1, tn_type::Symbol)->pos[0].GetRefOffset(), 67);
    EXPECT_THAT(Keys(1), ::testing::ElementsAre(60, 62, 64, 65, 67, 69));
}

TEST_F(SystemHandlers, ASplitClickOnAStaffWithOnlyARightPartNamesTheLeftOneAfterIt)
{
    Part(1).name = "EN=Piano";
    Part(1).channel = 3;
    Part(1).program = 5;
    Part(1).pitchOffset = 2;
    Part(1).active = 1;
    Add(1, note(0, 60, 480));
    OpenWithHandlers();
    selection->SetActiveHandler(tn_handler::Split);
    const SPagePoint at = KeyPoint(65, 0);
    selection->OnMouseMove(0, at);
    selection->OnLButtonDown(keys::MouseLeft, at);
    selection->OnLButtonUp(0, at);
    ASSERT_EQ(doc->GetScore().GetPartCount(), 3);
    // The new part comes directly after part 1 and takes over its channel, program and pitch
    // offset; their different values would show a mix-up.
    const CMIDItrack& left = Part(2);
    EXPECT_EQ(left.name, GetPartDisplayName(*doc, 1) + " (Left)");
    EXPECT_EQ(left.leftHand, 1);
    EXPECT_EQ(left.channel, 3);
    EXPECT_EQ(left.program, 5);
    EXPECT_EQ(left.pitchOffset, 2);
    EXPECT_EQ(Split().GetRightPart(), 1);
}

TEST_F(SystemHandlers, WithATimeRangeSelectedOneClickSplitsTheRangeAndEndsTheGesture)
{
    // The keys alternate round split key 65. The range ends at tick 1920, where the fifth note
    // starts; that note stays, so the end is exclusive and the range holds 55, 70, 55, 70.
    for (int i = 0; i < 8; ++i)
        Add(1, note(i * 480, i % 2 == 0 ? 55 : 70, 480));
    OpenWithHandlers();
    doc->SelectRange(0, 4 * 480, false);
    selection->SetActiveHandler(tn_handler::Split);
    const SPagePoint at = KeyPoint(65, 0);
    selection->OnMouseMove(0, at);
    selection->OnLButtonDown(keys::MouseLeft, at);
    selection->OnMouseMove(keys::MouseLeft, KeyPoint(50, 7 * 480));
    selection->OnLButtonUp(0, KeyPoint(50, 7 * 480));
    ASSERT_EQ(Split().GetLeftPart(), -1) << "the click ended the gesture";
    EXPECT_THAT(Keys(2), ::testing::ElementsAre(55, 55)) << "the low notes of the range";
    EXPECT_THAT(Keys(1), ::testing::ElementsAre(70, 70, 55, 70, 55, 70)) << "the drag after the click moved nothing";
}

TEST_F(SystemHandlers, ElementsTheDocumentKeepsStayAndTheSplitGoesOn)
{
    Add(1, note(0, 60, 480));
    Add(1, note(480, 62, 480));
    Part(1).GetAt(0)->level = 1; // from the template: cannot be deleted
    OpenWithHandlers();
    selection->SetActiveHandler(tn_handler::Split);
    const SPagePoint at = KeyPoint(65, 0);
    selection->OnMouseMove(0, at);
    selection->OnLButtonDown(keys::MouseLeft, at);
    const int left = Split().GetLeftPart();
    ASSERT_EQ(left, 2);
    // The arguments are the staff, the split key and the tick range. Both notes lie below 65, and
    // moving just one of them is enough for true.
    EXPECT_TRUE(Split().SplitRange(0, 65, 0, kBar));
    EXPECT_THAT(Keys(1), ::testing::ElementsAre(60)) << "the kept note stays";
    EXPECT_THAT(Keys(left), ::testing::ElementsAre(62));
    // Note 60 is still in the range and below the key, but a note that cannot be moved does not
    // count as a change.
    EXPECT_FALSE(Split().SplitRange(0, 65, 0, kBar)) << "nothing left to move";
    selection->OnLButtonUp(0, at);
}

TEST_F(SystemHandlers, ASplitPressOutsideEveryMeasureMakesNothing)
{
    Add(1, note(0, 60, 480));
    OpenWithHandlers();
    selection->SetActiveHandler(tn_handler::Split);
    selection->OnMouseMove(0, {-5000, -5000});
    selection->OnLButtonDown(keys::MouseLeft, {-5000, -5000});
    selection->OnLButtonUp(0, {-5000, -5000});
    EXPECT_EQ(doc->GetScore().GetPartCount(), 2);
    // Null means an empty undo history: the press has not even opened a step without content.
    EXPECT_EQ(doc->GetUndoManager().GetUndoStep(), nullptr);
}

} // namespace
} // namespace interaction_test
