/*
 * Runs the direction and harmony converters on short MusicXML fragments and compares the dumps of
 * the score-wide part and the staff's part, along with the context's velocity and open wedge, with
 * literals. Each test has its own ConverterFixture, and successive Convert calls on it share the
 * context, which is how a wedge opened by one direction is closed by a later one. Tables cover
 * single elements, while separate tests cover sequences and elements that meet at one tick. One
 * harmony test also imports a whole score, to see that the notes after an unusable harmony are
 * still read.
 */
#include "converter_fixture.h"
#include "import_fixture.h"

#include "model/factories.h"
#include "musicxml/converters.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// attributes_test.cpp has a helper of the same name; the unnamed namespace keeps the two apart
// when both are linked into one program.
std::string RowName(const char* name)
{
    return name;
}

// ---- one direction --------------------------------------------------------

struct DirectionCase {
    const char* name;
    const char* xml; // the children of a "direction" read at tick 960
    // The dump of part 0, which takes tempos and the segno and coda signs. Words, dynamics and
    // pedal go to the staff's part in the next field.
    const char* global;
    const char* part;
    int velocity; // 90 before
};

class Direction : public testing::TestWithParam<DirectionCase> {};

TEST_P(Direction, MakesTempoTextsControllersAndVelocity)
{
    ConverterFixture f;
    // With 4 divisions to a quarter of 480 ticks, one division is 120 ticks. An offset of 2
    // therefore moves an element from 960 to 1200, and one of -9 would move it to -120, before the
    // start of the score.
    f.context.currentPartMap->m_Div = 4;
    f.Convert(ImportDirection, std::string("<direction>") + GetParam().xml + "</direction>", 960);
    EXPECT_EQ(DumpPart(f.GlobalPart()), GetParam().global);
    EXPECT_EQ(DumpPart(f.FirstPart()), GetParam().part);
    EXPECT_EQ(f.context.currentVelocity, GetParam().velocity);
    // No row starts a wedge, so none may be left open, not even after a lone stop.
    EXPECT_EQ(f.context.openWedge, nullptr);
    EXPECT_FALSE(f.state.HasFailed());
}

// A tempo's three data words are the bytes of the microseconds per quarter, highest first: tempo
// 120 is 500000 = 7 * 65536 + 161 * 256 + 32. A sound element without a usable tempo still writes
// that one. Its dynamics become the velocity as a whole number, 141.67 giving 141, and they take
// effect even when the offset falls before the start and no element is made. Dynamics written as
// notation add a text but leave the velocity at 90.
INSTANTIATE_TEST_SUITE_P(Directions, Direction,
    testing::Values(
        // 60000000 / 132 = 454545 microseconds per quarter: 0x06EF91.
        DirectionCase{"SoundTempo", "<sound tempo='132.5'/>", "Tempo@960(6,239,145)", "", 90},
        DirectionCase{"SoundWithOnlyDynamicsStillSetsTempo120", "<sound dynamics='80'/>", "Tempo@960(7,161,32)", "",
            80},
        DirectionCase{"DynamicsAsRead", "<sound tempo='60' dynamics='141.67'/>", "Tempo@960(15,66,64)", "", 141},
        DirectionCase{"TempoZeroOrNegativeIs120", "<sound tempo='-50'/>", "Tempo@960(7,161,32)", "", 90},
        DirectionCase{"Words", "<direction-type><words>rit.</words></direction-type>", "", "Text@960 \"rit.\" /INSTR",
            90},
        DirectionCase{"OnlyTheFirstWords",
            "<direction-type><words>poco</words><words>a poco</words></direction-type>", "",
            "Text@960 \"poco\" /INSTR", 90},
        DirectionCase{"Dynamics", "<direction-type><dynamics><sfz/></dynamics></direction-type>", "",
            "Text@960 \"sfz\" /DYNAMIC", 90},
        DirectionCase{"EmptyDynamicsMakesNothing", "<direction-type><dynamics/></direction-type>", "", "", 90},
        DirectionCase{"OtherDynamicsGiveTheirText",
            "<direction-type><dynamics><other-dynamics>abc-ffz</other-dynamics></dynamics></direction-type>", "",
            "Text@960 \"abc-ffz\" /DYNAMIC", 90},
        DirectionCase{"Segno", "<direction-type><segno/></direction-type>", "Symbol@960 \"segno\" /MEASLEFT", "", 90},
        DirectionCase{"Coda", "<direction-type><coda/></direction-type>", "Symbol@960 \"coda\" /MEASLEFT", "", 90},
        // A music font's coda (U+E048) and segno (U+E047) in words.
        DirectionCase{"CodaOfAMusicFontInWords", "<direction-type><words>To Coda \xEE\x81\x88</words></direction-type>",
            "Symbol@960 \"coda\" /MEASLEFT", "Text@960 \"To Coda \" /INSTR", 90},
        DirectionCase{"SegnoOfAMusicFontAsTheWholeWords", "<direction-type><words>\xEE\x81\x87</words></direction-type>",
            "Symbol@960 \"segno\" /MEASLEFT", "", 90},
        DirectionCase{"PedalStart", "<direction-type><pedal type='start'/></direction-type>", "",
            "Controller@960(64,127)", 90},
        DirectionCase{"PedalChangeReleases", "<direction-type><pedal type='change'/></direction-type>", "",
            "Controller@960(64,0)", 90},
        DirectionCase{"OffsetInStaffDivisions",
            "<direction-type><words>a tempo</words></direction-type><offset>2</offset><sound tempo='90'/>",
            "Tempo@1200(10,44,42)", "Text@1200 \"a tempo\" /INSTR", 90},
        DirectionCase{"OffsetBeforeTheScoreStartMakesNothing",
            "<direction-type><words>x</words></direction-type><offset>-9</offset><sound tempo='90' dynamics='60'/>",
            "", "", 60},
        DirectionCase{"WedgeStopWithNoOpenWedge", "<direction-type><wedge type='stop'/></direction-type>", "", "", 90},
        DirectionCase{"Everything",
            "<direction-type><dynamics><mf/></dynamics></direction-type><direction-type><words>dolce</words>"
            "</direction-type><direction-type><pedal type='start'/></direction-type><sound dynamics='70'/>",
            "Tempo@960(7,161,32)", "Text@960 \"dolce\" /INSTR; Text@960 \"mf\" /DYNAMIC; Controller@960(64,127)", 70}),
    [](const auto& info) { return RowName(info.param.name); });

