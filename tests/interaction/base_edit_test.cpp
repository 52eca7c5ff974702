// The base edit commands through the selection's command routing, headless:
// their update rules, Delete with measure numbers, Cut only after a copy,
// Paste targets, Insert space, Move to part with a refused delete,
// Properties and Edit profile through the host's element dialog, the object
// menu, and internal errors shown once.
#include "selection_fixture.h"

#include "document/string_ids.h"
#include "interaction/base_edit_string_ids.h"
#include "platform/app_commands.h"
#include "platform/clipboard.h"
#include "platform/message_format.h"
#include "platform/string_table.h"
#include "render/draw_object.h"

#include <gtest/gtest.h>

namespace interaction_test {
namespace {

using build_test::note;
using testdata::element;

constexpr int kVelocityField = 0x02; // the dialog's changed-field bit of the velocity

// Commands go in by id as a menu would send them. The host answers in place of the dialogs and
// records menus, layouts and format reads, so a test can check what the user would have been
// shown.
class BaseEdit : public SelectionFixture {
protected:
    // Part 1 with notes at the first three beats, part 2 empty, a layout of
    // two measures.
    void OpenScore()
    {
        // Elements that a test needs in the layout from the start are added before this call. Part
        // 2 does not exist until AddPart here, so anything for it has to follow.
        Add(1, note(0, 60, 480));
        Add(1, note(480, 62, 480));
        Add(1, note(960, 64, 480));
        AddPart(0);
        Open(2 * kBar);
        // An in-memory clipboard keeps the tests off the system's own and can be made unavailable.
        doc->SetClipboard(&clipboard);
    }

    // Returns null when no note starts there, which tests use to prove that a note is gone. Of
    // several notes at one time it gives the first in part order.
    CMIDIevent* NoteAt(int part, int time)
    {
        for (int i = 0; i < Part(part).GetSize(); ++i)
            if (Part(part).GetAt(i)->type == tn_type::Note && Part(part).GetAt(i)->time == time)
                return Part(part).GetAt(i);
        return nullptr;
    }
    int IndexOf(int part, const CMIDIevent* e) { return Part(part).IndexOf(*e); }
    // Adds to the selection, so repeated calls build up a group; nothing is cleared first.
    void SelectElement(int part, const CMIDIevent* e) { doc->Select(part, IndexOf(part, e), false, true); }

    // Makes the first draw object of the element the object under the mouse.
    void HoverElement(const CMIDIevent* e)
    {
        // The draw objects are rebuilt first, since the match is by element address and an edit
        // may have replaced elements since the last build.
        view->RebuildDrawObjects();
        for (CTirvonDrawObject* o : view->GetDrawObjects())
            if (o->element == e) {
                selection->SetHotObject(o);
                return;
            }
        // FAIL leaves only this helper; the calling test goes on with the object under the mouse
        // unchanged.
        FAIL() << "no draw object of the element";
    }

    bool Enabled(int id)
    {
        platform::CommandUpdate update(id);
        // Also demands that a rule exists for the command, so an id without one fails here instead
        // of passing as disabled.
        EXPECT_TRUE(selection->GetHandler(tn_handler::Idle).runUpdate(update));
        return update.enabled();
    }

    int NotesIn(int part)
    {
        int count = 0;
        for (const auto& e : Part(part).GetElements())
            count += e->type == tn_type::Note ? 1 : 0;
        return count;
    }

