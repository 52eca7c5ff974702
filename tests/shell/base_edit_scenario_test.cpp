// The base edit commands and the palette's drops on a real score view
// offscreen, driven by synthetic Qt events: the object menu, the Delete and
// Insert keys, the element property dialog, palette clicks and drags. Every
// scenario checks the score, then undoes back to the original bytes and
// redoes to the edited ones.
#include "base_edit_fixture.h"

#include "commands/elem_edit.h"
#include "commands/property_pages_notes.h"
#include "commands/property_pages_values.h"
#include "document/part_display_name.h"
#include "interaction/object_menu_string_ids.h"
#include "model/element_views.h"
#include "model/objpos.h"
#include "platform/app_commands.h"
#include "platform/string_table.h"
#include "platform/text_encoding.h"
#include "platform/toolkit_translation.h"

#include <QLineEdit>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

using baseedittest::BaseEditFixture;
using commands::CElemEdit;

// The id goes through the string table, so the text follows the interface language loaded at the
// time. The table holds cp1252 and the menu texts are compared as UTF-8, hence the conversion.
std::string menuText(int id)
{
    return platform::cp1252ToUtf8(platform::loadString(static_cast<unsigned>(id)));
}

// Helpers on top of the fixture that find elements, select them and drive the menu. The element
// pointers they hand out are borrowed from the document. An edit may remove or replace an element,
// so scenarios note times and keys beforehand and look the element up again afterwards.
struct BaseEditScenario : BaseEditFixture {
    // The notes of a part in time order.
    std::vector<CMIDIevent*> notes(int part)
    {
        // Nothing is sorted here: the time order is the order in which the part keeps its
        // elements. An index such as right[2] depends on that.
        std::vector<CMIDIevent*> found;
        for (const auto& e : doc().GetPart(part)->GetElements())
            if (e->type == tn_type::Note)
                found.push_back(e.get());
        return found;
    }
    // Calls add up: two calls leave two elements selected. A scenario that wants a fresh selection
    // has to call ClearSelection first.
    void select(int part, const CMIDIevent* element) { doc().Select(part, indexOf(part, element), false, true); }

    // Right-clicks the element and chooses the menu item of these texts.
    void menuOn(const CMIDIevent* element, std::vector<std::string> path, const std::string& shot = {})
    {
        // Path and shot name must be in place before the click, because the menu opens and is
        // answered while the click is being handled. With an empty path no item is named, and only
        // the recorded menuItems are of use.
        menuPath = std::move(path);
        menuShot = shot;
        const QPoint at = pointOf(element);
        // The pointer moves there first, so the view sees the hover before the button goes down.
        QTest::mouseMove(port(), at);
        QTest::mouseClick(port(), Qt::RightButton, {}, at);
    }

    // Adds an element to the score as the file had it, before the scenario begins.
    void addToScore(int part, std::unique_ptr<CMIDIevent> element)
    {
        // This goes straight into the part and not through a command, so it leaves no undo step.
        // Take the original bytes after this call, or the undo check would compare with a score
        // that lacks the element. The new layout is needed before pointOf can find the element on
        // the view.
        doc().GetPart(part)->Add(AddMode::Insert, std::move(element));
        doc().NoteStructureChange();
        view().LayOutAgain();
    }

    static void typeInPage(platform::DialogBase& dialog, int id, const char* text)
    {
        // The cast to a reference throws std::bad_cast when another dialog is open. A missing
        // field fails the ASSERT, which leaves only this helper: the calling script still presses
        // its button, so the dialog is closed.
        auto& edit = dynamic_cast<CElemEdit&>(dialog);
        auto* field = edit.CurrentPage()->controlAs<QLineEdit>(id);
        ASSERT_NE(field, nullptr) << id;
        field->setText(QString::fromUtf8(text));
    }
};

