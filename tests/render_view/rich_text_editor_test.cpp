/*
 * Drives the rich text editor with key events and commands and checks what arrives in the text
 * model behind it. The fixture ties one editor to a model and to a clipboard held in memory, then
 * shows and focuses it, so typing works from the first line of a test. Input goes through the
 * widget, while results are mostly read straight from the model. Paste tests put formats on the
 * clipboard first, and the font dialog is replaced by a function, so no test waits for a user.
 */
#include "view_test_support.h"

#include "model/text_edit.h"
#include "platform/clipboard.h"
#include "render/view/rich_text_editor.h"

#include <QMenu>
#include <QTest>

namespace {

using view_test::SavePicture;

class RichTextEditor : public ::testing::Test {
protected:
    RichTextEditor()
        : editor(edit, nullptr, &clipboard)
    {
        editor.resize(420, 120);
        editor.SetZoom(150);
        editor.show();
        // The window has to be on screen before it can take the focus. EXPECT is used because
        // ASSERT returns from the function, which a constructor does not allow.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&editor));
        editor.setFocus();
    }

    QAction* MenuAction(QMenu& menu, int command)
    {
        // Actions are told apart by the command number in their data, not by their text; null
        // means that the menu lacks the command.
        for (QAction* action : menu.actions())
            if (action->data().toInt() == command)
                return action;
        return nullptr;
    }

    // The model and the clipboard are declared before the editor that uses them, so they are built
    // first and destroyed last.
    CED_TextEdit edit;
    platform::MemoryClipboard clipboard;
    CRichTextEditor editor;
};

TEST_F(RichTextEditor, TakesTypingCaretMovesAndDeletion)
{
    QTest::keyClicks(&editor, "Adagio");
    EXPECT_EQ(edit.GetPlainText(), "Adagio");
    QTest::keyClick(&editor, Qt::Key_Backspace);
    QTest::keyClick(&editor, Qt::Key_Home);
    QTest::keyClick(&editor, Qt::Key_Delete);
    QTest::keyClick(&editor, Qt::Key_Return);
    // Backspace leaves "Adagi", Home and Delete leave "dagi", and Return puts the line break in
    // front.
    EXPECT_EQ(edit.GetPlainText(), "\ndagi");
    QTest::keyClick(&editor, Qt::Key_End);
    QTest::keyClick(&editor, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(&editor, Qt::Key_Left, Qt::ShiftModifier);
    // End puts the caret at 5, after the break and four letters, and two steps left extend the
    // selection to 3. The range is given from low to high.
    EXPECT_EQ(edit.GetSelection(), (platform::rtf::TextRange{3, 5}));
}

TEST_F(RichTextEditor, TheMenuShowsTheSelectionsEffectsAndAPasteOnlyForText)
{
    QTest::keyClicks(&editor, "Presto");
    // The caret stands behind the typed word, so Shift+Home selects all of it.
    QTest::keyClick(&editor, Qt::Key_Home, Qt::ShiftModifier);
    QTest::keyClick(&editor, Qt::Key_B, Qt::ControlModifier);
    auto menu = editor.MakeContextMenu();
    ASSERT_NE(MenuAction(*menu, CED_TextEdit::CmdBold), nullptr);
    EXPECT_TRUE(MenuAction(*menu, CED_TextEdit::CmdBold)->isChecked());
    EXPECT_FALSE(MenuAction(*menu, CED_TextEdit::CmdItalic)->isChecked());
    EXPECT_FALSE(MenuAction(*menu, CED_TextEdit::CmdPaste)->isEnabled());
    menu->popup(editor.mapToGlobal(QPoint(20, 20)));
    SavePicture(view_test::Grab(*menu), "rich-text-editor-menu");
    menu->hide();

    // A format the editor cannot insert as text must not enable the paste, even though the
    // clipboard is not empty.
    clipboard.setFormats({{"Tirvonote10", {1, 2, 3}}});
    EXPECT_FALSE(editor.CommandState(CED_TextEdit::CmdPaste)->enabled);
    clipboard.setFormats({{std::string(platform::ClipboardText), {'x'}}});
    EXPECT_TRUE(editor.CommandState(CED_TextEdit::CmdPaste)->enabled);
}

TEST_F(RichTextEditor, PastesRichTextBeforePlainText)
{
    const std::string rtf = R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0\b Forte\b0})";
    // Both formats are offered with different words, so the text that arrives shows which one was
    // taken.
    clipboard.setFormats({{std::string(platform::ClipboardRichText), {rtf.begin(), rtf.end()}},
        {std::string(platform::ClipboardText), {'p', 'l', 'a', 'i', 'n'}}});
    ASSERT_TRUE(editor.ExecuteCommand(CED_TextEdit::CmdPaste));
    EXPECT_EQ(edit.GetPlainText(), "Forte");
    edit.SetSelection(0, 5);
    EXPECT_TRUE(edit.GetCommandState(CED_TextEdit::CmdBold)->checked);

    clipboard.setFormats({{std::string(platform::ClipboardText), {'p', 'l', 'a', 'i', 'n'}}});
    // Drops the selection made above; otherwise the paste would replace "Forte" instead of
    // following it.
    editor.SetCaret(5, false);
    editor.ExecuteCommand(CED_TextEdit::CmdPaste);
    EXPECT_EQ(edit.GetPlainText(), "Forteplain");
}

TEST_F(RichTextEditor, CopiesRichAndPlainText)
{
    QTest::keyClicks(&editor, "Lento");
    QTest::keyClick(&editor, Qt::Key_Home, Qt::ShiftModifier);
    QTest::keyClick(&editor, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(clipboard.hasFormat(platform::ClipboardRichText));
    const auto text = clipboard.read(platform::ClipboardText, 100);
    ASSERT_TRUE(text);
    // Only the first five bytes are compared, so whatever follows the word, such as a terminator,
    // does not matter.
    EXPECT_EQ(std::string(text->begin(), text->end()).substr(0, 5), "Lento");
}

TEST_F(RichTextEditor, TheFontDialogChangesOnlyWhatWasChosen)
{
    QTest::keyClicks(&editor, "Vivace");
    QTest::keyClick(&editor, Qt::Key_Home, Qt::ShiftModifier);
    // The choice starts as a copy of the current one and changes face, height, underline and
    // colour. Italic is left alone and must still be off afterwards.
    editor.SetFontDialog([](const CED_TextEdit::FontChoice& current) {
        CED_TextEdit::FontChoice choice = current;
        choice.font.face = "Liberation Serif";
        choice.font.height = -32;
        choice.font.underline = true;
        choice.colour = 0x0000C0;
        return std::optional<CED_TextEdit::FontChoice>(choice);
    });
    ASSERT_TRUE(editor.ExecuteCommand(CED_TextEdit::CmdFont));
    EXPECT_TRUE(edit.GetCommandState(CED_TextEdit::CmdUnderscore)->checked);
    EXPECT_FALSE(edit.GetCommandState(CED_TextEdit::CmdItalic)->checked);
    SavePicture(view_test::Grab(editor), "rich-text-editor");

    // An empty optional stands for a cancelled dialog and must leave the content exactly as it
    // was.
    editor.SetFontDialog([](const CED_TextEdit::FontChoice&) { return std::optional<CED_TextEdit::FontChoice>(); });
    const platform::rtf::Document before = edit.GetContent();
    editor.ExecuteCommand(CED_TextEdit::CmdFont);
    EXPECT_EQ(edit.GetContent(), before);
}

} // namespace
