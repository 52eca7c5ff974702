/*
 * Feeds MusicXML text to the importer and checks the score that comes out, then tests the choice
 * of a template on its own. In an imported score part 0 holds global elements such as the title,
 * and the staffs of the file's parts follow from part 1, so part counts are one above the number
 * of staffs. Notes are compared as text: start+length:pitch in ticks, 480 to a quarter, with /v
 * and a voice number where there is one. The import tests assert result 0 before they read the
 * score, while the layout tests build their state by hand.
 */
#include "musicxml/template_choice.h"

#include "import_fixture.h"
#include "model/element_views.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using mxtest::Describe;
using mxtest::Measures;
using mxtest::Note;

std::string OnStaff(const std::string& step, int staff)
{
    return Note(step, 4, 1, "<staff>" + std::to_string(staff) + "</staff>");
}

// Gives the first element's text only; "(none)" keeps a missing element apart from one whose text
// is empty.
std::string TextOf(const CMIDItrack& part, std::uint16_t type)
{
    const auto elements = mxtest::ElementsOfType(part, type);
    return elements.empty() ? "(none)" : elements.front()->text.str();
}

TEST(ImportDriver, OnePartPerStaffKeptTogetherInTheOrderTheStaffsAppear)
{
    // Staff 3 is met before staff 2, so it becomes score part 2 and staff 2 becomes part 3. The
    // notes follow one another in time although they lie on different staffs: C at 0, E at 480, D
    // at 960. The second MusicXML part comes after all three staffs of the first.
    const auto imported = mxtest::ImportText(mxtest::Score(
        {Measures({OnStaff("C", 1) + OnStaff("E", 3) + OnStaff("D", 2)}), Measures({Note("G", 4, 1)})}));
    ASSERT_EQ(imported->result, 0);
    const CMIDIfile& score = imported->score;
    ASSERT_EQ(score.GetPartCount(), 5);
    EXPECT_EQ(Describe(mxtest::NotesOf(score, 1)), "0+480:60");
    EXPECT_EQ(Describe(mxtest::NotesOf(score, 2)), "480+480:64");
    EXPECT_EQ(Describe(mxtest::NotesOf(score, 3)), "960+480:62");
    EXPECT_EQ(Describe(mxtest::NotesOf(score, 4)), "0+480:67");
    EXPECT_EQ(TextOf(*score.parts[1], tn_type::Name), "Part 1");
    EXPECT_EQ(TextOf(*score.parts[2], tn_type::Name), "(none)"); // a further staff has no name of its own
    EXPECT_EQ(TextOf(*score.parts[4], tn_type::Name), "Part 2");
    EXPECT_TRUE(imported->prompts.messages().empty());
}

TEST(ImportDriver, StaffNumbersBelowOneGoToTheFirstStaff)
{
    // Staffs 0 and -3 share one part with each other, so the count stays at 2 and the notes follow
    // in sequence.
    const auto imported = mxtest::ImportText(mxtest::Score({Measures({OnStaff("C", 0) + OnStaff("D", -3)})}));
    ASSERT_EQ(imported->result, 0);
    EXPECT_EQ(imported->score.GetPartCount(), 2);
    EXPECT_EQ(Describe(mxtest::NotesOf(imported->score, 1)), "0+480:60 480+480:62");
}

TEST(ImportDriver, ScorePartsWithoutIdArePassedOverAndPartsAreFoundByTheirId)
{
    // The part-list sets the order of the score's parts, here B before A, although the part
    // elements come the other way round. The score-parts with a missing or empty id make no part,
    // and neither does the part element without an id, so its C appears nowhere.
    const std::string xml = "<score-partwise><part-list>"
                            "<score-part><part-name>No id</part-name></score-part>"
                            "<score-part id=\"\"/>"
                            "<score-part id=\"B\"><part-name>Bass</part-name></score-part>"
                            "<score-part id=\"A\"><part-name>Alto</part-name></score-part></part-list>"
                            "<part id=\"A\"><measure>" + Note("A", 4, 1) + "</measure></part>"
                            "<part><measure>" + Note("C", 4, 1) + "</measure></part>"
                            "<part id=\"B\"><measure>" + Note("B", 2, 1) + "</measure></part>"
                            "<part id=\"A\"><measure>" + Note("G", 4, 1) + "</measure></part>"
                            "</score-partwise>";
    const auto imported = mxtest::ImportText(xml);
    ASSERT_EQ(imported->result, 0);
    ASSERT_EQ(imported->score.GetPartCount(), 3);
    EXPECT_EQ(TextOf(*imported->score.parts[1], tn_type::Name), "Bass");
    EXPECT_EQ(Describe(mxtest::NotesOf(imported->score, 1)), "0+480:47");
    // Both "part" elements of id A, one after the other.
    EXPECT_EQ(Describe(mxtest::NotesOf(imported->score, 2)), "0+480:69 480+480:67");
}

