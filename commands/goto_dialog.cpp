/*
 * Builds a dialog of two captioned edits and carries their texts to and from the public strings
 * measure and page. The constructor registers each edit under its control id, and doDataExchange
 * moves the texts by the same ids, so the two must agree.
 */
#include "commands/goto_dialog.h"

#include "commands/dialog_texts.h"
#include "commands/dialog_units.h"
#include "commands/string_ids.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace commands {
namespace {

constexpr int kEditUnits = 60;

} // namespace

CGotoDialog::CGotoDialog(platform::Prompts& prompts, QWidget* parent)
    : DialogBase(kDialogId, prompts, parent)
{
    setWindowTitle(DialogText(str::GotoTitle));
    auto* fields = new QGridLayout;
    int row = 0;
    // A further field needs an entry here and its own line in doDataExchange.
    for (const auto& [id, label] : {std::pair{kMeasureId, str::GotoMeasure}, std::pair{kPageId, str::GotoPage}}) {
        auto* edit = new QLineEdit(this);
        edit->setFixedWidth(DialogUnitsAcross(*this, kEditUnits));
        addControl(id, edit);
        auto* caption = new QLabel(DialogText(label), this);
        // The buddy link lets a mnemonic in the caption move the focus to its edit.
        caption->setBuddy(edit);
        fields->addWidget(caption, row, 0);
        fields->addWidget(edit, row, 1, Qt::AlignLeft);
        ++row;
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(makeOkCancelButtons());
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CGotoDialog::doDataExchange(platform::DataExchange& exchange)
{
    exchange.text(kMeasureId, measure);
    exchange.text(kPageId, page);
}

} // namespace commands