TEST(Direction, TheLaterTempoAtOneTickStays)
{
    ConverterFixture f;
    f.Convert(ImportDirection, "<direction><sound tempo='100'/></direction>", 480);
    f.Convert(ImportDirection, "<direction><sound tempo='60'/></direction>", 480);
    // Tempo 60 is 1000000 microseconds per quarter, or 15 * 65536 + 66 * 256 + 64. The 600000 of
    // tempo 100 must be gone.
    EXPECT_EQ(DumpPart(f.GlobalPart()), "Tempo@480(15,66,64)");
}

// ---- wedges ---------------------------------------------------------------

TEST(Wedge, ACrescendoLastsUntilTheNextWedge)
{
    ConverterFixture f;
    f.Convert(ImportDirection, "<direction><direction-type><wedge type='crescendo'/></direction-type></direction>", 0);
    // The context has to keep the wedge between directions, since its length is not known until a
    // later one ends it.
    ASSERT_NE(f.context.openWedge, nullptr);
    f.Convert(ImportDirection, "<direction><direction-type><wedge type='stop'/></direction-type></direction>", 960);
    EXPECT_EQ(f.context.openWedge, nullptr);
    // The length is the distance between the two directions, 960 - 0. The data word is 0 for a
    // crescendo and 1 for a diminuendo.
    EXPECT_EQ(DumpPart(f.FirstPart()), "Crescendo@0+960(0)");
}

TEST(Wedge, ADiminuendoRightAfterACrescendoClosesItAndOpensItself)
{
    ConverterFixture f;
    f.Convert(ImportDirection, "<direction><direction-type><wedge type='crescendo'/></direction-type></direction>", 0);
    // There is no stop before this one. The new wedge itself must end the crescendo at 480 and
    // then become the open wedge.
    f.Convert(ImportDirection, "<direction><direction-type><wedge type='diminuendo'/></direction-type></direction>",
        480);
    f.Convert(ImportDirection, "<direction><direction-type><wedge type='stop'/></direction-type></direction>", 1440);
    // "decrescendo" gives the same data word as "diminuendo". Nothing follows it, so it is dumped
    // without a length.
    f.Convert(ImportDirection, "<direction><direction-type><wedge type='decrescendo'/></direction-type></direction>",
        1920);
    EXPECT_EQ(DumpPart(f.FirstPart()), "Crescendo@0+480(0); Crescendo@480+960(1); Crescendo@1920(1)");
    ASSERT_NE(f.context.openWedge, nullptr);
    // The open wedge must be the newest one and not a pointer left over from the wedge closed at
    // 1440.
    EXPECT_EQ(f.context.openWedge->time, 1920);
}

