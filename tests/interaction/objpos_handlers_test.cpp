// The object-position handlers on a real layout with the host double: drags
// handed over by the area slot re-anchor objects to notes, move them along
// staves, in time or over the page; Alt moves note-like symbols to another
// key; O and T copy an octave away; Space nudges keep each word's unit; a
// drag that ends where it began records nothing.
#include "selection_fixture.h"

#include "interaction/objpos_handlers.h"
#include "model/element_views.h"
#include "model/objpos.h"
#include "platform/input_keys.h"
#include "render/vis_meas_creator.h"
#include "render/vis_measure.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace interaction_test {
namespace {

using build_test::note;
using testdata::element;
namespace keys = platform::input;

// Bit 24, the first bit above the 24 that hold an offset. With it set the word counts in percent
// of the grid: 50 | kPercent is half a grid unit. Without it the word is in page units.
constexpr std::int32_t kPercent = 0x1000000;

// Pitch runs across the page and time runs down it, so a target's x comes from a key and its y
// from Measure(i).TickToY. Tests add their elements first and open the view afterwards, because
// ObjectOf and HeadAt search the objects the view has built. An edit may put a new element in
// place of the old one, so tests fetch the result again through OfType instead of reading the
// reference they started with.
class ObjPosHandlers : public SelectionFixture {
protected:
    // The view over what the test added, with the position handlers in their
    // slots and a stand-in for the area handler that hands drags over.
    void OpenWithHandlers(int length = 2 * kBar)
    {
        // Open comes first because it makes the selection that the handlers are installed into;
        // some tests reset the selection before they get here.
        Open(length);
        selection->InstallHandler(tn_handler::ObjPosPage, std::make_unique<CTirvonSelectObjPosPage>());
        selection->InstallHandler(tn_handler::ObjPosNote, std::make_unique<CTirvonSelectObjPosNote>());
        selection->InstallHandler(tn_handler::ObjPosBar, std::make_unique<CTirvonSelectObjPosBar>());
        selection->InstallHandler(tn_handler::ObjPosProfile, std::make_unique<CTirvonSelectObjPosProfile>());
        Install(tn_handler::Area, "area").takesOverDrags = true;
        selection->SetActiveHandler(tn_handler::Area);
    }

    CMIDIevent& AddSymbol(int tick, const CObjPos& pos, const char* name = "major")
    {
        auto symbol = element(tn_type::Symbol, tick);
        symbol->text = name;
        symbol->pos[0] = pos;
        // The reference is taken before the pointer is moved away. Ownership passes on but the
        // element keeps its address, so callers can still compare draw objects with it.
        CMIDIevent& added = *symbol;
        Add(1, std::move(symbol));
        return added;
    }

    const CTirvonDrawObject& ObjectOf(const CMIDIevent& e) const
    {
        // One element can have several draw objects, told apart by subIndex; index 0 gives one
        // fixed object to aim at. A missing object throws, so the test fails here and not later at
        // a wrong point.
        for (const CTirvonDrawObject* o : view->GetDrawObjects())
            if (o->element == &e && o->subIndex == 0)
                return *o;
        throw std::logic_error("the element was not built");
    }

    SPagePoint HeadAt(int tick) const
    {
        // The first head at the tick wins. Where two notes share a tick, a test has to search by
        // key instead, as the Alt drag does.
        for (const CTirvonDrawObject* o : OfKind(tn_kind::NoteHead))
            if (o->GetTick() == tick)
                return CentreOf(*o);
        throw std::logic_error("no head at that tick");
    }

    // The elements of part 1 of a type.
    std::vector<const CMIDIevent*> OfType(std::uint16_t type)
    {
        // The pointers follow the order of the part and do not own the elements, so a list taken
        // before an edit should not be used after it.
        std::vector<const CMIDIevent*> found;
        for (const auto& e : Part(1).GetElements())
            if (e->type == type)
                found.push_back(e.get());
        return found;
    }