    platform::MemoryClipboard clipboard;
};

TEST_F(BaseEdit, UpdateRulesFollowTheSelectionTheObjectAndTheClipboard)
{
    OpenScore();
    // Nothing is selected, nothing is under the mouse and nothing has been copied, so each of
    // these commands has no target.
    for (int id : {cmd::EditCut, cmd::EditCopy, cmd::MeasureInsert, cmd::EditDelete, cmd::Properties, cmd::EditProfile})
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_FALSE(Enabled(cmd::EditPaste));
    const int move = CTirvonSelectionHandler::kMoveToPartFirst + 2;
    // Asked directly rather than through Enabled, which would report the missing rule as a
    // failure. The offset 2 stands for part 2.
    platform::CommandUpdate moveUpdate(move);
    EXPECT_FALSE(selection->GetHandler(tn_handler::Idle).runUpdate(moveUpdate)) << "Move to part has no update rule";
    EXPECT_TRUE(selection->GetHandler(tn_handler::Idle).hasCommandHandler(move));

    // An object under the mouse is enough for these three, while Cut needs a real selection.
    HoverElement(NoteAt(1, 0));
    for (int id : {cmd::EditDelete, cmd::Properties, cmd::EditProfile})
        EXPECT_TRUE(Enabled(id)) << id;
    EXPECT_FALSE(Enabled(cmd::EditCut));

    // The object is dropped so that the selection alone decides the following answers.
    selection->ForgetHotObject();
    SelectElement(1, NoteAt(1, 0));
    for (int id : {cmd::EditCut, cmd::EditCopy, cmd::MeasureInsert, cmd::EditDelete})
        EXPECT_TRUE(Enabled(id)) << id;
    EXPECT_FALSE(Enabled(cmd::Properties)) << "one selected note and no object";
    SelectElement(1, NoteAt(1, 480));
    EXPECT_TRUE(Enabled(cmd::Properties)) << "two selected notes";

    EXPECT_TRUE(selection->OnCmdMsg(cmd::EditCopy));
    EXPECT_TRUE(Enabled(cmd::EditPaste));
}

TEST_F(BaseEdit, DeleteSuppressesALoneMeasureNumberAndDeletesTwoElements)
{
    // The profile name is what marks this text as a measure number; by type it is an ordinary
    // text.
    auto number = element(tn_type::Text, 0, {0}, " %m ");
    number->profile = "MEASNUMLEFT";
    Add(0, std::move(number));
    OpenScore();
    CMIDIevent* text = nullptr;
    for (const auto& e : Part(0).GetElements())
        if (e->type == tn_type::Text && e->profile == "MEASNUMLEFT")
            text = e.get();
    ASSERT_NE(text, nullptr);

    HoverElement(text);
    EXPECT_TRUE(selection->OnCmdMsg(cmd::EditDelete));
    // Looked up again, because the command may have put a changed element in place of the old one.
    CMIDIevent* suppressed = nullptr;
    for (const auto& e : Part(0).GetElements())
        if (e->type == tn_type::Text && e->profile == "MEASNUMLEFT")
            suppressed = e.get();
    ASSERT_NE(suppressed, nullptr) << "the number is kept";
    EXPECT_EQ(suppressed->text, "");
    // The emptied text and this attribute together keep the number hidden while its element stays
    // in the score.
    EXPECT_EQ(suppressed->GetAttrInt("measure.number.suppressed"), 1);
    EXPECT_EQ(doc->GetUndoText().rfind("Delete ", 0), 0u) << doc->GetUndoText();
    EXPECT_EQ(host.formatReads, 0) << "a text moves no measures";

    // The same measure number again, but now selected along with a note. The special case holds
    // for a lone number only, so this time it is really removed.
    SelectElement(0, suppressed);
    SelectElement(1, NoteAt(1, 0));
    EXPECT_TRUE(selection->OnCmdMsg(cmd::EditDelete));
    EXPECT_EQ(doc->GetUndoText(), platform::loadString(str::DeleteSelectionStep));
    EXPECT_EQ(NoteAt(1, 0), nullptr);
    for (const auto& e : Part(0).GetElements())
        EXPECT_FALSE(e->type == tn_type::Text && e->profile == "MEASNUMLEFT") << "two selected elements both go";
}

TEST_F(BaseEdit, DeletingAMeasureBreakRenumbersWithTheFormatReadBefore)
{
    Add(0, element(tn_type::MeasureBreak, kBar, {1}));
    OpenScore();
    // The last value is the one to look for: the renumbering below must be handed this 5.
    host.measureNumbers = {1, 1, 1, 5};
    CMIDIevent* brk = nullptr;
    for (const auto& e : Part(0).GetElements())
        if (e->type == tn_type::MeasureBreak)
            brk = e.get();
    ASSERT_NE(brk, nullptr);
    SelectElement(0, brk);
    // Counted from here, as opening the score may have laid it out already.
    const int layouts = host.layouts;
    EXPECT_TRUE(selection->OnCmdMsg(cmd::EditDelete));
    EXPECT_EQ(host.formatReads, 1);
    ASSERT_EQ(host.refreshedNumbers.size(), 1u);
    // Removing the break loses the place the format belonged to, so the first number has to be
    // read beforehand and carried over to the renumbering.
    EXPECT_EQ(host.refreshedNumbers[0].first, 5);
    EXPECT_EQ(host.layouts, layouts + 2) << "laid out after the delete and after the renumbering";
    for (const auto& e : Part(0).GetElements())
        EXPECT_NE(e->type, tn_type::MeasureBreak);
}

TEST_F(BaseEdit, DeleteLeavesATemplateElementAndRecordsNoStep)
{
    auto inherited = note(0, 67, 480);
    // Level 1 makes the note part of the template, which a score may show but not delete.
    inherited->level = 1;
    Add(1, std::move(inherited));
    OpenScore();
    CMIDIevent* kept = nullptr;
    for (const auto& e : Part(1).GetElements())
        if (e->level == 1)
            kept = e.get();
    HoverElement(kept);
    const std::string undo = doc->GetUndoText();
    // True means the command was handled, not that something was deleted; the two checks below
    // tell that.
    EXPECT_TRUE(selection->OnCmdMsg(cmd::EditDelete));
    EXPECT_EQ(IndexOf(1, kept) >= 0, true);
    EXPECT_EQ(doc->GetUndoText(), undo);
}

TEST_F(BaseEdit, CutDeletesOnlyAfterTheCopySucceeded)
{
    OpenScore();
    SelectElement(1, NoteAt(1, 0));
    // Makes the copy half of Cut fail. Deleting anyway would lose the note, since no copy of it
    // would exist.
    clipboard.setAvailable(false);
    EXPECT_TRUE(selection->OnCmdMsg(cmd::EditCut));
    EXPECT_NE(NoteAt(1, 0), nullptr) << "nothing was cut";
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].text, platform::loadString(str::ClipboardNotWritten));

