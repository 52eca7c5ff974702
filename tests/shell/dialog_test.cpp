// The dialog base's data exchange and its refusals, the scripted runner, and
// the language dialog built on it.
#include "platform/qt_dialog_base.h"
#include "shell/language_dialog.h"
#include "shell_fixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using platform::kIdCancel;
using platform::kIdOk;

constexpr int kCountId = 1001;
constexpr int kNameId = 1002;

// A dialog with a count of 1 to 10 and a name.
class CountDialog final : public platform::DialogBase {
public:
    // These starting values are what the controls show on opening and what a refused or cancelled
    // dialog must still hold.
    int count = 3;
    std::string name = "Piano";

    // 500 is the dialog id, which the scripted runner reports back in dialogsRun().
    explicit CountDialog(platform::Prompts& prompts) : DialogBase(500, prompts)
    {
        auto* layout = new QVBoxLayout(this);
        auto* countEdit = new QLineEdit(this);
        auto* nameEdit = new QLineEdit(this);
        // The id ties the control to doDataExchange and to controlAs in the tests, so the three
        // must agree.
        addControl(kCountId, countEdit);
        addControl(kNameId, nameEdit);
        layout->addWidget(nameEdit);
        layout->addWidget(countEdit);
        layout->addWidget(makeOkCancelButtons());
    }

protected:
    // One function serves both directions: it fills the controls when the dialog opens and reads
    // them back on OK.
    void doDataExchange(platform::DataExchange& dx) override
    {
        dx.text(kNameId, name);
        // The bounds are inclusive: 10 is accepted, 0 and 12 are refused.
        dx.integer(kCountId, count, 1, 10);
    }
};

struct DialogTest : ::testing::Test {
    // Qt needs its application object before the first widget is built.
    void SetUp() override { shelltest::qtApp(); }
    platform::ScriptedPrompts prompts;
};

TEST_F(DialogTest, ARangeRefusalShowsTheMessageFocusesTheControlAndKeepsTheDialogOpen)
{
    struct Row {
        const char* typed;
        const char* message;
    };
    // A null message checks just that something was shown. "3x" must be refused whole, not read as
    // 3.
    for (const Row& row : {Row{"12", "Please enter an integer between 1 and 10."}, Row{"0", nullptr},
             Row{"seven", "Please enter an integer."}, Row{"3x", "Please enter an integer."}}) {
        // Fresh prompts for each row, so the count of one message below belongs to this row alone.
        platform::ScriptedPrompts local;
        CountDialog dialog(local);
        dialog.show();
        auto* edit = dialog.controlAs<QLineEdit>(kCountId);
        edit->setText(QString::fromLatin1(row.typed));
        dialog.pressButton(kIdOk);
        // Lets pending focus changes take effect before the focus widget is read.
        QApplication::processEvents();
        SCOPED_TRACE(row.typed);
        ASSERT_EQ(local.messages().size(), 1U);
        if (row.message != nullptr) {
            EXPECT_EQ(local.messages()[0].text, row.message);
        }
        EXPECT_TRUE(dialog.isVisible());
        // 0 means the dialog has not ended yet; OK or Cancel would have left its own id here.
        EXPECT_EQ(dialog.resultId(), 0);
        EXPECT_EQ(QApplication::focusWidget(), edit);
        EXPECT_EQ(dialog.count, 3) << "a refused field keeps its value";
        if (std::string(row.typed) == "12")
            shelltest::saveShot(dialog, "dialog_range_refused");
    }
}

