/*
 * Feeds small MusicXML measures to ImportNote and compares the notes that land in a part with
 * short text descriptions. NoteRun stands in for the driver: it builds a score with one staff,
 * walks the children of the measure, and keeps the tick in a context that ImportNote and
 * MoveByDuration share. The tests set up that context first where a case needs a velocity, a key
 * or a start tick, then call Run, then look at the part, the context or the staff map. Most
 * behaviour is covered by tables of cases, with a few single tests for state that a table of notes
 * does not show.
 */
#include "musicxml/converters.h"
#include "model/element_views.h"
#include "musicxml/measure_timing.h"

#include "import_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using mxtest::Describe;
using mxtest::Note;
using mxtest::Rest;
using platform::xml::Node;
using platform::xml::NodeType;

// ImportNote on the notes of one measure, with backups and forwards moving
// the tick as the driver moves it, on one staff of division 480.
class NoteRun {
public:
    // Two parts are made because part 0 serves as the global part and part 1 receives the notes of
    // the staff. perQuarter is the number of MusicXML divisions in a quarter note, so with 2 a
    // duration of 3 is one and a half quarters.
    explicit NoteRun(int perQuarter = 1)
    {
        score.division = 480;
        score.parts.push_back(std::make_unique<CMIDItrack>());
        score.parts.push_back(std::make_unique<CMIDItrack>());
        auto staff = std::make_unique<SPartMap>();
        staff->part = score.parts[1].get();
        staff->m_Div = perQuarter;
        // Taken before the move below, since staff is null afterwards. The map itself stays where
        // it is and is owned by state.partMaps from then on.
        map = staff.get();
        state.partMaps.push_back(std::move(staff));
        context.score = &score;
        context.globalPart = score.parts[0].get();
        context.currentPartMap = map;
        // Four quarters of 480 ticks, a measure of 4/4.
        context.measureLength = 1920;
    }

    // The results of ImportNote, one character per note: "1" kept, "0" dropped.
    std::string Run(const std::string& content)
    {
        auto document = platform::xml::Document::loadBytes("<measure>" + content + "</measure>");
        EXPECT_TRUE(document.ok());
        // EXPECT_TRUE does not stop the test, so this return keeps value() from being called on a
        // failed load.
        if (!document)
            return {};
        // The document is stored in state before the walk, so that the nodes put into currentNode
        // belong to a document that lives as long as the run.
        state.document.emplace(std::move(document).value());
        std::string results;
        for (const Node& child : state.document->documentElement().children()) {
            if (child.type() != NodeType::Element)
                continue;
            context.currentNode = child;
            // Time is moved by ImportNote itself for a note. Any element that is neither a note
            // nor a backup is treated as a forward, so test content should hold no other elements.
            if (child.name() == "note")
                results += ImportNote(state, context) ? '1' : '0';
            else
                MoveByDuration(state, context, child.name() == "backup" ? -1 : 1);
            // A backup lowers currentTick but must not lower the furthest tick reached, hence the
            // maximum after every element.
            context.highestTick = std::max(context.highestTick, context.currentTick);
        }
        EXPECT_FALSE(state.HasFailed()) << state.failure.value_or("");
        return results;
    }

    std::string Notes() const { return Describe(mxtest::NotesOf(score, 1)); }
    // at() throws for a note that was not made, which fails the test instead of reading past the
    // end.
    const CMIDIevent& NoteAt(std::size_t index) const { return *mxtest::NotesOf(score, 1).at(index); }

    CMIDIfile score;
    SMusicXmlImport state;
    SPartMap* map = nullptr;
    // Holds raw pointers into score and state, so a NoteRun must stay in place once built. Being
    // declared last, it is destroyed before what it points to.
    SXmlImportContext context;
};

struct PitchCase {
    const char* name;
    const char* pitch; // the content of the note's pitch (or unpitched) element
    int key;           // -1: no note made
};

class NotePitch : public testing::TestWithParam<PitchCase> {};

// The result is "1" even where no note is made: a pitch that gives no usable key costs the note
// but not its time, so whatever follows keeps its place in the measure.
TEST_P(NotePitch, GivesTheKey)
{
    NoteRun run;
    EXPECT_EQ(run.Run(std::string("<note>") + GetParam().pitch + "<duration>1</duration></note>"), "1");
    const auto notes = mxtest::NotesOf(run.score, 1);
    if (GetParam().key < 0) {
        EXPECT_TRUE(notes.empty());
        EXPECT_EQ(run.context.currentTick, 480); // time goes on all the same
        return;
    }
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(AsNote(*notes[0]).Key(), GetParam().key);
}