TEST_F(BaseEditScenario, CutPasteCopyAndDeleteThroughTheObjectMenuAndTheKey)
{
    startEditing();
    auto profile = testdata::element(tn_type::Profile, 0, {}, "LOUD");
    // One attribute holds the name in both languages. The English interface shows the EN part in
    // the menu, the Dutch scenario below expects the NL part.
    profile->attributes["descr"] = "EN=Loud notes;NL=Luide noten";
    addToScore(0, std::move(profile));
    std::vector<CMIDIevent*> right = notes(1);
    ASSERT_GE(right.size(), 4u);
    // The profile is set directly on the note, again without an undo step, so it has to happen
    // before the original bytes are taken.
    right[2]->profile = "LOUD";
    doc().NoteStructureChange();
    const std::vector<std::uint8_t> original = bytes();
    // Time and key are copied now because the cut takes right[1] out of the score, after which the
    // pointer must not be read.
    const int cutTime = right[1]->time;
    const int cutKey = AsNote(*right[1]).Key();
    const int pasteTime = right[3]->time;

    select(1, right[1]);
    // The selected note and the clicked note differ on purpose: Cut takes the selected right[1],
    // while the profile item describes right[2] under the mouse.
    menuOn(right[2], {menuText(str::MenuCut)}, "base-edit-object-menu");
    EXPECT_EQ(menusShown, (std::vector<std::string>{"handlerMenu"}));
    EXPECT_NE(std::find(menuItems.begin(), menuItems.end(), "Edit profile: Loud notes..."), menuItems.end());
    EXPECT_EQ(noteOf(1, cutTime), nullptr) << "cut";
    EXPECT_EQ(doc().GetSelection(), tn_select::None);

    menuOn(noteOf(1, pasteTime), {menuText(str::MenuPaste)});
    int pastedAtTarget = 0;
    // Time and key must both match. The count of 1 holds only while the target note has another
    // key than the cut one; with equal keys the target itself would count too.
    for (CMIDIevent* n : notes(1))
        pastedAtTarget += n->time == pasteTime && AsNote(*n).Key() == cutKey ? 1 : 0;
    EXPECT_EQ(pastedAtTarget, 1) << "pasted at the tick of the note under the mouse";

    // The clipboard's change counter shows the copy, since copying leaves the score as it is and
    // adds no undo step.
    const int copies = clipboard.changeCount();
    doc().ClearSelection();
    select(1, notes(1)[0]);
    menuOn(notes(1)[0], {menuText(str::MenuCopy)});
    EXPECT_EQ(clipboard.changeCount(), copies + 1);

    doc().ClearSelection();
    CMIDIevent* first = notes(1)[0];
    const int firstTime = first->time;
    // Nothing is selected at this point, so the Delete key has only the hovered note to work on.
    ASSERT_TRUE(hover(first));
    QTest::keyClick(&window(), Qt::Key_Delete);
    EXPECT_EQ(noteOf(1, firstTime), nullptr) << "Delete took the note under the mouse";
    EXPECT_TRUE(prompts.messages().empty());
    // Three steps: cut, paste and delete. The copy in between does not count.
    expectUndoRedo(original, bytes(), 3);
}

TEST_F(BaseEditScenario, InsertSymbolOfTheObjectMenuStartsAtTheNoteClicked)
{
    startEditing();
    std::vector<CMIDIevent*> right = notes(1);
    ASSERT_GE(right.size(), 3u);
    const CMIDIevent& clicked = *right[2];
    // At time 0 the check on the symbol's time could not tell the clicked note from the start of
    // the score.
    ASSERT_GT(clicked.time, 0) << "a note away from the score's start";
    // The select tool: the pointer's hover leaves the note tool's cursor alone.
    ASSERT_TRUE(frame().SendCommand(cmd::ToolSelectObject));
    const std::vector<std::uint8_t> original = bytes();
    const int symbols = countOf(1, tn_type::Symbol);
    // The script has to be queued before the menu is used: the dialog runs inside the menu
    // command, and menuOn returns only after it has closed.
    dialogs.script([](platform::DialogBase& d) {
        shelltest::saveShot(d, "base-edit-insert-symbol");
        d.pressButton(platform::kIdOk);
    });
    menuOn(&clicked, {menuText(str::MenuInsertSymbol)});
    ASSERT_EQ(countOf(1, tn_type::Symbol), symbols + 1);
    const CMIDIevent* inserted = nullptr;
    // The loop keeps the last symbol in the part's order, so no older symbol may stand behind the
    // new one.
    for (const auto& e : doc().GetPart(1)->GetElements())
        if (e->type == tn_type::Symbol)
            inserted = e.get();
    ASSERT_NE(inserted, nullptr);
    EXPECT_EQ(inserted->time, clicked.time);
    // The symbol hangs on the note and not on the staff: its reference is of the note kind and the
    // offset is that note's key.
    EXPECT_EQ(inserted->pos[0].GetRefKind(), CObjPos::KindNote);
    EXPECT_EQ(inserted->pos[0].GetRefOffset(), AsNote(clicked).Key());
    expectUndoRedo(original, bytes(), 1);
}

