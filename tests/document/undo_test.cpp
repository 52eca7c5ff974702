/*
 * Tests that undo and redo restore a document exactly, and how steps are named, limited, counted
 * and discarded. The first half runs edit scripts against one small score, undoes and redoes
 * everything, and compares file bytes, readable text and derived state. The second half checks the
 * history itself through UndoSteps, which inserts one lyric per step so that the lyric count tells
 * how many steps are in effect. An edit is recorded only after BeginAction has opened a step, and
 * a step counts only once it holds an atom.
 */
#include "doc_fixture.h"

#include "document/string_ids.h"
#include "model/element_views.h"
#include "model/factories.h"
#include "platform/string_table.h"

#include <functional>

namespace {

using namespace doc_test;

// Part 0 with tempo, meter, a title and margins; a right-hand part with a
// melody and a lyric; a left-hand part an octave lower on band 1.
void buildScore(CTirvonDoc& doc)
{
    CMIDIfile& score = doc.GetScore();
    score.division = 480;
    // Later edits address elements by index: the title is expected at 2 in this part and a note at
    // 3 in the next one. Adding an element here or changing the order would shift them.
    addPart(score,
        elements(element(tn_type::Tempo, 0, {7, 161, 32}), element(tn_type::TimeSig, 0, {4, 2}),
            element(tn_type::Title, 0, {}, "Song"), element(tn_type::Margins, 0, {0, 1000, 2000, 1000, 2000}),
            element(tn_type::Profile, 0, {}, "LYRIC")));
    addPart(score,
        elements(element(tn_type::Name, 0, {}, "Right"), element(tn_type::PartInfo, 0, {0, 0, 0, 1, 1}),
            element(tn_type::Program, 0, {0}), note(0, 60, 480), note(480, 62, 480), note(960, 64, 480),
            note(1440, 65, 480), element(tn_type::Lyric, 480, {}, "la")));
    // The PartInfo values give left hand 1, band 1 and pitch offset -12. The tests of re-applied
    // settings expect these numbers back.
    addPart(score,
        elements(element(tn_type::Name, 0, {}, "Left"), element(tn_type::PartInfo, 0, {1, 1, -12, 2, 33}),
            note(0, 48, 960), note(960, 50, 960)));
    settle(doc);
}

// Everything of the document that its file does not show.
std::string derivedState(CTirvonDoc& doc)
{
    std::string text = headers(doc.GetScore());
    const STitleTexts& titles = doc.GetTitleTexts();
    text += titles.title + "|" + titles.subtitle + "|" + titles.author + "\n";
    const SPageMargins& m = doc.GetFirstPageMargins();
    text += std::to_string(m.left) + "," + std::to_string(m.top) + "," + std::to_string(m.right) + ","
        + std::to_string(m.bottom) + " page " + std::to_string(doc.GetFirstPageNumber()) + "\n";
    for (const char* name : {"LYRIC", "TEXT"})
        text += std::string(name) + (doc.GetProfileMap().count(name) != 0 ? " in map\n" : " absent\n");
    return text;
}

struct EditScript {
    const char* name;
    // Opens its own steps, one or several; the test undoes however many it finds.
    std::function<void(CTirvonDoc&)> edit;
};

// googletest finds this by argument lookup and prints the name when a case fails. Without it the
// struct, which holds a std::function, would be shown as raw bytes.
void PrintTo(const EditScript& script, std::ostream* os)
{
    *os << script.name;
}

class UndoRestoresBytes : public DocFixture, public ::testing::WithParamInterface<EditScript> {};

// Each script is judged by three comparisons: the bytes cover what is saved, the text makes a
// difference readable, and the derived state covers headers, titles, margins and profiles that are
// worked out from the elements.
TEST_P(UndoRestoresBytes, UndoAllGivesTheOriginalAndRedoAllTheEdited)
{
    // With 0 there is no limit, so undoing can go all the way back to the first state.
    settings.setInt("Settings", "UndoLevels", 0);
    auto doc = makeDocument();
    buildScore(*doc);
    const auto before = doc->GetScore().WriteToBytes(CMIDIfile::WriteDocument);
    const std::string textBefore = scoreText(doc->GetScore());
    const std::string stateBefore = derivedState(*doc);

    GetParam().edit(*doc);
    const auto after = doc->GetScore().WriteToBytes(CMIDIfile::WriteDocument);
    const std::string textAfter = scoreText(doc->GetScore());
    const std::string stateAfter = derivedState(*doc);
    // An edit without effect would pass the comparisons below trivially. Either kind of change
    // will do, as a script may alter part headers and not the file.
    EXPECT_TRUE(after != before || stateAfter != stateBefore) << "the edit changed nothing";

    int steps = 0;
    // The steps are counted while undoing because a script may have undone some itself, and redo
    // has to run exactly as often.
    while (doc->GetUndoManager().GetCurrent() != nullptr) {
        doc->Undo();
        ++steps;
    }
    EXPECT_EQ(scoreText(doc->GetScore()), textBefore);
    EXPECT_EQ(doc->GetScore().WriteToBytes(CMIDIfile::WriteDocument), before);
    EXPECT_EQ(derivedState(*doc), stateBefore);

    for (int i = 0; i < steps; ++i)
        doc->Redo();
    EXPECT_EQ(scoreText(doc->GetScore()), textAfter);
    EXPECT_EQ(doc->GetScore().WriteToBytes(CMIDIfile::WriteDocument), after);
    EXPECT_EQ(derivedState(*doc), stateAfter);
}

INSTANTIATE_TEST_SUITE_P(Edits, UndoRestoresBytes,
    ::testing::Values(
        EditScript{"InsertEvents",
            [](CTirvonDoc& doc) {
                // One step spans three inserts in two parts and must be undone as a whole.
                doc.BeginAction(str::InsertStep);
                doc.InsertEvent(1, note(240, 67, 120));
                doc.InsertEvent(0, element(tn_type::Tempo, 960, {9, 39, 192}));
                doc.InsertEvent(0, element(tn_type::SubTitle, 0, {}, "Second title"));
            }},
        EditScript{"InsertNotesResolvingOverlaps",
            [](CTirvonDoc& doc) {
                doc.BeginAction(str::InsertStep);
                // The new note runs from 240 to 1200 on the key of the first note, 0 to 480, which
                // therefore has to end at 240. Undo must restore the old length as well as remove
                // the new note.
                doc.InsertNote(1, note(240, 60, 960));  // shortens C, deletes nothing of key 60 after
                doc.InsertNote(2, note(480, 48, 240));  // cuts the long low C
                doc.BeginAction(str::InsertStep);
                doc.InsertNote(1, note(2400, 70, -1));  // open, nothing after it
                doc.InsertNote(1, note(2640, 72, 240)); // closes the open note
            }},
        EditScript{"DeleteEvents",
            [](CTirvonDoc& doc) {
                doc.BeginAction(str::DeleteStep);
                doc.DeleteEvent(1, 4);
                // The same index again: after the first deletion the next element has moved down
                // to 4.
                doc.DeleteEvent(1, 4);
                doc.BeginAction(str::DeleteStep);
                // The second argument makes the type decide, so a bare Title without text serves
                // as the pattern and matches "Song".
                doc.RemoveMatchingEvents(0, AddMode::ReplaceSameType, *element(tn_type::Title, 0), false);
                doc.RemoveMatchingEvents(0, AddMode::ReplaceSameType, *element(tn_type::Profile, 0), false);
            }},
        EditScript{"MoveByReplacing",
            [](CTirvonDoc& doc) {
                CMIDIevent& old = *doc.GetEvent(1, 5);
                doc.BeginEventAction(str::MoveStep, old);
                // The change is made on a clone, so the element in the score stays unaltered until
                // ReplaceEvent. Afterwards the reference old must no longer be used.
                auto moved = CMIDIevent::Clone(old);
                moved->time = 1200;
                AsNote(*moved).SetKey(71);
                doc.ReplaceEvent(1, 5, std::move(moved));
            }},
        EditScript{"ReplaceSingletonsAndPartSettings",
            [](CTirvonDoc& doc) {
                doc.BeginAction(str::ChangeStep);
                doc.ReplaceSingletonEvent(0, AddMode::ReplaceSameTime, element(tn_type::TimeSig, 0, {3, 2}));
                doc.ReplaceSingletonEvent(2, AddMode::ReplaceSameTime, element(tn_type::PartInfo, 0, {0, 2, 0, 3, 41}));
                // Data0 adds the first data value to the test. It is 0 here and in buildScore's
                // margins, so that element is the one replaced.
                doc.ReplaceSingletonEvent(0, AddMode::ReplaceSameType | ReplaceTest::Data0,
                    element(tn_type::Margins, 0, {0, 500, 500, 500, 500}));
            }},
        EditScript{"CutNotes",
            [](CTirvonDoc& doc) {
                doc.BeginAction(str::ChangeStep);
                // Time 720 falls inside the note from 480 to 960, and 480 below falls inside the
                // low note from 0 to 960.
                doc.CutNotesAt(1, 720, true);
                doc.CutNotesAt(2, 480, true);
            }},
        EditScript{"InsertTimeInEveryPart",
            [](CTirvonDoc& doc) {
                doc.BeginAction(str::ChangeStep);
                // The parts are recorded before the shift, while their elements still have their
                // old times.
                doc.RecordAllTracks();
                doc.InsertTimeInTrack(nullptr, 480, 240);
                // The new note fills the gap of 240 ticks just opened at 480.
                doc.InsertEvent(1, note(480, 61, 240));
            }},
        EditScript{"DeleteTime",
            [](CTirvonDoc& doc) {
                doc.BeginAction(str::ChangeStep);
                doc.DeleteTimeInTrack(-1, 400, 480);
                doc.BeginAction(str::ChangeStep);
                doc.DeleteTimeInTrack(2, 0, 960);
            }},
        EditScript{"Parts",
            [](CTirvonDoc& doc) {
                doc.BeginAction(str::InsertStep);
                auto part = std::make_unique<CMIDItrack>();
                part->Add(AddMode::Insert, note(0, 72, 480));
                // An index of -1 appends, so there are four parts for a moment. The next step
                // removes part 1, and the last one swaps two parts and puts an empty part before
                // them, so undo must run in exactly the reverse order to find the right indexes.
                doc.InsertTrack(-1, std::move(part));
                doc.BeginAction(str::DeleteStep);
                doc.RemoveTrack(1);
                doc.BeginAction(str::ChangeStep);
                doc.SwapTracks(1, 2);
                doc.InsertTrack(1, std::make_unique<CMIDItrack>());
            }},
        EditScript{"PartHeader",
            [](CTirvonDoc& doc) {
                doc.BeginAction(str::ChangeStep);
                // The fields below are written directly, without the document taking part, so the
                // header has to be recorded first for undo to know the old values.
                doc.RecordTrackHeader(1);
                CMIDItrack& part = *doc.GetPart(1);
                part.name = "Renamed";
                part.band = 2;
                part.pitchOffset = 12;
                part.leftHand = 1;
                part.end = 9600;
            }},
        EditScript{"PartHeaderWithAChangeOfTheGlobalPart",
            [](CTirvonDoc& doc) {
                // Redo re-applies the PartInfo elements for the global part;
                // the header fields the step set must hold over them.
                doc.BeginAction(str::ChangeStep);
                // The PartInfo of this part gives pitch offset -12 and channel 1. If redo let the
                // re-applied element win, the 0 and 5 set here would be lost.
                doc.RecordTrackHeader(2);
                CMIDItrack& part = *doc.GetPart(2);
                part.program = 40;
                part.pitchOffset = 0;
                part.channel = 5;
                doc.ReplaceSingletonEvent(0, AddMode::ReplaceSameTime, element(tn_type::TimeSig, 0, {3, 2}));
            }},
        EditScript{"RecordAgainAfterAPartWasRemoved",
            [](CTirvonDoc& doc) {
                doc.BeginAction(str::ChangeStep);
                // Removing part 1 moves the next part to index 1. Whether a part is already
                // recorded must therefore not be decided by its index; otherwise the velocity
                // change below would not be undone.
                doc.RecordTrack(1);
                doc.RemoveTrack(1);
                doc.RecordTrack(1); // the former part 2, not recorded in this step yet
                AsNote(*doc.GetPart(1)->GetAt(2)).SetVelocity(127);
            }},
        EditScript{"SelectionEdits",
            [](CTirvonDoc& doc) {
                doc.Select(1, 3, false, true);
                doc.Select(1, 4, false, true);
                CMIDIevent model(tn_type::Note);
                AsNote(model).SetVelocity(30);
                // No step has been opened at this point. Since atoms are dropped without one,
                // ChangeSelectedNotes has to open a step itself for its change to be undone.
                doc.ChangeSelectedNotes(model, 0x02);
                doc.SelectRange(0, 240, false);
                doc.BeginAction(str::DeleteSelectionStep);
                doc.DeleteSelection();
                doc.Select(-1, -1, false, false);
                doc.TrimSelection(480, 0x08 | 0x10 | 0x01);
            }},
        EditScript{"ManyStepsOverAllParts",
            [](CTirvonDoc& doc) {
                for (int i = 0; i < 6; ++i) {
                    doc.BeginAction(str::InsertStep);
                    // The notes alternate between parts 1 and 2, and each step also touches the
                    // global part.
                    doc.InsertNote(1 + i % 2, note(240 * i, 55 + i, 360));
                    doc.InsertEvent(0, CreateSymbolElement(120 * i, "fermata"));
                }
                // Six steps less two undone plus one redone leaves five, and the deletion below
                // makes six again. That new step also discards the one still waiting for redo.
                doc.Undo();
                doc.Undo();
                doc.Redo();
                doc.BeginAction(str::DeleteStep);
                doc.DeleteEvent(2, 3);
            }}),
    [](const auto& info) { return std::string(info.param.name); });

// --- steps, names and limits ----------------------------------------------

class UndoSteps : public DocFixture {
protected:
    std::unique_ptr<CTirvonDoc> doc;

