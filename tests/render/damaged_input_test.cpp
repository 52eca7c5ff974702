// Damaged or extreme scores and settings: the layout always ends, never
// divides by zero or overflows, and reports what the diagnostics say.
#include "layout_fixture.h"
#include "render_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

using render_test::CaseName;
using render_test::element;
using render_test::LayoutFixture;
using render_test::measureSetup;
using render_test::textBlock;
using render_test::timeSignature;

// Spoils scores on purpose and checks that a usable layout still comes out. Each table case first
// changes the fixture through its prepare function; the shared test then builds the layout and
// walks the measures from tick 0, comparing their number, start ticks, heights and pages with what
// the case expects. The tables cover meters, division and song length, single long notes, and lack
// of room on the page. The plain tests at the end feed a measure creator by hand, for zero lengths
// and counts too big for their fields.
constexpr std::int32_t kBar = LayoutFixture::kBar;
constexpr std::int32_t kMaxTick = std::numeric_limits<std::int32_t>::max();

struct DamagedCase {
    const char* name;
    // Takes the base fixture because this type has to exist before DamagedScores, which is
    // parameterised on it. The functions cast back to DamagedScores, which holds as the test
    // passes *this.
    std::function<void(LayoutFixture&)> prepare;
    std::int32_t length;
    int measureCount;
    std::int32_t firstLength;
};

// The using declarations make inherited members public, because the helpers and the lambdas in the
// tables are not members. A case that touches another non-public member needs it added here.
class DamagedScores : public LayoutFixture, public ::testing::WithParamInterface<DamagedCase> {
public:
    using LayoutFixture::Add;
    using LayoutFixture::margins;
    using LayoutFixture::pageMargins;
    using LayoutFixture::score;
};

// Every measure of a finished layout lies inside its page, with a height.
TEST_P(DamagedScores, LayOutWithoutFault)
{
    const DamagedCase& c = GetParam();
    c.prepare(*this);
    const int lastPage = Build(c.length);
    EXPECT_GE(lastPage, 0);
    ASSERT_EQ(measures.GetMeasureCount(), c.measureCount);
    EXPECT_EQ(M(0).length, c.firstLength);
    // Summed in 64 bits, so lengths that add up to more than kMaxTick fail the check below instead
    // of wrapping. Each measure has to start exactly where the one before ends.
    std::int64_t tick = 0;
    for (int i = 0; i < measures.GetMeasureCount(); ++i) {
        EXPECT_EQ(M(i).startTick, tick) << i;
        tick += M(i).length;
        EXPECT_GT(M(i).measureRect.Height(), 0) << i;
        EXPECT_LE(M(i).page, lastPage) << i;
    }
    EXPECT_LE(tick, kMaxTick);
    EXPECT_EQ(measures.TickToMeasureIndex(kMaxTick, false), measures.GetMeasureCount() - 1);
    EXPECT_FALSE(measures.FormatPosition(kMaxTick).empty());
    // The front message is read only when the check fails, and then the list is not empty.
    EXPECT_TRUE(prompts.messages().empty()) << prompts.messages().front().text;
}

void add(LayoutFixture& f, std::unique_ptr<CMIDIevent> e)
{
    static_cast<DamagedScores&>(f).Add(std::move(e));
}

// An ignored signature leaves bars of kBar ticks. 256 has nothing in its low byte and is ignored
// like 0, while 255 is halved without remainder to 127, 63, 31 and 15, which gives one measure of
// 15 * 480 ticks.
INSTANTIATE_TEST_SUITE_P(TimeSignatures, DamagedScores,
    ::testing::Values(
        DamagedCase{"NumeratorWithoutLowBitsIsIgnored", [](LayoutFixture& f) { add(f, timeSignature(0, 256, 2)); },
            2 * kBar, 2, kBar},
        DamagedCase{"LargeNumeratorIsHalvedTo16OrLess", [](LayoutFixture& f) { add(f, timeSignature(0, 255, 2)); },
            15 * 480, 1, 15 * 480},
        DamagedCase{"ZeroNumeratorIsIgnored", [](LayoutFixture& f) { add(f, timeSignature(0, 0, 2)); }, kBar, 1, kBar},
        DamagedCase{"DenominatorBeyond128IsIgnored", [](LayoutFixture& f) { add(f, timeSignature(0, 3, 8)); }, kBar,
            1, kBar},
        DamagedCase{"HugeDenominatorExponentIsIgnored", [](LayoutFixture& f) { add(f, timeSignature(0, 3, 40)); },
            kBar, 1, kBar},
        DamagedCase{"NegativeExponentIsIgnored", [](LayoutFixture& f) { add(f, timeSignature(0, 3, -1)); }, kBar, 1,
            kBar},
        DamagedCase{"TinyMeasuresWithATinyQuarter",
            [](LayoutFixture& f) {
                add(f, measureSetup(0, 1, 1));
                // Exponent 7 means a denominator of 128: 4 * 480 / 128 = 15 ticks a measure, so
                // 150 ticks make ten measures.
                add(f, timeSignature(0, 1, 7));
            },
            150, 10, 15},
        DamagedCase{"NegativeTimes",
            [](LayoutFixture& f) {
                // Parts refuse negative times; a damaged reader might not.
                CMIDItrack& global = *static_cast<DamagedScores&>(f).score.parts[0];
                // Placed by position instead of through Add, so the negative times get in. The 3/4
                // at -50 still governs the song from tick 0, with measures of 3 * 480 = 1440
                // ticks.
                global.InsertAt(0, element(tn_type::KeySig, -100, {2}));
                global.InsertAt(1, timeSignature(-50, 3, 2));
            },
            2 * 1440, 2, 1440}),
    CaseName{});

