/*
 * Turns mouse, keyboard and menu input into calls on the CED_TextEdit, which owns the text and the
 * selection. Anchor and caret mirror that selection in two directions: SetCaret pushes them into
 * the element, and Changed pulls them back after the element has altered its text, so each edit
 * has to end in Changed. Shortcuts and the context menu meet in ExecuteCommand. No layout is kept:
 * painting and hit testing each build a fresh QTextDocument from the present content.
 */
#include "render/view/rich_text_editor.h"

#include "platform/qt_clipboard.h"
#include "platform/qt_rich_text.h"
#include "platform/text_encoding.h"
#include "platform/string_table.h"
#include "render/paint_string_ids.h"

#include <QAbstractTextDocumentLayout>
#include <QContextMenuEvent>
#include <QFontDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace {

// The longest clipboard text the editor pastes.
constexpr std::size_t kMaxPasteBytes = 16 * 1024 * 1024;

// One line of the context menu; command 0 stands for a separator, and its text id is not read.
struct SCommandItem {
    int command;
    int textId;
};

const SCommandItem kMenuItems[] = {
    {CED_TextEdit::CmdBold, str::PaintMenuBold},
    {CED_TextEdit::CmdItalic, str::PaintMenuItalic},
    {CED_TextEdit::CmdUnderscore, str::PaintMenuUnderscore},
    {0, 0},
    {CED_TextEdit::CmdAlignLeft, str::PaintMenuAlignLeft},
    {CED_TextEdit::CmdAlignCenter, str::PaintMenuAlignCenter},
    {CED_TextEdit::CmdAlignRight, str::PaintMenuAlignRight},
    {0, 0},
    {CED_TextEdit::CmdFont, str::PaintMenuFont},
    {0, 0},
    {CED_TextEdit::CmdCopy, str::PaintMenuCopy},
    {CED_TextEdit::CmdCut, str::PaintMenuCut},
    {CED_TextEdit::CmdPaste, str::PaintMenuPaste},
    {CED_TextEdit::CmdUndo, str::PaintMenuUndo},
};

// Copies byte for byte without decoding, so the encoding stays as the clipboard delivered it.
std::string BytesText(const std::vector<std::uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// The system's font dialog, in screen pixels.
std::optional<CED_TextEdit::FontChoice> AskFont(const CED_TextEdit::FontChoice& current)
{
    // The element keeps face names in cp1252 while Qt takes Unicode, hence the conversion here and
    // back again below.
    QFont font(QString::fromStdString(platform::cp1252ToUtf8(current.font.face)));
    // The height can carry a sign, and Qt accepts only pixel sizes above 0, so 0 becomes 1.
    font.setPixelSize(std::max(1, std::abs(current.font.height)));
    font.setBold(current.font.weight > 400);
    font.setItalic(current.font.italic);
    font.setUnderline(current.font.underline);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, font, nullptr, QString(), QFontDialog::DontUseNativeDialog);
    if (!ok)
        return std::nullopt;
    // Starting from the current choice keeps whatever the dialog does not offer.
    CED_TextEdit::FontChoice choice = current;
    choice.font.face = platform::utf8ToCp1252(chosen.family().toStdString());
    // A QFont is sized in pixels or in points, and pixelSize() is -1 for the latter. Points are
    // converted at 96 per inch: 12 pt gives 16 pixels, stored as -16.
    choice.font.height = chosen.pixelSize() > 0 ? -chosen.pixelSize() : -std::lround(chosen.pointSizeF() * 96 / 72);
    choice.font.weight = chosen.bold() ? 700 : 400;
    choice.font.italic = chosen.italic();
    choice.font.underline = chosen.underline();
    return choice;
}

} // namespace

// Creates a clipboard of its own only when none is passed in. clipboard_ takes its pointer from
// ownClipboard_, so ownClipboard_ must stay declared before it in the class.
CRichTextEditor::CRichTextEditor(CED_TextEdit& edit, QWidget* parent, platform::Clipboard* clipboard)
    : QWidget(parent)
    , edit_(edit)
    , ownClipboard_(clipboard ? nullptr : std::make_unique<platform::QtClipboard>())
    , clipboard_(clipboard ? clipboard : ownClipboard_.get())
    , fontDialog_(AskFont)
{
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer clears the background with this attribute, so paintEvent must cover the whole
    // widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::IBeamCursor);
    const auto selection = edit_.GetSelection();
    anchor_ = selection.start;
    caret_ = selection.end;
}

CRichTextEditor::~CRichTextEditor() = default;

void CRichTextEditor::SetZoom(int percent)
{
    // At least 1 percent, since 0 would scale the text to nothing.
    zoom_ = std::max(percent, 1);
    update();
}

