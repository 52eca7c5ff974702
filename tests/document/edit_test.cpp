/*
 * Runs the document's editing calls on a small two-part score and compares the parts, as lines of
 * text, with what each edit must leave. The Edits fixture builds the score, settles it and opens
 * an undo step; a test then edits by part and element index, and whatever changes is collected in
 * that step. Tables of cases drive the overlap rules of inserted notes, the deletion of template
 * text and the calls that must raise. Builders from the shared fixture supply the elements, and
 * its summary function turns a part back into text.
 */
#include "doc_fixture.h"
#include "document/string_ids.h"

#include <functional>

namespace {

using namespace doc_test;

class Edits : public DocFixture {
protected:
    std::unique_ptr<CTirvonDoc> doc = makeDocument();

    // Part 0 with a time signature, part 1 with `items`.
    CMIDItrack& open(std::vector<std::unique_ptr<CMIDIevent>> items = {})
    {
        addPart(doc->GetScore(), elements(element(tn_type::TimeSig, 0, {4, 2})));
        addPart(doc->GetScore(), std::move(items));
        settle(*doc);
        doc->BeginAction(str::InsertStep);
        return *doc->GetPart(1);
    }
};

// --- notes and their overlaps ----------------------------------------------

struct NoteCase {
    // A note to insert beside existing ones, and the lines part 1 must then show. `existing` is a
    // function because the elements are held by unique_ptr and cannot be copied, whereas a test
    // parameter has to be; calling it makes new elements for the run.
    const char* name;
    std::function<std::vector<std::unique_ptr<CMIDIevent>>()> existing;
    int time;
    int key;
    int duration;
    std::vector<std::string> expected;
};

void PrintTo(const NoteCase& c, std::ostream* os)
{
    *os << c.name;
}

class InsertNote : public Edits, public ::testing::WithParamInterface<NoteCase> {};

TEST_P(InsertNote, ResolvesOverlapsWithinTheStep)
{
    const NoteCase& c = GetParam();
    CMIDItrack& part = open(c.existing());
    doc->InsertNote(1, note(c.time, c.key, c.duration));
    EXPECT_EQ(summary(part), c.expected);
    // Everything it changed is one step.
    const std::vector<std::string> edited = summary(part);
    // Redo must bring back the new note together with each neighbour that was shortened, closed or
    // deleted, so the whole part is compared and not just the inserted element.
    doc->Undo();
    doc->Redo();
    EXPECT_EQ(summary(part), edited);
}

// A line reads time, type in hex, key and velocity, then the duration after "d". In the first case
// the new note spans 480 to 720 on key 60: the note from 0 to 960 is cut to 480, the one at 600 is
// deleted, and the one on key 62 stays. A duration of -1 or 0 leaves a note open. An open note at
// 0 on another key closes at the new note's end, 480 + 240 = 720, but one on the same key closes
// at 480. In the last case the old note ends at 240 + 241 = 481, one tick too late, and is cut
// back to 240.
INSTANTIATE_TEST_SUITE_P(Overlaps, InsertNote,
    ::testing::Values(
        NoteCase{"ShortensTheNoteItStartsInAndDeletesTheOneItCovers",
            [] { return elements(note(0, 60, 960), note(600, 60, 240), note(600, 62, 240)); }, 480, 60, 240,
            {"0 90 60,80 d480", "480 90 60,80 d240", "600 90 62,80 d240"}},
        NoteCase{"OpenNoteLastsUntilTheNextNoteOfAnyKey", [] { return elements(note(240, 64, 480)); }, 0, 60, -1,
            {"0 90 60,80 d240", "240 90 64,80 d480"}},
        NoteCase{"OpenNoteWithNothingAfterItStaysOpen", [] { return elements(note(0, 64, 240)); }, 480, 60, -1,
            {"0 90 64,80 d240", "480 90 60,80 d-1"}},
        NoteCase{"SameKeyAtTheSameTimeKeepsBothAndTakesItsLength", [] { return elements(note(0, 60, 480)); }, 0,
            60, 0, {"0 90 60,80 d480", "0 90 60,80 d480"}},
        NoteCase{"OpenNotesOfOtherKeysEndWhereTheNewNoteEnds", [] { return elements(note(0, 64, -1)); }, 480,
            60, 240, {"0 90 64,80 d720", "480 90 60,80 d240"}},
        NoteCase{"OpenNoteOfTheSameKeyEndsWhereTheNewNoteBegins", [] { return elements(note(0, 60, -1)); }, 480,
            60, 240, {"0 90 60,80 d480", "480 90 60,80 d240"}},
        NoteCase{"OpenNoteClosesEarlierOpenNotesAtItsStart", [] { return elements(note(0, 64, 0)); }, 480, 60, -1,
            {"0 90 64,80 d480", "480 90 60,80 d-1"}},
        NoteCase{"NegativeTimeStartsAtZero", [] { return elements(note(0, 60, 480)); }, -50, 62, 100,
            {"0 90 60,80 d480", "0 90 62,80 d100"}},
        NoteCase{"TemplateNotesAreLeftAlone", [] { return elements(atLevel(note(0, 60, 960), 1)); }, 480, 60, 240,
            {"0 90 60,80 d960 L1", "480 90 60,80 d240"}},
        // The boundaries of covering: a note covers the same key's notes that
        // start after it starts and before it ends, and shortens one that
        // sounds into its start.
        NoteCase{"ANoteStartingWhereTheNewOneEndsStays", [] { return elements(note(480 + 240, 60, 240)); }, 480, 60,
            240, {"480 90 60,80 d240", "720 90 60,80 d240"}},
        NoteCase{"ANoteStartingOneTickBeforeTheEndIsCovered", [] { return elements(note(480 + 240 - 1, 60, 240)); },
            480, 60, 240, {"480 90 60,80 d240"}},
        NoteCase{"ANoteEndingWhereTheNewOneStartsStays", [] { return elements(note(240, 60, 480 - 240)); }, 480, 60,
            240, {"240 90 60,80 d240", "480 90 60,80 d240"}},
        NoteCase{"ANoteEndingOneTickAfterTheStartIsShortened", [] { return elements(note(240, 60, 480 - 240 + 1)); },
            480, 60, 240, {"240 90 60,80 d240", "480 90 60,80 d240"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Edits, InsertNoteIntoAMissingPartChangesNothing)
{
    open();
    // A part index out of range gives -1 here, whereas InsertEvent raises for it, as the
    // InvalidIndex cases show.
    EXPECT_EQ(doc->InsertNote(5, note(0, 60, 10)), -1);
    EXPECT_EQ(doc->InsertNote(-1, note(0, 60, 10)), -1);
    EXPECT_TRUE(doc->GetUndoManager().GetCurrent()->atoms.empty());
}

// --- elements --------------------------------------------------------------

TEST_F(Edits, InsertedElementsAreTheDocumentsOwnAtTheirPlaceInTheOrder)
{
    CMIDItrack& part = open(elements(note(0, 60, 480), note(960, 62, 480)));
    // The result is the element's index: 480 falls between the notes at 0 and 960. The level of 2
    // is dropped on insertion, so the line below carries no "L2".
    EXPECT_EQ(doc->InsertEvent(1, atLevel(note(480, 64, 10), 2)), 1);
    // Time -10 becomes 0, and the lyric is placed ahead of the note already at 0, hence index 0.
    EXPECT_EQ(doc->InsertEvent(1, element(tn_type::Lyric, -10, {}, "a")), 0);
    EXPECT_EQ(summary(part),
        (std::vector<std::string>{"0 05 'a'", "0 90 60,80 d480", "480 90 64,80 d10", "960 90 62,80 d480"}));
}

TEST_F(Edits, TemplateElementsAreNeverDeletedAndReplacingOneSupersedesIt)
{
    auto templateText = atLevel(element(tn_type::Text, 0, {}, "%T"), 1);
    templateText->profile = "TITLE";
    CMIDItrack& part = open(elements(std::move(templateText)));
    // An element with a template level is refused with false, not with an exception, and stays in
    // the part.
    EXPECT_FALSE(doc->DeleteEvent(1, 0));
    EXPECT_EQ(part.GetSize(), 1);

    // The template's element is not overwritten. The replacement goes in behind it, so the part
    // grows to two elements and the result is the new index, 1.
    EXPECT_EQ(doc->ReplaceEvent(1, 0, element(tn_type::Text, 0, {}, "My song")), 1);
    ASSERT_EQ(part.GetSize(), 2);
    const CMIDIevent& copy = *part.GetAt(1);
    EXPECT_EQ(copy.level, 0);
    // The copy keeps the text and the profile it replaced. These two attributes are what later
    // ties it to the template's element, since its own text no longer matches.
    EXPECT_EQ(copy.attributes.at("template.text.original"), "%T");
    EXPECT_EQ(copy.attributes.at("template.text.original.profile"), "TITLE");
    EXPECT_EQ(copy.attributes.at("template.text"), "1");
}

// A document path and whether template text may be deleted under it. The .tnt extension decides,
// in either case of letters: the capitals case passes without a Templates folder, and an empty
// path counts as an ordinary document.
struct TemplateFileCase {
    const char* name;
    const char* path;
    bool deleted;
};

void PrintTo(const TemplateFileCase& c, std::ostream* os)
{
    *os << c.name;
}

class TemplateTextDeletion : public Edits, public ::testing::WithParamInterface<TemplateFileCase> {};

TEST_P(TemplateTextDeletion, WorksOnlyInTemplateFiles)
{
    auto copy = element(tn_type::Text, 0, {}, "page %n");
    // The element is at level 0, so only this mark protects it from deletion.
    copy->attributes["template.text"] = "1";
    CMIDItrack& part = open(elements(std::move(copy)));
    // Must precede DeleteEvent, which judges by the path the document has at that moment.
    doc->SetPathName(GetParam().path);
    EXPECT_EQ(doc->DeleteEvent(1, 0), GetParam().deleted);
    EXPECT_EQ(part.GetSize(), GetParam().deleted ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Files, TemplateTextDeletion,
    ::testing::Values(TemplateFileCase{"Document", "/scores/song.tnc", false},
        TemplateFileCase{"Untitled", "", false}, TemplateFileCase{"Template", "/t/Templates/piano.tnt", true},
        TemplateFileCase{"TemplateInCapitals", "/t/PIANO.TNT", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Edits, TemplateTextRecognition)
{
    CMIDItrack& part = open(elements(atLevel(element(tn_type::Text, 0, {}, "%T"), 1)));
    EXPECT_TRUE(doc->IsTemplateText(1, part.GetAt(0)));
    // Without a mark, a text counts when it equals the text of a template-level element in the
    // same part; "%T" is there and "%C" is not.
    EXPECT_TRUE(doc->IsTemplateText(1, element(tn_type::Text, 0, {}, "%T").get()));      // copies one
    EXPECT_FALSE(doc->IsTemplateText(1, element(tn_type::Text, 0, {}, "%C").get()));     // copies none
    EXPECT_FALSE(doc->IsTemplateText(1, element(tn_type::Lyric, 0, {}, "%T").get()));    // not a text
    EXPECT_FALSE(doc->IsTemplateText(1, nullptr));
    auto marked = element(tn_type::RichText, 0);
    // The mark is enough by itself: this rich text has no text that could match a template's.
    marked->attributes["template.text"] = "1";
    EXPECT_TRUE(doc->IsTemplateText(1, marked.get()));

    // Inserting a copy marks it as the document's template text.
    doc->InsertEvent(1, element(tn_type::Text, 240, {}, "%T"));
    EXPECT_EQ(part.GetAt(1)->attributes.at("template.text"), "1");
}

TEST_F(Edits, ReplacingASingletonRemovesEveryMatchOfTheDocument)
{
    CMIDItrack& part = open(elements(element(tn_type::Controller, 0, {64, 127}),
        element(tn_type::Controller, 0, {7, 90}),
        element(tn_type::Controller, 480, {64, 0})));
    // With these flags an element is removed only if type, time and first data value all agree.
    // That takes out 64,127 at 0, while 7,90 differs in its data and the 64,0 at 480 in its time.
    // The result is the new element's index, behind 7,90.
    EXPECT_EQ(doc->ReplaceSingletonEvent(1, AddMode::ReplaceSameTime | ReplaceTest::Data0,
                  element(tn_type::Controller, 0, {64, 0})),
        1);
    EXPECT_EQ(summary(part), (std::vector<std::string>{"0 B0 7,90", "0 B0 64,0", "480 B0 64,0"}));
    // ReplaceSameType looks at neither time nor data, so all three controllers go and the new one
    // is left alone.
    doc->ReplaceSingletonEvent(1, AddMode::ReplaceSameType, element(tn_type::Controller, 960, {1, 1}));
    EXPECT_EQ(summary(part), (std::vector<std::string>{"960 B0 1,1"}));
}

TEST_F(Edits, CutNotesEndsOpenNotesAndWithAllNotesSoundingOnes)
{
    CMIDItrack& part = open(elements(note(0, 60, -1), note(0, 62, 960), note(240, 64, 120), note(960, 65, 100)));
    // Only the open note on key 60 is closed, at 480; key 62 sounds on to 960 until the second
    // call passes true. Both calls give 3, and three elements start before 480.
    EXPECT_EQ(doc->CutNotesAt(1, 480, false), 3);
    EXPECT_EQ(summary(part),
        (std::vector<std::string>{"0 90 60,80 d480", "0 90 62,80 d960", "240 90 64,80 d120", "960 90 65,80 d100"}));
    EXPECT_EQ(doc->CutNotesAt(1, 480, true), 3);
    EXPECT_EQ(summary(part)[1], "0 90 62,80 d480");
    // A missing part gives -1 and does not raise.
    EXPECT_EQ(doc->CutNotesAt(9, 480, true), -1);
}

// --- time ------------------------------------------------------------------

TEST_F(Edits, InsertingTimeMovesLaterElementsAndLengthensSoundingOnes)
{
    CMIDItrack& part = open(elements(note(0, 60, 960), note(0, 62, 240), note(480, 64, 240)));
    const int end = part.end;
    // The note from 0 to 960 sounds across tick 480 and grows by 120 to 1080. The one ending at
    // 240 is untouched, and the one starting exactly at 480 counts as later and moves to 600.
    EXPECT_EQ(doc->InsertTimeInTrack(&part, 480, 120), 0);
    EXPECT_EQ(summary(part), (std::vector<std::string>{"0 90 60,80 d1080", "0 90 62,80 d240", "600 90 64,80 d240"}));
    EXPECT_EQ(part.end, end + 120);
    EXPECT_EQ(doc->InsertTimeInTrack(nullptr, 0, 0), -1);
    // The length is 2147483392; added to the note at 600 it would exceed the largest 32-bit int by
    // 345. The call has to raise before it moves anything, which the next line checks.
    EXPECT_THROW(doc->InsertTimeInTrack(nullptr, 0, 0x7FFFFF00), platform::InvalidArgumentError);
    EXPECT_EQ(summary(part)[2], "600 90 64,80 d240");
}

TEST_F(Edits, DeletingTimeFromTheStartKeepsThePartsSettings)
{
    addPart(doc->GetScore(), elements(element(tn_type::TimeSig, 0, {4, 2}), element(tn_type::Tempo, 0, {7, 161, 32}),
                                 element(tn_type::Tempo, 240, {7, 161, 32})));
    addPart(doc->GetScore(),
        elements(element(tn_type::PartInfo, 0, {0, 0, 0, 1, 1}), element(tn_type::Name, 0, {}, "P"),
                                 element(tn_type::Program, 0, {5}), element(tn_type::Lyric, 0, {}, "gone"),
                                 note(0, 60, 960), note(240, 62, 240), note(600, 64, 240)));
    settle(*doc);
    doc->BeginAction(str::InsertStep);
    // Part -1 stands for all parts, so both change. Of the elements inside the span the part's
    // settings stay at 0: part info, name, program, time signature and one of the two equal
    // tempos. The lyric and the notes starting at 0 and 240 go, and the note at 600 moves to 120.
    EXPECT_EQ(doc->DeleteTimeInTrack(-1, 0, 480), 0);
    EXPECT_EQ(summary(*doc->GetPart(0)), (std::vector<std::string>{"0 51 7,161,32", "0 58 4,2"}));
    // A note sounding across the span loses the span's length.
    EXPECT_EQ(summary(*doc->GetPart(1)),
        (std::vector<std::string>{"0 1002 0,0,0,1,1", "0 03 'P'", "0 C0 5", "120 90 64,80 d240"}));
    // A negative length is refused with -1.
    EXPECT_EQ(doc->DeleteTimeInTrack(1, 0, -5), -1);
}

TEST_F(Edits, DeletingTimeEndsWhatSoundedIntoTheSpanAtItsStart)
{
    CMIDItrack& part = open(elements(note(0, 60, 600), note(0, 62, 2000), note(960, 64, 240)));
    const int end = part.end;
    // The span is 480 to 960. Key 60 ends inside it, at 600, and is cut to 480; key 62 sounds past
    // it and loses 480 of its 2000 ticks. The note at 960 starts where the span ends, so it
    // survives and moves to 480.
    doc->DeleteTimeInTrack(1, 480, 480);
    EXPECT_EQ(summary(part), (std::vector<std::string>{"0 90 60,80 d480", "0 90 62,80 d1520", "480 90 64,80 d240"}));
    EXPECT_EQ(part.end, end - 480);
}

// --- bad indices -----------------------------------------------------------

struct BadCall {
    // A call that must raise, with the name it is listed under. It takes the document as an
    // argument because the document exists only once the test runs.
    const char* name;
    std::function<void(CTirvonDoc&)> call;
};

void PrintTo(const BadCall& c, std::ostream* os)
{
    *os << c.name;
}

class InvalidIndex : public Edits, public ::testing::WithParamInterface<BadCall> {};

// Compares the score from several sides, as no single view shows everything: the written bytes,
// the part fields that the file does not hold directly, and the lines of part 1 with levels and
// selection. The element selected at the start must still be selected, and the open undo step must
// have gained no atom.
TEST_P(InvalidIndex, RaisesAndChangesNothing)
{
    open(elements(note(0, 60, 480), note(480, 62, 480)));
    doc->Select(1, 0, false, true);
    const auto bytes = doc->GetScore().WriteToBytes(0);
    const std::string state = headers(doc->GetScore());
    const std::vector<std::string> part = summary(*doc->GetPart(1));
    EXPECT_THROW(GetParam().call(*doc), platform::InvalidArgumentError);
    EXPECT_EQ(doc->GetScore().WriteToBytes(0), bytes);
    EXPECT_EQ(headers(doc->GetScore()), state);
    EXPECT_EQ(summary(*doc->GetPart(1)), part);
    EXPECT_TRUE(doc->GetUndoManager().GetCurrent()->atoms.empty());
    EXPECT_EQ(doc->GetSelection(), tn_select::Elements);
}

// The score has parts 0 and 1, and part 1 has elements 0 and 1, so 2 is the first index out of
// range for both. Other cases pass a null element or part, an element of the wrong type, or a trim
// factor of 0.
INSTANTIATE_TEST_SUITE_P(Calls, InvalidIndex,
    ::testing::Values(BadCall{"InsertIntoMissingPart", [](CTirvonDoc& d) { d.InsertEvent(2, note(0, 1, 1)); }},
        BadCall{"InsertNothing", [](CTirvonDoc& d) { d.InsertEvent(1, nullptr); }},
        BadCall{"InsertNoteThatIsNoNote", [](CTirvonDoc& d) { d.InsertNote(1, element(tn_type::Lyric, 0)); }},
        BadCall{"DeleteFromNegativePart", [](CTirvonDoc& d) { d.DeleteEvent(-1, 0); }},
        BadCall{"DeletePastTheEnd", [](CTirvonDoc& d) { d.DeleteEvent(1, 2); }},
        BadCall{"ReplacePastTheEnd", [](CTirvonDoc& d) { d.ReplaceEvent(1, 5, note(0, 1, 1)); }},
        BadCall{"ReplaceSingletonInMissingPart",
            [](CTirvonDoc& d) { d.ReplaceSingletonEvent(3, AddMode::ReplaceSameTime, element(tn_type::Tempo, 0)); }},
        BadCall{"RemoveMatchesInMissingPart",
            [](CTirvonDoc& d) {
                d.RemoveMatchingEvents(3, AddMode::ReplaceSameTime, *element(tn_type::Tempo, 0), false);
            }},
        BadCall{"DeleteTimeInMissingPart", [](CTirvonDoc& d) { d.DeleteTimeInTrack(4, 0, 10); }},
        BadCall{"RecordMissingPart", [](CTirvonDoc& d) { d.RecordTrack(2); }},
        BadCall{"RecordMissingHeader", [](CTirvonDoc& d) { d.RecordTrackHeader(-3); }},
        BadCall{"InsertPartPastTheEnd", [](CTirvonDoc& d) { d.InsertTrack(3, std::make_unique<CMIDItrack>()); }},
        BadCall{"InsertNoPart", [](CTirvonDoc& d) { d.InsertTrack(1, nullptr); }},
        BadCall{"RemoveMissingPart", [](CTirvonDoc& d) { d.RemoveTrack(2); }},
        BadCall{"SwapWithMissingPart", [](CTirvonDoc& d) { d.SwapTracks(0, 2); }},
        BadCall{"SelectMissingPart", [](CTirvonDoc& d) { d.Select(2, -1, false, true); }},
        BadCall{"SelectMissingElement", [](CTirvonDoc& d) { d.Select(1, 2, false, true); }},
        BadCall{"IsSelectedWithoutPart", [](CTirvonDoc& d) { d.IsSelected(-1, 0); }},
        BadCall{"TrimByNothing", [](CTirvonDoc& d) { d.TrimSelection(0, 1); }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