    clipboard.setAvailable(true);
    // Nothing is selected again in between, so this also shows that the failed cut left the
    // selection alone.
    EXPECT_TRUE(selection->OnCmdMsg(cmd::EditCut));
    EXPECT_EQ(NoteAt(1, 0), nullptr);
    EXPECT_EQ(doc->GetUndoText(), platform::loadString(str::CutStep));
    EXPECT_FALSE(clipboard.storedBytes(CDocClipboard::FormatName).empty());
}

TEST_F(BaseEdit, PasteGoesToTheObjectTheCursorOrTheActivePartAtThePageStart)
{
    OpenScore();
    // The active part differs from the part copied from, so the target can be told apart from the
    // source.
    Part(2).active = 1;
    SelectElement(1, NoteAt(1, 0));
    ASSERT_TRUE(selection->OnCmdMsg(cmd::EditCopy));
    doc->ClearSelection();

    HoverElement(NoteAt(1, 960));
    EXPECT_TRUE(selection->OnCmdMsg(cmd::EditPaste));
    EXPECT_EQ(doc->GetUndoText(), platform::loadString(str::PasteStep));
    // Three notes from OpenScore and the pasted one.
    EXPECT_EQ(NotesIn(1), 4) << "into the object's part";

    selection->cursorPart = 2;
    selection->cursorTick = 480;
    EXPECT_TRUE(selection->OnCmdMsg(cmd::EditPaste));
    // Part 2 started empty, so a note at 480 can only come from this paste.
    EXPECT_NE(NoteAt(2, 480), nullptr) << "at the cursor";

    // Without a cursor part the paste falls back to the active part, and the time to the start of
    // the page, tick 0.
    selection->cursorPart = -1;
    selection->cursorTick = 0;
    EXPECT_TRUE(selection->OnCmdMsg(cmd::EditPaste));
    EXPECT_NE(NoteAt(2, 0), nullptr) << "the active part, at the start of the page";
}

TEST_F(BaseEdit, InsertSpaceNeedsATimeRange)
{
    OpenScore();
    Add(2, note(960, 70, 240));
    SelectElement(1, NoteAt(1, 0));
    // The command is still taken as handled here; it simply has no range to insert.
    EXPECT_TRUE(selection->OnCmdMsg(cmd::MeasureInsert));
    EXPECT_NE(NoteAt(1, 960), nullptr) << "an element selection inserts nothing";

    // The range is 240 ticks long, and that is the space inserted: the notes at 960 in both parts
    // move to 1200.
    doc->SelectRange(480, 720, false);
    EXPECT_TRUE(selection->OnCmdMsg(cmd::MeasureInsert));
    EXPECT_EQ(doc->GetUndoText(), platform::loadString(str::InsertSpaceStep));
    EXPECT_NE(NoteAt(1, 1200), nullptr);
    EXPECT_NE(NoteAt(2, 1200), nullptr) << "every part";
    EXPECT_NE(NoteAt(1, 0), nullptr) << "before the range nothing moves";
}

