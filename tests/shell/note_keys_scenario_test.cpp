// The note handler's keys on a real score view offscreen: the pointer over a
// note, then the key, as a person does it; the score checked after each, and
// undo back to the original bytes and redo to the edited ones at the end.
// The note menu is grabbed to a picture and answered by its item texts; the
// chord entry's dialog runs through the view's dialog runner and is grabbed
// too.
#include "note_keys_fixture.h"

#include "commands/elem_edit.h"
#include "model/element_types.h"
#include "platform/app_commands.h"
#include "render/band_layout.h"
#include "render/score_layout.h"

#include <QLineEdit>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace notekeystest {
namespace {

using ::testing::ElementsAre;
using ::testing::Contains;

// Opens the score with the note handler active before a test, and turns a part's notes and texts
// into short strings so that one expectation covers pitch, place and length together. A test that
// ends with expectUndoAndRedo needs keepOriginal called after its setup and before its first edit,
// because the bytes kept there are what undoing must give back.
struct NoteKeys : NoteKeyScenario {
    void SetUp() override
    {
        NoteKeyScenario::SetUp();
        startNoteEntry();
    }

    // The part's notes in element order as key@quarter+length, the length counted in quarters of a
    // beat: key 72 at tick 0 lasting one beat gives "72@0+4/4", two beats "8/4". A note whose
    // duration is not positive reads "open". Both divisions round down, so a note off the beat is
    // listed at the beat it falls in.
    std::vector<std::string> notes(int part)
    {
        std::vector<std::string> found;
        for (const auto& e : doc().GetPart(part)->GetElements())
            if (e->type == tn_type::Note)
                found.push_back(std::to_string(AsNote(*e).Key()) + "@" + std::to_string(e->time / quarter) + "+"
                    + (e->duration > 0 ? std::to_string(e->duration * 4 / quarter) + "/4" : "open"));
        return found;
    }
    // The part's text elements as profile:text@quarter, for example "CHORD:G7@1" for a chord
    // symbol on the second beat.
    std::vector<std::string> texts(int part)
    {
        std::vector<std::string> found;
        for (const auto& e : doc().GetPart(part)->GetElements())
            if (e->type == tn_type::Text)
                found.push_back(e->profile + ":" + e->text + "@" + std::to_string(e->time / quarter));
        return found;
    }
};

TEST_F(NoteKeys, DigitsAndLettersWriteFingeringsAndChordSymbolsAtTheNoteUnderThePointer)
{
    keepOriginal();
    hover(noteAt(1, 0, 72));
    key(Qt::Key_3);
    // The same digit again must leave a single "FINGER:3@0" and not stack a second one. The note
    // is looked up and hovered afresh because hover rebuilds the window and picks the draw object
    // from the new set.
    hover(noteAt(1, 0, 72));
    key(Qt::Key_3);
    hover(noteAt(1, quarter, 74));
    // The answer is queued before the key, since the dialog runs while the key is handled. The
    // dialog opens with the typed letter "G", which the answer replaces with "G7".
    answerChordDialog("G7", "note_keys_chord_symbol_dialog");
    key(Qt::Key_G);
    EXPECT_THAT(chordDialogTexts, ElementsAre("G"));
    EXPECT_THAT(texts(1), ElementsAre("FINGER:3@0", "CHORD:G7@1"));
    expectUndoAndRedo();
}

TEST_F(NoteKeys, ShapeKeysNAndTheOctaveKeysChangeAndAddNotes)
{
    keepOriginal();
    hover(noteAt(1, 0, 72));
    key(Qt::Key_L);
    EXPECT_EQ(AsNote(*noteAt(1, 0, 72)).Shape(), 3);
    hover(noteAt(1, quarter, 74));
    key(Qt::Key_M);
    EXPECT_EQ(AsNote(*noteAt(1, quarter, 74)).Shape(), 2);
    hover(noteAt(1, 2 * quarter, 76));
    key(Qt::Key_S);
    hover(noteAt(1, 2 * quarter, 76));
    key(Qt::Key_S);
    EXPECT_EQ(AsNote(*noteAt(1, 2 * quarter, 76)).Shape(), 0) << "S twice: back to normal";
    // O adds a note an octave below and Shift+O one above, keeping the first: 77 becomes the chord
    // 65, 77, 89 on beat 3.
    hover(noteAt(1, 3 * quarter, 77));
    key(Qt::Key_O);
    hover(noteAt(1, 3 * quarter, 77));
    key(Qt::Key_O, Qt::ShiftModifier);
    // T moves the note itself instead of adding one: 79 goes up to 91, and with Shift 76 goes down
    // to 64.
    hover(noteAt(1, 4 * quarter, 79));
    key(Qt::Key_T);
    hover(noteAt(1, 6 * quarter, 76));
    key(Qt::Key_T, Qt::ShiftModifier);
    // N at the cursor: half a measure into the whole note of measure 3.
    CTirvonSelection& selection = view().Selection();
    // The last hover left its note hot and the cursor on it. The hot object is cleared and the
    // cursor set by hand, so that N works from this place and not from that note.
    selection.SetHotObject(nullptr);
    selection.cursorPart = 1;
    selection.cursorKey = 84;
    selection.cursorTick = 10 * quarter;
    key(Qt::Key_N);
    // The new 84 is still open, without a length, and the 72 that began on beat 8 now ends where
    // it starts: 8/4 from beat 8 reaches beat 10.
    EXPECT_THAT(notes(1), ElementsAre("72@0+4/4", "74@1+4/4", "76@2+4/4", "65@3+4/4", "77@3+4/4", "89@3+4/4",
        "91@4+8/4", "64@6+8/4", "72@8+8/4", "84@10+open"));
    expectUndoAndRedo();
}

TEST_F(NoteKeys, VStopsAndPeriodContinuesTheNoteUnderTheCursor)
{
    keepOriginal();
    CTirvonSelection& selection = view().Selection();
    selection.cursorPart = 2;
    selection.cursorStaff = doc().GetPart(2)->band;
    // The cursor's key includes the part's pitch offset while a note's own key does not, so the
    // offset is added to reach the note stored as 48.
    selection.cursorKey = 48 + doc().GetPart(2)->pitchOffset;
    selection.cursorTick = 2 * quarter;
    int part = -1;
    int index = -1;
    // Makes sure the cursor really lies on a note before the keys are sent; otherwise a failure
    // below could come from the cursor's place and not from the key.
    ASSERT_NE(handler->FindNoteAtCursor(part, index, true), nullptr);
    key(Qt::Key_V);
    EXPECT_THAT(notes(2), ElementsAre("48@0+8/4", "55@4+16/4", "48@8+16/4"));
    // Inside the stopped note: it goes on as a second note.
    selection.cursorTick = quarter;
    // The split keeps the end of the stopped note: 8/4 from beat 0, cut at beat 1, gives two notes
    // of 4/4.
    key(Qt::Key_Period);
    EXPECT_THAT(notes(2), ElementsAre("48@0+4/4", "48@1+4/4", "55@4+16/4", "48@8+16/4"));
    expectUndoAndRedo();
}

TEST_F(NoteKeys, SpaceMovesTheNoteToTheOtherPartOfItsStaffOrMakesOne)
{
    keepOriginal();
    const int right = 1;
    hover(noteAt(right, 0, 72));
    int next = -1;
    // The search may come back to the part it started from, so a different index is required
    // before the staff counts as shared.
    const bool shared = doc().FindNextPartOfStaff(right, &next) != nullptr && next != right;
    if (!shared)
        prompts.script({platform::PromptAnswer::Yes});
    // With a second part on the staff the note moves there directly; without one the key asks
    // first, which is why the Yes had to be queued before it.
    key(Qt::Key_Space);
    if (!shared) {
        ASSERT_EQ(doc().GetScore().GetPartCount(), 4);
        next = 3;
        EXPECT_EQ(doc().GetPart(next)->name, "Right hand (Left)");
    }
    EXPECT_THAT(notes(next), Contains("72@0+4/4"));
    EXPECT_EQ(noteAt(right, 0, 72), nullptr);
    // The input goes along with the note: the receiving part becomes the active one and the part
    // it left is switched off.
    EXPECT_EQ(doc().GetPart(next)->active, 1);
    EXPECT_EQ(doc().GetPart(right)->active, 0);
    expectUndoAndRedo();
}

TEST_F(NoteKeys, DeleteOnAHeadAnEndOrInsideANote)
{
    // A quarter of the left hand inside its first whole note.
    auto inner = testdata::element(tn_type::Note, quarter, {52, 80});
    inner->duration = quarter;
    doc().GetPart(2)->Add(AddMode::Insert, std::move(inner));
    doc().NoteStructureChange();
    view().LayOutAgain();
    // Taken after the extra quarter is in place, because that note belongs to the starting score
    // and undoing the deletions must leave it there.
    keepOriginal();
    // Inside: the whole note is cut where the quarter starts.
    hover(noteAt(2, 0, 48), quarter);
    key(Qt::Key_Delete);
    EXPECT_THAT(notes(2), ElementsAre("48@0+4/4", "52@1+4/4", "55@4+16/4", "48@8+16/4"));
    // The quarter's end: it runs on to the next note of its part.
    hover(noteAt(2, quarter, 52), 2 * quarter);
    // The 52 from beat 1 now reaches the 55 on beat 4, three beats or 12/4.
    key(Qt::Key_Delete);
    EXPECT_THAT(notes(2), ElementsAre("48@0+4/4", "52@1+12/4", "55@4+16/4", "48@8+16/4"));
    // A head that followed a note straight: the note before runs over its time.
    hover(noteAt(2, 4 * quarter, 55));
    // The deleted 55 lasted from beat 4 to beat 8, so the 52 grows from 12/4 to 28/4 and ends
    // where the 55 did.
    key(Qt::Key_Delete);
    EXPECT_THAT(notes(2), ElementsAre("48@0+4/4", "52@1+28/4", "48@8+16/4"));
    expectUndoAndRedo();
}

TEST_F(NoteKeys, InsertSymbolOpensThePropertyDialogAndInsertsOnOk)
{
    keepOriginal();
    CTirvonSelection& selection = view().Selection();
    selection.cursorPart = 1;
    selection.cursorKey = 76 + doc().GetPart(1)->pitchOffset;
    selection.cursorTick = 5 * quarter;
    // Cancel comes first and must leave the bytes untouched, so the single symbol counted at the
    // end can come from the second run alone.
    dialogs.script([](platform::DialogBase& dialog) { dialog.pressButton(platform::kIdCancel); });
    ASSERT_TRUE(frame().SendCommand(cmd::InsertSymbol));
    EXPECT_EQ(bytes(), original);
    dialogs.script([](platform::DialogBase& dialog) {
        shelltest::saveShot(dialog, "note_keys_insert_symbol");
        dialog.pressButton(platform::kIdOk);
    });
    ASSERT_TRUE(frame().SendCommand(cmd::InsertSymbol));
    int symbols = 0;
    for (const auto& e : doc().GetPart(1)->GetElements())
        if (e->type == tn_type::Symbol) {
            ++symbols;
            EXPECT_EQ(e->time, 5 * quarter);
            // The symbol's position holds the key without the part's pitch offset, though the
            // cursor was given with it.
            EXPECT_EQ(e->pos[0].GetRefOffset(), 76);
        }
    EXPECT_EQ(symbols, 1);
    EXPECT_EQ(dialogs.dialogsRun().size(), 2u);
    expectUndoAndRedo();
}

TEST_F(NoteKeys, TheNoteMenuChoosesTheInputPartAndTheSplitPoint)
{
    CMIDItrack& right = *doc().GetPart(1);
    CMIDItrack& left = *doc().GetPart(2);
    if (left.band != right.band) {
        // Both hands on one staff, so that the menu offers the other one.
        left.band = right.band;
        doc().ValidatePartStaffs();
        doc().NoteStructureChange();
        // The layout has to follow the staff change, since hover looks for the note among the
        // view's draw objects.
        view().LayOutAgain();
    }
    right.active = 1;
    left.active = 0;
    hover(noteAt(1, 0, 72));
    menuChoice = "Input: Left hand";
    menuShot = "note_keys_note_menu";
    // The click goes to the point hover stored, and the menu is answered by menuChoice while the
    // click is handled, so both must be set beforehand.
    QTest::mouseClick(port(), Qt::RightButton, {}, pointer);
    ASSERT_GE(menuTexts.size(), 8u);
    EXPECT_EQ(menuTexts[0], "Insert stop");
    EXPECT_EQ(menuTexts[3], "Automatic left / right");
    // Without a split point the list offers just the other part of the staff: one input item, then
    // the separator.
    EXPECT_EQ(menuTexts[4], "Input: Left hand");
    EXPECT_EQ(menuTexts[5], "-");
    EXPECT_EQ(left.active, 1);
    EXPECT_EQ(right.active, 0);

    menuChoice = "Automatic left / right";
    hover(noteAt(1, 0, 72));
    QTest::mouseClick(port(), Qt::RightButton, {}, pointer);
    // The hovered note gives the split key, again with the part's pitch offset added.
    EXPECT_EQ(handler->GetSplitKey(), 72 + right.pitchOffset);
    // With no choice the menu closes without an action, but its texts are still recorded for the
    // checks below.
    menuChoice.clear();
    QTest::mouseClick(port(), Qt::RightButton, {}, pointer);
    EXPECT_THAT(menuTexts, Contains(::testing::StartsWith("Set split point to ")));
    // The imported parts keep their own names.
    EXPECT_THAT(menuTexts, Contains("Input: Right hand")) << "with a split point every part is offered";
    EXPECT_THAT(menuTexts, Contains("Input: Left hand")) << "with a split point every part is offered";
}

// A bass part on an accordion staff beside the keyboard staff, with placeholders where
// the chord entry puts Stradella notes.
struct AccordionKeys : NoteKeys {
    // The fixture score has parts 0 to 2, so the appended part gets index 3.
    static constexpr int kBass = 3; // the part on the accordion staff

