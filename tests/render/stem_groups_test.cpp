// Stem lines: grouping by beat and by beam elements, the slanted beam they
// are cut to, the lookup of a part's stem at a tick, and the handles and
// bends of stem elements.
#include "view_fixture.h"

#include "model/element_views.h"
#include "render/element_words.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using build_test::element;
using build_test::note;
using build_test::ViewFixture;

// The bend comes before the length in the element's data, although the parameters here have the
// opposite order.
std::unique_ptr<CMIDIevent> stem(int time, int length, int bendKind = 0, int bend = 0)
{
    return element(tn_type::Stem, time, {0, 0, 0, bend, length, bendKind});
}

class StemGroups : public ViewFixture {
protected:
    void Quarters(int part, int count, int key = 60)
    {
        // Each note lasts until the next one starts, so no two sound together.
        for (int i = 0; i < count; ++i)
            Add(part, note(i * 480, key, 480));
    }
    std::vector<const CTirvonDrawObject*> Boxes() const { return OfKind(tn_kind::BoxVLine); }
    std::vector<const CTirvonDrawObject*> Lines() const { return OfKind(tn_kind::Line); }
};

TEST_F(StemGroups, QuartersWithoutBeamsMakeTwoGroupsWhoseLinesEndOnTheBoxEdge)
{
    Quarters(1, 4);
    // The user removed the automatic beam of the 4/4 meter.
    Add(1, element(tn_type::Beam, 0, {0, 2, 4, 4}));
    Build(kBar);
    const auto boxes = Boxes();
    const auto lines = Lines();
    ASSERT_EQ(boxes.size(), 2u);
    ASSERT_EQ(lines.size(), 4u);
    // Both lists are in tick order, two lines to each box. The box's left edge belongs to its
    // first stem and its right edge to its second, whichever lies farther right on the page.
    for (int g = 0; g < 2; ++g) {
        EXPECT_EQ(boxes[g]->tick, g * 960);
        EXPECT_EQ(lines[2 * g]->rect.right, boxes[g]->rect.left);
        EXPECT_EQ(lines[2 * g + 1]->rect.right, boxes[g]->rect.right);
    }
}

TEST_F(StemGroups, BeamElementsGroupOnceOrSetTheAutomaticGroupLength)
{
    struct Case {
        const char* name;
        int flags;
        int duration;
        std::size_t boxes;
    };
    for (const Case c : {Case{"once over the measure", 1, 1920, 1}, Case{"automatic groups of 240", 0, 240, 0}}) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh document, or the notes and beams of the case before would
        // remain. The services are fetched from the old document before the assignment destroys
        // it.
        doc = std::make_unique<CTirvonDoc>(doc->GetServices());
        doc->GetScore().division = 480;
        // This becomes part 0, the global part, so that the AddPart that follows creates the part
        // 1 used below.
        doc->GetScore().parts.push_back(std::make_unique<CMIDItrack>());
        AddPart(0);
        Quarters(1, 4);
        // The lowest flag bit separates the cases: 3 makes one group over the beam's duration,
        // while 2 makes the duration the length of the automatic groups.
        auto beam = element(tn_type::Beam, 0, {0, c.flags | 2});
        beam->duration = c.duration;
        Add(1, std::move(beam));
        Build(kBar);
        // Groups of 240 ticks are shorter than the quarters' distance of 480. Each chord is then
        // alone in its group and gets no box.
        EXPECT_EQ(Boxes().size(), c.boxes);
        if (c.boxes == 0) {
            for (const CTirvonDrawObject* line : Lines())
                EXPECT_EQ(line->rect.Width(), 8 * 64) << "a chord alone is lengthened by eight band sizes";
        }
    }
}