// A division of zero or below gives bars of 4 * 120 = 480 ticks. With 1 << 30 a 4/4 bar would need
// 2 to the 32 ticks, more than an int32 holds, so its one measure ends at kMaxTick. In the longest
// score the 20,000th measure takes up everything the bars before it leave.
INSTANTIATE_TEST_SUITE_P(Scores, DamagedScores,
    ::testing::Values(DamagedCase{"DivisionZeroCountsAs120",
        [](LayoutFixture& f) { static_cast<DamagedScores&>(f).score.division = 0; },
                          960, 2, 480},
        DamagedCase{"NegativeDivision", [](LayoutFixture& f) { static_cast<DamagedScores&>(f).score.division = -5; },
            480,
            1, 480},
        DamagedCase{"HugeDivisionStaysInRange",
            [](LayoutFixture& f) { static_cast<DamagedScores&>(f).score.division = 1 << 30; }, kMaxTick, 1, kMaxTick},
        DamagedCase{"LongScoreIsLaidOutWhole", [](LayoutFixture&) {}, 20000 * kBar, 20000, kBar},
        // At most 20,000 measures: the last runs to the end of the song.
        DamagedCase{"LongestScoreEndsInOneLongMeasure", [](LayoutFixture&) {}, kMaxTick, 20000, kBar},
        DamagedCase{"HugeSizePerQuarter", [](LayoutFixture& f) { add(f, measureSetup(0, kMaxTick, 0)); }, 3 * kBar, 3,
            kBar}),
    CaseName{});

void addNote(LayoutFixture& f, std::int32_t time, std::int32_t duration)
{
    auto note = element(tn_type::Note, time, {60, 80});
    note->duration = duration;
    static_cast<DamagedScores&>(f).score.parts[1]->Add(AddMode::Insert, std::move(note));
}

// One element's length asks for at most 256 quarters, 64 measures of 4/4;
// a last measure runs from there to the end of the song.
constexpr int kMostMeasuresOfOneNote = 256 / 4;

INSTANTIATE_TEST_SUITE_P(LongNotes, DamagedScores,
    ::testing::Values(
        DamagedCase{"OneNoteMillionsOfMeasuresLong", [](LayoutFixture& f) { addNote(f, 0, kMaxTick); }, kMaxTick,
            kMostMeasuresOfOneNote + 1, kBar},
        DamagedCase{"LongNoteAfterTheMusic",
            [](LayoutFixture& f) {
                addNote(f, 0, kBar);
                // Ends exactly at kMaxTick, so start plus duration does not overflow. Expected are
                // 10 bars before it, 64 for the note and one for the rest: 75 measures.
                addNote(f, 10 * kBar, kMaxTick - 10 * kBar);
            },
            kMaxTick, 10 + kMostMeasuresOfOneNote + 1, kBar},
        DamagedCase{"NoteOfTheLongestLengthIsLaidOutWhole",
            [](LayoutFixture& f) { addNote(f, 0, kMostMeasuresOfOneNote * kBar); }, kMostMeasuresOfOneNote * kBar,
            kMostMeasuresOfOneNote, kBar},
        DamagedCase{"LongNoteInTheGlobalPart",
            [](LayoutFixture& f) {
                auto note = element(tn_type::Note, 0, {60, 80});
                note->duration = kMaxTick;
                add(f, std::move(note));
            },
            kBar, kMostMeasuresOfOneNote + 1, kBar}),
    CaseName{});