TEST(ImportDriver, PartsAreFoundByIdsThatShareTheirLengthAndLastCharacters)
{
    // Ids of one length that differ only before their last seven characters,
    // and long ids that differ only in their length.
    const std::string longId(300, 'x');
    const std::vector<std::string> ids{"Apart-one-1", "Bpart-one-1", longId, longId + "x"};
    std::string xml = "<score-partwise><part-list>";
    for (const std::string& id : ids)
        xml += "<score-part id=\"" + id + "\"/>";
    xml += "</part-list>";
    const std::vector<std::string> steps{"C", "D", "E", "F"};
    // The part elements are written in reverse, so matching by position instead of by id would
    // give the wrong notes. The test before the decrement lets the unsigned index reach 0 without
    // wrapping round.
    for (std::size_t i = ids.size(); i-- > 0;)
        xml += "<part id=\"" + ids[i] + "\"><measure>" + Note(steps[i], 4, 1) + "</measure></part>";
    const auto imported = mxtest::ImportText(xml + "</score-partwise>");
    ASSERT_EQ(imported->result, 0);
    ASSERT_EQ(imported->score.GetPartCount(), 5);
    EXPECT_EQ(Describe(mxtest::NotesOf(imported->score, 1)), "0+480:60");
    EXPECT_EQ(Describe(mxtest::NotesOf(imported->score, 2)), "0+480:62");
    EXPECT_EQ(Describe(mxtest::NotesOf(imported->score, 3)), "0+480:64");
    EXPECT_EQ(Describe(mxtest::NotesOf(imported->score, 4)), "0+480:65");
}

struct ProgramCase {
    const char* name;
    const char* program;
    int expected; // -1: no program change
};

class ImportProgram : public testing::TestWithParam<ProgramCase> {};

TEST_P(ImportProgram, GivesTheZeroBasedMidiProgram)
{
    // The file counts programs from 1 and the score from 0, so 1 becomes 0 and 128 becomes 127. A
    // value of 0, 129 or nothing adds no program element at all, and the import still succeeds. No
    // part element belongs to P1; its score-part alone is enough to make score part 1.
    const std::string xml = std::string("<score-partwise><part-list><score-part id=\"P1\">"
                                        "<midi-instrument id=\"I1\"><midi-program>")
        + GetParam().program + "</midi-program></midi-instrument></score-part></part-list></score-partwise>";
    const auto imported = mxtest::ImportText(xml);
    ASSERT_EQ(imported->result, 0);
    const auto changes = mxtest::ElementsOfType(*imported->score.parts[1], tn_type::Program);
    if (GetParam().expected < 0) {
        EXPECT_TRUE(changes.empty());
        return;
    }
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(AsProgram(*changes[0]).Program(), GetParam().expected);
    EXPECT_EQ(changes[0]->ndata, 1);
}

INSTANTIATE_TEST_SUITE_P(Programs, ImportProgram,
    testing::Values(ProgramCase{"First", "1", 0}, ProgramCase{"Last", "128", 127},
        ProgramCase{"Zero", "0", -1}, ProgramCase{"BeyondMidi", "129", -1}, ProgramCase{"Empty", "", -1}),
    [](const testing::TestParamInfo<ProgramCase>& info) { return std::string(info.param.name); });