// The key is 12 * (octave + 1) plus the step's semitone plus the alteration: B flat 3 is 48 + 11 -
// 1 = 58. G9 gives 120 + 7 = 127, the last valid MIDI key, while B9 would give 131 and C flat in
// octave -1 would give -1, so neither makes a note.
INSTANTIATE_TEST_SUITE_P(Pitches, NotePitch,
    testing::Values(PitchCase{"MiddleC", "<pitch><step>C</step><octave>4</octave></pitch>", 60},
        PitchCase{"LowestA", "<pitch><step>A</step><octave>0</octave></pitch>", 21},
        PitchCase{"BFlat3", "<pitch><step>B</step><alter>-1</alter><octave>3</octave></pitch>", 58},
        PitchCase{"FSharp5", "<pitch><step>F</step><alter>1</alter><octave>5</octave></pitch>", 78},
        PitchCase{"QuarterToneCountsAsNone", "<pitch><step>C</step><alter>0.5</alter><octave>4</octave></pitch>", 60},
        PitchCase{"LowerCaseStep", "<pitch><step>g</step><octave>4</octave></pitch>", 67},
        PitchCase{"HighestKey", "<pitch><step>G</step><octave>9</octave></pitch>", 127},
        PitchCase{"BeyondTheKeyboard", "<pitch><step>B</step><octave>9</octave></pitch>", -1},
        PitchCase{"BelowTheKeyboard", "<pitch><step>C</step><alter>-1</alter><octave>-1</octave></pitch>", -1},
        PitchCase{"HugeOctave", "<pitch><step>C</step><octave>99999999999</octave></pitch>", -1},
        PitchCase{"UnpitchedAtItsStaffPosition",
            "<unpitched><display-step>E</display-step><display-octave>4</display-octave></unpitched>", 64},
        PitchCase{"NoStep", "<pitch><octave>4</octave></pitch>", -1}),
    [](const testing::TestParamInfo<PitchCase>& info) { return std::string(info.param.name); });

struct LengthCase {
    const char* name;
    int perQuarter;
    const char* duration; // the "duration" element, or none
    const char* result;   // of ImportNote
    int ticks;            // the note's length; -1 for no note
};

class NoteLength : public testing::TestWithParam<LengthCase> {};

// Unlike a bad pitch, a missing, zero or negative duration makes ImportNote return false and
// leaves the tick at 0, as there is no length to move by.
TEST_P(NoteLength, ConvertsDivisionsToTicks)
{
    NoteRun run(GetParam().perQuarter);
    EXPECT_EQ(run.Run(std::string("<note><pitch><step>C</step><octave>4</octave></pitch>") + GetParam().duration
                  + "</note>"),
        GetParam().result);
    const auto notes = mxtest::NotesOf(run.score, 1);
    if (GetParam().ticks < 0) {
        EXPECT_TRUE(notes.empty());
        EXPECT_EQ(run.context.currentTick, 0);
        return;
    }
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0]->duration, GetParam().ticks);
    EXPECT_EQ(run.context.currentTick, GetParam().ticks);
}

// Ticks are duration * 480 / perQuarter: 3 * 480 / 2 = 720 and 1 * 480 / 3 = 160. The huge
// duration times 480 does not fit in 32 bits; both the note's length and the tick must stop at
// kMaxImportTick.
INSTANTIATE_TEST_SUITE_P(Lengths, NoteLength,
    testing::Values(LengthCase{"ThreeHalves", 2, "<duration>3</duration>", "1", 720},
        LengthCase{"OneThird", 3, "<duration>1</duration>", "1", 160},
        LengthCase{"Quarter", 1, "<duration>1</duration>", "1", 480},
        LengthCase{"Zero", 1, "<duration>0</duration>", "0", -1},
        LengthCase{"Negative", 1, "<duration>-2</duration>", "0", -1},
        LengthCase{"Absent", 1, "", "0", -1},
        LengthCase{"HugeIsBounded", 1, "<duration>2147483647</duration>", "1", kMaxImportTick}),
    [](const testing::TestParamInfo<LengthCase>& info) { return std::string(info.param.name); });

