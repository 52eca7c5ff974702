// The in-place editor of a text block: shown over the block while its text
// is edited, it paints the block's formatted text at the view's zoom, takes
// typing, caret moves and selection with the mouse and the keyboard, and
// offers the editing commands (effects, alignment, font, clipboard, undo) on
// its context menu and their shortcuts. The text itself lives in the
// element's CED_TextEdit; the editor holds only the caret.
#pragma once

#include "model/text_edit.h"
#include "platform/clipboard.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QMenu;
class QTextDocument;

class CRichTextEditor : public QWidget {
public:
    // Asks the user for a font, starting from the selection's; none for
    // Cancel.
    using FontDialog =
        std::function<std::optional<CED_TextEdit::FontChoice>(const CED_TextEdit::FontChoice& current)>;

    // `edit` must outlive the editor; without a clipboard the system's is used.
    explicit CRichTextEditor(CED_TextEdit& edit, QWidget* parent = nullptr, platform::Clipboard* clipboard = nullptr);
    ~CRichTextEditor() override;

    void SetZoom(int percent);
    void SetFontDialog(FontDialog dialog) { fontDialog_ = std::move(dialog); }

    // Runs an editing command; false for a command that is not the editor's.
    bool ExecuteCommand(int command);
    // Enabled and checked state of a command, Paste by what the clipboard
    // holds; none for commands that are not the editor's.
    std::optional<CED_TextEdit::CommandState> CommandState(int command) const;
    // The context menu with every command in its current state.
    std::unique_ptr<QMenu> MakeContextMenu();

    std::size_t CaretPosition() const { return caret_; }
    void SetCaret(std::size_t position, bool extendSelection);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    std::unique_ptr<QTextDocument> LayOut() const;
    std::size_t PositionAt(QPoint point) const;
    void ReplaceSelection(std::string_view cp1252Text);
    void ChooseFont();
    void Copy();
    void Paste();
    void Changed();

    CED_TextEdit& edit_;
    std::unique_ptr<platform::Clipboard> ownClipboard_;
    platform::Clipboard* clipboard_;
    FontDialog fontDialog_;
    int zoom_ = 100;
    std::size_t anchor_ = 0;
    std::size_t caret_ = 0;
};
