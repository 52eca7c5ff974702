/*
 * Checks how durations in a document become ticks: which division the score gets, how time moves
 * within a measure, what a measure boundary writes, and how an overlong measure is cut. The
 * division and trimming tables parse a document and call one function on it, while the walk table
 * and most boundary tests import a complete score from memory. The expected ticks rest on 480 to
 * the quarter, so after Divisions(1) one unit of duration is 480 ticks.
 */
#include "musicxml/measure_timing.h"

#include "import_fixture.h"
#include "model/element_views.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using mxtest::Describe;
using mxtest::Divisions;
using mxtest::Measures;
using mxtest::Note;
using mxtest::Rest;
using platform::xml::Node;
using platform::xml::NodeType;

std::string Backup(int duration)
{
    return "<backup><duration>" + std::to_string(duration) + "</duration></backup>";
}

std::string Forward(int duration)
{
    return "<forward><duration>" + std::to_string(duration) + "</duration></forward>";
}

// The count is text and not a number, so that rows can also give words or nothing at all.
std::string Tuplet(const std::string& actual)
{
    return "<note><rest/><duration>1</duration><time-modification><actual-notes>" + actual
        + "</actual-notes><normal-notes>2</normal-notes></time-modification></note>";
}

struct DivisionCase {
    const char* name;
    std::string notes;
    int division;
};

class ImportDivision : public testing::TestWithParam<DivisionCase> {};

// Only the document is needed here: the division is computed from the parsed tree, without
// converting a single note.
TEST_P(ImportDivision, IsTheCommonMultipleOfTheBaseTheDivisionsAndTheTuplets)
{
    SMusicXmlImport state;
    state.document.emplace(platform::xml::Document::loadBytes(mxtest::Score({Measures({GetParam().notes})})).value());
    EXPECT_EQ(ComputeImportDivision(state, state.document->documentElement(), kBaseImportDivision),
        GetParam().division);
}

// The result is the least common multiple, starting from 480. Both 3 and 5 divide 480 already, 7
// raises it to 3360, 9 to 1440 and 64 divisions to 960. A factor that would pass the 32767 a MIDI
// file can store is skipped and the rest still count: after 7, the 11 would give 36960, so it is
// dropped and the result stays 3360.
INSTANTIATE_TEST_SUITE_P(Tuplets, ImportDivision,
    testing::Values(DivisionCase{"NoTuplets", Rest(4), 480},
        DivisionCase{"TripletsAndQuintuplets", Tuplet("3") + Tuplet("5"), 480},
        DivisionCase{"TripletAndSeptuplet", Tuplet("3") + Tuplet("7"), 3360},
        DivisionCase{"Nonuplet", Tuplet("9"), 1440},
        DivisionCase{"ZeroOneAndWordsCountNothing", Tuplet("0") + Tuplet("1") + Tuplet("x") + Tuplet(""), 480},
        DivisionCase{"BeyondTheFileFormatIsLeftOut", Tuplet("7") + Tuplet("11") + Tuplet("3"), 3360},
        DivisionCase{"HugeCountIsLeftOut", Tuplet("2147483647"), 480},
        DivisionCase{"DivisionsConvertExactly", Divisions(64) + Rest(4), 960},
        DivisionCase{"DivisionsOfTheBaseKeepIt", Divisions(96) + Divisions(10080 / 21) + Rest(4), 480},
        DivisionCase{"DivisionsThenTuplets", Divisions(12) + Tuplet("7"), 3360},
        DivisionCase{"DivisionsBeyondTheFileFormatAreLeftOut", Divisions(10007) + Rest(4), 480}),
    [](const testing::TestParamInfo<DivisionCase>& info) { return std::string(info.param.name); });

struct WalkCase {
    const char* name;
    std::vector<std::string> measures;
    const char* notes;
};

class MeasureWalk : public testing::TestWithParam<WalkCase> {};

TEST_P(MeasureWalk, MovesTimeByBackupForwardAndTheLongestVoice)
{
    // Works on a copy because the parameter is const. The divisions go into the first measure only
    // and stay in force for the later ones.
    auto measures = GetParam().measures;
    measures.front() = Divisions(1) + measures.front();
    const auto imported = mxtest::ImportText(mxtest::Score({Measures(measures)}));
    ASSERT_EQ(imported->result, 0);
    EXPECT_EQ(Describe(mxtest::NotesOf(imported->score, 1)), GetParam().notes);
}