TEST_F(BaseEdit, MoveToPartMovesWhatIsElsewhereAndNeverDoublesAKeptElement)
{
    OpenScore();
    Part(2).name = "Bass";
    // Already in the target part and selected as well, to show that such a note is neither moved
    // nor copied onto itself.
    Add(2, note(1440, 50, 480));
    auto inherited = note(1440, 67, 480);
    // A template note at the same tick in part 1: its delete is refused, and copying it all the
    // same would leave it in both parts.
    inherited->level = 1;
    Add(1, std::move(inherited));
    doc->NoteStructureChange();
    for (int time : {0, 480, 1440})
        SelectElement(1, NoteAt(1, time));
    SelectElement(2, NoteAt(2, 1440));
    EXPECT_TRUE(selection->OnCmdMsg(CTirvonSelectionHandler::kMoveToPartFirst + 2));
    // The first argument is empty because the step for a selection does not name a type of
    // element.
    EXPECT_EQ(doc->GetUndoText(), platform::formatMessage(platform::loadString(str::MoveSelectionStep), {"", "Bass"}));
    EXPECT_EQ(NoteAt(1, 0), nullptr);
    EXPECT_NE(NoteAt(2, 0), nullptr);
    EXPECT_NE(NoteAt(2, 480), nullptr);
    EXPECT_NE(NoteAt(1, 1440), nullptr) << "the template's note stays";
    // The note at 1440 that was there before, plus those from 0 and 480. A count of 4 would mean
    // the template's note had been doubled.
    EXPECT_EQ(NotesIn(2), 3) << "and is not copied";

    doc->ClearSelection();
    HoverElement(NoteAt(1, 960));
    // Read before the command runs, since the move may do away with the draw object that supplies
    // the name.
    const std::string type = selection->GetHotObject()->GetTypeName();
    EXPECT_TRUE(selection->OnCmdMsg(CTirvonSelectionHandler::kMoveToPartFirst + 2));
    EXPECT_EQ(doc->GetUndoText(), platform::formatMessage(platform::loadString(str::MoveToPartStep), {type, "Bass"}));
    EXPECT_NE(NoteAt(2, 960), nullptr);
}

TEST_F(BaseEdit, PropertiesWriteTheDialogsResultOrDeleteOrChangeNothing)
{
    OpenScore();
    CMIDIevent* first = NoteAt(1, 0);
    HoverElement(first);
    // Stands in for the dialog: it changes the working copy and then cancels, so the velocity of
    // 33 must not reach the score and the note keeps its 80.
    host.editAnswer = [](const SElementEdit& request, CMIDIevent& result, int&) {
        EXPECT_FALSE(request.kindChoice);
        EXPECT_TRUE(request.tickEditable);
        AsNote(result).SetVelocity(33);
        return EElementEditResult::Cancel;
    };
    const std::string undo = doc->GetUndoText();
    EXPECT_TRUE(selection->OnCmdMsg(cmd::Properties));
    EXPECT_EQ(AsNote(*NoteAt(1, 0)).Velocity(), 80) << "Cancel";
    EXPECT_EQ(doc->GetUndoText(), undo);

    host.editAnswer = [](const SElementEdit&, CMIDIevent& result, int&) {
        AsNote(result).SetVelocity(33);
        return EElementEditResult::Ok;
    };
    // The old pointer is still good here, because the cancelled dialog replaced nothing.
    HoverElement(first);
    EXPECT_TRUE(selection->OnCmdMsg(cmd::Properties));
    EXPECT_EQ(AsNote(*NoteAt(1, 0)).Velocity(), 33);
    EXPECT_EQ(doc->GetUndoText().rfind("Change ", 0), 0u);

    host.editAnswer = [](const SElementEdit&, CMIDIevent&, int&) { return EElementEditResult::Delete; };
    // Fetched by time instead of through `first`, as the accepted change may have put another
    // element in its place.
    HoverElement(NoteAt(1, 0));
    EXPECT_TRUE(selection->OnCmdMsg(cmd::Properties));
    EXPECT_EQ(NoteAt(1, 0), nullptr);
}

TEST_F(BaseEdit, PropertiesOfSeveralNotesChangeOnlyTheChosenFields)
{
    OpenScore();
    for (int time : {0, 480, 960})
        SelectElement(1, NoteAt(1, time));
    // The middle note is under the mouse, so the dialog must open with key 62 and not with the
    // first selected note.
    HoverElement(NoteAt(1, 480));
    host.editAnswer = [](const SElementEdit& request, CMIDIevent& result, int& changed) {
        EXPECT_EQ(request.noteCount, 3);
        EXPECT_FALSE(request.tickEditable);
        EXPECT_EQ(AsNote(*request.element).Key(), 62) << "the note under the mouse";
        AsNote(result).SetVelocity(20);
        AsNote(result).SetKey(40);
        // The dialog alters both velocity and key but reports only the velocity as chosen. Copying
        // the whole result would give the three notes key 40.
        changed = kVelocityField;
        return EElementEditResult::Ok;
    };
    EXPECT_TRUE(selection->OnCmdMsg(cmd::Properties));
    for (int time : {0, 480, 960}) {
        EXPECT_EQ(AsNote(*NoteAt(1, time)).Velocity(), 20) << time;
        EXPECT_NE(AsNote(*NoteAt(1, time)).Key(), 40) << "the key was not chosen";
    }
}

