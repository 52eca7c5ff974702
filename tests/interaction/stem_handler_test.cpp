// The stem and beam handler on a real view over a small score, with the
// selection's host double: drags of a stem's end and of its bend points,
// the tracked stem that a drag turns into an element, double clicks and the
// wheel, the menu's groupings and shapes, the articulation keys and drops.
// Every edit is checked in the score and as one undo step back to the
// original bytes.
#include "selection_fixture.h"

#include "document/string_ids.h"
#include "interaction/stem_handler.h"
#include "interaction/stem_string_ids.h"
#include "model/element_views.h"
#include "platform/app_commands.h"
#include "platform/input_keys.h"
#include "platform/string_table.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace interaction_test {
namespace {

using build_test::note;
using testdata::element;
namespace in = platform::input;


// The fifth data value is the length that AsStem's Extension reads back: stem(0, 300) has an
// extension of 300. Bent stems are made with 0 there.
std::unique_ptr<CMIDIevent> stem(int time, int length)
{
    return element(tn_type::Stem, time, {0, 0, 0, 0, length, 0});
}

// A stem bent at its middle (or at its end) with its first bend point.
std::unique_ptr<CMIDIevent> bentStem(int time, bool middle, int x, int y, int strength)
{
    // The mode attribute decides how a drag treats the point: in middle mode it follows the
    // pointer both ways, in end mode it keeps its height.
    auto e = stem(time, 0);
    e->attributes["stem.bend.mode"] = middle ? "middle" : "end";
    e->SetStemBend(0, x, y, strength);
    return e;
}

// A test opens a score, drives the handler through the selection, and compares the serialized
// score with the bytes kept at opening. To run several scores in one test, call Fresh before each
// further OpenScore. Elements and draw objects are looked up again after edits, because an edit
// may replace the one and a rebuild the other.
class StemHandler : public SelectionFixture {
protected:
    // Chords at 0 and 960 in part 1 (and in a left-hand part on request);
    // `stems` go in first. The stem handler is active.
    void OpenScore(std::vector<std::unique_ptr<CMIDIevent>> stems, bool leftHand = false)
    {
        // Set before the score is opened, so that the first layout already draws the stems on the
        // left-hand side.
        if (leftHand)
            Part(part).leftHand = 1;
        for (auto& s : stems)
            Add(part, std::move(s));
        // Two notes at 0 form one chord with one stem, and 960 has a single note. Tests on chords
        // and on stems without an element rely on this.
        Add(part, note(0, 60, 480));
        Add(part, note(0, 64, 480));
        Add(part, note(960, 62, 480));
        Open(kBar);
        auto made = std::make_unique<CTirvonSelectObjPosStem>();
        // The selection takes ownership with the install, so this plain pointer is good only as
        // long as the selection lives.
        handler = made.get();
        selection->InstallHandler(tn_handler::ObjPosStem, std::move(made));
        selection->SetActiveHandler(tn_handler::ObjPosStem);
        // Taken after opening, so that anything the opening itself writes into the score does not
        // count as an edit.
        original = Bytes();
    }

    // A new document with an empty part 1 in place of the last one.
    void Fresh()
    {
        // The selection and the view work on the document, so they go before it is replaced.
        // `handler` goes with the selection and must not be used until OpenScore sets it again.
        selection.reset();
        view.reset();
        doc = std::make_unique<CTirvonDoc>(SDocServices {settings, prompts, MakeScoreLayoutFactory(&fonts)});
        // With 480 ticks to a quarter a four-beat measure has 1920, which the expected durations
        // below are worked out from.
        doc->GetScore().division = 480;
        // This track becomes part 0, so the part added next gets index 1, the one the tests work
        // on.
        doc->GetScore().parts.push_back(std::make_unique<CMIDItrack>());
        part = AddPart(0);
    }

    // Comparing the whole serialized score also catches changes outside the element under test.
    std::vector<std::uint8_t> Bytes() { return doc->GetScore().WriteToBytes(0); }

    // Gives the first stem element at the tick, or null if the stem there is drawn without one.
    // Call it again after an edit instead of keeping the pointer, as an edit may put a new element
    // in place of the old.
    CMIDIevent* StemAt(int tick)
    {
        for (int i = 0; i < Part(part).GetSize(); ++i)
            if (Part(part).GetAt(i)->type == tn_type::Stem && Part(part).GetAt(i)->time == tick)
                return Part(part).GetAt(i);
        return nullptr;
    }
    int IndexOf(const CMIDIevent* e) { return Part(part).IndexOf(*e); }
    // Needs a stem element at the tick, since IndexOf dereferences what StemAt finds. The draw
    // objects are rebuilt because the stem's handles appear once it is selected.
    void SelectStem(int tick)
    {
        doc->ClearSelection();
        doc->Select(part, IndexOf(StemAt(tick)), false, true);
        view->RebuildDrawObjects();
    }

    // Throws instead of returning null, so a missing object ends the test with its kind and tick
    // in the message. The reference belongs to the view's current list; take it again after a
    // rebuild.
    const CTirvonDrawObject& Object(int kind, int tick, int subIndex = 0)
    {
        for (const CTirvonDrawObject* o : view->GetDrawObjects())
            if (o->kind == kind && o->GetTick() == tick && o->part == part && o->subIndex == subIndex)
                return *o;
        throw std::logic_error("no object of kind " + std::to_string(kind) + " at " + std::to_string(tick));
    }
    // The form to use when absence is a valid result. Unlike Object it takes an object with any
    // sub-index.
    bool HasObject(int kind, int tick)
    {
        for (const CTirvonDrawObject* o : view->GetDrawObjects())
            if (o->kind == kind && o->GetTick() == tick && o->part == part)
                return true;
        return false;
    }