    // A press at `from`, a drag through the middle to `to` and the release.
    void Drag(SPagePoint from, SPagePoint to, unsigned flags = 0)
    {
        // The move without a button lets the selection hover the object before the press arrives.
        // The press and the two drag moves carry MouseLeft while the release does not. From (100,
        // 200) to (300, 600) the drag passes through (200, 400).
        selection->OnMouseMove(flags, from);
        selection->OnLButtonDown(keys::MouseLeft | flags, from);
        selection->OnMouseMove(keys::MouseLeft | flags, {(from.x + to.x) / 2, (from.y + to.y) / 2});
        selection->OnMouseMove(keys::MouseLeft | flags, to);
        selection->OnLButtonUp(flags, to);
    }

    // Counts from 0, so Measure(1) is the one that holds tick kBar + 480. The reference belongs to
    // the current score layout and is best fetched again after the view is opened anew.
    const CVisMeasure& Measure(int i) const { return ScoreLayoutOf(*doc).GetMeasures().GetMeasure(i); }
    // The step Undo would undo; it changes with every step recorded.
    const void* Steps() { return doc->GetUndoManager().GetUndoStep(); }
};

TEST_F(ObjPosHandlers, ADraggedSymbolHangsOnTheNoteUnderThePointerWithItsOffsetsCleared)
{
    // The symbol hangs on key 60 at a tick where no head covers it.
    Add(1, note(480, 60, 480));
    Add(1, note(960, 64, 480));
    CObjPos pos;
    // The arguments are kind, reference, sub-option, x, y and percent flag. Sub-option 1 and the
    // offsets 30 and 40 differ from zero so that the checks can tell what the drop keeps from what
    // it clears.
    pos.Set(CObjPos::KindNote, 60, 1, 30, 40, false);
    const CMIDIevent& symbol = AddSymbol(0, pos);
    OpenWithHandlers();
    const SPagePoint from = CentreOf(ObjectOf(symbol));
    // The drop point is the head of key 64 at 960, so the anchor goes from key 60 to 64, the time
    // from 0 to 960 and the offsets from 30 and 40 to 0.
    Drag(from, HeadAt(960));
    const std::vector<const CMIDIevent*> symbols = OfType(tn_type::Symbol);
    ASSERT_EQ(symbols.size(), 1u);
    const CMIDIevent& moved = *symbols[0];
    EXPECT_EQ(moved.time, 960) << "the cursor tick, snapped to the grid";
    EXPECT_EQ(moved.pos[0].GetRefKind(), CObjPos::KindNote);
    EXPECT_EQ(moved.pos[0].GetRefOffset(), 64);
    EXPECT_EQ(moved.pos[0].GetSubOption(), 1) << "the sub-option stays";
    EXPECT_EQ(moved.pos[0].x, 0);
    EXPECT_EQ(moved.pos[0].y, 0);
    // rfind with start 0 yields 0 only when the text begins with the word, so whatever follows
    // "Change" does not matter.
    EXPECT_EQ(doc->GetUndoText().rfind("Change", 0), 0u);
    EXPECT_EQ(selection->GetActiveSlot(), tn_handler::Area) << "the release gives the press back";
    doc->Undo();
    // Undo has to bring back the whole position, including the offsets 30 and 40 that the drop
    // cleared.
    EXPECT_EQ(OfType(tn_type::Symbol)[0]->pos[0], pos);
}

TEST_F(ObjPosHandlers, AHoveringBracketItemPlacesFreelyInsteadOfOnTheSymbolUnderIt)
{
    Add(1, note(480, 60, 480));
    CObjPos pos;
    pos.Set(CObjPos::KindNote, 60, 1, 0, 0, false);
    const CMIDIevent& symbol = AddSymbol(480, pos);
    OpenWithHandlers();
    const CTirvonDrawObject& object = ObjectOf(symbol);
    // Inside the symbol, below its tick's line.
    const SPagePoint point{CentreOf(object).x, object.rect.bottom - 5};
    selection->HoverItem(0, point, tn_handler::ObjPosNote, "3");
    EXPECT_EQ(selection->cursorTick, 480) << "another item takes the symbol's tick";
    // Code "5" turns on free placement for the hover and "3" leaves it off, so the same point and
    // handler give two cursor ticks.
    selection->HoverItem(0, point, tn_handler::ObjPosNote, "5");
    EXPECT_GT(selection->cursorTick, 480) << "the bracket item takes the tick under the pointer";
}

TEST_F(ObjPosHandlers, AnAltDragOfASmallNoteChangesOnlyItsKeyAndFixesItsHead)
{
    Add(1, note(0, 60, 480));
    Add(1, note(0, 67, 480));
    CObjPos pos;
    pos.Set(CObjPos::KindNote, 60, 0, 0, -400, true);
    const CMIDIevent& small = AddSymbol(480, pos, "t-small");
    OpenWithHandlers();
    const SPagePoint from = CentreOf(ObjectOf(small));
    SPagePoint head67 {};
    // Both heads stand at tick 0, so HeadAt could return either of them; the key picks the upper
    // one.
    for (const CTirvonDrawObject* o : OfKind(tn_kind::NoteHead))
        if (o->element != nullptr && AsNote(*o->element).Key() == 67)
            head67 = CentreOf(*o);
    // Alt is a state of the host and not one of the mouse flags. It has to be set before the
    // press, since the press decides which slot takes the drag, and it is held until after the
    // release.
    host.alt = true;
    selection->OnMouseMove(0, from);
    selection->OnLButtonDown(keys::MouseLeft, from);
    EXPECT_EQ(selection->GetActiveSlot(), tn_handler::ObjPosNote) << "Alt on a note-like symbol";
    // Sideways to the key of the upper note, and a little down: the time stays.
    const SPagePoint to {head67.x, from.y + 300};
    selection->OnMouseMove(keys::MouseLeft, to);
    selection->OnLButtonUp(0, to);
    host.alt = false;
    const CMIDIevent& moved = *OfType(tn_type::Symbol)[0];
    EXPECT_EQ(moved.time, 480) << "the time stays";
    EXPECT_EQ(moved.pos[0].GetRefOffset(), 67);
    // The raw words are compared, so this covers the percent flag as well as the value -400.
    EXPECT_EQ(moved.pos[0].y, pos.y) << "the offsets stay";
    EXPECT_EQ(moved.GetAttrInt("note.center.fixed"), 1);
}

TEST_F(ObjPosHandlers, TCopiesAnOctaveUpInPlaceAndShiftOAddsACopyAnOctaveDown)
{
    Add(1, note(0, 60, 480));
    CObjPos pos;
    pos.Set(CObjPos::KindNote, 60, 0, 0, 0, false);
    const CMIDIevent& symbol = AddSymbol(0, pos);
    OpenWithHandlers();
    // Keys act on the hot object, so the symbol has to be hovered before a key is sent. It is
    // looked up afresh at each call because T leaves another element in its place.
    auto keyOn = [&] {
        selection->OnMouseMove(0, CentreOf(ObjectOf(*OfType(tn_type::Symbol)[0])));
        ASSERT_NE(selection->GetHotObject(), nullptr);
    };
    selection->SetActiveHandler(tn_handler::ObjPosNote);
    keyOn();
    ASSERT_EQ(selection->GetHotObject()->element, &symbol);
    EXPECT_TRUE(selection->OnKeyDown('T'));
    // Still one symbol: T replaces the original by its copy, and the key goes from 60 to 60 + 12 =
    // 72.
    ASSERT_EQ(OfType(tn_type::Symbol).size(), 1u);
    EXPECT_EQ(OfType(tn_type::Symbol)[0]->pos[0].GetRefOffset(), 72);
    // The view needs draw objects for the element T has written, or ObjectOf inside keyOn would
    // find nothing to hover.
    view->Rebuild();
    keyOn();
    EXPECT_TRUE(selection->OnKeyDown('O' | keys::KeyShift));
    std::vector<int> keysNow;
    for (const CMIDIevent* e : OfType(tn_type::Symbol))
        keysNow.push_back(e->pos[0].GetRefOffset());
    // With Shift the original at 72 stays and the copy lands on 72 - 12 = 60. The order of the two
    // in the part is left open.
    EXPECT_THAT(keysNow, ::testing::UnorderedElementsAre(72, 60));
    EXPECT_EQ(doc->GetUndoText().rfind("Insert", 0), 0u);
}

TEST_F(ObjPosHandlers, TOnAnElementTheDocumentKeepsChangesNothingAndRecordsNoStep)
{
    Add(1, note(0, 60, 480));
    CObjPos pos;
    pos.Set(CObjPos::KindNote, 60, 0, 0, 0, false);
    CMIDIevent& symbol = AddSymbol(0, pos);
    // A level other than 0 marks an element the document does not let go. T works by replacing, so
    // without this rule a copy on key 72 would stand beside the original on 60.
    symbol.level = 1; // from the template
    OpenWithHandlers();
    selection->SetActiveHandler(tn_handler::ObjPosNote);
    selection->OnMouseMove(0, CentreOf(ObjectOf(symbol)));
    const void* steps = Steps();
    // The key counts as handled although nothing changes; the unchanged step pointer below shows
    // that no empty undo step was recorded.
    EXPECT_TRUE(selection->OnKeyDown('T'));
    ASSERT_EQ(OfType(tn_type::Symbol).size(), 1u) << "no copy beside the kept original";
    EXPECT_EQ(OfType(tn_type::Symbol)[0]->pos[0].GetRefOffset(), 60);
    EXPECT_EQ(Steps(), steps);
}

TEST_F(ObjPosHandlers, SpaceNudgesKeepTheUnitOfEachOffsetWord)
{
    Add(1, note(0, 60, 480));
    CObjPos pos;
    pos.Set(CObjPos::KindNote, 60, 0, 150, 0, false);
    // Set applies its percent flag to both words, so the y word is written by hand to get page
    // units in x and percent in y.
    pos.y = 50 | kPercent;
    const CMIDIevent& symbol = AddSymbol(0, pos);
    OpenWithHandlers();
    selection->SetActiveHandler(tn_handler::ObjPosNote);
    selection->OnMouseMove(0, CentreOf(ObjectOf(symbol)));
    ASSERT_TRUE(selection->OnKeyDown(keys::vk::Space));
    const CObjPos& x = OfType(tn_type::Symbol)[0]->pos[0];
    // The raw word is compared: -200 in 24 bits is 0xFFFF38 with bit 24 clear. Offset24 would drop
    // the unit flag that this test is about.
    EXPECT_EQ(x.x, -200 & 0xFFFFFF) << "150 + 100 passes 200 and wraps to -200, still in page units";
    EXPECT_EQ(x.y, 50 | kPercent) << "the untouched y word keeps its percent flag";
}

TEST_F(ObjPosHandlers, APageTextDraggedPastItsEdgeStopsAtZero)
{
    struct Case {
        const char* name;
        std::int32_t offset;
        std::int32_t change;
        bool free;
        std::int32_t moved;
    };
    // An offset keeps its sign unless free is set. 300 - 500 would be -200 and stops at 0, while
    // -300 + 500 would be 200 and stops at -1, the last negative value. From 0 the offset may go
    // below zero, and with free set the plain sum -200 stands.
    const Case cases[] = {
        {"positive moves left past the edge", 300, -500, false, 0},
        {"positive within", 300, -100, false, 200},
        {"zero may turn negative", 0, -50, false, -50},
        {"negative moves right past the edge", -300, 500, false, -1},
        {"a tempo range moves freely", 300, -500, true, -200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CTirvonSelectObjPosPage::MovePageOffset(c.offset, c.change, c.free), c.moved);
    }
}

TEST_F(ObjPosHandlers, APageTextFollowsThePointerInPageUnits)
{
    Add(1, note(0, 60, 480));
    auto text = element(tn_type::RichText, 0);
    text->text = "{\\rtf1 Hello}";
    text->pos[0].Set(CObjPos::KindPage, 0, 0, 2000, 3000, false);
    CMIDIevent& block = *text;
    Add(1, std::move(text));
    OpenWithHandlers();
    const SPagePoint from = CentreOf(ObjectOf(block));
    // A page position takes the pointer's way unchanged: 2000 - 500 = 1500 and 3000 + 700 = 3700.
    Drag(from, from + SPagePoint {-500, 700});
    // The moved block is taken from the end of the part if it is there and found by type
    // otherwise. Both branches name an element owned by the part, so the reference outlives the
    // temporary list from OfType.
    const CObjPos& moved = Part(1).GetElements().back()->type == tn_type::RichText
        ? Part(1).GetElements().back()->pos[0]
        : OfType(tn_type::RichText)[0]->pos[0];
    EXPECT_EQ(moved.x, 1500);
    EXPECT_EQ(moved.y, 3700);
    EXPECT_EQ(doc->GetUndoText().rfind("Move", 0), 0u);
}

TEST_F(ObjPosHandlers, AStaffAnchoredSymbolMovesInTimeAndAlongTheStaff)
{
    Add(1, note(0, 60, 480));
    CObjPos pos;
    pos.Set(CObjPos::KindStaff, 0, 0, 100, 0, false);
    const CMIDIevent& symbol = AddSymbol(0, pos);
    OpenWithHandlers();
    const CTirvonDrawObject& object = ObjectOf(symbol);
    // Width of the symbol as drawn before the drag; abs because left and right may come in either
    // order.
    const std::int32_t w = std::abs(object.rect.right - object.rect.left);
    const SPagePoint from = CentreOf(object);
    const CVisMeasure& m = Measure(0);
    const SPagePoint to {from.x + 400, m.TickToY(960)};
    Drag(from, to);
    // The cast to a reference throws if the slot holds another type, so a wrong installation
    // cannot pass unnoticed.
    auto& bar = dynamic_cast<CTirvonSelectObjPosBar&>(selection->GetHandler(tn_handler::ObjPosBar));
    const CMIDIevent& moved = *OfType(tn_type::Symbol)[0];
    EXPECT_EQ(moved.time, 960);
    // The offset from this side of the staff counts against the page's x, hence the minus signs,
    // and half the width is added because the symbol was held at its centre. With GetXOffset() at
    // 500 and a width of 200 the result would be -600.
    EXPECT_EQ(CObjPos::Offset24(moved.pos[0].x), -bar.GetXOffset() - w / 2);
    EXPECT_EQ(moved.pos[0].y, 0);
    EXPECT_EQ(doc->GetUndoText().rfind("Move", 0), 0u);
    // The release does not run the selection's release again: the area slot
    // gets back one hover and no release of its own.
    const std::vector<std::string> calls = Calls();
    // The search runs backwards, and base() of the hit points just behind it in forward order. The
    // slice down to end() is therefore what the area slot was sent after its last drag call.
    const auto lastDrag = std::find_if(calls.rbegin(), calls.rend(),
        [](const std::string& c) { return c.rfind("area:OnDrag", 0) == 0; });
    EXPECT_THAT(std::vector<std::string>(lastDrag.base(), calls.end()),
        ::testing::ElementsAre("area:OnHover(" + std::to_string(to.x) + "," + std::to_string(to.y) + ")"));
}

TEST_F(ObjPosHandlers, AnAutomaticSymbolDraggedDownABeatMovesInTimeOnly)
{
    Add(1, note(1440, 60, 480));
    const CMIDIevent& symbol = AddSymbol(0, CObjPos {});
    OpenWithHandlers();
    const SPagePoint from = CentreOf(ObjectOf(symbol));
    const CVisMeasure& m = Measure(0);
    // The target is also shifted sideways, to the middle of the measure. An automatic position has
    // no offset to take that up, so the position must still equal the default one.
    const SPagePoint to {(m.measureRect.left + m.measureRect.right) / 2, m.TickToY(480)};
    Drag(from, to);
    const CMIDIevent& moved = *OfType(tn_type::Symbol)[0];
    EXPECT_EQ(moved.time, 480);
    EXPECT_EQ(moved.pos[0], CObjPos {});
    doc->Undo();
    EXPECT_EQ(OfType(tn_type::Symbol)[0]->time, 0);
}

TEST_F(ObjPosHandlers, ADragThatEndsWhereItBeganRecordsNoStep)
{
    Add(1, note(0, 60, 480));
    CObjPos pos;
    pos.Set(CObjPos::KindNote, 60, 0, 0, 0, false);
    const CMIDIevent& onNote = AddSymbol(0, pos);
    const CMIDIevent& automatic = AddSymbol(960, CObjPos {});
    OpenWithHandlers();
    // The note-anchored and the automatic symbol take different ways through a drag. The pointers
    // stay usable in the second round because the first one must not have replaced anything.
    for (const CMIDIevent* e : {&onNote, &automatic}) {
        const SPagePoint at = CentreOf(ObjectOf(*e));
        selection->OnMouseMove(0, at);
        selection->OnLButtonDown(keys::MouseLeft, at);
        // A real move of 300 units comes before the return, so the drag is under way and the
        // release has to compare the result with the original instead of relying on there having
        // been no movement.
        selection->OnMouseMove(keys::MouseLeft, at + SPagePoint {0, 300});
        selection->OnMouseMove(keys::MouseLeft, at);
        selection->OnLButtonUp(0, at);
    }
    // No step at all may exist: what the fixture added was not recorded, so even one empty step
    // would make this pointer non-null.
    EXPECT_EQ(Steps(), nullptr);
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(ObjPosHandlers, HoversAndDragsAllOverThePageShowNoInternalError)
{
    Add(1, note(0, 60, 480));
    CObjPos pos;
    pos.Set(CObjPos::KindNote, 60, 0, 0, 0, false);
    AddSymbol(0, pos);
    OpenWithHandlers();
    const SPageRect page {0, 0, 22000, 30000};
    for (const int slot : {tn_handler::ObjPosNote, tn_handler::ObjPosBar, tn_handler::ObjPosProfile}) {
        selection->SetActiveHandler(slot);
        // The grid starts 1000 units outside the page and steps by 1500, giving 21 rows of 16
        // points for each slot. It covers points left of and above the page as well as gaps
        // between staves.
        for (std::int32_t y = page.top - 1000; y < page.bottom; y += 1500)
            for (std::int32_t x = page.left - 1000; x < page.right; x += 1500) {
                selection->OnMouseMove(0, {x, y});
                // A move with the button down but no press before it, so the handlers must cope
                // without a drag of their own having begun.
                selection->OnMouseMove(keys::MouseLeft, {x, y});
            }
    }
    EXPECT_TRUE(prompts.messages().empty());
}

TEST_F(ObjPosHandlers, ABracketOnNotesDraggedWholeShiftsEachEndInItsOwnUnit)
{
    Add(1, note(0, 60, 480));
    auto line = element(tn_type::Line, 960, {5}); // clear of the note's stem
    // The first end counts in percent and the second in page units, so one sideways move has to be
    // written in two ways.
    line->pos[0].Set(CObjPos::KindNote, 60, 0, 0, 0, true);
    line->pos[1].Set(CObjPos::KindNote, 72, 0, 0, 0, false);
    const CMIDIevent* bracket = line.get();
    Add(1, std::move(line));
    OpenWithHandlers();
    const CTirvonDrawObject* body = nullptr;
    for (const CTirvonDrawObject* o : view->GetDrawObjects())
        if (o->element == bracket && !o->selectOnly)
            body = o;
    ASSERT_NE(body, nullptr);
    const int grid = doc->GetLayout().GetPartBandSize(1);
    const SPagePoint from = CentreOf(*body);
    const std::int32_t beat = Measure(0).TickToY(480) - Measure(0).TickToY(0);
    Drag(from, from + SPagePoint {2 * grid, beat});
    const CMIDIevent& moved = *OfType(tn_type::Line)[0];
    EXPECT_EQ(moved.time, 960 + 480);
    // Two grid units are 200 percent for the first end and 2 * grid page units for the second,
    // while one beat down adds 480 to the time of 960.
    EXPECT_EQ(moved.pos[0].x, 200 | kPercent) << "two grid units in percent";
    EXPECT_EQ(moved.pos[1].x, 2 * grid) << "the same distance in page units";
    EXPECT_EQ(moved.pos[1].GetRefOffset(), 72) << "the ends keep their notes";
    EXPECT_EQ(doc->GetUndoText().rfind("Change", 0), 0u);
}

// Adds palette drops to the same setup. The base tests are not run again, since TEST_F ties a test
// to the fixture it names.
class ObjPosDrops : public ObjPosHandlers {
protected:
    // The note handler active with the cursor on key 76 of staff 0 at 480.
    SPagePoint HoverKey76()
    {
        OpenWithHandlers();
        selection->SetActiveHandler(tn_handler::ObjPosNote);
        const CVisMeasure& m = Measure(0);
        const SPageRect r = ScoreLayoutOf(*doc).GetBands().GetNoteRect(76, 0);
        // The key's rectangle counts from the left of the measure, so measureRect.left is added.
        // Ten units below the line of tick 480 still snap back to 480.
        const SPagePoint at {m.measureRect.left + (r.left + r.right) / 2, m.TickToY(480) + 10};
        selection->OnMouseMove(0, at);
        // The cursor is checked before the drop, so a wrong aim is not mistaken for a wrong drop.
        EXPECT_EQ(selection->cursorKey, 76);
        EXPECT_EQ(selection->cursorTick, 480);
        return at;
    }
    CTirvonSelectionHandler& NoteHandler() { return selection->GetHandler(tn_handler::ObjPosNote); }
};

TEST_F(ObjPosDrops, PaletteItemsHangOnTheKeyUnderThePointerAndAreSelected)
{
    struct Case {
        const char* name;
        std::uint16_t type;
        const char* code;
        bool onNote; // its first position refers to key 76
    };
    const Case cases[] = {
        {"fingering text", tn_type::Text, "FINGER.1", true},
        {"symbol", tn_type::Symbol, "trill", true},
        {"pedal", tn_type::Controller, "*64", false},
        {"line", tn_type::Line, "1", true},
        {"keyboard bracket", tn_type::Line, "5", false},
        {"ornament", tn_type::Ornament, "2", true},
        {"beat line", tn_type::Beatline, "1000", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The selection is released before the document it works on is replaced.
        selection.reset();
        // The new document is built before the assignment destroys the old one, so the services
        // can still be read from it.
        doc = std::make_unique<CTirvonDoc>(doc->GetServices());
        doc->GetScore().division = 480;
        // An empty track takes index 0, so the part made next is the part 1 that Add and OfType
        // use.
        doc->GetScore().parts.push_back(std::make_unique<CMIDItrack>());
        AddPart(0);
        Add(1, note(0, 60, 480));
        const SPagePoint at = HoverKey76();
        NoteHandler().DropItem(0, at, c.type, c.code);
        const std::vector<const CMIDIevent*> added = OfType(c.type);
        ASSERT_EQ(added.size(), 1u);
        EXPECT_EQ(added[0]->time, 480);
        EXPECT_EQ(added[0]->selected, 1) << "the new element alone is selected";
        if (c.onNote) {
            EXPECT_EQ(added[0]->pos[0].GetRefKind(), CObjPos::KindNote);
            // A line refers to a key three below the cursor, 73 for key 76, so 3 is added back
            // before comparing.
            EXPECT_EQ(added[0]->pos[0].GetRefOffset() + (c.type == tn_type::Line ? 3 : 0), 76);
        }
        EXPECT_EQ(doc->GetUndoText().rfind("Insert", 0), 0u);
    }
}

TEST_F(ObjPosDrops, AGraceNoteItemWritesTheSmallNoteTheNoteAndASelectedSlur)
{
    Add(1, note(0, 60, 480));
    const SPagePoint at = HoverKey76();
    NoteHandler().DropItem(0, at, tn_type::Ornament, "4");
    const std::vector<const CMIDIevent*> small = OfType(tn_type::Symbol);
    ASSERT_EQ(small.size(), 1u);
    EXPECT_EQ(small[0]->text, "t-small");
    // The small note sits two keys above the main one: 78 for the cursor key 76.
    EXPECT_EQ(small[0]->pos[0].GetRefOffset(), 76 + 2);
    bool noteAdded = false;
    for (const CMIDIevent* n : OfType(tn_type::Note))
        noteAdded = noteAdded || (n->time == 480 && AsNote(*n).Key() == 76);
    EXPECT_TRUE(noteAdded);
    const std::vector<const CMIDIevent*> slurs = OfType(tn_type::Slur);
    ASSERT_EQ(slurs.size(), 1u);
    EXPECT_EQ(slurs[0]->selected, 1);
    EXPECT_EQ(CObjPos::Offset24(slurs[0]->pos[2].y), -200);
    doc->Undo();
    EXPECT_TRUE(OfType(tn_type::Symbol).empty()) << "one step for all three";
    // A single undo leaves just the note on key 60 that the test began with.
    EXPECT_EQ(OfType(tn_type::Note).size(), 1u);
}

TEST_F(ObjPosDrops, AnOrnamentFromTheListNeedsTheDialogsOk)
{
    Add(1, note(0, 60, 480));
    const SPagePoint at = HoverKey76();
    NoteHandler().DropItem(0, at, tn_type::Ornament, "5");
    ASSERT_EQ(host.edits.size(), 1u);
    EXPECT_TRUE(OfType(tn_type::Symbol).empty()) << "cancelled: nothing added";
    EXPECT_EQ(doc->GetUndoManager().GetUndoStep(), nullptr);
    // Until an answer is set the host cancels the edit. This one fills in the text and returns Ok,
    // and the same drop then adds the symbol.
    host.editAnswer = [](const SElementEdit&, CMIDIevent& result, int&) {
        result.text = "turn";
        return EElementEditResult::Ok;
    };
    NoteHandler().DropItem(0, at, tn_type::Ornament, "5");
    ASSERT_EQ(OfType(tn_type::Symbol).size(), 1u);
    EXPECT_EQ(OfType(tn_type::Symbol)[0]->text, "turn");
}

TEST_F(ObjPosDrops, ACrescendoDroppedOnAStaffFillsTheMeasureUnderThePointer)
{
    Add(1, note(0, 60, 480));
    Part(1).active = 1;
    OpenWithHandlers();
    selection->SetActiveHandler(tn_handler::ObjPosBar);
    const CVisMeasure& m = Measure(1);
    const SPagePoint at {(m.measureRect.left + m.measureRect.right) / 2, m.TickToY(kBar + 480) + 10};
    selection->OnMouseMove(0, at);
    selection->GetHandler(tn_handler::ObjPosBar).DropItem(0, at, tn_type::Crescendo, "2");
    const std::vector<const CMIDIevent*> added = OfType(tn_type::Crescendo);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0]->time, kBar + 480);
    // The crescendo starts at the snapped cursor tick and not at the bar line; its duration is the
    // length of the measure under the pointer.
    EXPECT_EQ(added[0]->duration, m.length);
    EXPECT_EQ(AsCrescendo(*added[0]).Kind(), 1) << "the code's number less one: a diminuendo";
}

} // namespace
} // namespace interaction_test
