// The document properties window: each edit control by its id, the three
// ways out through the real data exchange, and its picture.
#include "commands/doc_props_dialog.h"
#include "dialog_fixture.h"

#include <gtest/gtest.h>

namespace {

using commandstest::shownText;
using commandstest::typeText;

// Runs the document properties dialog once for each of its three exits and compares the texts
// handed in, shown and handed back, then checks its layout. Each test starts with fresh prompts, a
// fresh scripted runner and the same five texts. The script acts while the dialog is open, so what
// it types passes through the dialog's own data exchange.
struct DocPropsDialog : ::testing::Test {
    void SetUp() override { commandstest::qtApp(); }
    platform::ScriptedPrompts prompts;
    platform::ScriptedDialogRunner runner;
    STitleTexts texts{"Song", "", "Me", "(c) Me", "Op. 3"};
};

TEST_F(DocPropsDialog, ShowsEachTextInItsControlAndEachButtonEndsWithItsCode)
{
    struct Row {
        int button;
        int result;
        STitleTexts after;
    };
    // Composer and catalogue number keep their start values because the script never types into
    // them.
    const STitleTexts edited{"Lied \xE9t\xE9", "Zwei", "Me", "", "Op. 3"};
    for (const Row& row : {Row{CDocProps::IdInsert, CDocProps::ResultInsert, edited},
             Row{platform::kIdOk, CDocProps::ResultOk, edited},
             Row{platform::kIdCancel, CDocProps::ResultCancel, texts}}) {
        SCOPED_TRACE(row.button);
        STitleTexts shown;
        runner.script([&](platform::DialogBase& dialog) {
            shown = {shownText(dialog, CDocProps::IdTitle), shownText(dialog, CDocProps::IdSubtitle),
                shownText(dialog, CDocProps::IdComposer), shownText(dialog, CDocProps::IdCopyright),
                shownText(dialog, CDocProps::IdCatalogueNumber)};
            typeText(dialog, CDocProps::IdTitle, "Lied \xE9t\xE9");
            typeText(dialog, CDocProps::IdSubtitle, "Zwei");
            typeText(dialog, CDocProps::IdCopyright, "");
            dialog.pressButton(row.button);
        });
        // A fresh copy for each row: edits from one exit cannot reach the next, and Cancel is
        // compared with untouched start texts.
        STitleTexts inOut = texts;
        EXPECT_EQ(commands::DocPropertiesCommand(runner, prompts)(inOut), row.result);
        EXPECT_EQ(shown, texts);
        EXPECT_EQ(inOut, row.after);
    }
    EXPECT_EQ(runner.dialogsRun(), (std::vector<int>{CDocProps::DialogId, CDocProps::DialogId, CDocProps::DialogId}));
    EXPECT_TRUE(prompts.messages().empty());
}

TEST_F(DocPropsDialog, PictureShowsEveryLabelEditAndButton)
{
    CDocProps props;
    props.SetTexts(texts);
    commands::CDocPropsDialog dialog(props, prompts);
    dialog.show();
    const QImage shot = commandstest::saveShot(dialog, "doc_properties_dialog");
    EXPECT_GT(commandstest::distinctColours(shot), 8);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Document properties"));
    // The loop follows the dialog's own field table, so a field added there is checked here too,
    // for existing and for lying wholly inside the window.
    for (const CDocProps::SField& field : CDocProps::Fields()) {
        QWidget* edit = dialog.control(field.controlId);
        ASSERT_NE(edit, nullptr);
        EXPECT_TRUE(dialog.rect().contains(edit->geometry())) << field.label;
    }
    dialog.pressButton(platform::kIdCancel);
}

} // namespace
