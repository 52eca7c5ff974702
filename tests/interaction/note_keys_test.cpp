// The note handler's keys and commands on a laid-out score: fingerings and
// chord symbols, shapes, inserting, doubling, stopping and continuing notes,
// deleting heads, ends and insides, moving a note to the other hand, the
// note menu with its input parts and split point, symbols at the cursor.
#include "note_keys_fixture.h"

#include "interaction/note_keys_string_ids.h"
#include "interaction/object_menu_string_ids.h"
#include "model/objpos.h"
#include "platform/app_commands.h"
#include "platform/input_keys.h"
#include "platform/string_table.h"

#include <gmock/gmock.h>

namespace interaction_test {
namespace {

using build_test::note;
using ::testing::ElementsAre;
namespace in = platform::input;

// Drives the note handler with key codes and menu commands, then compares the resulting notes,
// texts, parts and menus with literal values. A typical test fills part 1, opens the handler,
// points the hot object or the cursor at a place, sends the key and reads the part back through
// Notes, OfType or NoteAt. Score content has to be added before OpenHandler, because that call
// stores the bytes ExpectUndoAndRedo later compares with. Ticks are multiples of a quarter of 480,
// the division FreshDocument sets, and a duration of -1 marks an open note.
constexpr int kQuarter = 480;

class NoteKeys : public NoteHandlerFixture {
protected:
    // Part 1 with the notes given, laid out over two measures.
    CTirvonSelectNote& OpenWith(std::initializer_list<std::tuple<int, int, int>> notes)
    {
        // Each tuple is tick, key, duration. Adding comes before OpenHandler so that these notes
        // belong to the stored original bytes and undoing the edits leads back to them.
        for (const auto& [tick, key, duration] : notes)
            Add(1, note(tick, key, duration));
        return OpenHandler(2 * kBar);
    }
    // Gives the first match in element order, or nullptr. The pointer is not owned and an edit may
    // put a copy in the note's place, so look the note up again after each key. MakeHot reads the
    // element's time when no tick is given, so it must not receive nullptr.
    CMIDIevent* NoteAt(int part, int tick, int key)
    {
        for (const auto& e : Part(part).GetElements())
            if (e->type == tn_type::Note && e->time == tick && AsNote(*e).Key() == key)
                return e.get();
        return nullptr;
    }
    // Goes through the selection, so the command takes the route by which the active handler is
    // reached; Update asks the handler directly. Both need OpenHandler to have run.
    bool Run(int command) { return selection->OnCmdMsg(command); }
    platform::CommandUpdate Update(int command)
    {
        // A fresh update object for each query, so no enabled, checked or text state carries over
        // from an earlier one.
        platform::CommandUpdate update(command);
        handler->runUpdate(update);
        return update;
    }
    // The note lookup at the cursor belongs to the pointer part of the
    // handler; where it finds nothing for a covered cursor, that part is not
    // there yet.
    bool CursorLookupWorks()
    {
        // The call needs both variables as arguments, but this check looks just at whether a note
        // came back.
        int part = -1;
        int index = -1;
        return handler->FindNoteAtCursor(part, index, false) != nullptr;
    }
};

TEST_F(NoteKeys, ADigitPutsOneFingeringOnTheHotNote)
{
    OpenWith({{0, 60, kQuarter}});
    MakeHot(NoteAt(1, 0, 60));
    EXPECT_TRUE(handler->OnKeyDown('3'));
    // MakeHot rebuilds the view and finds the note's object again, so the second key does not rely
    // on a draw object from before the first edit.
    MakeHot(NoteAt(1, 0, 60));
    EXPECT_TRUE(handler->OnKeyDown('3'));
    MakeHot(NoteAt(1, 0, 60));
    EXPECT_TRUE(handler->OnKeyDown('4'));
    // Keys 3, 3 and 4 leave a single text, "4": neither the repeated digit nor the different one
    // adds a second fingering.
    const auto texts = OfType(1, tn_type::Text);
    ASSERT_EQ(texts.size(), 1u) << "a later fingering of the note replaces the earlier one";
    EXPECT_EQ(texts[0]->text, "4");
    EXPECT_EQ(texts[0]->profile, "FINGER");
    EXPECT_EQ(texts[0]->pos[0].GetRefKind(), CObjPos::KindNote);
    // The text is anchored to the note by its key, 60, and not to a fixed height.
    EXPECT_EQ(texts[0]->pos[0].GetRefOffset(), 60);
    ExpectUndoAndRedo();
}

TEST_F(NoteKeys, KeysWithoutAHotNoteDoNothingAndAnswerAsTheTableSays)
{
    OpenWith({{0, 60, kQuarter}});
    const std::vector<uint8_t> before = Bytes();
    // The answer is the return value of OnKeyDown and says nothing about an edit: here even the
    // keys that answer true leave the score alone.
    struct Case {
        int code;
        bool answer;
    };
    for (const Case c : {Case{'1', true}, Case{'5', true}, Case{'C', true}, Case{'L', true}, Case{'V', true},
             Case{'O', false}, Case{'O' | in::KeyShift, false}, Case{'T', false}, Case{'6', false},
             Case{'H', false}, Case{'C' | in::KeyShift, false}}) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(handler->OnKeyDown(c.code), c.answer);
    }
    // C answers true, yet without a hot note it must not open the chord dialog.
    EXPECT_TRUE(chordDialogTexts.empty());
    EXPECT_EQ(Bytes(), before);
}

TEST_F(NoteKeys, ALetterAsksForTheChordSymbolAndWritesItAtTheNote)
{
    OpenWith({{kQuarter, 60, kQuarter}});
    MakeHot(NoteAt(1, kQuarter, 60));
    // One scripted answer, nullopt, makes the dialog callback return false, which stands for
    // Cancel.
    chordAnswers = {std::nullopt};
    EXPECT_TRUE(handler->OnKeyDown('F'));
    EXPECT_TRUE(OfType(1, tn_type::Text).empty()) << "Cancel writes nothing";
    MakeHot(NoteAt(1, kQuarter, 60));
    chordAnswers = {std::string("F#m7")};
    EXPECT_TRUE(handler->OnKeyDown('F'));
    // The callback records the text before it overwrites it, so this shows that both dialogs
    // opened with the pressed letter filled in, the second one unaffected by the cancelled first.
    EXPECT_THAT(chordDialogTexts, ElementsAre("F", "F"));
    const auto texts = OfType(1, tn_type::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->text, "F#m7");
    EXPECT_EQ(texts[0]->profile, "CHORD");
    EXPECT_EQ(texts[0]->time, kQuarter);
    ExpectUndoAndRedo();
}

TEST_F(NoteKeys, ShapeKeysSetTheirShapeAndResetIt)
{
    // The fields are the key pressed, the shape before and after, and the expected ndata. S on
    // shape 1 goes back to 0, while L on shape 2 replaces it with 3 without passing through 0.
    struct Case {
        int key;
        int before;
        int after;
        int words;
    };
    // A plain note has two words; resetting keeps the words a shaped note has.
    for (const Case c : {Case{'L', 0, 3, 4}, Case{'M', 0, 2, 4}, Case{'S', 0, 1, 4}, Case{'S', 1, 0, 4},
             Case{'L', 2, 3, 4}}) {
        SCOPED_TRACE(std::string(1, static_cast<char>(c.key)) + std::to_string(c.before));
        // Each case needs its own document, since the undo check compares with the bytes of this
        // case's starting note.
        FreshDocument();
        // Shape 0 is built without the shape word, giving two words; any other shape needs four,
        // with the shape last. Setting a shape on the short form therefore has to grow the note
        // from 2 to 4.
        auto plain = c.before == 0 ? testdata::element(tn_type::Note, 0, {60, 80})
                                   : testdata::element(tn_type::Note, 0, {60, 80, 0, c.before});
        plain->duration = kQuarter;
        Add(1, std::move(plain));
        OpenHandler(2 * kBar);
        MakeHot(NoteAt(1, 0, 60));
        EXPECT_TRUE(handler->OnKeyDown(c.key));
        // The key may have replaced the element, so the result is looked up by tick and key
        // instead of through the old pointer.
        const CMIDIevent* changed = NoteAt(1, 0, 60);
        ASSERT_NE(changed, nullptr);
        EXPECT_EQ(AsNote(*changed).Shape(), c.after);
        EXPECT_EQ(changed->ndata, c.words);
        ExpectUndoAndRedo();
    }
}

// The copy that takes a note's place is the note with every field, its
// selection among them.
TEST_F(NoteKeys, ASelectedNoteStaysSelectedWhenAKeyChangesIt)
{
    // L keeps the key at 60 and T raises it to 72, so both an edit in place and a change of pitch
    // are covered; keyAfter is what finds the note again.
    struct Case {
        int key;
        int keyAfter;
    };
    for (const Case c : {Case{'L', 60}, Case{'T', 72}}) {
        SCOPED_TRACE(std::string(1, static_cast<char>(c.key)));
        FreshDocument();
        OpenWith({{0, 60, kQuarter}});
        // The selection is made by element index and before the key is pressed. Afterwards the
        // index is taken anew from the changed note, because its position may differ.
        doc->Select(1, Part(1).IndexOf(*NoteAt(1, 0, 60)), false, true);
        MakeHot(NoteAt(1, 0, 60));
        handler->OnKeyDown(c.key);
        const CMIDIevent* changed = NoteAt(1, 0, c.keyAfter);
        ASSERT_NE(changed, nullptr);
        EXPECT_TRUE(doc->IsSelected(1, Part(1).IndexOf(*changed)));
    }
}

TEST_F(NoteKeys, NInsertsAnOpenNoteAtTheCursorEndingTheNotesSoundingThere)
{
    OpenWith({{0, 60, 4 * kQuarter}, {0, 64, -1}});
    // The cursor is at tick 480, inside the note of 1920 ticks and inside the open one. Both
    // started at 0, so both are cut to 480 - 0 = 480, and the new note starts there with duration
    // -1.
    Cursor(1, 67, kQuarter, 0);
    EXPECT_TRUE(handler->OnKeyDown('N'));
    EXPECT_THAT(Notes(1), ElementsAre("60@0+480", "64@0+480", "67@480+-1"));
    const CMIDIevent* inserted = NoteAt(1, kQuarter, 67);
    EXPECT_EQ(inserted->ndata, 2);
    EXPECT_EQ(AsNote(*inserted).Velocity(), 64);
    ExpectUndoAndRedo();
}

TEST_F(NoteKeys, NAtATickWhereANoteStartsCutsNothing)
{
    // The second note starts exactly at the cursor tick, 480. That start is what keeps the long
    // note at 1920 ticks, where the test before this one sees it cut to 480.
    OpenWith({{0, 60, 4 * kQuarter}, {kQuarter, 62, kQuarter}});
    Cursor(1, 67, kQuarter, 0);
    handler->OnKeyDown('N');
    EXPECT_EQ(NoteAt(1, 0, 60)->duration, 4 * kQuarter);
    ASSERT_NE(NoteAt(1, kQuarter, 67), nullptr);
}

TEST_F(NoteKeys, ODoublesTheNoteAnOctaveAndTMovesIt)
{
    struct Case {
        int code;
        std::vector<std::string> notes;
    };
    // Plain keys go up 12 keys and shifted ones down 12. O keeps the 60 beside the new note, T
    // leaves just the moved one; the lower key comes first among notes of equal tick.
    const Case cases[] = {
        {'O', {"60@0+480", "72@0+480"}},
        {'O' | in::KeyShift, {"48@0+480", "60@0+480"}},
        {'T', {"72@0+480"}},
        {'T' | in::KeyShift, {"48@0+480"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        FreshDocument();
        Add(1, note(0, 60, kQuarter));
        OpenHandler(2 * kBar);
        MakeHot(NoteAt(1, 0, 60));
        // These keys answer false even when they have edited the score, so the return value cannot
        // serve as a sign of success.
        EXPECT_FALSE(handler->OnKeyDown(c.code));
        EXPECT_EQ(Notes(1), c.notes);
        ExpectUndoAndRedo();
    }
}

TEST_F(NoteKeys, AnOctaveThatIsThereAlreadyIsNotAddedAgain)
{
    OpenWith({{0, 60, kQuarter}, {0, 72, kQuarter}});
    MakeHot(NoteAt(1, 0, 60));
    // Moving 60 up would land on the 72 that already starts at this tick, so the key leaves both
    // notes as they are.
    handler->OnKeyDown('T');
    EXPECT_THAT(Notes(1), ElementsAre("60@0+480", "72@0+480"));
    // A refused move must not leave an empty undo step behind.
    EXPECT_EQ(doc->GetUndoManager().GetUndoStep(), nullptr);
}

TEST_F(NoteKeys, VStopsTheNoteUnderTheCursorAndPeriodContinuesIt)
{
    // Key 60 sounds from 0 to 1920 and again from 2400, and 64 starts at 3360. The gap between the
    // first two is what the continuation has to fill.
    OpenWith({{0, 60, 4 * kQuarter}, {5 * kQuarter, 60, kQuarter}, {7 * kQuarter, 64, kQuarter}});
    Cursor(1, 60, 2 * kQuarter, 0);
    ASSERT_TRUE(CursorLookupWorks());
    EXPECT_TRUE(Update(cmd::InsertStop).enabled());
    EXPECT_TRUE(handler->OnKeyDown('V'));
    // The cursor at 960 becomes the end of the note that started at 0, so its duration drops from
    // 1920 to 960.
    EXPECT_EQ(NoteAt(1, 0, 60)->duration, 2 * kQuarter);
    // Inside the gap: the stopped note runs on to the next note of the part.
    Cursor(1, 60, 3 * kQuarter, 0);
    // The cursor at 1440 lies after the stopped note's end at 960. The next note starts at 2400,
    // so the duration becomes 2400 - 0.
    EXPECT_TRUE(handler->OnKeyDown(in::vk::Period));
    EXPECT_EQ(NoteAt(1, 0, 60)->duration, 5 * kQuarter);
    // Inside the note: it goes on as a second note.
    Cursor(1, 60, kQuarter, 0);
    handler->OnKeyDown(in::vk::Period);
    // Splitting at 480 keeps the total: 480 ticks before the cursor and 2400 - 480 = 1920 after
    // it. The later notes stay untouched.
    EXPECT_THAT(Notes(1), ElementsAre("60@0+480", "60@480+1920", "60@2400+480", "64@3360+480"));
    ExpectUndoAndRedo();
}

TEST_F(NoteKeys, PeriodOnTheNextNoteMergesTheTwoUpToItsEnd)
{
    // Three notes of one key with gaps between them, the last one open, so that two merges in a
    // row can be tried.
    OpenWith({{0, 60, kQuarter}, {2 * kQuarter, 60, kQuarter}, {5 * kQuarter, 60, -1}});
    Cursor(1, 60, 2 * kQuarter, 0);
    ASSERT_TRUE(CursorLookupWorks());
    MakeHot(NoteAt(1, 2 * kQuarter, 60));
    handler->OnKeyDown(in::vk::Period);
    // The merged note runs from 0 to the end of the second, 960 + 480 = 1440, so the gap from 480
    // to 960 is now part of it.
    EXPECT_THAT(Notes(1), ElementsAre("60@0+1440", "60@2400+-1")) << "the gap is bridged";
    // Merging with an open note leaves one open note.
    Cursor(1, 60, 5 * kQuarter, 0);
    MakeHot(NoteAt(1, 5 * kQuarter, 60));
    handler->OnKeyDown(in::vk::Period);
    EXPECT_THAT(Notes(1), ElementsAre("60@0+-1"));
    ExpectUndoAndRedo();
}

TEST_F(NoteKeys, StopAndContinuationAreEnabledOnlyOverASoundingNote)
{
    OpenWith({{0, 60, kQuarter}});
    struct Case {
        int key;
        int tick;
        bool enabled;
    };
    // The note covers 0 to 480. Its end tick counts as inside and its start tick does not: 240 and
    // 480 enable the commands, 0 and 960 do not. Another key, or -1 for none, disables them too.
    for (const Case c : {Case{60, kQuarter / 2, true}, Case{60, kQuarter, true}, Case{60, 2 * kQuarter, false},
             Case{62, kQuarter / 2, false}, Case{60, 0, false}, Case{-1, kQuarter / 2, false}}) {
        SCOPED_TRACE(std::to_string(c.key) + "@" + std::to_string(c.tick));
        Cursor(1, c.key, c.tick, 0);
        EXPECT_EQ(Update(cmd::InsertStop).enabled(), c.enabled);
        EXPECT_EQ(Update(cmd::InsertContinuation).enabled(), c.enabled);
    }
}

TEST_F(NoteKeys, DeletingAHeadLengthensTheNoteThatEndedThere)
{
    // The first note ends at 480, exactly where the middle one starts. Deleting the middle one
    // hands over its 480 ticks, so the first grows to 960 and meets the note at 960.
    OpenWith({{0, 62, kQuarter}, {kQuarter, 60, kQuarter}, {2 * kQuarter, 64, kQuarter}});
    MakeHot(NoteAt(1, kQuarter, 60));
    EXPECT_TRUE(Update(cmd::EditDelete).enabled());
    EXPECT_TRUE(Run(cmd::EditDelete));
    EXPECT_THAT(Notes(1), ElementsAre("62@0+960", "64@960+480"));
    ExpectUndoAndRedo();
}

TEST_F(NoteKeys, DeletingAnOpenHeadLeavesTheNoteBeforeItOpen)
{
    OpenWith({{0, 62, kQuarter}, {kQuarter, 60, -1}});
    MakeHot(NoteAt(1, kQuarter, 60));
    Run(cmd::EditDelete);
    // The note before takes over the deleted note's open end, so its duration becomes -1 and not a
    // computed length.
    EXPECT_THAT(Notes(1), ElementsAre("62@0+-1"));
}

TEST_F(NoteKeys, DeletingAHeadWhereAnotherNoteStartsLengthensNothing)
{
    // Note 64 also starts at 480, so removing 60 leaves no hole there and the note that ended at
    // 480 keeps its length.
    OpenWith({{0, 62, kQuarter}, {kQuarter, 60, kQuarter}, {kQuarter, 64, kQuarter}});
    MakeHot(NoteAt(1, kQuarter, 60));
    Run(cmd::EditDelete);
    EXPECT_THAT(Notes(1), ElementsAre("62@0+480", "64@480+480"));
}

TEST_F(NoteKeys, DeletingAnEndRunsTheNoteOnAndDeletingInsideCutsIt)
{
    OpenWith({{0, 60, kQuarter}, {3 * kQuarter, 62, kQuarter}});
    // Tick 480 is the end of this note, not its head. Deleting there removes the end, and the note
    // runs to the next start at 1440.
    MakeHot(NoteAt(1, 0, 60), kQuarter);
    Run(cmd::EditDelete);
    EXPECT_THAT(Notes(1), ElementsAre("60@0+1440", "62@1440+480"));
    MakeHot(NoteAt(1, 3 * kQuarter, 62), 4 * kQuarter);
    Run(cmd::EditDelete);
    EXPECT_THAT(Notes(1), ElementsAre("60@0+1440", "62@1440+-1")) << "no note follows: open";
    // This note is added directly and not through a command, so the document has to be told about
    // the structure change before the view is rebuilt.
    Add(1, note(kQuarter, 64, kQuarter));
    doc->NoteStructureChange();
    MakeHot(NoteAt(1, 0, 60), kQuarter);
    Run(cmd::EditDelete);
    // Tick 480 now lies inside the note of 1440 ticks. Deleting there cuts the note at that tick
    // instead of running it on.
    EXPECT_EQ(NoteAt(1, 0, 60)->duration, kQuarter);
}

TEST_F(NoteKeys, SpaceMovesTheNoteToTheOtherPartOfItsStaffAndMakesThatActive)
{
    // The second part on the same band gives the note somewhere to go, so Space needs no question
    // to the user.
    const int left = AddPart(0, true);
    OpenWith({{0, 60, kQuarter}});
    Part(1).active = 1;
    Part(left).active = 0;
    MakeHot(NoteAt(1, 0, 60));
    EXPECT_TRUE(handler->OnKeyDown(in::vk::Space));
    EXPECT_TRUE(Notes(1).empty());
    EXPECT_THAT(Notes(left), ElementsAre("60@0+480"));
    EXPECT_EQ(Part(1).active, 0);
    EXPECT_EQ(Part(left).active, 1);
    EXPECT_TRUE(prompts.messages().empty());
    ExpectUndoAndRedo();
}

TEST_F(NoteKeys, SpaceOnASinglePartStaffMakesTheOtherHandAfterTheUserAgrees)
{
    Part(1).name = "Piano";
    OpenWith({{0, 60, kQuarter}});
    // A refusal must leave the part count and the bytes as they were; the same key with Yes then
    // has to work from that unchanged state.
    prompts.script({platform::PromptAnswer::No});
    MakeHot(NoteAt(1, 0, 60));
    handler->OnKeyDown(in::vk::Space);
    EXPECT_EQ(doc->GetScore().GetPartCount(), 2);
    EXPECT_EQ(Bytes(), original);
    prompts.script({platform::PromptAnswer::Yes});
    MakeHot(NoteAt(1, 0, 60));
    handler->OnKeyDown(in::vk::Space);
    ASSERT_EQ(doc->GetScore().GetPartCount(), 3);
    // The new part takes the name of its source with the hand added, the same band and the
    // opposite hand flag, and the note moves into it.
    EXPECT_EQ(Part(2).name, "Piano (Left)");
    EXPECT_EQ(Part(2).leftHand, 1);
    EXPECT_EQ(Part(2).band, Part(1).band);
    EXPECT_THAT(Notes(2), ElementsAre("60@0+480"));
    EXPECT_TRUE(Notes(1).empty());
    ASSERT_EQ(prompts.messages().size(), 2u);
    EXPECT_EQ(prompts.messages()[1].text, platform::loadString(str::AskCreateTogglePart));
    ExpectUndoAndRedo();
}

TEST_F(NoteKeys, SpaceOnANoteThatCannotLeaveItsPartChangesNothing)
{
    const int left = AddPart(0, true);
    Add(1, note(0, 60, kQuarter));
    CMIDIevent* fromTemplate = Part(1).GetAt(0);
    // The level is set before OpenHandler, so it is part of the stored score. It is what keeps
    // this note in its part.
    fromTemplate->level = 1;
    OpenHandler(2 * kBar);
    MakeHot(fromTemplate);
    handler->OnKeyDown(in::vk::Space);
    // Moving takes a removal and an insertion. When the note cannot be removed, the insertion must
    // not happen either, or the note would sound twice.
    EXPECT_EQ(Notes(1).size(), 1u);
    EXPECT_TRUE(Notes(left).empty()) << "never in both parts";
}

TEST_F(NoteKeys, SpaceWithoutANoteCyclesTheStaffsActivePart)
{
    const int left = AddPart(0, true);
    OpenWith({});
    Part(1).active = 1;
    Part(left).active = 0;
    Cursor(1, 60, 0, 0);
    // Sets the split at the cursor key, 60, so that the next step can show that changing the
    // active part clears it back to -1.
    Run(cmd::AutoSplit);
    ASSERT_EQ(handler->GetSplitKey(), 60);
    handler->OnKeyDown(in::vk::Space);
    EXPECT_EQ(Part(1).active, 0);
    EXPECT_EQ(Part(left).active, 1);
    EXPECT_EQ(handler->GetSplitKey(), -1);
    // With two parts on the staff the second press wraps round to the first.
    handler->OnKeyDown(in::vk::Space);
    EXPECT_EQ(Part(1).active, 1);
}

TEST_F(NoteKeys, SpaceWithoutANoteOnASinglePartStaffMakesAnActiveSibling)
{
    Part(1).leftHand = 1;
    Part(1).name = "Bass";
    OpenWith({});
    prompts.script({platform::PromptAnswer::Yes});
    // No part and no key under the cursor; staff 0 is all that tells the handler where to work.
    Cursor(-1, -1, 0, 0);
    handler->OnKeyDown(in::vk::Space);
    ASSERT_EQ(doc->GetScore().GetPartCount(), 3);
    EXPECT_EQ(Part(2).name, "Bass (Right)");
    // The source is a left hand, so the sibling gets the opposite flag, 0, and "Right" in its
    // name. It also takes over as the active part.
    EXPECT_EQ(Part(2).leftHand, 0);
    EXPECT_EQ(Part(2).active, 1);
    EXPECT_EQ(Part(1).active, 0);
    EXPECT_EQ(doc->GetUndoText(), platform::loadString(str::CycleActivePartStep));
}

TEST_F(NoteKeys, TheNoteMenuOffersTheOtherPartsOfTheStaffAndTheSplitPoint)
{
    const int left = AddPart(0, true);
    const int third = AddPart(0);
    OpenWith({{0, 60, kQuarter}});
    // The name holds one text per language. The menu is expected to show the English one alone, as
    // "Input: Left".
    Part(left).name = "NL=Links;EN=Left";
    Part(third).name = "Third";
    Part(1).active = 1;
    Part(left).active = 0;
    Part(third).active = 0;
    Cursor(1, 60, 0, 0);
    MakeHot(NoteAt(1, 0, 60));
    handler->OnContextMenu();
    ASSERT_EQ(host.menus.size(), 1u);
    SPopupMenu& menu = host.menus[0];
    // Entries up to index 7 are read by position below, so the size is asserted first; a shorter
    // menu ends the test here.
    ASSERT_GT(menu.entries.size(), 8u);
    EXPECT_EQ(menu.entries[3].command, cmd::AutoSplit);
    // Part 1 is active and no split is set, so it is left out and the input items start with the
    // next part of the staff. The command id is InputPartFirst plus the part index.
    EXPECT_EQ(menu.entries[4].command, cmd::InputPartFirst + left);
    EXPECT_EQ(menu.entries[4].text, "Input: Left");
    EXPECT_EQ(menu.entries[5].command, cmd::InputPartFirst + third);
    EXPECT_EQ(menu.entries[6].kind, SPopupMenu::Kind::Separator);
    EXPECT_EQ(menu.entries[7].command, cmd::EditCut);
    const SPopupMenu::SEntry* moveTo = nullptr;
    for (const SPopupMenu::SEntry& entry : menu.entries)
        if (entry.kind == SPopupMenu::Kind::Popup && entry.text == platform::loadString(str::MenuMoveToPart))
            moveTo = &entry;
    ASSERT_NE(moveTo, nullptr) << "Move to part is a popup of the other parts";
    EXPECT_EQ(moveTo->entries.size(), 2u);

    // With a split point every part of the staff is offered.
    Run(cmd::AutoSplit);
    EXPECT_EQ(handler->GetSplitKey(), 60);
    handler->OnContextMenu();
    // The same position now holds part 1, the active part, which was left out before the split was
    // set.
    EXPECT_EQ(host.menus[1].entries[4].command, cmd::InputPartFirst + 1);
}

TEST_F(NoteKeys, AStaffWithOnePartGetsNoInputItems)
{
    OpenWith({{0, 60, kQuarter}});
    Part(1).active = 1;
    Cursor(1, 60, 0, 0);
    handler->OnContextMenu();
    ASSERT_EQ(host.menus.size(), 1u);
    // Cut stands at index 3, where the split item was with three parts: a single part gets neither
    // a split item nor input items.
    EXPECT_EQ(host.menus[0].entries[3].command, cmd::EditCut);
}

TEST_F(NoteKeys, InputPartAndSplitPointCommands)
{
    const int left = AddPart(0, true);
    OpenWith({});
    Part(1).active = 1;
    Cursor(1, 60, 0, 0);
    Run(cmd::AutoSplit);
    // Choosing an input part makes it the active one of its staff, switches the other off and
    // drops the split point set just before.
    EXPECT_TRUE(Run(cmd::InputPartFirst + left));
    EXPECT_EQ(Part(left).active, 1);
    EXPECT_EQ(Part(1).active, 0);
    EXPECT_EQ(handler->GetSplitKey(), -1);

    platform::CommandUpdate automatic = Update(cmd::AutoSplit);
    EXPECT_EQ(automatic.text(), platform::loadString(str::MenuAutoSplit));
    EXPECT_TRUE(automatic.enabled());
    EXPECT_FALSE(automatic.checked());
    Run(cmd::AutoSplit);
    platform::CommandUpdate split = Update(cmd::AutoSplit);
    // Only the beginning is compared, as the rest of the text depends on the split key. An absent
    // text becomes an empty one and fails the match.
    EXPECT_THAT(split.text().value_or(""), ::testing::StartsWith("Set split point to "));
    EXPECT_TRUE(split.checked());
    // Without a cursor key there is nothing to split at, so the command is disabled even though a
    // split is set.
    Cursor(1, -1, 0, 0);
    EXPECT_FALSE(Update(cmd::AutoSplit).enabled());
}

TEST_F(NoteKeys, InsertSymbolEditsANewSymbolAtTheCursorKey)
{
    // The offset makes the cursor key and the stored key differ: cursor key 62 minus 2 gives the
    // reference offset 60 expected below.
    Part(1).pitchOffset = 2;
    OpenWith({});
    Cursor(1, -1, kQuarter, 0);
    EXPECT_FALSE(Update(cmd::InsertSymbol).enabled());
    Cursor(1, 62, kQuarter, 0);
    EXPECT_TRUE(Update(cmd::InsertSymbol).enabled());
    Run(cmd::InsertSymbol);
    EXPECT_TRUE(OfType(1, tn_type::Symbol).empty()) << "Cancel discards the symbol";
    // From here on the edit request is answered with Ok. The first word is changed to 7 to prove
    // that the edited element, not the initial one, ends up in the score.
    host.editAnswer = [](const SElementEdit& request, CMIDIevent& result, int&) {
        EXPECT_FALSE(request.kindChoice);
        result.data[0] = 7;
        return EElementEditResult::Ok;
    };
    Run(cmd::InsertSymbol);
    const auto symbols = OfType(1, tn_type::Symbol);
    ASSERT_EQ(symbols.size(), 1u);
    EXPECT_EQ(symbols[0]->time, kQuarter);
    EXPECT_EQ(symbols[0]->data[0], 7);
    EXPECT_EQ(symbols[0]->ndata, 2);
    EXPECT_EQ(symbols[0]->pos[0].GetRefKind(), CObjPos::KindNote);
    EXPECT_EQ(symbols[0]->pos[0].GetRefOffset(), 60);
    // Both requests reached the host, the cancelled one included, although just one symbol was
    // written.
    ASSERT_EQ(host.edits.size(), 2u);
    ExpectUndoAndRedo();
}

TEST_F(NoteKeys, AntiMetricFiguresToggleTheModeAndTheDialog)
{
    OpenWith({});
    EXPECT_FALSE(Update(cmd::AntiMetric).checked());
    Run(cmd::AntiMetric);
    EXPECT_TRUE(handler->IsAntiMetricMode());
    EXPECT_TRUE(Update(cmd::AntiMetric).checked());
    Run(cmd::AntiMetric);
    EXPECT_FALSE(handler->IsAntiMetricMode());
    // The callback is told the new state on each toggle, so the dialog opens with the mode and
    // closes with it.
    EXPECT_EQ(antiMetricShown, (std::vector<bool>{true, false}));
}

TEST(ChordTexts, BassesAndChordsFollowTheirGrammar)
{
    // An upper-case name may carry one suffix, such as 7, m or dim. A lower-case name takes signs
    // such as = and _ instead, and a leading slash makes a bass of either form.
    for (const char* valid : {"C", "Eb7", "F#m", "Bdim", "/C", "/g=", "c", "c#_", "/Ab", "d=", "Gb"})
        EXPECT_TRUE(CTirvonSelectNote::IsValidChordText(valid)) << valid;
    // These break one rule each: two suffixes in Cm7, a suffix after a bass in /C7 or after a
    // lower-case name in cm, the = sign after an upper-case name, a doubled flat, and a slash or
    // text without a note name.
    for (const char* invalid : {"", "Cmaj", "Dbb", "H", "cm", "/C7", "C=", "/", "C#7x", "Cm7"})
        EXPECT_FALSE(CTirvonSelectNote::IsValidChordText(invalid)) << invalid;
}

} // namespace
} // namespace interaction_test