    // The limit is set before the document is made. A test may call this twice, in which case the
    // second document replaces the first along with its history.
    void open(int undoLevels)
    {
        settings.setInt("Settings", "UndoLevels", undoLevels);
        doc = makeDocument();
        buildScore(*doc);
    }

    // `count` steps, each inserting one lyric into part 1.
    void insertLyrics(int count)
    {
        // The index goes into the step's name, so the first step reads "Insert Lyric 0". Numbering
        // starts again at 0 with each call.
        for (int i = 0; i < count; ++i) {
            doc->BeginAction(str::InsertStep, "Lyric", std::to_string(i));
            doc->InsertEvent(1, element(tn_type::Lyric, 2000 + i, {}, "x"));
        }
    }

    // Asks for the step that Undo would take back, which is not an open step without atoms. The
    // loop stops before an Undo that finds nothing, so it does not set off the limit prompt
    // itself.
    int undoAll()
    {
        int undone = 0;
        while (doc->GetUndoManager().GetUndoStep() != nullptr) {
            doc->Undo();
            ++undone;
        }
        return undone;
    }

    // buildScore already puts one lyric into part 1, so the count starts at 1 and not at 0.
    int lyricCount() const
    {
        int count = 0;
        for (const auto& e : doc->GetPart(1)->GetElements())
            count += e->type == tn_type::Lyric ? 1 : 0;
        return count;
    }
};

TEST_F(UndoSteps, AreNamedByTheStringTableWithTheElementsTypeAndDescription)
{
    open(25);
    CMIDIevent& title = *doc->GetEvent(0, 2);
    ASSERT_EQ(title.type, tn_type::Title);
    doc->BeginEventAction(str::MoveStep, title);
    // An open step without atoms is not named by GetUndoText, so something has to be recorded
    // before the name is checked.
    doc->RecordTrack(0);
    EXPECT_EQ(doc->GetUndoText(), "Move Title " + title.Describe(STextConventions{}));

    CMIDIevent& melodyNote = *doc->GetEvent(1, 3);
    doc->BeginEventAction(str::DeleteStep, melodyNote);
    doc->RecordTrack(1);
    // Only the first 12 characters are compared, the words "Delete Note " with the space; the
    // description of the note itself is left open.
    EXPECT_EQ(doc->GetUndoText().substr(0, 12), "Delete Note ");
}

struct DescriptionCase {
    const char* name;
    // Length of the argument alone. The word "Move", the space after it and a trailing space also
    // count toward the limit.
    std::size_t argumentLength;
    std::string shown;
};

void PrintTo(const DescriptionCase& c, std::ostream* os)
{
    *os << c.name;
}

class UndoDescriptions : public UndoSteps, public ::testing::WithParamInterface<DescriptionCase> {};

TEST_P(UndoDescriptions, LongerThan32CharactersAreCut)
{
    open(25);
    doc->BeginAction(str::MoveStep, std::string(GetParam().argumentLength, 'a'));
    doc->RecordTrack(0);
    EXPECT_EQ(doc->GetUndoText(), GetParam().shown);
}

// With 26 letters the text has 5 + 26 + 1 = 32 characters and is shown whole, trailing space
// included. One letter more makes 33, and then the first 30 characters are kept and three dots
// follow.
INSTANTIATE_TEST_SUITE_P(Lengths, UndoDescriptions,
    ::testing::Values(DescriptionCase{"ThirtyTwoStayWhole", 26, "Move " + std::string(26, 'a') + " "},
        DescriptionCase{"ThirtyThreeAreCut", 27, "Move " + std::string(25, 'a') + "..."}),
    [](const auto& info) { return std::string(info.param.name); });

// Of 30 steps the oldest five are pushed out, so 25 can be undone and five inserted lyrics stay
// beside the original one, which makes six.
TEST_F(UndoSteps, LimitKeepsTheNewestStepsAndSaysSoOnceWhenTheyAreUsedUp)
{
    open(25);
    insertLyrics(30);
    EXPECT_EQ(undoAll(), 25);
    EXPECT_EQ(lyricCount(), 1 + 5);
    // With nothing left to undo the text is a single space, not an empty string.
    EXPECT_EQ(doc->GetUndoText(), " ");
    EXPECT_TRUE(prompts.messages().empty());

    // The prompt comes with the first Undo beyond the limit. The second attempt below fails
    // quietly and leaves the message count at 1.
    EXPECT_FALSE(doc->Undo());
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].text, platform::loadString(str::UndoLimitReached));
    EXPECT_EQ(prompts.messages()[0].buttons, platform::PromptButtons::Ok);
    EXPECT_FALSE(doc->Undo());
    EXPECT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(lyricCount(), 6);
}

