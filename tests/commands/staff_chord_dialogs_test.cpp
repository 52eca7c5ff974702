// The new-staff dialog (its entries, the staff setup text of each kind and
// grid, the name check), the insert-chord dialog's caret and the staff grid dialog.
#include "commands/staff_chord_dialogs.h"
#include "commands/system_grid_dialog.h"
#include "dialog_fixture.h"
#include "platform/prompts.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

using commands::CAddBarDialog;

// The staff sizes offered to the dialog, all different so that a wrong pick shows in the setup
// text. The pedal grid ends in 40, solo in 80, big in 100 and Stradella in 120; a dialog left at
// its defaults gives 64.
constexpr std::array<int, 5> kSizes{40, 64, 80, 100, 120};

// Reads the part list from top to bottom, so the comparisons cover the order as well as the names.
std::vector<std::string> entries(CAddBarDialog& dialog)
{
    std::vector<std::string> found;
    auto* parts = dialog.controlAs<QComboBox>(CAddBarDialog::kPartId);
    for (int i = 0; i < parts->count(); ++i)
        found.push_back(parts->itemText(i).toStdString());
    return found;
}

TEST(AddBarDialog, ListsThePartsThenPedalThenNewWithNewChosen)
{
    commandstest::qtApp();
    platform::ScriptedPrompts prompts;
    CAddBarDialog dialog(kSizes, {"Right", "Left"}, prompts);
    dialog.show();
    EXPECT_EQ(entries(dialog), (std::vector<std::string>{"Right", "Left", "Pedal", "new"}));
    EXPECT_EQ(dialog.controlAs<QComboBox>(CAddBarDialog::kPartId)->currentIndex(), 3);
    EXPECT_GT(commandstest::distinctColours(commandstest::saveShot(dialog, "add_bar_dialog")), 4);

    // A part named PEDAL counts as the pedal whatever its case, so no second one is added.
    CAddBarDialog withPedal(kSizes, {"Right", "PEDAL"}, prompts);
    withPedal.show();
    EXPECT_EQ(entries(withPedal), (std::vector<std::string>{"Right", "PEDAL", "new"}));

    // Row 2 is the Pedal entry the dialog added itself. It stands for a part that does not exist
    // yet, hence the new part and the index -1.
    dialog.controlAs<QComboBox>(CAddBarDialog::kPartId)->setCurrentIndex(2);
    dialog.pressButton(platform::kIdOk);
    EXPECT_TRUE(dialog.IsNewPart());
    EXPECT_EQ(dialog.GetPartIndex(), -1);
    EXPECT_EQ(dialog.GetPartName(), "Pedal");
}