// On a page 21000 wide and 29700 high, margins of 20000 above and below take 40000, and side
// margins of 15000 take 30000, so no room is left. The measures must still get a height, and
// full-page blocks must not keep the search for free space going forever.
INSTANTIATE_TEST_SUITE_P(Pages, DamagedScores,
    ::testing::Values(
        DamagedCase{"MarginsTallerThanThePage",
            [](LayoutFixture& f) { static_cast<DamagedScores&>(f).margins = {1500, 20000, 1500, 20000}; }, 5 * kBar, 5,
            kBar},
        DamagedCase{"MarginsWiderThanThePage",
            [](LayoutFixture& f) { static_cast<DamagedScores&>(f).margins = {15000, 2200, 15000, 2200}; }, 5 * kBar, 5,
            kBar},
        DamagedCase{"TextBlockCoveringEveryPage",
            [](LayoutFixture& f) {
                add(f, measureSetup(0, 750, 0));
                add(f, textBlock(0, -1, 0, 0, 21000, 29700));
            },
            5 * kBar, 5, kBar},
        DamagedCase{"TextBlocksCoveringOddAndEvenPages",
            [](LayoutFixture& f) {
                add(f, textBlock(0, -2, 0, 0, 21000, 29700));
                add(f, textBlock(0, -3, 0, 0, 21000, 29700));
                add(f, textBlock(0, 4, 0, 0, 21000, 29700));
            },
            5 * kBar, 5, kBar},
        // Without a bound from what the measures need, each of these would
        // walk to the far page before giving the rectangles up.
        DamagedCase{"EveryPageCoveredAndMarginsOfAFarPage",
            [](LayoutFixture& f) {
                add(f, textBlock(0, -1, 0, 0, 21000, 29700));
                static_cast<DamagedScores&>(f).pageMargins[std::numeric_limits<int>::max() - 2] = {1, 1, 1, 1};
            },
            5 * kBar, 5, kBar},
        DamagedCase{"EveryPageCoveredAndARectangleOfAFarPage",
            [](LayoutFixture& f) {
                add(f, textBlock(0, -1, 0, 0, 21000, 29700));
                add(f, textBlock(0, 0x7FFFFF, 0, 0, 100, 100));
            },
            5 * kBar, 5, kBar},
        DamagedCase{"MeasureBreakInEveryMeasure",
            [](LayoutFixture& f) {
                for (int i = 0; i < 300; ++i)
                    add(f, element(tn_type::MeasureBreak, i * kBar, {1}));
            },
            300 * kBar, 300, kBar}),
    CaseName{});

TEST(DamagedMeasures, ZeroLengthMeasuresAnswerWithoutDividing)
{
    platform::ScriptedPrompts prompts;
    CLayoutGenerator bands{prompts};
    CVisMeasCreator measures{prompts};
    measures.SetBandLayout(&bands);
    measures.Reset({1500, 2200, 1500, 2200}, {});
    // The measures start at ticks 0, 1920, 1920 and 2880: numbers 1 and 3 have no length, number 2
    // has 960 ticks but no beats.
    measures.AddMeasure(4, 4, 0, 1920, 0, -1, 0);
    measures.AddMeasure(4, 4, 0, 0, 0, -1, 0);
    measures.AddMeasure(0, 0, 0, 960, 0, 0, 480);
    measures.AddMeasure(4, 4, 0, 0, 0, -1, 0);
    measures.Finish();
    ASSERT_EQ(measures.GetMeasureCount(), 4);
    EXPECT_EQ(measures.GetMeasure(1).startTick, 1920);
    // Two measures start at 1920; the tick belongs to the later one, as the empty one holds no
    // ticks.
    EXPECT_EQ(measures.TickToMeasureIndex(1920, false), 2);
    EXPECT_EQ(measures.GetMeasure(1).TickToY(1920), measures.GetMeasure(1).measureRect.top);
    EXPECT_EQ(measures.GetMeasure(1).TickToY(-100), 0);
    // No beats, or no length: no position text.
    EXPECT_EQ(measures.FormatPosition(2000), "");
    EXPECT_EQ(measures.FormatPosition(5000), "");
    // The text counts measures from 1. The third has no beats, so beat 2 adds nothing to its start
    // at 1920; numbers too large to hold end at kMaxTick.
    EXPECT_EQ(measures.ParsePosition("3:2"), 1920);
    EXPECT_EQ(measures.ParsePosition("99999999999:99999999999.99999999999"), kMaxTick);
    EXPECT_EQ(measures.FindMeasureForTick(1919)->index, 0);
    EXPECT_TRUE(prompts.messages().empty());
}

TEST(DamagedMeasures, OutOfRangeCountsAreKeptInTheirFields)
{
    platform::ScriptedPrompts prompts;
    CVisMeasCreator measures{prompts};
    measures.Reset({}, {});
    measures.AddMeasure(1000, 1000, 0, 1920, 0, -1, 0);
    measures.Finish();
    // Clamped, not cut to the low byte, which would turn 1000 into 232.
    EXPECT_EQ(measures.GetMeasure(0).beats, 255);
    EXPECT_EQ(measures.GetMeasure(0).denominator, 255);
    EXPECT_GT(measures.GetMeasure(0).measureRect.Height(), 0);
}

} // namespace