TEST_F(UndoSteps, LimitOfOneKeepsOnlyTheCurrentStep)
{
    open(1);
    insertLyrics(3);
    EXPECT_EQ(undoAll(), 1);
    // The original lyric plus the first two inserted ones, whose steps were pushed out.
    EXPECT_EQ(lyricCount(), 1 + 2);
}

// Without a limit the start of the history is the unmodified document. With a limit the flag stays
// set even here, where three steps are far below 25 and all of them were undone.
TEST_F(UndoSteps, UndoingEverythingClearsTheModifiedFlagOnlyWithoutALimit)
{
    open(0);
    insertLyrics(3);
    EXPECT_TRUE(doc->IsModified());
    undoAll();
    EXPECT_FALSE(doc->IsModified());

    open(25);
    insertLyrics(3);
    undoAll();
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(UndoSteps, UndoingBackPastASaveKeepsTheDocumentModified)
{
    open(0);
    insertLyrics(2);
    doc->MarkSaved();
    EXPECT_FALSE(doc->IsModified());
    insertLyrics(1);
    undoAll();
    // The file holds the state after two lyrics, the document the state before.
    EXPECT_TRUE(doc->IsModified());

    // Saving now makes the present state the one on file, so undoing the next step leads back to
    // it and the flag clears.
    doc->MarkSaved();
    insertLyrics(1);
    undoAll();
    EXPECT_FALSE(doc->IsModified());
}

// The counter goes up for undo as well as redo: two steps opened, one undone and one redone give
// 4. A Redo with nothing to redo does not count. RecordSavePoint notes the counter but leaves the
// modified flag set; MarkSaved clears it.
TEST_F(UndoSteps, ChangeCounterCountsOpenedAndAppliedStepsAndTheSavePointRecordsIt)
{
    open(25);
    insertLyrics(2);
    EXPECT_EQ(doc->GetChangeCounter(), 2);
    doc->Undo();
    doc->Redo();
    EXPECT_EQ(doc->GetChangeCounter(), 4);
    EXPECT_FALSE(doc->Redo());
    EXPECT_EQ(doc->GetChangeCounter(), 4);
    EXPECT_EQ(doc->GetSavePoint(), 0);
    doc->RecordSavePoint();
    EXPECT_EQ(doc->GetSavePoint(), 4);
    EXPECT_TRUE(doc->IsModified());
    doc->MarkSaved();
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->GetSavePoint(), 4);
}