TEST_F(BaseEditScenario, TheDutchObjectMenuNamesTheProfileInDutch)
{
    // The string table and the toolkit translation are shared by the whole process. A destructor
    // puts them back even when an ASSERT leaves the test early; otherwise later scenarios would
    // meet Dutch menus.
    struct SEnglishAfterwards {
        ~SEnglishAfterwards()
        {
            platform::strings().reset();
            platform::installToolkitTranslation("ENU");
        }
    } english;
    // Setting and string table are switched before startEditing, so the window is built with the
    // Dutch texts.
    settings.setString("Settings", "Language", "1043");
    platform::loadInterfaceLanguage(
        platform::strings(), std::filesystem::path(TN_PROGRAM_FILE).parent_path(), "NLD");
    startEditing();
    auto profile = testdata::element(tn_type::Profile, 0, {}, "LOUD");
    profile->attributes["descr"] = "EN=Loud notes;NL=Luide noten";
    addToScore(0, std::move(profile));
    CMIDIevent* note = notes(1)[0];
    note->profile = "LOUD";
    doc().NoteStructureChange();
    // No item is chosen. The expected text below is spelled out instead of taken from menuText, so
    // a language table that failed to load makes the test fail.
    menuOn(note, {}, "base-edit-object-menu-nl");
    EXPECT_NE(std::find(menuItems.begin(), menuItems.end(), "Profiel bewerken: Luide noten..."), menuItems.end());
}

TEST_F(BaseEditScenario, MoveToPartMovesTheSelectionAndLeavesARefusedElementOnce)
{
    startEditing();
    // This note gets level 1, which marks it as the template's. The move must refuse it, whereas
    // notes of level 0 belong to the score and may go.
    auto kept = testdata::element(tn_type::Note, 0, {84, 70});
    kept->duration = 240;
    kept->level = 1;
    addToScore(1, std::move(kept));
    const std::vector<std::uint8_t> original = bytes();
    const std::vector<CMIDIevent*> right = notes(1);
    const int leftBefore = static_cast<int>(notes(2).size());
    // The submenu lists parts by display name, so the path needs the same name in the same
    // encoding as the menu shows it.
    const std::string target = platform::cp1252ToUtf8(GetPartDisplayName(doc(), 2));

    CMIDIevent* inherited = nullptr;
    for (CMIDIevent* n : right)
        if (n->level == 1)
            inherited = n;
    ASSERT_NE(inherited, nullptr);
    select(1, inherited);
    menuOn(inherited, {menuText(str::MenuMoveToPart), target});
    // A refusal shows in three places: the note is still here, it is not in the other part, and
    // the bytes are equal. It must also leave no undo step, since the count at the end is 1.
    EXPECT_EQ(notes(1).size(), right.size()) << "the template's note stays";
    EXPECT_EQ(static_cast<int>(notes(2).size()), leftBefore) << "and is not copied";
    EXPECT_TRUE(bytes() == original);

    doc().ClearSelection();
    std::vector<CMIDIevent*> own;
    for (CMIDIevent* n : right)
        if (n->level == 0)
            own.push_back(n);
    // Both notes move with one command: part 1 loses two, part 2 gains two, and a single undo
    // brings them back.
    select(1, own[0]);
    select(1, own[1]);
    menuOn(own[1], {menuText(str::MenuMoveToPart), target});
    EXPECT_EQ(notes(1).size(), right.size() - 2);
    EXPECT_EQ(static_cast<int>(notes(2).size()), leftBefore + 2);
    expectUndoRedo(original, bytes(), 1);
}

