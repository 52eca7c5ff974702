/*
 * Gives notes to the converters for notations and beams and compares the elements they add with a
 * text dump of the part. Each test sets up a ConverterFixture, fills in the context fields the
 * converter reads, such as the chord, tuplet and beam starts, and converts notes at given ticks.
 * The context lives on between conversions, so a slur opened by one call is closed by a later one
 * and the order of calls matters. The last tests run ImportNote itself, where notes, beams and
 * marks are made together and the tick moves on by itself.
 */
#include "converter_fixture.h"

#include "musicxml/converters.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace {

// The test framework wants a std::string as the name of a case; it has to be unique in its suite
// and made of letters, digits and underscores.
std::string RowName(const char* name)
{
    return name;
}

// ---- what one note carries -----------------------------------------------

struct NotationCase {
    const char* name;
    const char* xml; // the children of a "note" read at tick 960, its chord begun at 480
    const char* part;
};

class Notations : public testing::TestWithParam<NotationCase> {};

TEST_P(Notations, BecomeElementsOfTheNotesPart)
{
    ConverterFixture f;
    f.context.chordStartTick = 480;
    // The tuplet begins at 0 and the note is read at 960, so a tuplet number is expected halfway,
    // at tick 480.
    f.context.tupletStartTick = 0;
    f.Convert(ImportNoteNotations, std::string("<note>") + GetParam().xml + "</note>", 960);
    EXPECT_EQ(DumpPart(f.FirstPart()), GetParam().part);
    // These marks belong to the note's own part, so nothing may reach the global one.
    EXPECT_EQ(DumpPart(f.GlobalPart()), "");
    EXPECT_FALSE(f.state.HasFailed());
}