TEST_F(UndoSteps, StepWithoutAtomsIsNotKept)
{
    open(25);
    insertLyrics(1);
    const int lyrics = lyricCount();
    doc->BeginAction(str::ChangeStep);

    // The empty step is not the one Undo takes back: the lyric's is.
    EXPECT_EQ(doc->GetUndoText(), "Insert Lyric 0");
    // The result of Undo tells whether a full layout is needed, not whether something was undone.
    // It is false here although the lyric is taken back.
    EXPECT_FALSE(doc->Undo());
    EXPECT_EQ(lyricCount(), lyrics - 1);

    // Opening a step files the previous one only when it holds atoms.
    doc->Redo();
    doc->BeginAction(str::InsertStep, "Lyric", "late");
    doc->InsertEvent(1, element(tn_type::Lyric, 3000, {}, "y"));
    // The two steps are the redone lyric and the late one. The empty step opened in between was
    // dropped and is not counted.
    EXPECT_EQ(undoAll(), 2);
    EXPECT_EQ(lyricCount(), 1);
}

// A step opened without a change leaves the history as it was; the first
// change makes it a step like any other.
struct EmptyStepCase {
    const char* name;
    std::function<void(CTirvonDoc&)> change; // after the empty step opened; may do nothing
    std::string undoText;
    std::string redoText;
    // Expected after a save with no edit since, so it is true only for rows whose change recorded
    // something.
    bool modified;
};