TEST_F(BaseEditScenario, TheInsertKeyInsertsTheSelectedTimeRangeInEveryPart)
{
    startEditing();
    const std::vector<std::uint8_t> original = bytes();
    const int quarter = doc().GetScore().division;
    const std::vector<CMIDIevent*> right = notes(1);
    const std::vector<CMIDIevent*> left = notes(2);
    // These times are read before the key is pressed, because the insertion shifts the notes
    // themselves.
    const int rightSecond = right[1]->time;
    const int leftSecond = left[1]->time;
    // The range starts half a quarter in and is one quarter long. With a division of 480 it runs
    // from 240 to 720, so a note at 480 moves to 960, while the note at 0 lies before the range
    // and stays.
    doc().SelectRange(quarter / 2, quarter / 2 + quarter, false);
    // The range was set on the document and not through the view, so the views are told by hand
    // before the key arrives.
    view().Selection().UpdateAllViews();
    QTest::keyClick(&window(), Qt::Key_Insert);
    EXPECT_NE(noteOf(1, rightSecond + quarter), nullptr);
    EXPECT_NE(noteOf(2, leftSecond + quarter), nullptr) << "every part";
    EXPECT_NE(noteOf(1, 0), nullptr) << "the note before the range stays";
    EXPECT_EQ(doc().GetUndoText(), "Insert space");
    expectUndoRedo(original, bytes(), 1);
}

TEST_F(BaseEditScenario, PropertiesOfANoteAndOfAControllerWithOkAndCancel)
{
    // Set before the view is built. The controller added below needs a place on the view, or
    // menuOn has nothing to click.
    settings.setInt("Settings", "ViewCodes", 1);
    startEditing();
    addToScore(1, testdata::element(tn_type::Controller, 0, {64, 127}, {}, 0));
    const std::vector<std::uint8_t> original = bytes();
    CMIDIevent* controller = nullptr;
    for (const auto& e : doc().GetPart(1)->GetElements())
        if (e->type == tn_type::Controller)
            controller = e.get();
    ASSERT_NE(controller, nullptr);

    CMIDIevent* note = notes(1)[1];
    const int noteTime = note->time;
    dialogs.script([](platform::DialogBase& dialog) {
        shelltest::saveShot(dialog, "base-edit-note-properties");
        typeInPage(dialog, commands::CPP_Note::kVelocityId, "99");
        dialog.pressButton(platform::kIdOk);
    });
    menuOn(note, {menuText(str::MenuProperties)});
    // The note is looked up by its time again, since OK may have put another element in its place.
    EXPECT_EQ(AsNote(*noteOf(1, noteTime)).Velocity(), 99);

    // The typed 12 differs from the 99 set before, so a Cancel that stored the field would show.
    dialogs.script([](platform::DialogBase& dialog) {
        typeInPage(dialog, commands::CPP_Note::kVelocityId, "12");
        dialog.pressButton(platform::kIdCancel);
    });
    menuOn(noteOf(1, noteTime), {menuText(str::MenuProperties)});
    EXPECT_EQ(AsNote(*noteOf(1, noteTime)).Velocity(), 99) << "Cancel changes nothing";

    dialogs.script([](platform::DialogBase& dialog) {
        shelltest::saveShot(dialog, "base-edit-controller-properties");
        // Zero is a proper value here: it must replace the 127 and not pass for an empty field.
        typeInPage(dialog, commands::CPP_GenValue2::kSecondId, "0");
        dialog.pressButton(platform::kIdOk);
    });
    menuOn(controller, {menuText(str::MenuProperties)});
    CMIDIevent* changed = nullptr;
    for (const auto& e : doc().GetPart(1)->GetElements())
        if (e->type == tn_type::Controller)
            changed = e.get();
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(AsController(*changed).Value(), 0);

    dialogs.script([](platform::DialogBase& dialog) {
        typeInPage(dialog, commands::CPP_GenValue2::kSecondId, "5");
        dialog.pressButton(platform::kIdCancel);
    });
    menuOn(changed, {menuText(str::MenuProperties)});
    EXPECT_EQ(AsController(*changed).Value(), 0);
    // Four dialogs ran, two closed with OK and two with Cancel. Only those closed with OK leave an
    // undo step, hence the 2 below.
    EXPECT_EQ(dialogs.dialogsRun(), std::vector<int>(4, CElemEdit::kDialogId));
    expectUndoRedo(original, bytes(), 2);
}