// A syllable that ends a word, single or end, gets a blank after it; begin and middle do not, and
// a lyric without syllabic counts as a whole word. Where a mark repeats, the first decides: the
// second lyric, the second fingering and the spiccato in a second articulations element leave
// nothing. Later notations elements are still read, so a fingering there is found. An arpeggio on
// a chord member goes to the chord's start at 480, not to 960.
INSTANTIATE_TEST_SUITE_P(Notes, Notations,
    testing::Values(
        NotationCase{"LyricSingleGetsABlank", "<lyric number='1'><syllabic>single</syllabic><text>la</text></lyric>",
            "Lyric@960 \"la \" /LYRIC"},
        NotationCase{"LyricEndGetsABlank", "<lyric><syllabic>end</syllabic><text>ty</text></lyric>",
            "Lyric@960 \"ty \" /LYRIC"},
        NotationCase{"LyricBeginHasNone", "<lyric><syllabic>begin</syllabic><text>Pret</text></lyric>",
            "Lyric@960 \"Pret\" /LYRIC"},
        NotationCase{"LyricMiddleHasNone", "<lyric><syllabic>middle</syllabic><text>ti</text></lyric>",
            "Lyric@960 \"ti\" /LYRIC"},
        NotationCase{"LyricWithoutSyllabicIsAWord", "<lyric number='1'><text>major</text></lyric>",
            "Lyric@960 \"major \" /LYRIC"},
        NotationCase{"OnlyTheFirstLyric",
            "<lyric number='1'><text>one</text></lyric>"
            "<lyric number='2'><syllabic>single</syllabic><text>two</text></lyric>",
            "Lyric@960 \"one \" /LYRIC"},
        NotationCase{"OnlyTheFirstTextOfTheLyric",
            "<lyric><syllabic>begin</syllabic><text>a</text><elision/><text>b</text><extend/></lyric>",
            "Lyric@960 \"a\" /LYRIC"},
        NotationCase{"AnExtendAloneIsAnEmptySyllable",
            "<lyric><extend type='continue'/></lyric><lyric><text>other verse</text></lyric>", "Lyric@960 \" \" /LYRIC"},
        NotationCase{"ArpeggioAtTheNote", "<notations><arpeggiate/></notations>", "Stem@960(0,0,0,200,0,1)"},
        NotationCase{"ArpeggioOfAChordMemberAtTheChordStart",
            "<chord/><notations><arpeggiate direction='up'/></notations>",
            "Stem@480(0,0,0,200,0,1)"},
        NotationCase{"Articulations",
            "<notations><articulations><accent/><!-- none --><staccatissimo/><staccato placement='above'/><tenuto/>"
            "</articulations><articulations><spiccato/></articulations></notations>",
            "Symbol@960 \"l-accent\" /ARTIC; Symbol@960 \"stac-r\" /ARTIC; Symbol@960 \"staccato\" /ARTIC; "
            "Symbol@960 \"tenuto\" /ARTIC"},
        NotationCase{"UnknownArticulationKeepsItsName",
            "<notations><articulations><breath-mark/></articulations></notations>",
            "Symbol@960 \"breath-mark\" /ARTIC"},
        NotationCase{"Fingering",
            "<notations><technical><fingering>3</fingering><fingering>4</fingering></technical></notations>",
            "TN:Text@960 \"3\" /FINGERING"},
        NotationCase{"EmptyFingering", "<notations><technical><fingering/></technical></notations>", ""},
        NotationCase{"MarksOfALaterNotations",
            "<notations><technical><string>2</string></technical></notations><notations><arpeggiate/>"
            "<articulations><tenuto/></articulations><technical><fingering>2</fingering></technical></notations>",
            "Stem@960(0,0,0,200,0,1); Symbol@960 \"tenuto\" /ARTIC; TN:Text@960 \"2\" /FINGERING"},
        NotationCase{"TupletStopMidwayWithTheActualNotes",
            "<time-modification><actual-notes>5</actual-notes><normal-notes>4</normal-notes></time-modification>"
            "<notations><tuplet type='stop'/></notations>",
            "Text@480 \"5\" /ANTIMETRIC"},
        NotationCase{"TupletWithoutActualNotesIsATriplet", "<notations><tuplet type='stop' number='2'/></notations>",
            "Text@480 \"3\" /ANTIMETRIC"},
        NotationCase{"TupletStartMakesNothing", "<notations><tuplet type='start'/></notations>", ""},
        NotationCase{"AllAtOnce",
            "<lyric><text>Ah</text></lyric><notations><articulations><staccato/></articulations>"
            "<technical><fingering>1</fingering></technical><arpeggiate/></notations>",
            "Stem@960(0,0,0,200,0,1); Symbol@960 \"staccato\" /ARTIC; TN:Text@960 \"1\" /FINGERING; "
            "Lyric@960 \"Ah \" /LYRIC"}),
    [](const auto& info) { return RowName(info.param.name); });

// The symbol's name depends on the part: "stac-l" with leftHand set, where the Articulations row
// above gets "stac-r".
TEST(Notations, StaccatissimoPointsToTheHandOfThePart)
{
    ConverterFixture f;
    f.FirstPart().leftHand = 1;
    f.Convert(ImportNoteNotations,
        "<note><notations><articulations><staccatissimo/></articulations></notations></note>", 0);
    EXPECT_EQ(DumpPart(f.FirstPart()), "Symbol@0 \"stac-l\" /ARTIC");
}

TEST(Notations, AChordWhoseNotesAllCarryTheArpeggioGetsOneStem)
{
    ConverterFixture f;
    f.context.chordStartTick = 960;
    f.Convert(ImportNoteNotations, "<note><notations><arpeggiate/></notations></note>", 960);
    // The members are read at 1200, after the first note has moved the tick on, but their arpeggio
    // goes back to the chord's start at 960. A stem already stands there, so no second one is
    // added.
    f.Convert(ImportNoteNotations, "<note><chord/><notations><arpeggiate/></notations></note>", 1200);
    f.Convert(ImportNoteNotations, "<note><chord/><notations><arpeggiate/></notations></note>", 1200);
    EXPECT_EQ(DumpPart(f.FirstPart()), "Stem@960(0,0,0,200,0,1)");
}

