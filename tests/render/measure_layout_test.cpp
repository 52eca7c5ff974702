/*
 * Checks how a score's elements and its end tick become measures with lengths, page rectangles,
 * beats, flags and beat patterns, and how ticks map to measures, to position texts such as
 * "2:2.240" and to heights on the page. A test adds elements, calls Build with the tick where the
 * song ends, then reads the result through M(i), Heights() and measures. Elements must be added
 * before Build, because the layout is computed from what the score holds at that moment. Ticks run
 * at 480 per quarter note, so a 4/4 bar is 1920. The BeatPatterns suite fills a CVisMeasure by
 * hand and needs no layout.
 */
#include "layout_fixture.h"
#include "platform/errors.h"
#include "render_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using render_test::CaseName;
using render_test::element;
using render_test::LayoutFixture;
using render_test::measureSetup;
using render_test::messageTexts;
using render_test::timeSignature;
using ::testing::ElementsAre;

constexpr std::int32_t kBar = LayoutFixture::kBar;

class MeasureLayout : public LayoutFixture {};

TEST_F(MeasureLayout, EmptyScoreGetsOneFourFourMeasureOnOnePage)
{
    EXPECT_EQ(Build(0), 0);
    ASSERT_EQ(measures.GetMeasureCount(), 1);
    EXPECT_EQ(M(0).length, 4 * 480);
    EXPECT_EQ(M(0).beats, 4);
    EXPECT_EQ(M(0).denominator, 4);
    // Compared for equality, so ShowsMeter must be absent here, although
    // FlagsOfTheElementsInAMeasure expects it on the first measure of a longer score that has no
    // time signature either.
    EXPECT_EQ(M(0).flags, tn_meas::FirstOfArea | tn_meas::LastOfArea | tn_meas::LastOfScore);
    // Stretched over the whole first column.
    EXPECT_EQ(M(0).measureRect, (SPageRect{1500, 2200, 1500 + 3392, 27500}));
    // The column reaches 200 units beyond the measure at the top and the bottom and 64 at the
    // right, while the left bar line lies 64 inside it.
    EXPECT_EQ(M(0).columnRect, (SPageRect{1500, 2000, 1500 + 3456, 27700}));
    EXPECT_EQ(M(0).barLeftX, 1500 + 64);
    EXPECT_EQ(M(0).barRightX, 1500 + 3392);
    EXPECT_EQ(measures.GetLastPage(), 0);
    EXPECT_EQ(measures.GetScoreLength(), 0);
    EXPECT_TRUE(prompts.messages().empty());
}

TEST_F(MeasureLayout, NaturalHeightsFollowTheMeter)
{
    Add(measureSetup(0, 750, 0));
    // The third argument is a power of two: 3 over 2^3 is 3/8, which lasts 3 * 240 = 720 ticks.
    Add(timeSignature(kBar, 3, 3));
    EXPECT_EQ(Build(kBar + 720), 0);
    ASSERT_EQ(measures.GetMeasureCount(), 2);
    // At 750 units per quarter note the 4/4 bar is 4 * 750 = 3000 high and the 3/8 bar 1.5 * 750 =
    // 1125. Each measure begins where the one above it ends.
    EXPECT_THAT(Heights(), ElementsAre("2200-5200", "5200-6325"));
    EXPECT_EQ(M(1).length, 720);
    EXPECT_EQ(M(1).startTick, kBar);
    EXPECT_EQ(measures.GetTotalTicks(), kBar + 720);
}

TEST_F(MeasureLayout, SizePerQuarterScalesTheHeights)
{
    Add(measureSetup(0, 500, 0));
    Build(kBar);
    EXPECT_THAT(Heights(), ElementsAre("2200-4200"));
    // A later layout starts from the default again.
    score.parts[0] = std::make_unique<CMIDItrack>();
    // A size of 0 selects the default of 750 per quarter, so the bar is 3000 high again instead of
    // the 2000 that 500 gave.
    Add(measureSetup(0, 0, 0));
    Build(kBar);
    EXPECT_THAT(Heights(), ElementsAre("2200-5200"));
}