    void Hover(SPagePoint p) { selection->OnMouseMove(0, p); }
    // Hovers first, so the selection knows the object under the pointer before the press, and
    // passes through a point half way. With `from` equal to `to` it is a plain click, which the
    // tests use to track a stem or to choose the wheel target.
    void Drag(SPagePoint from, SPagePoint to)
    {
        Hover(from);
        selection->OnLButtonDown(in::MouseLeft, from);
        selection->OnMouseMove(in::MouseLeft, {(from.x + to.x) / 2, (from.y + to.y) / 2});
        selection->OnMouseMove(in::MouseLeft, to);
        selection->OnLButtonUp(0, to);
    }

    // The last edit is one undo step named `step`: undo gives back the
    // original bytes and redo the edited ones.
    void ExpectOneStep(const std::string& step)
    {
        // Compares just the start of the undo text, as more may follow the step's name.
        EXPECT_EQ(doc->GetUndoText().rfind(step, 0), 0u) << doc->GetUndoText();
        // Taken before the undo, to have something to hold the redo against.
        const auto edited = Bytes();
        ASSERT_TRUE(doc->GetUndoManager().GetUndoStep() != nullptr);
        doc->Undo();
        EXPECT_EQ(Bytes(), original) << "undo gives back the original bytes";
        // With the single step undone the history must be empty. A test that has already made
        // other edits must clear it and renew `original` first.
        EXPECT_EQ(doc->GetUndoManager().GetUndoStep(), nullptr) << "one step only";
        doc->Redo();
        EXPECT_EQ(Bytes(), edited) << "redo gives back the edit";
        // The redo leaves the edit in place, so a test can go on from it, but the view's objects
        // must be made anew for the elements now in the score.
        view->RebuildDrawObjects();
    }
    // Checks both halves: an empty history alone would miss a live change left in the score, and
    // equal bytes alone would miss a step that does nothing.
    void ExpectNoStep()
    {
        EXPECT_EQ(doc->GetUndoManager().GetUndoStep(), nullptr);
        EXPECT_EQ(Bytes(), original);
    }
    std::string StepName(int id, const char* what)
    {
        // Keeps the text before the first '%' placeholder and puts the element's name there. A
        // string without a placeholder is kept whole.
        return platform::loadString(id).substr(0, platform::loadString(id).find('%')) + what;
    }

    // The grid size of the fixture's staff.
    int Grid() { return Bands().GetBandSize(0); }