// ---- slurs ----------------------------------------------------------------

std::string Slur(const char* type, const char* number = nullptr)
{
    std::string slur = std::string("<note><notations><slur type='") + type + "'";
    if (number != nullptr)
        slur += std::string(" number='") + number + "'";
    return slur + "/></notations></note>";
}

// Slur 1 opens at 480 and closes at 1920, which gives a duration of 1440 and half of it, 720, in
// brackets. Slur 2 runs inside it from 960 to 1440, so the two numbers must be tracked apart. The
// "continue" at 1200 changes nothing. The inner slur is finished first, yet the part lists both by
// their starting ticks.
TEST(Slurs, RunFromTheNoteThatOpensToTheNoteThatCloses)
{
    ConverterFixture f;
    f.Convert(ImportNoteNotations, Slur("start"), 480);
    f.Convert(ImportNoteNotations, Slur("start", "2"), 960);
    f.Convert(ImportNoteNotations, Slur("continue"), 1200);
    f.Convert(ImportNoteNotations, Slur("stop", "2"), 1440);
    f.Convert(ImportNoteNotations, Slur("stop", "1"), 1920);
    EXPECT_EQ(DumpPart(f.FirstPart()), "Slur@480+1440(720); Slur@960+480(240)");
}

// The chord's first note has moved the tick on when a member is read.
TEST(Slurs, OnAChordMemberStartAndEndWithTheChord)
{
    ConverterFixture f;
    f.context.chordStartTick = 480;
    f.Convert(ImportNoteNotations, "<note><chord/><notations><slur type='start'/></notations></note>", 960);
    f.context.chordStartTick = 1440;
    f.Convert(ImportNoteNotations, "<note><chord/><notations><slur type='stop'/></notations></note>", 1920);
    // The slur runs between the two chord starts, 480 and 1440. The ticks passed in, 960 and 1920,
    // would give the same length but a wrong start.
    EXPECT_EQ(DumpPart(f.FirstPart()), "Slur@480+960(480)");
}

// A stop leaves its own tick behind as the next start. The first one, with nothing open, therefore
// runs from 0 to 960, and the second from 960 to 1440. The third stop falls on the same tick and
// makes nothing, and neither does a start and stop on one note at 1920.
TEST(Slurs, AStopRunsFromTheLastStopOrTickZeroAndNeverOverNothing)
{
    ConverterFixture f;
    f.Convert(ImportNoteNotations, Slur("stop"), 960);
    f.Convert(ImportNoteNotations, Slur("stop"), 1440);
    f.Convert(ImportNoteNotations, Slur("stop"), 1440); // same tick: duration 0
    f.Convert(ImportNoteNotations, "<note><notations><slur type='start'/><slur type='stop'/></notations></note>", 1920);
    EXPECT_EQ(DumpPart(f.FirstPart()), "Slur@0+960(480); Slur@960+480(240)");
}

// The number minus one is the index into slurStartTicks, so 32 lands in slot 31. Numbers outside
// the range and plain words must leave the other slots at 0, and a stop with such a number must
// not make a slur either.
TEST(Slurs, NumbersOutsideOneToThirtyTwoAreIgnored)
{
    ConverterFixture f;
    for (const char* number : {"0", "33", "-1", "2147483647", "x"})
        f.Convert(ImportNoteNotations, Slur("start", number), 480);
    f.Convert(ImportNoteNotations, Slur("start", "32"), 480);
    EXPECT_EQ(f.context.slurStartTicks[31], 480);
    for (std::size_t i = 0; i < 31; ++i)
        EXPECT_EQ(f.context.slurStartTicks[i], 0) << i;
    for (const char* number : {"0", "33"})
        f.Convert(ImportNoteNotations, Slur("stop", number), 960);
    f.Convert(ImportNoteNotations, Slur("stop", "32"), 960);
    EXPECT_EQ(DumpPart(f.FirstPart()), "Slur@480+480(240)");
}