TEST_F(MeasureLayout, TimeSignatureAfterTheStartMakesAnUpbeat)
{
    Add(measureSetup(0, 750, 0));
    // The 480 ticks before the first time signature form a measure of their own, counted as the
    // end of a 4/4 bar: 1920 - 480 = 1440 ticks are missing, which is what `upbeat` holds.
    Add(timeSignature(480, 4, 2));
    Build(480 + 2 * kBar);
    ASSERT_EQ(measures.GetMeasureCount(), 3);
    const CVisMeasure& upbeat = M(0);
    EXPECT_EQ(upbeat.beats, 1);
    EXPECT_EQ(upbeat.fullBeats, 4);
    EXPECT_EQ(upbeat.upbeat, 1440);
    EXPECT_EQ(upbeat.length, 480);
    EXPECT_EQ(upbeat.measureRect.Height(), 750);
    // The two area flags depend on where the page breaks fall and are masked out. What remains
    // must be exactly Incomplete, so the upbeat does not carry ShowsMeter.
    EXPECT_EQ(upbeat.flags & ~(tn_meas::FirstOfArea | tn_meas::LastOfArea), tn_meas::Incomplete);
    // The missing 1440 ticks count as three beats already passed, so the measure opens on beat 4.
    EXPECT_EQ(measures.FormatPosition(0), "1:4");
    // The new meter is shown at the first full measure.
    EXPECT_TRUE(M(1).HasFlag(tn_meas::ShowsMeter));
    EXPECT_FALSE(M(2).HasFlag(tn_meas::ShowsMeter));
    EXPECT_EQ(M(1).startTick, 480);
}

TEST_F(MeasureLayout, TheFirstIncompleteMeasureTakesTheComingMeter)
{
    Add(measureSetup(0, 750, 0));
    Add(timeSignature(720, 3, 2));
    // The 2/4 arrives 960 ticks into the second 3/4 bar and cuts it short. The measures start at
    // 0, 720, 2160 and 3120.
    Add(timeSignature(720 + 1440 + 960, 2, 2));
    Build(720 + 1440 + 960 + 960);
    ASSERT_EQ(measures.GetMeasureCount(), 4);
    // 720 ticks before a 3/4: 2 beats of 3/4.
    EXPECT_EQ(M(0).beats, 2);
    EXPECT_EQ(M(0).fullBeats, 3);
    EXPECT_EQ(M(0).upbeat, 720);
    // Later cut measures keep the meter in force.
    EXPECT_EQ(M(2).length, 960);
    EXPECT_EQ(M(2).beats, 2);
    EXPECT_EQ(M(2).fullBeats, 3);
    // The cut bar lacks 1440 - 960 = 480 ticks. Like the opening upbeat, it records the missing
    // part and is flagged Incomplete.
    EXPECT_EQ(M(2).upbeat, 480);
    EXPECT_TRUE(M(2).HasFlag(tn_meas::Incomplete));
    EXPECT_EQ(M(3).beats, 2);
    EXPECT_EQ(M(3).length, 960);
}

TEST_F(MeasureLayout, FlagsOfTheElementsInAMeasure)
{
    // The number of flats is stored as one byte: -3 & 0xFF is 253, and the layout has to read it
    // back as signed to get -3.
    Add(element(tn_type::KeySig, kBar + 10, {-3 & 0xFF, 1}));
    Add(element(tn_type::MeasureBreak, 2 * kBar, {2}));
    Add(element(tn_type::Marker, 3 * kBar + 5, {}, "x"));
    Build(4 * kBar);
    ASSERT_EQ(measures.GetMeasureCount(), 4);
    EXPECT_TRUE(M(0).HasFlag(tn_meas::ShowsMeter));
    EXPECT_EQ(M(0).keySignature, 0);
    EXPECT_TRUE(M(1).HasFlag(tn_meas::KeySignature));
    EXPECT_EQ(M(1).keySignature, -3);
    // The key stays in force in later measures, but the KeySignature flag marks the measure that
    // holds the element, so measure 2 does not have it.
    EXPECT_EQ(M(3).keySignature, -3);
    EXPECT_FALSE(M(2).HasFlag(tn_meas::KeySignature));
    EXPECT_TRUE(M(2).HasFlag(tn_meas::BreakKind2));
    // A marker in the last measure keeps it from being marked the last.
    EXPECT_TRUE(M(3).HasFlag(tn_meas::HasMarker));
    EXPECT_FALSE(M(3).HasFlag(tn_meas::LastOfScore));
}

