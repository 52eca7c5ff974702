// The part overview over a small score: its rows, the buttons each row
// allows, whole-part selection by the check boxes, inserting (also into an
// empty score, and cancelled), changing, moving and removing parts as undo
// steps, the channel question, and the pictures.
#include "commands/part_overview.h"
#include "dialog_fixture.h"
#include "numbered_score.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

using commands::CTrackMeasureDialog;
using commands::CTrackModify;

// Works the overview window on a tempo part and two parts that differ in channel, program and
// staff. The window is opened directly on the document, while the part settings dialog it raises
// is answered by a script that has to be queued before Insert or Modify is called. What the window
// does goes into the document, and the tests read parts, selection and undo texts back from there.
// Requests for a new layout are merely counted.
class PartOverview : public commandstest::NumberedScore {
protected:
    void SetUp() override
    {
        commandstest::qtApp();
        AddGlobal(testdata::element(
            tn_type::StaffSetup, 0, {}, "NL=Rechts;EN=Right staff,C3,B5,200,60:Left,C1,B2,200,60"));
        doc.GetScore().parts.push_back(std::make_unique<CMIDItrack>());
        CMIDItrack& right = *doc.GetScore().parts[1];
        right.name = "NL=Rechts;EN=Right";
        right.band = 0;
        right.channel = 0;
        right.program = 0;
        right.pitchOffset = 2;
        CMIDItrack& left = *doc.GetScore().parts[2];
        left.name = "Left";
        left.band = 1;
        left.leftHand = 1;
        auto note = testdata::element(tn_type::Note, 0, {48, 100});
        note->channel = 3;
        left.Add(AddMode::Insert, std::move(note));
        left.Add(AddMode::Insert, testdata::element(tn_type::Program, 0, {5}));
        LayOut(1);
        // Building the score may have marked the document as changed; the flag is cleared so that
        // later checks of IsModified speak of the window alone.
        doc.SetModifiedFlag(false);
    }

    commands::SPartOverviewContext context()
    {
        // Of the 128 instrument names just the first is filled in, so program 0 shows a name and
        // program 5 has to fall back to its number.
        return {doc, runner, prompts, [this] { ++layouts; }, {}, {}, {}, [] {
                    std::vector<std::string> names(128);
                    names[0] = "NL=Vleugel;EN=Grand Piano";
                    return names;
                }};
    }

    std::unique_ptr<CTrackMeasureDialog> overview()
    {
        auto window = std::make_unique<CTrackMeasureDialog>(context());
        window->show();
        return window;
    }

    static QTableWidget& list(CTrackMeasureDialog& w)
    {
        return *w.controlAs<QTableWidget>(CTrackMeasureDialog::kListId);
    }

    platform::ScriptedDialogRunner runner;
    int layouts = 0;
};

TEST_F(PartOverview, RowsShowEachPartsSettings)
{
    auto window = overview();
    ASSERT_EQ(list(*window).rowCount(), 3);
    // The count is taken from the part, as the layout may have added elements of its own.
    const auto count = [this](int part) { return std::to_string(doc.GetScore().parts[part]->GetSize()); };
    EXPECT_EQ(window->RowTexts(0), (std::vector<std::string>{"Tempo Part", "--", "--", count(0), "", "", ""}));
    // Channel 0 and program 0 are shown from one, the key offset carries its sign, and the texts
    // are the English halves of the names.
    EXPECT_EQ(window->RowTexts(1),
        (std::vector<std::string>{"1: Right", "1", "1: Grand Piano", count(1), "+2", "Right", "Right staff"}));
    // The part has no channel of its own, although its note is on channel 3, and the 6 comes from
    // the program change of 5.
    EXPECT_EQ(window->RowTexts(2), (std::vector<std::string>{"2: Left", "--", "6", count(2), "", "Left", "Left"}))
        << "a program without a name shows its number";
    EXPECT_GT(commandstest::distinctColours(commandstest::saveShot(*window, "part_overview")), 4);
}

TEST_F(PartOverview, TheChosenRowDecidesWhatTheButtonsOffer)
{
    auto window = overview();
    struct Case {
        int row;
        bool modify, up, down;
        const char* insert;
    };
    // Part 1 cannot move up, because the tempo part above it has to stay at 0, and the last part
    // cannot move down.
    for (const Case c : {Case{0, false, false, false, "Add"}, Case{1, true, false, true, "Insert"},
             Case{2, true, true, false, "Insert"}}) {
        SCOPED_TRACE(c.row);
        list(*window).selectRow(c.row);
        EXPECT_EQ(window->control(CTrackMeasureDialog::kModifyId)->isEnabled(), c.modify);
        EXPECT_EQ(window->control(CTrackMeasureDialog::kRemoveId)->isEnabled(), c.modify);
        EXPECT_EQ(window->control(CTrackMeasureDialog::kUpId)->isEnabled(), c.up);
        EXPECT_EQ(window->control(CTrackMeasureDialog::kDownId)->isEnabled(), c.down);
        EXPECT_EQ(window->controlAs<QPushButton>(CTrackMeasureDialog::kInsertId)->text().toStdString(), c.insert);
    }
    list(*window).selectRow(0);
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    // The event goes straight to the window, so it is handled before the count is read and needs
    // no keyboard focus.
    QApplication::sendEvent(window.get(), &del);
    EXPECT_EQ(doc.GetScore().GetPartCount(), 3) << "the tempo part is never removed";
}