TEST(AddBarDialog, GivesTheStaffSetupTextOfItsKindAndGrid)
{
    commandstest::qtApp();
    platform::ScriptedPrompts prompts;
    struct Case {
        int kindButton;
        int grid; // -1 keeps the kind's own
        const char* text;
    };
    // The text holds the name, the lowest and highest key, and two numbers, the last being the
    // size. Stradella has ACC in place of the two keys.
    const Case cases[] = {{CAddBarDialog::kStradellaId, -1, "Stradella,ACC,1000,120"},
        {CAddBarDialog::kPianoId, CAddBarDialog::GridSolo, "Piano,C3,E4,1000,80"},
        {CAddBarDialog::kPianoId, CAddBarDialog::GridBig, "Piano,C1,B4,1000,100"},
        {CAddBarDialog::kPianoId, CAddBarDialog::GridPedal, "Piano,C1,B2,1000,40"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new dialog for each case, so a kind or grid chosen earlier cannot leak into the next.
        CAddBarDialog dialog(kSizes, {"Right"}, prompts);
        dialog.show();
        dialog.controlAs<QRadioButton>(c.kindButton)->click();
        // Set after the kind is clicked, because a kind brings its own grid and would replace one
        // chosen before.
        if (c.grid >= 0)
            dialog.controlAs<QComboBox>(CAddBarDialog::kGridId)->setCurrentIndex(c.grid);
        dialog.pressButton(platform::kIdOk);
        EXPECT_EQ(dialog.resultId(), platform::kIdOk);
        EXPECT_EQ(dialog.GetBarDefinition(), c.text);
        EXPECT_TRUE(dialog.IsNewPart());
    }
}

TEST(AddBarDialog, RefusesANameTheStaffSetupCannotHold)
{
    commandstest::qtApp();
    platform::ScriptedPrompts prompts;
    CAddBarDialog dialog(kSizes, {"Right"}, prompts);
    dialog.show();
    // A colon, a comma and a name of spaces alone. The same dialog takes all three, since each
    // refusal leaves it open.
    for (const char* bad : {"Left:hand", "a,b", "   "}) {
        commandstest::typeText(dialog, CAddBarDialog::kNameId, bad);
        dialog.pressButton(platform::kIdOk);
        EXPECT_EQ(dialog.resultId(), 0) << bad;
    }
    // One message for each refused name; the assertion also guards the index below.
    ASSERT_EQ(prompts.messages().size(), 3u);
    EXPECT_EQ(prompts.messages()[0].text, "Voer een geldige naam zonder komma of dubbele punt in.");
    // Spaces around the name are cut off, and the same dialog still accepts a good name after
    // three refusals.
    commandstest::typeText(dialog, CAddBarDialog::kNameId, "  Organ  ");
    dialog.pressButton(platform::kIdOk);
    EXPECT_EQ(dialog.resultId(), platform::kIdOk);
    EXPECT_EQ(dialog.GetPartName(), "Organ");
    EXPECT_EQ(dialog.GetBarDefinition(), "Organ,C1,B4,1000,64");
}

TEST(InsertChordDialog, TypingGoesOnAfterTheFirstCharacter)
{
    commandstest::qtApp();
    platform::ScriptedPrompts prompts;
    commands::CInsertChordDialog dialog(prompts);
    dialog.chord = "C";
    dialog.show();
    auto* edit = dialog.controlAs<QLineEdit>(commands::CInsertChordDialog::kChordId);
    edit->setCursorPosition(0);
    // Focus is taken away first, because setFocus on a field that already has it sends no focus
    // event and the caret would stay at 0.
    edit->clearFocus();
    dialog.activateWindow();
    edit->setFocus();
    // Delivers the window and focus events that are still waiting before the caret is read.
    QApplication::processEvents();
    EXPECT_EQ(edit->cursorPosition(), 1);
    EXPECT_EQ(commandstest::shownText(dialog, commands::CInsertChordDialog::kChordId), "C");
}

} // namespace

TEST(SystemGridDialog, TakesGridSizesFromTwoToAThousand)
{
    commandstest::qtApp();
    struct Case {
        const char* text;
        bool accepted;
    };
    // Both limits and the first value beyond each: 2 and 1000 pass, 1 and 1001 do not.
    for (const Case c : {Case{"2", true}, Case{"1000", true}, Case{"1", false}, Case{"1001", false}}) {
        SCOPED_TRACE(c.text);
        platform::ScriptedPrompts prompts;
        commands::CSystemGridDialog dialog(prompts);
        // Set before the dialog runs; the script checks that the field opens with this value.
        dialog.grid = 64;
        platform::ScriptedDialogRunner runner;
        runner.script([&c](platform::DialogBase& d) {
            EXPECT_EQ(d.controlAs<QLineEdit>(commands::CSystemGridDialog::kGridId)->text(), QStringLiteral("64"));
            d.controlAs<QLineEdit>(commands::CSystemGridDialog::kGridId)->setText(QString::fromLatin1(c.text));
            d.pressButton(platform::kIdOk);
            if (!c.accepted) {
                EXPECT_EQ(d.resultId(), 0) << "the dialog stays open";
                // A refused value leaves the dialog open, so the script has to end it itself.
                d.pressButton(platform::kIdCancel);
            }
        });
        const int result = runner.runModal(dialog);
        EXPECT_EQ(result, c.accepted ? platform::kIdOk : platform::kIdCancel);
        // Compared for accepted values alone; after Cancel the test makes no claim about the grid.
        if (c.accepted) {
            EXPECT_EQ(dialog.grid, std::stoi(c.text));
        }
        EXPECT_EQ(prompts.messages().size(), c.accepted ? 0U : 1U) << "the range message";
    }
    // A separate dialog, shown without a modal run, so the picture has the starting value and no
    // script is needed.
    platform::ScriptedPrompts prompts;
    commands::CSystemGridDialog shown(prompts);
    shown.grid = 64;
    shown.show();
    EXPECT_GT(commandstest::distinctColours(commandstest::saveShot(shown, "system_grid_dialog")), 4);
}