TEST_F(BaseEditScenario, PropertiesOfSeveralSelectedNotesChangeTheFieldTheUserChanged)
{
    startEditing();
    const std::vector<std::uint8_t> original = bytes();
    const std::vector<CMIDIevent*> right = notes(1);
    std::vector<int> keys;
    for (int i = 0; i < 3; ++i) {
        select(1, right[static_cast<std::size_t>(i)]);
        // The keys are kept because the dialog shows one set of fields for three notes. Were every
        // field written back, all three would end up with the same key.
        keys.push_back(AsNote(*right[static_cast<std::size_t>(i)]).Key());
    }
    dialogs.script([](platform::DialogBase& dialog) {
        typeInPage(dialog, commands::CPP_Note::kVelocityId, "45");
        dialog.pressButton(platform::kIdOk);
    });
    // The menu is opened on one of the selected notes, and the change must reach all three in a
    // single undo step.
    menuOn(right[1], {menuText(str::MenuProperties)});
    // A new velocity does not move a note in time, so index i still means the same note as before
    // the edit.
    const std::vector<CMIDIevent*> after = notes(1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(AsNote(*after[static_cast<std::size_t>(i)]).Velocity(), 45) << i;
        EXPECT_EQ(AsNote(*after[static_cast<std::size_t>(i)]).Key(), keys[static_cast<std::size_t>(i)]) << i;
    }
    EXPECT_NE(AsNote(*after[3]).Velocity(), 45) << "an unselected note keeps its velocity";
    expectUndoRedo(original, bytes(), 1);
}

TEST_F(BaseEditScenario, PaletteLinesSlursAndGraceSlursBetweenSelectedNotes)
{
    startEditing();
    const int quarter = doc().GetScore().division;
    // Two bars of four quarters, so the start of the third bar: 3840 with a division of 480. The
    // grace symbol then stands a quarter of a quarter earlier, at 3720.
    const int lastBar = 2 * 4 * quarter;
    auto grace = testdata::element(tn_type::Symbol, lastBar - quarter / 4, {}, "t-small");
    grace->pos[0].Set(CObjPos::KindNote, 74, 0, 0, 0, false);
    addToScore(1, std::move(grace));
    const std::vector<std::uint8_t> original = bytes();
    std::vector<CMIDIevent*> right = notes(1);

    // A line: the armed line item clicked on the later of two selected notes.
    palette->SetPersistentMode(true);
    select(1, right[0]);
    select(1, right[1]);
    palette->Tree().setCurrentItem(paletteItem("L1"));
    ASSERT_TRUE(palette->IsArmed());
    QTest::mouseClick(port(), Qt::LeftButton, {}, pointOf(right[1]));
    ASSERT_EQ(countOf(1, tn_type::Line), 1);
    // In persistent mode the item stays armed after a drop. Unless it is disarmed, the next click
    // on the view could insert another line.
    palette->SetPersistentMode(false);
    palette->Disarm();

    // A grace slur: the grace item clicked with the grace note and its note selected.
    right = notes(1);
    doc().ClearSelection();
    CMIDIevent* symbol = nullptr;
    for (const auto& e : doc().GetPart(1)->GetElements())
        if (e->type == tn_type::Symbol && e->text == "t-small")
            symbol = e.get();
    ASSERT_NE(symbol, nullptr);
    select(1, symbol);
    // The main note is found by its time, the start of the last bar, just behind the grace symbol.
    select(1, noteOf(1, lastBar));
    // Clicking the item with a selection in place is enough; no click on the view follows.
    clickPaletteItem("lgrace");
    ASSERT_EQ(countOf(1, tn_type::Slur), 1);
    const CMIDIevent* graceSlur = nullptr;
    for (const auto& e : doc().GetPart(1)->GetElements())
        if (e->type == tn_type::Slur && e->time == symbol->time)
            graceSlur = e.get();
    ASSERT_NE(graceSlur, nullptr);
    // 74 is the key given to the grace symbol above. The other end takes the key of the main note.
    EXPECT_EQ(graceSlur->pos[0].GetRefOffset(), 74) << "from the grace key";
    EXPECT_EQ(graceSlur->pos[1].GetRefOffset(), AsNote(*noteOf(1, lastBar)).Key());

    // A slur: a slur item dragged onto one of two selected notes.
    right = notes(1);
    doc().ClearSelection();
    select(1, right[2]);
    select(1, right[3]);
    const int from = right[2]->time;
    const int to = right[3]->time;
    dragPaletteItem("l1", pointOf(right[3]));
    ASSERT_EQ(countOf(1, tn_type::Slur), 2);
    bool joined = false;
    // The part now holds two slurs, so each one is tested, and a single one with the right start
    // and length is enough.
    for (const auto& e : doc().GetPart(1)->GetElements())
        joined = joined || (e->type == tn_type::Slur && e->time == from && e->duration == to - from);
    EXPECT_TRUE(joined) << "the slur runs from the earlier selected note to the later";

    EXPECT_TRUE(prompts.messages().empty());
    shelltest::saveShot(window(), "base-edit-palette-drops");
    // Three steps: the line, the grace slur and the slur.
    expectUndoRedo(original, bytes(), 3);
}