TEST_F(PartOverview, CheckBoxesSelectWholePartsAndARefreshKeepsTheSelection)
{
    doc.SelectRange(0, 960, false);
    auto window = overview();
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(list(*window).item(r, 0)->checkState(), Qt::Checked) << "a time range checks every row";
    EXPECT_EQ(doc.GetSelection(), tn_select::Range) << "refreshing never changes the selection";
    // Taking one row out of a time range turns it into a selection of whole parts, with the other
    // two rows kept.
    list(*window).item(1, 0)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(doc.GetSelection(), tn_select::Parts);
    EXPECT_TRUE(doc.IsSelected(0, -1));
    EXPECT_FALSE(doc.IsSelected(1, -1));
    EXPECT_TRUE(doc.IsSelected(2, -1));
}

TEST_F(PartOverview, InsertAsksFirstAndACancelLeavesNoTrace)
{
    auto window = overview();
    list(*window).selectRow(2);
    const std::string undoBefore = doc.GetUndoText();
    runner.script([](platform::DialogBase& d) { d.pressButton(platform::kIdCancel); });
    window->Insert();
    EXPECT_EQ(doc.GetScore().GetPartCount(), 3);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetUndoText(), undoBefore) << "no step";
    EXPECT_TRUE(doc.GetRedoText().empty()) << "no phantom part to redo";

    runner.script([](platform::DialogBase& d) {
        commandstest::typeText(d, CTrackModify::kNameId, "Alto");
        EXPECT_GT(commandstest::distinctColours(commandstest::saveShot(d, "part_settings_dialog")), 4);
        d.pressButton(platform::kIdOk);
    });
    // The row chosen at the start still holds after the cancelled insert, so the new part lands at
    // index 2 and Left moves to 3.
    window->Insert();
    ASSERT_EQ(doc.GetScore().GetPartCount(), 4);
    EXPECT_EQ(doc.GetScore().parts[2]->name, "Alto") << "before the chosen part";
    doc.UndoOrStepBack();
    EXPECT_EQ(doc.GetScore().GetPartCount(), 3);
}

TEST_F(PartOverview, InsertingIntoAnEmptyScoreMakesTheTempoPartToo)
{
    doc.GetScore().parts.clear();
    auto window = overview();
    // OK is pressed without a name typed, so the part gets the default one; the tempo part takes
    // index 0.
    runner.script([](platform::DialogBase& d) { d.pressButton(platform::kIdOk); });
    window->Insert();
    ASSERT_EQ(doc.GetScore().GetPartCount(), 2);
    EXPECT_EQ(doc.GetScore().parts[1]->name, "New Part");
}

TEST_F(PartOverview, ModifyWritesTheSettingsAsOneStepAndAnUnchangedOkRecordsNothing)
{
    auto window = overview();
    list(*window).selectRow(1);
    runner.script([](platform::DialogBase& d) { d.pressButton(platform::kIdOk); });
    window->Modify();
    EXPECT_FALSE(doc.IsModified()) << "nothing changed, nothing recorded";

    list(*window).selectRow(2);
    runner.script([](platform::DialogBase& d) {
        commandstest::typeText(d, CTrackModify::kKeyOffsetId, "-3");
        d.controlAs<QComboBox>(CTrackModify::kInstrumentId)->setCurrentIndex(0);
        d.pressButton(platform::kIdOk);
    });
    window->Modify();
    EXPECT_EQ(doc.GetScore().parts[2]->pitchOffset, -3);
    const auto& elements = doc.GetScore().parts[2]->GetElements();
    EXPECT_TRUE(std::any_of(elements.begin(), elements.end(),
        [](const auto& e) { return e->TypeCode() == tn_type::Program && e->data[0] == 5; }))
        << "(Unassigned) keeps the program change that stands";
    EXPECT_EQ(doc.GetUndoText(), "Change part 2: Left");
}

TEST_F(PartOverview, ClearingTheChannelAsksAndTakesItFromTheChannelMessages)
{
    doc.GetScore().parts[2]->channel = 3;
    auto window = overview();
    list(*window).selectRow(2);
    runner.script([](platform::DialogBase& d) {
        auto* channel = d.controlAs<QComboBox>(CTrackModify::kChannelId);
        // setCurrentIndex alone emits no activated signal, so the next line emits it to let the
        // dialog react by disabling the force box.
        channel->setCurrentIndex(0);
        emit channel->activated(0);
        EXPECT_FALSE(d.control(CTrackModify::kForceId)->isEnabled());
        d.pressButton(platform::kIdOk);
    });
    // The answer has to be queued before Modify, which asks whether the channel is also to be
    // taken from the messages. After Yes, -1 stands for no channel.
    prompts.script({platform::PromptAnswer::Yes});
    window->Modify();
    ASSERT_EQ(prompts.messages().size(), 1u);
    for (const auto& e : doc.GetScore().parts[2]->GetElements()) {
        if (e->TypeCode() == tn_type::Note || e->TypeCode() == tn_type::Program) {
            EXPECT_EQ(e->channel, -1) << e->GetTypeName();
        }
    }
}

TEST_F(PartOverview, UpDownAndRemoveAreUndoSteps)
{
    auto window = overview();
    list(*window).selectRow(2);
    window->MoveUp();
    EXPECT_EQ(doc.GetScore().parts[1]->name, "Left");
    // The choice follows the moved part, so the Remove below takes out Left and not the part it
    // changed places with.
    EXPECT_EQ(window->ChosenRow(), 1);
    // The undo text names the number the part had before the move.
    EXPECT_EQ(doc.GetUndoText(), "Move part 2: Left");
    window->Remove();
    EXPECT_EQ(doc.GetScore().GetPartCount(), 2);
    doc.UndoOrStepBack();
    // The first undo brings Left back at index 1, the second moves it down to 2, where it began.
    doc.UndoOrStepBack();
    EXPECT_EQ(doc.GetScore().parts[2]->name, "Left");
    EXPECT_GE(layouts, 2);
}

} // namespace