TEST(ImportDriver, TitlesGoIntoPartZero)
{
    // The title arrives as UTF-8 and is held in a single-byte encoding: the two bytes C3 A9 become
    // the one byte E9. The lyricist stands before the composer, so taking the first creator
    // without looking at its type would give the wrong author.
    const std::string header = "<work><work-number>Op. 1</work-number><work-title>Caf\xC3\xA9</work-title></work>"
                               "<identification><creator type=\"lyricist\">Someone</creator>"
                               "<creator type=\"composer\">A. Composer</creator><rights>Free</rights>"
                               "</identification>";
    const auto imported = mxtest::ImportText(mxtest::Score({Measures({Note("C", 4, 1)})}, header));
    ASSERT_EQ(imported->result, 0);
    const CMIDItrack& global = *imported->score.parts[0];
    EXPECT_EQ(TextOf(global, tn_type::Title), "Caf\xE9");
    EXPECT_EQ(TextOf(global, tn_type::SubTitle), "Op. 1");
    EXPECT_EQ(TextOf(global, tn_type::Copyright), "Free");
    EXPECT_EQ(TextOf(global, tn_type::Author), "A. Composer");
}

// The piece's title: the work's title, else the movement's (a file that
// names its piece only so, or leaves the work's title empty).
struct TitleCase {
    const char* name;
    const char* header;
    const char* title;
};

class ImportTitle : public testing::TestWithParam<TitleCase> {};

TEST_P(ImportTitle, ComesFromTheWorkElseTheMovement)
{
    const auto imported = mxtest::ImportText(mxtest::Score({Measures({Note("C", 4, 1)})}, GetParam().header));
    ASSERT_EQ(imported->result, 0);
    // With neither title in the file, "(none)" means that no title element is created, not an
    // empty one.
    EXPECT_EQ(TextOf(*imported->score.parts[0], tn_type::Title), GetParam().title);
}

INSTANTIATE_TEST_SUITE_P(Rows, ImportTitle,
    testing::Values(TitleCase{"WorkOnly", "<work><work-title>Sonata</work-title></work>", "Sonata"},
        TitleCase{"BothTheWorkWins",
            "<work><work-title>Sonata</work-title></work><movement-title>Allegro</movement-title>", "Sonata"},
        TitleCase{"MovementOnly", "<movement-title>Allegro</movement-title>", "Allegro"},
        TitleCase{"EmptyWorkTitle", "<work><work-title></work-title></work><movement-title>Allegro</movement-title>",
            "Allegro"},
        TitleCase{"Neither", "", "(none)"}),
    [](const testing::TestParamInfo<TitleCase>& info) { return std::string(info.param.name); });

TEST(ImportDriver, AScoreWithoutWorkHasNoTitlesButATemplate)
{
    const auto imported = mxtest::ImportText(mxtest::Score({Measures({Note("C", 4, 1)})}));
    ASSERT_EQ(imported->result, 0);
    const CMIDItrack& global = *imported->score.parts[0];
    EXPECT_EQ(TextOf(global, tn_type::Title), "(none)");
    EXPECT_EQ(TextOf(global, tn_type::SubTitle), "(none)");
    EXPECT_EQ(TextOf(global, tn_type::Template), "DEF");
    EXPECT_EQ(imported->score.division, 480);
}

TEST(ImportDriver, ADirectiveIsATempoTextAtTheStart)
{
    // The directive stands after the second measure's note, where the running time is already
    // 3840, yet its text must land on tick 0.
    const auto imported = mxtest::ImportText(mxtest::Score(
        {Measures({Note("C", 4, 4), Note("C", 4, 4) + "<directive>Allegro</directive>"})}));
    ASSERT_EQ(imported->result, 0);
    const auto texts = mxtest::ElementsOfType(*imported->score.parts[1], tn_type::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->time, 0);
    EXPECT_EQ(texts[0]->text, "Allegro");
    EXPECT_EQ(texts[0]->profile, "TEMPO");
}

TEST(ImportDriver, EachStaffsVoicesAreNumberedFromOne)
{
    // Voices 5 and 6 become 1 and 2 on the first staff, and 9 becomes 1 on the second because each
    // staff counts afresh. A note without a voice element stays without a number. F starts at 1440
    // since the staffs share one running time.
    const auto imported = mxtest::ImportText(mxtest::Score({Measures({Note("C", 4, 1, "<voice>5</voice>")
        + Note("D", 4, 1, "<voice>6</voice>") + Note("E", 4, 1)
            + Note("F", 4, 1, "<voice>9</voice><staff>2</staff>")})}));
    ASSERT_EQ(imported->result, 0);
    EXPECT_EQ(Describe(mxtest::NotesOf(imported->score, 1)), "0+480:60/v1 480+480:62/v2 960+480:64");
    EXPECT_EQ(Describe(mxtest::NotesOf(imported->score, 2)), "1440+480:65/v1");
}

