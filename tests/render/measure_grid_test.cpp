// The measure grid: beat marks from the beat pattern, their suppression and
// stem avoidance, and the automatic subdivision marks.
#include "view_fixture.h"

#include "render/beat_stoppers.h"
#include "render/vis_measure.h"
#include "score_builders.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using build_test::element;
using build_test::meter;
using build_test::note;
using build_test::ViewFixture;

TEST(BeatGroupSize, LargestSmallOrPrimeDivisor)
{
    // Counts from 2 to 5 are their own group size, and 1 has none. Larger counts give their
    // largest prime divisor: 12 gives 3, not 4 or 6, and 16 gives 2.
    const std::map<int, int> expected{
        {1, 0}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 3}, {8, 2}, {9, 3}, {10, 5}, {12, 3}, {16, 2}};
    for (const auto& [count, size] : expected)
        EXPECT_EQ(GetBeatGroupSize(count), size) << count;
}

class MeasureGrid : public ViewFixture {
protected:
    // "label" of the rhythm marks at each tick, joined.
    std::map<int, std::string> Marks() const
    {
        // Labels at the same tick are appended, so a mark drawn twice shows as a two-letter string
        // and fails a comparison with one letter.
        std::map<int, std::string> marks;
        for (const CTirvonDrawObject* o : OfKind(tn_kind::HBar))
            marks[o->tick] += o->label;
        return marks;
    }
    std::vector<const CTirvonDrawObject*> MarksAt(int tick, std::int32_t kind = tn_kind::HBar) const
    {
        std::vector<const CTirvonDrawObject*> found;
        for (const CTirvonDrawObject* o : OfKind(kind))
            if (o->tick == tick)
                found.push_back(o);
        return found;
    }
};

TEST_F(MeasureGrid, DefaultPatternMarksEveryBeatAndLeavesTheClosingBeatToTheNextMeasure)
{
    Build(3 * kBar);
    const std::map<int, std::string> marks = Marks();
    EXPECT_EQ(marks.at(kBar), "N");
    EXPECT_EQ(marks.at(kBar + 480), "S");
    EXPECT_EQ(marks.at(kBar + 960), "W");
    EXPECT_EQ(marks.at(kBar + 1440), "S");
    // The second measure ends at this tick and the third begins at it. If both drew a mark, the
    // joined label would have two letters.
    EXPECT_EQ(marks.at(2 * kBar), "N") << "drawn once, by the measure it begins";
    EXPECT_EQ(marks.at(3 * kBar), "M") << "the score's end";
    EXPECT_EQ(OfKind(tn_kind::VisMeas).size(), 3u);
    const auto band = MarksAt(kBar + 480);
    ASSERT_EQ(band.size(), 1u);
    const SBarLayoutInfo& b = Bands().GetBand(0);
    EXPECT_EQ(band[0]->rect.left, band[0]->measure->barLeftX + b.inner[0]) << "a beat of the band, 3/8 to 5/8";
    EXPECT_EQ(band[0]->rect.right, band[0]->measure->barLeftX + b.inner[1]);
    EXPECT_EQ(band[0]->layer, tn_layer::Background);
}

TEST_F(MeasureGrid, ASongEndingInsideAMeasureClosesItWithTheEndMarkAtItsEnd)
{
    // The last measure holds two of its four beats. The end mark takes the place of the "W" that a
    // full measure has at 960, and nothing follows at 1440.
    Build(2 * kBar + 960);
    const std::map<int, std::string> marks = Marks();
    EXPECT_EQ(marks.at(2 * kBar), "N");
    EXPECT_EQ(marks.at(2 * kBar + 480), "S");
    EXPECT_EQ(marks.at(2 * kBar + 960), "M") << "the score's end";
    EXPECT_EQ(marks.count(2 * kBar + 1440), 0u);
}

TEST_F(MeasureGrid, MeasureCutShortByHalfABeatStartsWithAHeavyMark)
{
    Add(0, meter(0, 4, 2));
    // The second meter starts a new measure at 1680, which is 240 ticks, half a beat, before the
    // first would end.
    Add(0, meter(1680, 4, 2));
    Build(2 * kBar);
    ASSERT_EQ(Measures().GetMeasure(0).length, 1680);
    // A full measure starts with "N" instead.
    EXPECT_EQ(Marks().at(0), "W");
}

TEST_F(MeasureGrid, BeatLineElementSuppressesTheMarkOfItsBand)
{
    Add(1, element(tn_type::Beatline, kBar + 480, {0}));
    Build(3 * kBar);
    EXPECT_TRUE(MarksAt(kBar + 480).empty());
    // The mark at the fourth beat must stay, which shows that the beat line acts at its own tick
    // and not on the whole measure.
    EXPECT_EQ(MarksAt(kBar + 1440).size(), 1u);
}