TEST_F(MeasureLayout, HiddenTimeSignatureAtTheStartIsNotShown)
{
    // Hiding a time signature affects its display only: the measures still get the 1440 ticks of
    // 3/4.
    Add(timeSignature(0, 3, 2, true));
    Build(2 * 1440);
    EXPECT_FALSE(M(0).HasFlag(tn_meas::ShowsMeter));
    EXPECT_EQ(M(0).length, 1440);
    EXPECT_TRUE(M(1).HasFlag(tn_meas::LastOfScore));
}

// `lengths` lists the expected ticks of each measure in order, and `lastPattern` the accents left
// in the closing one.
struct SongEndCase {
    const char* name;
    int numerator;
    int denominatorPower;
    std::int32_t songEnd;
    std::vector<std::int32_t> lengths;
    const char* lastPattern;
};

class SongEnds : public LayoutFixture, public ::testing::WithParamInterface<SongEndCase> {};

// A song that ends inside a measure closes its last measure with the beat
// that holds its end; its beats count from its start, with the first
// accents of its meter. The first measure stays whole.
TEST_P(SongEnds, CloseTheLastMeasureWithTheBeatOfTheEnd)
{
    const SongEndCase& c = GetParam();
    Add(measureSetup(0, 750, 0));
    Add(timeSignature(0, c.numerator, c.denominatorPower));
    Build(c.songEnd);
    std::vector<std::int32_t> lengths;
    for (int i = 0; i < measures.GetMeasureCount(); ++i)
        lengths.push_back(M(i).length);
    EXPECT_EQ(lengths, c.lengths);
    const CVisMeasure& last = M(measures.GetMeasureCount() - 1);
    EXPECT_EQ(last.GetBeatPattern(), c.lastPattern);
    // An upbeat of 0 together with an unreduced fullBeats tells a closing measure from an upbeat:
    // its beats are missing at the end, so counting starts at beat 1 and Incomplete stays clear.
    EXPECT_EQ(last.upbeat, 0);
    EXPECT_EQ(last.fullBeats, c.numerator);
    // A beat is 4 / 2^power quarters high. Three eighths give 750 * 3 * 4 / 8 = 1125; multiplying
    // before dividing keeps the integer result exact.
    EXPECT_EQ(last.measureRect.Height(), 750 * last.beats * 4 / (1 << c.denominatorPower));
    EXPECT_TRUE(last.HasFlag(tn_meas::LastOfScore));
    EXPECT_FALSE(last.HasFlag(tn_meas::Incomplete));
    const std::string bar = std::to_string(measures.GetMeasureCount());
    // Multiplication binds tighter than the shift, so this is 1920 >> power: 480 for quarters and
    // 240 for eighths.
    const std::int32_t beat = 4 * 480 >> c.denominatorPower;
    EXPECT_EQ(measures.FormatPosition(last.startTick + beat), bar + ":2");
    // The total runs to the end of the closing beat, not to the song's end: a song ending at 2920
    // gives 1920 + 1440 = 3360.
    EXPECT_EQ(measures.GetTotalTicks(), last.EndTick());
}

// An end 1000 ticks into a bar lies in the third beat (960 to 1440), so the bar closes at 1440
// with three of the four accents of "Nsws". An end exactly on a beat, such as 960, opens no
// further beat, and one on a bar line adds no measure. A song of 480 ticks still gets a full first
// bar.
INSTANTIATE_TEST_SUITE_P(Meters, SongEnds,
    ::testing::Values(SongEndCase{"TwoBeatsIntoFourFour", 4, 2, 2 * kBar + 960, {kBar, kBar, 960}, "Ns"},
        SongEndCase{"OffTheBeatEndsWithItsBeat", 4, 2, kBar + 1000, {kBar, 1440}, "Nsw"},
        SongEndCase{"SixEightKeepsItsAccents", 6, 3, 1440 + 720, {1440, 720}, "Nss"},
        SongEndCase{"OnTheBarLineEndsWhole", 4, 2, 2 * kBar, {kBar, kBar}, "Nsws"},
        SongEndCase{"TheFirstMeasureStaysWhole", 4, 2, 480, {kBar}, "Nsws"}),
    CaseName{});