TEST(Wedge, AWedgeOnAnotherStaffClosesTheOpenOneInItsOwnPart)
{
    ConverterFixture f;
    f.Convert(ImportDirection, "<direction><direction-type><wedge type='crescendo'/></direction-type></direction>", 0);
    // Convert changes only the node and the tick, so the staff chosen here stays current for the
    // stop below.
    f.context.currentPartMap = FindOrCreatePartMap(f.state, f.score, 0, 1);
    f.Convert(ImportDirection, "<direction><direction-type><wedge type='stop'/></direction-type></direction>", 720);
    // The stop is read on the second staff but sets the length where the wedge began, 720 - 0 in
    // the first staff's part. The second part receives nothing.
    EXPECT_EQ(DumpPart(f.FirstPart()), "Crescendo@0+720(0)");
    EXPECT_EQ(DumpPart(*f.context.currentPartMap->part), "");
}

// ---- pedal ----------------------------------------------------------------

TEST(Pedal, TwoStartsAtATickGiveOneAndAStopThereReplacesIt)
{
    ConverterFixture f;
    // It shares tick 480 with the pedal, so a replacement that looked only at the tick and the
    // element type would remove it.
    f.FirstPart().Add(AddMode::Insert, CreateControllerElement(480, "*7")); // another controller stays
    const char* start = "<direction><direction-type><pedal type='start'/></direction-type></direction>";
    f.Convert(ImportDirection, start, 480);
    f.Convert(ImportDirection, start, 480);
    EXPECT_EQ(DumpPart(f.FirstPart()), "Controller@480(7,127); Controller@480(64,127)");
    // Pedal down and up are both controller 64, with 127 and 0. At one tick the later value
    // replaces the earlier, whereas the start at 960 is kept as an event of its own.
    f.Convert(ImportDirection, "<direction><direction-type><pedal type='stop'/></direction-type></direction>", 480);
    f.Convert(ImportDirection, start, 960);
    EXPECT_EQ(DumpPart(f.FirstPart()), "Controller@480(7,127); Controller@480(64,0); Controller@960(64,127)");
}

// ---- harmonies ------------------------------------------------------------

struct HarmonyCase {
    const char* name;
    const char* xml; // the children of a "harmony"
    // Only the chord text; the test adds the tick and the /CHORD profile around it.
    const char* chord;
};

class Harmony : public testing::TestWithParam<HarmonyCase> {};

TEST_P(Harmony, WritesTheChordSymbolText)
{
    ConverterFixture f;
    f.Load(std::string("<harmony>") + GetParam().xml + "</harmony>");
    f.context.currentTick = 1920;
    // Called directly and not through Convert, so that the returned value can be checked.
    EXPECT_TRUE(ImportHarmony(f.state, f.context));
    EXPECT_FALSE(f.state.HasFailed());
    // Guards GetAt(0) below, and also requires that a harmony makes exactly one element, however
    // many degrees it has.
    ASSERT_EQ(f.FirstPart().GetSize(), 1);
    const CMIDIevent& text = *f.FirstPart().GetAt(0);
    EXPECT_EQ(DumpElement(text), "Text@1920 \"" + std::string(GetParam().chord) + "\" /CHORD");
}

