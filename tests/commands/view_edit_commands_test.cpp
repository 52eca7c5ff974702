// The edit and layout commands reaching their effect through the command
// target: Select All, velocity, transpose, merge, go to, page setup, measure
// distribution and add a measure, with their dialogs answered by script.
#include "view_edit_fixture.h"

#include "commands/goto_dialog.h"
#include "commands/page_setup_dialog.h"
#include "commands/transpose_dialogs.h"
#include "commands/view_edit_steps.h"
#include "model/element_views.h"
#include "render/vis_meas_creator.h"

#include <QComboBox>

#include <functional>

namespace {

using commandstest::kBar;
using commandstest::ViewEditCommands;
using testdata::element;

// Runs edit, layout and navigation commands by their id and checks what they leave behind. A test
// fills the fixture's document, selects elements, queues answers for the dialog and then runs the
// command, which opens that dialog and uses its values. The effect is read from the elements, the
// undo text and the log, where the fixture's callbacks note in order what the view was asked to
// do. Undo is often called once to show that a command made a single step. Parameterised tests
// cover Select All and Go To, one row for each starting point.
std::unique_ptr<CMIDIevent> text(int time, const char* profile, const char* content = "")
{
    auto e = element(tn_type::Text, time, {}, content);
    e->profile = profile;
    return e;
}

// "part:tick:type" of every selected element, in walk order.
std::vector<std::string> selected(CTirvonDoc& doc)
{
    std::vector<std::string> out;
    int p = 0;
    int i = 0;
    // Both calls take p and i as the position of the walk, so p is the part of the element just
    // returned.
    for (CMIDIevent* e = doc.GetFirstSelected(p, i); e != nullptr; e = doc.GetNextSelected(p, i))
        out.push_back(std::to_string(p) + ":" + std::to_string(e->time) + ":" + std::to_string(e->type));
    return out;
}

// --- Select All ----------------------------------------------------------------

struct SelectAllRow {
    const char* name;
    // Selects what the command starts from.
    std::function<void(CTirvonDoc&)> select;
    std::vector<std::string> expected; // empty: everything
    bool asksForNotes;
};

class SelectAll : public ViewEditCommands, public ::testing::WithParamInterface<SelectAllRow> {
protected:
    void SetUp() override
    {
        // The base fixture is set up first, since the elements below go into its document.
        ViewEditCommands::SetUp();
        Add(0, text(0, "TEMPO"));       // 0
        Add(0, text(kBar, "CHORD"));    // 1
        Add(1, text(960, "TEMPO"));     // part 1: 0
        Add(1, Note(960, 60));          // part 1: 1
        Add(2, text(480, "tempo"));     // another profile: the case counts
        Add(2, text(2 * kBar, "TEMPO"));
        Add(2, element(tn_type::Symbol, 0, {}, "fermata"));
        // The second symbol has another profile, so the symbol row can show that profiles do not
        // matter for symbols, while they do for texts.
        auto other = element(tn_type::Symbol, kBar, {}, "accent");
        other->profile = "BIG";
        Add(2, std::move(other));
        // Replaces the step that asks for the notes with one that only writes to the log, so the
        // test sees that it was reached without a dialog.
        Reregister([this](SViewEditContext& c) { c.selectMatchingNotes = [this] { log.push_back("notes"); }; });
    }
};

// Compares the selection after the command with the row. When a note is among the selected
// elements, the command must leave the selection to the note step.
TEST_P(SelectAll, SelectsByTheFirstElementsKindOrAsksForTheNotes)
{
    const SelectAllRow& row = GetParam();
    row.select(doc);
    // Taken before the command, because the row that asks for notes expects both the elements and
    // the mode to be unchanged.
    const std::vector<std::string> before = selected(doc);
    const int modeBefore = doc.GetSelection();
    ASSERT_TRUE(target.runCommand(cmd::EditSelectAll));
    if (row.asksForNotes) {
        EXPECT_EQ(selected(doc), before);
        EXPECT_EQ(doc.GetSelection(), modeBefore);
        EXPECT_EQ(log, (std::vector<std::string>{"notes", "list", "update"}));
        return;
    }
    EXPECT_EQ(log, (std::vector<std::string>{"list", "update"}));
    // An empty list stands for everything: the document goes into its All mode and the command
    // shows as checked. A selection by kind does not check it.
    if (row.expected.empty()) {
        EXPECT_EQ(doc.GetSelection(), tn_select::All);
        EXPECT_TRUE(Update(cmd::EditSelectAll).checked());
    } else {
        EXPECT_EQ(selected(doc), row.expected);
        EXPECT_FALSE(Update(cmd::EditSelectAll).checked());
    }
}

// Globals of one file are initialised in order, so these stand before the rows that use them.
const std::string kText = std::to_string(tn_type::Text);
const std::string kSymbol = std::to_string(tn_type::Symbol);

INSTANTIATE_TEST_SUITE_P(Rows, SelectAll,
    ::testing::Values(SelectAllRow{"NothingSelectedSelectsEverything", [](CTirvonDoc&) {}, {}, false},
        SelectAllRow{"APartSelectedSelectsEverything", [](CTirvonDoc& d) { d.Select(2, -1, false, true); }, {}, false},
        SelectAllRow{"ATempoTextSelectsEveryTempoTextOfEveryPart",
            [](CTirvonDoc& d) { d.Select(1, 0, false, true); },
            {"0:0:" + kText, "1:960:" + kText, "2:" + std::to_string(2 * kBar) + ":" + kText}, false},
        SelectAllRow{"ASymbolSelectsEverySymbolWhateverItsProfile",
            [](CTirvonDoc& d) { d.Select(2, 2, false, true); },
            {"2:0:" + kSymbol, "2:" + std::to_string(kBar) + ":" + kSymbol}, false},
        SelectAllRow{"ANoteAmongTheSelectionAsksTheNoteDialog",
            [](CTirvonDoc& d) {
                // The text comes first and the note second: one note anywhere in the selection is
                // enough, even when the first element is a text.
                d.Select(1, 0, false, true);
                d.Select(1, 1, false, true);
            },
            {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// --- velocity ------------------------------------------------------------------

TEST_F(ViewEditCommands, VelocityOpensOnTheFirstNoteAndSetsEverySelectedNoteAsOneStep)
{
    // Add returns the index of the new element in its part, which the checks below use to find the
    // notes again.
    const int first = Add(1, Note(0, 60, 80));
    Add(2, text(0, "TEXT"));
    const int second = Add(2, Note(0, 64, 90));
    doc.Select(1, first, false, true);
    doc.Select(2, 0, false, true);
    // The selection now spans two parts and includes a text, which the command has to pass over.
    doc.Select(2, 1, false, true);
    std::string shown;
    runner.script([&](platform::DialogBase& dialog) {
        shown = commandstest::shownText(dialog, commands::CVelocityDialog::kVelocityId);
        commandstest::typeText(dialog, commands::CVelocityDialog::kVelocityId, "100");
        dialog.pressButton(platform::kIdOk);
    });
    EXPECT_TRUE(Update(cmd::EditVelocity).enabled());
    ASSERT_TRUE(target.runCommand(cmd::EditVelocity));
    // The dialog opens on the first selected note, with 80, and not on the 90 of the second.
    EXPECT_EQ(shown, "80");
    EXPECT_EQ(AsNote(At(1, first)).Velocity(), 100);
    EXPECT_EQ(AsNote(At(2, second)).Velocity(), 100);
    // Part 2 has two elements, so 1 - second is the index of the text.
    EXPECT_EQ(At(2, 1 - second).type, tn_type::Text);
    EXPECT_EQ(log, (std::vector<std::string>{"build", "update"}));
    EXPECT_EQ(doc.GetUndoText().rfind("Change Note", 0), 0U) << doc.GetUndoText();
    // One undo must bring back both notes, although they are in different parts.
    doc.Undo();
    EXPECT_EQ(AsNote(At(1, first)).Velocity(), 80);
    EXPECT_EQ(AsNote(At(2, second)).Velocity(), 90);
}

TEST_F(ViewEditCommands, VelocityOutsideOneTo127IsRefusedAndChangesNothing)
{
    Add(1, Note(0, 60, 80));
    doc.Select(1, 0, false, true);
    for (const char* typed : {"0", "128", "-5"}) {
        SCOPED_TRACE(typed);
        runner.script([&](platform::DialogBase& dialog) {
            commandstest::typeText(dialog, commands::CVelocityDialog::kVelocityId, typed);
            dialog.pressButton(platform::kIdOk);
            // A refused OK leaves the dialog open, so the script has to cancel it to let the
            // command return.
            EXPECT_TRUE(dialog.isVisible());
            dialog.pressButton(platform::kIdCancel);
        });
        target.runCommand(cmd::EditVelocity);
        ASSERT_FALSE(prompts.messages().empty());
        EXPECT_EQ(prompts.messages().back().text, "Please enter an integer between 1 and 127.");
        EXPECT_EQ(AsNote(At(1, 0)).Velocity(), 80);
    }
    // After all three attempts there is neither an undo step nor a call to the view.
    EXPECT_EQ(doc.GetUndoText(), "");
    EXPECT_TRUE(log.empty());
}

// With only a text selected there is no velocity to start from, so 64 is shown. OK then makes no
// undo step and does not mark the document as modified.
TEST_F(ViewEditCommands, VelocityWithoutSelectedNotesOpensAt64AndChangesNothing)
{
    Add(1, text(0, "TEXT"));
    doc.Select(1, 0, false, true);
    std::string shown;
    runner.script([&](platform::DialogBase& dialog) {
        shown = commandstest::shownText(dialog, commands::CVelocityDialog::kVelocityId);
        dialog.pressButton(platform::kIdOk);
    });
    target.runCommand(cmd::EditVelocity);
    EXPECT_EQ(shown, "64");
    EXPECT_EQ(doc.GetUndoText(), "");
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(ViewEditCommands, AVelocityIsAlwaysOneTo127)
{
    const int index = Add(1, Note(0, 60));
    doc.Select(1, index, false, true);
    // Calls the step below the dialog, which limits the value itself: 0 and -3 become 1, and 128
    // becomes 127.
    for (const auto& [asked, set] : {std::pair{0, 1}, std::pair{-3, 1}, std::pair{128, 127}, std::pair{64, 64}}) {
        viewedit::SetSelectedVelocity(doc, asked);
        EXPECT_EQ(AsNote(At(1, index)).Velocity(), set) << asked;
    }
}

TEST_F(ViewEditCommands, CommandsOnTheSelectionAreDisabledWithoutOne)
{
    Reregister([](SViewEditContext& c) { c.editMeasureSetup = [](CMIDIevent&) { return true; }; });
    Add(1, Note(0, 60));
    for (int id : {cmd::EditVelocity, cmd::EditTranspose, cmd::EditMerge}) {
        SCOPED_TRACE(id);
        // Each round starts without a selection, because the round before left one.
        doc.ClearSelection();
        EXPECT_FALSE(Update(id).enabled());
        doc.Select(1, 0, false, true);
        EXPECT_TRUE(Update(id).enabled());
    }
}

// --- transposing ------------------------------------------------------------------

void answerTranspose(platform::ScriptedDialogRunner& runner, const std::string& semitones, int accidentals = -1)
{
    // Both values are captured by copy, since the script runs after this function has returned.
    runner.script([semitones, accidentals](platform::DialogBase& dialog) {
        dialog.controlAs<QComboBox>(commands::CTransposeDialog::kSemitonesId)
            ->setEditText(QString::fromStdString(semitones));
        // With the default of -1 the accidentals box stays as the dialog opened it.
        if (accidentals >= 0)
            dialog.controlAs<QComboBox>(commands::CTransposeDialog::kAccidentalsId)->setCurrentIndex(accidentals);
        dialog.pressButton(platform::kIdOk);
    });
}

TEST_F(ViewEditCommands, TransposeMovesNotesWithinTheKeyRange)
{
    struct Row {
        int key;
        const char* semitones;
        int expected;
    };
    // 125 + 5 would be 130 and stops at 127, and 2 - 5 stops at 0. "up" is not a number and moves
    // nothing, though the undo text still quotes it.
    for (const Row& row : {Row{125, "+5", 127}, Row{2, "-5", 0}, Row{60, "+7", 67}, Row{60, "up", 60}}) {
        SCOPED_TRACE(row.semitones);
        // A fresh part for each row, so the note is alone and has index 0.
        doc.GetScore().parts[1] = std::make_unique<CMIDItrack>();
        Add(1, Note(0, row.key));
        doc.Select(1, 0, false, true);
        answerTranspose(runner, row.semitones);
        target.runCommand(cmd::EditTranspose);
        EXPECT_EQ(AsNote(At(1, 0)).Key(), row.expected);
        EXPECT_EQ(doc.GetUndoText(), std::string("Transpose ") + row.semitones);
    }
}

TEST_F(ViewEditCommands, TransposeKeepsThePartInItsOrder)
{
    // 60 + 5 = 65 passes the 62 beside it at the same tick, so the note has to change places with
    // it, and its selection has to go along.
    const int low = Add(1, Note(0, 60));
    Add(1, Note(0, 62));
    doc.Select(1, low, false, true);
    answerTranspose(runner, "+5");
    target.runCommand(cmd::EditTranspose);
    EXPECT_EQ((std::vector<int>{AsNote(At(1, 0)).Key(), AsNote(At(1, 1)).Key()}), (std::vector<int>{62, 65}));
    EXPECT_TRUE(At(1, 1).selected);
}

TEST_F(ViewEditCommands, TransposeSpellsChordSymbolsBySharpsOrFlats)
{
    struct Row {
        const char* semitones;
        int accidentals;
        // Root and bass move together: with +7, F# becomes C# or Db and the bass C# becomes G# or
        // Ab. Moving by 0 keeps the sharps even when flats are asked for.
        std::vector<std::string> chords;
    };
    // Flats are asked for, but "C" never becomes "Abb": the spelling with fewer accidentals wins.
    for (const Row& row : {Row{"+7", 0, {"G", "C#m7/G#"}}, Row{"+7", 1, {"G", "Dbm7/Ab"}},
             Row{"+2", 0, {"D", "G#m7/D#"}}, Row{"0", 1, {"C", "F#m7/C#"}}}) {
        SCOPED_TRACE(std::string(row.semitones) + " " + std::to_string(row.accidentals));
        doc.GetScore().parts[1] = std::make_unique<CMIDItrack>();
        Add(1, text(0, "CHORD", "C"));
        Add(1, text(kBar, "CHORD", "F#m7/C#"));
        // Index -1 selects the part as a whole, so both chords are transposed.
        doc.Select(1, -1, false, true);
        answerTranspose(runner, row.semitones, row.accidentals);
        target.runCommand(cmd::EditTranspose);
        EXPECT_EQ((std::vector<std::string>{At(1, 0).text, At(1, 1).text}), row.chords);
    }
}

TEST_F(ViewEditCommands, TransposeMovesNoteRelativePositionsAndUndoesAsOneStep)
{
    auto fingering = text(0, "FINGER", "1");
    // A position relative to a note carries a key, which moves with the notes: 60 becomes 62, and
    // 126 + 2 stops at 127. The page position also holds 60 but must stay as it is.
    fingering->pos[0].Set(CObjPos::KindNote, 60, 1, 0, 0, false);
    fingering->pos[1].Set(CObjPos::KindNote, 126, 2, 0, 0, false);
    fingering->pos[2].Set(CObjPos::KindPage, 60, 1, 0, 0, false);
    const CObjPos pagePosition = fingering->pos[2];
    Add(1, std::move(fingering));
    Add(1, Note(0, 60));
    doc.Select(1, -1, false, true);
    // The whole score is kept as bytes, so the undo is compared in full and not only in the fields
    // checked below.
    const auto before = doc.GetScore().WriteToBytes(0);
    answerTranspose(runner, "+2");
    target.runCommand(cmd::EditTranspose);
    // Text and note share tick 0, so the test looks up which of the two is the text instead of
    // relying on their order.
    const CMIDIevent& moved = At(1, 0).type == tn_type::Text ? At(1, 0) : At(1, 1);
    EXPECT_EQ(moved.pos[0].GetRefOffset(), 62);
    EXPECT_EQ(moved.pos[0].GetSubOption(), 1);
    EXPECT_EQ(moved.pos[1].GetRefOffset(), 127);
    EXPECT_EQ(moved.pos[1].GetSubOption(), 2);
    EXPECT_EQ(moved.pos[2], pagePosition);
    EXPECT_EQ(log, (std::vector<std::string>{"build", "update"}));
    doc.Undo();
    EXPECT_EQ(doc.GetScore().WriteToBytes(0), before);
}

// --- merge ----------------------------------------------------------------------

TEST_F(ViewEditCommands, MergeMovesTheSelectedElementsIntoANewPart)
{
    Add(1, Note(0, 60));
    Add(2, Note(480, 64));
    Add(2, Note(960, 67));
    doc.Select(1, 0, false, true);
    doc.Select(2, 0, false, true);
    // The count comes out the same: the new part adds one and the emptied part 1 goes. Part 2
    // stays, because its note at 960 was not selected.
    const int parts = doc.GetScore().GetPartCount();
    ASSERT_TRUE(target.runCommand(cmd::EditMerge));
    // Part 1 emptied and went; the merged notes stand in the last part.
    EXPECT_EQ(doc.GetScore().GetPartCount(), parts);
    EXPECT_EQ(doc.GetScore().parts.back()->GetSize(), 2);
    EXPECT_EQ(doc.GetUndoText(), "Merge selection");
    EXPECT_EQ(log, (std::vector<std::string>{"build", "update"}));
}

// --- go to ------------------------------------------------------------------------

struct GotoRow {
    const char* name;
    const char* measure;
    const char* page;
    int expectedMeasure; // -1: the message
};

class Goto : public ViewEditCommands, public ::testing::WithParamInterface<GotoRow> {
protected:
    void SetUp() override
    {
        ViewEditCommands::SetUp();
        LayOut(200);
        // Pages count from 0, so a last page of 1 means two pages. A fatal failure in SetUp keeps
        // the test body from running.
        ASSERT_GE(Measures().GetLastPage(), 1) << "the rows need a second page";
    }
    const CVisMeasCreator& Measures() { return ScoreLayoutOf(doc).GetMeasures(); }
};

// A valid page wins over the measure, and an invalid page is ignored when the measure is valid.
// Only when neither can be used does the warning appear, and then the view is not touched.
TEST_P(Goto, TurnsToTheMeasureOrThePageOrSaysWhatExists)
{
    const GotoRow& row = GetParam();
    runner.script([&](platform::DialogBase& dialog) {
        commandstest::typeText(dialog, commands::CGotoDialog::kMeasureId, row.measure);
        commandstest::typeText(dialog, commands::CGotoDialog::kPageId, row.page);
        dialog.pressButton(platform::kIdOk);
    });
    ASSERT_TRUE(target.runCommand(cmd::GotoMeasure));
    if (row.expectedMeasure < 0) {
        ASSERT_EQ(prompts.messages().size(), 1U);
        // The message counts pages from 1, hence the added one.
        EXPECT_EQ(prompts.messages()[0].text, "There is no such measure or page. The score has 200 measures on "
                + std::to_string(Measures().GetLastPage() + 1) + " pages.");
        EXPECT_EQ(prompts.messages()[0].icon, platform::PromptIcon::Warning);
        EXPECT_TRUE(log.empty());
        return;
    }
    // Measures count from 0 here, so "3" typed is expected as 2. FirstMeasureOnPage(1) is likewise
    // the second page.
    const int expected = row.expectedMeasure == 1000 ? Measures().FirstMeasureOnPage(1) : row.expectedMeasure;
    const CVisMeasure& measure = Measures().GetMeasure(expected);
    EXPECT_TRUE(prompts.messages().empty());
    // The page is turned before scrolling. The scroll target lies 500 units left of and above the
    // measure, but never below 0.
    EXPECT_EQ(log, (std::vector<std::string>{"page " + std::to_string(measure.page), "forget", "update",
                       "scroll " + std::to_string(std::max(0, measure.measureRect.left - 500)) + ","
                           + std::to_string(std::max(0, measure.measureRect.top - 500))}));
}

// Measure 1000 stands for the first measure of page 2.
INSTANTIATE_TEST_SUITE_P(Rows, Goto,
    ::testing::Values(GotoRow{"AMeasure", "3", "", 2}, GotoRow{"AValidPageWinsOverAValidMeasure", "3", "2", 1000},
        GotoRow{"APageAlone", "", "2", 1000}, GotoRow{"AnInvalidPageLeavesTheMeasure", "5", "99", 4},
        GotoRow{"MeasureZero", "0", "", -1}, GotoRow{"PastTheLastMeasure", "201", "", -1},
        GotoRow{"NotANumber", "x", "", -1}, GotoRow{"NothingTyped", "", "", -1},
        GotoRow{"PageZero", "", "0", -1}),
    [](const auto& info) { return std::string(info.param.name); });

// No script is queued, so the dialog is cancelled and neither the view nor the prompts hear of it.
TEST_F(ViewEditCommands, GotoCancelledDoesNothing)
{
    target.runCommand(cmd::GotoMeasure);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(prompts.messages().empty());
}

// --- add a measure ------------------------------------------------------------------

TEST_F(ViewEditCommands, AddMeasureEndsTheGlobalPartOneMeasureLaterAsOneStep)
{
    // The end is noted first, so the undo can be checked against it.
    const std::int32_t endBefore = Part(0).end;
    ASSERT_TRUE(target.runCommand(cmd::AddMeasure));
    // The fixture's score has twelve measures, so the part must now end after the thirteenth.
    EXPECT_EQ(Part(0).end, 12 * kBar + kBar);
    EXPECT_EQ(ScoreLayoutOf(doc).GetMeasures().GetMeasureCount(), 13);
    EXPECT_EQ(log, (std::vector<std::string>{"rebuild", "update"}));
    EXPECT_EQ(doc.GetUndoText(), "Add measure");
    doc.Undo();
    EXPECT_EQ(Part(0).end, endBefore);
}

TEST_F(ViewEditCommands, AddMeasureAfterAShortLastMeasureMakesItWholeAndAddsOne)
{
    // Ending half a bar past the twelfth measure gives a short thirteenth, which has index 12.
    doc.GetScore().parts[1]->end = 12 * kBar + kBar / 2;
    // The command works from the laid-out measures, so the new end has to be laid out before it
    // runs.
    doc.LayOutMeasures();
    ASSERT_EQ(ScoreLayoutOf(doc).GetMeasures().GetMeasure(12).length, kBar / 2);
    target.runCommand(cmd::AddMeasure);
    // The short measure is filled up to a whole one and another follows: twelve, one completed and
    // one added make 14 bars.
    EXPECT_EQ(Part(0).end, 14 * kBar);
    const CVisMeasCreator& measures = ScoreLayoutOf(doc).GetMeasures();
    ASSERT_EQ(measures.GetMeasureCount(), 14);
    EXPECT_EQ(measures.GetMeasure(12).length, kBar);
    EXPECT_EQ(measures.GetMeasure(13).length, kBar);
}

TEST_F(ViewEditCommands, AddMeasureOnAnEmptyScoreOrWithoutALayoutEndsAfterEightQuarters)
{
    LayOut(0);
    target.runCommand(cmd::AddMeasure);
    // With no measure to continue from, the end is set to eight quarters of 480 ticks, which is
    // 3840.
    EXPECT_EQ(Part(0).end, 8 * 480);
    // Takes back the first result, so the second half cannot pass on an end left over from it.
    doc.Undo();
    // A null pointer from this callback stands for a score without a layout; the command must come
    // to the same end as for no measures.
    Reregister([](SViewEditContext& c) { c.measures = [] { return static_cast<const CVisMeasCreator*>(nullptr); }; });
    target.runCommand(cmd::AddMeasure);
    EXPECT_EQ(Part(0).end, 8 * 480);
}

} // namespace