TEST_F(MeasureLayout, MeasuresAddedAfterTheMusicStayWhole)
{
    auto note = element(tn_type::Note, 0, {60, 80});
    note->duration = 480;
    score.parts[1]->Add(AddMode::Insert, std::move(note));
    // The note ends at tick 480, yet the song's end given here decides the length: three bars, the
    // last one uncut.
    Build(3 * kBar);
    ASSERT_EQ(measures.GetMeasureCount(), 3);
    EXPECT_EQ(M(2).length, kBar);
}

TEST_F(MeasureLayout, ElementsOnABarLineBelongToTheNextMeasureUnlessPreferPrevious)
{
    Build(3 * kBar);
    EXPECT_EQ(measures.GetMeasureAtTick(kBar)->index, 1);
    EXPECT_EQ(measures.GetMeasureAtTick(kBar, true)->index, 0);
    // The first measure has no predecessor, so preferring the previous one at tick 0 still gives
    // measure 0.
    EXPECT_EQ(measures.GetMeasureAtTick(0, true)->index, 0);
    EXPECT_EQ(measures.GetMeasureAtTick(kBar - 1)->index, 0);
    // Past the end: the last measure.
    EXPECT_EQ(measures.GetMeasureAtTick(99 * kBar)->index, 2);
    EXPECT_EQ(measures.TickToMeasureIndex(2 * kBar + 5, false), 2);
    EXPECT_EQ(measures.TickToMeasureIndex(5, false), 0);
    EXPECT_TRUE(prompts.messages().empty());
}

TEST_F(MeasureLayout, LookupsWithoutMeasures)
{
    // Before any Build the measure list is empty. The index and find queries answer with -1 and
    // nullptr, while the calls that need a measure to work on throw InvalidArgumentError.
    EXPECT_EQ(measures.TickToMeasureIndex(10, false), -1);
    EXPECT_EQ(measures.FindMeasureForTick(10), nullptr);
    EXPECT_THROW(measures.GetMeasureAtTick(10), platform::InvalidArgumentError);
    EXPECT_THROW(measures.GetTotalTicks(), platform::InvalidArgumentError);
    EXPECT_THROW(measures.FormatPosition(10), platform::InvalidArgumentError);
    EXPECT_THROW(measures.ParsePosition("1:1"), platform::InvalidArgumentError);
    EXPECT_THROW(measures.GetMeasure(0), platform::InvalidArgumentError);
    EXPECT_TRUE(measures.IsEmpty());
}

// The index query reports nothing; the measure lookup reports once.
TEST_F(MeasureLayout, NegativeTicksAreReportedOnceByTheMeasureLookup)
{
    Build(kBar);
    EXPECT_EQ(measures.TickToMeasureIndex(-5, false), -1);
    EXPECT_TRUE(messageTexts(prompts).empty());
    EXPECT_EQ(measures.GetMeasureAtTick(-5), nullptr);
    EXPECT_THAT(messageTexts(prompts), ElementsAre("Internal Error: vm = NULL, timestamp = -5/1920"));
    // A negative tick lies in no bar, so it is written as "@" and the raw tick, a notation
    // ParsePosition also reads.
    EXPECT_EQ(measures.FormatPosition(-5), "@-5");
}

