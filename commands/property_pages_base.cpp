/*
 * Gives the element pages their common base: embedding in the host dialog, labelled fields in a
 * grid, and keys that end the host. A page calls addGrid once and passes that grid to addEdit. The
 * add functions register controls under the ids by which pages find them again.
 */
#include "commands/property_pages_base.h"

#include "commands/dialog_texts.h"
#include "commands/dialog_units.h"
#include "commands/elem_edit.h"
#include "platform/text_encoding.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace commands {

std::string TypedText(const QString& text)
{
    return platform::utf8ToCp1252(text.toStdString());
}

CPPDialog::CPPDialog(int dialogId, platform::Prompts& prompts) : DialogBase(dialogId, prompts, nullptr)
{
    // A dialog is a top-level window by default; as a plain widget the page can sit inside the
    // host.
    setWindowFlags(Qt::Widget);
}

void CPPDialog::keyPressEvent(QKeyEvent* event)
{
    // Qt reports the main key as Key_Return and the keypad's as Key_Enter. A page without an owner
    // leaves both to DialogBase.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (owner_ != nullptr && enter)
        owner_->EndFromPage(platform::kIdOk);
    else if (owner_ != nullptr && event->key() == Qt::Key_Escape)
        owner_->EndFromPage(platform::kIdCancel);
    else
        DialogBase::keyPressEvent(event);
}

QGridLayout* CPPDialog::addGrid()
{
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    layout->addStretch();
    return grid;
}

QLineEdit* CPPDialog::addEdit(QGridLayout& grid, int row, int column, int id, int label, int chars)
{
    auto* edit = new QLineEdit(this);
    // Eight characters, for example, ask for 4 * 8 + 8 = 40 dialog units.
    if (chars > 0)
        edit->setFixedWidth(DialogUnitsAcross(*edit, 4 * chars + 8));
    addControl(id, edit);
    auto* caption = new QLabel(DialogText(label), this);
    caption->setBuddy(edit);
    grid.addWidget(caption, row, column);
    grid.addWidget(edit, row, column + 1, chars > 0 ? Qt::AlignLeft : Qt::Alignment());
    return edit;
}

QPushButton* CPPDialog::addButton(int id, int label)
{
    auto* button = new QPushButton(DialogText(label), this);
    button->setAutoDefault(false);
    addControl(id, button);
    return button;
}

} // namespace commands
