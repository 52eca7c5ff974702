/*
 * Lets the user edit one number, the public member grid, which the caller sets before showing the
 * dialog and reads after OK.
 */
#include "commands/system_grid_dialog.h"

#include "commands/dialog_texts.h"
#include "commands/dialog_units.h"
#include "commands/staff_chord_string_ids.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace commands {
namespace {

constexpr int kEditUnits = 40;

} // namespace

CSystemGridDialog::CSystemGridDialog(platform::Prompts& prompts, QWidget* parent)
    : DialogBase(kDialogId, prompts, parent)
{
    setWindowTitle(DialogText(str::StaffGridTitle));
    auto* edit = new QLineEdit(this);
    edit->setFixedWidth(DialogUnitsAcross(*this, kEditUnits));
    addControl(kGridId, edit);
    auto* caption = new QLabel(DialogText(str::AddBarGrid), this);
    // The buddy link lets a shortcut letter in the caption, if its text has one, move the focus to
    // the edit.
    caption->setBuddy(edit);
    auto* row = new QHBoxLayout;
    row->addWidget(caption);
    row->addWidget(edit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(makeOkCancelButtons());
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CSystemGridDialog::doDataExchange(platform::DataExchange& exchange)
{
    // grid starts as 0, below the lower limit of 2, so it needs a real value before the dialog is
    // shown.
    exchange.integer(kGridId, grid, kMinimum, kMaximum);
}

} // namespace commands