TEST_F(BaseEditScenario, GraceSlursOfEveryKindAndADropForItsHandler)
{
    startEditing();
    const int quarter = doc().GetScore().division;
    std::vector<CMIDIevent*> right = notes(1);
    // The class makes these two notes grace notes. It is set directly on them, and the addToScore
    // calls below lay the score out again with the change in it.
    AsNote(*right[0]).SetClass(1);
    AsNote(*right[1]).SetClass(1);
    auto relative = testdata::element(tn_type::Symbol, right[2]->time - quarter / 4, {}, "t-small");
    relative->pos[0].Set(CObjPos::KindNote, 71, 0, 0, 0, false);
    // This attribute is what sets the symbol apart from the second one below. A slur from a
    // relative grace note must end on the grace key 71, and one from the plain grace note on the
    // key of its main note.
    relative->attributes["grace.relative"] = "1";
    addToScore(1, std::move(relative));
    const int lastBar = 2 * 4 * quarter;
    auto grace = testdata::element(tn_type::Symbol, lastBar - quarter / 4, {}, "t-small");
    grace->pos[0].Set(CObjPos::KindNote, 74, 0, 0, 0, false);
    addToScore(1, std::move(grace));
    const std::vector<std::uint8_t> original = bytes();
    right = notes(1);
    // Both finders search the document afresh at each call, so they also see elements added since.
    // They return the first match, or null, and the two grace symbols are told apart by their
    // times.
    const auto symbolAt = [this](int time) -> CMIDIevent* {
        for (const auto& e : doc().GetPart(1)->GetElements())
            if (e->type == tn_type::Symbol && e->time == time)
                return e.get();
        return nullptr;
    };
    const auto slurFrom = [this](int time) -> const CMIDIevent* {
        for (const auto& e : doc().GetPart(1)->GetElements())
            if (e->type == tn_type::Slur && e->time == time)
                return e.get();
        return nullptr;
    };

    // Two grace notes: a slur item clicked in the palette joins them where they are drawn.
    select(1, right[0]);
    select(1, right[1]);
    clickPaletteItem("l2");
    ASSERT_NE(slurFrom(right[0]->time), nullptr);
    EXPECT_EQ(slurFrom(right[0]->time)->duration, right[1]->time - right[0]->time);

    // A relative grace note and its note.
    doc().ClearSelection();
    CMIDIevent* relativeSymbol = symbolAt(right[2]->time - quarter / 4);
    ASSERT_NE(relativeSymbol, nullptr);
    select(1, relativeSymbol);
    select(1, right[2]);
    clickPaletteItem("lgrace");
    ASSERT_NE(slurFrom(relativeSymbol->time), nullptr);
    EXPECT_EQ(slurFrom(relativeSymbol->time)->pos[1].GetRefOffset(), 71) << "hung on the grace key";

    // The grace item dragged onto the view: from the grace note to its main note.
    doc().ClearSelection();
    CMIDIevent* graceSymbol = symbolAt(lastBar - quarter / 4);
    select(1, graceSymbol);
    select(1, noteOf(1, lastBar));
    // The drop point lies in the corner, away from both elements: the ends of the slur come from
    // the selection and not from where the item lands.
    dragPaletteItem("lgrace", QPoint(5, 5));
    ASSERT_NE(slurFrom(graceSymbol->time), nullptr);
    EXPECT_EQ(slurFrom(graceSymbol->time)->pos[1].GetRefOffset(), AsNote(*noteOf(1, lastBar)).Key());
    EXPECT_EQ(countOf(1, tn_type::Slur), 3);

    // Any other item goes to the handler of its slot. The note lies below
    // the view until the window grows: a drop outside the view drops nothing.
    frame().resize(1100, 900);
    // The resize has to be worked off first, so that pointOf gives the note's place in the larger
    // view.
    QApplication::processEvents();
    std::vector<std::string> log;
    // The logging handler takes the place of the slot's own one. The drop is recorded but inserts
    // nothing, so the undo count below stays at the three slurs.
    view().Selection().InstallHandler(tn_handler::ObjPosNote, std::make_unique<viewtest::LoggingHandler>(log));
    dragPaletteItem("c*64", pointOf(noteOf(1, lastBar)));
    EXPECT_EQ(log, (std::vector<std::string>{"drop"}));
    EXPECT_TRUE(prompts.messages().empty());
    expectUndoRedo(original, bytes(), 3);
}

} // namespace