TEST_F(MeasureLayout, TickToY)
{
    Add(measureSetup(0, 750, 0));
    Build(2 * kBar);
    const CVisMeasure& second = M(1);
    // 750 per quarter note: the second measure starts one bar of four
    // quarters below the top margin (2200) and is one bar high.
    constexpr int kQuarterHeight = 750;
    constexpr int kTop = 2200 + 4 * kQuarterHeight;
    constexpr int kBottom = kTop + 4 * kQuarterHeight;
    ASSERT_EQ(second.measureRect, (SPageRect{1500, kTop, 1500 + 3392, kBottom}));
    EXPECT_EQ(second.TickToY(kBar), kTop);
    EXPECT_EQ(second.TickToY(kBar + 480), kTop + kQuarterHeight);
    // The end tick maps to the bottom edge, which is also the top of a following measure in the
    // same column.
    EXPECT_EQ(second.TickToY(2 * kBar), kBottom);
    // A negative value is a duration: its height.
    EXPECT_EQ(second.TickToY(-480), kQuarterHeight);
}

// Shared score for the position tests: five measures starting at ticks 0, 480, 2400, 4320 and
// 6240, with the end at 8160.
class Positions : public LayoutFixture {
protected:
    // An upbeat of one quarter, then 4/4 measures.
    void SetUp() override
    {
        Add(timeSignature(480, 4, 2));
        Build(480 + 4 * kBar);
    }
};

// `offset` is added to the printed bar number; the tick is not affected by it.
struct FormatCase {
    const char* name;
    std::int32_t tick;
    int offset;
    const char* text;
};

class FormatPositions : public Positions, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(FormatPositions, BarBeatAndTick)
{
    measures.SetMeasureNumberOffset(GetParam().offset);
    EXPECT_EQ(measures.FormatPosition(GetParam().tick), GetParam().text);
}

// Inside the upbeat, tick 240 counts as 1440 + 240 = 1680, three beats and 240 ticks, hence
// "1:4.240". With offset 10 the second bar prints as 12. The end tick 8160 belongs to no later
// measure, so it is counted on from the last one: 8160 - 6240 is four beats, giving "5:5".
INSTANTIATE_TEST_SUITE_P(Ticks, FormatPositions,
    ::testing::Values(FormatCase{"UpbeatIsTheLastBeat", 0, 0, "1:4"}, FormatCase{"InsideTheUpbeat", 240, 0, "1:4.240"},
        FormatCase{"SecondBar", 480, 0, "2:1"}, FormatCase{"BeatAndTick", 480 + 720, 0, "2:2.240"},
        FormatCase{"OffsetNumbers", 480, 10, "12:1"}, FormatCase{"Negative", -7, 0, "@-7"},
        FormatCase{"PastTheEndCountsOn", 480 + 4 * kBar, 0, "5:5"}),
    CaseName{});

// The reverse of FormatCase: `offset` is subtracted from the bar number in the text before the
// measure is looked up.
struct ParseCase {
    const char* name;
    const char* text;
    int offset;
    std::int32_t tick;
};

class ParsePositions : public Positions, public ::testing::WithParamInterface<ParseCase> {};

TEST_P(ParsePositions, TextToTick)
{
    measures.SetMeasureNumberOffset(GetParam().offset);
    EXPECT_EQ(measures.ParsePosition(GetParam().text), GetParam().tick);
}

// "3.2.120" is the start of bar 3 at 2400 plus one beat and 120 ticks, 3000. Missing or zero beats
// mean the first. Numbers outside the score are clamped: bar 99 gives the start of the last bar,
// 6240, and bar 0, or bar 5 under offset 10, gives tick 0. Beat 1 of the upbeat lies before the
// music and also becomes 0.
INSTANTIATE_TEST_SUITE_P(Texts, ParsePositions,
    ::testing::Values(ParseCase{"FirstBeatOfTheUpbeatIsItsStart", "1:1", 0, 0}, ParseCase{"UpbeatBeat", "1:4", 0, 0},
        ParseCase{"AtSign", "@960", 0, 960}, ParseCase{"PointsAsSeparators", "3.2.120", 0, 480 + kBar + 480 + 120},
        ParseCase{"Commas", "2,3,5", 0, 480 + 960 + 5}, ParseCase{"BarOnly", "2", 0, 480},
        ParseCase{"ZeroBeatIsTheFirst", "2:0", 0, 480}, ParseCase{"BeyondTheLastBar", "99:1", 0, 480 + 3 * kBar},
        ParseCase{"BarZero", "0:1", 0, 0}, ParseCase{"Offset", "12:2", 10, 480 + 480},
        ParseCase{"BelowTheOffset", "5:1", 10, 0}),
    CaseName{});

