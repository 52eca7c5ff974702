// Draw objects and the pooled list: hit tests, preference, filters, the
// note indexes and the stable sort.
#include "build_fixture.h"
#include "render_test_support.h"

#include "platform/errors.h"
#include "render/draw_object.h"
#include "render/element_words.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace {

using build_test::BuildFixture;
using build_test::element;
using build_test::note;

// Checks hit tests, lookup and sorting on shapes laid over a small part: three notes, the second a
// grace note, and a hidden stem, all at tick 0. A test takes objects from the pooled list through
// Make, adjusts their fields and then asks the list or the object itself. An object's index names
// its element in part 1, while its place in the list follows the order of the Make calls until a
// sort. The list and the document are shared within one test and start fresh in the next.
class DrawObjects : public BuildFixture {
protected:
    DrawObjects()
    {
        // Appended in this order, so the indexes are 0 to 3.
        Append(note(0, 60, 480));
        Append(note(0, 62, 480, WordOf(NoteShape::Grace)));
        Append(note(0, 64, 480));
        auto stem = element(tn_type::Stem, 0, {0, 0, 0, 0, 0});
        stem->SetAttrInt("stem.hidden", 1);
        Append(std::move(stem));
    }

    // Adds at the end, so the new element's index is the old size; the slur test counts on getting
    // index 4.
    void Append(std::unique_ptr<CMIDIevent> e) { Part(1).InsertAt(Part(1).GetSize(), std::move(e)); }

    CTirvonDrawObject& Make(int index, SPageRect rect, int kind = -1, std::int16_t layer = tn_layer::Normal)
    {
        // An index of -1 makes an object without an element, so the part must not be asked for
        // one. The tick is left to the tests that look objects up by it.
        CTirvonDrawObject& o = list.Acquire(1, index, index >= 0 ? Part(1).GetAt(index) : nullptr, -1, nullptr);
        o.SetShape(0, rect, "o");
        o.kind = kind;
        o.layer = layer;
        return o;
    }

    CDrawObjectList list;
};

TEST_F(DrawObjects, HitTestWidensSmallRectanglesAndCountsOnlyLeftAndTopEdges)
{
    struct Case {
        SPagePoint point;
        bool hit;
    };
    CTirvonDrawObject& line = Make(0, {1000, 500, 1000, 2000}); // zero width
    // The line at x 1000 is widened to 200 units, 100 on each side: 900 to 1099 hit, 1100 does
    // not. The height of 1500 is large enough to stay as it is, so 500 hits and 2000 does not.
    for (const Case& c : {Case{{901, 1000}, true}, Case{{900, 1000}, true}, Case{{1099, 1000}, true},
             Case{{1100, 1000}, false}, Case{{1000, 500}, true}, Case{{1000, 2000}, false}, Case{{1000, 499}, false}})
        EXPECT_EQ(line.HitTest(0, c.point), c.hit) << c.point.x << "," << c.point.y;
    EXPECT_FALSE(line.HitTest(1, {1000, 1000}));
    CTirvonDrawObject& reversed = Make(0, {3000, 3000, 2000, 2000}); // right to left, bottom to top
    EXPECT_TRUE(reversed.HitTest(0, {2000, 2000}));
    EXPECT_FALSE(reversed.HitTest(0, {3000, 2500}));
}

TEST_F(DrawObjects, ListPrefersSmallNotesThenNarrowerObjectsAndKeepsTheEarlierOnTies)
{
    Make(0, {0, 0, 400, 400});
    Make(2, {0, 0, 400, 400});
    EXPECT_EQ(list.HitTest(*doc, 0, {200, 200}, -1)->index, 0) << "equal widths keep the earlier";
    Make(2, {100, 0, 300, 400});
    EXPECT_EQ(list.At(2).index, 2);
    // Compared by address, since the second and third objects share element index 2. The third is
    // 200 wide against 400 for the others.
    EXPECT_EQ(list.HitTest(*doc, 0, {200, 200}, -1), &list.At(2)) << "the narrower wins";
    Make(1, {0, 0, 600, 600}); // the grace note, wider and later
    EXPECT_EQ(list.HitTest(*doc, 0, {200, 200}, -1)->index, 1) << "the grace note wins";
}

TEST_F(DrawObjects, BackgroundObjectsAndObjectsWithoutElementAreNotHit)
{
    Make(0, {0, 0, 400, 400}, -1, tn_layer::Background);
    // Neither object may answer: the first is kept out by its layer, this one because it has no
    // element and is not a line.
    Make(-1, {0, 0, 400, 400}, tn_kind::VisMeas);
    EXPECT_EQ(list.HitTest(*doc, 0, {200, 200}, -1), nullptr);
    Make(-1, {0, 0, 400, 400}, tn_kind::Line);
    EXPECT_EQ(list.HitTest(*doc, 0, {200, 200}, -1), &list.At(2)) << "stem lines are hit without element";
}