TEST_F(StemGroups, SteepAndVerticalBeamsAreSlantedByAThirdOfTheirHeight)
{
    struct Case {
        const char* name;
        int secondKey;
    };
    for (const Case c : {Case{"steep", 80}, Case{"vertical", 60}}) {
        SCOPED_TRACE(c.name);
        doc = std::make_unique<CTirvonDoc>(doc->GetServices());
        doc->GetScore().division = 480;
        doc->GetScore().parts.push_back(std::make_unique<CMIDItrack>());
        AddPart(0);
        Add(1, note(0, 42, 240));
        // A second key of 60 stands for the first note's own key, 42, which puts both stem ends at
        // the same x and makes the beam vertical.
        Add(1, note(240, c.secondKey == 60 ? 42 : c.secondKey, 240));
        Build(16 * kBar); // measures of their natural height
        const auto boxes = Boxes();
        ASSERT_EQ(boxes.size(), 1u);
        // The negative argument asks for the height of 240 ticks, the distance between the two
        // notes, and not for a position on the page.
        const std::int32_t height = boxes[0]->measure->TickToY(-240);
        // The slant may run either way, so right can be smaller than left.
        EXPECT_EQ(std::abs(boxes[0]->rect.right - boxes[0]->rect.left), height / 3);
    }
}

TEST_F(StemGroups, LineExtendedToSoundingNotesIsDottedAndLengthenedByOneBandSize)
{
    // This note lasts until 960 and still sounds when the next one starts at 480. The stem at 480
    // therefore has to reach over to it.
    Add(1, note(0, 72, 960));
    Add(1, note(480, 60, 240));
    Build(kBar);
    const auto dotted = OfKind(tn_kind::LineDot);
    ASSERT_EQ(dotted.size(), 1u);
    const CLayoutGenerator& bands = Bands();
    EXPECT_EQ(dotted[0]->rect.Width(), bands.GetNotePoint(72, 0).x - bands.GetNotePoint(60, 0).x + 64);
}

TEST_F(StemGroups, FindStemAtGivesTheLineItsNeighboursOrAnInterpolatedOne)
{
    Add(1, note(0, 60, 480));
    Add(1, note(960, 72, 480));
    const int other = AddPart(0);
    Add(other, note(0, 50, 480));
    Build(kBar);
    CStemLayout& stems = view->GetStemLayout();
    // The starting values differ from the expected results, so a lookup that left them unwritten
    // would fail the test.
    int previous = -1;
    int next = -1;
    bool interpolated = true;
    CTirvonDrawObject* at0 = stems.FindStemAt(1, 0, &previous, &next, &interpolated);
    ASSERT_NE(at0, nullptr);
    EXPECT_FALSE(interpolated);
    // With no earlier stem, the previous tick is the tick asked for.
    EXPECT_EQ(previous, 0);
    EXPECT_EQ(next, 960);
    // The rectangles are copied so that the comparison below does not depend on what later lookups
    // do with the objects.
    const SPageRect first = at0->rect;
    const CTirvonDrawObject* last = stems.FindStemAt(1, 960, &previous, &next, &interpolated);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(previous, 0);
    // Without a later stem in the part, the next tick is the tick asked for plus 1000000.
    EXPECT_EQ(next, 960 + 1000000) << "the next part's lines do not count";
    const SPageRect second = last->rect;
    const CTirvonDrawObject* between = stems.FindStemAt(1, 480, &previous, &next, &interpolated);
    ASSERT_NE(between, nullptr);
    EXPECT_TRUE(interpolated);
    // 480 is halfway between the stems at 0 and 960, so each edge is the mean of the two edges
    // found before.
    EXPECT_EQ(between->rect.left, (first.left + second.left) / 2);
    EXPECT_EQ(between->rect.right, (first.right + second.right) / 2);
    EXPECT_EQ(between->rect.top, between->measure->TickToY(480));
    EXPECT_EQ(stems.FindStemAt(0, 0), nullptr) << "the global part has no stems";
}