void PrintTo(const EmptyStepCase& c, std::ostream* os)
{
    *os << c.name;
}

class EmptySteps : public UndoSteps, public ::testing::WithParamInterface<EmptyStepCase> {};

// Three lyrics are inserted and one is undone, so before the empty step the next undo is Lyric 1
// and the next redo Lyric 2. Saving at that point makes the modified flag false, and any recorded
// change shows up in it.
TEST_P(EmptySteps, LeaveTheRedoListAndTheModifiedFlagAsTheyWere)
{
    const EmptyStepCase& row = GetParam();
    open(25);
    insertLyrics(3);
    doc->Undo();
    doc->MarkSaved();
    const int counter = doc->GetChangeCounter();
    doc->BeginAction(str::ChangeStep, "Text", "nothing");
    row.change(*doc);
    EXPECT_EQ(doc->GetUndoText(), row.undoText);
    EXPECT_EQ(doc->GetRedoText(), row.redoText);
    EXPECT_EQ(doc->IsModified(), row.modified);
    // The views build again after any step opened.
    EXPECT_GT(doc->GetChangeCounter(), counter);
}

// The first three rows record no atom and keep both texts. The last two do: the step takes over
// the undo text, and the redo text becomes empty because the new change ends that line of history.
INSTANTIATE_TEST_SUITE_P(Steps, EmptySteps,
    ::testing::Values(
        EmptyStepCase{"NothingChanged", [](CTirvonDoc&) {}, "Insert Lyric 1", "Insert Lyric 2", false},
        EmptyStepCase{"AnotherEmptyStepOpened", [](CTirvonDoc& doc) { doc.BeginAction(str::InsertStep); },
            "Insert Lyric 1", "Insert Lyric 2", false},
        EmptyStepCase{"AFailedEditRecordsNothing",
            [](CTirvonDoc& doc) { EXPECT_EQ(doc.InsertNote(9, std::make_unique<CMIDIevent>(tn_type::Note)), -1); },
            "Insert Lyric 1", "Insert Lyric 2", false},
        EmptyStepCase{"AChangeRecordsTheStep",
            [](CTirvonDoc& doc) { doc.InsertEvent(1, element(tn_type::Lyric, 4000, {}, "z")); },
            "Change Text nothing", "", true},
        EmptyStepCase{"ARecordedPartIsAChange", [](CTirvonDoc& doc) { doc.RecordTrack(1); },
            "Change Text nothing", "", true}),
    [](const auto& info) { return std::string(info.param.name); });