// In the first row C fills ticks 0 to 1920, the backup of 2 returns to 960, and D starts there. A
// backup of 3 from tick 480 would reach -960 and is held at 0. In the fourth row C ends at 960 but
// the rest reaches 1920, so the next measure starts at 1920.
INSTANTIATE_TEST_SUITE_P(Walk, MeasureWalk,
    testing::Values(WalkCase{"BackupOfTwoQuarters", {Note("C", 4, 4) + Backup(2) + Note("D", 4, 1)},
                        "0+1920:60 960+480:62"},
        WalkCase{"BackupPastTheStartStopsAtZero", {Note("C", 4, 1) + Backup(3) + Note("D", 4, 1)},
            "0+480:60 0+480:62"},
        WalkCase{"Forward", {Forward(2) + Note("C", 4, 1)}, "960+480:60"},
        WalkCase{"NextMeasureStartsAfterTheLongestVoice",
            {Note("C", 4, 2) + Backup(2) + Rest(4), Note("D", 4, 1)}, "0+960:60 1920+480:62"},
        WalkCase{"ALaterShorterVoiceDoesNotPullTheMeasureBack",
            {Note("C", 4, 4) + Backup(4) + Note("E", 4, 2), Note("D", 4, 1)}, "0+1920:60 0+960:64 1920+480:62"}),
    [](const testing::TestParamInfo<WalkCase>& info) { return std::string(info.param.name); });

// The document gives no meter, so the 4/4 expected here is the importer's default. The first
// measure lasts one quarter, so the time signature stands at tick 480 and not at 0, and measure
// number 0 at the start lets the first full measure count as 1.
TEST(MeasureBoundary, APickUpShowsTheMeterWhereTheFirstFullMeasureBegins)
{
    const auto imported = mxtest::ImportText(mxtest::Score(
        {Measures({Divisions(1) + Note("C", 4, 1), Note("D", 4, 4), Note("E", 4, 4), Note("F", 4, 4)})}));
    ASSERT_EQ(imported->result, 0);
    const CMIDItrack& global = *imported->score.parts[0];
    const auto times = mxtest::ElementsOfType(global, tn_type::TimeSig);
    ASSERT_EQ(times.size(), 1u);
    EXPECT_EQ(times[0]->time, 480);
    EXPECT_EQ(times[0]->ndata, 2);
    EXPECT_EQ(AsTimeSig(*times[0]).Numerator(), 4);
    // The denominator is stored as a power of two: 2 stands for 4.
    EXPECT_EQ(AsTimeSig(*times[0]).DenominatorPower(), 2);
    EXPECT_EQ(AsTimeSig(*times[0]).Invisible(), 0);
    const auto numbers = mxtest::ElementsOfType(global, tn_type::MeasureNumber);
    ASSERT_EQ(numbers.size(), 1u);
    EXPECT_EQ(numbers[0]->time, 0);
    EXPECT_EQ(AsNumber(*numbers[0]).Number(), 0);
}

TEST(MeasureBoundary, ALongMeasureLaterOnRestatesTheMeterHidden)
{
    const auto imported = mxtest::ImportText(mxtest::Score({Measures(
        {Divisions(1) + Note("C", 4, 4), Note("D", 4, 4) + Note("E", 4, 1), Note("F", 4, 4), Note("G", 4, 4)})}));
    ASSERT_EQ(imported->result, 0);
    const CMIDItrack& global = *imported->score.parts[0];
    const auto times = mxtest::ElementsOfType(global, tn_type::TimeSig);
    ASSERT_EQ(times.size(), 1u);
    // The second measure starts at 1920 and lasts five quarters, 2400 ticks, so the meter is
    // restated at 4320.
    EXPECT_EQ(times[0]->time, 4320);
    EXPECT_EQ(times[0]->ndata, 5);
    EXPECT_EQ(AsTimeSig(*times[0]).Invisible(), 1);
    EXPECT_TRUE(mxtest::ElementsOfType(global, tn_type::MeasureNumber).empty());
}

// Both parts reach the same boundary and write to the same global part, so the second must not add
// its elements again.
TEST(MeasureBoundary, PartsWithTheSamePickUpLeaveOneTimeSignature)
{
    const std::string part = Measures({Divisions(1) + Note("C", 4, 1), Note("D", 4, 4)});
    const auto imported = mxtest::ImportText(mxtest::Score({part, part}));
    ASSERT_EQ(imported->result, 0);
    EXPECT_EQ(mxtest::ElementsOfType(*imported->score.parts[0], tn_type::TimeSig).size(), 1u);
    EXPECT_EQ(mxtest::ElementsOfType(*imported->score.parts[0], tn_type::MeasureNumber).size(), 1u);
}

// With a beat type of 0 there is no meter to restate, although the measure stops at 480 of its
// 1440 ticks. Time must still move on, so the start of the next measure and the highest tick both
// become 480.
TEST(MeasureBoundary, AMeterWithoutATimeSignatureRestatesNothing)
{
    SXmlImportContext context;
    CMIDItrack global;
    context.globalPart = &global;
    context.beats = 3;
    context.beatType = 0;
    context.measureLength = 1440;
    context.currentTick = 480;
    ApplyMeasureBoundary(context, 2);
    EXPECT_EQ(global.GetSize(), 0);
    EXPECT_EQ(context.measureStartTick, 480);
    EXPECT_EQ(context.highestTick, 480);
}