TEST_F(StemGroups, StemLengthPutsTheFreeEndBeyondTheOuterNote)
{
    // The stem has a length of 200 and shares its tick with both notes, which makes them one chord
    // with 64 as the outer note.
    Add(1, stem(0, 200));
    Add(1, note(0, 60, 480));
    Add(1, note(0, 64, 480));
    Build(kBar);
    const CTirvonDrawObject* outer = nullptr;
    for (const CTirvonDrawObject* h : OfKind(tn_kind::NoteHead))
        if (AsNote(*h->element).Key() == 64 && h->tick == 0)
            outer = h;
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_NE(outer, nullptr);
    // The length counts from the outer note's anchor, not from the inner note or the head's edge.
    EXPECT_EQ(lines[0]->rect.right, outer->anchor.x + 200);
    const auto handles = OfKind(tn_kind::StemHandle);
    ASSERT_EQ(handles.size(), 1u);
    EXPECT_TRUE(handles[0]->selectOnly);
    // The handle is centred on the free end, where the length is changed.
    EXPECT_EQ((handles[0]->rect.left + handles[0]->rect.right) / 2, lines[0]->rect.right);
}

TEST_F(StemGroups, HandlesOfHiddenMiddleAndEndBentStems)
{
    // The last two values are the expected numbers of bend handles and height handles. The hidden
    // case also has the mode "end", which shows that hiding takes precedence over the mode.
    struct Case {
        const char* name;
        bool hidden;
        const char* mode;
        std::size_t bends;
        std::size_t heights;
    };
    for (const Case c :
        {Case{"hidden", true, "end", 0, 0}, Case{"middle", false, "middle", 1, 0}, Case{"end", false, "end", 1, 1}}) {
        SCOPED_TRACE(c.name);
        doc = std::make_unique<CTirvonDoc>(doc->GetServices());
        doc->GetScore().division = 480;
        doc->GetScore().parts.push_back(std::make_unique<CMIDItrack>());
        AddPart(0);
        auto s = stem(0, 300);
        s->SetAttrInt("stem.hidden", c.hidden ? 1 : 0);
        s->attributes["stem.bend.mode"] = c.mode;
        // The same bend is set in every case, so the differences come from the two attributes
        // alone.
        s->SetStemBend(0, -100, 150, 1000);
        Add(1, std::move(s));
        Add(1, note(0, 60, 480));
        Build(kBar);
        const auto lines = Lines();
        ASSERT_EQ(lines.size(), 1u);
        const auto handles = OfKind(tn_kind::StemHandle);
        ASSERT_EQ(handles.size(), 1u);
        EXPECT_EQ(OfKind(tn_kind::StemBend).size(), c.bends);
        EXPECT_EQ(OfKind(tn_kind::StemHeight).size(), c.heights);
        const std::int32_t middle = (lines[0]->rect.top + lines[0]->rect.bottom) / 2;
        const std::int32_t handleY = (handles[0]->rect.top + handles[0]->rect.bottom) / 2;
        // Only a stem bent at its end has its handle moved, by the bend's 150 downwards. In the
        // other cases it stays at the middle of the line.
        EXPECT_EQ(handleY, c.heights == 0 ? middle : middle + 150);
        // The length of 300 has no effect on a hidden stem.
        if (c.hidden) {
            EXPECT_EQ(lines[0]->rect.right, OfKind(tn_kind::NoteHead)[0]->anchor.x) << "ends at the outer note";
        }
    }
}

TEST_F(StemGroups, BentStemLowersHeadsTheFartherTheyLieFromItsEnd)
{
    // The length is 0 here, so the bend of 300 alone moves the heads.
    Add(1, stem(0, 0, 2, 300));
    Add(1, note(0, 48, 480)); // white keys, so all heads stand alike before the bend
    Add(1, note(0, 60, 480));
    Add(1, note(0, 72, 480));
    Build(kBar);
    std::vector<std::int32_t> drops(3, 0); // tops by key 48, 60, 72
    // The keys are an octave apart, so (key - 48) / 12 gives the indices 0, 1 and 2.
    for (const CTirvonDrawObject* h : OfKind(tn_kind::NoteHead))
        if (h->tick == 0)
            drops[static_cast<std::size_t>((AsNote(*h->element).Key() - 48) / 12)] = h->rect.top;
    // A larger top is lower on the page. The lowest key is farthest from the stem's end and drops
    // the most.
    EXPECT_GT(drops[0], drops[1]);
    EXPECT_GT(drops[1], drops[2]);
    // The heads lie on only a part of the bend, so their spread stays below its full 300.
    EXPECT_LT(drops[0] - drops[2], 300);
}

} // namespace