TEST_F(DrawObjects, KindFilterOfSolidLinesAcceptsDottedLinesOnly)
{
    Make(-1, {0, 0, 400, 400}, tn_kind::LineDot);
    EXPECT_NE(list.HitTest(*doc, 0, {200, 200}, tn_kind::Line), nullptr);
    // Emptied first, or the dotted line would still be there to answer the LineDot filter.
    list.Reset();
    Make(-1, {0, 0, 400, 400}, tn_kind::Line);
    EXPECT_EQ(list.HitTest(*doc, 0, {200, 200}, tn_kind::LineDot), nullptr);
    EXPECT_NE(list.HitTest(*doc, 0, {200, 200}, tn_kind::Line), nullptr);
}

TEST_F(DrawObjects, HandleOfHiddenStemIsHitOnlyWhileANoteOfItsChordIsSelected)
{
    CTirvonDrawObject& handle = Make(3, {0, 0, 100, 100}, tn_kind::StemHandle);
    handle.selectOnly = true;
    CTirvonDrawObject& stemShape = Make(3, {0, 0, 100, 100}, tn_kind::Line);
    EXPECT_EQ(list.HitTest(*doc, 0, {50, 50}, -1), nullptr) << "the hidden stem's own line is never hit";
    // Selects the note at index 2, which shares tick 0 with the stem. That brings the handle
    // within reach but does not select the stem itself, as the last check shows.
    doc->Select(1, 2, false, true);
    EXPECT_EQ(list.HitTest(*doc, 0, {50, 50}, -1), &handle);
    EXPECT_FALSE(stemShape.IsEventSelected(*doc));
}

TEST_F(DrawObjects, PoolIsReusedAndBoundsEveryWalkByTheObjectsInUse)
{
    CTirvonDrawObject* first = nullptr;
    for (std::size_t i = 0; i < CDrawObjectList::GrowthStep + 1; ++i) {
        CTirvonDrawObject& o = Make(0, {0, 0, 400, 400});
        o.SetOwnedLabel("x" + std::to_string(i));
        first = first != nullptr ? first : &o;
    }
    const std::size_t pool = list.GetPoolSize();
    // One object more than a growth step forces a second step. Reset keeps that pool, so the old
    // objects at 200,200 still exist but must not be hit, and At(1) throws although the pool is
    // larger.
    EXPECT_EQ(pool, 2 * CDrawObjectList::GrowthStep);
    list.Reset();
    CTirvonDrawObject& reused = Make(0, {1000, 1000, 1400, 1400});
    EXPECT_EQ(&reused, first) << "the first pool object again";
    EXPECT_EQ(list.GetCount(), 1u);
    EXPECT_EQ(list.GetPoolSize(), pool);
    EXPECT_TRUE(reused.ownedLabel.empty());
    EXPECT_EQ(list.HitTest(*doc, 0, {200, 200}, -1), nullptr);
    EXPECT_THROW(list.At(1), platform::InvalidArgumentError);
}

TEST_F(DrawObjects, NoteIndexFindsHeadsByPartAndTickAndAnswersEmptyOtherwise)
{
    Make(0, {0, 0, 200, 200}).tick = 0;
    Make(2, {400, 0, 600, 200}).tick = 0;
    Make(0, {0, 0, 200, 200}, tn_kind::Line).tick = 0;
    // Centred at 900, the dot must not count for x: the heads have centres 100 and 500, so mode 0
    // gives their middle, 300, mode 1 the right one and mode -1 the left one.
    CTirvonDrawObject& dot = Make(0, {800, 0, 1000, 200});
    dot.tick = 0;
    dot.label = ".";
    // The ticks were set after Make, so the index has to be rebuilt before the lookups.
    list.RebuildIndex();
    EXPECT_EQ(list.Find(1, 0).size(), 3u);
    EXPECT_EQ(list.Find(0).size(), 3u);
    EXPECT_TRUE(list.Find(1, 480).empty());
    EXPECT_TRUE(list.Find(2, 0).empty());
    std::int32_t x = -1;
    ASSERT_TRUE(list.GetNoteX(1, 0, x, 0));
    EXPECT_EQ(x, 300);
    list.GetNoteX(1, 0, x, 1);
    EXPECT_EQ(x, 500);
    list.GetNoteX(1, 0, x, -1);
    EXPECT_EQ(x, 100);
    EXPECT_FALSE(list.GetNoteX(1, 480, x, 0));
}

TEST_F(DrawObjects, SortOrdersByPageLayerTopLeftKindAndKeepsEqualObjectsInOrder)
{
    Make(0, {0, 500, 10, 510}).page = 1;
    Make(0, {0, 500, 10, 510}, -1, tn_layer::Front);
    Make(2, {0, 500, 10, 510});
    Make(1, {0, 500, 10, 510});
    Make(0, {0, 100, 10, 110});
    list.Sort();
    std::string order;
    for (const CTirvonDrawObject* o : list)
        order += std::to_string(o->page) + ":" + std::to_string(o->layer) + ":" + std::to_string(o->rect.top) + ":"
            + std::to_string(o->index) + " ";
    // Elements 2 and 1 tie on every key and stay in the order they were made, not in index order.
    EXPECT_EQ(order, "0:1024:100:0 0:1024:500:2 0:1024:500:1 0:2048:500:0 1:1024:500:0 ");
}