TEST_F(DialogTest, OkSavesEveryFieldAndCancelNone)
{
    CountDialog dialog(prompts);
    dialog.show();
    EXPECT_EQ(dialog.controlAs<QLineEdit>(kCountId)->text(), "3") << "the fields are loaded when it opens";
    EXPECT_EQ(dialog.controlAs<QLineEdit>(kNameId)->text(), "Piano");
    // The spaces around the number are ignored, so this reads as 10, the upper bound.
    dialog.controlAs<QLineEdit>(kCountId)->setText(QStringLiteral(" 10 "));
    dialog.controlAs<QLineEdit>(kNameId)->setText(QStringLiteral("Fl\u00FCte"));
    dialog.pressButton(kIdOk);
    EXPECT_EQ(dialog.resultId(), kIdOk);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.count, 10);
    // The u-umlaut is the single byte FC in Windows-1252, where UTF-8 would give two. The escape
    // ends before the t, which is no hex digit.
    EXPECT_EQ(dialog.name, "Fl\xFCte") << "texts come back in Windows-1252";
    EXPECT_TRUE(prompts.messages().empty());

    CountDialog other(prompts);
    other.show();
    other.controlAs<QLineEdit>(kCountId)->setText(QStringLiteral("4"));
    other.pressButton(kIdCancel);
    EXPECT_EQ(other.resultId(), kIdCancel);
    EXPECT_EQ(other.count, 3);
}

TEST_F(DialogTest, TheScriptedRunnerAnswersThroughTheRealValidation)
{
    platform::ScriptedDialogRunner runner;
    // The script runs inside runModal and presses the real OK button, so the range check applies:
    // 99 is refused with one message, then 9 closes the dialog.
    runner.script([](platform::DialogBase& d) {
        d.controlAs<QLineEdit>(kCountId)->setText(QStringLiteral("99"));
        d.pressButton(kIdOk); // refused: stays open
        d.controlAs<QLineEdit>(kCountId)->setText(QStringLiteral("9"));
        d.pressButton(kIdOk);
    });
    CountDialog dialog(prompts);
    EXPECT_EQ(runner.runModal(dialog), kIdOk);
    EXPECT_EQ(dialog.count, 9);
    EXPECT_EQ(prompts.messages().size(), 1U);
    CountDialog unanswered(prompts);
    // The one script was used up by the first dialog, so this run finds none.
    EXPECT_EQ(runner.runModal(unanswered), kIdCancel) << "without an answer the runner cancels";
    EXPECT_EQ(runner.dialogsRun(), (std::vector<int>{500, 500}));
}

TEST_F(DialogTest, TheLanguageDialogPreselectsBySettingOrSystemAndStoresTheLocaleId)
{
    struct Row {
        const char* stored; // nullptr: absent
        const char* system;
        int preselected;    // 0 nederlands, 1 engels
    };
    // With nothing stored the system language decides; a stored value overrides it. 2057 is not a
    // value this dialog stores, yet it selects engels even on a Dutch system.
    for (const Row& row : {Row{nullptr, "NLD", 0}, Row{nullptr, "ENU", 1}, Row{"1043", "ENU", 0},
             Row{"1033", "NLD", 1}, Row{"2057", "NLD", 1}}) {
        platform::MemorySettings settings;
        if (row.stored != nullptr)
            settings.setString("Settings", "Language", row.stored);
        shell::CLanguageRestartDialog dialog(settings, prompts, row.system);
        dialog.show();
        auto* list = dialog.controlAs<QComboBox>(shell::CLanguageRestartDialog::kListId);
        EXPECT_EQ(list->currentIndex(), row.preselected) << (row.stored ? row.stored : "absent") << " " << row.system;
        // Picks the other of the two entries, so OK has to store a change: a preselected 0 becomes
        // 1 and "1033" is expected.
        list->setCurrentIndex(1 - row.preselected);
        dialog.pressButton(kIdOk);
        EXPECT_EQ(settings.getString("Settings", "Language", ""), row.preselected == 0 ? "1033" : "1043");
    }
    platform::MemorySettings untouched;
    shell::CLanguageRestartDialog cancelled(untouched, prompts, "NLD");
    cancelled.show();
    shelltest::saveShot(cancelled, "language_dialog");
    cancelled.pressButton(kIdCancel);
    // Cancel must leave the key absent, so that the system language goes on deciding at the next
    // start.
    EXPECT_FALSE(untouched.contains("Settings", "Language"));
}

} // namespace