// ---- beams ----------------------------------------------------------------

struct BeamCase {
    const char* name;
    const char* xml;           // the children of the "note"
    int chordStart;            // the note's start
    int currentTick;           // after the note
    int beamStart;             // before the note
    int measureLength;
    int beatType;
    const char* part;
    int beamStartAfter;
};

// Each row gives the state before a note and expects both the elements made and the beam start
// left behind, since a later note of the same beam relies on it.
class Beam : public testing::TestWithParam<BeamCase> {};

TEST_P(Beam, EndsAreBeamsUnlessThePlainBeat)
{
    const BeamCase& c = GetParam();
    ConverterFixture f;
    f.context.chordStartTick = c.chordStart;
    f.context.beamStartTick = c.beamStart;
    f.context.measureLength = c.measureLength;
    f.context.beatType = c.beatType;
    // The tick passed here is the one after the note, because a beam reaches to the end of its
    // last note, while a beam's beginning is taken from the chord start.
    f.Convert(ImportNoteBeam, std::string("<note>") + c.xml + "</note>", c.currentTick);
    EXPECT_EQ(DumpPart(f.FirstPart()), c.part);
    EXPECT_EQ(f.context.beamStartTick, c.beamStartAfter);
}

// The beat is measureLength divided by beatType, so 1920 / 4 = 480. A beam exactly one beat long
// that starts on a multiple of the beat is left out: 480 to 960 makes nothing, while 240 to 720
// has the same length but starts off the beat and is kept. In whole numbers 3 / 4 is 0, so there
// is no beat to compare with and the beam is kept. A beat type of 0 gives no beam at all, and
// neither does an end at or before the start.
INSTANTIATE_TEST_SUITE_P(Beams, Beam,
    testing::Values(
        BeamCase{"BeginMarksTheChordStart", "<beam number='1'>begin</beam>", 720, 960, 0, 1920, 4, "", 720},
        BeamCase{"StartToo", "<beam number='2'>end</beam><beam number='1'>start</beam>", 720, 960, 0, 1920, 4, "", 720},
        BeamCase{"OneBeatFromABeatIsLeftOut", "<beam number='1'>end</beam>", 720, 960, 480, 1920, 4, "", 480},
        BeamCase{"OneBeatOffTheBeat", "<beam number='1'>end</beam>", 480, 720, 240, 1920, 4, "Beam@240+480(0,1)", 240},
        BeamCase{"TwoBeats", "<beam number='1'>end</beam>", 720, 960, 0, 1920, 4, "Beam@0+960(0,1)", 0},
        BeamCase{"BeatOfThreeFour", "<beam number='1'>stop</beam>", 480, 720, 360, 1440, 4, "", 360},
        BeamCase{"HalfNoteBeatIsNoPlainBeatInThreeFour", "<beam number='1'>end</beam>", 360, 480, 0, 1440, 4,
            "Beam@0+480(0,1)", 0},
        BeamCase{"NoBeatUnitWhenTheMeasureIsShorterThanTheBeatType", "<beam number='1'>end</beam>", 0, 480, 0, 3, 4,
            "Beam@0+480(0,1)", 0},
        BeamCase{"ContinueAndHooksDoNothing", "<beam number='1'>continue</beam>", 240, 480, 0, 1920, 4, "", 0},
        BeamCase{"OnlyBeamNumberOne", "<beam number='2'>end</beam><beam>end</beam>", 720, 960, 0, 1920, 4, "", 0},
        BeamCase{"ATupletChildOfTheNoteStandsIn", "<tuplet>end</tuplet>", 720, 960, 0, 1920, 4, "Beam@0+960(0,1)", 0},
        BeamCase{"NoBeatTypeNoBeam", "<beam number='1'>end</beam>", 720, 960, 0, 1920, 0, "", 0},
        BeamCase{"EndingWhereItStartsNoBeam", "<beam number='1'>end</beam>", 960, 960, 960, 1920, 4, "", 960},
        BeamCase{"EndingBeforeItStartsNoBeam", "<beam number='1'>end</beam>", 0, 480, 3840, 1920, 4, "", 3840}),
    [](const auto& info) { return RowName(info.param.name); });