std::unique_ptr<QTextDocument> CRichTextEditor::LayOut() const
{
    // An inch has 1440 twips. At 100 percent and 96 dpi, 240 twips (12 pt) become 16 pixels.
    const double unitsPerTwip = zoom_ / 100.0 * logicalDpiY() / 1440.0;
    auto document = platform::MakeTextDocument(edit_.GetContent(), unitsPerTwip);
    // Lines wrap at the widget's width. PositionAt and paintEvent both lay out through here, so a
    // click lands on the character that is drawn there.
    document->setTextWidth(width());
    return document;
}

std::size_t CRichTextEditor::PositionAt(QPoint point) const
{
    const auto document = LayOut();
    const int position = document->documentLayout()->hitTest(QPointF(point), Qt::FuzzyHit);
    // A point without any hit counts as the end of the text.
    return position < 0 ? platform::rtf::textLength(edit_.GetContent()) : static_cast<std::size_t>(position);
}

// The anchor is the fixed end of the selection and the caret the moving one, which may lie before
// it. The element gets them in order: anchor 5 and caret 2 select 2 to 5. Positions past the end
// are cut to the text's length.
void CRichTextEditor::SetCaret(std::size_t position, bool extendSelection)
{
    caret_ = std::min(position, platform::rtf::textLength(edit_.GetContent()));
    if (!extendSelection)
        anchor_ = caret_;
    edit_.SetSelection(std::min(anchor_, caret_), std::max(anchor_, caret_));
    update();
}

void CRichTextEditor::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const auto document = LayOut();
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, Qt::black);
    // -1 draws no caret while the widget lacks the focus.
    context.cursorPosition = hasFocus() ? static_cast<int>(caret_) : -1;
    if (anchor_ != caret_) {
        QAbstractTextDocumentLayout::Selection selection;
        selection.cursor = QTextCursor(document.get());
        selection.cursor.setPosition(static_cast<int>(anchor_));
        selection.cursor.setPosition(static_cast<int>(caret_), QTextCursor::KeepAnchor);
        selection.format.setBackground(palette().highlight());
        selection.format.setForeground(palette().highlightedText());
        context.selections.append(selection);
    }
    document->documentLayout()->draw(&painter, context);
    painter.setPen(QColor(192, 192, 192));
    // A one-pixel pen draws the right and bottom edges one pixel outside the rectangle, so it is
    // shrunk to keep them visible.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

// Takes over the element's selection after an edit. The caret goes to its end, whichever way the
// user had dragged.
void CRichTextEditor::Changed()
{
    const auto selection = edit_.GetSelection();
    anchor_ = selection.start;
    caret_ = selection.end;
    update();
}

void CRichTextEditor::ReplaceSelection(std::string_view cp1252Text)
{
    if (cp1252Text.empty())
        edit_.CutSelection(); // the cut text is dropped: deleting is no clipboard command
    else
        edit_.PastePlainText(cp1252Text);
    Changed();
}

void CRichTextEditor::keyPressEvent(QKeyEvent* event)
{
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const std::size_t length = platform::rtf::textLength(edit_.GetContent());
    static const std::pair<QKeySequence::StandardKey, int> shortcuts[] = {
        {QKeySequence::Bold, CED_TextEdit::CmdBold}, {QKeySequence::Italic, CED_TextEdit::CmdItalic},
        {QKeySequence::Underline, CED_TextEdit::CmdUnderscore}, {QKeySequence::Copy, CED_TextEdit::CmdCopy},
        {QKeySequence::Cut, CED_TextEdit::CmdCut}, {QKeySequence::Paste, CED_TextEdit::CmdPaste},
        {QKeySequence::Undo, CED_TextEdit::CmdUndo}};
    for (const auto& [key, command] : shortcuts)
        if (event->matches(key)) {
            // A disabled command still uses up its key, so the shortcut is not typed or handed on.
            if (CommandState(command).value_or(CED_TextEdit::CommandState{false, false}).enabled)
                ExecuteCommand(command);
            return;
        }
    switch (event->key()) {
    // The position is unsigned: 0 - 1 would wrap to a huge value, which SetCaret would cut to the
    // end of the text. Stepping right needs no such check.
    case Qt::Key_Left: SetCaret(caret_ > 0 ? caret_ - 1 : 0, shift); return;
    case Qt::Key_Right: SetCaret(caret_ + 1, shift); return;
    case Qt::Key_Home: SetCaret(0, shift); return;
    case Qt::Key_End: SetCaret(length, shift); return;
    case Qt::Key_Backspace:
        // Without a selection the character before the caret is selected first: at caret 5 the
        // anchor stays at 5 and the caret moves to 4, so 4 to 5 is deleted. Delete does the same
        // forwards.
        if (anchor_ == caret_ && caret_ > 0)
            SetCaret(caret_ - 1, true);
        ReplaceSelection({});
        return;
    case Qt::Key_Delete:
        if (anchor_ == caret_ && caret_ < length)
            SetCaret(caret_ + 1, true);
        ReplaceSelection({});
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter: ReplaceSelection("\n"); return;
    default: break;
    }
    const QString text = event->text();
    // Keys whose text is a control character, such as Escape, go on to QWidget, which leaves them
    // to the parent.
    if (!text.isEmpty() && text.at(0).isPrint()) {
        ReplaceSelection(platform::utf8ToCp1252(text.toStdString()));
        return;
    }
    QWidget::keyPressEvent(event);
}