// Huge durations stop at the latest tick a score file holds: the score
// saves, and nothing in it sounds beyond that tick.
TEST(ImportDriver, EveryImportedScoreCanBeSaved)
{
    // At one division per quarter, a duration of 1000000000 is 480000000000 ticks, far more than
    // 32 bits hold, and the notes and the forward add up on top of that.
    const auto imported = mxtest::ImportText(mxtest::Score({Measures(
        {Note("C", 4, 1000000000) + Note("D", 4, 1000000000) + "<forward><duration>2000000000</duration></forward>"
            + Note("E", 4, 1000000000)})}));
    ASSERT_EQ(imported->result, 0);
    for (const auto& part : imported->score.parts) {
        // The end is summed in 64 bits because time plus duration could itself overflow 32 bits. A
        // negative duration counts as 0, so the start alone must then keep the limit.
        for (const auto& element : part->GetElements())
            EXPECT_LE(std::int64_t{element->time} + std::max(element->duration, 0), CMIDIfile::MaxTick);
    }
    CMIDIfile reread;
    ASSERT_EQ(reread.Read(imported->score.WriteToBytes(CMIDIfile::WriteDocument)), CMIDIfile::ReadOk);
    EXPECT_TRUE(reread.GetReadReport().ok());
}

TEST(ImportDriver, ADivisionsChangeHoldsForEveryStaffOfThePart)
{
    const std::string staff2 = "<staff>2</staff>";
    const std::string back = "<backup><duration>4</duration></backup>";
    // The change to 2 divisions is written once, before the first staff's note. After the backup
    // the second staff must read its 8 units by it as well: 8 / 2 = 4 quarters, or 1920 ticks.
    // Measure 3 has notes on the second staff only and shows that the value lasts beyond its
    // measure.
    const auto imported = mxtest::ImportText(mxtest::Score({Measures({
        mxtest::Divisions(1) + Note("C", 4, 4) + back + Note("C", 3, 4, staff2),
        mxtest::Divisions(2) + Note("D", 4, 8) + "<backup><duration>8</duration></backup>" + Note("D", 3, 8, staff2),
        Note("E", 3, 8, staff2)})}));
    ASSERT_EQ(imported->result, 0);
    EXPECT_EQ(Describe(mxtest::NotesOf(imported->score, 1)), "0+1920:60 1920+1920:62");
    EXPECT_EQ(Describe(mxtest::NotesOf(imported->score, 2)), "0+1920:48 1920+1920:50 3840+1920:52");
}

std::string Grace(const std::string& step, int octave, const std::string& type, const std::string& extra = {})
{
    // A grace note has no duration element, so its length can only come from the type.
    return "<note><grace/><pitch><step>" + step + "</step><octave>" + std::to_string(octave)
        + "</octave></pitch><type>" + type + "</type>" + extra + "</note>";
}

struct GraceRunCase {
    const char* name;
    std::vector<std::string> measures;
    const char* firstStaff;
    const char* secondStaff;
};

class GraceRuns : public testing::TestWithParam<GraceRunCase> {};

// Grace notes lead to the next note of their part in the file, on whichever
// staff; those that end a voice or a measure close it, and a measure's
// closing ones sound before the next measure's opening ones.
TEST_P(GraceRuns, SoundRightBeforeTheNoteTheyLeadToOrTheEndTheyClose)
{
    const auto imported = mxtest::ImportText(mxtest::Score({Measures(GetParam().measures)}));
    ASSERT_EQ(imported->result, 0);
    EXPECT_EQ(Describe(mxtest::NotesOf(imported->score, 1)), GetParam().firstStaff);
    // Part 0 is global and part 1 the first staff, so a second staff exists only from a count of 3
    // on.
    const std::string second
        = imported->score.GetPartCount() > 2 ? Describe(mxtest::NotesOf(imported->score, 2)) : "(no staff)";
    EXPECT_EQ(second, GetParam().secondStaff);
}