// Voice 0 counts as no voice: the second note is described without one and has the same ndata as
// the first, which names none. It must not count for the staff's lowest voice either, which ends
// at 2, from the voices 3 and 2, and not at 0.
TEST(ImportNote, CarriesVelocityAndVoiceAndLowersTheStaffsLowestVoice)
{
    NoteRun run;
    run.context.currentVelocity = 80;
    run.Run(Note("C", 4, 1) + Note("D", 4, 1, "<voice>0</voice>") + Note("E", 4, 1, "<voice>3</voice>")
        + Note("F", 4, 1, "<voice>2</voice>"));
    EXPECT_EQ(run.Notes(), "0+480:60 480+480:62 960+480:64/v3 1440+480:65/v2");
    EXPECT_EQ(run.NoteAt(0).ndata, 2);
    EXPECT_EQ(run.NoteAt(1).ndata, 2);
    EXPECT_EQ(AsNote(run.NoteAt(0)).Velocity(), 80);
    EXPECT_EQ(run.map->lowestVoice, 2);
}

// The first note moves the tick to 960, and the chord members go back to its start at 0 without
// moving the tick again. The last note therefore starts at 960 although the G sounds until 1440.
TEST(ImportNote, ChordMembersStartWithTheFirstNoteAndKeepTheirOwnLengths)
{
    NoteRun run;
    run.Run(Note("C", 4, 2) + Note("E", 4, 1, "<chord/>") + Note("G", 4, 3, "<chord/>") + Note("A", 4, 1));
    EXPECT_EQ(run.Notes(), "0+960:60 0+480:64 0+1440:67 960+480:69");
    EXPECT_EQ(run.context.currentTick, 1440);
}

// The second rest moves time from 480 to 960 in spite of its chord element. Rests return true
// although they add no event, so "1" does not mean that a note was made.
TEST(ImportNote, RestsMoveTimeAndAChordOnARestIsNoChord)
{
    NoteRun run;
    EXPECT_EQ(run.Run(Rest(1) + Rest(1, "<chord/>") + Note("C", 4, 1)), "111");
    EXPECT_EQ(run.Notes(), "960+480:60");
}

// The content is a std::string, not a char pointer, because it is joined at run time and the case
// has to own it.
struct GraceCase {
    const char* name;
    std::string content;
    const char* notes;
};

class GraceNotes : public testing::TestWithParam<GraceCase> {};

TEST_P(GraceNotes, WaitForTheirMainNoteAndSitRightBeforeIt)
{
    NoteRun run;
    run.Run(GetParam().content);
    EXPECT_EQ(run.Notes(), GetParam().notes);
}

// Gives a grace note of 120 ticks, half of a written eighth at division 480.
const std::string kGraceEighth = "<grace/><type>eighth</type>";

// Grace notes are laid out backwards from the main note's start, each taking half its written
// length; one without a type takes 60. In LengthsByType the main note is at 960, so F starts at
// 900, E at 900 - 240 = 660 and D at 660 - 30 = 630. Members of a grace chord share one start and
// take the time once. At the start of the part there is no room, so the starts stop at 0 and the
// lengths are kept.
INSTANTIATE_TEST_SUITE_P(Grace, GraceNotes,
    testing::Values(
        GraceCase{"BackToBackInDocumentOrder",
            Rest(2) + Note("D", 4, 0, kGraceEighth) + Note("E", 4, 0, kGraceEighth) + Note("C", 4, 1),
            "720+120:62 840+120:64 960+480:60"},
        GraceCase{"AtTheStartOfThePartAllAtZero",
            Note("D", 4, 0, kGraceEighth) + Note("E", 4, 0, kGraceEighth) + Note("C", 4, 1),
            "0+480:60 0+120:62 0+120:64"},
        GraceCase{"ARestDoesNotTakeThem",
            Rest(1) + Note("D", 4, 0, kGraceEighth) + Rest(1) + Note("C", 4, 1),
            "840+120:62 960+480:60"},
        GraceCase{"AGraceChordSoundsTogether",
            Rest(2) + Note("D", 4, 0, kGraceEighth) + Note("F", 4, 0, kGraceEighth + "<chord/>")
                + Note("E", 4, 0, kGraceEighth) + Note("G", 4, 0, kGraceEighth + "<chord/>") + Note("C", 4, 1),
            "720+120:62 720+120:65 840+120:64 840+120:67 960+480:60"},
        GraceCase{"LengthsByType",
            Rest(2) + Note("D", 4, 0, "<grace/><type>32nd</type>") + Note("E", 4, 0, "<grace/><type>quarter</type>")
                + Note("F", 4, 0, "<grace/>") + Note("C", 4, 1),
            "630+30:62 660+240:64 900+60:65 960+480:60"},
        GraceCase{"WaitWithoutAMainNote", Note("C", 4, 1) + Note("D", 4, 0, kGraceEighth), "0+480:60"}),
    [](const testing::TestParamInfo<GraceCase>& info) { return std::string(info.param.name); });