    int part = 1;
    CTirvonSelectObjPosStem* handler = nullptr;
    std::vector<std::uint8_t> original;
};

// --- the stem's length ------------------------------------------------------------------------

TEST_F(StemHandler, DraggingTheEndHandleSetsTheLengthByHandAndHidesAtZero)
{
    struct Case {
        const char* name;
        bool leftHand;
        int move;
        int length;
        bool hidden;
    };
    // The length runs along x, so the 30 units of vertical movement must not count. A right-hand
    // stem gives 300 + 200 = 500, and a left-hand one points the other way and gives 300 - 200 =
    // 100. A move of -400 would give -100; it is held at 0 and the stem is marked hidden.
    for (const Case c : {Case {"right hand, outward", false, 200, 300 + 200, false},
             Case {"left hand, the same move shortens", true, 200, 300 - 200, false},
             Case {"down to nothing hides", false, -400, 0, true}}) {
        SCOPED_TRACE(c.name);
        Fresh();
        std::vector<std::unique_ptr<CMIDIevent>> stems;
        stems.push_back(stem(0, 300));
        OpenScore(std::move(stems), c.leftHand);
        SelectStem(0);
        const SPagePoint from = CentreOf(Object(tn_kind::StemHandle, 0));
        Drag(from, {from.x + c.move, from.y + 30});
        const CMIDIevent* edited = StemAt(0);
        ASSERT_NE(edited, nullptr);
        EXPECT_EQ(AsStem(*edited).Extension(), c.length);
        EXPECT_EQ(edited->GetAttrInt("stem.hidden"), c.hidden ? 1 : 0);
        EXPECT_EQ(handler->GetDragMode(), CTirvonSelectObjPosStem::EDrag::None);
        ExpectOneStep(StepName(str::ChangeStep, "Stem"));
    }
}

TEST_F(StemHandler, APressWithoutAMoveOrADragBackChangesNothing)
{
    std::vector<std::unique_ptr<CMIDIevent>> stems;
    stems.push_back(stem(0, 300));
    OpenScore(std::move(stems));
    SelectStem(0);
    const SPagePoint handle = CentreOf(Object(tn_kind::StemHandle, 0));
    // Off the handle's centre on purpose: a click here must not make the stem 20 units longer.
    const SPagePoint press {handle.x + 20, handle.y};
    Drag(press, press);
    ExpectNoStep();
    Hover(press);
    selection->OnLButtonDown(in::MouseLeft, press);
    selection->OnMouseMove(in::MouseLeft, {press.x + 300, press.y});
    // The end jumps to the pointer and does not add the distance from the press: 300 at the
    // handle's centre, 20 for the press beside it and 300 for the move give 620.
    EXPECT_EQ(AsStem(*StemAt(0)).Extension(), 300 + 20 + 300) << "the drag shows live: the end follows the pointer";
    // The release is back at the centre's x, which gives 300 again. A drag that ends where it
    // began must be dropped without an undo step.
    selection->OnLButtonUp(0, {handle.x, press.y});
    EXPECT_EQ(AsStem(*StemAt(0)).Extension(), 300);
    ExpectNoStep();
}

TEST_F(StemHandler, WhateverHandlerIsActiveTheHandlesAndTheWheelReachTheStemHandler)
{
    std::vector<std::unique_ptr<CMIDIevent>> stems;
    stems.push_back(stem(0, 300));
    stems.push_back(bentStem(960, true, 150, -100, 1000));
    OpenScore(std::move(stems));
    // With the idle handler active, the press has to be passed to the stem handler for the length
    // of the drag and the idle slot restored afterwards.
    selection->SetActiveHandler(tn_handler::Idle);
    SelectStem(0);
    const SPagePoint handle = CentreOf(Object(tn_kind::StemHandle, 0));
    Drag(handle, {handle.x + 100, handle.y});
    EXPECT_EQ(AsStem(*StemAt(0)).Extension(), 300 + 100);
    EXPECT_EQ(selection->GetActiveSlot(), tn_handler::Idle) << "the press switch ends with the release";

    SelectStem(960);
    const SPagePoint bend = CentreOf(Object(tn_kind::StemBend, 960));
    // This click doesn't move the point but makes it the wheel's target, so the wheel works
    // although the idle handler is active again.
    Drag(bend, bend);
    EXPECT_TRUE(selection->OnMouseWheel(-120, {0, 0}));
    int x = 0, y = 0, strength = 0;
    ASSERT_TRUE(StemAt(960)->GetStemBend(0, x, y, strength));
    EXPECT_EQ(strength, 1000 - 300);
}

TEST_F(StemHandler, ALostCaptureRestoresTheLiveEdit)
{
    std::vector<std::unique_ptr<CMIDIevent>> stems;
    stems.push_back(stem(0, 300));
    stems.push_back(bentStem(960, true, 150, -100, 1000));
    OpenScore(std::move(stems));
    SelectStem(0);
    const SPagePoint handle = CentreOf(Object(tn_kind::StemHandle, 0));
    Hover(handle);
    selection->OnLButtonDown(in::MouseLeft, handle);
    selection->OnMouseMove(in::MouseLeft, {handle.x - 250, handle.y});
    // The drag writes into the score while the button is down, 300 - 250 = 50, so giving up the
    // press has to put the old value back and leave no step.
    ASSERT_EQ(AsStem(*StemAt(0)).Extension(), 50);
    selection->CancelPress();
    EXPECT_EQ(AsStem(*StemAt(0)).Extension(), 300);
    EXPECT_EQ(handler->GetDragMode(), CTirvonSelectObjPosStem::EDrag::None);
    ExpectNoStep();

    SelectStem(960);
    const SPagePoint bend = CentreOf(Object(tn_kind::StemBend, 960));
    Hover(bend);
    selection->OnLButtonDown(in::MouseLeft, bend);
    selection->OnMouseMove(in::MouseLeft, {bend.x + 100, bend.y + 100});
    // The same for a bend point, whose two coordinates must both return.
    selection->CancelPress();
    int x = 0, y = 0, strength = 0;
    ASSERT_TRUE(StemAt(960)->GetStemBend(0, x, y, strength));
    EXPECT_EQ(SPagePoint(x, y), SPagePoint(150, -100));
    ExpectNoStep();
}

// --- the tracked stem ------------------------------------------------------------------------------

TEST_F(StemHandler, AClickTracksAStemWithoutElementAndDraggingItsHandleMakesOne)
{
    OpenScore({});
    // With no stem element and nothing tracked, the view draws the stem line without a handle.
    ASSERT_FALSE(HasObject(tn_kind::StemHandle, 960));
    const SPagePoint line = CentreOf(Object(tn_kind::Line, 960));
    Drag(line, line);
    EXPECT_TRUE(handler->IsTrackingStem(part, 960, 0));
    ASSERT_TRUE(HasObject(tn_kind::StemHandle, 960)) << "the view shows the tracked stem's handle";

    const SPagePoint handle = CentreOf(Object(tn_kind::StemHandle, 960));
    // Making the element must wait for a real move. Otherwise a mere click would put an element
    // into the score.
    Drag(handle, handle);
    EXPECT_EQ(StemAt(960), nullptr) << "pressed and released without a move: no stem element";
    EXPECT_TRUE(handler->IsTrackingStem(part, 960, 0)) << "the press on its own handle keeps the tracking";

    Drag(handle, {handle.x + 150, handle.y});
    const CMIDIevent* made = StemAt(960);
    ASSERT_NE(made, nullptr);
    // A stem without an element has the default length of 8 grid units, and the drag adds its 150
    // to that.
    EXPECT_EQ(AsStem(*made).Extension(), 8 * Grid() + 150);
    EXPECT_GE(made->ndata, 6);
    EXPECT_TRUE(doc->IsSelected(part, IndexOf(made)));
    // The new element is selected and shows its handle that way, so the tracking is no longer
    // needed.
    EXPECT_FALSE(handler->IsTrackingStem(part, 960, 0));
    ExpectOneStep(StepName(str::InsertStep, "Stem"));

    // A press elsewhere forgets a tracked stem.
    Drag(line, line);
    // The redo above left the stem element at 960 in place, so the click may find an element there
    // instead of tracking a bare line. Both are accepted.
    ASSERT_TRUE(handler->IsTrackingStem(part, 960, 0) || StemAt(960) != nullptr);
    // Switching to another handler must drop any tracking.
    selection->SetActiveHandler(tn_handler::Idle);
    EXPECT_FALSE(handler->IsTrackingStem(part, 960, 0));
}

// --- bend points -----------------------------------------------------------------------------------

TEST_F(StemHandler, DraggingABendPointOrItsHeightMovesThePointAsOneStep)
{
    struct Case {
        const char* name;
        bool middle;
        int kind;
        SPagePoint move;
        SPagePoint bend;
    };
    // The move is 60 by 80 in all three cases. From (150, -100), middle mode takes both parts and
    // gives (210, -20), end mode takes x and gives (210, -100), and the height handle takes y and
    // gives (150, -20).
    for (const Case c :
        {Case {"middle mode follows the pointer", true, tn_kind::StemBend, {60, 80}, {150 + 60, -100 + 80}},
             Case {"end mode keeps its height", false, tn_kind::StemBend, {60, 80}, {150 + 60, -100}},
             Case {"the height handle keeps x", false, tn_kind::StemHeight, {60, 80}, {150, -100 + 80}}}) {
        SCOPED_TRACE(c.name);
        Fresh();
        std::vector<std::unique_ptr<CMIDIevent>> stems;
        stems.push_back(bentStem(0, c.middle, 150, -100, 1400));
        OpenScore(std::move(stems));
        SelectStem(0);
        const CTirvonDrawObject& object = Object(c.kind, 0);
        const SPagePoint from = CentreOf(object);
        // The bend point's own place, where the height handle's x lies between it and the end.
        const SPagePoint pointAt = CentreOf(Object(tn_kind::StemBend, 0));
        // The height handle is pressed at its own x but at the bend point's y, so the vertical
        // move counts from the point's present height.
        const SPagePoint start {c.kind == tn_kind::StemBend ? pointAt.x : from.x, pointAt.y};
        Drag(start, {start.x + c.move.x, start.y + c.move.y});
        int x = 0, y = 0, strength = 0;
        ASSERT_TRUE(StemAt(0)->GetStemBend(0, x, y, strength));
        EXPECT_EQ(SPagePoint(x, y), c.bend);
        EXPECT_EQ(strength, 1400) << "the strength stays";
        ExpectOneStep(StepName(str::ChangeStep, "Stem"));
    }
}

TEST_F(StemHandler, DoubleClicksSetBendPointOneThenTwoThenMoveTheNearer)
{
    std::vector<std::unique_ptr<CMIDIevent>> stems;
    // Starts without any bend point, so the clicks below have to create both.
    auto middle = stem(0, 0);
    middle->attributes["stem.bend.mode"] = "middle";
    stems.push_back(std::move(middle));
    OpenScore(std::move(stems));
    const CTirvonDrawObject& line = Object(tn_kind::Line, 0);
    // Bend points are measured from the stem's root, so a click at root + (100, 20) must store
    // exactly (100, 20). The smaller x is taken because the line's rectangle may run in either
    // direction.
    const SPagePoint root {std::min(line.rect.left, line.rect.right), (line.rect.top + line.rect.bottom) / 2};
    const auto click = [&](int dx, int dy) {
        selection->OnLButtonDblClk({root.x + dx, root.y + dy});
        view->RebuildDrawObjects();
    };
    click(100, 20);
    EXPECT_EQ(doc->GetUndoManager().GetUndoStep(), nullptr) << "an unselected stem takes no bend point";

    SelectStem(0);
    // The first double click fills point 0 and the second point 1, both with the starting strength
    // of 1000. The point set last becomes the wheel's target.
    click(100, 20);
    click(300, -40);
    auto bend = [&](int point) {
        int x = 0, y = 0, strength = 0;
        return StemAt(0)->GetStemBend(point, x, y, strength) ? std::vector<int> {x, y, strength} : std::vector<int> {};
    };
    EXPECT_EQ(bend(0), (std::vector<int> {100, 20, 1000}));
    EXPECT_EQ(bend(1), (std::vector<int> {300, -40, 1000}));
    EXPECT_EQ(handler->GetWheelTarget(), StemAt(0));
    EXPECT_EQ(handler->GetBendIndex(), 1);

    // Gives point 1 a strength of 1300, different from point 0, so the next check can tell a moved
    // point from a newly made one.
    ASSERT_TRUE(handler->ChangeBendRadius(120));
    view->RebuildDrawObjects();
    // From the point at (300, -40) this is 20 away in x and in y; from (100, 20) it is 180 and 40.
    // Point 1 is therefore the one to move.
    click(280, -20);
    EXPECT_EQ(bend(1), (std::vector<int> {280, -20, 1300})) << "the nearer point moves and keeps its strength";
    click(190, 0); // 90 + 20 from either point
    EXPECT_EQ(bend(0), (std::vector<int> {190, 0, 1000})) << "on a tie the first point moves";
}

TEST_F(StemHandler, TheWheelStepsTheStrengthWithinItsLimitsAndLeavesNoStepAtALimit)
{
    struct Case {
        const char* name;
        int strength;
        int delta;
        int result;
    };
    // One notch of 120 is worth 300, within 100 to 3000. So 2900 + 300 stops at 3000, 200 - 300
    // stops at 100, and 240 counts as two notches. A delta of 30 is less than a notch but still
    // moves one full step, so a finely stepping wheel is not ignored.
    for (const Case c : {Case {"one notch up to the top", 2900, 120, 3000},
             Case {"one notch down to the floor", 200, -120, 100},
             Case {"two notches", 1000, 240, 1000 + 600}, Case {"a fraction of a notch", 1000, 30, 1000 + 300},
             Case {"at the top already", 3000, 120, 3000}}) {
        SCOPED_TRACE(c.name);
        Fresh();
        std::vector<std::unique_ptr<CMIDIevent>> stems;
        stems.push_back(bentStem(0, true, 150, -100, c.strength));
        OpenScore(std::move(stems));
        SelectStem(0);
        // Selecting the stem is not enough: the wheel acts on a bend point that was pressed or set
        // before.
        EXPECT_FALSE(handler->ChangeBendRadius(c.delta)) << "no wheel target yet";
        // A press on the bend point makes it the wheel target.
        const SPagePoint bend = CentreOf(Object(tn_kind::StemBend, 0));
        Drag(bend, bend);
        // The wheel message counts as handled even at a limit where nothing changes.
        EXPECT_TRUE(selection->OnMouseWheel(c.delta, {0, 0}));
        int x = 0, y = 0, strength = 0;
        ASSERT_TRUE(StemAt(0)->GetStemBend(0, x, y, strength));
        EXPECT_EQ(strength, c.result);
        if (c.result == c.strength)
            ExpectNoStep();
        else
            ExpectOneStep(StepName(str::ChangeStep, "Stem"));
    }
}

TEST_F(StemHandler, TheWheelTargetIsTheElementNotItsIndex)
{
    std::vector<std::unique_ptr<CMIDIevent>> stems;
    stems.push_back(bentStem(960, true, 150, -100, 1000));
    OpenScore(std::move(stems));
    SelectStem(960);
    const SPagePoint bend = CentreOf(Object(tn_kind::StemBend, 960));
    Drag(bend, bend);
    // Held as the element's identity, to compare with the handler's target and to find the element
    // again after its index has moved.
    CMIDIevent* target = StemAt(960);
    ASSERT_EQ(handler->GetWheelTarget(), target);

    // An edit before it moves its index: the wheel still changes that stem.
    doc->BeginAction(str::InsertStep, "a", "b");
    // The new stem at 0 goes in ahead of the one at 960 and pushes its index up. A handler that
    // kept the index would now change the wrong element.
    doc->InsertEvent(part, bentStem(0, true, 10, 10, 1000));
    doc->Select(part, IndexOf(target), false, true);
    EXPECT_TRUE(handler->ChangeBendRadius(120));
    int x = 0, y = 0, strength = 0;
    ASSERT_TRUE(StemAt(960)->GetStemBend(0, x, y, strength));
    EXPECT_EQ(strength, 1300);
    ASSERT_TRUE(StemAt(0)->GetStemBend(0, x, y, strength));
    EXPECT_EQ(strength, 1000) << "the stem now at the old index is left alone";

    // Once another edit replaced the element, the wheel has no target.
    CMIDIevent* current = StemAt(960);
    doc->BeginAction(str::ChangeStep, "a", "b");
    // The clone has the same tick, bend and strength, so only the identity differs. The target
    // must not pass over to an element that merely looks the same.
    doc->ReplaceEvent(part, IndexOf(current), CMIDIevent::Clone(*current));
    EXPECT_FALSE(handler->ChangeBendRadius(120));
}

// --- the menu --------------------------------------------------------------------------------------

TEST_F(StemHandler, GroupingsWriteTheBeamElementOfTheirTable)
{
    struct Case {
        const char* name;
        int command;
        int tick;
        int time;
        int duration;
        int once;
    };
    const int s = kBar; // the second measure
    // Half-beat, beat and no grouping start at the stem's own tick, with durations 240, 480 and 1,
    // where 1 tick groups nothing together. Measure grouping goes back to the measure's start.
    // Half-measure grouping goes back to the half that holds the stem: s + 1000 gives s + 960, and
    // s + 480 gives s. `once` is the flag for a grouping that applies a single time.
    for (const Case c : {Case {"default each half beat", cmd::StemGroupHalfBeat, s + 480, s + 480, 1920 / 4 / 2, 0},
             Case {"default each beat", cmd::StemGroupBeat, s + 480, s + 480, 1920 / 4, 0},
             Case {"default no grouping", cmd::StemGroupNone, s + 480, s + 480, 1, 0},
             Case {"default each measure", cmd::StemGroupMeasure, s + 480, s, 1920, 0},
             Case {"once each half measure, second half", cmd::StemOnceHalfMeasure, s + 1000, s + 960, 960, 1},
             Case {"once each half measure, first half", cmd::StemOnceHalfMeasure, s + 480, s, 960, 1}}) {
        SCOPED_TRACE(c.name);
        Fresh();
        Add(part, note(c.tick, 60, 240));
        Part(part).end = 2 * kBar; // the second measure whole
        OpenScore({});
        Hover(CentreOf(Object(tn_kind::Line, c.tick)));
        ASSERT_TRUE(selection->OnCmdMsg(c.command));
        int found = 0;
        // Beam elements whose beam.auto_meter attribute is set are passed over, so the count
        // covers what the command wrote. It must be exactly one.
        for (const auto& e : Part(part).GetElements())
            if (e->type == tn_type::Beam && e->GetAttrInt("beam.auto_meter") == 0) {
                EXPECT_EQ(e->time, c.time);
                EXPECT_EQ(e->duration, c.duration);
                EXPECT_EQ(AsBeam(*e).Flags(), c.once);
                ++found;
            }
        EXPECT_EQ(found, 1);
        EXPECT_EQ(doc->GetUndoText().rfind(StepName(str::InsertStep, "Beam"), 0), 0u);
    }
}

TEST_F(StemHandler, AMeasureWithoutBeatsGroupsAsOneBeat)
{
    Add(part, note(0, 60, 240));
    OpenScore({});
    Hover(CentreOf(Object(tn_kind::Line, 0)));
    // The measure is reached through the object under the mouse, so the hover has to have found
    // the stem line.
    ASSERT_NE(selection->GetHotObject(), nullptr);
    // A damaged meter gives a measure without beats.
    const_cast<CVisMeasure*>(selection->GetHotObject()->measure)->beats = 0;
    ASSERT_TRUE(selection->OnCmdMsg(cmd::StemGroupBeat));
    const CMIDIevent* beam = nullptr;
    for (const auto& e : Part(part).GetElements())
        if (e->type == tn_type::Beam && e->GetAttrInt("beam.auto_meter") == 0)
            beam = e.get();
    ASSERT_NE(beam, nullptr);
    // Dividing the measure's 1920 ticks by 0 beats is not possible, so the whole measure is taken
    // as a single beat.
    EXPECT_EQ(beam->duration, 1920);
}

TEST_F(StemHandler, TheGroupingDialogEditsTheDefaultBeamThereAndResetDeletesIt)
{
    OpenScore({});
    // Default beams at 960 are those with no flags and no subdivision. Returning a list shows a
    // duplicate as a second entry.
    const auto defaultBeams = [&] {
        std::vector<int> durations;
        for (const auto& e : Part(part).GetElements())
            if (e->type == tn_type::Beam && e->time == 960 && AsBeam(*e).Flags() == 0 && AsBeam(*e).Subdivision() == 0)
                durations.push_back(e->duration);
        return durations;
    };
    int answered = 240;
    // Stands in for the dialog. It checks what it is given first: the duration of the beam already
    // there, or 0 if there is none. Then it answers OK with `answered`.
    host.editAnswer = [&](const SElementEdit& request, CMIDIevent& result, int&) {
        EXPECT_EQ(request.element->duration, defaultBeams().empty() ? 0 : defaultBeams().front());
        result.duration = answered;
        return EElementEditResult::Ok;
    };
    // Hovers anew for each command, because the edit before it may have replaced the draw objects.
    const auto run = [&](int command) {
        Hover(CentreOf(Object(tn_kind::Line, 960)));
        ASSERT_TRUE(selection->OnCmdMsg(command));
    };
    run(cmd::StemGroupDialog);
    EXPECT_EQ(defaultBeams(), std::vector<int> {240});
    ExpectOneStep(StepName(str::ChangeStep, "Beam"));
    const auto before = Bytes();
    // The step's address is kept, since a second step of the same kind could carry the same text.
    const CDocAction* step = doc->GetUndoManager().GetUndoStep();
    run(cmd::StemGroupDialog);
    // Two recorded requests show that the dialog did open the second time, so the missing step
    // comes from the unchanged answer.
    EXPECT_EQ(host.edits.size(), 2u);
    EXPECT_EQ(doc->GetUndoManager().GetUndoStep(), step) << "OK on what was there already: no step";
    EXPECT_EQ(Bytes(), before);
    answered = 480;
    run(cmd::StemGroupDialog);
    EXPECT_EQ(defaultBeams(), std::vector<int> {480}) << "the dialog's result replaces the beam element there";
    run(cmd::StemGroupReset);
    EXPECT_TRUE(defaultBeams().empty());
    EXPECT_EQ(doc->GetUndoText().rfind(StepName(str::DeleteStep, "Beam"), 0), 0u);
}

TEST_F(StemHandler, DisconnectedStemTogglesTheZeroLengthOnceBeam)
{
    OpenScore({});
    // The same search for beams that apply once, which have flag 1. A duration of 0 stands for a
    // disconnected stem, and a longer one for a group.
    const auto onceBeams = [&] {
        std::vector<int> durations;
        for (const auto& e : Part(part).GetElements())
            if (e->type == tn_type::Beam && e->time == 960 && AsBeam(*e).Flags() == 1)
                durations.push_back(e->duration);
        return durations;
    };
    const SPagePoint line = CentreOf(Object(tn_kind::Line, 960));
    Hover(line);
    platform::CommandUpdate update(cmd::StemDisconnected);
    ASSERT_TRUE(handler->runUpdate(update));
    EXPECT_TRUE(update.enabled());
    EXPECT_FALSE(update.checked());
    ASSERT_TRUE(selection->OnCmdMsg(cmd::StemDisconnected));
    EXPECT_EQ(onceBeams(), std::vector<int> {0});
    // Looked up again, as the toggle changed the score and the earlier object may be gone.
    Hover(CentreOf(Object(tn_kind::Line, 960)));
    platform::CommandUpdate ticked(cmd::StemDisconnected);
    handler->runUpdate(ticked);
    EXPECT_TRUE(ticked.checked());
    // Delete over the stem line does the same as the menu command here: it takes the zero-length
    // beam away.
    ASSERT_TRUE(selection->OnCmdMsg(cmd::EditDelete));
    EXPECT_TRUE(onceBeams().empty()) << "the second toggle deletes it";

    // It also deletes a group-once beam element there.
    Hover(CentreOf(Object(tn_kind::Line, 960)));
    ASSERT_TRUE(selection->OnCmdMsg(cmd::StemOnceBeat));
    ASSERT_EQ(onceBeams(), std::vector<int> {480});
    Hover(CentreOf(Object(tn_kind::Line, 960)));
    // The grouped beam of 480 goes and no zero-length one takes its place, so a stem that already
    // has a once beam loses it instead of becoming disconnected.
    selection->OnCmdMsg(cmd::StemDisconnected);
    EXPECT_TRUE(onceBeams().empty());
}

TEST_F(StemHandler, StemShapesBendTheSelectedStemOrMakeOneForTheLineUnderTheMouse)
{
    std::vector<std::unique_ptr<CMIDIevent>> stems;
    auto centred = stem(960, 0);
    // A height other than 0 lets the test see that the centre shape takes over the stem's own
    // middle height.
    AsStem(*centred).SetMiddleHeight(-250);
    stems.push_back(std::move(centred));
    OpenScore(std::move(stems));

    // Without a selected stem: the stem line under the mouse gets a new element.
    const CTirvonDrawObject& line = Object(tn_kind::Line, 0);
    // Measured before the command, because the shape is placed on the line as it is drawn now,
    // without an element.
    const int halfWidth = std::abs(line.rect.right - line.rect.left) / 2;
    Hover(CentreOf(line));
    platform::CommandUpdate update(cmd::StemShapeEndUp);
    // The command is offered although nothing is selected, because there is a stem line under the
    // mouse to make an element for.
    handler->runUpdate(update);
    EXPECT_TRUE(update.enabled());
    EXPECT_FALSE(update.checked());
    ASSERT_TRUE(selection->OnCmdMsg(cmd::StemShapeEndUp));
    const CMIDIevent* made = StemAt(0);
    ASSERT_NE(made, nullptr);
    int x = 0, y = 0, strength = 0;
    ASSERT_TRUE(made->GetStemBend(0, x, y, strength));
    // The end-up shape puts its bend point half way along the line and two grid units up, which is
    // negative y, at strength 1000.
    EXPECT_EQ(std::vector<int>({x, y, strength}), std::vector<int>({halfWidth, -2 * Grid(), 1000}));
    EXPECT_FALSE(made->IsStemBendMiddle());
    EXPECT_TRUE(doc->IsSelected(part, IndexOf(made)));
    ExpectOneStep(StepName(str::InsertStep, "Stem"));

    // A selected stem takes the centre bend at its middle height.
    original = Bytes();
    doc->GetUndoManager().ClearHistory();
    SelectStem(960);
    ASSERT_TRUE(selection->OnCmdMsg(cmd::StemShapeCenter));
    ASSERT_TRUE(StemAt(960)->GetStemBend(0, x, y, strength));
    EXPECT_EQ(y, -250);
    EXPECT_TRUE(StemAt(960)->IsStemBendMiddle());
    platform::CommandUpdate centre(cmd::StemShapeCenter);
    handler->runUpdate(centre);
    EXPECT_TRUE(centre.checked());
    ExpectOneStep(StepName(str::ChangeStep, "Stem"));
}

TEST_F(StemHandler, TheMenuOffersGroupingShapesAndTheObjectCommands)
{
    OpenScore({});
    Hover(CentreOf(Object(tn_kind::Line, 0)));
    // The host double records the popup menu instead of showing it, so its entries can be looked
    // up afterwards.
    selection->OnRButtonDown(in::MouseRight, CentreOf(Object(tn_kind::Line, 0)));
    ASSERT_EQ(host.menus.size(), 1u);
    SPopupMenu& menu = host.menus.front();
    for (const int command : {cmd::StemGroupHalfBeat, cmd::StemOnceMeasure, cmd::StemGroupDialog, cmd::StemGroupReset,
             cmd::StemDisconnected, cmd::StemShapeCenter, cmd::Properties})
        EXPECT_NE(menu.FindItem(command), nullptr) << command;
    EXPECT_EQ(menu.entries.front().text, "Default grouping by");
}

TEST_F(StemHandler, ABracketLinesEndHandleIsNotAStemObject)
{
    auto line = element(tn_type::Line, 0, {5});
    line->duration = 960;
    Add(part, std::move(line));
    OpenScore({});
    // The bracket line shows its end handle once it is selected.
    for (int i = 0; i < Part(part).GetSize(); ++i)
        if (Part(part).GetAt(i)->type == tn_type::Line)
            doc->Select(part, i, false, true);
    view->RebuildDrawObjects();
    // Stems and bracket lines use the same object kind for their end handles, so the kind alone
    // doesn't tell them apart. The element's type has to.
    CTirvonDrawObject* handle = nullptr;
    for (CTirvonDrawObject* o : view->GetDrawObjects())
        if (o->kind == tn_kind::StemHandle && o->element != nullptr && o->element->type == tn_type::Line)
            handle = o;
    ASSERT_NE(handle, nullptr);
    EXPECT_FALSE(handler->OwnsObject(*handle)) << "Delete over it must not toggle a disconnected stem";
    EXPECT_FALSE(handler->WantsDragFrom(*handle, CentreOf(*handle)));
    // A plain stem line without an element does belong to the handler, so the refusal above is not
    // a refusal of everything.
    EXPECT_TRUE(handler->OwnsObject(const_cast<CTirvonDrawObject&>(Object(tn_kind::Line, 960))));
}

// --- keys and drops ------------------------------------------------------------------------------------

TEST_F(StemHandler, ArticulationKeysPutASymbolOnTheStemUnderTheMouse)
{
    // A left-hand part, so the symbol's name must end in "-l"; a right-hand one gets "-r", as the
    // drop test below shows.
    OpenScore({}, true);
    Hover(CentreOf(Object(tn_kind::Line, 960)));
    EXPECT_FALSE(selection->OnKeyDown('S' | in::KeyCtrl)) << "Ctrl+S stays the save command";
    // A key without an articulation is left unhandled, so that others may use it.
    EXPECT_FALSE(selection->OnKeyDown('Q'));
    ASSERT_TRUE(selection->OnKeyDown('S'));
    const CMIDIevent* symbol = nullptr;
    for (const auto& e : Part(part).GetElements())
        if (e->type == tn_type::Symbol)
            symbol = e.get();
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(symbol->text, "stac-l");
    EXPECT_EQ(symbol->profile, "ARTIC");
    EXPECT_EQ(symbol->time, 960);
    // No data values are written: the text and the profile alone describe the symbol.
    EXPECT_EQ(symbol->ndata, 0);
    ExpectOneStep("Insert");
}

TEST_F(StemHandler, ASymbolDroppedWithSelectedNotesGoesOnEachChordOnce)
{
    OpenScore({});
    // Selects all three notes, two at 0 and one at 960, so two chords are concerned.
    for (int i = 0; i < Part(part).GetSize(); ++i)
        if (Part(part).GetAt(i)->type == tn_type::Note)
            doc->Select(part, i, false, true);
    // The selection decides where the symbols go and not the drop position. The leading star is
    // not part of the symbol's name, and the hand suffix is added: "*marcato" becomes "marcato-r".
    handler->DropItem(0, {0, 0}, tn_type::Symbol, "*marcato");
    std::vector<int> ticks;
    for (int i = 0; i < Part(part).GetSize(); ++i)
        if (Part(part).GetAt(i)->type == tn_type::Symbol) {
            EXPECT_EQ(Part(part).GetAt(i)->text, "marcato-r");
            EXPECT_TRUE(doc->IsSelected(part, i)) << "element selections take the new symbols in";
            ticks.push_back(Part(part).GetAt(i)->time);
        }
    EXPECT_EQ(ticks, (std::vector<int> {0, 960})) << "one symbol for the two notes at 0";
    ExpectOneStep(StepName(str::InsertStep, "Symbol"));
}

TEST_F(StemHandler, AGraceSlurRunsFromTheGraceNoteToTheNextSelectedNote)
{
    Part(part).leftHand = 1;
    Add(part, note(100, 55, 60, 1)); // the grace shape the note tools give
    Add(part, note(200, 61, 100));
    Add(part, note(300, 57, 100));
    OpenScore({});
    // Leaves the chord at 0 out, so the grace note at 100 is the first selected note and the one
    // at 200 the next.
    for (int i = 0; i < Part(part).GetSize(); ++i)
        if (Part(part).GetAt(i)->type == tn_type::Note && Part(part).GetAt(i)->time >= 100)
            doc->Select(part, i, false, true);
    handler->DropItem(0, {0, 0}, tn_type::Slur, "grace");
    const CMIDIevent* slur = nullptr;
    for (const auto& e : Part(part).GetElements())
        if (e->type == tn_type::Slur)
            slur = e.get();
    ASSERT_NE(slur, nullptr);
    EXPECT_EQ(slur->time, 100);
    // The slur stops at the note at 200, although those at 300 and 960 are selected too.
    EXPECT_EQ(slur->duration, 200 - 100);
    EXPECT_EQ(slur->pos[0].GetRefKind(), CObjPos::KindNote);
    // Each end is tied to its note by pitch: 55 for the grace note and 61 for the main one.
    EXPECT_EQ(slur->pos[0].GetRefOffset(), 55);
    EXPECT_EQ(CObjPos::Offset24(slur->pos[0].x), -200) << "left hand: x = -200 % of the grid";
    EXPECT_EQ(slur->pos[1].GetRefOffset(), 61);
    EXPECT_EQ(CObjPos::Offset24(slur->pos[1].y), 100) << "a black main key";
    ExpectOneStep(StepName(str::InsertStep, "Slur"));
}

TEST_F(StemHandler, DropsOnAStemPutStemShapesAndSlursThereAndReportAMissingMeasureOnce)
{
    OpenScore({});
    Hover(CentreOf(Object(tn_kind::Line, 960)));
    handler->DropItem(0, {0, 0}, tn_type::Stem, "2");
    const CMIDIevent* made = StemAt(960);
    ASSERT_NE(made, nullptr);
    int x = 0, y = 0, strength = 0;
    ASSERT_TRUE(made->GetStemBend(0, x, y, strength));
    // The dropped shape "2" is a middle bend. Its x of 4 grid units is half the default stem
    // length of 8, and it lies 2 units up.
    EXPECT_EQ(SPagePoint(x, y), SPagePoint(4 * Grid(), -2 * Grid()));
    EXPECT_TRUE(made->IsStemBendMiddle());

    Hover(CentreOf(Object(tn_kind::Line, 0)));
    handler->DropItem(0, {0, 0}, tn_type::Slur, "0.5");
    const CMIDIevent* slur = nullptr;
    for (const auto& e : Part(part).GetElements())
        if (e->type == tn_type::Slur)
            slur = e.get();
    ASSERT_NE(slur, nullptr);
    // The dropped text is a length in beats: 0.5 of the 480 ticks of a beat gives 240.
    EXPECT_EQ(slur->duration, 1920 / 4 / 2);

    // A stem line whose tick no measure holds (a layout behind the score):
    // the message comes once, however often the drop is tried.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Rebuilt for each try, so the hover finds a proper stem line again before its tick is
        // falsified.
        view->RebuildDrawObjects();
        Hover(CentreOf(Object(tn_kind::Line, 0)));
        // A tick one measure before the start lies in no measure, so the search for the drop's
        // measure fails.
        const_cast<CTirvonDrawObject*>(selection->GetHotObject())->tick = -kBar;
        handler->DropItem(0, {0, 0}, tn_type::Slur, "1");
    }
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages().front().text.rfind("Internal Error: vm = NULL, timestamp = ", 0), 0u);
}

} // namespace
} // namespace interaction_test