// The measure's notes, rests, backups and forwards with their durations,
// such as "n2 r2 b4".
std::string Durations(Node measure)
{
    std::string text;
    for (const Node& child : measure.children()) {
        // Skips text and comments between the elements.
        if (child.type() != NodeType::Element)
            continue;
        const std::string name = child.name();
        const bool rest = name == "note" && !child.selectSingleNode("rest").value().isNull();
        if (!text.empty())
            text += ' ';
        text += rest ? 'r' : name[0];
        // A grace note has no duration element and so shows as a plain "n".
        text += child.selectSingleNode("duration").value().text();
    }
    return text;
}

struct TrimCase {
    const char* name;
    std::string content;
    bool changed;
    const char* after;
};

class MeasureTrimming : public testing::TestWithParam<TrimCase> {};

// The measure is the root of its own small document, and 4 is the length of the meter in
// divisions. CheckMeasureTiming edits that document in place, so the same node shows the result
// afterwards.
TEST_P(MeasureTrimming, CutsRestsAndForwardsBackToTheMeter)
{
    SMusicXmlImport state;
    state.document.emplace(platform::xml::Document::loadBytes("<measure>" + GetParam().content + "</measure>").value());
    const Node measure = state.document->documentElement();
    EXPECT_EQ(CheckMeasureTiming(state, measure, 4), GetParam().changed);
    EXPECT_EQ(Durations(measure), GetParam().after);
    EXPECT_FALSE(state.HasFailed());
}

const std::string kGrace = "<note><grace/><pitch><step>D</step><octave>4</octave></pitch></note>";

// In the first row 2 + 4 overruns the 4 of the meter, so the rest is cut to 2. When a rest of 6 is
// cut to 4, the backup of 6 after it must shrink to 4 too, or the next voice would begin before
// the measure. A sounding note over the end, or a backup that goes below zero as 2 - 3 does,
// leaves the whole measure untouched.
INSTANTIATE_TEST_SUITE_P(Trim, MeasureTrimming,
    testing::Values(TrimCase{"RestAfterANote", Note("C", 4, 2) + Rest(4), true, "n2 r2"},
        TrimCase{"RestOfASecondVoice", Note("C", 4, 4) + Backup(4) + Rest(6), true, "n4 b4 r4"},
        TrimCase{"RestWithNoRoomIsRemoved", Rest(4) + Rest(2), true, "r4"},
        TrimCase{"ForwardIsCut", Note("C", 4, 2) + Forward(4), true, "n2 f2"},
        TrimCase{"BackupIsShortenedSoTheVoiceStartsWhereItDid", Rest(6) + Backup(6) + Note("C", 4, 4), true,
            "r4 b4 n4"},
        TrimCase{"ASoundingNoteCrossingTheEndKeepsTheMeasure", Note("C", 4, 2) + Note("D", 4, 4), false, "n2 n4"},
        TrimCase{"AMeasureThatFitsStaysAsItIs", Note("C", 4, 2) + Rest(2), false, "n2 r2"},
        TrimCase{"GraceNotesAndChordMembersDoNotAdvance",
            Note("C", 4, 2) + kGrace + Note("E", 4, 2, "<chord/>") + Rest(2), false, "n2 n n2 r2"},
        TrimCase{"ABackupBeforeTheStartKeepsTheMeasure", Note("C", 4, 2) + Backup(3) + Rest(9), false, "n2 b3 r9"}),
    [](const testing::TestParamInfo<TrimCase>& info) { return std::string(info.param.name); });

TEST(DivisionsToTicks, StaysWithinTheScoresRangeAndIgnoresADamagedDivisions)
{
    CMIDIfile score;
    score.division = 480;
    SPartMap map;
    SXmlImportContext context;
    context.score = &score;
    context.currentPartMap = &map;
    map.m_Div = 4;
    // 3 divisions of 4 to the quarter are 3 * 480 / 4 = 360 ticks. Negative durations keep their
    // sign.
    EXPECT_EQ(DivisionsToTicks(context, 3), 360);
    EXPECT_EQ(DivisionsToTicks(context, -2), -240);
    // A huge duration must end at the limit without overflowing on the way.
    EXPECT_EQ(DivisionsToTicks(context, INT64_MAX), kMaxImportTick);
    map.m_Div = -4;
    // A divisions value below 1 counts as 1, so one division is a full quarter.
    EXPECT_EQ(DivisionsToTicks(context, 1), 480);
    // Unlike a converted duration, a position in the score never goes below zero.
    EXPECT_EQ(AddTicks(100, -200), 0);
    EXPECT_EQ(AddTicks(kMaxImportTick, kMaxImportTick), kMaxImportTick);
}

} // namespace
