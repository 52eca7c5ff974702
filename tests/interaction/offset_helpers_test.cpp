// Nudging, mirroring and time handles of positioned objects, and the tail
// of a selected bracket line that a press switches off.
#include "selection_fixture.h"

#include "interaction/string_ids.h"
#include "model/element_views.h"
#include "model/objpos.h"
#include "platform/input_keys.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace interaction_test {
namespace {

using build_test::note;
using testdata::element;
namespace keys = platform::input;

// The flag above the 24 offset bits; here it is a mask that checks whether a nudge leaves the unit
// of a word alone.
constexpr std::int32_t kPercent = 0x1000000;

// The helpers under test belong to the handler base class, so the idle handler serves to call them
// and no position handler has to be installed.
class OffsetHelpers : public SelectionFixture {
protected:
    // A symbol in part `part` with its first position set as given, built,
    // and the object that shows it.
    CTirvonDrawObject& OpenSymbol(int part, const CObjPos& pos)
    {
        Add(1, note(0, 60, 480));
        auto symbol = element(tn_type::Symbol, 0);
        symbol->text = "major";
        symbol->pos[0] = pos;
        Add(part, std::move(symbol));
        Open(kBar);
        // Returns the first object that shows the symbol. It belongs to the view, so a test that
        // has written to the document searches for it again.
        for (CTirvonDrawObject* o : view->GetDrawObjects())
            if (o->element != nullptr && o->element->type == tn_type::Symbol)
                return *o;
        throw std::logic_error("the symbol was not built");
    }
    CTirvonSelectionHandler& Idle() { return selection->GetHandler(tn_handler::Idle); }
    const CMIDIevent& Symbol(int part)
    {
        for (const auto& e : Part(part).GetElements())
            if (e->type == tn_type::Symbol)
                return *e;
        throw std::logic_error("no symbol");
    }
};

TEST_F(OffsetHelpers, SpaceStepsTheOffsetThroughItsRangeAndWraps)
{
    CObjPos pos;
    pos.Set(CObjPos::KindPage, 0, 0, 200, 800, true);
    OpenSymbol(1, pos);
    struct Case {
        const char* name;
        int code;
        std::int32_t x;
        std::int32_t y;
    };
    // Each case nudges the symbol as the previous one left it.
    const Case cases[] = {
        {"fine x past 200 wraps to -200", keys::vk::Space, -200, 800},
        {"fine x steps by 100", keys::vk::Space, -100, 800},
        {"Shift moves y, past 200 wraps", keys::vk::Space | keys::KeyShift, -100, -200},
        {"Ctrl steps by 400", keys::vk::Space | keys::KeyCtrl, 300, -200},
        {"Ctrl past 800 wraps to -800", keys::vk::Space | keys::KeyCtrl | keys::KeyShift, 300, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The nudge of the round before may have replaced both the element and its object, so the
        // object is looked up again in each round.
        CTirvonDrawObject* object = nullptr;
        for (CTirvonDrawObject* o : view->GetDrawObjects())
            if (o->element != nullptr && o->element->type == tn_type::Symbol)
                object = o;
        ASSERT_NE(object, nullptr);
        ASSERT_TRUE(Idle().NudgeObjectOffset(*object, c.code));
        const CObjPos& now = Symbol(1).pos[0];
        EXPECT_EQ(CObjPos::Offset24(now.x), c.x);
        EXPECT_EQ(CObjPos::Offset24(now.y), c.y);
        EXPECT_EQ(now.x & kPercent, kPercent) << "offsets in percent of the grid";
        EXPECT_EQ(now.y & kPercent, kPercent);
        EXPECT_EQ(doc->GetUndoText().rfind("Change", 0), 0u);
    }
    CTirvonDrawObject& any = *view->GetDrawObjects().begin()[0];
    // A key that is not Space is turned down, whichever object it is meant for.
    EXPECT_FALSE(Idle().NudgeObjectOffset(any, 'A'));
}

TEST_F(OffsetHelpers, XChangesAreMirroredWhereThePositionCountsFromTheOtherSide)
{
    struct Case {
        const char* name;
        int kind;
        int sub;
        bool leftHand;
        std::int32_t x; // new x offset for a change of +50
    };
    // The offset starts at 100 and the change is +50. Where the position counts in page direction
    // the result is 150, and where it counts from the other side the change is subtracted, leaving
    // 50. For stem-related positions the hand decides which of the two applies.
    const Case cases[] = {
        {"page", CObjPos::KindPage, 0, true, 150},
        {"note", CObjPos::KindNote, 1, true, 150},
        {"staff left", CObjPos::KindStaff, 0, false, 50},
        {"staff stem side, right hand", CObjPos::KindStaff, 2, false, 150},
        {"staff stem side, left hand", CObjPos::KindStaff, 2, true, 50},
        {"system right", CObjPos::KindSystem, 1, true, 150},
        {"stem, left hand", CObjPos::KindStem, 0, true, 50},
        {"stem, right hand", CObjPos::KindStem, 0, false, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets its own document with one staff of the wanted hand. The selection goes
        // before the document it refers to.
        selection.reset();
        doc = std::make_unique<CTirvonDoc>(doc->GetServices());
        doc->GetScore().division = 480;
        doc->GetScore().parts.push_back(std::make_unique<CMIDItrack>());
        AddPart(0, c.leftHand);
        CObjPos pos;
        pos.Set(c.kind, 0, c.sub, 100, -40, false);
        CTirvonDrawObject& object = OpenSymbol(1, pos);
        const SPagePoint moved = Idle().GetSymbolOffset(object, {50, 20});
        EXPECT_EQ(moved.x, c.x);
        // The y change is not mirrored in any row: -40 + 20 = -20.
        EXPECT_EQ(moved.y, -20);
        EXPECT_EQ(CTirvonSelectionHandler::IsAnchoredTo(object, c.kind), true);
        EXPECT_EQ(CTirvonSelectionHandler::IsAnchoredTo(object, CObjPos::KindAuto), false);
    }
}

TEST_F(OffsetHelpers, AnOffsetDragMovesTheFrameAndWritesTheOffsetsOnRelease)
{
    CObjPos pos;
    pos.Set(CObjPos::KindPage, 0, 0, 100, 200, false);
    CTirvonDrawObject& object = OpenSymbol(1, pos);
    const SPageRect rect = object.rect;
    const SPagePoint press = CentreOf(object);
    const SPagePoint to {press.x + 50, press.y + 30};

    EXPECT_TRUE(Idle().BeginOffsetDrag(object, press));
    // Tracking moves just the frame; the document is written at EndOffsetDrag. That is why the
    // cancelled drag below can leave the position as it was.
    Idle().TrackOffsetDrag(to);
    const SPageRect moved {rect.left + 50, rect.top + 30, rect.right + 50, rect.bottom + 30};
    EXPECT_EQ(selection->GetTrackerRect(), moved);
    Idle().CancelOffsetDrag();
    EXPECT_FALSE(Idle().EndOffsetDrag(to)) << "a cancelled drag writes nothing";
    EXPECT_EQ(Symbol(1).pos[0], pos);

    ASSERT_TRUE(Idle().BeginOffsetDrag(object, press));
    // Ending at the press point writes nothing and also finishes the drag, so the next check has
    // to begin a new one.
    EXPECT_FALSE(Idle().EndOffsetDrag(press)) << "no move";
    ASSERT_TRUE(Idle().BeginOffsetDrag(object, press));
    const int layouts = host.layouts;
    EXPECT_TRUE(Idle().EndOffsetDrag(to));
    // The way from press to release is added to the old offsets: 100 + 50 = 150 and 200 + 30 =
    // 230. The reference word stays as it was.
    EXPECT_EQ(CObjPos::Offset24(Symbol(1).pos[0].x), 150);
    EXPECT_EQ(CObjPos::Offset24(Symbol(1).pos[0].y), 230);
    EXPECT_EQ(Symbol(1).pos[0].ref, pos.ref);
    EXPECT_EQ(doc->GetUndoText().rfind("Move", 0), 0u);
    // One write leads to exactly one new layout.
    EXPECT_EQ(host.layouts, layouts + 1);

    // An object without an element has no position to drag, so the start is refused and no drag
    // state is left behind.
    CTirvonDrawObject bare;
    EXPECT_FALSE(Idle().BeginOffsetDrag(bare, press));
    EXPECT_FALSE(Idle().IsOffsetDragging());
}

TEST_F(OffsetHelpers, TimeHandlesMoveTheEndTheMiddleOrTheStartToTheCursor)
{
    Add(1, note(0, 60, 480));
    auto slur = element(tn_type::Slur, 480, {480});
    slur->duration = 960;
    Add(1, std::move(slur));
    Open(kBar);
    CTirvonDrawObject handle;
    // The handle is built by hand and points at element 1 of part 1, the slur from 480 to 1440
    // with its middle 480 after its start.
    handle.element = Own(1, 1);
    selection->cursorTick = 1200;
    struct Case {
        const char* name;
        std::uint8_t position;
        int dragStart;
        int time;
        int duration;
        int via;
    };
    // The cursor is at 1200. The end handle gives a duration of 1200 - 480 = 720 and scales the
    // middle to 480 * 720 / 960 = 360. The middle handle sets the middle to 1200 - 480 = 720. The
    // start handle looks at where the drag began: from the end tick 1440 it changes the duration
    // to 720 and leaves the middle, from the start tick 480 it moves the whole slur to 1200.
    const Case cases[] = {
        {"end handle scales the middle", 1, 0, 480, 720, 360},
        {"middle handle", 2, 0, 480, 960, 720},
        {"start handle at the end tick", 0, 1440, 480, 720, 480},
        {"start handle at the start tick", 0, 480, 1200, 960, 480},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        handle.subIndex = c.position;
        selection->SetHotObject(&handle);
        Idle().dragStartTick = c.dragStart;
        // Working on a clone lets each row start from the same slur.
        auto copy = CMIDIevent::Clone(*Own(1, 1));
        // A value other than zero, so the check at the end can see that the handle's own x offset
        // is cleared when its time is set.
        copy->pos[c.position].x = 7;
        EXPECT_EQ(Idle().ApplyTimeHandle(*copy), c.dragStart);
        EXPECT_EQ(copy->time, c.time);
        EXPECT_EQ(copy->duration, c.duration);
        EXPECT_EQ(AsSlur(*copy).Via(), c.via);
        EXPECT_EQ(copy->pos[c.position].x, 0);
    }
}

TEST_F(OffsetHelpers, APressOnTheTailOfASelectedBracketLineSwitchesItOff)
{
    auto line = element(tn_type::Line, 0, {5});
    line->duration = 960;
    Add(1, note(0, 60, 480));
    Add(1, std::move(line));
    Open(kBar);
    Install(tn_handler::Area, "area");
    selection->SetActiveHandler(tn_handler::Area);
    int index = -1;
    // The part decides where the line is stored, so its index is searched for instead of taken
    // from the order of the Add calls.
    for (std::size_t i = 0; i < Part(1).GetElements().size(); ++i)
        if (Part(1).GetElements()[i]->type == tn_type::Line)
            index = static_cast<int>(i);
    doc->Select(1, index, false, true);
    const CTirvonDrawObject* block = nullptr;
    for (const CTirvonDrawObject* o : view->GetDrawObjects())
        if (o->kind == tn_kind::Block && o->element != nullptr && o->element->type == tn_type::Line)
            block = o;
    ASSERT_NE(block, nullptr);
    const int band = doc->GetLayout().GetPartBandSize(1);
    const SPageRect r = block->rect;
    // A point one band left of the block and one and a half bands below its top edge. It lies
    // outside the block itself, so a hit can come only from the tail.
    const SPagePoint tail {std::min(r.left, r.right) - band, std::min(r.top, r.bottom) + band / 2 + band};
    int part = -1;
    std::string key;
    ASSERT_NE(selection->FindLineTailAt(tail, &part, nullptr, &key), nullptr);
    EXPECT_EQ(key, "horizontal.line.left.tail");
    // Emptied so that the check after the press sees nothing from the set-up.
    log.clear();
    selection->OnLButtonDown(keys::MouseLeft, tail);
    EXPECT_TRUE(Calls().empty()) << "no handler sees the press";
    EXPECT_FALSE(selection->IsButtonHeld());
    // The tail is switched off through an attribute set to "0" in an undoable step. The button
    // does not count as held, so no drag can follow from this press.
    EXPECT_EQ(Part(1).GetAt(index)->attributes.at("horizontal.line.left.tail"), "0");
    EXPECT_EQ(doc->GetUndoText().rfind("Change", 0), 0u);

    // The three outputs may be null when just the hit matters. With the tail gone, the same point
    // belongs to the area handler again.
    EXPECT_EQ(selection->FindLineTailAt(tail, nullptr, nullptr, nullptr), nullptr) << "the tail is off now";
    selection->OnLButtonDown(keys::MouseLeft, tail);
    EXPECT_THAT(Calls(), ::testing::Contains(::testing::StartsWith("area:OnLButtonDown")));
    selection->OnLButtonUp(0, tail);

    // Searched for after the press on the tail, because that edit may have replaced the line's
    // draw objects.
    const CTirvonDrawObject* handle = nullptr;
    for (const CTirvonDrawObject* o : view->GetDrawObjects())
        if (o->kind == tn_kind::StemHandle && o->element != nullptr && o->element->type == tn_type::Line)
            handle = o;
    ASSERT_NE(handle, nullptr);
    const SPagePoint end = CentreOf(*handle);
    EXPECT_EQ(selection->FindLineLengthHandleAt(end), handle);
    selection->OnLButtonDown(keys::MouseLeft, end);
    EXPECT_EQ(selection->GetActiveSlot(), tn_handler::ObjPosSystem) << "the length handle goes to the system handler";
    selection->OnLButtonUp(0, end);
    EXPECT_EQ(selection->GetActiveSlot(), tn_handler::Area);
}

} // namespace
} // namespace interaction_test