void CRichTextEditor::mousePressEvent(QMouseEvent* event)
{
    setFocus();
    // Other buttons leave the selection alone, so the context menu still acts on it.
    if (event->button() == Qt::LeftButton)
        SetCaret(PositionAt(event->position().toPoint()), event->modifiers() & Qt::ShiftModifier);
}

void CRichTextEditor::mouseMoveEvent(QMouseEvent* event)
{
    // The anchor was set by the press; dragging moves only the caret.
    if (event->buttons() & Qt::LeftButton)
        SetCaret(PositionAt(event->position().toPoint()), true);
}

// Answers for the clipboard and font commands here, because they run in this class, and asks the
// element about the others.
std::optional<CED_TextEdit::CommandState> CRichTextEditor::CommandState(int command) const
{
    if (command == CED_TextEdit::CmdPaste) {
        const bool canPaste = clipboard_->hasFormat(platform::ClipboardRichText)
            || clipboard_->hasFormat(platform::ClipboardText);
        return CED_TextEdit::CommandState{canPaste, false};
    }
    if (command == CED_TextEdit::CmdCopy || command == CED_TextEdit::CmdCut || command == CED_TextEdit::CmdFont)
        return CED_TextEdit::CommandState{true, false};
    return edit_.GetCommandState(command);
}

// True means that the command is known, not that something changed: a cancelled font dialog or a
// clipboard without text also returns true.
bool CRichTextEditor::ExecuteCommand(int command)
{
    switch (command) {
    case CED_TextEdit::CmdCopy: Copy(); return true;
    case CED_TextEdit::CmdCut:
        // Copying comes first, as cutting removes the selection it reads.
        Copy();
        edit_.CutSelection();
        Changed();
        return true;
    case CED_TextEdit::CmdPaste: Paste(); return true;
    case CED_TextEdit::CmdFont: ChooseFont(); return true;
    default: break;
    }
    if (!edit_.OnCommand(command))
        return false;
    Changed();
    return true;
}

void CRichTextEditor::Copy()
{
    const CED_TextEdit::ClipboardData data = edit_.CopySelection();
    // Both formats go out in one call, so that the receiving program can choose; Paste here
    // prefers the rich text.
    clipboard_->setFormats({{std::string(platform::ClipboardRichText), {data.rtf.begin(), data.rtf.end()}},
        {std::string(platform::ClipboardText), {data.text.begin(), data.text.end()}}});
}

// Rich text keeps its formatting; plain text takes the insertion format;
// anything else (pictures, scores) is not the editor's to paste.
void CRichTextEditor::Paste()
{
    if (auto rtf = clipboard_->read(platform::ClipboardRichText, kMaxPasteBytes)) {
        edit_.PasteRichText(BytesText(*rtf));
    } else if (auto text = clipboard_->read(platform::ClipboardText, kMaxPasteBytes)) {
        edit_.PastePlainText(BytesText(*text));
    } else {
        return;
    }
    Changed();
}

void CRichTextEditor::ChooseFont()
{
    // One resolution serves both reading and setting, so pixel heights convert back on the same
    // scale.
    const int dpi = logicalDpiY();
    const auto chosen = fontDialog_(edit_.GetSelectionFont(dpi));
    if (!chosen)
        return;
    edit_.SetSelectionFont(*chosen, dpi);
    Changed();
}

std::unique_ptr<QMenu> CRichTextEditor::MakeContextMenu()
{
    auto menu = std::make_unique<QMenu>(this);
    for (const SCommandItem& item : kMenuItems) {
        if (item.command == 0) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(QString::fromStdString(platform::cp1252ToUtf8(platform::loadString(
            static_cast<unsigned>(item.textId)))));
        const auto state = CommandState(item.command).value_or(CED_TextEdit::CommandState{});
        action->setEnabled(state.enabled);
        // Goes by the numeric order of the ids: a new command that shows a check mark needs an id
        // below CmdCopy.
        action->setCheckable(item.command != CED_TextEdit::CmdFont && item.command < CED_TextEdit::CmdCopy);
        action->setChecked(state.checked);
        // contextMenuEvent reads the command back from here.
        action->setData(item.command);
    }
    return menu;
}

void CRichTextEditor::contextMenuEvent(QContextMenuEvent* event)
{
    const auto menu = MakeContextMenu();
    // exec waits for the choice and returns null when the menu is dismissed.
    if (QAction* chosen = menu->exec(event->globalPos()))
        ExecuteCommand(chosen->data().toInt());
}