TEST_F(BaseEdit, EditProfileReplacesTheNamedProfileOfTheLowestLevel)
{
    // The deeper profile is added first, so simply taking the first match by name would pick the
    // wrong one.
    auto deep = element(tn_type::Profile, 0, {}, "LOUD");
    deep->level = 2;
    Add(0, std::move(deep));
    Add(0, element(tn_type::Profile, 0, {}, "LOUD"));
    auto named = note(0, 72, 480);
    named->profile = "LOUD";
    Add(1, std::move(named));
    OpenScore();
    CMIDIevent* target = nullptr;
    for (const auto& e : Part(1).GetElements())
        if (e->profile == "LOUD")
            target = e.get();
    HoverElement(target);
    host.editAnswer = [](const SElementEdit& request, CMIDIevent& result, int&) {
        EXPECT_EQ(request.element->level, 0);
        EXPECT_FALSE(request.tickEditable);
        // Written to the result only; the lookup after the command shows that it arrived in the
        // document.
        result.attributes["descr"] = "EN=loud;NL=luid";
        return EElementEditResult::Ok;
    };
    EXPECT_TRUE(selection->OnCmdMsg(cmd::EditProfile));
    ASSERT_EQ(host.edits.size(), 1u);
    EXPECT_NE(FindNamedProfile(*doc, "LOUD"), nullptr);
    EXPECT_EQ(FindNamedProfile(*doc, "LOUD")->attributes["descr"], "EN=loud;NL=luid");
}

TEST_F(BaseEdit, TheObjectMenuNamesTheProfileAndOffersTheOtherParts)
{
    auto profile = element(tn_type::Profile, 0, {}, "LOUD");
    profile->attributes["descr"] = "EN=Loud notes;NL=Luide noten";
    Add(0, std::move(profile));
    auto named = note(0, 72, 480);
    named->profile = "LOUD";
    Add(1, std::move(named));
    OpenScore();

    // With nothing to move, the menu keeps its single item for Move to part.
    selection->GetHandler(tn_handler::Idle).OnContextMenu();
    ASSERT_EQ(host.menus.size(), 1u);
    EXPECT_NE(host.menus[0].FindItem(cmd::MoveToPart), nullptr) << "no selection, no object: a plain item";

    for (const auto& e : Part(1).GetElements())
        if (e->profile == "LOUD")
            HoverElement(e.get());
    selection->GetHandler(tn_handler::Idle).OnContextMenu();
    ASSERT_EQ(host.menus.size(), 2u);
    SPopupMenu& menu = host.menus[1];
    ASSERT_NE(menu.FindItem(cmd::EditProfile), nullptr);
    // The description holds one text per language, and the menu shows only the English one,
    // without its "EN=" mark.
    EXPECT_EQ(menu.FindItem(cmd::EditProfile)->text, "Edit profile: Loud notes...");
    EXPECT_EQ(menu.FindItem(cmd::MoveToPart), nullptr) << "turned into a popup";
    // The popup's items are numbered from kMoveToPartFirst by part, so 2 is offered and 1, where
    // the note already is, is left out.
    EXPECT_NE(menu.FindItem(CTirvonSelectionHandler::kMoveToPartFirst + 2), nullptr);
    EXPECT_EQ(menu.FindItem(CTirvonSelectionHandler::kMoveToPartFirst + 1), nullptr) << "not the object's own part";
}

TEST_F(BaseEdit, AnInternalErrorOfADropIsShownOnce)
{
    OpenScore();
    selection->DropItem(0, {10, 10}, tn_handler::Lyric, tn_type::Lyric, "x");
    // The second drop lands at another point but meets the same error, and the user must not be
    // told again.
    selection->DropItem(0, {20, 10}, tn_handler::Lyric, tn_type::Lyric, "x");
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].text, "Internal Error: Tirvonote found no drop receiver for type 5\n");
}

} // namespace
} // namespace interaction_test
