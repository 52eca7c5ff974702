/*
 * Builds a modal window from the field and button tables of CDocProps, so its rows, widths, labels
 * and results follow those tables. Each edit box is registered under its field's control id, and
 * doDataExchange walks the same table to tie that id to a member of the caller's CDocProps. Insert
 * runs the exchange itself before it ends the dialog, and DocPropertiesCommand packs construction
 * and modal run into one function object.
 */
#include "commands/doc_props_dialog.h"

#include "commands/dialog_units.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace commands {
namespace {

constexpr int kLabelColumnUnits = 54;   // the edit boxes start at x 61, the labels at x 7
constexpr int kLongEditUnits = 187;

QString fromUtf8(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace

CDocPropsDialog::CDocPropsDialog(CDocProps& props, platform::Prompts& prompts, QWidget* parent)
    : DialogBase(CDocProps::DialogId, prompts, parent), props_(props)
{
    setWindowTitle(fromUtf8(CDocProps::Caption));
    auto* fields = new QGridLayout;
    int row = 0;
    for (const CDocProps::SField& field : CDocProps::Fields()) {
        auto* label = new QLabel(fromUtf8(field.label), this);
        auto* edit = new QLineEdit(this);
        label->setBuddy(edit);
        label->setMinimumWidth(DialogUnitsAcross(*this, kLabelColumnUnits));
        edit->setFixedWidth(DialogUnitsAcross(*this, field.editWidth));
        addControl(field.controlId, edit);
        fields->addWidget(label, row, 0);
        fields->addWidget(edit, row, 1, Qt::AlignLeft);
        ++row;
    }
    // Keeps the edit column at 187 units or more even when a box is narrower; such a box stays at
    // the left edge.
    fields->setColumnMinimumWidth(1, DialogUnitsAcross(*this, kLongEditUnits));

    auto* buttons = new QHBoxLayout;
    for (const CDocProps::SButton& entry : CDocProps::Buttons()) {
        auto* button = new QPushButton(fromUtf8(entry.label), this);
        button->setDefault(entry.isDefault);
        // Qt makes buttons in a dialog auto-default, so without this a focused Insert or Cancel
        // button would take Enter away from the default button.
        button->setAutoDefault(entry.isDefault);
        addControl(entry.controlId, button);
        if (entry.controlId == CDocProps::IdInsert) {
            connect(button, &QPushButton::clicked, this, &CDocPropsDialog::insertInDocument);
            buttons->addWidget(button);
            buttons->addStretch(1);
        } else {
            connect(button, &QPushButton::clicked, this,
                entry.controlId == CDocProps::IdOk ? &DialogBase::accept : &DialogBase::reject);
            buttons->addWidget(button);
        }
    }

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addSpacing(DialogUnitsDown(*this, 4));
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CDocPropsDialog::doDataExchange(platform::DataExchange& exchange)
{
    for (const CDocProps::SField& field : CDocProps::Fields())
        exchange.text(field.controlId, props_.*field.member);
}

void CDocPropsDialog::insertInDocument()
{
    // A failed exchange keeps the dialog open, so the Insert result is returned only once props_
    // holds the texts.
    if (updateData(true))
        endWith(CDocProps::ResultInsert);
}

std::function<int(STitleTexts&)> DocPropertiesCommand(platform::DialogRunner& runner, platform::Prompts& prompts)
{
    // Each call builds a new dialog on the texts it is given; runner and prompts are captured by
    // reference.
    return DocPropertiesDialog([&runner, &prompts](CDocProps& props) {
        CDocPropsDialog dialog(props, prompts);
        return runner.runModal(dialog);
    });
}

} // namespace commands