const std::string kStaff2 = "<staff>2</staff>";

// A run is laid out backwards from the tick it leads to, and the main notes keep their full
// length. In the case across staffs the run lasts 120 + 120 + 240 = 480 ticks before the bar line
// at 1920, so it starts at 1440, 1560 and, on the second staff, 1680. In the case with two
// measures the closing sixteenth takes 1800 and the opening one 1860. Where a rest follows, the
// grace note stays at 1800 and does not move up to the note at 2880.
INSTANTIATE_TEST_SUITE_P(Import, GraceRuns,
    testing::Values(
        // An eighth grace note takes 480 / 2 / 2 ticks, a sixteenth 480 / 4 / 2.
        GraceRunCase{"WrittenOnTheOtherStaffBeforeANoteOfTheFirst",
            {Note("E", 5, 2) + Grace("G", 5, "16th", kStaff2) + Grace("A", 5, "16th", kStaff2) + Note("E", 5, 2)},
            "0+960:76 960+960:76", "840+60:79 900+60:81"},
        GraceRunCase{"ClosingAMeasureBeforeTheNextMeasuresOpeningOnes",
            {Note("C", 4, 4) + Grace("E", 4, "16th"), Grace("E", 4, "16th") + Note("C", 4, 4)},
            "0+1920:60 1800+60:64 1860+60:64 1920+1920:60", "(no staff)"},
        GraceRunCase{"ClosingAMeasureInDocumentOrderAcrossStaffs",
            {Note("C", 4, 4) + Grace("D", 4, "eighth") + Grace("D", 4, "eighth") + Grace("E", 3, "quarter", kStaff2),
                Note("F", 4, 4)},
            "0+1920:60 1440+120:62 1560+120:62 1920+1920:65", "1680+240:52"},
        GraceRunCase{"ClosingAMeasureThatARestFollows",
            {Note("C", 4, 4) + Grace("D", 4, "eighth"), mxtest::Rest(2) + Note("C", 4, 2)},
            "0+1920:60 1800+120:62 2880+960:60", "(no staff)"},
        GraceRunCase{"ClosingTheVoiceThatABackupLeaves",
            {Note("C", 4, 2) + Grace("D", 4, "eighth") + "<backup><duration>2</duration></backup>"
                + Note("C", 3, 2, kStaff2)},
            "0+960:60 840+120:62", "0+960:48"},
        GraceRunCase{"ClosingThePart", {Note("C", 4, 4) + Grace("D", 4, "eighth")}, "0+1920:60 1800+120:62",
            "(no staff)"}),
    [](const testing::TestParamInfo<GraceRunCase>& info) { return std::string(info.param.name); });

// A score-part: its midi-channel (0: none) and whether it names a drum sound.
struct SChannelPart {
    int fileChannel = 0;
    bool unpitched = false;
    bool percussionClef = false;
};

struct ChannelCase {
    const char* name;
    std::vector<SChannelPart> parts;
    std::vector<int> channels; // MIDI channels 0..15 of the score's parts 1, 2, ...
};

class PartChannels : public testing::TestWithParam<ChannelCase> {};

// Each part sounds on a channel of its own: the file's while it is free,
// else the lowest free one; the drum channel (9) only for percussion.
TEST_P(PartChannels, AreTheFilesOwnWhileFreeElseTheLowestFree)
{
    std::string list;
    std::string parts;
    for (std::size_t i = 0; i < GetParam().parts.size(); ++i) {
        const SChannelPart& part = GetParam().parts[i];
        const std::string id = "P" + std::to_string(i + 1);
        // Every part uses the same instrument id, so the channels cannot be told apart by it.
        list += "<score-part id=\"" + id + "\"><part-name>" + id + "</part-name><midi-instrument id=\"I\">";
        if (part.fileChannel != 0)
            list += "<midi-channel>" + std::to_string(part.fileChannel) + "</midi-channel>";
        if (part.unpitched)
            list += "<midi-unpitched>36</midi-unpitched>";
        list += "</midi-instrument></score-part>";
        const std::string clef
            = part.percussionClef ? "<attributes><clef><sign>percussion</sign></clef></attributes>" : "";
        parts += "<part id=\"" + id + "\"><measure>" + clef + Note("C", 4, 1) + "</measure></part>";
    }
    const auto imported
        = mxtest::ImportText("<score-partwise><part-list>" + list + "</part-list>" + parts + "</score-partwise>");
    ASSERT_EQ(imported->result, 0);
    std::vector<int> channels;
    for (int p = 1; p < imported->score.GetPartCount(); ++p) {
        channels.push_back(imported->score.parts[static_cast<std::size_t>(p)]->channel);
        // Each note has a channel field of its own, which must agree with that of its part.
        for (const CMIDIevent* note : mxtest::NotesOf(imported->score, p))
            EXPECT_EQ(note->channel, channels.back()) << "part " << p;
    }
    EXPECT_EQ(channels, GetParam().channels);
}