TEST_F(Positions, FormattedPositionsParseBack)
{
    // Steps of a quarter of a beat cover both texts with a tick part and texts without one,
    // including the upbeat, where 120 is written "1:4.120".
    for (std::int32_t tick = 0; tick < 480 + 4 * kBar; tick += 120)
        EXPECT_EQ(measures.ParsePosition(measures.FormatPosition(tick)), tick) << tick;
}

struct PatternCase {
    const char* name;
    int beats;
    int fullBeats;
    int upbeat;
    int denominator;
    const char* pattern;
};

class BeatPatterns : public ::testing::TestWithParam<PatternCase> {};

TEST_P(BeatPatterns, ByBeatCount)
{
    const PatternCase& c = GetParam();
    CVisMeasure m;
    // The counts are stored as bytes, so the cases' ints are narrowed explicitly.
    m.beats = static_cast<std::uint8_t>(c.beats);
    m.fullBeats = static_cast<std::uint8_t>(c.fullBeats);
    m.upbeat = c.upbeat;
    m.denominator = static_cast<std::uint8_t>(c.denominator);
    EXPECT_EQ(m.GetBeatPattern(), c.pattern);
}

// Six beats depend on the denominator: eighths group in threes as "Nsstss", quarters do not.
// Counts of 7, 10 and 11 have no pattern beyond the opening "N", so a pattern can be shorter than
// the measure. With a non-zero upbeat the pattern comes whole from fullBeats, 4 here, even though
// the measure has one beat.
INSTANTIATE_TEST_SUITE_P(Counts, BeatPatterns,
    ::testing::Values(PatternCase{"One", 1, 1, 0, 4, " "}, PatternCase{"Two", 2, 2, 0, 4, "Ns"},
        PatternCase{"Three", 3, 3, 0, 4, "Nss"}, PatternCase{"Four", 4, 4, 0, 4, "Nsws"},
        PatternCase{"Five", 5, 5, 0, 4, "N  w "}, PatternCase{"SixQuarters", 6, 6, 0, 4, "Nsssss"},
        PatternCase{"SixEighths", 6, 6, 0, 8, "Nsstss"}, PatternCase{"Seven", 7, 7, 0, 4, "N"},
        PatternCase{"Eight", 8, 8, 0, 8, "N s w s "}, PatternCase{"Nine", 9, 9, 0, 8, "Nsstsstss"},
        PatternCase{"Ten", 10, 10, 0, 8, "N"}, PatternCase{"Eleven", 11, 11, 0, 8, "N"},
        PatternCase{"Twelve", 12, 12, 0, 8, "Nsstsstsstss"},
        PatternCase{"UpbeatUsesTheFullMeasure", 1, 4, 1440, 4, "Nsws"}),
    CaseName{});

TEST_F(MeasureLayout, BeatPatternsFromTimeSignaturesAndBeatLineConfigurations)
{
    Add(timeSignature(0, 4, 2, false, "Nwsw"));
    // With a first value of 1 the configuration holds for its own measure, and measure 3 returns
    // to the time signature's "Nwsw".
    Add(element(tn_type::BeatlineCfg, 2 * kBar, {1}, "N"));
    Add(element(tn_type::BeatlineCfg, 4 * kBar, {0}, "Ns"));
    // A time signature without a pattern of its own replaces both earlier settings, so measure 5
    // has the built-in "Nsws".
    Add(timeSignature(5 * kBar, 4, 2));
    Build(6 * kBar);
    std::vector<std::string> patterns;
    for (int i = 0; i < measures.GetMeasureCount(); ++i)
        patterns.push_back(M(i).GetBeatPattern());
    EXPECT_THAT(patterns, ElementsAre("Nwsw", "Nwsw", "N", "Nwsw", "Ns", "Nsws"));
}

} // namespace