// The text is root, kind suffix, degree and bass in that order. Alterations are written as signs
// up to two, so -2 gives "bb", while 3 is dropped and leaves plain "C". Kinds are matched without
// regard to case, and the text attribute matters only when the value is not a known kind: "Minor"
// then names a kind and gives "m", whereas "7sus" is copied as it is. An added degree reads
// "add9", an altered one "#9", and a subtracted one leaves no trace.
INSTANTIATE_TEST_SUITE_P(Harmonies, Harmony,
    testing::Values(
        HarmonyCase{"MinorSeventhOverBass",
            "<root><root-step>C</root-step></root><kind>minor-seventh</kind>"
            "<bass><bass-step>G</bass-step></bass>", "Cm7/G"},
        HarmonyCase{"FlatRootDominant",
            "<root><root-step>B</root-step><root-alter>-1</root-alter></root><kind>dominant</kind>",
            "Bb7"},
        HarmonyCase{"SharpRootHalfDiminished",
            "<root><root-step>F</root-step><root-alter>1</root-alter></root><kind>half-diminished</kind>", "F#m7b5"},
        HarmonyCase{"AlteredDegree",
            "<root><root-step>D</root-step></root><kind>dominant</kind>"
            "<degree><degree-value>9</degree-value><degree-alter>1</degree-alter>"
            "<degree-type>alter</degree-type></degree>",
            "D7#9"},
        HarmonyCase{"AddedDegree",
            "<root><root-step>G</root-step></root><kind>major</kind>"
            "<degree><degree-value>6</degree-value><degree-alter>0</degree-alter>"
            "<degree-type>add</degree-type></degree>",
            "Gadd6"},
        HarmonyCase{"SubtractedDegreeAddsNothing",
            "<root><root-step>G</root-step></root><kind>dominant</kind>"
            "<degree><degree-value>5</degree-value><degree-alter>0</degree-alter>"
            "<degree-type>subtract</degree-type></degree>",
            "G7"},
        HarmonyCase{"OnlyTheFirstDegree",
            "<root><root-step>A</root-step></root><kind>minor</kind>"
            "<degree><degree-value>9</degree-value><degree-type>add</degree-type></degree>"
            "<degree><degree-value>11</degree-value><degree-type>add</degree-type></degree>",
            "Amadd9"},
        HarmonyCase{"UnknownKindUsesItsText", "<root><root-step>E</root-step></root><kind text='7sus'>other</kind>",
            "E7sus"},
        HarmonyCase{"KindTextNamingAKind", "<root><root-step>E</root-step></root><kind text='Minor'>Tristan</kind>",
            "Em"},
        HarmonyCase{"KindValueInAnyCase", "<root><root-step>E</root-step></root><kind>Major-Seventh</kind>", "Emaj7"},
        HarmonyCase{"KindNoneIsTheRootAlone", "<root><root-step>C</root-step></root><kind>none</kind>", "C"},
        HarmonyCase{"NoRootStartsWithTheSuffix", "<kind>diminished-seventh</kind>", "dim7"},
        HarmonyCase{"DoubleAlterations",
            "<root><root-step>C</root-step><root-alter>2</root-alter></root><kind>augmented</kind>"
            "<bass><bass-step>E</bass-step><bass-alter>-2</bass-alter></bass>",
            "C##aug/Ebb"},
        HarmonyCase{"AlterationsBeyondDoubleAreDropped",
            "<root><root-step>C</root-step><root-alter>3</root-alter></root><kind>power</kind>", "C5"}),
    [](const auto& info) { return RowName(info.param.name); });

TEST(Harmony, LiesAtTheOffset)
{
    ConverterFixture f;
    // With 2 divisions to the quarter an offset of 1 is 240 ticks, so the chord lies at 960 + 240
    // = 1200. The kind "major" has no suffix, which leaves just the root.
    f.context.currentPartMap->m_Div = 2;
    f.Convert(ImportHarmony,
        "<harmony><root><root-step>F</root-step></root><kind>major</kind><offset>1</offset></harmony>", 960);
    EXPECT_EQ(DumpPart(f.FirstPart()), "Text@1200 \"F\" /CHORD");
}

TEST(Harmony, WithoutAKindMakesNothingAndTheImportGoesOn)
{
    ConverterFixture f;
    f.Convert(ImportHarmony, "<harmony><root><root-step>F</root-step></root></harmony>", 0);
    // A harmony that cannot be written is skipped. It must not mark the import as failed, since
    // that would cost the user the whole score.
    EXPECT_FALSE(f.state.HasFailed());
    EXPECT_EQ(DumpPart(f.FirstPart()), "");

    // The same harmony within a full import, followed by an empty dynamics element, which makes
    // nothing either. The note after them proves that reading went on, and the empty message list
    // that the user was not asked or told anything.
    const auto imported = mxtest::ImportText(mxtest::Score({mxtest::Measures(
        {"<harmony><root><root-step>F</root-step></root></harmony>"
         "<direction><direction-type><dynamics/></direction-type></direction>"
            + mxtest::Note("C", 4, 1)})}));
    EXPECT_EQ(imported->result, 0);
    EXPECT_TRUE(imported->prompts.messages().empty());
    EXPECT_EQ(mxtest::NotesOf(imported->score, 1).size(), 1u);
}

} // namespace