// File channels count from 1, so 3 means 2 here. In the first row part 1 takes 2, part 2 the
// lowest free one, 0, part 3 finds 2 taken and gets 1, and part 4 skips 2 and gets 3. Pitched
// parts without a file channel pass over 9, which leaves them fifteen channels, so the sixteenth
// part starts again at 0. A file channel of 10 gives 9 even without any mark of percussion.
INSTANTIATE_TEST_SUITE_P(Import, PartChannels,
    testing::Values(
        ChannelCase{"FileChannelsWhileFree", {{3}, {}, {3}, {}}, {2, 0, 1, 3}},
        ChannelCase{"NeverTheDrumChannelForPitchedParts", std::vector<SChannelPart>(11), {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11}},
        ChannelCase{"ADrumSoundTakesTheDrumChannel", {{}, {0, true}, {}}, {0, 9, 1}},
        ChannelCase{"APercussionClefTakesTheDrumChannel", {{}, {0, false, true}}, {0, 9}},
        ChannelCase{"TheFilesDrumChannel", {{10}, {}}, {9, 0}},
        ChannelCase{"PastSixteenPartsTheChannelsComeRoundAgain", std::vector<SChannelPart>(17),
            {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 0, 1}}),
    [](const testing::TestParamInfo<ChannelCase>& info) { return std::string(info.param.name); });

// A percussion clef in any attributes of any measure of the part makes it a
// drum part; the sign must be the word itself.
TEST(ImportDriver, APercussionClefAnywhereInThePartTakesTheDrumChannel)
{
    const std::string note = Note("C", 4, 1);
    const struct {
        std::string measures;
        int channel;
    } cases[] = {
        {"<measure>" + note + "</measure><measure><attributes><divisions>1</divisions></attributes><attributes>"
             "<clef><sign>G</sign></clef><clef><sign>percussion</sign></clef></attributes>" + note + "</measure>",
            9},
        {"<measure><attributes><clef><sign> percussion</sign></clef></attributes>" + note + "</measure>", 0},
    };
    // Each file has a single part, which would get channel 0 in the ordinary way, so a 9 can only
    // come from the clef.
    for (const auto& each : cases) {
        const auto imported = mxtest::ImportText("<score-partwise><part-list><score-part id=\"P1\"><part-name>P"
                                                 "</part-name></score-part></part-list><part id=\"P1\">"
            + each.measures + "</part></score-partwise>");
        ASSERT_EQ(imported->result, 0);
        EXPECT_EQ(imported->score.parts[1]->channel, each.channel) << each.measures;
    }
}

// The staffs of one part sound on its channel.
TEST(ImportDriver, AFurtherStaffSoundsOnItsPartsChannel)
{
    // The second MusicXML part gets channel 1, not 2: a further staff does not use up a channel.
    const auto imported = mxtest::ImportText(mxtest::Score({Measures({OnStaff("C", 1) + OnStaff("D", 2)}),
        Measures({Note("G", 4, 1)})}));
    ASSERT_EQ(imported->result, 0);
    ASSERT_EQ(imported->score.GetPartCount(), 4);
    EXPECT_EQ(imported->score.parts[1]->channel, 0);
    EXPECT_EQ(imported->score.parts[2]->channel, 0);
    EXPECT_EQ(imported->score.parts[3]->channel, 1);
    EXPECT_EQ(mxtest::NotesOf(imported->score, 2).front()->channel, 0);
}