// In the second 4/4 measure: a beat line keeps every mark of its band away;
// a marker standing for the bar line ("repeat", "end", no text) every one but
// the measure's first, another marker every one but the mark at the
// measure's end. A negative band asks for any band.
TEST(BeatStoppers, KeepAMarkAwayByKindTickAndBand)
{
    constexpr int bar = 4 * 480;
    struct SCase {
        const char* name;
        std::uint16_t type;
        const char* text;
        int tick;
        int band; // asked for; the element's part stands on band 1
        bool keptAway;
    };
    const SCase cases[] = {
        {"beat line", tn_type::Beatline, "", bar + 480, 1, true},
        {"beat line, any band", tn_type::Beatline, "", bar + 480, -1, true},
        {"beat line, other band", tn_type::Beatline, "", bar + 480, 0, false},
        {"bar-line marker mid-measure", tn_type::Marker, "repeat", bar + 480, 1, true},
        {"bar-line marker at the start", tn_type::Marker, "end", bar, 1, false},
        {"marker without text at the start", tn_type::Marker, "", bar, 1, false},
        {"other marker at the start", tn_type::Marker, "segno", bar, 1, true},
        {"other marker at the end", tn_type::Marker, "segno", 2 * bar, 1, false},
    };
    // Just the start and length are set, which makes this the measure from tick 1920 to 3840.
    CVisMeasure measure;
    measure.startTick = bar;
    measure.length = bar;
    for (const SCase& c : cases) {
        CMIDIfile score;
        // The empty part takes index 0, the place of the global part, so that the element under
        // test stands in a music part on band 1.
        testdata::addPart(score, {}, AddMode::Insert);
        testdata::addPart(score, testdata::elements(element(c.type, c.tick, {}, c.text)), AddMode::Insert).band = 1;
        CBeatStoppers stoppers;
        stoppers.Collect(score, nullptr);
        EXPECT_EQ(stoppers.KeepAway(c.tick, c.band, measure), c.keptAway) << c.name;
        // One tick later nothing is kept away, whatever the case, so the tick must match exactly.
        EXPECT_FALSE(stoppers.KeepAway(c.tick + 1, c.band, measure)) << c.name << ": only at its tick";
    }
}

TEST_F(MeasureGrid, NoteGroupsOfBothHandsAtABeatPutTwoShortMarksOutside)
{
    const int left = AddPart(0, true);
    Add(left, note(kBar + 480, 59, 240)); // B and C: two slots apart
    Add(1, note(kBar + 480, 60, 240));
    Build(3 * kBar);
    const auto marks = MarksAt(kBar + 480);
    // Without the notes there is a single mark across the band at this beat. Here two marks of
    // fixed width replace it.
    ASSERT_EQ(marks.size(), 2u);
    for (const CTirvonDrawObject* m : marks)
        EXPECT_EQ(m->rect.Width(), 500);
}

class SubdivisionMarks : public MeasureGrid {
protected:
    // Puts short notes at the given offsets into the second measure and builds three measures. The
    // pointers returned belong to that build, so they are for use before the next one.
    std::vector<const CTirvonDrawObject*> Run(std::vector<std::pair<int, int>> offsetsAndKeys)
    {
        for (const auto& [offset, key] : offsetsAndKeys)
            Add(1, note(kBar + offset, key, 60));
        Build(3 * kBar);
        return OfKind(tn_kind::Subdivision);
    }
    // The band gives the key's place relative to the measure, so the measure's left edge is added.
    // It reads the built measures and must be called after Run.
    std::int32_t X(int key) { return Bands().GetNotePoint(key, 0).x + Measures().GetMeasure(1).measureRect.left; }
};

TEST_F(SubdivisionMarks, SixteenthsGetAHalfBeatMarkBetweenTheNotesUnlessAllFourAreThere)
{
    // Offset 120 lies on the sixteenth grid of a 480-tick beat but not on the triplet grid. The
    // half beat at 240 has no note, so the mark goes there.
    const auto marks = Run({{0, 60}, {120, 64}});
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0]->tick, kBar + 240);
    EXPECT_EQ((marks[0]->rect.left + marks[0]->rect.right) / 2, (X(60) + X(64)) / 2);
    // Three band sizes of 64 to either side of the centre, 384 in all.
    EXPECT_EQ(marks[0]->rect.Width(), 2 * 3 * 64);
    EXPECT_STREQ(marks[0]->label, "Q");
}

TEST_F(SubdivisionMarks, FullSixteenthsEighthsAndSingleNotesGetNone)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> notes;
    };
    // In the first two cases a note already stands at the half beat, 240. A single note gives no
    // subdivision to go by, and offset 70 fits neither steps of 120 nor steps of 160.
    for (const Case& c :
        {Case{"all four sixteenths", {{0, 60}, {120, 62}, {240, 64}, {360, 65}}}, Case{"eighths", {{0, 60}, {240, 64}}},
            Case{"one note", {{0, 60}}}, Case{"off every grid", {{0, 60}, {70, 64}}}}) {
        SCOPED_TRACE(c.name);
        // Each case needs an empty score, since Run adds its notes to whatever part 1 already
        // holds.
        doc = std::make_unique<CTirvonDoc>(doc->GetServices());
        doc->GetScore().division = 480;
        doc->GetScore().parts.push_back(std::make_unique<CMIDItrack>());
        AddPart(0);
        EXPECT_TRUE(Run(c.notes).empty());
    }
}

TEST_F(SubdivisionMarks, TripletsMarkTheMissingThirdAtTheMeanOfTheOthers)
{
    // A third of the beat is 160 ticks. The notes take the first two thirds, which leaves 320 for
    // the mark.
    const auto marks = Run({{0, 60}, {160, 64}});
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0]->tick, kBar + 320);
    EXPECT_EQ((marks[0]->rect.left + marks[0]->rect.right) / 2, (X(60) + X(64)) / 2);
}

} // namespace