TEST(Beam, TheSettingSuppressesEveryBeam)
{
    ConverterFixture f;
    // Without this setting the beam from 0 to 960 would be made, since it covers two beats.
    f.context.suppressXmlNoteBeams = true;
    f.Convert(ImportNoteBeam, "<note><beam number='1'>end</beam></note>", 960);
    EXPECT_EQ(DumpPart(f.FirstPart()), "");
}

// ---- on the note converter's walk ------------------------------------------

// Runs the note converter on each note in turn, as the measure walk does.
void ImportNotes(ConverterFixture& f, std::initializer_list<std::string> notes)
{
    for (const std::string& note : notes) {
        f.Load("<note>" + note + "</note>");
        ImportNote(f.state, f.context);
    }
}

TEST(NotesWithNotations, ATripletOfEighthsGetsItsNumberAtItsMiddleNote)
{
    ConverterFixture f;
    // With 6 divisions to the quarter, a duration of 2 is 2 * 480 / 6 = 160 ticks, so the three
    // notes fill one beat exactly. The tuplet's stop is read at the start of the third note, 320,
    // and halfway from 0 is 160, where the middle note begins.
    f.context.currentPartMap->m_Div = 6;
    const std::string triplet = "<time-modification><actual-notes>3</actual-notes>"
        "<normal-notes>2</normal-notes></time-modification>";
    ImportNotes(f, {"<pitch><step>C</step><octave>4</octave></pitch><duration>2</duration>" + triplet
                        + "<beam number='1'>begin</beam><notations><tuplet type='start'/></notations>",
                       "<pitch><step>D</step><octave>4</octave></pitch><duration>2</duration>" + triplet
                           + "<beam number='1'>continue</beam>",
                       "<pitch><step>E</step><octave>4</octave></pitch><duration>2</duration>" + triplet
                           + "<beam number='1'>end</beam><notations><tuplet type='stop'/></notations>"});
    // The beam over the beat from tick 0 is the plain beat and left out.
    EXPECT_EQ(DumpPart(f.FirstPart()), "Note@0+160(60,90); Text@160 \"3\" /ANTIMETRIC; Note@160+160(62,90); "
                                       "Note@320+160(64,90)");
}

// A lyric on a chord member lands where the chord's first note has moved the
// current tick.
TEST(NotesWithNotations, ChordMembersShareTheArpeggioAndABeamEndsAfterTheChord)
{
    ConverterFixture f;
    // With 2 divisions to the quarter each duration of 1 is 240 ticks: the rest ends at 240, C
    // starts there, and D and F sound together at 480.
    f.context.currentPartMap->m_Div = 2;
    ImportNotes(f, {"<rest/><duration>1</duration>",
                       "<pitch><step>C</step><octave>4</octave></pitch><duration>1</duration>"
                       "<beam number='1'>begin</beam>",
                       "<pitch><step>D</step><octave>4</octave></pitch><duration>1</duration>"
                       "<notations><arpeggiate/></notations>",
                       "<chord/><pitch><step>F</step><octave>4</octave></pitch><duration>1</duration>"
                       "<beam number='1'>end</beam><lyric><text>x</text></lyric><notations><arpeggiate/></notations>"});
    // The beam runs from C at 240 to the end of the chord at 720. That is one beat long but starts
    // off the beat, so it is kept. D and F both carry the arpeggio, yet only one stem stands at
    // 480.
    EXPECT_EQ(DumpPart(f.FirstPart()), "Beam@240+480(0,1); Note@240+240(60,90); Stem@480(0,0,0,200,0,1); "
                                       "Note@480+240(62,90); Note@480+240(65,90); Lyric@720 \"x \" /LYRIC");
}

} // namespace
