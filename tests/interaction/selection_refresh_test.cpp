// The object under the mouse across builds, undo steps and live edits, in
// one view and in two views of one document, and the edits the selection
// makes itself.
#include "selection_fixture.h"

#include "document/string_ids.h"
#include "interaction/string_ids.h"
#include "model/element_views.h"
#include "platform/input_keys.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace interaction_test {
namespace {

using build_test::note;
using testdata::element;

// The selection points at a draw object of its view, and these tests check that the pointer is
// dropped when a build, an undo step or a live edit could leave it dangling, and that the next
// mouse event finds the object afresh. The elements go into the part before Open builds the view,
// and a hover then sets the hot object that the step under test must clear. Further tests cover
// what the selection does itself: flipping a slur, adding a part after a prompt and working out
// grace note distances.
std::unique_ptr<CMIDIevent> stem(int time, int length)
{
    return element(tn_type::Stem, time, {0, 0, 0, 0, length, 0});
}

// Finds the first element with this type and time, or -1 if there is none. The index is a position
// in the part and can shift when elements are added or removed, so callers look it up right before
// they use it.
int IndexOf(const CMIDItrack& part, std::uint16_t type, int time)
{
    const auto& elements = part.GetElements();
    for (std::size_t i = 0; i < elements.size(); ++i)
        if (elements[i]->type == type && elements[i]->time == time)
            return static_cast<int>(i);
    return -1;
}

// The handler pointers stay null until OpenTwoStems runs. The selection owns the handlers, so the
// pointers must not be used after it is gone.
class SelectionRefresh : public SelectionFixture {
protected:
    // Two chords with stems of their own, both stems selected so that their
    // handles can be grabbed.
    void OpenTwoStems()
    {
        Add(1, stem(0, 300));
        Add(1, note(0, 60, 480));
        Add(1, stem(960, 300));
        Add(1, note(960, 64, 480));
        Open(kBar);
        // The stems are looked up by type and time, so the test does not depend on where Add
        // placed them in the part.
        doc->Select(1, IndexOf(Part(1), tn_type::Stem, 0), false, true);
        doc->Select(1, IndexOf(Part(1), tn_type::Stem, 960), false, true);
        area = &Install(tn_handler::Area, "area");
        stemHandler = &Install(tn_handler::ObjPosStem, "stem");
        selection->SetActiveHandler(tn_handler::Area);
    }

    // Returns the point by value, so it stays usable after a build replaces the draw objects. The
    // stem must be selected, or there is no handle to find and this throws.
    SPagePoint HandleAt(int tick)
    {
        for (const CTirvonDrawObject* o : view->GetDrawObjects())
            if (o->kind == tn_kind::StemHandle && o->GetTick() == tick)
                return CentreOf(*o);
        throw std::logic_error("no stem handle at " + std::to_string(tick));
    }