// The waiting note is held in the context and not yet in the part, and it takes no time. Its ndata
// is 3 even though a voice is given, unlike the 2 of an ordinary note without voice. The
// parameterized tests run under the name Grace/GraceNotes, so this plain test does not clash with
// them.
TEST(GraceNotes, AGraceNoteIsSmallWithoutVoiceAndStaysPendingUntilItsNote)
{
    NoteRun run;
    run.Run(Note("C", 4, 1) + Note("D", 4, 0, kGraceEighth + "<voice>1</voice>"));
    ASSERT_EQ(run.context.pendingGraces.size(), 1u);
    const CMIDIevent& grace = *run.context.pendingGraces.front().note;
    EXPECT_EQ(AsNote(grace).Class(), 1);
    EXPECT_EQ(grace.ndata, 3);
    EXPECT_EQ(run.context.currentTick, 480);
}

const std::string kTieStop = "<tie type=\"stop\"/>";

struct TieCase {
    const char* name;
    std::string content;
    const char* notes;
};

class Ties : public testing::TestWithParam<TieCase> {};

// A merge adds the tied note's length to the earlier note and makes no event of its own, so a
// merged pair shows up as one entry.
TEST_P(Ties, MergeIntoTheNoteTheyContinue)
{
    NoteRun run;
    run.Run(GetParam().content);
    EXPECT_EQ(run.Notes(), GetParam().notes);
}

// The note continued must have the same key and end exactly where the tied one starts. In
// ANearerNoteThatEndsElsewhereIsPassedOver the tied note starts at 1440; the nearer C ends at 960,
// so the first, ending at 1440, grows to 1920. In ItsOwnVoiceFirst both candidates end at 480, and
// voice 1 wins although voice 2 was added later. Another voice is taken when the tied note's own
// has no match.
INSTANTIATE_TEST_SUITE_P(Tie, Ties,
    testing::Values(
        TieCase{"EndsExactlyAtTheStart", Note("C", 4, 1) + Note("C", 4, 2, kTieStop), "0+1440:60"},
        TieCase{"TwoStopsMergeOnce", Note("C", 4, 1) + Note("C", 4, 1, kTieStop + kTieStop), "0+960:60"},
        TieCase{"OtherKeyStaysApart", Note("C", 4, 1) + Note("D", 4, 1, kTieStop), "0+480:60 480+480:62"},
        TieCase{"ANearerNoteThatEndsElsewhereIsPassedOver",
            Note("C", 4, 3) + "<backup><duration>3</duration></backup>" + Rest(1) + Note("C", 4, 1)
                + "<forward><duration>1</duration></forward>" + Note("C", 4, 1, kTieStop),
            "0+1920:60 480+480:60"},
        TieCase{"MoreThanAMeasureBackEndsTheSearch",
            Note("C", 4, 1) + Rest(5) + Note("C", 4, 1, kTieStop), "0+480:60 2880+480:60"},
        TieCase{"ATieMayCrossVoices",
            Note("C", 4, 1, "<voice>1</voice>") + Note("C", 4, 1, "<voice>2</voice>" + kTieStop),
            "0+960:60/v1"},
        TieCase{"ItsOwnVoiceFirst",
            Note("C", 4, 1, "<voice>1</voice>") + "<backup><duration>1</duration></backup>"
                + Note("C", 4, 1, "<voice>2</voice>") + Note("C", 4, 1, "<voice>1</voice>" + kTieStop),
            "0+960:60/v1 0+480:60/v2"},
        TieCase{"ANoteWithoutVoiceMergesWithAnyVoice",
            Note("C", 4, 1, "<voice>1</voice>") + Note("C", 4, 1, kTieStop), "0+960:60/v1"},
        TieCase{"AStartTieMergesNothing", Note("C", 4, 1) + Note("C", 4, 1, "<tie type=\"start\"/>"),
            "0+480:60 480+480:60"}),
    [](const testing::TestParamInfo<TieCase>& info) { return std::string(info.param.name); });

