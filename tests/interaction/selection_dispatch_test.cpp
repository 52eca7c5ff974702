// The order in which the selection hands mouse, key, wheel and command
// traffic to its handlers, the press switches and the drag take-over.
#include "selection_fixture.h"

#include "platform/input_keys.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

namespace interaction_test {
namespace {

using build_test::note;
using ::testing::ElementsAre;

// Mouse, key, wheel and command calls go into one selection whose slots hold logging handlers, and
// their shared log shows which handler got which call and in what order. Notes are added before
// Open builds the view and the selection; Install comes after it because it puts handlers into
// that selection. Clearing the log then drops the set-up lines, so index 0 is the first call of
// the step under test. Calls() leaves out ResetTracking lines unless it is given another operation
// to ignore.
constexpr SPagePoint kNowhere {10, 10}; // in the page's top margin, over no object

class SelectionDispatch : public SelectionFixture {
protected:
    // Returns the first note head of that key in drawing order. The null test has to stand before
    // AsNote, which is given the dereferenced element. A missing head throws, so the test fails
    // here instead of going on with a bad reference.
    const CTirvonDrawObject& Head(int key)
    {
        for (const CTirvonDrawObject* o : view->GetDrawObjects())
            if (o->ResolvedKind() == tn_kind::NoteHead && o->element != nullptr && AsNote(*o->element).Key() == key)
                return *o;
        throw std::logic_error("no head of key " + std::to_string(key));
    }
};

TEST_F(SelectionDispatch, PressAndReleaseReachTheActiveHandlerInOrder)
{
    Open(kBar);
    Install(tn_handler::Note, "note");
    selection->SetActiveHandler(tn_handler::Note);
    log.clear();
    selection->OnLButtonDown(platform::input::MouseLeft, kNowhere);
    EXPECT_TRUE(selection->IsButtonHeld());
    EXPECT_TRUE(host.captured);
    selection->OnLButtonUp(0, {12, 10});
    EXPECT_FALSE(selection->IsButtonHeld());
    EXPECT_FALSE(host.captured);
    // The press gives the first three lines and the release the last three. A drag at the current
    // point comes right after the press and right before the release, so a handler has seen the
    // final position (12,10) by the time OnLButtonUp arrives.
    EXPECT_THAT(Calls(), ElementsAre("note:OnHover(10,10)", "note:OnLButtonDown(10,10)", "note:OnDrag(10,10)",
                             "note:OnDrag(12,10)", "note:OnLButtonUp(12,10)", "note:OnHover(12,10)"));
    EXPECT_EQ(host.status, "Ready") << "nothing under the mouse: the idle text";
}

TEST_F(SelectionDispatch, AltPressOnANoteGoesToTheNoteHandlerForThatPressOnly)
{
    Add(1, note(0, 60, 480));
    Open(kBar);
    Install(tn_handler::Note, "note");
    Install(tn_handler::Area, "area");
    selection->SetActiveHandler(tn_handler::Area);
    const SPagePoint head = CentreOf(Head(60));
    log.clear();
    host.alt = true;
    selection->OnLButtonDown(platform::input::MouseLeft, head);
    // Alt lends the press to the note slot. The area slot is remembered as the previous one until
    // the release puts it back, after which -1 says that no switch is pending.
    EXPECT_EQ(selection->GetActiveSlot(), tn_handler::Note);
    selection->OnLButtonUp(0, head);
    EXPECT_EQ(selection->GetActiveSlot(), tn_handler::Area);
    EXPECT_EQ(selection->GetPreviousSlot(), -1);
    const auto calls = Calls();
    ASSERT_GE(calls.size(), 6u);
    // rfind(text, 0) == 0 is a starts-with test; the coordinates are left out because they depend
    // on the layout.
    EXPECT_EQ(calls[1].rfind("note:OnLButtonDown", 0), 0u);
    EXPECT_EQ(calls.back().rfind("area:OnHover", 0), 0u) << "the hover after the release reaches the area handler";

    host.alt = false;
    log.clear();
    selection->OnLButtonDown(platform::input::MouseLeft, head);
    EXPECT_EQ(selection->GetActiveSlot(), tn_handler::Area) << "without Alt the press stays with the active handler";
    selection->OnLButtonUp(0, head);
}

TEST_F(SelectionDispatch, DragLeavingTheNinePixelSquareIsTakenOverAndGivenBack)
{
    Add(1, note(0, 60, 480));
    Open(kBar);
    LoggingHandler& area = Install(tn_handler::Area, "area");
    area.takesOverDrags = true;
    Install(tn_handler::ObjPosNote, "objpos").wantsDrag = true;
    selection->SetActiveHandler(tn_handler::Area);
    const SPagePoint head = CentreOf(Head(60));
    // The move makes the head the hot object before the press, so the drag has an object that can
    // be offered to the handler with wantsDrag set.
    selection->OnMouseMove(0, head);
    ASSERT_NE(selection->GetHotObject(), nullptr);
    selection->OnLButtonDown(platform::input::MouseLeft, head);
    log.clear();
    // Both axes are 9 pixels off here, about 12.7 along the diagonal, and the area handler still
    // keeps the press. The next move is 10 pixels off on y alone and switches. The limit therefore
    // holds for each axis by itself, not for the straight distance.
    selection->OnMouseMove(platform::input::MouseLeft, {head.x + 9, head.y - 9});
    EXPECT_EQ(selection->GetActiveSlot(), tn_handler::Area) << "9 pixels is still a click";
    selection->OnMouseMove(platform::input::MouseLeft, {head.x, head.y + 10});
    EXPECT_EQ(selection->GetActiveSlot(), tn_handler::ObjPosNote);
    const std::string press = "(" + std::to_string(head.x) + "," + std::to_string(head.y) + ")";
    const auto calls = Calls();
    ASSERT_GE(calls.size(), 5u);
    // Indexes 0 and 1 are the area handler's OnDrag lines, one for each move, since it logs before
    // it calls TakeOverDrag. The replay uses the press point, not the current mouse position, so
    // the taker can measure the whole drag from its start.
    EXPECT_EQ(calls[2], "objpos:OnHover" + press) << "the taker sees the press replayed at the press point";
    EXPECT_EQ(calls[3], "objpos:OnLButtonDown" + press);
    selection->OnLButtonUp(0, {head.x, head.y + 10});
    EXPECT_EQ(selection->GetActiveSlot(), tn_handler::Area);
}

TEST_F(SelectionDispatch, KeysCommandsAndTheContextMenuGoToTheOwnerOfTheHotObject)
{
    Add(1, note(0, 60, 480));
    Open(kBar);
    Install(tn_handler::Note, "note");
    LoggingHandler& owner = Install(tn_handler::Tick, "tick");
    selection->SetActiveHandler(tn_handler::Note);
    int ran = 0;
    // Command 100 is registered in two slots with different results, so the value of ran tells
    // which one was asked. The idle slot has a handler although the test installs none there.
    selection->GetHandler(tn_handler::Note).onCommand(100, [&] { ran = 1; });
    selection->GetHandler(tn_handler::Tick).onCommand(100, [&] { ran = 10; });
    selection->GetHandler(tn_handler::Idle).onCommand(200, [&] { ran = 0; });

    log.clear();
    EXPECT_TRUE(selection->OnKeyDown('A'));
    EXPECT_TRUE(selection->OnCmdMsg(100));
    EXPECT_EQ(ran, 1) << "no object under the mouse: the active handler";
    // No command writes -1, so the 0 below can come only from the idle handler's command.
    ran = -1;
    EXPECT_TRUE(selection->OnCmdMsg(200));
    EXPECT_EQ(ran, 0) << "then the idle base handler";
    EXPECT_FALSE(selection->OnCmdMsg(300));

    owner.owns = true;
    selection->OnMouseMove(0, CentreOf(Head(60)));
    EXPECT_TRUE(selection->OnKeyDown('B' | platform::input::KeyCtrl));
    // False means that no voice-connection menu took the click; the owner still gets
    // OnContextMenu.
    EXPECT_FALSE(selection->OnRButtonDown(platform::input::MouseRight, CentreOf(Head(60))));
    EXPECT_TRUE(selection->OnCmdMsg(100));
    EXPECT_EQ(ran, 10);
    // 65602 is 'B' (66) plus the Ctrl flag (65536), so the handler gets the modifier within the
    // code. Commands leave no line in the log, which is why they are checked through ran.
    EXPECT_THAT(Calls("OnHover"), ElementsAre("note:OnKeyDown(65)", "tick:OnKeyDown(65602)", "tick:OnContextMenu"));

    host.voiceMenu = true;
    log.clear();
    EXPECT_TRUE(selection->OnRButtonDown(platform::input::MouseRight, CentreOf(Head(60))));
    EXPECT_TRUE(Calls().empty()) << "the voice-connection menu took the click";
}

TEST_F(SelectionDispatch, WheelAndDoubleClickReachTheStemHandlerWhateverIsActive)
{
    Open(kBar);
    Install(tn_handler::Note, "note");
    Install(tn_handler::ObjPosStem, "stem");
    selection->SetActiveHandler(tn_handler::Note);
    log.clear();
    EXPECT_TRUE(selection->OnMouseWheel(-120, kNowhere));
    selection->OnLButtonDblClk({5, 6});
    // The note handler is active but gets neither call, and the double click needs no press before
    // it.
    EXPECT_THAT(Calls(), ElementsAre("stem:OnMouseWheel(-120)", "stem:AddBendPoint(5,6)"));
}

TEST_F(SelectionDispatch, SwitchingHandlersDeactivatesResetsTheCursorAndRefusesBadSlots)
{
    Open(kBar);
    Install(tn_handler::Note, "note");
    Install(tn_handler::Area, "area");
    selection->SetActiveHandler(tn_handler::Note);
    selection->cursorTick = 480;
    log.clear();
    EXPECT_EQ(selection->SetActiveHandler(tn_handler::Area), tn_handler::Area);
    // The old handler is switched off before the new one is switched on.
    EXPECT_THAT(Calls(), ElementsAre("note:Activate(0)", "area:Activate(1)"));
    EXPECT_EQ(selection->cursorTick, 0);
    EXPECT_EQ(selection->GetHotObject(), nullptr);
    EXPECT_THROW(selection->SetActiveHandler(tn_handler::Count), std::invalid_argument);
    EXPECT_THROW(selection->SetActiveHandler(-1), std::invalid_argument);
    // A refused slot throws before anything changes, so the area handler stays active.
    EXPECT_EQ(selection->GetActiveSlot(), tn_handler::Area);
}

TEST_F(SelectionDispatch, LostCaptureCancelsThePressAndRestoresTheSwitchedSlot)
{
    Add(1, note(0, 60, 480));
    Open(kBar);
    Install(tn_handler::Note, "note");
    Install(tn_handler::Area, "area");
    selection->SetActiveHandler(tn_handler::Area);
    host.alt = true;
    selection->OnLButtonDown(platform::input::MouseLeft, CentreOf(Head(60)));
    ASSERT_EQ(selection->GetActiveSlot(), tn_handler::Note);
    log.clear();
    selection->CancelPress();
    // The cancel goes to the borrowed note handler, before the slot is given back. Giving it back
    // logs no Activate lines, unlike a call to SetActiveHandler.
    EXPECT_THAT(Calls(), ElementsAre("note:CancelPress"));
    EXPECT_FALSE(selection->IsButtonHeld());
    EXPECT_FALSE(host.captured);
    EXPECT_EQ(selection->GetActiveSlot(), tn_handler::Area);
    EXPECT_EQ(selection->GetPreviousSlot(), -1);
    log.clear();
    selection->CancelPress();
    EXPECT_TRUE(Calls().empty()) << "no press, nothing to cancel";
}

} // namespace
} // namespace interaction_test