namespace {

// Gives the first symbol of the part with this text, or null. The text is that of the element,
// "staccato", and not the name of the palette item, "hstaccato".
const CMIDIevent* symbolOn(BaseEditScenario& s, int part, const std::string& text)
{
    for (const auto& e : s.doc().GetPart(part)->GetElements())
        if (e->type == tn_type::Symbol && e->text == text)
            return e.get();
    return nullptr;
}

TEST_F(BaseEditScenario, AStaccatoDraggedOntoANoteIsInsertedAndTheMouseWorksAfterwards)
{
    startEditing();
    const std::vector<std::uint8_t> original = bytes();
    const std::vector<CMIDIevent*> right = notes(1);
    // This drag sends its events through the frame's window, so Qt decides which widget receives
    // them. A mouse grab that the palette failed to give up would therefore show in the move
    // afterwards.
    dragPaletteItemThroughWindow("hstaccato", pointOf(right[1]));
    const CMIDIevent* staccato = symbolOn(*this, 1, "staccato");
    ASSERT_NE(staccato, nullptr) << "the drop inserts the symbol";
    EXPECT_EQ(staccato->time, right[1]->time);
    shelltest::saveShot(frame(), "palette_drag_staccato");

    // The pointer is free: a move through the window reaches the view again.
    QTest::mouseMove(frame().windowHandle(), inFrame(port(), pointOf(right[2])));
    ASSERT_NE(view().Selection().GetHotObject(), nullptr);
    // Comparing with the old pointer works because inserting the symbol leaves the notes in place.
    EXPECT_EQ(view().Selection().GetHotObject()->element, right[2]);
    EXPECT_TRUE(prompts.messages().empty());
    expectUndoRedo(original, bytes(), 1);
}

TEST_F(BaseEditScenario, ADragThatIsCancelledOrEndsOutsideTheViewInsertsNothingAndFreesTheMouse)
{
    startEditing();
    const std::vector<std::uint8_t> original = bytes();
    // The events go to the window in its own coordinates, and inFrame converts each widget
    // position to them. Sent straight to a widget, they would bypass a mouse grab.
    QWindow* window = frame().windowHandle();
    QWidget* tree = palette->Tree().viewport();
    const QPoint start = paletteCentre(paletteItem("hstaccato"));
    releaseTreeButton();
    QTest::mousePress(window, Qt::LeftButton, {}, inFrame(tree, start));
    // A press alone is not yet a drag. Moves to 10, 20 and 30 pixels from the start take the
    // pointer far enough for the palette to report one.
    for (int step = 1; step <= 3; ++step)
        QTest::mouseMove(window, inFrame(tree, start + QPoint(step * 10, 0)));
    ASSERT_TRUE(palette->IsDragging());
    QTest::keyClick(&palette->Tree(), Qt::Key_Escape);
    EXPECT_FALSE(palette->IsDragging()) << "Esc cancels the drag";
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    // The button comes up over a note, where a live drag would insert the symbol. Only the Esc
    // before it can be the reason that nothing appears.
    QTest::mouseRelease(window, Qt::LeftButton, {}, inFrame(port(), pointOf(notes(1)[1])));
    EXPECT_EQ(symbolOn(*this, 1, "staccato"), nullptr);

    // Released over the palette: the view sees the release and drops nothing there.
    QTest::mousePress(window, Qt::LeftButton, {}, inFrame(tree, start));
    for (int step = 1; step <= 3; ++step)
        QTest::mouseMove(window, inFrame(tree, start + QPoint(step * 10, 0)));
    ASSERT_TRUE(palette->IsDragging());
    // Here the drag is still alive at the release, and it is the place, outside the view, that
    // prevents the drop.
    QTest::mouseRelease(window, Qt::LeftButton, {}, inFrame(tree, start));
    EXPECT_FALSE(palette->IsDragging());
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    // Neither drag may edit the score, so the bytes are compared directly and there is no step to
    // undo.
    EXPECT_TRUE(bytes() == original);
}

} // namespace