// The limit of 3 is already full when the two empty steps are opened. If they counted, two lyric
// steps would be pushed out and only one would be left to undo.
TEST_F(UndoSteps, EmptyStepsPushNoStepOutAtTheLimitAndUndoTakesBackTheLastChange)
{
    open(3);
    const int lyrics = lyricCount();
    insertLyrics(3);
    doc->BeginAction(str::ChangeStep);
    doc->BeginAction(str::MoveStep);
    EXPECT_EQ(undoAll(), 3);
    EXPECT_EQ(lyricCount(), lyrics);
    EXPECT_TRUE(prompts.messages().empty());
    // Redo after an empty step still redoes.
    doc->BeginAction(str::ChangeStep);
    // The redo list survives the empty step, so the first of the three lyrics comes back.
    doc->Redo();
    EXPECT_EQ(lyricCount(), lyrics + 1);
}

// insertLyrics opens a step and also fills it. As EmptySteps shows, it is the recorded change that
// empties the redo list, not the opening.
TEST_F(UndoSteps, RedoTextNamesTheLastUndoneStepUntilANewStepOpens)
{
    open(25);
    insertLyrics(2);
    EXPECT_EQ(doc->GetUndoText(), "Insert Lyric 1");
    doc->Undo();
    EXPECT_EQ(doc->GetUndoText(), "Insert Lyric 0");
    EXPECT_EQ(doc->GetRedoText(), "Insert Lyric 1");
    insertLyrics(1);
    EXPECT_EQ(doc->GetRedoText(), "");
    EXPECT_FALSE(doc->Redo());
}