struct LayoutCase {
    const char* name;
    std::vector<std::vector<bool>> partsLeftHand; // per MusicXML part, per staff
    const char* layout;
    const char* templateName;
};

class TemplateChoice : public testing::TestWithParam<LayoutCase> {};

TEST_P(TemplateChoice, FollowsTheStaffLayout)
{
    // Stands in for an import by building just what the two functions read: an empty global part
    // 0, then one score part per staff with its hand, and a map that ties it to its part and
    // staff, both counted from 0. The layout text goes from the first function into the second.
    SMusicXmlImport state;
    CMIDIfile score;
    score.parts.push_back(std::make_unique<CMIDItrack>());
    const auto& parts = GetParam().partsLeftHand;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        for (std::size_t staff = 0; staff < parts[i].size(); ++staff) {
            score.parts.push_back(std::make_unique<CMIDItrack>());
            score.parts.back()->leftHand = parts[i][staff] ? 1 : 0;
            auto map = std::make_unique<SPartMap>();
            map->partIndex = static_cast<int>(i);
            map->staffIndex = static_cast<int>(staff);
            // The score owns the part and the map only points to it. The pointer stays good while
            // the vector grows, because each part is allocated on its own.
            map->part = score.parts.back().get();
            state.partMaps.push_back(std::move(map));
        }
    }
    const std::string layout = StaffLayoutText(state, static_cast<int>(parts.size()));
    EXPECT_EQ(layout, GetParam().layout);
    EXPECT_EQ(ChooseTemplate(layout, score), GetParam().templateName);
}

// The text has one letter per MusicXML part, not per staff: b for a pair of staffs, whichever of
// them is the left hand, l for a single left-hand staff and r for any other single one. Two l make
// OR4BAR and three make FO3BAR. Layouts without a template of their own, the empty one included,
// fall back to DEF.
INSTANTIATE_TEST_SUITE_P(Layouts, TemplateChoice,
    testing::Values(LayoutCase{"Piano", {{false, true}}, "b", "OR4BAR"},
        LayoutCase{"MelodyAndPiano", {{false}, {false, true}}, "rb", "PISOLO"},
        LayoutCase{"TwoMelodiesAndPiano", {{false}, {false}, {false, true}}, "rrb", "PI2SOLO"},
        LayoutCase{"MelodyPianoBass", {{false}, {false, true}, {true}}, "rbl", "FOSOLO"},
        LayoutCase{"ThreeBassParts", {{true}, {true}, {true}}, "lll", "FO3BAR"},
        LayoutCase{"MelodyAndTwoBassParts", {{false}, {true}, {true}}, "rll", "FO3BAR"},
        LayoutCase{"PianoAndBass", {{true, false}, {true}}, "bl", "FO3BAR"},
        LayoutCase{"TwoBassParts", {{true}, {true}}, "ll", "OR4BAR"},
        LayoutCase{"FourMelodies", {{false}, {false}, {false}, {false}}, "rrrr", "DEF"},
        LayoutCase{"NoParts", {}, "", "DEF"}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST(TemplateChoice, WritesBandsAndHandsOnlyIntoPartInfoElementsThePartsHold)
{
    // Besides returning a name, the call writes into the score. Part 1 holds no part info and must
    // stay empty, since none may be created for it; part 2 holds one, which receives the band and
    // has its left hand still set afterwards.
    CMIDIfile score;
    for (int i = 0; i < 3; ++i)
        score.parts.push_back(std::make_unique<CMIDItrack>());
    auto info = std::make_unique<CMIDIevent>(tn_type::PartInfo);
    info->ndata = 5;
    AsPartInfo(*info).SetLeftHand(1);
    score.parts[2]->Add(AddMode::Insert, std::move(info));
    EXPECT_EQ(ChooseTemplate("ll", score), "OR4BAR");
    EXPECT_EQ(score.parts[1]->GetSize(), 0);
    const CMIDIevent& written = *score.parts[2]->GetAt(0);
    EXPECT_EQ(AsPartInfo(written).Band(), 1);
    EXPECT_EQ(AsPartInfo(written).LeftHand(), 1);
}

} // namespace
