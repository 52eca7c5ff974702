// Palette items through the selection, headless: the hover delivered to the
// named handler, slurs and lines between two selected notes, grace slurs,
// and what goes on to the handler.
#include "selection_fixture.h"

#include "model/element_views.h"
#include "model/objpos.h"
#include "render/draw_object.h"

#include <gtest/gtest.h>

namespace interaction_test {
namespace {

using build_test::note;
using testdata::element;

// Notes what the selection's hover flags were while it hovered.
class HoverProbe final : public CTirvonSelectionHandler {
public:
    void OnHover(SPagePoint) override
    {
        // The flags are copied during the call because the selection takes them back once the
        // hover is over; a test reading them afterwards would find them off.
        hovers.push_back({GetSelection().GetActiveSlot(), GetSelection().paletteHover, GetSelection().graceHover,
            freePlacement});
    }
    void SetFreePlacement(bool on) override { freePlacement = on; }
    void DropItem(unsigned, SPagePoint, int type, const char* code) override
    {
        // Stores type and code as "type:code", so a test can compare everything that was passed on
        // in one go.
        drops.push_back(std::to_string(type) + ":" + code);
    }

    struct SHover {
        int slot;
        bool palette;
        bool grace;
        bool freePlacement;
        // The defaulted comparison lets whole lists of hovers be compared with EXPECT_EQ.
        bool operator==(const SHover&) const = default;
    };
    std::vector<SHover> hovers;
    std::vector<std::string> drops;
    bool freePlacement = false;
};

std::unique_ptr<CMIDIevent> smallNote(int time, int key)
{
    // A small note is a symbol and not a note element: its key is the reference of its first
    // position, which is where the tests read it back.
    auto symbol = element(tn_type::Symbol, time, {}, "t-small");
    symbol->pos[0].Set(CObjPos::KindNote, key, 0, 0, 0, false);
    return symbol;
}

// The tests select elements in the document first and then send hovers and drops through the
// selection, which either acts on the selected pair itself or passes the item on to the handler in
// the named slot. A probe in that slot shows which of the two happened.
class PaletteDrop : public SelectionFixture {
protected:
    CMIDIevent* At(int part, std::uint16_t type, int time, int n = 0)
    {
        // n is counted down only at elements that match type and time, because && stops earlier
        // for the others. So n = 1 gives the second match, and null means there are not enough
        // matches.
        for (int i = 0; i < Part(part).GetSize(); ++i)
            if (Part(part).GetAt(i)->type == type && Part(part).GetAt(i)->time == time && n-- == 0)
                return Part(part).GetAt(i);
        return nullptr;
    }
    // Adds to what is already selected, so two calls make a pair; tests that need a fresh pair
    // clear the selection first.
    void SelectElement(int part, const CMIDIevent* e) { doc->Select(part, Part(part).IndexOf(*e), false, true); }
    // The centre of the note head drawn for the element at its own tick.
    SPagePoint HeadOf(const CMIDIevent* e)
    {
        // A held note also draws continuation dots under the same element, but at later ticks. The
        // comparison with the element's own time leaves them out.
        for (const CTirvonDrawObject* o : view->GetDrawObjects())
            if (o->element == e && o->ResolvedKind() == tn_type::Note && o->GetTick() == e->time)
                return CentreOf(*o);
        throw std::logic_error("no head");
    }
    std::vector<CMIDIevent*> Slurs(int part)
    {
        std::vector<CMIDIevent*> slurs;
        for (const auto& e : Part(part).GetElements())
            if (e->type == tn_type::Slur)
                slurs.push_back(e.get());
        return slurs;
    }
    HoverProbe& InstallProbe(int slot)
    {
        auto probe = std::make_unique<HoverProbe>();
        // The reference is taken before ownership passes to the selection, so it is good for as
        // long as the probe stays in its slot.
        HoverProbe& installed = *probe;
        selection->InstallHandler(slot, std::move(probe));
        return installed;
    }
};

TEST_F(PaletteDrop, AHoverGoesToTheNamedHandlerForThatCallOnly)
{
    Open(kBar);
    HoverProbe& notes = InstallProbe(tn_handler::Note);
    HoverProbe& positions = InstallProbe(tn_handler::ObjPosNote);
    selection->SetActiveHandler(tn_handler::Area);
    // The first code belongs to a grace note and raises the grace flag. Of the two items sent to
    // the position handler, "5" asks for free placement and "3" does not.
    selection->HoverItem(0, {100, 100}, tn_handler::Note, "n5");
    selection->HoverItem(0, {100, 100}, tn_handler::ObjPosNote, "5");
    selection->HoverItem(0, {100, 100}, tn_handler::ObjPosNote, "3");
    EXPECT_EQ(notes.hovers, (std::vector<HoverProbe::SHover>{{tn_handler::Note, true, true, false}}));
    const std::vector<HoverProbe::SHover> expected
        = {{tn_handler::ObjPosNote, true, false, true}, {tn_handler::ObjPosNote, true, false, false}};
    EXPECT_EQ(positions.hovers, expected);
    // The slot, the hover flag and the free placement hold for one call and are put back after it,
    // so a hover cannot change what the next click does.
    EXPECT_EQ(selection->GetActiveSlot(), tn_handler::Area);
    EXPECT_FALSE(selection->paletteHover);
    EXPECT_FALSE(positions.freePlacement);
}

TEST_F(PaletteDrop, ASlurOnOneOfTwoSelectedNotesJoinsThemWhateverItsCode)
{
    Add(1, note(0, 60, 480));
    Add(1, note(960, 64, 480));
    Open(kBar);
    HoverProbe& stems = InstallProbe(tn_handler::ObjPosStem);
    CMIDIevent* first = At(1, tn_type::Note, 0);
    CMIDIevent* second = At(1, tn_type::Note, 960);
    SelectElement(1, first);
    SelectElement(1, second);

    // The pair is selected but the point hits neither note, so no slur is made. The drop is not
    // passed on either, as the empty list at the end shows.
    selection->DropItem(0, {1, 1}, tn_handler::ObjPosStem, tn_type::Slur, "2");
    EXPECT_TRUE(Slurs(1).empty()) << "nowhere near the notes";

    selection->DropItem(0, HeadOf(second), tn_handler::ObjPosStem, tn_type::Slur, "2");
    ASSERT_EQ(Slurs(1).size(), 1u);
    const CMIDIevent& slur = *Slurs(1)[0];
    EXPECT_EQ(slur.time, 0);
    EXPECT_EQ(slur.duration, 960);
    // The low bit holds the placement and comes out as 1 although the item's code was "2".
    EXPECT_EQ(AsSlur(slur).SlurType() & 1, 1) << "dropped on a selected note: placement 1";
    EXPECT_EQ(doc->GetSelection(), tn_select::Elements);
    int part = -1;
    int index = -1;
    // The two notes lose their selection to the slur, so asking for the next selected element
    // gives null.
    EXPECT_EQ(doc->GetFirstSelected(part, index), &slur) << "the slur alone is selected";
    EXPECT_EQ(doc->GetNextSelected(part, index), nullptr);
    EXPECT_TRUE(stems.drops.empty());
}

TEST_F(PaletteDrop, AThirdSelectedElementSendsTheSlurToTheHandler)
{
    Add(1, note(0, 60, 480));
    Add(1, note(960, 64, 480));
    Add(1, element(tn_type::Text, 480, {0}, "dolce"));
    Open(kBar);
    HoverProbe& stems = InstallProbe(tn_handler::ObjPosStem);
    SelectElement(1, At(1, tn_type::Note, 0));
    SelectElement(1, At(1, tn_type::Note, 960));
    // The text makes three selected elements, so the selection no longer holds a pair to join. The
    // drop goes to the handler with its code unchanged.
    SelectElement(1, At(1, tn_type::Text, 480));
    selection->DropItem(0, HeadOf(At(1, tn_type::Note, 960)), tn_handler::ObjPosStem, tn_type::Slur, "1");
    EXPECT_TRUE(Slurs(1).empty());
    EXPECT_EQ(stems.drops, (std::vector<std::string>{std::to_string(tn_type::Slur) + ":1"}));
}

TEST_F(PaletteDrop, AnAutomaticSlurIsTurnedWhenANoteIsInsideItsChord)
{
    const int left = AddPart(0, true);
    Add(left, note(0, 48, 480));
    Add(left, note(0, 52, 480));
    Add(left, note(960, 50, 480));
    Open(kBar);
    const struct {
        int firstKeyIndex;
        // Index 1 picks key 52, which has 48 beside it in the chord, and expects the flag; index 0
        // picks the outer key 48 and expects none. Both notes belong to a left-hand staff.
        int expectedFlag;
    } rows[] = {{1, 1}, {0, 0}};
    for (const auto& row : rows) {
        doc->ClearSelection();
        SelectElement(left, At(left, tn_type::Note, 0, row.firstKeyIndex));
        SelectElement(left, At(left, tn_type::Note, 960));
        // The slur of the first row stays in the part, so the second row checks for one more and
        // not for a total of one.
        const std::size_t before = Slurs(left).size();
        EXPECT_TRUE(selection->AddSlurToSelection(-1));
        ASSERT_EQ(Slurs(left).size(), before + 1);
        int part = -1;
        int index = -1;
        const CMIDIevent* made = doc->GetFirstSelected(part, index);
        ASSERT_NE(made, nullptr) << "the new slur is selected";
        ASSERT_EQ(made->type, tn_type::Slur);
        EXPECT_EQ(AsSlur(*made).SlurType() & 1, row.expectedFlag) << row.firstKeyIndex;
    }
}

TEST_F(PaletteDrop, TheGraceItemHangsASlurFromTheGraceKeyToItsMainNote)
{
    // 61 is a black key and 62 a white one; the height of the slur's end depends on which of them
    // the main note is.
    for (int main : {61, 62}) {
        SCOPED_TRACE(main);
        doc = std::make_unique<CTirvonDoc>(SDocServices{settings, prompts, MakeScoreLayoutFactory(&fonts)});
        doc->GetScore().division = 480;
        doc->GetScore().parts.push_back(std::make_unique<CMIDItrack>());
        AddPart(0);
        Add(1, smallNote(0, 58));
        Add(1, note(480, main, 480));
        Open(kBar);
        SelectElement(1, At(1, tn_type::Symbol, 0));
        SelectElement(1, At(1, tn_type::Note, 480));
        // The point is far from both notes. This item works from the selection alone, unlike the
        // plain slur, which has to be dropped on one of its notes.
        selection->DropItem(0, {1, 1}, tn_handler::ObjPosStem, tn_type::Slur, "grace");
        ASSERT_EQ(Slurs(1).size(), 1u);
        const CMIDIevent& slur = *Slurs(1)[0];
        const int c = doc->GetLayout().GetPartBandSize(1);
        EXPECT_EQ(slur.time, 0);
        EXPECT_EQ(slur.duration, 480);
        EXPECT_EQ(slur.pos[0].GetRefOffset(), 58);
        EXPECT_EQ(slur.pos[1].GetRefOffset(), main);
        EXPECT_EQ(slur.pos[2].GetRefOffset(), 58);
        EXPECT_EQ(slur.pos[0].GetRefKind(), CObjPos::KindNote);
        EXPECT_EQ(slur.pos[1].GetSubOption(), 3);
        // The end point is one band off for the black key and three for the white one. The first
        // and the middle point both hang on the grace key 58 and do not depend on the main note.
        EXPECT_EQ(slur.pos[1].GetOffsets(c).y, main == 61 ? c : 3 * c) << "a black main key lies one band higher";
        EXPECT_EQ(slur.pos[0].GetOffsets(c), (CObjPos::Offsets{c, -c}));
        EXPECT_EQ(slur.pos[2].GetOffsets(c), (CObjPos::Offsets{4 * c, 0}));
        // Both refer to the document that the next round replaces, so they are released before it
        // goes.
        selection.reset();
        view.reset();
    }
}

TEST_F(PaletteDrop, ALineFromANoteWithDotsStartsAtItsLastDot)
{
    // A held note shows a continuation dot wherever another note of its
    // part starts while it sounds.
    constexpr int kHeldShape = 13;
    Add(1, note(0, 60, 1440, kHeldShape));
    Add(1, note(480, 67, 240));
    Add(1, note(960, 69, 240));
    Add(1, note(1440, 64, 480));
    Open(kBar);
    CMIDIevent* first = At(1, tn_type::Note, 0);
    CMIDIevent* second = At(1, tn_type::Note, 1440);
    // The notes at 480 and 960 start while the long one sounds and the note at 1440 starts as it
    // ends, so the search runs strictly between 0 and 1440 and keeps the latest dot.
    int lastDot = -1;
    for (const CTirvonDrawObject* o : view->GetDrawObjects())
        if (o->element == first && o->HasLabel(".") && o->GetTick() > 0 && o->GetTick() < 1440)
            lastDot = std::max(lastDot, o->GetTick());
    ASSERT_GT(lastDot, 0) << "the fixture's long note shows continuation dots";
    SelectElement(1, first);
    SelectElement(1, second);

    EXPECT_FALSE(selection->AddLineBetweenNotes({1, 1})) << "the point hits neither note";
    selection->DropItem(0, HeadOf(second), tn_handler::ObjPosNote, tn_type::Line, "1");
    const CMIDIevent* line = nullptr;
    for (const auto& e : Part(1).GetElements())
        if (e->type == tn_type::Line)
            line = e.get();
    ASSERT_NE(line, nullptr);
    // The line begins at the last dot and not at the head. With that dot at 960 it lasts 1440 -
    // 960 = 480. Its two ends still refer to the notes' keys, 60 and 64.
    EXPECT_EQ(line->time, lastDot);
    EXPECT_EQ(line->duration, 1440 - lastDot);
    EXPECT_EQ(line->GetAttrInt("line.start.margin"), 1);
    EXPECT_EQ(line->GetAttrInt("line.note.margin"), 2);
    EXPECT_EQ(line->pos[0].GetRefOffset(), 60);
    EXPECT_EQ(line->pos[1].GetRefOffset(), 64);
    EXPECT_TRUE(doc->IsSelected(1, Part(1).IndexOf(*line)));
}

TEST_F(PaletteDrop, AGracePairSlurHoverFramesOnlySelectedNotes)
{
    Add(1, note(0, 60, 240));
    Add(1, note(240, 62, 240));
    Add(1, note(960, 67, 480));
    // Class 1 makes grace notes of the two short notes, which is what lets the selected pair count
    // as a grace pair.
    AsNote(*At(1, tn_type::Note, 0)).SetClass(1);
    AsNote(*At(1, tn_type::Note, 240)).SetClass(1);
    Open(kBar);
    SelectElement(1, At(1, tn_type::Note, 0));
    SelectElement(1, At(1, tn_type::Note, 240));
    ASSERT_TRUE(IsGracePairSelection(*doc));
    selection->HoverItem(0, HeadOf(At(1, tn_type::Note, 240)), tn_handler::ObjPosStem, "1");
    EXPECT_FALSE(selection->GetTrackerRect() == SPageRect{});
    // An empty tracker rectangle means no frame, so the frame of the hover before must have been
    // removed and not merely left where it was.
    selection->HoverItem(0, HeadOf(At(1, tn_type::Note, 960)), tn_handler::ObjPosStem, "1");
    EXPECT_TRUE(selection->GetTrackerRect() == SPageRect{}) << "an unselected note is not framed";

    EXPECT_TRUE(selection->AddSlurToSelection(-1)) << "two grace notes get their own slur";
    ASSERT_EQ(Slurs(1).size(), 1u);
    EXPECT_EQ(Slurs(1)[0]->time, 0);
    EXPECT_EQ(Slurs(1)[0]->duration, 240);
    EXPECT_EQ(Slurs(1)[0]->pos[0].GetRefOffset(), 60);
    EXPECT_EQ(Slurs(1)[0]->pos[1].GetRefOffset(), 62);
}

TEST_F(PaletteDrop, ARelativeGraceNoteGetsItsSlurWhereItIsDrawn)
{
    auto relative = smallNote(240, 62);
    // With this attribute the small note takes its place from the main note, so the slur has to
    // follow the drawn heads and not the ticks.
    relative->attributes["grace.relative"] = "1";
    Add(1, std::move(relative));
    Add(1, note(480, 64, 480));
    Open(kBar);
    SelectElement(1, At(1, tn_type::Symbol, 240));
    SelectElement(1, At(1, tn_type::Note, 480));
    ASSERT_TRUE(selection->AddRelativeGraceSlur());
    ASSERT_EQ(Slurs(1).size(), 1u);
    const CMIDIevent& slur = *Slurs(1)[0];
    EXPECT_EQ(slur.time, 240);
    EXPECT_EQ(slur.duration, 240);
    // The far end also refers to the grace key 62 and not to the main key 64, in contrast to the
    // ordinary grace slur. Its distance is therefore carried by the offsets, and the x values of
    // the two ends must differ.
    for (const CObjPos& pos : slur.pos) {
        EXPECT_EQ(pos.GetRefOffset(), 62) << "every point hangs on the grace key";
        EXPECT_EQ(pos.GetSubOption(), 3);
    }
    EXPECT_NE(slur.pos[0].x, slur.pos[1].x) << "the ends follow the two drawn heads";

    doc->ClearSelection();
    SelectElement(1, At(1, tn_type::Note, 480));
    EXPECT_FALSE(selection->AddRelativeGraceSlur()) << "one element is not a pair";
}

TEST_F(PaletteDrop, GraceNoteTestsTable)
{
    Add(1, note(0, 60, 240));
    Add(1, smallNote(480, 55));
    Add(1, note(480, 57, 240));
    auto shaped = note(960, 64, 240, 1);
    Add(1, std::move(shaped));
    auto marked = note(1200, 65, 240);
    marked->attributes["grace.note"] = "1";
    Add(1, std::move(marked));
    Open(kBar);
    const struct {
        CMIDIevent* element;
        bool grace;
        int key;
    } rows[] = {
        {At(1, tn_type::Note, 0), false, -1},
        {At(1, tn_type::Symbol, 480), true, 55},
        {At(1, tn_type::Note, 480), true, 55},
        {At(1, tn_type::Note, 960), true, 64},
        {At(1, tn_type::Note, 1200), true, 65},
    };
    for (const auto& row : rows) {
        // Set to -1 for each row, so the first row also shows that the key is left untouched when
        // the answer is no.
        int key = -1;
        EXPECT_EQ(IsGraceNote(*doc, 1, *row.element, &key), row.grace) << row.element->time;
        EXPECT_EQ(key, row.key) << row.element->time;
    }
}

} // namespace
} // namespace interaction_test