// The part is appended with -1 and lands at index 3. Redo has to put it there again, and the
// second Undo must remove that part and not "Left" before it.
TEST_F(UndoSteps, AppendedPartComesBackAtTheEnd)
{
    open(25);
    doc->BeginAction(str::InsertStep);
    auto part = std::make_unique<CMIDItrack>();
    part->name = "Appended";
    EXPECT_EQ(doc->InsertTrack(-1, std::move(part)), 3);
    doc->Undo();
    EXPECT_EQ(doc->GetScore().GetPartCount(), 3);
    doc->Redo();
    ASSERT_EQ(doc->GetScore().GetPartCount(), 4);
    EXPECT_EQ(doc->GetPart(3)->name, "Appended");
    doc->Undo();
    EXPECT_EQ(doc->GetScore().GetPartCount(), 3);
    EXPECT_EQ(doc->GetPart(2)->name, "Left");
}

// A step that touches only part 1 returns false from Undo, while one that touches part 0 returns
// true, for undo and redo alike.
TEST_F(UndoSteps, UndoInTheGlobalPartAsksForAFullLayoutAndReappliesPartSettings)
{
    open(25);
    doc->BeginAction(str::InsertStep);
    doc->InsertEvent(1, note(3000, 60, 10));
    EXPECT_FALSE(doc->Undo());

    doc->BeginAction(str::ChangeStep);
    doc->ReplaceSingletonEvent(0, AddMode::ReplaceSameTime, element(tn_type::TimeSig, 0, {3, 2}));
    // Both fields are changed outside the undo system, so the step knows nothing of them. They
    // return to 1 and -12 only because undoing in part 0 applies the PartInfo elements again.
    doc->GetPart(2)->band = 0;
    doc->GetPart(2)->pitchOffset = 0;
    EXPECT_TRUE(doc->Undo());
    EXPECT_EQ(doc->GetPart(2)->band, 1);
    EXPECT_EQ(doc->GetPart(2)->pitchOffset, -12);
    EXPECT_TRUE(doc->Redo());
}

