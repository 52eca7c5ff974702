// Lines cut into one segment per column area, their margins, slurs in
// pieces, grace heads beside their targets and key-signature accidentals.
#include "view_fixture.h"

#include "render/note_heads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

namespace {

using build_test::element;
using build_test::note;
using build_test::ViewFixture;

class Lines : public ViewFixture {
protected:
    std::unique_ptr<CMIDIevent> line(int time, int duration)
    {
        auto e = element(tn_type::Line, time, {0});
        e->duration = duration;
        return e;
    }
    std::vector<const CTirvonDrawObject*> BlocksOf(const CMIDIevent* e) const
    {
        std::vector<const CTirvonDrawObject*> found;
        for (const CTirvonDrawObject* o : OfKind(tn_kind::Block))
            if (o->element == e)
                found.push_back(o);
        return found;
    }
    // The first measures of the first three column areas.
    std::vector<int> AreaStarts()
    {
        std::vector<int> starts;
        for (int i = 0; i < Measures().GetMeasureCount(); ++i)
            if (Measures().GetMeasure(i).HasFlag(tn_meas::FirstOfArea))
                starts.push_back(i);
        return starts;
    }
};

TEST_F(Lines, LineIsCutIntoOneSegmentPerColumnAreaItCrosses)
{
    LayOut(40 * kBar);
    const std::vector<int> starts = AreaStarts();
    ASSERT_GE(starts.size(), 3u);
    const int inSecond = Measures().GetMeasure(starts[2]).startTick + 480;
    Add(1, line(480, 960));
    Add(1, line(480, inSecond - 480));
    Build(40 * kBar);
    const CMIDIevent* shortLine = Own(1, 0);
    const CMIDIevent* longLine = Own(1, 1);
    if (shortLine->duration != 960)
        std::swap(shortLine, longLine);
    EXPECT_EQ(BlocksOf(shortLine).size(), 1u);
    const auto segments = BlocksOf(longLine);
    ASSERT_EQ(segments.size(), 3u);
    const CVisMeasure& areaFirst = Measures().GetMeasure(starts[1]);
    const CVisMeasure& areaLast = Measures().GetMeasure(starts[2] - 1);
    bool middleFound = false;
    for (const CTirvonDrawObject* s : segments)
        middleFound = middleFound
            || (s->rect.top == areaFirst.measureRect.top && s->rect.bottom == areaLast.measureRect.bottom);
    EXPECT_TRUE(middleFound) << "the middle segment spans its whole area";
}

TEST_F(Lines, NoteMarginShortensBothEndsAndDropsShortLines)
{
    Add(1, line(0, 960));
    auto margined = line(kBar, 960);
    margined->SetAttrInt("line.note.margin", 2);
    Add(1, std::move(margined));
    auto tooShort = line(2 * kBar, 120);
    tooShort->SetAttrInt("line.note.margin", 2);
    Add(1, std::move(tooShort));
    Build(16 * kBar);
    std::vector<std::int32_t> heights;
    for (int i = 0; i < 3; ++i) {
        const auto blocks = BlocksOf(Own(1, i));
        heights.push_back(blocks.empty() ? -1 : blocks[0]->rect.Height());
    }
    EXPECT_EQ(heights[0] - heights[1], 2 * 2 * 64);
    EXPECT_EQ(heights[2], -1) << "not longer than both margins: not drawn";
}

TEST_F(Lines, LineEndingBeforeItsStartIsDrawnAsIfItsEndsWereExchanged)
{
    LayOut(40 * kBar);
    const std::vector<int> starts = AreaStarts();
    ASSERT_GE(starts.size(), 2u);
    const int later = Measures().GetMeasure(starts[1]).startTick + 480;
    Add(1, line(later, 480 - later)); // ends back at tick 480
    Build(40 * kBar);
    EXPECT_EQ(BlocksOf(Own(1, 0)).size(), 2u);
}

TEST_F(Lines, SlurInOneAreaPushesItsControlPointOutward)
{
    auto slur = element(tn_type::Slur, 0, {480, 0, 0, 0, 0, 0});
    slur->duration = 960;
    slur->pos[0].Set(CObjPos::KindNote, 60, 0, 0, 0, false);
    slur->pos[1].Set(CObjPos::KindNote, 64, 0, 0, 0, false);
    slur->pos[2].Set(CObjPos::KindNote, 55, 0, 0, 0, false);
    Add(1, std::move(slur));
    Build(16 * kBar);
    const auto pieces = BlocksOf(Own(1, 0));
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_STREQ(pieces[0]->label, "G");
    EXPECT_EQ(pieces[0]->anchor.x, std::max(pieces[0]->rect.left, pieces[0]->rect.right));
    EXPECT_EQ(OfKind(tn_type::Slur).size(), 3u) << "three end handles";
}

struct UnplacedSlurRow {
    const char* name;
    bool leftHand;
    bool mirrored;
    bool bendsRight;
};

class UnplacedSlurs : public Lines, public ::testing::WithParamInterface<UnplacedSlurRow> {
protected:
    // The outer edge, on the side the slur bends to, of the part's heads at
    // the tick.
    std::int32_t OuterHeadEdge(int part, int tick, bool right) const
    {
        std::int32_t edge = right ? INT32_MIN : INT32_MAX;
        for (const CTirvonDrawObject* o : OfKind(tn_kind::NoteHead))
            if (o->part == part && o->tick == tick)
                edge = right ? std::max(edge, o->rect.right) : std::min(edge, o->rect.left);
        return edge;
    }
};

// A slur that neither it nor a profile places runs beside its first and last
// notes (the chord's outer one) and bends out beyond the notes between,
// on the side of its hand, or the other side when it is mirrored.
TEST_P(UnplacedSlurs, RunBesideTheirNotesAndBendBeyondThoseBetween)
{
    const UnplacedSlurRow& row = GetParam();
    const int part = AddPart(0, row.leftHand);
    Add(part, note(0, 60, 480));
    Add(part, note(0, 64, 480));
    Add(part, note(480, row.bendsRight ? 72 : 52, 480));
    Add(part, note(960, 62, 480));
    auto slur = element(tn_type::Slur, 0, {480, 0, 0, 0, 0, row.mirrored ? 1 : 0});
    slur->duration = 960;
    Add(part, std::move(slur));
    Build(4 * kBar);
    const auto& elements = Part(part).GetElements();
    const auto slurElement = std::find_if(
        elements.begin(), elements.end(), [](const auto& e) { return e->type == tn_type::Slur; });
    ASSERT_NE(slurElement, elements.end());
    const auto pieces = BlocksOf(slurElement->get());
    ASSERT_EQ(pieces.size(), 1u);
    const CTirvonDrawObject& piece = *pieces[0];
    const int out = row.bendsRight ? 1 : -1;
    const auto beside = [&](std::int32_t x, int tick) {
        const std::int32_t distance = out * (x - OuterHeadEdge(part, tick, row.bendsRight));
        return distance > 0 && distance <= 200;
    };
    EXPECT_TRUE(beside(piece.rect.left, 0)) << piece.rect.left << " vs " << OuterHeadEdge(part, 0, row.bendsRight);
    EXPECT_TRUE(beside(piece.rect.right, 960)) << piece.rect.right;
    EXPECT_GT(out * (piece.anchor.x - OuterHeadEdge(part, 480, row.bendsRight)), 0) << "bends beyond the note between";
    const CVisMeasure& measure = Measures().GetMeasure(0);
    EXPECT_EQ(piece.rect.top, measure.TickToY(0));
    EXPECT_EQ(piece.rect.bottom, measure.TickToY(960));
    EXPECT_EQ(OfKind(tn_type::Slur).size(), 3u) << "three handles";
}

INSTANTIATE_TEST_SUITE_P(Hands, UnplacedSlurs,
    ::testing::Values(UnplacedSlurRow{"RightHand", false, false, true}, UnplacedSlurRow{"LeftHand", true, false, false},
        UnplacedSlurRow{"RightHandMirrored", false, true, false}, UnplacedSlurRow{"LeftHandMirrored", true, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Lines, SlurAcrossAreasEndingAtAnAreaStartBeginsItsLastPieceAboveIt)
{
    LayOut(40 * kBar);
    const std::vector<int> starts = AreaStarts();
    ASSERT_GE(starts.size(), 2u);
    const CVisMeasure& next = Measures().GetMeasure(starts[1]);
    auto slur = element(tn_type::Slur, 480, {next.startTick / 2, 0, 0, 0, 0, 0});
    slur->duration = next.startTick - 480;
    Add(1, std::move(slur));
    Build(40 * kBar);
    const auto pieces = BlocksOf(Own(1, 0));
    ASSERT_EQ(pieces.size(), 2u);
    const CVisMeasure& areaFirst = Measures().GetMeasure(starts[1]);
    bool last = false;
    for (const CTirvonDrawObject* p : pieces)
        last = last || p->rect.top == areaFirst.measureRect.top - 200;
    EXPECT_TRUE(last);
}

TEST_F(Lines, GraceNoteSitsTwoBandSizesFromItsTargetShiftedByTheKeyDistance)
{
    Add(1, note(480, 60, 480));
    auto grace = element(tn_type::Symbol, 480, {}, "t-small");
    grace->SetAttrInt("grace.relative", -1);
    grace->SetAttrInt("grace.target.pitch", 60);
    grace->attributes["grace.target.glyph"] = "o";
    grace->pos[0].Set(CObjPos::KindNote, 62, 0, 0, 0, false);
    Add(1, std::move(grace));
    Build(kBar);
    const auto graces = OfKind(tn_type::Symbol);
    ASSERT_EQ(graces.size(), 1u);
    const CTirvonDrawObject* target = nullptr;
    for (const CTirvonDrawObject* h : OfKind(tn_kind::NoteHead))
        if (h->HasLabel("o"))
            target = h;
    ASSERT_NE(target, nullptr);
    const std::int32_t dx = Bands().GetNotePoint(62, 0).x - Bands().GetNotePoint(60, 0).x;
    EXPECT_EQ((graces[0]->rect.left + graces[0]->rect.right) / 2, (target->rect.left + target->rect.right) / 2 + dx);
    EXPECT_EQ((graces[0]->rect.top + graces[0]->rect.bottom) / 2, (target->rect.top + target->rect.bottom) / 2 - 128);
    EXPECT_STREQ(graces[0]->label, "T");
}

TEST_F(Lines, KeyAccidentalsShowOnlyWhileMarkedAndShareAFramePerBandAndTick)
{
    const auto accidental = [](int time, int key, const char* text) {
        auto e = element(tn_type::Symbol, time, {}, text);
        e->pos[0].Set(CObjPos::KindNote, key, 0, 0, 0, false);
        return e;
    };
    Add(1, accidental(0, 70, "key-flat"));
    Add(1, accidental(0, 75, "key-flat"));
    Add(1, accidental(kBar, 70, "key-sharp"));
    Build(2 * kBar);
    EXPECT_TRUE(OfKind(tn_type::Symbol).empty());
    EXPECT_TRUE(OfKind(tn_kind::Backdrop).empty());
    settings.setInt("Settings", "MarkAlterations", 1);
    view->RebuildDrawObjects();
    EXPECT_EQ(OfKind(tn_type::Symbol).size(), 3u);
    EXPECT_EQ(OfKind(tn_kind::Backdrop).size(), 2u);
}

// A key accidental is painted as a note head at the key with a stroke from
// the head's bottom one band size down and one band size sideways (left for
// a sharp, right for a flat); its object covers both, so that it is hit and
// repainted where it shows, whatever the glyph's box in the symbol font.
struct SAccidentalCase {
    const char* name;
    const char* text;
    int symbolTenths; // "SymPercent": the symbol size in tenths of a percent
    SPageRect expected; // relative to the object's anchor
};

class KeyAccidentalPlacement : public ViewFixture, public ::testing::WithParamInterface<SAccidentalCase> { };

TEST_P(KeyAccidentalPlacement, CoversTheHeadAndTheAlterationStroke)
{
    const SAccidentalCase& c = GetParam();
    settings.setInt("Settings", "MarkAlterations", 1);
    settings.setInt("Settings", "SymPercent", c.symbolTenths);
    doc->LoadSettings();
    auto accidental = element(tn_type::Symbol, 0, {}, c.text);
    accidental->pos[0].Set(CObjPos::KindNote, 70, 0, 0, 0, false);
    Add(1, std::move(accidental));
    Build(kBar);
    const auto symbols = OfKind(tn_type::Symbol);
    ASSERT_EQ(symbols.size(), 1u);
    const CTirvonDrawObject& o = *symbols[0];
    EXPECT_STREQ(o.label, "p") << "the filled head glyph";
    int side = 2;
    const SPageRect notePlace = view->GetNoteRectAt(1, 70, false, 0, side);
    EXPECT_EQ(o.anchor, (SPagePoint{(notePlace.left + notePlace.right) / 2, Measures().GetMeasure(0).TickToY(0)}));
    EXPECT_EQ(o.rect.Offset(-o.anchor.x, -o.anchor.y), c.expected);
}

// Band size 64. The filled head "p" stands on the anchor, 2 band sizes
// wide at full symbol size with an outline of 30 / 64 band sizes; both
// scale with the symbol size, the stroke does not. At full size the head
// reaches as far as the stroke, at half size the stroke reaches beyond it.
INSTANTIATE_TEST_SUITE_P(Accidentals, KeyAccidentalPlacement,
    ::testing::Values(
        SAccidentalCase{"SharpAtFullSize", "key-sharp", 1000, {-64 - 30 / 2, -128 - 30 / 2, 64 + 30 / 2, 30 / 2 + 64}},
        SAccidentalCase{"FlatAtFullSize", "key-flat", 1000, {-64 - 30 / 2, -128 - 30 / 2, 64 + 30 / 2, 30 / 2 + 64}},
        SAccidentalCase{"SharpAtHalfSize", "key-sharp", 500, {-64 - 15 / 2, -64 - 15 / 2, 32 + 15 / 2, 15 / 2 + 64}},
        SAccidentalCase{"FlatAtHalfSize", "key-flat", 500, {-32 - 15 / 2, -64 - 15 / 2, 64 + 15 / 2, 15 / 2 + 64}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