    void SetUp() override
    {
        // The base setup must run first: it sets quarter, from which the placeholder ticks are
        // worked out.
        NoteKeys::SetUp();
        addAccordionPart("K,C2,B5,500,64:Acc,ACC,300,40", 1, {12 * quarter, 13 * quarter, 14 * quarter});
        keepOriginal();
    }
    // The notes at one tick as key/shape/accordion key/root mark. A placeholder left standing
    // beside the written notes would be listed too, so an exact match also shows that none
    // remained.
    std::vector<std::string> stradella(int tick)
    {
        std::vector<std::string> found;
        for (const auto& e : doc().GetPart(kBass)->GetElements())
            if (e->type == tn_type::Note && e->time == tick)
                found.push_back(std::to_string(AsNote(*e).Key()) + "/" + std::to_string(AsNote(*e).Shape()) + "/"
                    + std::to_string(AsNote(*e).AccordionKey()) + "/" + e->attributes["strad.root"]);
        return found;
    }
};

TEST_F(AccordionKeys, TypedBassesAndChordsBecomeStradellaNotesAndCancelRemovesThePlaceholder)
{
    std::int32_t kind = -1;
    ASSERT_TRUE(ScoreLayoutOf(doc()).GetBands().GetBandInfo(1, nullptr, nullptr, nullptr, nullptr, nullptr, &kind));
    ASSERT_EQ(kind, tn_band::Accordion);
    // A press on the accordion staff turns accordion mode on.
    handler->SetPressState(-1, -1, true);

    hover(noteAt(kBass, 12 * quarter));
    answerChordDialog("/C", "note_keys_chord_entry_dialog");
    key(Qt::Key_C);
    EXPECT_THAT(stradella(12 * quarter), ElementsAre("48/8/64/1"));

    hover(noteAt(kBass, 13 * quarter));
    answerChordDialog("Eb7");
    // With Shift the dialog opens with "E", a chord; the plain letters C and D open it with a
    // leading slash, a bass. "Eb7" becomes four notes, of which the lowest, 51, carries the root
    // mark.
    key(Qt::Key_E, Qt::ShiftModifier);
    EXPECT_THAT(stradella(13 * quarter), ElementsAre("51/11/61/1", "55/11/61/0", "58/11/61/0", "61/11/61/0"));

    hover(noteAt(kBass, 14 * quarter));
    // One key needs two answers here: "Cmaj" is refused with a message, the dialog comes back
    // holding that text, and the second answer cancels it.
    answerChordDialog("Cmaj");
    answerChordDialog(nullptr);
    key(Qt::Key_D);
    EXPECT_THAT(chordDialogTexts, ElementsAre("/C", "E", "/D", "Cmaj"));
    EXPECT_THAT(messageTexts(), Contains(::testing::StartsWith("Write x or /X for basses")));
    EXPECT_TRUE(stradella(14 * quarter).empty()) << "the cancelled placeholder is gone";
    expectUndoAndRedo();
}

TEST_F(AccordionKeys, TheSettingAlsoWritesTheChordTextAtTheNote)
{
    // The chord text is written in its normal form: "/g=" typed gives "/G=" in the score.
    settings.setInt("Settings", "AccordionChordText", 1);
    handler->SetPressState(-1, -1, true);
    hover(noteAt(kBass, 12 * quarter));
    answerChordDialog("/g=");
    key(Qt::Key_Slash);
    EXPECT_THAT(stradella(12 * quarter), ElementsAre("51/6/68/1"));
    EXPECT_THAT(texts(kBass), Contains("CHORD:/G=@12"));
    expectUndoAndRedo();
}

TEST_F(AccordionKeys, SpaceOnTheOnlyPartOfAStaffAsksAndMakesTheOtherHand)
{
    hover(noteAt(kBass, 12 * quarter));
    prompts.script({platform::PromptAnswer::No});
    // After No the score must match byte for byte, so the question has to come before anything is
    // changed.
    key(Qt::Key_Space);
    EXPECT_EQ(bytes(), original) << "No makes no part";
    hover(noteAt(kBass, 12 * quarter));
    prompts.script({platform::PromptAnswer::Yes});
    key(Qt::Key_Space);
    // The new part is appended behind the bass part, so it gets index 4 and the score has five
    // parts.
    ASSERT_EQ(doc().GetScore().GetPartCount(), kBass + 2);
    const CMIDItrack& sibling = *doc().GetPart(kBass + 1);
    EXPECT_EQ(sibling.name, "Bass (Left)");
    EXPECT_EQ(sibling.band, 1);
    EXPECT_EQ(sibling.leftHand, 1);
    EXPECT_EQ(sibling.active, 1);
    EXPECT_EQ(noteAt(kBass, 12 * quarter), nullptr);
    EXPECT_NE(noteAt(kBass + 1, 12 * quarter), nullptr);
    expectUndoAndRedo();
}

} // namespace
} // namespace notekeystest