// The sort deals the objects out by page and layer when there are fewer of
// those than objects, and sorts them all at once otherwise; either way the
// order is that of a stable sort by page, layer, top, left and kind, with
// negative values (an unplaced page, a kind of the element's own) first.
struct SSortCase {
    const char* name;
    int objects;
    int pageSpread; // pages from -1 on
};

class DrawObjectSort : public DrawObjects, public ::testing::WithParamInterface<SSortCase> { };

TEST_P(DrawObjectSort, MatchesAStableSortByItsKeys)
{
    const SSortCase& c = GetParam();
    unsigned seed = 12345;
    const auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<unsigned>(range));
    };
    // Pointers into the list stay usable only because objects do not move while the pool grows or
    // the list is sorted.
    std::vector<const CTirvonDrawObject*> made;
    for (int i = 0; i < c.objects; ++i) {
        // Five values each for left and top give many ties, which only a stable sort keeps in
        // order. C++ leaves the order in which arguments are evaluated open, so the numbers may
        // differ between compilers; the expected order is worked out from the same objects and
        // still fits.
        CTirvonDrawObject& o = Make(0, {next(5) - 2, next(5) - 2, 10, 10}, next(3) == 0 ? -1 : tn_kind::Line + next(3));
        o.page = static_cast<std::int16_t>(next(c.pageSpread) - 1);
        o.layer = next(2) == 0 ? tn_layer::Normal : tn_layer::Background;
        made.push_back(&o);
    }
    std::vector<const CTirvonDrawObject*> expected = made;
    std::stable_sort(expected.begin(), expected.end(), [](const CTirvonDrawObject* a, const CTirvonDrawObject* b) {
        return std::tuple{a->page, a->layer, a->rect.top, a->rect.left, a->kind}
            < std::tuple{b->page, b->layer, b->rect.top, b->rect.left, b->kind};
    });
    list.Sort();
    EXPECT_EQ(std::vector<const CTirvonDrawObject*>(list.begin(), list.end()), expected);
}

// Three pages and two layers make at most 6 groups for 400 objects. The other case spreads 40
// objects over pages up to 29998, which still fits the 16-bit page field.
INSTANTIATE_TEST_SUITE_P(Lists, DrawObjectSort,
    ::testing::Values(SSortCase{"ManyObjectsOnFewPages", 400, 3}, SSortCase{"FewObjectsOnFarPages", 40, 30000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DrawObjects, TypeNamesForStatusLines)
{
    struct Case {
        int index;
        int kind;
        std::string name;
    };
    // A number without a known name is shown in hexadecimal, so 0x91 becomes "Type 91".
    for (const Case& c :
        {Case{-1, -1, "(unset)"}, Case{-1, tn_kind::Line, "TDO:Line"}, Case{-1, tn_kind::VoiceLink, "TDO:(Unknown)"},
            Case{-1, 0x91, "Type 91"}, Case{0, -1, "(unset, " + Part(1).GetAt(0)->GetTypeName() + ")"}}) {
        CTirvonDrawObject& o = Make(c.index, {});
        o.kind = c.kind;
        EXPECT_EQ(o.GetTypeName(), c.name);
    }
}

TEST_F(DrawObjects, SlurCurveIsHitNearTheCurveOnly)
{
    Append(element(tn_type::Slur, 0, {0, 0, 0, 0, 0, 0}));
    CTirvonDrawObject& piece = Make(4, {1000, 1000, 1000, 4000}, tn_kind::Block);
    piece.anchor = {2000, 2500}; // bulges to the right
    ASSERT_EQ(piece.element->type, tn_type::Slur);
    EXPECT_TRUE(piece.HitTestCurve(*doc, 0, {1000, 1010}));
    // 1000 + 3/4 * (2000 - 1000) = 1750. This is far outside the rectangle, even when widened to
    // 900 to 1099, so the list's hit below has to come from the curve.
    EXPECT_TRUE(piece.HitTestCurve(*doc, 0, {1750, 2500})) << "the curve's middle lies 3/4 of the way out";
    EXPECT_FALSE(piece.HitTestCurve(*doc, 0, {1300, 2500})) << "inside the bulge";
    EXPECT_FALSE(piece.HitTestCurve(*doc, 1, {1750, 2500}));
    EXPECT_EQ(list.HitTest(*doc, 0, {1300, 2500}, -1), nullptr);
    EXPECT_EQ(list.HitTest(*doc, 0, {1750, 2500}, -1), &piece);
}

TEST(InterpolateX, FollowsTheSegmentAndFallsBackToItsStartWhenFlat)
{
    // A quarter of the way down, 50 of 200, gives a quarter of the width, 25. With both ends at y
    // 10 there is no height to divide by, and the start's x is returned.
    EXPECT_DOUBLE_EQ(InterpolateX({{0, 0}, {100, 200}}, 50), 25.0);
    EXPECT_DOUBLE_EQ(InterpolateX({{40, 10}, {100, 10}}, 50), 40.0);
}

} // namespace