// The mark is put straight into the part with the key and the end, 480, that the tied note looks
// for, so key and time alone would let the two merge. The tick is set by hand because Run
// continues from the context's tick and does not reset it.
TEST(Ties, KeySignatureMarksAreNotTiedTo)
{
    NoteRun run;
    auto mark = std::make_unique<CMIDIevent>(tn_type::Note);
    AsNote(*mark).SetKey(60);
    mark->duration = 480;
    mark->attributes["alterated"] = "#";
    run.map->part->Add(AddMode::Insert, std::move(mark));
    run.context.currentTick = 480;
    run.Run(Note("C", 4, 1, kTieStop));
    EXPECT_EQ(run.Notes(), "0+480:60 480+480:60");
}

// The end moves from 480 to 480 + 1440 = 1920. As a merge adds no event to the part, lengthening
// the note has to update the part's end as well.
TEST(Ties, AMergedNoteLengthensThePart)
{
    NoteRun run;
    run.Run(Note("C", 4, 1) + Note("C", 4, 3, kTieStop));
    EXPECT_EQ(run.map->part->end, 1920);
}

struct AlterationCase {
    const char* name;
    std::string note;
    const char* alterated; // "" for none
};

class AlterationAgainstKey : public testing::TestWithParam<AlterationCase> {};

TEST_P(AlterationAgainstKey, MarksNotesThatLeaveTheKey)
{
    NoteRun run;
    run.context.keys.Set(0, 0, 2); // D major
    run.Run(GetParam().note);
    const CMIDIevent& note = run.NoteAt(0);
    const auto found = note.attributes.find("alterated");
    // A note without the attribute reads as an empty string, so "no mark" and a wrong mark are
    // compared in the same way.
    EXPECT_EQ(found == note.attributes.end() ? std::string() : found->second, GetParam().alterated);
}

// Writes the alter element even for 0, for a quarter note in octave 4 when perQuarter is 1.
std::string Altered(const std::string& step, int alter, const std::string& extra = {})
{
    return "<note><pitch><step>" + step + "</step><alter>" + std::to_string(alter)
        + "</alter><octave>4</octave></pitch><duration>1</duration>" + extra + "</note>";
}

// The mark is the note's alteration less the one the key gives that step. D major sharpens F and
// C, so a natural F gives 0 - 1 = -1 and a double sharp C gives 2 - 1 = 1, while a sharp F gives 0
// and stays unmarked.
INSTANTIATE_TEST_SUITE_P(Key, AlterationAgainstKey,
    testing::Values(AlterationCase{"NaturalFInDMajor", Altered("F", 0), "-1"},
        AlterationCase{"SharpFInDMajor", Altered("F", 1), ""},
        AlterationCase{"SharpGInDMajor", Altered("G", 1), "1"},
        AlterationCase{"PlainGInDMajor", Altered("G", 0), ""},
        AlterationCase{"DoubleSharpC", Altered("C", 2), "1"}),
    [](const testing::TestParamInfo<AlterationCase>& info) { return std::string(info.param.name); });

// When the chord's F is read, the tick has already moved to 480, where G major begins, but the F
// sounds at 0. Looking the key up at the current tick would mark it wrongly; the F that really
// starts at 480 is the one that gets the mark.
TEST(AlterationAgainstKey, AChordMemberIsReadAtTheChordsStart)
{
    NoteRun run;
    run.context.keys.Set(0, 480, 1); // G major from the second note on
    run.Run(Altered("A", 0) + Altered("F", 0, "<chord/>") + Altered("F", 0));
    const auto notes = mxtest::NotesOf(run.score, 1);
    ASSERT_EQ(notes.size(), 3u);
    for (const CMIDIevent* note : notes) {
        const bool expectMark = note->time == 480; // F natural in G major
        EXPECT_EQ(note->attributes.count("alterated"),
            expectMark ? 1u : 0u) << note->time << ":" << AsNote(*note).Key();
    }
}

} // namespace