    LoggingHandler* area = nullptr;
    LoggingHandler* stemHandler = nullptr;
};

TEST_F(SelectionRefresh, PressOnAStemHandleReachesTheStemSlot)
{
    OpenTwoStems();
    const SPagePoint first = HandleAt(0);
    selection->OnMouseMove(0, first);
    ASSERT_NE(selection->GetHotObject(), nullptr);
    ASSERT_EQ(selection->GetHotObject()->kind, tn_kind::StemHandle);
    selection->OnLButtonDown(platform::input::MouseLeft, first);
    // The stem handler has neither wantsDrag nor owns set, so the selection itself picks this slot
    // from the kind of the hot object.
    EXPECT_EQ(selection->GetActiveSlot(), tn_handler::ObjPosStem);
    selection->OnLButtonUp(0, first);
    EXPECT_EQ(selection->GetActiveSlot(), tn_handler::Area);
}

TEST_F(SelectionRefresh, AfterARebuildThePressFindsTheObjectUnderItAgain)
{
    OpenTwoStems();
    selection->OnMouseMove(0, HandleAt(0));
    ASSERT_NE(selection->GetHotObject(), nullptr);
    selection->RefreshDrawing();
    EXPECT_EQ(selection->GetHotObject(), nullptr) << "the build forgot the hovered object";
    // The position is read after the build, from the new draw objects. The other stem is used on
    // purpose: tick 960 below shows that the press made its own hit test, with no mouse move
    // before it, and did not fall back on the handle at tick 0.
    const SPagePoint second = HandleAt(960);
    log.clear();
    selection->OnLButtonDown(platform::input::MouseLeft, second);
    EXPECT_EQ(selection->GetActiveSlot(), tn_handler::ObjPosStem);
    ASSERT_NE(selection->GetHotObject(), nullptr);
    EXPECT_EQ(selection->GetHotObject()->GetTick(), 960);
    EXPECT_THAT(Calls(), ::testing::Contains(::testing::StartsWith("stem:OnLButtonDown")));
    selection->OnLButtonUp(0, second);
}

TEST_F(SelectionRefresh, EveryBuildUndoStepAndLiveEditForgetsTheHotObject)
{
    Add(1, note(0, 60, 480));
    Open(kBar);
    const SPagePoint head = CentreOf(*OfKind(tn_kind::NoteHead).at(0));
    // Puts the mouse on the head again and tells whether it was hit. Each step below needs this
    // first, since a hot object that is already null would prove nothing.
    const auto hover = [&] {
        selection->OnMouseMove(0, head);
        return selection->GetHotObject() != nullptr;
    };
    ASSERT_TRUE(hover());
    view->RebuildDrawObjects();
    EXPECT_EQ(selection->GetHotObject(), nullptr) << "a build of the view";
    ASSERT_TRUE(hover());
    doc->BeginAction(str::ChangeStep, "a", "b");
    EXPECT_EQ(selection->GetHotObject(), nullptr) << "an undo step opened";
    ASSERT_TRUE(hover());
    selection->NoteLiveEdit();
    EXPECT_EQ(selection->GetHotObject(), nullptr) << "a live edit";
    EXPECT_FALSE(view->IsStale()) << "the editing view built again at once";
}

TEST_F(SelectionRefresh, AnEditInOneViewNeverLeavesTheOtherWithARemovedElement)
{
    Add(1, note(0, 60, 480));
    Add(1, note(480, 62, 480));
    Open(kBar);
    CTirvonCoreView second(*doc, settings, metrics);
    second.Rebuild();
    FakeHost secondHost;
    // Declared after its view and host, so it is destroyed before them.
    CTirvonSelection secondSelection(second, secondHost);
    const CTirvonDrawObject* head = nullptr;
    for (const CTirvonDrawObject* o : second.GetDrawObjects())
        if (o->ResolvedKind() == tn_kind::NoteHead && o->GetTick() == 0)
            head = o;
    ASSERT_NE(head, nullptr);
    // The point is copied now because the head must not be read once its note is deleted.
    const SPagePoint at = CentreOf(*head);
    secondSelection.OnMouseMove(0, at);
    ASSERT_NE(secondSelection.GetHotObject(), nullptr);

    doc->BeginAction(str::ChangeStep, "note", "");
    ASSERT_TRUE(doc->DeleteEvent(1, IndexOf(Part(1), tn_type::Note, 0)));
    // This builds the first view again but not the second, whose draw objects still date from
    // before the deletion. Its hot object must therefore be gone already, while the view itself
    // may stay stale until it is next used.
    selection->RefreshDrawing();

    EXPECT_EQ(secondSelection.GetHotObject(), nullptr) << "the other view's object under the mouse is gone";
    EXPECT_TRUE(second.IsStale());
    secondSelection.OnMouseMove(0, at);
    EXPECT_FALSE(second.IsStale()) << "the hit test built the other view again first";
    for (const CTirvonDrawObject* o : second.GetDrawObjects())
        if (o->element != nullptr && o->element->type == tn_type::Note) {
            EXPECT_NE(o->element->time, 0) << "no object of the removed note";
        }
}

TEST_F(SelectionRefresh, SpaceFlipsTheSlurUnderTheMouseInOneUndoStep)
{
    Add(1, note(0, 60, 480));
    Add(1, note(960, 64, 480));
    // The slur starts with a single data value. Setting its side needs more than that, so the flip
    // has to lengthen the data, which the ndata check below confirms.
    auto slur = element(tn_type::Slur, 0, {240});
    slur->duration = 960;
    Add(1, std::move(slur));
    Open(kBar);
    Install(tn_handler::Area, "area");
    selection->SetActiveHandler(tn_handler::Area);
    const CTirvonDrawObject* block = nullptr;
    for (const CTirvonDrawObject* o : view->GetDrawObjects())
        if (o->element != nullptr && o->element->type == tn_type::Slur)
            block = o;
    ASSERT_NE(block, nullptr);
    // Set directly, so the test does not depend on hitting the curve with the mouse.
    selection->SetHotObject(const_cast<CTirvonDrawObject*>(block));
    log.clear();
    EXPECT_TRUE(selection->OnKeyDown(platform::input::vk::Space));
    const CMIDIevent* flipped = Part(1).GetAt(IndexOf(Part(1), tn_type::Slur, 0));
    ASSERT_NE(flipped, nullptr);
    // Bit 0 of the slur type holds the side, and the flip turns it from 0 to 1.
    EXPECT_EQ(AsSlur(*flipped).SlurType() & 1, 1);
    EXPECT_GE(flipped->ndata, 6);
    EXPECT_EQ(doc->GetUndoText().rfind("Change", 0), 0u);
    EXPECT_EQ(selection->GetHotObject(), nullptr);
    EXPECT_TRUE(Calls().empty()) << "no handler saw the key";

    // The flip cleared the hot object, so the same key now goes to the active handler as code 32.
    EXPECT_TRUE(selection->OnKeyDown(platform::input::vk::Space));
    EXPECT_THAT(Calls(), ::testing::ElementsAre("area:OnKeyDown(32)")) << "no slur under the mouse";
}

TEST_F(SelectionRefresh, AStaffWithoutAPartGetsOneOnlyWhenTheUserAgrees)
{
    Open(kBar);
    Part(1).active = 1;
    EXPECT_EQ(selection->EnsurePartForBar(0), -1) << "the staff has its active part";
    EXPECT_EQ(selection->EnsurePartForBar(-1), -1);
    EXPECT_TRUE(prompts.messages().empty());

    // Moving the part to band 1 leaves band 0 without one, so from here on each call has to ask.
    // The scripted answers are used up in order, one for each call.
    Part(1).band = 1;
    const int parts = doc->GetScore().GetPartCount();
    prompts.script({platform::PromptAnswer::Cancel, platform::PromptAnswer::No, platform::PromptAnswer::Yes});
    // Cancel changes nothing and sends no command. Its -1 is also the answer for No and for a
    // staff that needs no part, so the result alone does not tell them apart.
    EXPECT_EQ(selection->EnsurePartForBar(0), -1);
    EXPECT_TRUE(host.commands.empty());
    EXPECT_EQ(selection->EnsurePartForBar(0), -1);
    EXPECT_THAT(host.commands, ::testing::ElementsAre(32776)) << "No opens the part overview";
    const int made = selection->EnsurePartForBar(0);
    // The new part is appended, so its index is the old part count.
    EXPECT_EQ(made, parts);
    ASSERT_EQ(doc->GetScore().GetPartCount(), parts + 1);
    EXPECT_EQ(Part(made).band, 0);
    EXPECT_EQ(Part(made).active, 1);
    EXPECT_EQ(doc->GetUndoText(), "Insert part ");
    EXPECT_EQ(prompts.messages().size(), 3u);
}

TEST_F(SelectionRefresh, GraceNotesKeepTheirDistanceByKeyColourAndSide)
{
    Open(kBar);
    const int c = doc->GetLayout().GetPartBandSize(1);
    // From 8 up, c / 4 is at least 2, which keeps the three distances apart.
    ASSERT_GE(c, 8);
    struct Case {
        const char* name;
        bool grace;
        int side;
        int key;
        int distance;
    };
    // For c = 8 this gives 20, the narrow distance is 18 and a grace target gets 16. The quarter
    // is rounded down before it is doubled: c = 10 gives 24, not 25.
    const int wide = 2 * c + 2 * (c / 4);
    const int narrow = 2 * c + c / 4;
    // Side -1 is above and 1 is below. Key 61 is black and 60 is white, and the wide distance goes
    // to black above and white below. Key -11 has pitch class 1, like 61, but -11 % 12 is -11 in
    // C++, so the remainder must be brought into 0 to 11 before the colour is looked up.
    for (const Case g : {Case {"grace target", true, -1, 61, 2 * c}, Case {"black above", false, -1, 61, wide},
             Case {"black below", false, 1, 61, narrow}, Case {"white above", false, -1, 60, narrow},
             Case {"white below", false, 1, 60, wide}, Case {"negative key's pitch class", false, -1, -11, wide}}) {
        SCOPED_TRACE(g.name);
        EXPECT_EQ(selection->GetGraceDistance(1, g.grace, g.side, g.key), g.distance);
    }
}

} // namespace
} // namespace interaction_test
