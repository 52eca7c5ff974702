// The measure-number dialog: what it opens with, its radio buttons, its
// checks, and the command through it on a laid-out score.
#include "commands/measure_number_dialog.h"
#include "dialog_fixture.h"
#include "numbered_score.h"

#include <QComboBox>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using commands::CMeasureNumberDialog;
using commandstest::kBar;
using commandstest::shownText;
using commandstest::typeText;

// Tests that go through the command queue a script on the runner; the others build the dialog
// directly and need only the prompts.
struct MeasureNumberDialog : commandstest::NumberedScore {
    void SetUp() override { commandstest::qtApp(); }
    platform::ScriptedDialogRunner runner;

    // The control is dereferenced without a check, so the id must belong to a radio button of this
    // dialog.
    static bool checked(CMeasureNumberDialog& dialog, int id)
    {
        return dialog.controlAs<QRadioButton>(id)->isChecked();
    }
};

TEST_F(MeasureNumberDialog, OpensWithTheFormatsModeAndEnablesEveryOnlyInItsMode)
{
    struct Row {
        int quantity;
        int checkedId;
        const char* every;
        bool everyEnabled;
    };
    // One quantity field holds either a mode or a count. The two area constants select their own
    // radio button and leave 5 in the disabled number box; a plain count such as 3 selects the
    // middle mode and appears in the box.
    for (const Row& row : {Row{measnum::FirstOfArea, CMeasureNumberDialog::kTopId, "5", false},
             Row{measnum::LastOfArea, CMeasureNumberDialog::kBottomId, "5", false},
             Row{3, CMeasureNumberDialog::kEveryModeId, "3", true}}) {
        SCOPED_TRACE(row.quantity);
        CMeasureNumberDialog dialog(prompts);
        dialog.SetFormat({measnum::Right, 0, row.quantity, 7});
        dialog.show();
        // Checking the three buttons against the one expected id also proves that the other two
        // are off.
        for (int id : {CMeasureNumberDialog::kTopId, CMeasureNumberDialog::kEveryModeId,
                 CMeasureNumberDialog::kBottomId})
            EXPECT_EQ(checked(dialog, id), id == row.checkedId) << id;
        EXPECT_EQ(shownText(dialog, CMeasureNumberDialog::kEveryId), row.every);
        EXPECT_EQ(dialog.control(CMeasureNumberDialog::kEveryId)->isEnabled(), row.everyEnabled);
        EXPECT_EQ(shownText(dialog, CMeasureNumberDialog::kFirstId), "7");
        EXPECT_EQ(dialog.controlAs<QComboBox>(CMeasureNumberDialog::kAlignId)->currentIndex(), measnum::Right);
        EXPECT_EQ(dialog.GetQuantity(), row.quantity);
        dialog.pressButton(platform::kIdCancel);
    }
}

TEST_F(MeasureNumberDialog, ClickingARadioSetsTheModeAndEveryTakesTheFocus)
{
    CMeasureNumberDialog dialog(prompts);
    dialog.SetFormat({measnum::Left, 0, 4, 1});
    dialog.show();
    // A widget reports hasFocus only inside the active window, so the focus check below depends on
    // this.
    QApplication::setActiveWindow(&dialog);
    auto click = [&](int id) {
        // The click lands near the left edge at half height, where the button's indicator sits, so
        // it does not depend on the length of the label.
        QTest::mouseClick(dialog.control(id), Qt::LeftButton, {}, QPoint(6, dialog.control(id)->height() / 2));
    };
    click(CMeasureNumberDialog::kBottomId);
    EXPECT_EQ(dialog.GetQuantity(), measnum::LastOfArea);
    EXPECT_FALSE(dialog.control(CMeasureNumberDialog::kEveryId)->isEnabled());
    EXPECT_FALSE(checked(dialog, CMeasureNumberDialog::kEveryModeId));
    click(CMeasureNumberDialog::kEveryModeId);
    EXPECT_TRUE(dialog.control(CMeasureNumberDialog::kEveryId)->isEnabled());
    EXPECT_TRUE(dialog.control(CMeasureNumberDialog::kEveryId)->hasFocus());
    // The 4 from SetFormat survives the detour through the bottom mode: disabling the box does not
    // clear it, and returning to its mode brings the count back.
    EXPECT_EQ(dialog.GetQuantity(), 4);
    commandstest::saveShot(dialog, "measure_number_dialog");
    dialog.pressButton(platform::kIdCancel);
}

TEST_F(MeasureNumberDialog, AFirstNumberOutOfRangeIsRefusedAndNothingChanges)
{
    LayOut(12);
    // The script is queued first and runs when the command opens its dialog.
    runner.script([&](platform::DialogBase& dialog) {
        QApplication::setActiveWindow(&dialog);
        // 400001 is one above the highest number accepted, so this tests the upper limit itself.
        typeText(dialog, CMeasureNumberDialog::kFirstId, "400001");
        dialog.pressButton(platform::kIdOk);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(QApplication::focusWidget(), dialog.control(CMeasureNumberDialog::kFirstId));
        // The refused OK left the dialog open, so the script has to end it. Leaving by Cancel is
        // also what lets the checks below expect no numbers and no undo step.
        dialog.pressButton(platform::kIdCancel);
    });
    commands::RunMeasureNumbersCommand(doc, runner, prompts);
    ASSERT_EQ(prompts.messages().size(), 1U);
    EXPECT_EQ(prompts.messages()[0].text, "Please enter an integer between 0 and 400000.");
    EXPECT_TRUE(Texts().empty());
    EXPECT_EQ(doc.GetUndoText(), "");
}

TEST_F(MeasureNumberDialog, TheCommandNumbersTheScoreAsOneStep)
{
    LayOut(12);
    std::string shownFrom;
    runner.script([&](platform::DialogBase& dialog) {
        // Kept in a variable outside the script, because the dialog is the command's own and the
        // comparison comes after the command returns.
        shownFrom = shownText(dialog, CMeasureNumberDialog::kFromId);
        dialog.controlAs<QComboBox>(CMeasureNumberDialog::kAlignId)->setCurrentIndex(measnum::Left);
        // A click, unlike setting the index above, acts as the user would and switches the mode,
        // which enables the number box before text is typed into it.
        dialog.controlAs<QRadioButton>(CMeasureNumberDialog::kEveryModeId)->click();
        typeText(dialog, CMeasureNumberDialog::kEveryId, "4");
        typeText(dialog, CMeasureNumberDialog::kFirstId, "2");
        commandstest::saveShot(dialog, "measure_number_dialog_filled");
        dialog.pressButton(platform::kIdOk);
    });
    commands::RunMeasureNumbersCommand(doc, runner, prompts);
    EXPECT_EQ(shownFrom, "1:1");
    // Measure index i carries number i + 2, and with a step of 4 the numbers 5, 9 and 13 are
    // shown: indexes 3, 7 and 11. Index 0 would be number 2 and stays bare.
    EXPECT_EQ(NumberedMeasures(), (std::vector<int>{3, 7, 11}));
    // The second field is 1 because the numbering started at 1:1, the beginning of the score.
    EXPECT_EQ(GetDocumentMeasureNumberFormat(doc), (SMeasureNumberFormat{measnum::Left, 1, 4, 2}));
    EXPECT_EQ(doc.GetUndoText(), "Change measurenumber position");
    EXPECT_EQ(runner.dialogsRun(), (std::vector<int>{CMeasureNumberDialog::kDialogId}));
}

} // namespace