// The atom carries two texts, the one to hand on at undo and the one to hand on at redo. The
// receiver's entry text switches between "before" and "typed" however often the step goes back and
// forth.
TEST_F(UndoSteps, InterfaceStateAtomsGoToTheViewsAndHandOnEachTextInTurn)
{
    open(25);
    StubViews views;
    views.entryText = "typed";
    doc->SetViews(&views);
    doc->BeginAction(str::InsertStep);
    // The two -1 values are used here because the atom belongs to the interface and not to a part
    // or an element.
    CDocAtomAction* atom = doc->AddAtom(tn_atom::InterfaceState, -1, -1);
    ASSERT_NE(atom, nullptr);
    atom->text = "before";
    atom->nextText = "typed";
    doc->InsertEvent(1, element(tn_type::Lyric, 3000, {}, "word"));
    EXPECT_FALSE(doc->Undo());
    EXPECT_EQ(views.undoAtoms, 1);
    EXPECT_EQ(views.entryText, "before");
    // A redo hands on the later text whatever the receiver did with it.
    views.entryText = "changed elsewhere";
    doc->Redo();
    EXPECT_EQ(views.undoAtoms, 2);
    EXPECT_EQ(views.entryText, "typed");
    doc->Undo();
    EXPECT_EQ(views.entryText, "before");
    doc->Redo();

    doc->UpdateAllViews(nullptr, ViewHint::Rebuild);
    // The list holds the one hint sent just above, so the undos and redos before it sent none of
    // their own.
    EXPECT_EQ(views.hints, std::vector<ViewHint>{ViewHint::Rebuild});
    // views is local while the document belongs to the fixture and outlives it, so the pointer has
    // to be cleared. The update that follows must cope with having no views.
    doc->SetViews(nullptr);
    doc->UpdateAllViews(nullptr, ViewHint::Repaint);
}

// Without BeginAction, AddAtom returns null, so callers must check the pointer before filling it
// in. The limit prompt stays away because no step was ever pushed out; there was simply nothing to
// undo.
TEST_F(UndoSteps, AtomsAreNotRecordedWithoutAnOpenStep)
{
    open(25);
    EXPECT_EQ(doc->AddAtom(tn_atom::InterfaceState, -1, -1), nullptr);
    doc->InsertEvent(1, note(3000, 60, 10));
    doc->RecordTrack(1);
    EXPECT_EQ(doc->GetUndoManager().GetCurrent(), nullptr);
    EXPECT_FALSE(doc->Undo());
    EXPECT_TRUE(prompts.messages().empty());
}

TEST_F(UndoSteps, PartIsRecordedOncePerStep)
{
    open(25);
    doc->BeginAction(str::ChangeStep);
    doc->RecordTrack(1);
    doc->RecordTrack(1);
    // Part 1 is already in the step, so only 0 and 2 are added after it, which gives the order 1,
    // 0, 2. A second copy of part 1 would make the list longer.
    doc->RecordAllTracks();
    std::vector<int> recorded;
    for (const auto& atom : doc->GetUndoManager().GetCurrent()->atoms) {
        EXPECT_EQ(atom->kind, tn_atom::PartElements);
        recorded.push_back(atom->partIndex);
    }
    EXPECT_EQ(recorded, (std::vector<int>{1, 0, 2}));
}

} // namespace
